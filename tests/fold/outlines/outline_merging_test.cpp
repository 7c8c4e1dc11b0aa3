// Items that continue each other merged, lines carried to an outline, and a
// chain spliced into an outline in place of the stretch it runs along.
#include "fold/outlines/outline_merging.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace outline_merging_test {

using engine::Point2D;
using testing::lineTypes;
using testing::OwnedList;
using testing::polyline;

const engine::SegmentGeom& geometryOf(const engine::Item* item) {
  return static_cast<const engine::LineItem*>(item)->geometry;
}

// Shoelace area of a closed list of lines, by its start points.
double listArea(const engine::Item* list) {
  double area = 0.0;
  for (const engine::Item* item = list; item; item = item->next) {
    const auto& g = geometryOf(item);
    area += double(g.start.x) * g.end.y - double(g.end.x) * g.start.y;
  }
  return 0.5 * area;
}

TEST(MergeContinuationItems, MergesRunsThatContinueEachOther) {
  struct Case {
    const char* name;
    std::vector<Point2D> points;
    std::vector<int16_t> types;  // of the lines, in order
    int expected;
  };
  const Case cases[] = {
      {"three collinear lines", {{0, 0}, {1, 0}, {2.5f, 0}, {4, 0}}, {1, 1, 1}, 1},
      {"a slight kink within 0.005", {{0, 0}, {2, 0.002f}, {4, 0}}, {1, 1}, 1},
      {"a right angle", {{0, 0}, {2, 0}, {2, 2}}, {1, 1}, 2},
      {"a kink of 0.01", {{0, 0}, {2, 0.01f}, {4, 0}}, {1, 1}, 2},
      {"a line running back", {{0, 0}, {2, 0}, {1, 0}}, {1, 1}, 2},
      {"collinear lines of two types", {{0, 0}, {1, 0}, {2, 0}}, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedList list(polyline(c.points, 1, false));
    size_t k = 0;
    for (engine::Item* item = list.items; item; item = item->next) item->typeCode = c.types[k++];
    const Point2D end = c.points.back();
    mergeContinuationItems(&list.items, nullptr);
    EXPECT_EQ(engine::countItems(list.items), c.expected);
    if (c.expected == 1) {
      EXPECT_NEAR(geometryOf(list.items).end.x, end.x, testkit::kRoundingTolerance);
      EXPECT_NEAR(geometryOf(list.items).end.y, end.y, testkit::kRoundingTolerance);
      EXPECT_NEAR(geometryOf(list.items).length, engine::pointDistance(c.points.front(), end),
                  testkit::kComputedTolerance);
    }
  }
}

TEST(MergeContinuationItems, HandsMergedItemsToTheRemovedList) {
  OwnedList list(polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}}, 1, false));
  OwnedList removed;
  mergeContinuationItems(&list.items, &removed.items);
  EXPECT_EQ(engine::countItems(list.items), 2);
  EXPECT_EQ(engine::countItems(removed.items), 2);
  EXPECT_NEAR(geometryOf(list.items).end.x, 3.0f, testkit::kRoundingTolerance);
}

TEST(MergeContinuationItems, AnArcTakesOnlyAShortContinuation) {
  // Arcs of radius 10 about the origin: a quarter arc merges with a tenth
  // of its length on the same circle; two quarter arcs would stretch the
  // first beyond 1.2 times its length, so they stay apart.
  auto arc = [](float from, float sweep) {
    engine::LineItem* a = engine::makeLine({10 * std::cos(from), 10 * std::sin(from)},
                                           {10 * std::cos(from + sweep), 10 * std::sin(from + sweep)});
    a->geometry.radius = 10.0f;
    a->geometry.centre = {0, 0};
    a->geometry.sweep = sweep;
    a->geometry.length = 10.0f * sweep;
    return a;
  };
  const float quarter = 1.5707964f;
  struct Case {
    float second;
    int expected;
  };
  for (const Case c : {Case{0.1f * quarter, 1}, Case{quarter, 2}}) {
    SCOPED_TRACE(c.second);
    OwnedList list(arc(0.0f, quarter));
    engine::appendItem(&list.items, arc(quarter, c.second));
    mergeContinuationItems(&list.items, nullptr);
    ASSERT_EQ(engine::countItems(list.items), c.expected);
    if (c.expected == 1) {
      EXPECT_GT(geometryOf(list.items).radius, 0.0f);
      EXPECT_NEAR(geometryOf(list.items).length, 10.0f * 1.1f * quarter, 0.01f);
    }
  }
}

TEST(JoinAcrossBendLines, JoinsCollinearCreasesUnlessAChainEndsAtTheJoint) {
  // Two creases of type 2 along y = 0 with a bend line (99) between them.
  auto makeList = [] {
    engine::Item* list = polyline({{0, 0}, {2, 0}, {4, 0}}, 2, false);
    engine::LineItem* bend = engine::makeLine({2, 0}, {2, 1});
    bend->typeCode = 99;
    bend->next = list->next;
    list->next = bend;
    return list;
  };
  {
    OwnedList list(makeList());
    joinAcrossBendLines(nullptr, &list.items);
    EXPECT_EQ(lineTypes(list.items), (std::vector<int16_t>{2, 99}));
    EXPECT_NEAR(geometryOf(list.items).end.x, 4.0f, testkit::kRoundingTolerance);
  }
  {
    OwnedList list(makeList());
    engine::Chain* chain = engine::newChain();
    chain->items = polyline({{2, 0}, {2, -3}}, 1, false);
    joinAcrossBendLines(chain, &list.items);
    EXPECT_EQ(engine::countItems(list.items), 3);
    engine::freeChainList(chain);
  }
}

TEST(MergeFaceCreases, CollinearCreasesMergeUnlessAFoldEndsAtTheJointThenSplitAtClippedPieces) {
  SceneDesign* design = newDesign3D();
  Face* face = newFace();
  design->faces = face;
  // The face's bottom edge in two creases of type 2, the rest cuts.
  auto outline = [] {
    engine::Item* list = polyline({{0, 0}, {5, 0}, {10, 0}}, 2, false);
    engine::appendItemChain(polyline({{10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1, false), &list);
    return list;
  };
  {
    OwnedList list(outline());
    mergeFaceCreases(design, face, &list.items);
    EXPECT_EQ(lineTypes(list.items), (std::vector<int16_t>{2, 1, 1, 1}));
    EXPECT_NEAR(geometryOf(list.items).end.x, 10.0f, testkit::kRoundingTolerance);
  }
  // A fold of the face whose element ends at the joint keeps the two apart;
  // its clipped line ends at x = 3 and x = 9.99 (too near the end): the first
  // crease is split at 3.
  Fold* fold = newFold();
  fold->face1 = face;
  fold->start = {0, 0};
  fold->end = {10, 0};
  fold->lineItems = polyline({{0, 0}, {5, 0}}, 2, false);
  fold->splitItems = polyline({{3, 0}, {9.99f, 0}}, 2, false);
  design->folds = fold;
  {
    OwnedList list(outline());
    mergeFaceCreases(design, face, &list.items);
    EXPECT_EQ(lineTypes(list.items), (std::vector<int16_t>{2, 2, 2, 1, 1, 1}));
    EXPECT_NEAR(geometryOf(list.items).end.x, 3.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(geometryOf(list.items->next).end.x, 5.0f, testkit::kRoundingTolerance);
  }
  freeDesignList(design, kFreeDesignsOnly);
}

TEST(ExtendLinesToOutline, CarriesLinesToTheFarthestCrossing) {
  OwnedList square(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // A line inside the square pointing right, one leaving it to the left
  // (no crossing ahead: carried to 5 from its start).
  OwnedList lines(polyline({{2, 5}, {3, 5}}, 2, false));
  engine::appendItem(&lines.items, engine::makeLine({-1, 2}, {-2, 2}));
  extendLinesToOutline(square.items, lines.items, false);
  EXPECT_NEAR(geometryOf(lines.items).end.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(geometryOf(lines.items).end.y, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(geometryOf(lines.items->next).end.x, -6.0f, testkit::kComputedTolerance);
}

TEST(ExtendLinesToOutline, KeepsALineEndingOnTheOutlineWithTheFlag) {
  OwnedList square(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // From outside the square up to its left side: the carrier crosses the
  // right side too, so only the flag keeps the end.
  for (const bool flag : {false, true}) {
    OwnedList lines(polyline({{-3, 5}, {0, 5}}, 2, false));
    square.items->next->typeCode = 14;  // the right side is a construction line
    extendLinesToOutline(square.items, lines.items, flag);
    EXPECT_NEAR(geometryOf(lines.items).end.x, flag ? 0.0f : 10.0f, testkit::kComputedTolerance) << flag;
  }
}

TEST(SpliceChainIntoOutline, ANotchChainReplacesTheStretchItRunsAlong) {
  // A 10 x 10 square, counterclockwise; a notch loop whose first item lies
  // along the bottom edge from (6,0) to (4,0) (against the outline), then up
  // into the square and back.
  OwnedList outline(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  OwnedList chain(polyline({{6, 0}, {4, 0}, {4, 2}, {6, 2}}, 2));
  engine::ItemTreeNode* tree = nullptr;
  ASSERT_TRUE(spliceChainIntoOutline(&chain.items, &outline.items, &tree));
  EXPECT_EQ(chain.items, nullptr);
  // The square less the notch: 100 - 4, a closed loop.
  EXPECT_NEAR(listArea(outline.items), 96.0, testkit::kChainedTolerance);
  EXPECT_NEAR(engine::itemListLength(outline.items), 44.0f, testkit::kChainedTolerance);
  Point2D start;
  Point2D end;
  engine::itemListEndPoints(outline.items, &start, &end);
  EXPECT_LT(engine::pointDistance(start, end), engine::kPointTolerance);
  for (const engine::Item* item = outline.items; item; item = item->next) {
    const Point2D next = item->next ? geometryOf(item->next).start : start;
    EXPECT_LT(engine::pointDistance(geometryOf(item).end, next), engine::kPointTolerance);
  }
  EXPECT_NE(tree, nullptr);
  engine::freeItemTree(&tree);
}

TEST(SpliceChainIntoOutline, RefusesAnEmptyChain) {
  OwnedList outline(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  engine::Item* none = nullptr;
  EXPECT_FALSE(spliceChainIntoOutline(&none, &outline.items, nullptr));
  EXPECT_EQ(engine::countItems(outline.items), 4);
}

TEST(ReplaceStretchByItem, ReplacesTheStretchUnderAnItem) {
  // A straight list of three lines; an item of type 3 over the joint of the
  // first two replaces the stretch from 3 to 5.
  OwnedList list(polyline({{0, 0}, {4, 0}, {8, 0}, {12, 0}}, 1, false));
  engine::LineItem* item = engine::makeLine({3, 0}, {5, 0});
  item->typeCode = 3;
  EXPECT_TRUE(replaceStretchByItem(item, &list.items));
  EXPECT_EQ(lineTypes(list.items), (std::vector<int16_t>{1, 3, 1, 1}));
  EXPECT_NEAR(engine::itemListLength(list.items), 12.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(geometryOf(list.items->next).start.x, 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(geometryOf(list.items->next).end.x, 5.0f, testkit::kRoundingTolerance);
  // An item far off the list leaves it alone; a stretch within one item too.
  engine::LineItem* off = engine::makeLine({5, 3}, {5.01f, 3});
  EXPECT_TRUE(replaceStretchByItem(off, &list.items));
  engine::LineItem* inside = engine::makeLine({9, 0}, {11, 0});
  EXPECT_TRUE(replaceStretchByItem(inside, &list.items));
  EXPECT_EQ(lineTypes(list.items), (std::vector<int16_t>{1, 3, 1, 1}));
  engine::Item* items[] = {item, off, inside};
  for (engine::Item* i : items) engine::freeItem(&i);
}

TEST(ReplaceStretchByItem, ALongerStretchIsTriedAgainFromAChangeOfLineType) {
  // A cut to (2,0), a spike up and back, then a crease to (10,0): the
  // stretch under the item from (2,0) to (8,0) runs over the spike (8 long);
  // from the change of line type after the spike it is as long as the item.
  OwnedList list(polyline({{0, 0}, {2, 0}, {2, 1}, {2, 0}}, 1, false));
  engine::LineItem* crease = engine::makeLine({2, 0}, {10, 0});
  crease->typeCode = 2;
  engine::appendItem(&list.items, crease);
  engine::LineItem* item = engine::makeLine({2, 0}, {8, 0});
  item->typeCode = 5;
  EXPECT_TRUE(replaceStretchByItem(item, &list.items));
  EXPECT_EQ(lineTypes(list.items), (std::vector<int16_t>{1, 1, 1, 5, 2}));
  EXPECT_NEAR(engine::itemListLength(list.items), 12.0f, testkit::kComputedTolerance);
  // A stretch that differs by more than 0.3 from every start stays.
  OwnedList detour(polyline({{0, 0}, {3, 0}, {3, 2}, {6, 2}, {6, 0}, {10, 0}}, 1, false));
  EXPECT_TRUE(replaceStretchByItem(item, &detour.items));
  EXPECT_NEAR(engine::itemListLength(detour.items), 14.0f, testkit::kComputedTolerance);
  for (const engine::Item* i = detour.items; i; i = i->next) EXPECT_NE(i->typeCode, 5);
  engine::Item* gone = item;
  engine::freeItem(&gone);
}

}  // namespace outline_merging_test
}  // namespace
}  // namespace fold
