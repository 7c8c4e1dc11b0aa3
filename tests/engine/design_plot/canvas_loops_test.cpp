// The loop overlay of a canvas: band colours and widths, the die loops of a
// design and what the overlay fills.
#include "engine/design_plot/canvas_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace canvas_loops_test {

// These tests place lines in a workspace tree, run the overlay code over them and judge the result
// by the loops it returns and by the number of FillPath calls the recording device context
// receives. The fixture gives each drawing test a screen plot with a view box of 0 to 100 and a
// design built by addSquare and addDieLoop. drawCanvasLoopOverlay leaves the loops it drew with
// the workspace, where loopsDrawnLast reads them, so TearDown forgets them and puts the shared
// plot globals back. The colour, width and extension tests need no fixture.
class CanvasLoops : public ::testing::Test {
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
  void TearDown() override {
    forgetWorkspaceLoops(&t.workspace);
    plotGlobals() = saved;
  }
  // A closed square of lines of the type, numbered from n.
  void addSquare(int16_t n, int16_t type, float lo, float hi) {
    // Corners run counterclockwise from the lower left; the modulo in the loop takes the fourth
    // side back to the first corner, without which the outline would stay open.
    const Point2D c[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    for (int k = 0; k < 4; ++k) {
      // Numbers step by 100, so a square from 100 takes 100 to 400 and addDieLoop can start the
      // next one at 1100 without a clash.
      t.add(testkit::line(c[k], c[(k + 1) % 4], {.type = type, .number = static_cast<int16_t>(n + 100 * k)}),
            t.workspace.root);
    }
  }
  // A die loop: a cut outline from lo to hi with its offset line `offset`
  // inside, and a die-loop line marking the design.
  void addDieLoop(float lo, float hi, float offset) {
    addSquare(100, 1, lo, hi);
    addSquare(1100, 19, lo + offset, hi - offset);
    // The marking line lies 5 above the outline, touching neither square. Without a line of this
    // type the same two squares draw nothing, as ADesignWithoutDieLinesDrawsNothing shows.
    t.add(testkit::line({lo, hi + 5.0f}, {hi, hi + 5.0f}, {.type = 268, .number = 2100}), t.workspace.root);
  }
  testing::StatusGuard guard;
  PlotGlobals saved;
  testing::TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{400, 400};
  // Declared after `dc` because its screen plot holds a pointer to it: members are destroyed in
  // reverse order, so the plot goes first.
  std::unique_ptr<PlotContext> plot;
};

TEST(CanvasLoopBands, ColoursByClassAndLineType) {
  EXPECT_EQ(loopBandColours(1, 1).inner, 0x6EBEDCu);
  EXPECT_EQ(loopBandColours(1, 2).inner, 0x8EC8FFu);
  EXPECT_EQ(loopBandColours(1, 0).outer, 0x7FDCFFu);
}

TEST(CanvasLoopBands, WidthsFollowTheOffsetAtTheScale) {
  struct Case {
    float offset, scale, full, inner;
    bool bands;
  };
  // The full width is offset times scale. The inner width is 0.42 of that, held between 0.464 and
  // 1.45: 2.0 gives 0.84, while 10.0 would give 4.2 and is cut to 1.45. Bands need half the full
  // width to reach 0.464, so 1.0 (half 0.5) has them and 0.9 (half 0.45) does not.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.464f, true},     // 0.42 is below the smallest band
      {0.9f, 1.0f, 0.9f, 0.464f, false},    // half the offset is below it: no bands
      {10.0f, 1.0f, 10.0f, 1.45f, true},    // the widest inner band
      {2.0f, 1.0f, 2.0f, 0.84f, true},
      {10.0f, 0.05f, 0.5f, 0.464f, false},  // the scale shrinks the offset
  };
  for (const Case& c : cases) {
    const LoopBandWidths w = loopBandWidths(c.offset, c.scale);
    EXPECT_FLOAT_EQ(w.full, c.full) << c.offset;
    EXPECT_NEAR(w.inner, c.inner, testkit::kRoundingTolerance) << c.offset;
    EXPECT_EQ(w.bands, c.bands) << c.offset;
  }
}

TEST(CanvasLoopBands, ExtendEndsAlongTheEndTangents) {
  Item* list = testkit::line({0, 0}, {1, 0}, {.type = 1, .number = 100});
  appendItem(&list, testkit::line({1, 0}, {1, 1}, {.type = 1, .number = 200}));
  // Adds one line of length 2 at each end, so two items become four and the head of the list
  // changes: it now starts at x = 0 - 2, and the tail ends at y = 1 + 2.
  extendEnds(2.0f, &list);
  ASSERT_EQ(countItems(list), 4);
  EXPECT_FLOAT_EQ(asLine(list)->geometry.start.x, -2.0f);
  Item* last = list;
  while (last->next) last = last->next;
  EXPECT_FLOAT_EQ(asLine(last)->geometry.end.y, 3.0f);
  EXPECT_FALSE(chainHasGap(list));
  freeItemList(&list);
}

TEST_F(CanvasLoops, ADesignWithoutDieLinesDrawsNothing) {
  addSquare(100, 1, 10.0f, 50.0f);
  addSquare(1100, 19, 20.0f, 40.0f);
  EXPECT_FALSE(drawCanvasLoopOverlay(&t.workspace, view.get(), plot.get(), nullptr, identityTransform()));
  EXPECT_EQ(dc.count("FillPath"), 0);
  EXPECT_EQ(loopsDrawnLast(&t.workspace), nullptr);
}

TEST_F(CanvasLoops, DieLoopsCarryTheirOffsetLine) {
  addDieLoop(10.0f, 50.0f, 10.0f);
  bool asked = false;
  Loop* loops = findDieLoops(&t.workspace, BoundingBox{0, 100, 0, 100}, &asked);
  EXPECT_TRUE(asked);
  ASSERT_EQ(countLoops(loops), 1);
  EXPECT_EQ(loops->kind, kLoopOuter);
  // Four outline lines and four offset lines; the type 268 marker is not among them.
  EXPECT_EQ(countItems(loops->items), 8);
  Item* outline = nullptr;
  EXPECT_NEAR(loopOutlineAndOffset(*loops, &outline), 10.0f, testkit::kComputedTolerance);
  EXPECT_EQ(countItems(outline), 4);
  // The outline is a list of its own that the caller frees, apart from the loops.
  freeItemList(&outline);
  freeLoopList(&loops);
}

TEST_F(CanvasLoops, AWideOffsetDrawsTwoBands) {
  addDieLoop(10.0f, 50.0f, 10.0f);
  EXPECT_TRUE(drawCanvasLoopOverlay(&t.workspace, view.get(), plot.get(), nullptr, identityTransform()));
  EXPECT_EQ(dc.count("FillPath"), 2);
  EXPECT_EQ(countLoops(loopsDrawnLast(&t.workspace)), 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // Drawn again from the cache: the same bands, the loops found again.
  EXPECT_TRUE(drawCanvasLoopOverlay(&t.workspace, view.get(), plot.get(), nullptr, identityTransform()));
  // The recording is not cleared between the draws, so two fills each add up to 4, while the loop
  // count stays 1 because the second draw replaces the kept loops.
  EXPECT_EQ(dc.count("FillPath"), 4);
  EXPECT_EQ(countLoops(loopsDrawnLast(&t.workspace)), 1);
}

TEST_F(CanvasLoops, ANarrowOffsetFillsTheLoop) {
  // At scale 1, half of 0.9 is 0.45, under the smallest band of 0.464, so a single fill replaces
  // the two bands.
  addDieLoop(10.0f, 50.0f, 0.9f);
  EXPECT_TRUE(drawCanvasLoopOverlay(&t.workspace, view.get(), plot.get(), nullptr, identityTransform()));
  EXPECT_EQ(dc.count("FillPath"), 1);  // the loop's items, one outline without an END
}

TEST_F(CanvasLoops, LoopsOutsideTheViewAreNotDrawn) {
  addDieLoop(210.0f, 250.0f, 10.0f);
  plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
  drawCanvasLoopOverlay(&t.workspace, view.get(), plot.get(), nullptr, identityTransform());
  EXPECT_EQ(dc.count("FillPath"), 0);
}

}  // namespace canvas_loops_test
}  // namespace
}  // namespace engine
