// The loop finder's modes side by side on a set of small drawings (a square
// with a hole, a keyhole, corner gaps either side of the gap limit, open
// stubs, hundreds of nested squares), the gap closing details, the repair of
// loop kinds and the loops stored under a section. Areas are worked out by
// hand from the drawings' coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace loop_modes_test {

using namespace engine;

Item* polyline(std::vector<Point2D> points, bool closed) {
  return closed ? testkit::polygon(points, testkit::kMadeLineType)
                : testkit::path(points, testkit::kMadeLineType);
}

Item* square(float x, float y, float side) {
  return testkit::square(x, y, side, false, testkit::kMadeLineType);
}

Item* join(std::vector<Item*> lists) {
  Item* out = nullptr;
  for (Item* list : lists) appendItemChain(list, &out);
  return out;
}

// The drawings. Areas by hand: the 10 x 10 square is 100, the 4 x 4 hole 16.
Item* squareWithHole() { return join({square(0, 0, 10), square(3, 3, 4)}); }
// The hole joined to the outline by a slit along y = 5 (the right sides of
// the square and the hole are drawn in two pieces that meet the slit).
Item* keyhole() {
  return join({polyline({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, true),
               polyline({{3, 3}, {7, 3}, {7, 5}, {7, 7}, {3, 7}}, true),
               polyline({{7, 5}, {10, 5}}, false)});
}
// The outline stops 0.5 short of its first corner.
Item* cornerGap() { return polyline({{0.5f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, false); }
// Open lines outside the square: 0.1 long (below 2% of the outline's 40),
// and 2 long.
Item* shortStub() { return join({square(0, 0, 10), polyline({{11, 5}, {11.1f, 5}}, false)}); }
Item* longStub() { return join({square(0, 0, 10), polyline({{11, 5}, {13, 5}}, false)}); }

struct Found {
  LoopSearch search;
  ~Found() {
    freeLoopList(&search.loops);
    freeItemList(&search.gapLines);
  }
  // "kind/rank/order" of each loop in list order.
  std::string describe() const {
    std::string text;
    for (const Loop* loop = search.loops; loop; loop = loop->next) {
      if (!text.empty()) text += ' ';
      text += std::to_string(loop->kind) + "/" + std::to_string(loop->rank) + "/" + std::to_string(loop->order);
    }
    return text;
  }
  // |signed area| of each loop in list order, to 0.01.
  std::string areas() const {
    std::string text;
    for (const Loop* loop = search.loops; loop; loop = loop->next) {
      if (!text.empty()) text += ' ';
      char value[32];
      std::snprintf(value, sizeof value, "%g", std::round(std::fabs(itemListSignedArea(loop->items)) * 100.0) / 100.0);
      text += value;
    }
    return text;
  }
};

struct Case {
  const char* drawing;
  Item* (*make)();
  int mode;
  float gap;
  const char* loops;  // kind/rank/order in list order
  const char* areas;  // |area| of each loop
  int openFlag;
  float outerArea;
  float netArea;
  int gapLines;
};

const Case kCases[] = {
    // Square with a hole.
    {"hole", squareWithHole, 0, engine::kPointTolerance, "1/1000/0 2/0/1000 1/0/0", "84", 0, 0, 0, 0},
    {"hole", squareWithHole, 1, engine::kPointTolerance, "1/0/0 1/0/0", "16 100", 0, 0, 0, 0},
    {"hole", squareWithHole, 2, engine::kPointTolerance, "2/1000/0 1/1000/0", "16 100", 0, 0, 0, 0},
    {"hole", squareWithHole, 3, engine::kPointTolerance, "1/1000/0", "100", 0, 0, 0, 0},
    {"hole", squareWithHole, 5, engine::kPointTolerance, "", "", 0, 100, 84, 0},
    {"hole", squareWithHole, 7, engine::kPointTolerance, "2/0/2 1/0/1", "16 100", 0, 0, 0, 0},
    {"hole", squareWithHole, 8, engine::kPointTolerance, "2/0/2 1/0/1", "16 100", 0, 0, 0, 0},
    {"hole", squareWithHole, 10, engine::kPointTolerance, "", "", 0, 0, 0, 0},
    {"hole", squareWithHole, 11, engine::kPointTolerance, "0/1000/0 0/1000/0", "100 16", 0, 0, 0, 0},
    {"hole", squareWithHole, 12, engine::kPointTolerance, "2/0/2 1/0/1", "16 100", 0, 0, 0, 0},
    // Keyhole: the slit is an open run between the two cycles.
    // Mode 0 drops the slit and bridges the hole; mode 1 hangs the slit on
    // the outline (which then ends at the hole) and keeps the hole; mode 2
    // runs out along the slit and back and splices the hole in clockwise:
    // one outline round the ring.
    {"keyhole", keyhole, 0, engine::kPointTolerance, "1/1000/0 2/0/1000 1/0/0", "84", 0, 0, 0, 0},
    {"keyhole", keyhole, 1, engine::kPointTolerance, "1/0/0 1/0/0", "", 0, 0, 0, 0},
    {"keyhole", keyhole, 2, engine::kPointTolerance, "1/1000/0", "84", 0, 0, 0, 0},
    {"keyhole", keyhole, 3, engine::kPointTolerance, "1/1000/0", "100", 1, 0, 0, 0},
    {"keyhole", keyhole, 5, engine::kPointTolerance, "", "", 0, 100, 84, 0},
    {"keyhole", keyhole, 7, engine::kPointTolerance, "2/0/2 1/0/1", "16 100", 0, 0, 0, 0},
    {"keyhole", keyhole, 8, engine::kPointTolerance, "2/0/2 3/0/0 1/0/1", "16 0 100", 0, 0, 0, 0},
    {"keyhole", keyhole, 10, engine::kPointTolerance, "3/0/0", "0", 0, 0, 0, 0},
    {"keyhole", keyhole, 11, engine::kPointTolerance, "0/1000/0 0/1000/0", "", 0, 0, 0, 0},
    // Corner gap of 0.5 just under the limit: one gap line closes it.
    {"gap under", cornerGap, 0, 0.51f, "1/1000/0", "100", 0, 0, 0, 1},
    {"gap under", cornerGap, 5, 0.51f, "", "", 0, 100, 100, 0},
    {"gap under", cornerGap, 7, 0.51f, "1/0/1", "100", 0, 0, 0, 1},
    {"gap under", cornerGap, 8, 0.51f, "1/0/1", "100", 0, 0, 0, 1},
    {"gap under", cornerGap, 12, 0.51f, "1/0/1", "100", 0, 0, 0, 1},
    // Just over the limit: nothing closes.
    {"gap over", cornerGap, 0, 0.49f, "", "", 0, 0, 0, 0},
    {"gap over", cornerGap, 3, 0.49f, "", "", 1, 0, 0, 0},
    {"gap over", cornerGap, 5, 0.49f, "", "", 1, 0, 0, 0},
    {"gap over", cornerGap, 7, 0.49f, "", "", 0, 0, 0, 0},
    {"gap over", cornerGap, 10, 0.49f, "3/0/0", "", 0, 0, 0, 0},
    // Open stubs outside the square: negligible below 2% of the outline.
    {"short stub", shortStub, 5, engine::kPointTolerance, "", "", 0, 100, 100, 0},
    {"short stub", shortStub, 6, engine::kPointTolerance, "", "", 0, 100, 100, 0},
    {"long stub", longStub, 5, engine::kPointTolerance, "", "", 1, 100, 100, 0},
    {"long stub", longStub, 6, engine::kPointTolerance, "", "", 1, 100, 100, 0},
    {"long stub", longStub, 3, engine::kPointTolerance, "1/1000/0", "100", 1, 0, 0, 0},
    {"long stub", longStub, 7, engine::kPointTolerance, "1/0/1", "100", 0, 0, 0, 0},
};

class LoopModes : public ::testing::TestWithParam<Case> {};

TEST_P(LoopModes, KindsRanksAreasAndFlags) {
  const Case& c = GetParam();
  Item* items = c.make();
  Found found;
  ASSERT_TRUE(findLoops(c.mode, c.gap, &items, &found.search));
  EXPECT_EQ(found.describe(), c.loops);
  EXPECT_EQ(found.search.loopCount, countLoops(found.search.loops));
  // Mode 0 hands back an outer loop followed by its hole and the pieces the
  // bridges cut off: joined, they are one outline round the ring.
  if (c.mode == 0) mergeFollowingLoops(found.search.loops);
  if (std::string(c.areas) != "") {
    EXPECT_EQ(found.areas(), c.areas);
  }
  EXPECT_EQ(found.search.openFlag, c.openFlag);
  EXPECT_NEAR(found.search.outerArea, c.outerArea, testkit::kChainedTolerance);
  EXPECT_NEAR(found.search.netArea, c.netArea, testkit::kChainedTolerance);
  if (c.mode != 6) {
    EXPECT_EQ(countItems(found.search.gapLines), c.gapLines);
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, LoopModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.drawing;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name + "_mode" + std::to_string(info.param.mode) + "_" +
                                  std::to_string(info.index);
                         });

TEST(LoopModesTest, Mode6SumsEveryRingAndJoinsAllLoopItems) {
  // Two rings side by side: 2 x 100 outer, 2 x (100 - 16) net; the items of
  // all four loops come back in one list.
  Item* items = join({squareWithHole(), square(20, 0, 10), square(23, 3, 4)});
  Found found;
  ASSERT_TRUE(findLoops(6, engine::kPointTolerance, &items, &found.search));
  EXPECT_EQ(found.search.loops, nullptr);
  EXPECT_EQ(found.search.loopCount, 0);
  EXPECT_NEAR(found.search.outerArea, 200.0, testkit::kChainedTolerance);
  EXPECT_NEAR(found.search.netArea, 168.0, testkit::kChainedTolerance);
  EXPECT_EQ(countItems(found.search.gapLines), 16);
}

// Three hundred concentric squares, half-sizes 0.1, 0.2, ... 30: mode 7
// nests them by depth, mode 5 only one level (the outermost against all
// others).
Item* nestedSquares(int count) {
  Item* out = nullptr;
  for (int k = count; k >= 1; --k) {
    const float h = 0.1f * static_cast<float>(k);
    appendItemChain(square(-h, -h, 2.0f * h), &out);
  }
  return out;
}

TEST(LoopModesTest, HundredsOfNestedSquares) {
  constexpr int kCount = 300;
  {
    Item* items = nestedSquares(kCount);
    Found found;
    ASSERT_TRUE(findLoops(7, engine::kPointTolerance, &items, &found.search));
    ASSERT_EQ(found.search.loopCount, kCount);
    // Holes (even depths) first, then outer loops; the depth counts from the
    // outside, so the square of half-size 0.1 k lies at depth 301 - k.
    int holes = 0;
    bool outerSeen = false;
    for (const Loop* loop = found.search.loops; loop; loop = loop->next) {
      const double area = itemListSignedArea(loop->items);
      const double half = std::sqrt(std::fabs(area)) / 2.0;
      const int k = static_cast<int>(std::lround(half * 10.0));
      EXPECT_EQ(loop->order, kCount + 1 - k);
      EXPECT_EQ(loop->kind, loop->order % 2 == 1 ? kLoopOuter : kLoopHole);
      EXPECT_EQ(loop->kind == kLoopOuter, area > 0.0);
      if (loop->kind == kLoopHole) {
        ++holes;
        EXPECT_FALSE(outerSeen);
      } else {
        outerSeen = true;
      }
    }
    EXPECT_EQ(holes, kCount / 2);
  }
  {
    Item* items = nestedSquares(kCount);
    Found found;
    ASSERT_TRUE(findLoops(5, engine::kPointTolerance, &items, &found.search));
    // 4 h^2 summed over the inner squares: 0.04 x (1^2 + ... + 299^2).
    const double inner = 0.04 * (299.0 * 300.0 * 599.0 / 6.0);
    EXPECT_NEAR(found.search.outerArea, 3600.0, 0.05);
    EXPECT_NEAR(found.search.netArea, 3600.0 - inner, 0.5);
    EXPECT_EQ(found.search.openFlag, 0);
  }
}

// ---------------------------------------------------------------- gap closing

TEST(GapClosingTest, ShortChainWithBothEndsDanglingGetsOneGapLine) {
  // A bar 0.3 below a long line; both ends find the line's middle within the
  // gap: one gap line, from the nearer end.
  Item* items = join({polyline({{0, 0}, {10, 0}}, false), polyline({{4.6f, 0.4f}, {4.6f, 0.3f}}, false)});
  Found found;
  ASSERT_TRUE(findLoops(4, 1.0f, &items, &found.search));
  EXPECT_EQ(countItems(found.search.gapLines), 1);
  if (found.search.gapLines) {
    const Point2D s = pathStart(*found.search.gapLines);
    EXPECT_NEAR(s.y, 0.3f, testkit::kComputedTolerance);
  }
  freeItemList(&items);
}

TEST(GapClosingTest, AGapLineCrossingAnotherItemIsCutThere) {
  // The chain's end at the origin is joined to the long line at (0, 0.8);
  // its own piece along y = 0.4 (too near along the chain to be a target)
  // crosses the gap line at (0, 0.4). Cut there, the gap line closes the
  // 1 x 0.4 rectangle (0, 0) (1, 0) (1, 0.4) (0, 0.4).
  Item* items = join({polyline({{0, 0}, {1, 0}, {1, 0.4f}, {-1, 0.4f}, {-1, -3}, {-3, -3}}, false),
                      polyline({{-5, 0.8f}, {5, 0.8f}}, false)});
  Found found;
  ASSERT_TRUE(findLoops(7, 1.0f, &items, &found.search));
  EXPECT_EQ(countItems(found.search.gapLines), 1);
  EXPECT_EQ(found.describe(), "1/0/1");
  EXPECT_EQ(found.areas(), "0.4");
}

TEST(GapClosingTest, StubLyingAlongAnItemIsMarked) {
  // A stub 0.5 long 0.1 beside the square's bottom edge (within 0.3 x 0.5 +
  // 0.005 of it along its whole length) gets no gap line and is marked
  // (line type 0, pen 99); one running away from the edge is not marked.
  for (const bool along : {true, false}) {
    Item* stub = along ? polyline({{1, 0.1f}, {1.5f, 0.1f}}, false) : polyline({{1, 0.1f}, {1.5f, 0.8f}}, false);
    stub->pen = 3;
    stub->typeCode = 2;
    Item* items = join({square(0, 0, 4), stub});
    Found found;
    ASSERT_TRUE(findLoops(8, 1.0f, &items, &found.search));
    int marked = 0, kept = 0;
    for (const Loop* loop = found.search.loops; loop; loop = loop->next) {
      for (const Item* item = loop->items; item; item = item->next) {
        marked += item->pen == 99 && item->typeCode == 0;
        kept += item->pen == 3 && item->typeCode == 2;
      }
    }
    EXPECT_EQ(marked, along ? 1 : 0) << along;
    EXPECT_EQ(kept, along ? 0 : 1) << along;
  }
}

TEST(DuplicateEdgesTest, OnlyChainsRunningAlongEachOtherCount) {
  // Between (0, 0) and (3, 0): a chain drawn twice (the second with its
  // middle vertex elsewhere on the line) counts once; two chains of equal
  // length and box that cross each other in a figure eight enclose no net
  // area but are both kept.
  Item* twice = join({square(0, -2, 3), polyline({{0, -2}, {1, -2}}, false), polyline({{1, -2}, {3, -2}}, false)});
  Found found;
  ASSERT_TRUE(findLoops(8, engine::kPointTolerance, &twice, &found.search));
  EXPECT_EQ(found.describe(), "1/0/1");
  // Mode 11 keeps the crossing items whole: kept, the two chains close one
  // cycle of six items.
  Item* again = join({polyline({{0, 0}, {1, 1}, {2, -1}, {3, 0}}, false),
                      polyline({{0, 0}, {1, -1}, {2, 1}, {3, 0}}, false)});
  Found traced;
  ASSERT_TRUE(findLoops(11, engine::kPointTolerance, &again, &traced.search));
  ASSERT_NE(traced.search.loops, nullptr);
  EXPECT_EQ(countItems(traced.search.loops->items), 6);
}

// ----------------------------------------------------------- repairing kinds

Loop* loopOf(Item* items, int16_t kind) {
  Loop* loop = newLoop();
  loop->items = items;
  loop->kind = kind;
  loop->rank = kLoopTopRank;
  return loop;
}

std::string kindsOf(const Loop* first) {
  std::string text;
  for (const Loop* loop = first; loop; loop = loop->next) text += std::to_string(loop->kind);
  return text;
}

TEST(RepairLoopKindsTest, KindsFollowContainment) {
  struct Repair {
    const char* what;
    std::vector<std::pair<Item* (*)(), int16_t>> loops;
    const char* kinds;
  };
  const Repair cases[] = {
      {"hole around a hole becomes outer",
       {{[] { return square(0, 0, 10); }, kLoopHole}, {[] { return square(3, 3, 4); }, kLoopHole}}, "12"},
      {"outer inside a hole is released",
       {{[] { return square(0, 0, 10); }, kLoopHole},
        {[] { return square(3, 3, 4); }, kLoopOuter},
        {[] { return square(20, 0, 10); }, kLoopOuter}},
       "21"},
      {"lone hole becomes outer", {{[] { return square(0, 0, 10); }, kLoopHole}}, "1"},
      {"outer inside an outer becomes a hole",
       {{[] { return square(3, 3, 4); }, kLoopOuter}, {[] { return square(0, 0, 10); }, kLoopOuter}}, "21"},
      {"thin loops dropped",
       {{[] { return square(0, 0, 10); }, kLoopOuter},
        {[] { return polyline({{20, 0}, {30, 0}, {30, 0.1f}, {20, 0.1f}}, true); }, kLoopOuter}},
       "1"},
  };
  for (const Repair& c : cases) {
    Loop* head = nullptr;
    for (const auto& [make, kind] : c.loops) appendLoop(loopOf(make(), kind), &head);
    repairLoopKinds(&head);
    EXPECT_EQ(kindsOf(head), c.kinds) << c.what;
    freeLoopList(&head);
  }
}

TEST(ChainsToLoopsTest, MergingHolesGivesOneOutlinePerOuterLoop) {
  // A square with a hole, and a square apart:
  // merged, each outer loop with its holes is one closed outline.
  Item* items = join({square(0, 0, 10), square(3, 3, 4), square(20, 0, 2)});
  Loop* loops = nullptr;
  EXPECT_EQ(chainsToLoops(true, true, false, &items, &loops), 3);
  mergeFollowingLoops(loops);
  std::vector<double> areas;
  for (const Loop* loop = loops; loop; loop = loop->next) areas.push_back(itemListSignedArea(loop->items));
  ASSERT_EQ(areas.size(), 2u);
  // Rightmost outline first: the small square (4), then the ring (100 - 16).
  EXPECT_NEAR(areas[0], 4.0, testkit::kChainedTolerance);
  EXPECT_NEAR(areas[1], 84.0, testkit::kChainedTolerance);
  freeLoopList(&loops);
}

TEST(AddLoopFromListTest, Mode1DropsPairedBridgesAndRanksZero) {
  Loop* head = nullptr;
  int16_t count = 0;
  Item* list = square(0, 0, 1);
  list->pen = 32767;
  Loop* loop = addLoopFromList(list, 1, &head, &count);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(countItems(loop->items), 3);
  EXPECT_EQ(loop->rank, 0);
  Item* paired = polyline({{0, 0}, {1, 0}}, false);
  paired->pen = 32767;
  EXPECT_EQ(addLoopFromList(paired, 1, &head, &count), nullptr);
  Loop* second = addLoopFromList(square(5, 0, 1), 2, &head, &count);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->rank, kLoopTopRank);
  EXPECT_EQ(head->next, second);  // appended at the end
  EXPECT_EQ(count, 2);
  freeLoopList(&head);
}

}  // namespace loop_modes_test
}  // namespace
