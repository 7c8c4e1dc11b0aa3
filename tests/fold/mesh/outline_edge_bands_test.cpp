// Edge pieces of a face outline: inner edges, where two inner edges cross,
// short pieces merged into their neighbours, and small loops dropped.
#include "fold/mesh/outline_edge_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/thick_edge_runs.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace outline_edge_bands_test {

using engine::Item;
using engine::Point2D;
using testkit::line;

class EdgePieces : public ::testing::Test {
 protected:
  void SetUp() override {
    fillProfileTables();
    design = newDesign3D();
    design->caliper = 0.5f;
  }
  void TearDown() override {
    freeEdgePieces(pieces.data(), int(pieces.size()));
    freeDesignList(design, kFreeDesignsOnly);
  }
  static Point2D start(const Item* list) { return engine::curveItemStart(*list); }
  static Point2D end(const Item* list) { return engine::curveItemEnd(*engine::lastItemOf(const_cast<Item*>(list))); }

  SceneDesign* design = nullptr;
  std::array<EdgePiece, 3> pieces;
};

// A cut piece's inner edge lies the edge clearance (0.19 x 0.5 + 0.35) to
// its left, a crease's the sixth offset of its line type; an element shorter
// than 0.02 at a piece's start takes no part; the extended offset runs on
// by 1.8 x the offset at both ends. On a thick solid board the clearance is
// 0.1.
TEST_F(EdgePieces, InnerEdgesLieTheirOffsetIntoTheFace) {
  pieces[0].elements = testkit::listOf({line({0, -0.01f}, {0.01f, 0}, 1), line({0.01f, 0}, {50, 0}, 1)});
  pieces[1].elements = line({50, 0}, {50, 30}, 2);
  float last = 0, largest = 0;
  computeEdgePieceOffsets(nullptr, design, pieces.data(), 2, &last, &largest);
  ASSERT_NE(pieces[0].offsetLine, nullptr);
  EXPECT_EQ(pieces[0].offsetLine->next, nullptr);  // the short element left out
  EXPECT_NEAR(start(pieces[0].offsetLine).x, 0.01f, 1e-4f);
  EXPECT_NEAR(start(pieces[0].offsetLine).y, 0.445f, 1e-5f);
  EXPECT_NEAR(start(pieces[0].extendedOffset).x, 0.01f - 1.8f * 0.445f, 1e-4f);
  EXPECT_NEAR(end(pieces[0].extendedOffset).x, 50 + 1.8f * 0.445f, 1e-4f);
  ASSERT_NE(pieces[1].offsetLine, nullptr);
  const float crease = pieces[1].offsets[5];
  EXPECT_GT(crease, 0.0f);
  EXPECT_NEAR(start(pieces[1].offsetLine).x, 50 - crease, 1e-5f);
  EXPECT_FLOAT_EQ(last, crease);
  EXPECT_FLOAT_EQ(largest, crease);

  EXPECT_NEAR(edgeClearance(design, 1), 0.445f, 1e-6f);
  design->caliper = 7.0f;  // no flutes: thick solid board
  EXPECT_FLOAT_EQ(edgeClearance(design, 1), 0.1f);
  EXPECT_FLOAT_EQ(edgeClearance(design, 2), 0.1f);
}

// Of the crossings of two inner edges the one of least L(A) - o + m that
// lies past fraction A of A and before fraction B of B; with the fallback,
// one failing a single test.
TEST_F(EdgePieces, OffsetLinesCrossWhereBothFractionsAllow) {
  Item* a = line({0, 0}, {10, 0}, 14);
  Item* b = testkit::listOf({line({9, 1}, {9, -1}, 14), line({9, -1}, {2, -1}, 14), line({2, -1}, {2, 1}, 14)});
  Point2D at;
  ASSERT_TRUE(offsetLinesCrossing(a, b, 0.32f, 0.68f, false, &at));
  EXPECT_NEAR(at.x, 9.0f, 1e-5f);  // o = 9, m = 1: the least measure
  // Past 0.95 of A neither counts; the one at 9 fails that test alone.
  EXPECT_FALSE(offsetLinesCrossing(a, b, 0.95f, 0.68f, false, &at));
  ASSERT_TRUE(offsetLinesCrossing(a, b, 0.95f, 0.68f, true, &at));
  EXPECT_NEAR(at.x, 9.0f, 1e-5f);
  EXPECT_FALSE(offsetLinesCrossing(a, a, 0.32f, 0.68f, true, &at));
  engine::freeItemList(&a);
  engine::freeItemList(&b);
}

// Reserved (crease) line types meeting at a point: turning left gives 1.
TEST_F(EdgePieces, OutlinesTurnLeftAtCounterClockwiseCorners) {
  Item* square = testkit::square(0, 0, 10, false, 2);
  EXPECT_EQ(outlineTurnsLeftAt(square, {10, 0}), 1);
  EXPECT_EQ(outlineTurnsLeftAt(square, {5, 0}), 0);
  Item* clockwise = testkit::square(0, 0, 10, true, 2);
  EXPECT_EQ(outlineTurnsLeftAt(clockwise, {10, 0}), 0);
  Item* cuts = testkit::square(0, 0, 10, false, 1);
  EXPECT_EQ(outlineTurnsLeftAt(cuts, {10, 0}), 0);
  for (Item** l : {&square, &clockwise, &cuts}) engine::freeItemList(l);
}

// Corners of pieces offset by 0.445 (cuts, caliper 0.5). A square corner
// meets where the inner edges cross (kind 1), with straight caps; pieces
// running on within 0.995 meet on the first piece's edge beside the corner,
// not at the crossing (9.98, 0.445); corner elements longer than 2h - 0.005
// make kind 3, cut where the inner edges reach them.
TEST_F(EdgePieces, CornersBetweenPiecesMeetWhereTheirInnerEdgesDo) {
  const struct {
    Point2D nStart, nEnd;
    bool corner;
    float h;
    int kind;
    Point2D innerEnd, nextInnerStart;
  } cases[] = {
      {{10, 0}, {10, 10}, false, 0.5f, 1, {9.555f, 0.445f}, {9.555f, 0.445f}},
      {{10, 0}, {19.96f, 0.8925f}, false, 0.5f, 1, {10, 0.445f}, {10, 0.445f}},
      {{11, 1}, {11, 10}, true, 0.6f, 3, {10.445f, 0.445f}, {10.555f, 0.555f}},
  };
  for (const auto& c : cases) {
    freeEdgePieces(pieces.data(), 3);
    for (EdgePiece& e : pieces) e.cornerKind = -1;
    pieces[0].elements = line({0, 0}, {10, 0}, 1);
    pieces[1].elements = line(c.nStart, c.nEnd, 1);
    computeEdgePieceOffsets(nullptr, design, pieces.data(), 2, nullptr, nullptr);
    if (c.corner) pieces[0].cornerElements = line({10, 0}, c.nStart, 1);
    joinEdgePieces(c.h, &pieces[0], &pieces[1]);
    const EdgePiece& p = pieces[0];
    EXPECT_EQ(p.cornerKind, c.kind) << c.nEnd.x;
    EXPECT_NEAR(p.innerEnd.x, c.innerEnd.x, 2e-3f) << c.nEnd.x;
    EXPECT_NEAR(p.innerEnd.y, c.innerEnd.y, 2e-3f) << c.nEnd.x;
    EXPECT_NEAR(p.nextInnerStart.x, c.nextInnerStart.x, 2e-3f) << c.nEnd.x;
    EXPECT_NEAR(p.nextInnerStart.y, c.nextInnerStart.y, 2e-3f) << c.nEnd.x;
    // The extended inner edges end and start at the inner points.
    EXPECT_NEAR(end(p.extendedOffset).x, p.innerEnd.x, 1e-3f);
    EXPECT_NEAR(start(pieces[1].extendedOffset).y, p.nextInnerStart.y, 1e-3f);
    ASSERT_NE(p.endCap, nullptr);
    ASSERT_NE(p.nextStartCap, nullptr);
    EXPECT_NEAR(start(p.endCap).x, 10.0f, 1e-4f);
    EXPECT_NEAR(end(p.endCap).x, p.innerEnd.x, 1e-3f);
    EXPECT_NEAR(start(p.nextStartCap).x, p.nextInnerStart.x, 1e-3f);
    EXPECT_NEAR(end(p.nextStartCap).x, c.nStart.x, 1e-4f);
    EXPECT_EQ(p.cornerCutBefore, c.corner ? 1 : 0);
  }
}

// A short piece whose band crosses its neighbour's elements is merged into
// the neighbour's corner elements as cuts, and the neighbour is marked; a
// last piece that qualifies is freed whole.
TEST_F(EdgePieces, AShortPieceWhoseBandCrossesItsNeighbourIsMergedAway) {
  EdgePiece& p = pieces[0];
  EdgePiece& n = pieces[1];
  p.elements = line({0, 0}, {10, 0}, 2);
  p.extendedOffset = line({-1, 1}, {11, 1}, 14);
  n.elements = line({10, 0}, {11, 0}, 2);  // 1 long: below d = 2 x 0.5 + 3
  n.extendedOffset = line({9.5f, 0.5f}, {9.5f, -1}, 14);
  for (EdgePiece* e : {&p, &n}) {
    e->endCap = line({0, 0}, {0, 1}, 1);
    e->nextStartCap = line({0, 1}, {0, 0}, 1);
  }
  int count = 2;
  EXPECT_EQ(mergeShortEdgePieces(design, pieces.data(), &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(p.mergedMark, 1);
  ASSERT_NE(p.cornerElements, nullptr);
  EXPECT_EQ(p.cornerElements->typeCode, 1);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*p.cornerElements).x, 11.0f);
  EXPECT_EQ(n.elements, nullptr);

  engine::freeItemList(&p.endCap);
  EXPECT_EQ(mergeShortEdgePieces(design, pieces.data(), &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(p.elements, nullptr);
  EXPECT_EQ(p.cornerElements, nullptr);
}

// Below min(limit - 0.005, 1.5) a piece goes (the last first); a double
// crease of a length between 0.3 a and 3 a takes layer 1 and stays; a
// piece below 3 with its middle on a fold stays.
TEST_F(EdgePieces, ShortPiecesAreDroppedUnlessTheyLieOnAFold) {
  pieces[0].elements = line({0, 0}, {1, 0}, 1);
  pieces[1].elements = line({1, 0}, {1.4f, 0}, 206);
  pieces[2].elements = line({1.4f, 0}, {3.4f, 0}, 1);
  int count = 3;
  dropShortEdgePieces(design, 0.5f, 10.0f, pieces.data(), &count);
  EXPECT_EQ(count, 1);
  ASSERT_NE(pieces[0].elements, nullptr);
  EXPECT_EQ(pieces[0].elements->typeCode, 206);
  EXPECT_EQ(pieces[0].elements->pen, 1);
  // The cuts went into their neighbours' corner elements.
  EXPECT_NE(pieces[0].cornerElements, nullptr);
}

// A loop 0.1 wide goes with w = 0.2; a 1 by 1 square stays with k = 0.1
// (area 1 above 0.2) and goes with k = 1.
TEST_F(EdgePieces, SmallLoopsAreDropped) {
  engine::Loop* loops = nullptr;
  for (Item* items : {testkit::rectangle(0, 0, 0.1f, 5), testkit::square(0, 0, 1)}) {
    engine::Loop* loop = engine::newLoop();
    loop->items = items;
    engine::appendLoop(loop, &loops);
  }
  engine::Loop* empty = engine::newLoop();
  engine::appendLoop(empty, &loops);
  dropSmallLoops(0.2f, 0.1f, &loops);
  ASSERT_EQ(engine::countLoops(loops), 1);
  EXPECT_FLOAT_EQ(engine::itemListLength(loops->items), 4.0f);
  dropSmallLoops(0.2f, 1.0f, &loops);
  EXPECT_EQ(loops, nullptr);
}

// A slit line of face B is split at the edge points of face A (before it)
// that lie on it away from its ends, in order; a face after B does not
// count; a 21st point on one line is a fold fault.
TEST_F(EdgePieces, SlitLinesAreSplitAtTheEdgePointsOfEarlierFaces) {
  Face* a = newFace();
  Face* b = newFace();
  Face* c = newFace();
  design->faces = a;
  a->nextFace = b;
  b->nextFace = c;
  for (Face* f : {a, c}) f->outline = testkit::rectangle(-1, -1, 11, 1);
  const std::vector<Point2D> points{{7, 0.003f}, {3, 0}, {0.002f, 0}, {5, 1}, {3, 0.001f}};
  a->edgeTable = newFaceEdgeTable(int32_t(points.size()), 0, 0);
  std::copy(points.begin(), points.end(), a->edgeTable->points);
  c->edgeTable = newFaceEdgeTable(1, 0, 0);
  c->edgeTable->points[0] = {5, 0};
  engine::Loop* loop = engine::newLoop();
  loop->items = line({0, 0}, {10, 0}, 102);
  splitSlitLinesAtEdges(design, b, loop);
  std::vector<float> ends;
  for (const Item* item = loop->items; item; item = item->next) ends.push_back(engine::curveItemEnd(*item).x);
  EXPECT_EQ(ends, (std::vector<float>{3, 7, 10}));
  EXPECT_FLOAT_EQ(engine::curveItemStart(*loop->items->next).x, 3.0f);

  freeFaceEdgeTable(&a->edgeTable);
  a->edgeTable = newFaceEdgeTable(21, 0, 0);
  for (int i = 0; i < 21; ++i) a->edgeTable->points[i] = {0.4f * float(i + 1), 0};
  engine::Loop* over = engine::newLoop();
  over->items = line({0, 0}, {10, 0}, 102);
  EXPECT_THROW(splitSlitLinesAtEdges(design, b, over), FoldFault);
  a->edgeTable->pointCount = 20;
  EXPECT_NO_THROW(splitSlitLinesAtEdges(design, b, over));
  EXPECT_EQ(engine::countItems(over->items), 21);
  for (engine::Loop* l : {loop, over}) engine::freeLoopAndContents(&l);
  for (Face* f : {a, c}) engine::freeItemList(&f->outline);
}

}  // namespace outline_edge_bands_test
}  // namespace
}  // namespace fold
