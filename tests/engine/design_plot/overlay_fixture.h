#pragma once
// A screen plot on a recording device for the overlay tests: a view, a plot
// context whose view and clip boxes are 0..100 each way, the plot globals
// set to the screen and put back afterwards, workspace variables by name and
// the count of brushes made in a colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/variables/variable_access.h"
#include "pal/gdi/recording_dc.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine::testing {

class ScreenOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    view->displayHeight = 400;
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->clipBox = plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
  }
  void TearDown() override { plotGlobals() = saved; }
  // Defines the variable (and every group of its dotted name) and sets it.
  void setNumber(const std::string& name, float value) {
    VariableWorkspace* vars = &t.workspace.variables.store;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setNumberVariable(vars, engine::engineStatus().statusCode, name, value);
  }
  void setText(const std::string& name, const std::string& value) {
    VariableWorkspace* vars = &t.workspace.variables.store;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setStringVariable(vars, engine::engineStatus().statusCode, name, value);
  }
  int brushes(pal::COLORREF colour) const {
    char text[32];
    std::snprintf(text, sizeof text, "brush colour=0x%06x", colour);
    int n = 0;
    for (const std::string& call : dc.calls) n += call.find(text) != std::string::npos;
    return n;
  }
  // The line calls on the device once the surface is flushed.
  int lines() {
    plot->surface->Flush();
    return dc.count("Polyline") + dc.count("LineTo");
  }
  StatusGuard guard;
  PlotGlobals saved;
  TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{400, 400};
  std::unique_ptr<PlotContext> plot;
};

}  // namespace engine::testing
