#pragma once
// A view drawing on a raster surface for the tests of drawing between
// repaints: a 200-pixel square view (58 mm at 0.29 mm a pixel) showing the
// root of a tree workspace, made current, with helpers that repaint the
// view's section, count inked pixels and compare two surfaces.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine::testing {

inline constexpr int kSide = 200;  // pixels; 58 mm at 0.29 mm a pixel
inline constexpr pal::COLORREF kPaper = 0x000000;  // the screen background

inline LineItem* line(int16_t number, Point2D a, Point2D b) {
  return testkit::line(a, b, {.type = 1, .number = number});
}

class RasterViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    view->displayWidth = view->displayHeight = kSide;
    setSectionCursor(&t.workspace, t.root(), &view->sectionCursor);
    scope = std::make_unique<CurrentContextScope>(&t.workspace, view.get());
  }
  void TearDown() override {
    scope.reset();
    plotGlobals() = saved;
  }
  // The view draws on dc from now on.
  void drawOn(pal::RasterDc& dc) {
    deletePlotDevice(&view->plot);
    view->plot = newPlotContext(std::make_shared<CScreenPlot>(&dc));
    view->plot->viewBox = view->plot->clipBox = BoundingBox{0.0f, 58.0f, 0.0f, 58.0f};
  }
  void flush() { view->plot->surface->Flush(); }
  // A full repaint of the view's section onto dc.
  void repaint(pal::RasterDc& dc) {
    drawOn(dc);
    redrawViewSection(1, false, view->sectionCursor);
    flush();
  }
  static int inked(const pal::RasterDc& dc) {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += dc.GetPixel(x, y) != kPaper;
    return n;
  }
  static bool samePixels(const pal::RasterDc& a, const pal::RasterDc& b) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  }
  SectionCursor cursorAt(ItemTreeNode* section) {
    SectionCursor c;
    setSectionCursor(&t.workspace, section, &c);
    return c;
  }

  PlotGlobals saved;
  StatusGuard guard;
  TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  std::unique_ptr<CurrentContextScope> scope;
};

}  // namespace engine::testing
