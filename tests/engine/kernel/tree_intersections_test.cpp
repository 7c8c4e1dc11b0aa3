// Item-tree intersections: the box margins of the variants, pieces taking
// their item's place in order, the limit, collinear stretches, the
// line-type rules and the collected points.
#include "engine/kernel/tree_intersections.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace tree_intersections_test {

struct Piece {
  int number;
  float x0, y0, x1, y1;
};

class TreeIntersectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { engineStatus().statusCode.clear(); }
  void TearDown() override {
    freeItemTree(&p);
    freeItemTree(&q);
  }
  // A tree under its own section node; lines numbered from 1.00 by `step`.
  ItemTreeNode* tree(std::initializer_list<std::array<float, 4>> lines, int16_t step = 100, int16_t type = 1) {
    ItemTreeNode* t = newNamedSectionNode("");
    t->kind = kSectionNode;
    int16_t n = 100;
    for (const auto& l : lines) {
      LineItem* line = makeLine({l[0], l[1]}, {l[2], l[3]});
      line->typeCode = type;
      line->number = n;
      n = static_cast<int16_t>(n + step);
      insertItemInSection(&space.workspace, line, t, nullptr);
    }
    return t;
  }
  static std::vector<Piece> pieces(ItemTreeNode* t) {
    std::vector<Piece> out;
    forEachItemBelow(t, [&](Item* item) {
      const LineItem* l = asLine(item);
      out.push_back({item->number, l->geometry.start.x, l->geometry.start.y, l->geometry.end.x, l->geometry.end.y});
    });
    return out;
  }

  testing::TreeWorkspace space;
  ItemTreeNode* p = nullptr;
  ItemTreeNode* q = nullptr;
};

TEST_F(TreeIntersectionsTest, CrossingItemsAreReplacedByTheirPiecesInOrder) {
  p = tree({{0, 0, 2, 0}, {0, 5, 1, 5}});
  q = tree({{1, -1, 1, 1}});
  EXPECT_EQ(countTreeIntersections(100, p, q), 1);
  const std::vector<Piece> a = pieces(p);
  ASSERT_EQ(a.size(), 3u);
  // The first piece keeps the number, the second lies between it and the next entry.
  EXPECT_EQ(a[0].number, 100);
  EXPECT_NEAR(a[0].x1, 1.0f, testkit::kComputedTolerance);
  EXPECT_EQ(a[1].number, 150);
  EXPECT_NEAR(a[1].x0, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(a[1].x1, 2.0f, testkit::kComputedTolerance);
  EXPECT_EQ(a[2].number, 200);
  const std::vector<Piece> b = pieces(q);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0].y1, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(b[1].y0, 0.0f, testkit::kComputedTolerance);
}

TEST_F(TreeIntersectionsTest, ATreeOfOneItemTakesItsPieces) {
  p = tree({{0, 0, 2, 0}});
  Item* one = makeLine({1, -1}, {1, 1});
  buildItemTree(&one, 0, &q);
  ASSERT_EQ(q->kind, kLeafNode);
  intersectItemTreesDefault(p, q);
  const std::vector<Piece> b = pieces(q);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].number, 100);
  EXPECT_NEAR(b[0].y1, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(b[1].y1, 1.0f, testkit::kComputedTolerance);
  EXPECT_EQ(pieces(p).size(), 2u);
}

TEST_F(TreeIntersectionsTest, CountingVariantsSearchWithinTheirMarginOnly) {
  // q lies 0.004 right of p's end: its box is 0.004 away from p's.
  p = tree({{0, 0, 1, 0}});
  q = tree({{1.004f, -1, 1.004f, 1}});
  intersectItemTrees(p, q, 0.001f);
  EXPECT_EQ(pieces(q).size(), 1u);
  EXPECT_GT(countTreeIntersections(100, p, q), 0);
  EXPECT_EQ(pieces(q).size(), 2u);
}

TEST_F(TreeIntersectionsTest, ATreeWithItselfNeverTestsAnItemAgainstItself) {
  p = tree({{0, 0, 2, 0}});
  EXPECT_EQ(countTreeIntersections(100, p, p), 0);
  EXPECT_EQ(pieces(p).size(), 1u);
  freeItemTree(&p);
  p = tree({{0, 0, 2, 0}, {1, -1, 1, 1}});
  EXPECT_GT(countTreeIntersections(100, p, p), 0);
  EXPECT_EQ(pieces(p).size(), 4u);
}

TEST_F(TreeIntersectionsTest, TheCrossingTestOfTwoTreesSetsItsFlagOnce) {
  p = tree({{0, 0, 10, 0}, {0, 5, 10, 5}, {20, 0, 30, 0}});
  q = tree({{25, -1, 25, 1}});
  bool found = false;
  itemTreesIntersectCurves(p, q, &found);
  EXPECT_TRUE(found);
  freeItemTree(&q);
  q = tree({{5, 1, 5, 4}, {12, -1, 12, 6}});
  found = false;
  itemTreesIntersectCurves(p, q, &found);
  EXPECT_FALSE(found) << "between the lines and beside their ends";
  itemTreesIntersectCurves(p, nullptr, &found);
  EXPECT_FALSE(found);
  found = true;
  itemTreesIntersectCurves(p, q, &found);
  EXPECT_TRUE(found) << "a flag already set stays set";
  freeItemTree(&p);
  freeItemTree(&q);
}

TEST_F(TreeIntersectionsTest, TheLimitStopsAfterTheFirstPairsPoints) {
  p = tree({{0, 0, 10, 0}});
  q = tree({{1, -1, 1, 1}, {5, -1, 5, 1}, {8, -1, 8, 1}});
  EXPECT_EQ(countTreeIntersections(1, p, q), 1);
  EXPECT_EQ(pieces(p).size(), 2u);
  freeItemTree(&p);
  freeItemTree(&q);
  p = tree({{0, 0, 10, 0}});
  q = tree({{1, -1, 1, 1}, {5, -1, 5, 1}, {8, -1, 8, 1}});
  EXPECT_EQ(countTreeIntersections(100, p, q), 3);
  EXPECT_EQ(pieces(p).size(), 4u);
}

TEST_F(TreeIntersectionsTest, CollinearStretchesGiveTheirEndsFromAHalfToleranceOn) {
  struct Case {
    float shared;
    int points;
  };
  for (const Case& c : {Case{0.0f, 1}, Case{0.004f, 0}, Case{0.006f, 2}, Case{0.5f, 2}}) {
    SCOPED_TRACE(c.shared);
    p = tree({{0, 0, 1, 0}});
    q = tree({{1 - c.shared, 0, 3, 0}});
    EXPECT_EQ(countTreeIntersectionsWithOverlaps(100, p, q), c.points);
    freeItemTree(&p);
    freeItemTree(&q);
  }
  // The plain count finds nothing along a shared stretch.
  p = tree({{0, 0, 1, 0}});
  q = tree({{0.5f, 0, 3, 0}});
  EXPECT_EQ(countTreeIntersections(100, p, q), 0);
  freeItemTree(&p);
  freeItemTree(&q);
  // A short line that crosses with both ends near the other is a crossing
  // (one point), not a shared stretch.
  p = tree({{0, 0, 10, 0}});
  q = tree({{5, -0.004f, 5.01f, 0.004f}});
  EXPECT_EQ(countTreeIntersectionsWithOverlaps(100, p, q), 1);
}

TEST_F(TreeIntersectionsTest, LineTypeRulesSplitOnlyTheSecondTreesItemsOfTheirTypes) {
  struct Case {
    TreeSplitRule rule;
    int16_t qType;
    size_t qPieces;
    int16_t pieceType;
  };
  for (const Case& c : {Case{TreeSplitRule::kQType1, 1, 2, 1}, Case{TreeSplitRule::kQType1, 14, 1, 14},
                        Case{TreeSplitRule::kQType1Marked, 1, 2, 30001},
                        Case{TreeSplitRule::kQType1Or14, 14, 2, 14},
                        Case{TreeSplitRule::kQType1Or14Marked, 14, 2, 30014},
                        Case{TreeSplitRule::kQType1Or14, 2, 1, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    p = tree({{0, 0, 2, 0}}, 100, 2);
    q = tree({{1, -1, 1, 1}}, 100, c.qType);
    intersectTreesByLineType(&space.workspace, p, q, engine::kPointTolerance, c.rule);
    EXPECT_EQ(pieces(p).size(), 1u);
    std::vector<int16_t> types;
    forEachItemBelow(q, [&](Item* item) { types.push_back(item->typeCode); });
    ASSERT_EQ(types.size(), c.qPieces);
    for (int16_t t : types) EXPECT_EQ(t, c.pieceType);
    freeItemTree(&p);
    freeItemTree(&q);
  }
  p = tree({{0, 0, 2, 0}}, 100, 2);
  q = tree({{1, -1, 1, 1}}, 100, 7);
  intersectTreesByLineType(&space.workspace, p, q, engine::kPointTolerance, TreeSplitRule::kAll);
  EXPECT_EQ(pieces(p).size(), 2u);
  EXPECT_EQ(pieces(q).size(), 2u);
}

// Rule 5 looks at the design lines under the two items: a cut item over a
// cutting bend (268) is split where a crease over a folding bend (267)
// crosses it; the crease stays whole. Any other pairing splits nothing.
TEST_F(TreeIntersectionsTest, CutOverCuttingBendSplitAtCreaseOverFoldingBend) {
  struct Case {
    int16_t underP, underQ, pType, qType;
    size_t pPieces;
  } cases[] = {
      {268, 267, 1, 2, 2}, {270, 269, 1, 8, 2},  // the rule's pairs
      {267, 267, 1, 2, 1},                       // p over a folding bend
      {268, 268, 1, 2, 1},                       // q over a cutting bend
      {268, 267, 2, 2, 1},                       // p not a cut
      {268, 267, 1, 1, 1},                       // q not a crease
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.underP * 1000 + c.underQ);
    testing::TreeWorkspace design;
    LineItem* bendP = makeLine({0, 0}, {2, 0});
    bendP->typeCode = c.underP;
    bendP->number = 100;
    design.add(bendP);
    LineItem* bendQ = makeLine({1, -1}, {1, 1});
    bendQ->typeCode = c.underQ;
    bendQ->number = 200;
    design.add(bendQ);
    p = tree({{0, 0, 2, 0}}, 100, c.pType);
    q = tree({{1, -1, 1, 1}}, 100, c.qType);
    intersectTreesByLineType(&design.workspace, p, q, engine::kPointTolerance,
                             TreeSplitRule::kCutBendOverFoldBend);
    EXPECT_EQ(pieces(p).size(), c.pPieces);
    EXPECT_EQ(pieces(q).size(), 1u);
    freeItemTree(&p);
    freeItemTree(&q);
  }
  // Without design lines under them nothing is split.
  p = tree({{0, 0, 2, 0}}, 100, 1);
  q = tree({{1, -1, 1, 1}}, 100, 2);
  intersectTreesByLineType(&space.workspace, p, q, engine::kPointTolerance,
                           TreeSplitRule::kCutBendOverFoldBend);
  EXPECT_EQ(pieces(p).size(), 1u);
}

// A line crossing an S-shaped Bezier (x = 10 t) three times: three hits in
// order along the line, each lying on the curve itself at its parameter (not
// on one of the chords it was searched on).
TEST(CurveHits, LineCrossingSCurveGivesThreeHitsOnTheCurve) {
  auto* curve = newItemOf<BezierItem>();
  curve->start = {0, 0};
  curve->control1 = {10.0f / 3.0f, 10};
  curve->control2 = {20.0f / 3.0f, -10};
  curve->end = {10, 0};
  ItemListPtr curveOwner(curve);
  ItemListPtr lineOwner(makeLine({-1, 1.2f}, {11, -1.2f}));
  CurveHit hits[kMaxPairHits];
  const int n = intersectPathItems(*lineOwner, *curve, engine::kPointTolerance, hits);
  ASSERT_EQ(n, 3);
  CurveForm form;
  itemToCurve(*curve, form);
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    if (k > 0) {
      EXPECT_LT(hits[k - 1].t1, hits[k].t1);
    }
    Point2D onCurve;
    evalCurvePoint(form, hits[k].t2, onCurve);
    EXPECT_NEAR(onCurve.x, hits[k].point.x, 2e-4f);
    EXPECT_NEAR(onCurve.y, hits[k].point.y, 2e-4f);
    EXPECT_NEAR(hits[k].point.y, 1.0f - 0.2f * hits[k].point.x, 2e-4f);  // on the line
    EXPECT_NEAR(hits[k].t1, (hits[k].point.x + 1.0f) / 12.0f, testkit::kComputedTolerance);
  }
}

TEST_F(TreeIntersectionsTest, CollectedPointsStopWhenFewerThanThreeSlotsAreFree) {
  p = tree({{0, 0, 10, 0}});
  q = tree({{1, -1, 1, 1}, {5, -1, 5, 1}, {8, -1, 8, 1}});
  Point2D points[8];
  int count = 0;
  collectTreeIntersectionPoints(8, engine::kPointTolerance, p, q, &count, points);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(pieces(p).size(), 1u);  // nothing is split
  count = 0;
  collectTreeIntersectionPoints(4, engine::kPointTolerance, p, q, &count, points);
  EXPECT_EQ(count, 2);
}

TEST_F(TreeIntersectionsTest, ASectionWithoutRoomIsNumberedAfresh) {
  p = tree({{0, 0, 2, 0}, {0, 5, 1, 5}}, 1);  // 1.00 and 1.01
  q = tree({{1, -1, 1, 1}});
  EXPECT_EQ(countTreeIntersections(100, p, q), 1);
  const std::vector<Piece> a = pieces(p);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].number, 100);
  EXPECT_EQ(a[1].number, 200);
  EXPECT_EQ(a[2].number, 300);
  EXPECT_NEAR(a[1].x0, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(a[2].y0, 5.0f, testkit::kComputedTolerance);
}

TEST(PathItemIntersection, HitsAreSortedAlongTheFirstItemAndKeptOnce) {
  LineItem* a = makeLine({0, 0}, {10, 0});
  LineItem* b = makeLine({8, -1}, {8, 1});
  LineItem* c = makeLine({10, 0}, {12, 3});
  CurveHit hits[kMaxPairHits];
  ASSERT_EQ(intersectPathItems(*a, *b, engine::kPointTolerance, hits), 1);
  EXPECT_NEAR(hits[0].t1, 0.8f, testkit::kComputedTolerance);
  EXPECT_NEAR(hits[0].t2, 0.5f, testkit::kComputedTolerance);
  // Ends that meet count as a hit.
  ASSERT_EQ(intersectPathItems(*a, *c, engine::kPointTolerance, hits), 1);
  EXPECT_NEAR(hits[0].t1, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(hits[0].t2, 0.0f, testkit::kComputedTolerance);
  Item* items[] = {a, b, c};
  for (Item* item : items) freeItem(&item);
}

}  // namespace tree_intersections_test
}  // namespace
}  // namespace engine
