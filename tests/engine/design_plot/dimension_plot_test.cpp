// A plot of a design holding a dimension draws the dimension's lines, heads
// and text through the dimension explosion, and forgets the extension lines
// it drew once it ends.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/item_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/session/engine_globals.h"
#include "pal/gdi/recording_dc.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace dimension_plot_test {

using testing::StatusGuard;
using testing::TreeWorkspace;

class DimensionPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    clearCommandState(engineGlobals());
    initEngineView(view.get());
    view->displayWidth = view->displayHeight = 100;
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
    plot->clipBox = plot->viewBox;
    initItemFilter(&filter);
    // A horizontal distance of 60 with its arrows inside and its text above.
    auto* dim = newDimensionItem(ItemKind::Distance);
    dim->number = 100;
    dim->typeCode = 2;
    dim->dimensionKind = 5;
    dim->points = {Point2D{20, 50}, Point2D{80, 50}, Point2D{20, 30}, Point2D{80, 30}};
    dim->offsets = {25.0f, 25.0f};
    dim->placement.size = 3.0f;
    dim->placement.position = {50, 50.5f};
    dim->placement.width = 6.0f;
    dim->placement.height = 3.0f;
    dim->settings[2] = 1;
    dim->head = 3;
    dim->value = 60.0f;
    t.add(dim);
  }
  void TearDown() override {
    testkit::editServices([](EngineServices& s) { s.dimensionExploder = nullptr; });
    resetItemFilter(&filter);
    clearCommandState(engineGlobals());
    plotGlobals() = saved;
  }
  int linesDrawn() {
    dc.clear();
    ItemPlotRequest r;
    r.cursor = &t.workspace.currentSection;
    r.filter = &filter;
    r.settings = &view->display1;
    plotItems(&t.workspace, view.get(), plot.get(), r);
    return dc.count("Polyline") + dc.count("LineTo");
  }
  StatusGuard guard;
  PlotGlobals saved;
  TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{100, 100};
  std::unique_ptr<PlotContext> plot;
  ItemFilter filter;
};

TEST_F(DimensionPlot, TheDimensionDrawsItsLinesAndEveryPlotDrawsItsExtensionLinesAgain) {
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = nullptr; });
  const int unexploded = linesDrawn();
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = &explodeDimension; });
  const int first = linesDrawn();
  // Two extension lines, the line between the heads and two closed heads
  // (each one polyline), and the value text.
  EXPECT_EQ(first - unexploded, 5);
  EXPECT_EQ(dc.count("TextOutW"), 1);
  EXPECT_EQ(extensionLineRingCount(&t.workspace), 0) << "the plot forgets its extension lines";
  EXPECT_EQ(linesDrawn(), first) << "a second plot is not cut short by the first";
}

}  // namespace dimension_plot_test
}  // namespace
}  // namespace engine
