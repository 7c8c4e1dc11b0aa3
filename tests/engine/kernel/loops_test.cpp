// Chains, loop lists and the loop finder.
#include "engine/kernel/loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace loops_test {

using namespace engine;

// Open polyline through the points, or closed when `closed`.
Item* polyline(std::vector<Point2D> points, bool closed) {
  return closed ? testkit::polygon(points, testkit::kMadeLineType)
                : testkit::path(points, testkit::kMadeLineType);
}

// The corner (x, y) is the lower left one, and the square comes as four lines, counterclockwise
// unless `clockwise` is set. SignedAreaTest relies on this: side 1 gives area 1.0, and -1.0 when
// clockwise.
Item* square(float x, float y, float side, bool clockwise = false) {
  return testkit::square(x, y, side, clockwise, testkit::kMadeLineType);
}

Item* arc(Point2D a, Point2D through, Point2D c) {
  // The line from a to c is just a carrier: its geometry is overwritten by the arc, so the result
  // stays one item running from a to c. The side on which `through` lies decides the sweep, so
  // (1,0), (0,1), (-1,0) is the upper half circle drawn counterclockwise.
  LineItem* line = makeLine(a, c);
  arcThroughThreePoints(a, through, c, line->geometry);
  return line;
}

Item* join(std::vector<Item*> lists) {
  Item* out = nullptr;
  // The lists are strung together in the order given, and some tests depend on that order. Callers
  // hand their lists over here and keep the returned head alone; an empty vector gives null.
  for (Item* list : lists) appendItemChain(list, &out);
  return out;
}

// Owns what a search returns, so the lists are freed even when an ASSERT leaves the test early.
// Pass it by reference: a copy would hold the same list heads and free them a second time.
struct Found {
  LoopSearch search;
  ~Found() {
    freeLoopList(&search.loops);
    freeItemList(&search.gapLines);
  }
  // The pointers are borrowed from the search and go stale once the list is merged or freed. Tests
  // use back() on the result to reach the last loop of the list.
  std::vector<const Loop*> loops() const {
    std::vector<const Loop*> out;
    for (const Loop* loop = search.loops; loop; loop = loop->next) out.push_back(loop);
    return out;
  }
  // "kind/order/items" of each loop in list order.
  std::string describe() const {
    std::string text;
    for (const Loop* loop : loops()) {
      // The blank goes in front of each loop but the first, so a search without loops gives an
      // empty text, which is what the table rows without loops expect.
      if (!text.empty()) text += ' ';
      text += std::to_string(loop->kind) + "/" + std::to_string(loop->order) + "/" + std::to_string(countItems(loop->items));
    }
    return text;
  }
};

// ASSERT_TRUE needs a void function and leaves just this helper, so the calling test runs on after
// a failure. `items` is a copy of the caller's pointer, so the caller doesn't see what findLoops
// leaves in it; tests that look at the list afterwards call findLoops themselves.
void find(int mode, float gap, Item* items, Found& out) { ASSERT_TRUE(findLoops(mode, gap, &items, &out.search)); }

// ---------------------------------------------------------------- finding

struct Case {
  const char* name;
  int mode;
  float gap;
  // A plain function pointer, which works because the lambdas of the table capture nothing. The
  // items are built when the test runs, so each search gets a fresh list that it may use up.
  Item* (*make)();
  const char* loops;  // kind/order/items of each loop in list order
  int gapLines;
};

const Case kCases[] = {
    {"rectangle drawn clockwise", 7, engine::kPointTolerance, [] { return square(0, 0, 10, true); }, "1/1/4",
     0},
    {"corner gap under the limit closes", 7, 1.0f,
     [] {
       // Five points give four lines, from (0.5, 0) round to (0, 0). The 0.5 left open is under
       // the limit 1.0, so one gap line is added and the loop has 4 + 1 = 5 items.
       return polyline({{0.5f, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false);
     },
     "1/1/5", 1},
    {"corner gap over the limit stays open", 7, 0.3f,
     [] {
       // The same path, but its opening of 0.5 is over the limit 0.3: no gap line is made, and
       // mode 7 gives no loop for an outline that stays open.
       return polyline({{0.5f, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false);
     },
     "", 0},
    {"open outline kept as a run in mode 8", 8, 0.3f,
     [] {
       // Mode 8 returns the same four lines as one record with order 0 where mode 7 returns
       // nothing.
       return polyline({{0.5f, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false);
     },
     "1/0/4", 0},
    {"nested squares: hole first", 7, engine::kPointTolerance,
     [] {
       return join({square(0, 0, 10), square(2, 2, 3)});
     },
     "2/2/4 1/1/4", 0},
    {"three levels", 7, engine::kPointTolerance,
     [] {
       // The squares are given out of nesting order: innermost, frame, middle. The middle one
       // becomes the hole with order 2, and the square within it is an outer loop again, with
       // order 3.
       return join({square(3, 3, 1), square(0, 0, 10), square(2, 2, 5)});
     },
     "2/2/4 1/3/4 1/1/4", 0},
    {"square with a diagonal in mode 7", 7, engine::kPointTolerance,
     [] {
       return join({square(0, 0, 4), polyline({{0, 0}, {4, 4}}, false)});
     },
     "1/1/4", 0},
    {"square with a diagonal in mode 8", 8, engine::kPointTolerance,
     [] {
       // The diagonal, absent from the result of mode 7, is a record of its own here. The square
       // is expected with kind 2 instead of 1, which is why the area check in the test body skips
       // modes from 8 up.
       return join({square(0, 0, 4), polyline({{0, 0}, {4, 4}}, false)});
     },
     "2/1/4 3/0/1", 0},
    {"square with a side drawn twice", 8, engine::kPointTolerance,
     [] {
       // The added line runs down the right side, which the square already has going up. One of
       // the two is dropped, so there are four items and no open record for the spare line.
       return join({square(0, 0, 4), polyline({{4, 4}, {4, 0}}, false)});
     },
     "1/1/4", 0},
    {"circle of two half arcs", 7, engine::kPointTolerance,
     [] {
       return join({arc({1, 0}, {0, 1}, {-1, 0}), arc({-1, 0}, {0, -1}, {1, 0})});
     },
     "1/1/2", 0},
    {"T-junction: the stem cuts the edge it stands on", 8, 1.0f,
     [] {
       // The bottom edge is cut at (5, 0), which turns the square's four lines into five. The stem
       // isn't part of the loop and comes first as an open record.
       return join({square(0, 0, 10), polyline({{5, 0}, {5, 3}}, false)});
     },
     "3/0/1 1/1/5", 0},
    {"degenerate items are dropped", 7, engine::kPointTolerance,
     [] {
       // A line of no length and one 0.002 long surround the square in the list. Neither gives a
       // record nor adds to the square's four items.
       return join(
           {polyline({{1, 1}, {1, 1}}, false), square(0, 0, 2), polyline({{3, 3}, {3.002f, 3}}, false)});
     },
     "1/1/4", 0},
    {"an outline 0.004 long is never a loop", 7, engine::kPointTolerance,
     [] {
       return polyline({{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}, true);
     },
     "", 0},
    {"a dangling end 0.3 from a middle in mode 12 adds nothing", 12, 1.0f,
     [] {
       // The end is 0.3 from the line and the limit is 1.0, yet mode 12 makes no gap line and
       // leaves the line uncut: both come back as single open items.
       // DanglingEndNearAMiddleIsJoinedInMode7 shows the opposite result for the same distance.
       return join({polyline({{0, 0}, {10, 0}}, false), polyline({{5, 0.3f}, {5, 4}}, false)});
     },
     "3/0/1 3/0/1", 0},
};

// TEST_P needs a fixture class, and GoogleTest doesn't let plain TEST cases share a suite name
// with one. The single tests therefore go under FindLoopsTest.
class FindLoops : public testing::TestWithParam<Case> {};

TEST_P(FindLoops, Loops) {
  const Case& c = GetParam();
  Found found;
  find(c.mode, c.gap, c.make(), found);
  // One text comparison covers the number of loops, their order in the list, and the kind, order
  // and item count of each.
  EXPECT_EQ(found.describe(), c.loops);
  EXPECT_EQ(countItems(found.search.gapLines), c.gapLines);
  for (const Loop* loop : found.loops()) {
    // The largest-loop test of modes 8 to 12 may retype the largest record.
    if (loop->kind == kLoopOpen || c.mode >= 8) continue;
    // Direction must agree with kind: an outer loop has positive area, so runs counterclockwise,
    // and a hole doesn't. The clockwise rectangle of the first row passes only if the search has
    // turned it round.
    const double area = itemListSignedArea(loop->items);
    EXPECT_EQ(loop->kind == kLoopOuter, area > 0.0) << area;
    EXPECT_FALSE(chainHasGap(loop->items));
  }
}

// Test names may not hold blanks, so the index from zero is used and not the row's name. A failing
// case7 is the eighth row, the square with a diagonal in mode 8.
INSTANTIATE_TEST_SUITE_P(Table, FindLoops, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(FindLoopsTest, GapLineOfTheCornerIsReturned) {
  Found found;
  find(7, 1.0f, polyline({{0.5f, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false), found);
  ASSERT_NE(found.search.gapLines, nullptr);
  EXPECT_NEAR(itemLength(found.search.gapLines), 0.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(itemListSignedArea(found.search.loops->items), 50.0, testkit::kChainedTolerance);
}

TEST(FindLoopsTest, DanglingEndNearAMiddleIsJoinedInMode7) {
  Found found;
  // A U standing 0.3 above a line: both feet are joined to the line, which is
  // cut there, and the box between them closes.
  find(7, 1.0f,
       join({polyline({{0, 0}, {10, 0}}, false), polyline({{3, 0.3f}, {3, 4}, {7, 4}, {7, 0.3f}}, false)}), found);
  // The six items are the three lines of the U, the two gap lines of 0.3, and the piece of the
  // base line from x = 3 to x = 7. The outer pieces of the base belong to no loop and aren't
  // returned.
  EXPECT_EQ(found.describe(), "1/1/6");
  EXPECT_EQ(countItems(found.search.gapLines), 2);
}

TEST(FindLoopsTest, Mode4GivesGapLinesAndKeepsTheItems) {
  Item* items = polyline({{0.5f, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false);
  LoopSearch search;
  // Called directly and not through find, because mode 4 leaves the caller's list in place and the
  // test has to see it. Both the items and the gap lines are then the caller's to free.
  ASSERT_TRUE(findLoops(4, 1.0f, &items, &search));
  EXPECT_EQ(search.loops, nullptr);
  EXPECT_EQ(countItems(search.gapLines), 1);
  EXPECT_EQ(countItems(items), 4);
  freeItemList(&items);
  freeItemList(&search.gapLines);
}

TEST(FindLoopsTest, ModeNotBuiltAnswersFalseAndFreesTheItems) {
  Item* items = square(0, 0, 1);
  LoopSearch search;
  // Failure still uses up the input: the caller's pointer is cleared and no loops are set, so
  // nothing is left to free here.
  EXPECT_FALSE(findLoops(13, engine::kPointTolerance, &items, &search));
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(search.loops, nullptr);
}

TEST(FindLoopsTest, Mode11GroupsRunsByComponent) {
  // A square with a tail at a corner, and a lone line: the square's
  // component gives a closed group and an open group, the line an open group.
  Found found;
  find(11, 1.0f, join({square(0, 0, 4), polyline({{4, 4}, {6, 6}}, false), polyline({{20, 0}, {21, 0}}, false)}),
       found);
  EXPECT_EQ(found.describe(), "0/0/4 0/0/1 0/0/1");
  EXPECT_EQ(found.search.loops->rank, kLoopTopRank);
  EXPECT_EQ(found.search.gapLines, nullptr);  // no gap closing
}

TEST(FindLoopsTest, ShortStubNearAnItemGetsNoGapLine) {
  Found found;
  // A stub 0.5 long lying 0.1 beside the square's edge, with gap 1.
  find(8, 1.0f, join({square(0, 0, 4), polyline({{1, 0.1f}, {1.5f, 0.1f}}, false)}), found);
  // Both ends of the stub are 0.1 from the edge, far below the limit of 1, so nearness alone
  // doesn't earn a gap line. The stub's own length of 0.5 is also below that limit.
  EXPECT_EQ(found.search.gapLines, nullptr);
}

TEST(FindLoopsTest, CircleAreaIsPi) {
  Found found;
  // Both halves are drawn clockwise, the lower one first, so the expected area of plus pi also
  // shows that the search reversed the circle.
  find(7, engine::kPointTolerance, join({arc({1, 0}, {0, -1}, {-1, 0}), arc({-1, 0}, {0, 1}, {1, 0})}),
       found);
  ASSERT_EQ(found.loops().size(), 1u);
  EXPECT_NEAR(itemListSignedArea(found.search.loops->items), M_PI, 0.01);
}

TEST(FindLoopsTest, ManySeparateSquaresAndOneFrame) {
  // 150 x 150 squares inside one frame: every square is a hole of the frame.
  Item* items = square(-1, -1, 302);
  // The tail is carried along so that adding 22,500 squares doesn't walk the list from its head
  // each time. With side 1 and spacing 2 the squares span 0 to 299, clear of each other and of the
  // frame, which spans -1 to 301.
  Item* tail = items;
  while (tail->next) tail = tail->next;
  for (int i = 0; i < 150; ++i) {
    for (int j = 0; j < 150; ++j) {
      tail->next = square(i * 2.0f, j * 2.0f, 1.0f);
      while (tail->next) tail = tail->next;
    }
  }
  Found found;
  find(7, engine::kPointTolerance, items, found);
  EXPECT_EQ(found.search.loopCount, 150 * 150 + 1);
  int holes = 0;
  for (const Loop* loop : found.loops()) holes += loop->kind == kLoopHole;
  EXPECT_EQ(holes, 150 * 150);
  EXPECT_EQ(found.loops().back()->kind, kLoopOuter);
}

// Whether some item of the list runs from a to b.
bool hasItem(const Item* list, Point2D a, Point2D b) {
  // Direction counts: an item from b to a doesn't match. The tests use this to tell the way out
  // along a slit or bridge from the way back.
  for (const Item* item = list; item; item = item->next) {
    if (pointsCoincide(pathStart(*item), a) && pointsCoincide(pathEnd(*item), b)) return true;
  }
  return false;
}

TEST(FindLoopsTest, SlitIntoASquareIsHungOnItsCycle) {
  // A lambda, because each search uses up its items and the second mode needs the same drawing
  // again.
  auto make = [] { return join({square(0, 0, 10), polyline({{0, 5}, {5, 5}}, false)}); };
  // Mode 1: the slit once, where it meets the square, rank 0.
  Found one;
  find(1, 0.1f, make(), one);
  ASSERT_EQ(one.loops().size(), 1u);
  const Item* items = one.search.loops->items;
  // The slit meets the left side at (0, 5) and cuts it, giving five outline pieces plus the slit.
  // Mode 2 below holds the slit twice, hence seven.
  EXPECT_EQ(countItems(items), 6);
  EXPECT_EQ(one.search.loops->rank, 0);
  EXPECT_EQ(one.search.openFlag, 0);
  const Item* slit = nullptr;
  const Item* before = nullptr;
  // `before` trails one step behind, and the break keeps it on the item in front of the slit. It
  // stays null if the slit heads the list, which the assertion below rejects.
  for (const Item* item = items; item; before = item, item = item->next) {
    if (pointsCoincide(pathStart(*item), {0, 5}) && pointsCoincide(pathEnd(*item), {5, 5})) {
      slit = item;
      break;
    }
  }
  ASSERT_NE(slit, nullptr);
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(pointsCoincide(pathEnd(*before), {0, 5}));
  // Mode 2: out along the slit and back, one continuous counterclockwise run.
  Found two;
  find(2, 0.1f, make(), two);
  ASSERT_EQ(two.loops().size(), 1u);
  EXPECT_EQ(countItems(two.search.loops->items), 7);
  EXPECT_FALSE(chainHasGap(two.search.loops->items));
  EXPECT_TRUE(hasItem(two.search.loops->items, {5, 5}, {0, 5}));
  // The slit's two passes cancel in the area sum, so the full 10 x 10 remains.
  EXPECT_NEAR(itemListSignedArea(two.search.loops->items), 100.0, testkit::kChainedTolerance);
  EXPECT_EQ(two.search.loops->rank, kLoopTopRank);
}

TEST(FindLoopsTest, FreeLineInsideAndOpenPathsOutside) {
  // A line floating inside the square meets no vertex: an open record of
  // its own (mode 2: out and back); a path outside every cycle is left over
  // and sets the open flag.
  auto make = [] {
    return join({square(0, 0, 10), polyline({{3, 3}, {6, 3}}, false), polyline({{20, 0}, {25, 0}}, false)});
  };
  Found one;
  find(1, engine::kPointTolerance, make(), one);
  EXPECT_EQ(one.describe(), "3/0/1 3/0/1 1/0/4");
  EXPECT_EQ(one.search.openFlag, 1);
  Found two;
  find(2, engine::kPointTolerance, make(), two);
  EXPECT_EQ(two.describe(), "3/0/2 3/0/2 1/0/4");
}

TEST(FindLoopsTest, Mode2SplicesATouchingHoleIntoItsOutline) {
  // A small square standing on the inside of the big one's bottom edge.
  Found found;
  find(2, engine::kPointTolerance, join({square(0, 0, 10), square(2, 0, 2)}), found);
  ASSERT_GE(found.loops().size(), 1u);
  const Loop* outer = found.loops().back();
  EXPECT_EQ(outer->kind, kLoopOuter);
  // The small square takes 2 x 2 off the big one: 100 - 4 = 96. The outline is looked up as the
  // last loop, and the number of records before it is left open.
  EXPECT_NEAR(itemListSignedArea(outer->items), 96.0, testkit::kChainedTolerance);
}

TEST(FindLoopsTest, SelfCrossingsSplitAndTheLimit) {
  // Two overlapping squares are split where they cross: the outline of the
  // union is the outer area.
  Found area;
  find(5, engine::kPointTolerance, join({square(0, 0, 10), square(5, 5, 10)}), area);
  // The squares share the 5 x 5 corner between (5, 5) and (10, 10), so the union is 100 + 100 - 25
  // = 175.
  EXPECT_NEAR(area.search.outerArea, 175.0f, 1e-2);
  // Crossing creases standing on the outline: the part's outline still
  // closes and they take nothing off its area.
  Found part;
  find(6, 0.254f, join({square(0, 0, 10), polyline({{0, 5}, {10, 5}}, false), polyline({{5, 0}, {5, 10}}, false)}),
       part);
  EXPECT_NEAR(part.search.outerArea, 100.0f, 1e-2);
  EXPECT_NEAR(part.search.netArea, 100.0f, 1e-2);
  EXPECT_EQ(part.search.openFlag, 0);
  // A grid of 101 by 100 crossing lines: 10,100 crossings, no loops.
  Item* grid = nullptr;
  // The lines overshoot the grid at both ends, so each horizontal crosses each vertical away from
  // its ends: 101 x 100 = 10,100 crossings. The search must still answer true, which find asserts,
  // though it gives no loops.
  for (int k = 0; k <= 100; ++k) appendItem(&grid, makeLine({-1, static_cast<float>(k)}, {101, static_cast<float>(k)}));
  for (int k = 0; k < 100; ++k) appendItem(&grid, makeLine({k + 0.5f, -1}, {k + 0.5f, 101}));
  Found none;
  find(3, engine::kPointTolerance, grid, none);
  EXPECT_EQ(none.search.loops, nullptr);
  EXPECT_EQ(none.search.openFlag, 0);
}

// Bridge lines (line type 99) of the list that cross another item of it
// away from their own ends.
int crossingBridges(const Item* list) {
  int crossings = 0;
  for (const Item* bridge = list; bridge; bridge = bridge->next) {
    // asLine takes a non-const item, so the const is cast away for reading; nothing in the list is
    // changed. It gives null for an item that isn't a line, and such items are skipped.
    const LineItem* b = asLine(const_cast<Item*>(bridge));
    if (!b || b->typeCode != 99) continue;
    for (const Item* item = list; item; item = item->next) {
      const LineItem* other = asLine(const_cast<Item*>(item));
      // Bridges aren't tested against each other, since the way out and the way back lie on top of
      // one another.
      if (!other || other->typeCode == 99) continue;
      Point2D points[2];
      const int n = intersectSegmentsBounded(b->geometry, other->geometry, engine::kPointTolerance, points);
      for (int k = 0; k < n; ++k) {
        // A bridge touches the loops it connects at its own ends, so meeting points there aren't
        // counted.
        if (!pointsCoincide(points[k], b->geometry.start) && !pointsCoincide(points[k], b->geometry.end)) ++crossings;
      }
    }
  }
  return crossings;
}

TEST(HoleMergingTest, BridgesCrossNothingAndTheOutlineStaysOneRun) {
  // Two holes side by side, and three in a row, each reaching higher and
  // lower than the one left of it.
  const std::vector<std::vector<Item*>> layouts = {
      {square(0, 0, 20), square(2, 8, 3), square(10, 7, 5)},
      {square(0, 0, 30), square(2, 8, 3), square(10, 7, 5), square(20, 6, 7)},
  };
  const double holeAreas[] = {9.0 + 25.0, 9.0 + 25.0 + 49.0};
  int layoutIndex = 0;
  for (const auto& layout : layouts) {
    Found found;
    find(0, engine::kPointTolerance, join(layout), found);
    // Mode 0 gives the frame and its holes as separate loops; merging strings them onto the first
    // one by bridges, after which a single loop must remain.
    mergeFollowingLoops(found.search.loops);
    ASSERT_EQ(countLoops(found.search.loops), 1);
    const Item* items = found.search.loops->items;
    EXPECT_EQ(crossingBridges(items), 0);
    EXPECT_FALSE(chainHasGap(items));
    const double holes = holeAreas[layoutIndex++];
    // Three lists mean the frame of side 20 with two holes, otherwise it's the frame of side 30.
    // The bridges add no area, so 400 - 34 = 366 and 900 - 83 = 817 are expected. Only the size of
    // `layout` may be read here: its items were handed to the search.
    const double side = layout.size() == 3 ? 20.0 : 30.0;
    EXPECT_NEAR(itemListSignedArea(items), side * side - holes, 1e-2);
  }
}

TEST(HoleMergingTest, ReconnectShortensABridgeCrossingAnotherLoop) {
  // A hole with its bridges to (20, 5) crossing a square standing between.
  auto bridge = [](Point2D a, Point2D b) {
    LineItem* line = makeLine(a, b);
    line->typeCode = 99;
    return line;
  };
  Loop* hole = newLoop();
  // One unbroken run: in from (20, 5) to (5, 5), clockwise round the hole, and back out. The block
  // spans x from 10 to 15 and y from 0 to 10, so both bridges pass through it at height 5.
  hole->items = join({bridge({20, 5}, {5, 5}), polyline({{5, 5}, {5, 3}, {2, 3}, {2, 7}, {5, 7}, {5, 5}}, false),
                      bridge({5, 5}, {20, 5})});
  hole->rank = 0;
  Loop* block = newLoop();
  block->items = polyline({{10, 0}, {15, 0}, {15, 10}, {10, 10}}, true);
  block->rank = kLoopTopRank;
  Loop* loops = block;
  block->next = hole;
  reconnectBridgeLines(&loops);
  ASSERT_EQ(countLoops(loops), 2);
  ItemListPtr all = collectLoopItems(&loops);
  EXPECT_EQ(crossingBridges(all.get()), 0);
  EXPECT_FALSE(chainHasGap(all.get()));
  // The bridges now stop at the block's near side, x = 10, and no longer reach x = 20. One item
  // must run in and another out, so both directions are checked.
  EXPECT_TRUE(hasItem(all.get(), {10, 5}, {5, 5}));
  EXPECT_TRUE(hasItem(all.get(), {5, 5}, {10, 5}));
}

TEST(HoleMergingTest, CutPointMovesToTheHeightOfANotchInTheWay) {
  // The outline has a notch cut into its right side; the diamond hole's
  // rightmost point (8, 7.5) is moved down to the notch's upper corner
  // height: the bridge runs from (12, 6) to (7.25, 6).
  Item* outline = polyline({{0, 0}, {20, 0}, {20, 3}, {12, 3}, {12, 6}, {20, 6}, {20, 20}, {0, 20}}, true);
  // The edge from (6.5, 4.5) to (8, 7.5) reaches height 6 halfway, so its x there is (6.5 + 8) / 2
  // = 7.25. That is the expected cut point on the diamond.
  Item* diamond = polyline({{6.5f, 4.5f}, {8, 7.5f}, {6.5f, 10.5f}, {5, 7.5f}}, true);
  Found found;
  find(0, engine::kPointTolerance, join({outline, diamond}), found);
  mergeFollowingLoops(found.search.loops);
  ASSERT_EQ(countLoops(found.search.loops), 1);
  const Item* items = found.search.loops->items;
  int bridges = 0;
  for (const Item* item = items; item; item = item->next) {
    if (item->typeCode != 99) continue;
    ++bridges;
    const Point2D a = pathStart(*item), b = pathEnd(*item);
    const bool along = (pointsCoincide(a, {12, 6}) && pointsCoincide(b, {7.25f, 6})) ||
                       (pointsCoincide(b, {12, 6}) && pointsCoincide(a, {7.25f, 6}));
    EXPECT_TRUE(along) << a.x << "," << a.y << " " << b.x << "," << b.y;
  }
  EXPECT_EQ(bridges, 2);
  EXPECT_FALSE(chainHasGap(items));
}

// ------------------------------------------------------------------ areas

TEST(SignedAreaTest, ExactForLinesArcsAndOpenLists) {
  Item* ccw = square(0, 0, 1);
  Item* cw = square(0, 0, 1, true);
  Item* circle = join({arc({1, 0}, {0, 1}, {-1, 0}), arc({-1, 0}, {0, -1}, {1, 0})});
  // One arc of sweep 0.1 on the unit circle: the open list's area is the
  // circular segment over its chord.
  Item* small = arc({1, 0}, {std::cos(0.05f), std::sin(0.05f)}, {std::cos(0.1f), std::sin(0.1f)});
  Item* line = polyline({{0, 0}, {5, 1}}, false);
  Item* ell = polyline({{0, 0}, {4, 0}, {4, 3}}, false);
  EXPECT_NEAR(itemListSignedArea(ccw), 1.0, 1e-6);
  EXPECT_NEAR(itemListSignedArea(cw), -1.0, 1e-6);
  EXPECT_NEAR(itemListSignedArea(circle), M_PI, testkit::kRoundingTolerance);
  // On a unit circle the segment over a chord has area (t - sin t) / 2. For t = 0.1 that is about
  // 0.000083, so the tolerance of 1e-6 still tells it from zero.
  EXPECT_NEAR(itemListSignedArea(small), (0.1 - std::sin(0.1)) / 2.0, 1e-6);
  EXPECT_EQ(itemListSignedArea(line), 0.0);
  // An open list is measured as if its ends were joined by a straight line: the two legs of 4 and
  // 3 make a triangle of area 6. A single line closed that way encloses exactly 0.
  EXPECT_NEAR(itemListSignedArea(ell), 6.0, 1e-6);
  EXPECT_EQ(itemListSignedArea(nullptr), 0.0);
  // Each list is freed through the loop's own copy of the pointer, so the variables above still
  // hold the old addresses and mustn't be used afterwards.
  for (Item* list : {ccw, cw, circle, small, line, ell}) freeItemList(&list);
}

// ------------------------------------------------------------ loop lists

Loop* loopOf(Item* items, int16_t rank = kLoopTopRank) {
  // The loop takes over the items, so freeing the loop frees them too. Kind and order stay as
  // newLoop sets them unless a test assigns them.
  Loop* loop = newLoop();
  loop->items = items;
  loop->rank = rank;
  return loop;
}

TEST(LoopListTest, KeepLargestKeepsTheFirstOfEqualSize) {
  Loop* list = loopOf(square(0, 0, 2));
  Loop* second = loopOf(square(5, 5, 2));
  list->next = second;
  list->next->next = loopOf(square(9, 9, 1));
  Loop* first = list;
  keepLargestLoop(&list);
  EXPECT_EQ(list, first);
  EXPECT_EQ(countLoops(list), 1);
  freeLoopList(&list);
}

TEST(LoopListTest, MergeFollowingLoopsJoinsLowerRanks) {
  Loop* list = loopOf(square(0, 0, 10), 0);
  list->next = loopOf(square(1, 1, 1, true), 2);
  list->next->next = loopOf(square(20, 0, 1), 1000);
  list->next->next->next = loopOf(square(21, 0, 1), 5);
  // The loop of rank 2 joins the first although its rank is above 0, while the one of rank 1000
  // starts a new group and takes in the loop of rank 5. That leaves two loops of 4 + 4 items.
  mergeFollowingLoops(list);
  ASSERT_EQ(countLoops(list), 2);
  EXPECT_EQ(countItems(list->items), 8);
  EXPECT_EQ(countItems(list->next->items), 8);
  freeLoopList(&list);
}

// Loops own their items: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<Loop> && !std::is_copy_assignable_v<Loop>);
static_assert(!std::is_copy_constructible_v<Chain> && !std::is_copy_assignable_v<Chain>);

TEST(LoopListTest, SplitAndRejoin) {
  // Two touching closed runs in one loop become two loops; the new one
  // carries the loop's data.
  Loop* list = loopOf(join({square(0, 0, 1), square(0, 0, 2)}));
  // Only the address matters: it shows that `source` is carried over as a pointer.
  int marker = 0;
  list->source = &marker;
  list->name = {'F', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  list->kind = kLoopOuter;
  list->rank = 1000;
  list->order = 7;
  list->mark = 3;
  // The return value is the number of loops afterwards: two here, and one for the rejoined pieces
  // below.
  EXPECT_EQ(splitAndRejoinLoops(&list), 2);
  const Loop* split = list->next;
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->source, &marker);
  EXPECT_EQ(split->name, list->name);
  EXPECT_EQ(split->kind, kLoopOuter);
  EXPECT_EQ(split->rank, 1000);
  EXPECT_EQ(split->order, 7);
  EXPECT_EQ(split->mark, 3);
  EXPECT_EQ(split->tree, nullptr);
  freeLoopList(&list);
  // Two open pieces p->q and q->p become one closed loop.
  list = loopOf(polyline({{0, 0}, {4, 0}, {4, 4}}, false));
  list->next = loopOf(polyline({{4, 4}, {0, 4}, {0, 0}}, false));
  EXPECT_EQ(splitAndRejoinLoops(&list), 1);
  EXPECT_EQ(countItems(list->items), 4);
  EXPECT_FALSE(chainHasGap(list->items));
  freeLoopList(&list);
}

TEST(LoopListTest, NestLoopsOrientsAndPlacesHolesLast) {
  // The three squares start out in the wrong direction for their part: the later hole
  // counterclockwise, both outer ones clockwise. The sign check at the end therefore holds only if
  // nestLoops reverses them.
  Loop* list = loopOf(square(2, 2, 2));
  list->next = loopOf(square(0, 0, 10, true));
  list->next->next = loopOf(square(20, 0, 3, true));
  int16_t counter = 0;
  nestLoops(&list, &counter);
  ASSERT_EQ(countLoops(list), 3);
  // Picked: the square at 20 first, then the frame; outer loops in reverse
  // order of picking, then the hole.
  EXPECT_NEAR(loopBox(*list).xmin, 0.0f, 1e-6f);
  EXPECT_NEAR(loopBox(*list->next).xmin, 20.0f, 1e-6f);
  EXPECT_EQ(list->next->next->kind, kLoopHole);
  EXPECT_EQ(list->next->next->order, 1000);
  for (const Loop* loop = list; loop; loop = loop->next) {
    EXPECT_EQ(loop->kind == kLoopOuter, itemListSignedArea(loop->items) > 0.0);
  }
  freeLoopList(&list);
}

TEST(LoopListTest, DropThinLoops) {
  Loop* list = loopOf(square(0, 0, 1));
  list->kind = kLoopOuter;
  // The strip is 0.01 high, under the limit of 0.015, but its area of 0.1 is above that number. It
  // is thinness that removes it, not a small area.
  list->next = loopOf(polyline({{0, 0}, {10, 0}, {10, 0.01f}, {0, 0.01f}}, true));
  list->next->kind = kLoopOuter;
  dropThinLoops(&list, 0.015f);
  EXPECT_EQ(countLoops(list), 1);
  freeLoopList(&list);
}

// ------------------------------------------------------ chains to loops

TEST(ChainsToLoopsTest, SeparateSquaresAndASquareInside) {
  Loop* loops = nullptr;
  Item* items = join({square(0, 0, 2, true), square(5, 0, 2)});
  EXPECT_EQ(chainsToLoops(true, true, &items, &loops), 2);
  // The items now belong to the loops and the list pointer is cleared, so freeing the loops is
  // enough.
  EXPECT_EQ(items, nullptr);
  for (const Loop* loop = loops; loop; loop = loop->next) {
    EXPECT_EQ(loop->kind, kLoopOuter);
    EXPECT_GT(itemListSignedArea(loop->items), 0.0);
  }
  freeLoopList(&loops);
  items = join({square(0, 0, 10), square(2, 2, 2)});
  EXPECT_EQ(chainsToLoops(true, true, &items, &loops), 2);
  ASSERT_EQ(countLoops(loops), 2);
  EXPECT_EQ(loops->next->kind, kLoopHole);
  EXPECT_EQ(loops->next->order % 1000, 0);
  EXPECT_GT(loops->next->order, 0);
  freeLoopList(&loops);
}

TEST(ChainsToLoopsTest, InsideNeedsTheBoxWithinTheOther) {
  Loop* outer = loopOf(square(0, 0, 10));
  Loop* inner = loopOf(square(2, 2, 2));
  // The right side passes the outer square's by 0.005, and even that small overhang counts as not
  // inside.
  Loop* beyond = loopOf(polyline({{2, 2}, {10.005f, 2}, {10.005f, 4}, {2, 4}}, true));
  EXPECT_TRUE(loopInsideLoop(*inner, *outer));
  EXPECT_FALSE(loopInsideLoop(*outer, *inner));
  EXPECT_FALSE(loopInsideLoop(*beyond, *outer));
  for (Loop* loop : {outer, inner, beyond}) freeLoopAndContents(&loop);
}

TEST(ChainsToLoopsTest, SnapListEndsClosesGapsBelow001) {
  Item* open = polyline({{0, 0}, {4, 0}}, false);
  appendItem(&open, makeLine({4.01f, 0}, {4, 3}));
  Item* closing = polyline({{0, 0}, {4, 0}}, false);
  appendItem(&closing, makeLine({4.009f, 0}, {4, 3}));
  snapListEnds(open);
  snapListEnds(closing);
  EXPECT_FLOAT_EQ(asLine(open)->geometry.end.x, 4.0f);
  // The gap of 0.009 is closed by moving the first line's end to the next line's start, from 4 to
  // 4.009. Its stored length has to follow, as checked next. The gap of 0.01 above is left alone.
  EXPECT_FLOAT_EQ(asLine(closing)->geometry.end.x, 4.009f);
  EXPECT_NEAR(asLine(closing)->geometry.length, 4.009f, testkit::kRoundingTolerance);
  freeItemList(&open);
  freeItemList(&closing);
}

TEST(ChainsToLoopsTest, BridgesMarksAndCollecting) {
  Item* items = polyline({{0, 0}, {1, 0}}, false);
  appendItem(&items, makeLine({1, 0}, {0, 0}));
  appendItem(&items, makeLine({5, 5}, {6, 6}));
  for (Item* item = items; item; item = item->next) item->typeCode = 99;
  items->next->next->typeCode = 30001;
  // The first two lines run over the same stretch in opposite directions, so as bridges they
  // cancel and get type 32767. clearLineTypeMarks then turns 30001 into 1 but leaves 32767 as it
  // is.
  cancelPairedBridges(items);
  EXPECT_EQ(items->typeCode, 32767);
  EXPECT_EQ(items->next->typeCode, 32767);
  clearLineTypeMarks(items);
  EXPECT_EQ(items->next->next->typeCode, 1);
  EXPECT_EQ(items->typeCode, 32767);
  freeItemList(&items);
  Loop* none = nullptr;
  EXPECT_EQ(collectLoopItems(&none), nullptr);
  Loop* loops = loopOf(square(0, 0, 1));
  loops->next = loopOf(polyline({{0, 0}, {1, 0}, {1, 1}}, false));
  keepContinuousLoops(&loops);
  EXPECT_EQ(countLoops(loops), 1);
  // Collecting moves the items out and clears the loop list. The four lines are the square's,
  // since the open path was dropped just before.
  ItemListPtr all = collectLoopItems(&loops);
  EXPECT_EQ(loops, nullptr);
  EXPECT_EQ(countItems(all.get()), 4);
}

// ----------------------------------------------------------------- chains

Chain* chainOf(Item* items) {
  Chain* chain = newChain();
  chain->items = items;
  // The box is worked out from the items, so it must be refreshed once they are assigned directly.
  refreshChainBox(chain);
  return chain;
}

TEST(ChainTest, KeepLargestKeepsTheFirstOfEqualSize) {
  Chain* list = chainOf(square(0, 0, 3));
  Chain* first = list;
  appendChainList(chainOf(square(5, 0, 3)), &list);
  keepLargestChain(&list);
  EXPECT_EQ(list, first);
  EXPECT_EQ(countChains(list), 1);
  // Takes the pointer itself, unlike freeLoopList, so `list` isn't cleared and still holds the old
  // address.
  freeChainList(list);
}

TEST(ChainTest, RemoveDegenerateChains) {
  TextItem* text = newItemOf<TextItem>(ItemKind::Text);
  Item* zero140 = polyline({{1, 1}, {1, 1}}, false);
  zero140->typeCode = 140;
  Item* zero14 = polyline({{2, 2}, {2, 2}}, false);
  zero14->typeCode = 14;
  Chain* list = chainOf(text);
  appendChainList(chainOf(zero140), &list);
  appendChainList(chainOf(zero14), &list);
  removeDegenerateChains(&list);
  // The text and the zero-length line of type 140 stay. The zero-length line of type 14 goes, so
  // length alone doesn't decide.
  EXPECT_EQ(countChains(list), 2);
  // The dropped chain's line stays with the caller.
  freeItemList(&zero14);
  freeChainList(list);
}

TEST(ChainTest, RemoveOpenOrThinChains) {
  Chain* list = chainOf(square(0, 0, 1));
  appendChainList(chainOf(polyline({{0, 0}, {10, 0}, {10, 0.01f}, {0, 0.01f}}, true)), &list);
  appendChainList(chainOf(polyline({{0, 0}, {10, 0}, {10, 10}}, false)), &list);
  removeOpenOrThinChains(&list);
  ASSERT_EQ(countChains(list), 1);
  // The area tells which chain is left: the strip would give 0.1 and the open corner 50.
  EXPECT_NEAR(itemListSignedArea(list->items), 1.0, 1e-6);
  freeChainList(list);
}

TEST(ChainTest, SplitAtAPoint) {
  Chain* chain = chainOf(polyline({{0, 0}, {10, 0}, {10, 10}}, false));
  // 0.005 from the start: too near the end of the chain.
  EXPECT_FALSE(splitChainAtPointInPlace({0.005f, 0}, chain, true));
  EXPECT_FALSE(splitChainAtPointInPlace({5, 1}, chain, true));  // not on the chain
  // The first line is cut at x = 4: the chain keeps the piece of length 4, and a new chain after
  // it gets the remaining 6 together with the upright line. The two refused splits above must have
  // left the chain whole for these counts to hold.
  ASSERT_TRUE(splitChainAtPointInPlace({4, 0}, chain, true));
  ASSERT_EQ(countChains(chain), 2);
  EXPECT_EQ(countItems(chain->items), 1);
  EXPECT_EQ(countItems(chain->next->items), 2);
  EXPECT_FLOAT_EQ(asLine(chain->items)->geometry.end.x, 4.0f);
  EXPECT_FLOAT_EQ(asLine(chain->items)->geometry.length, 4.0f);
  EXPECT_EQ(asLine(chain->items)->marker, 2);
  EXPECT_EQ(asLine(chain->next->items)->marker, 2);
  EXPECT_FLOAT_EQ(chain->next->box.xmin, 4.0f);
  // At a joint no item is cut.
  ASSERT_TRUE(splitChainAtPointInPlace({10, 0}, chain->next, false));
  EXPECT_EQ(countChains(chain), 3);
  freeChainList(chain);
}

TEST(ChainTest, MergeAndCollect) {
  Chain* list = nullptr;
  EXPECT_EQ(mergeChainsToList(&list), nullptr);
  EXPECT_EQ(list, nullptr);
  list = chainOf(square(0, 0, 1));
  appendChainList(chainOf(square(3, 0, 1)), &list);
  // Collecting leaves the chains as they were: the merge below still finds the same eight items,
  // and it is the merge that clears the list.
  EXPECT_EQ(countItems(collectChainItems(list).get()), 8);
  const ItemListPtr merged = mergeChainsToList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(countItems(merged.get()), 8);
}

}  // namespace loops_test
}  // namespace
