// The outer outline of a design: the ladder of gap tolerances, what is
// refused, the cache of a canvas part and the centroid.
#include "engine/design_geometry/design_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_follow.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace design_outline_test {

using testing::TreeWorkspace;

// A workspace with one section to draw into. The line counter is shared by all sections of the
// design, so no two lines get the same number: a first rectangle takes 100, 200, 300 and 400.
// Being an int16_t, it has room for 327 lines.
struct Design : TreeWorkspace {
  int16_t next = 100;
  ItemTreeNode* section = addSection("A", 100);
  void line(Point2D p, Point2D q, int16_t type = 1, ItemTreeNode* into = nullptr) {
    LineItem* item = makeLine(p, q);
    item->typeCode = type;
    item->number = next;
    next = static_cast<int16_t>(next + 100);
    add(item, into ? into : section);
  }
  // Drawn clockwise.
  void rectangle(float x0, float y0, float x1, float y1, ItemTreeNode* into = nullptr) {
    line({x0, y0}, {x0, y1}, 1, into);
    line({x0, y1}, {x1, y1}, 1, into);
    line({x1, y1}, {x1, y0}, 1, into);
    line({x1, y0}, {x0, y0}, 1, into);
  }
};

// The overlap checks a search runs: the tolerance of each and the gap of the
// attempt before it.
std::vector<std::pair<float, float>> checksRun;
// Stands in for the overlap check and changes nothing in the section, so the search goes on with
// the candidates it had. The gap is read during the call, while the one from the last attempt is
// still set.
void recordCheck(ItemTreeNode*, float tolerance) { checksRun.emplace_back(tolerance, currentFollowGap()); }
// Has to exist before the search it watches; creating one also forgets the checks of earlier
// searches.
struct CheckRecorder {
  CheckRecorder() {
    checksRun.clear();
    scope.services.selfOverlapCheck = &recordCheck;
    scope.install();
  }
  testkit::ScopedServices scope;
};

// Owns the list a search hands out, so it is freed even when an ASSERT leaves the test early. Do
// not copy one: both copies would free the same list.
struct Outline {
  Item* items = nullptr;
  ~Outline() { freeItemList(&items); }
};

// Without an extra gap the ladder is short and not sorted, with 0.127 tried first. An extra gap
// switches to a longer ascending ladder and is put in its place there: 0.5 lands between 0.127 and
// 0.79375, 4 goes to the end, and 0.02, already a rung, is not repeated.
TEST(DesignOutline, TheLadderOfGapTolerances) {
  using V = std::vector<float>;
  EXPECT_EQ(outlineGapLadder(0), (V{0.127f, 1.5875f, 0.79375f, 0.0127f, 0.02f}));
  EXPECT_EQ(outlineGapLadder(0.5f), (V{0.0127f, 0.02f, 0.127f, 0.5f, 0.79375f, 1.5875f, 2, 2.5f, 3}));
  EXPECT_EQ(outlineGapLadder(0.02f), (V{0.0127f, 0.02f, 0.127f, 0.79375f, 1.5875f, 2, 2.5f, 3}));
  EXPECT_EQ(outlineGapLadder(4), (V{0.0127f, 0.02f, 0.127f, 0.79375f, 1.5875f, 2, 2.5f, 3, 4}));
}

TEST(DesignOutline, ARectangleComesBackCounterclockwise) {
  Design d;
  d.rectangle(0, 0, 100, 50);
  d.line({20, 10}, {80, 10}, 2);  // a crease inside is no part of it
  Outline o;
  // The fourth argument is a placement for the result and the fifth an extra gap tolerance; null
  // and 0 do without either.
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &o.items));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(countItems(o.items), 4);
  // The signed area is positive for counterclockwise travel, so +5000 (100 x 50) proves the
  // direction as well as the size.
  EXPECT_NEAR(itemListSignedArea(o.items), 5000.0, 0.5);
}

TEST(DesignOutline, AGapOfOneMillimetreIsClosed) {
  Design d;
  d.line({0, 0}, {100, 0});
  d.line({100, 0}, {100, 20});
  // The gap from y = 20 to y = 21 is too wide for the first rung, 0.127, and is spanned by the
  // second, 1.5875.
  d.line({100, 21}, {100, 50});  // the gap
  d.line({100, 50}, {0, 50});
  d.line({0, 50}, {0, 0});
  Outline o;
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &o.items));
  EXPECT_NEAR(itemListSignedArea(o.items), 5000.0, 1.0);
}

// The rectangle closes exactly and is 40 high, yet its width of 4 rules it out, while the 10 x 10
// squares below are accepted. Being too small is no error, so the status stays blank.
TEST(DesignOutline, ASmallDesignHasNoOutlineAndNoStatus) {
  Design d;
  d.rectangle(0, 0, 4, 40);
  Outline o;
  EXPECT_FALSE(extractDesignOutline(&d.workspace, -1, true, nullptr, 0, &o.items));
  EXPECT_EQ(o.items, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(DesignOutline, AnOutlineEnclosingTooLittleIsRefused) {
  // A closed 2 x 2 square and an open line that makes the box 100 x 50.
  Design d;
  d.rectangle(0, 0, 2, 2);
  // The closed square covers 4 of the 5000 in the box, under a tenth of a percent, so the path
  // found cannot stand for the design.
  d.line({2, 2}, {100, 50});
  Outline o;
  EXPECT_FALSE(extractDesignOutline(&d.workspace, -1, true, nullptr, 0, &o.items));
  EXPECT_EQ(o.items, nullptr);
  EXPECT_TRUE(engineStatus().statusCode == status::UINPTH);
  // Fails on the same design but ends with a blank status, although the search just before had set
  // one.
  EXPECT_FALSE(collectPartElements(&d.workspace, -1, 0, &o.items));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(DesignOutline, BridgeLinesCountAsCutsWhenAskedAndComeBackAsCuts) {
  Design d;
  d.line({0, 0}, {50, 0});
  d.line({50, 0}, {50, 50}, 99);
  d.line({50, 50}, {0, 50});
  d.line({0, 50}, {0, 0});
  Outline o;
  // The third argument lets the side of type 99 take part; without it only three sides would count
  // as cuts. That side comes back as type 1, so the result no longer tells which line was the
  // bridge.
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, true, nullptr, 0, &o.items));
  for (const Item* item = o.items; item; item = item->next) EXPECT_EQ(item->typeCode, 1);
  EXPECT_NEAR(itemListSignedArea(o.items), 2500.0, 0.5);
}

TEST(DesignOutline, APlacementMovesTheOutline) {
  Design d;
  d.rectangle(0, 0, 10, 10);
  Transform2D t = identityTransform();
  t.ox = 100;
  Outline o;
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, &t, 0, &o.items));
  // Starts above all coordinates used here. In a closed path each corner is the start of one line,
  // so looking at the starts is enough to find the leftmost x.
  float xmin = 1e9f;
  for (const Item* item = o.items; item; item = item->next)
    xmin = std::min(xmin, static_cast<const LineItem*>(item)->geometry.start.x);
  EXPECT_FLOAT_EQ(xmin, 100);
}

TEST(DesignOutline, TheCentroidOfASquare) {
  Design d;
  d.rectangle(0, 0, 10, 10);
  Point2D c{-1, -1};
  Outline o;
  ASSERT_TRUE(designOutlineCentroid(&d.workspace, &o.items, &c));
  EXPECT_NEAR(c.x, 5, testkit::kComputedTolerance);
  EXPECT_NEAR(c.y, 5, testkit::kComputedTolerance);
  EXPECT_EQ(countItems(o.items), 4);
  // A design without an outline has none.
  Design empty;
  // c still holds the square's centre, so the 0 checked next shows that a failed call overwrites
  // the point too.
  EXPECT_FALSE(designOutlineCentroid(&empty.workspace, nullptr, &c));
  EXPECT_EQ(c.x, 0);
}

TEST(DesignOutline, ThePartCacheFallsBackToThePartsBox) {
  // Part 1 is a 4 x 4 square: too small for an outline.
  Design d;
  d.workspace.partCount = 1;
  d.workspace.mode = 1;
  ItemTreeNode* user = d.addSection("U", 100, d.addSection("S", 50));
  d.rectangle(10, 10, 14, 14, d.addSection("P1", 100, user));
  // With false there is no fallback: the outline stays null and its area counts as 0.
  ensurePartOutline(&d.workspace, 1, false);
  EXPECT_EQ(d.workspace.parts[1].outline, nullptr);
  EXPECT_EQ(partOutlineArea(&d.workspace, 1), 0.0);
  // The null left by the first call does not stop a new attempt. With true the part's box is used
  // instead, as four lines running counterclockwise, hence +16 for 4 x 4.
  ensurePartOutline(&d.workspace, 1, true);
  ASSERT_NE(d.workspace.parts[1].outline, nullptr);
  EXPECT_EQ(countItems(d.workspace.parts[1].outline), 4);
  EXPECT_NEAR(itemListSignedArea(d.workspace.parts[1].outline), 16.0, testkit::kChainedTolerance);
  BoundingBox box;
  EXPECT_TRUE(partOutlineBox(&d.workspace, 1, &box));
  EXPECT_FLOAT_EQ(box.xmin, 10);
  EXPECT_FLOAT_EQ(box.xmax, 14);
  dropPartOutline(&d.workspace, 1);
  EXPECT_EQ(d.workspace.parts[1].outline, nullptr);
  // Neither the failed attempt nor the fallback leaves a status behind.
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(DesignOutline, TheCandidatesAreCheckedForOverlapsOnceWhenTheFirstAttemptsFindNothing) {
  using Checks = std::vector<std::pair<float, float>>;
  // A rectangle is found at the first attempt: no check.
  {
    Design d;
    d.rectangle(0, 0, 100, 50);
    CheckRecorder recorder;
    Outline o;
    ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &o.items));
    EXPECT_TRUE(checksRun.empty());
  }
  // Three sides of a rectangle never close: the check runs once, at 0.005,
  // after 1.5875 with the default ladder and after 0.127 with an extra gap.
  for (const auto& [extra, after] : std::vector<std::pair<float, float>>{{0.0f, 1.5875f}, {0.5f, 0.127f}}) {
    Design d;
    d.line({0, 50}, {0, 0});
    d.line({0, 0}, {100, 0});
    d.line({100, 0}, {100, 50});
    CheckRecorder recorder;
    Outline o;
    extractDesignOutline(&d.workspace, -1, false, nullptr, extra, &o.items);
    // Comparing the whole list also proves that the later failing rungs do not start a second
    // check.
    EXPECT_EQ(checksRun, (Checks{{0.005f, after}})) << "extra gap " << extra;
  }
}

TEST(DesignOutline, ACounterLayoutIsOutlinedFromItsCheckedItemsOutsideLowClassSections) {
  // Main lines (type 103): a 50 x 50 square, and a 200 x 200 square in a
  // section of class 5 (not entered) or 9 (entered).
  testkit::ScopedServices scope;
  addOverlapCheckServices(scope.services);
  scope.install();
  // The large square runs from -75 to 125 and surrounds the small one on all sides. Once its
  // section is entered it is therefore the outer outline, 200 x 200 = 40000; otherwise 50 x 50 =
  // 2500 remains.
  for (const auto& [sectionClass, area] : std::vector<std::pair<int16_t, double>>{{5, 2500.0}, {9, 40000.0}}) {
    Design d;
    d.workspace.mode = 6;
    d.line({0, 0}, {50, 0}, 103);
    d.line({50, 0}, {50, 50}, 103);
    d.line({50, 50}, {0, 50}, 103);
    d.line({0, 50}, {0, 0}, 103);
    SectionItem* item = newNamedSectionItem("C", 200);
    // The section's class is held in the type code of its item, and is set before the item goes
    // into the tree.
    item->typeCode = sectionClass;
    ItemTreeNode* outer = d.add(item);
    d.line({-75, -75}, {125, -75}, 103, outer);
    d.line({125, -75}, {125, 125}, 103, outer);
    d.line({125, 125}, {-75, 125}, 103, outer);
    d.line({-75, 125}, {-75, -75}, 103, outer);
    Outline o;
    ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &o.items)) << sectionClass;
    EXPECT_NEAR(itemListSignedArea(o.items), area, 1.0) << sectionClass;
  }
}

}  // namespace design_outline_test
}  // namespace
}  // namespace engine
