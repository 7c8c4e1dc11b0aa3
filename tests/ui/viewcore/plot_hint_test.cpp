// The plot hint: emptying it after an update, and what drawing it
// invalidates in a view.
#include <gtest/gtest.h>

#include <utility>

#include "engine/context/view.h"
#include "frontend/hint_entries.h"
#include "tests/ui/viewcore/keeper_view.h"

namespace {
namespace plot_hint_test {

// Moves left and top down by the margin and right and bottom up by it without ordering the edges
// first, so the result only widens a rectangle whose edges are already in order.
RECT grownBy(CRect r, int margin) { return RECT{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin}; }

// Edges must match to the pixel. A margin that is off by one on a single side makes the check
// fail.
bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PlotHint, ClearingKeepsTheKind11PassAndTheBoxMargin) {
  CQNPlotHint hint(nullptr);
  engine::HintRecord& d = *hint.GetData();
  EXPECT_EQ(d.boxMargin, 2);
  // Every flag starts set, so one that clearing passes over shows up below. Only kind11Pass may
  // come through as 1.
  d.fullRedraw = d.ownerOnly = d.maskPass = d.kind9Pass = d.kind11Pass = 1;
  d.mode = 7;
  d.boxMargin = 40;
  d.boxes.push_back(engine::BoundingBox{0, 1, 0, 1});
  d.items = lineChain(2);
  EXPECT_EQ(hint.ClearItems(), 1);
  // All four flags were 1, so the sum reaches 0 only when each of them has been reset.
  EXPECT_EQ(d.fullRedraw + d.ownerOnly + d.maskPass + d.kind9Pass, 0);
  EXPECT_EQ(d.mode, 0);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(d.items, nullptr);
  EXPECT_EQ(d.kind11Pass, 1);
  EXPECT_EQ(d.boxMargin, 40);
  EXPECT_EQ(hint.GetOwnedData(), nullptr);  // no owner
}

TEST(PlotHint, BoxesAreInvalidatedWithTheMarginInRange) {
  struct Case {
    int32_t boxMargin;
    uint8_t showDirection;
    int expected;
  };
  // Margins 50 and 100 are used as given, while 1 and 150 give way to 2, the margin a new hint
  // starts with. With showDirection set, 50 and 150 both give 4, so the hint's own margin plays no
  // part.
  const Case cases[] = {{150, 0, 2}, {1, 0, 2}, {50, 0, 50}, {100, 0, 100}, {150, 1, 4}, {50, 1, 4}};
  for (const Case& c : cases) {
    KeeperView view;
    engine::EngineViewPtr output(engine::newEngineView());
    output->display1.showDirection = c.showDirection;
    view.plotContext = output.get();
    CQNPlotHint hint(&view);
    const engine::BoundingBox box{10, 20, 30, 45};
    hint.GetData()->boxes.push_back(box);
    hint.GetData()->boxMargin = c.boxMargin;
    hint.Draw(&view);
    // The assertion stops the test here because the next check reads element 0.
    ASSERT_EQ(view.invalidated.size(), 1u) << c.boxMargin;
    EXPECT_TRUE(sameRect(view.invalidated[0], grownBy(view.DesignRectToDevice(CFRect(box)), c.expected)))
        << "margin " << c.boxMargin << " direction " << int(c.showDirection);
  }
}

TEST(PlotHint, NickStylesAndRuleLabelsWidenTheBoxesTheirOwnWay) {
  struct Case {
    const char* what;
    uint8_t nickStyle, ruleLabels, aboveLine;
    float labelSize;
    int side, bottom;
  };
  // At 2.9 mm both label formulas give 15 (10 + 5 and 4.35 / 0.29), so only the bottom edge tells
  // the two label rows apart. The last row has size 0, which gives 0 / 0.29 + 5 = 5 where nick
  // styles alone would give 80.
  const Case cases[] = {
      {"nick styles", 1, 0, 0, 0.0f, 80, 80},
      // size / 0.29 + 5 on every side: 2.9 mm gives 15
      {"labels on their lines", 0, 1, 0, 2.9f, 15, 15},
      // size x 1.5 / 0.29 above and beside, 5 below: 2.9 mm gives 15 and 5
      {"labels above their lines", 0, 1, 1, 2.9f, 15, 5},
      {"labels win over nick styles", 1, 1, 0, 0.0f, 5, 5},
  };
  for (const Case& c : cases) {
    KeeperView view;
    engine::EngineViewPtr output(engine::newEngineView());
    output->displaySwitches.nickStyle = c.nickStyle;
    output->displaySwitches.ruleLabels = c.ruleLabels;
    output->displaySwitches.ruleLabelAboveLine = c.aboveLine;
    output->displaySwitches.ruleLabelSize = c.labelSize;
    view.plotContext = output.get();
    CQNPlotHint hint(&view);
    const engine::BoundingBox box{10, 20, 30, 45};
    hint.GetData()->boxes.push_back(box);
    // A margin of 150 is out of range and would fall back to 2, so none of the expected widths can
    // come from it.
    hint.GetData()->boxMargin = 150;
    hint.Draw(&view);
    ASSERT_EQ(view.invalidated.size(), 1u) << c.what;
    CRect r = view.DesignRectToDevice(CFRect(box));
    // The edges are put in order first, so that the sides grow outwards and c.bottom applies to
    // the larger y.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    const RECT expected{r.left - c.side, r.top - c.side, r.right + c.side, r.bottom + c.bottom};
    EXPECT_TRUE(sameRect(view.invalidated[0], expected)) << c.what;
  }
}

TEST(PlotHint, FullRedrawInvalidatesTheWholeWindowOnly) {
  KeeperView view;
  CQNPlotHint hint(&view);
  hint.GetData()->fullRedraw = 1;
  hint.GetData()->boxes.push_back(engine::BoundingBox{0, 1, 0, 1});
  hint.GetData()->mode = 10;
  // The box, mode 10 and a kind 0 item could each invalidate a rectangle of their own. The empty
  // list below shows that a full redraw leaves all of them out.
  view.SetItems(0, lineChain(1), 0);
  hint.Draw(&view);
  EXPECT_EQ(view.wholeInvalidations, 1);
  EXPECT_TRUE(view.invalidated.empty());
}

TEST(PlotHint, InvalidatingModesTakeTheItemBoxesWidenedByEightPixels) {
  struct Case {
    int32_t mode;
    std::vector<int> kinds;  // kinds that hold one line each
    size_t expectedRects;
  };
  // The number of rectangles depends on the mode, not just on what is held: kinds 0, 6 and 7 give
  // one rectangle in mode 8, and mode 0 gives none although four kinds hold items.
  const Case cases[] = {
      {10, {0, 6, 7, 8}, 3}, {8, {0, 6, 7}, 1}, {2, {1, 2}, 1}, {4, {1, 2}, 1}, {12, {8}, 1}, {0, {0, 1, 2, 8}, 0},
  };
  for (const Case& c : cases) {
    KeeperView view;
    // Each kind gets an equal line from (0, 0) to (5, 5), so the box of kinds[0] serves for the
    // comparison below whichever kind a rectangle came from.
    for (int kind : c.kinds) view.SetItems(kind, lineChain(1), 0);
    CQNPlotHint hint(&view);
    hint.GetData()->mode = c.mode;
    hint.Draw(&view);
    ASSERT_EQ(view.invalidated.size(), c.expectedRects) << "mode " << c.mode;
    if (!view.invalidated.empty()) {
      engine::BoundingBox box;
      engine::engineItemBox(view.GetItems(c.kinds[0], 0), &box);
      EXPECT_TRUE(sameRect(view.invalidated[0], grownBy(view.DesignRectToDevice(CFRect(box)), 8))) << c.mode;
    }
  }
}

}  // namespace plot_hint_test
}  // namespace
