// The piece map of a sheet: the sheet piece with its blanks joined in by
// bridges, pieces split along knives and merged across bridges, conflict
// chains and the display colours.
#include "engine/diemaking/waste_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/diemaking/connector_runs.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace waste_map_test {

// Records that own item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<StripPiece> && !std::is_copy_assignable_v<StripPiece>);
static_assert(!std::is_copy_constructible_v<PieceEdge> && !std::is_copy_assignable_v<PieceEdge>);

// The caller owns the returned chain. The helpers below hang it on a piece or an edge, and freeing
// that record releases it.
Item* polyline(std::initializer_list<Point2D> points) {
  return testkit::path(points, testkit::kMadeLineType);
}

// Walks the corners counter-clockwise and repeats the first one to close the outline. The box is
// worked out from the outline here because the record does not derive it when the outline is
// assigned.
StripPiece* blank(float x0, float y0, float x1, float y1) {
  StripPiece* piece = newStripPiece();
  piece->outline = polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  itemListBox(piece->outline, &piece->box);
  return piece;
}

// The box must be refreshed after the items are set, since it is taken from them. The kind stays
// as newPieceEdge left it.
PieceEdge* run(std::initializer_list<Point2D> points) {
  PieceEdge* edge = newPieceEdge();
  edge->items = polyline(points);
  refreshPieceEdgeBox(edge);
  return edge;
}

// Lists the edge kinds in walking order, so one comparison checks both how many runs a piece has
// and how they follow each other.
std::vector<int32_t> kinds(const PieceEdge* edges) {
  std::vector<int32_t> out;
  for (const PieceEdge* e = edges; e; e = e->next) out.push_back(e->kind);
  return out;
}

// The start points of one run's items in order.
std::vector<Point2D> runPoints(const PieceEdge* edge) {
  std::vector<Point2D> out;
  for (const Item* i = edge->items; i; i = i->next) out.push_back(pathStart(*i));
  return out;
}

// Joins copies of the runs into one chain, because the signed area needs the whole boundary as a
// single loop. Copying leaves the piece intact. The outer boundary runs counter-clockwise and
// counts as positive, while a hole walked clockwise is subtracted.
double pieceArea(const StripPiece* piece) {
  Item* all = nullptr;
  for (const PieceEdge* e = piece->edges; e; e = e->next) appendItemChain(copyItemList(e->items), &all);
  const double area = itemListSignedArea(all);
  freeItemList(&all);
  return area;
}

// The cycle closes on itself: every run starts where the one before ended.
void expectClosedCycle(const StripPiece* piece) {
  // Starting from the end of the last run makes the first pass of the loop check the join that
  // closes the cycle. The piece must therefore have at least one run, and each run at least one
  // item.
  Point2D at = itemListEnd(lastPieceEdge(piece->edges)->items);
  for (const PieceEdge* e = piece->edges; e; e = e->next) {
    const Point2D s = itemListStart(e->items);
    EXPECT_NEAR(s.x, at.x, 0.01f);
    EXPECT_NEAR(s.y, at.y, 0.01f);
    EXPECT_EQ(e->owner, piece);
    at = itemListEnd(e->items);
  }
}

// The sheet is 100 by 100, which gives the 10000 that the area checks start from.
const BoundingBox kSheet{0.0f, 100.0f, 0.0f, 100.0f};

class PieceMap : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early, so lists still held by the fixture are released.
  // A test that passes one of these lists on relies on the callee to null or update the pointer.
  void TearDown() override {
    freeStripPieceList(&parts);
    freeStripPieceList(&result);
    freePieceEdgeList(&runs);
  }
  // The parts must outlive their use through the result, because a hole run points back to the
  // blank it surrounds.
  StripPiece* parts = nullptr;
  StripPiece* result = nullptr;
  PieceEdge* runs = nullptr;
};

TEST_F(PieceMap, ABlankIsJoinedToTheSheetByABridgeToTheRightEdge) {
  appendStripPiece(blank(20, 30, 40, 60), &parts);
  result = buildSheetPiece(kSheet, parts, &runs);
  // The walk reads: sheet boundary to the bridge, bridge inward, round the hole, bridge outward,
  // rest of the sheet boundary. Kind 3 marks the sheet runs, 0 the two sides of the bridge and 10
  // the hole.
  EXPECT_EQ(kinds(result->edges), (std::vector<int32_t>{3, 0, 10, 0, 3}));
  expectClosedCycle(result);
  const PieceEdge* back = result->edges->next;
  const PieceEdge* hole = back->next;
  const PieceEdge* bridge = hole->next;
  // The two sides of a bridge are twins of each other. Both directions of the link are checked,
  // because merging works from these pairs.
  EXPECT_EQ(bridge->twin, back);
  EXPECT_EQ(back->twin, bridge);
  EXPECT_EQ(hole->part, parts);
  ASSERT_EQ(countItems(bridge->items), 1);
  EXPECT_EQ(bridge->items->typeCode, kBridgeLineType);
  // The bridge leaves the blank's right side at mid-height, (30 + 60) / 2 = 45, and runs level to
  // the sheet's right edge at x = 100.
  testkit::expectNear(pathStart(*bridge->items), {40, 45}, engine::kPointTolerance);
  testkit::expectNear(pathEnd(*bridge->items), {100, 45}, engine::kPointTolerance);
  // The sheet runs round to the bridge's foot, the hole is walked clockwise.
  testkit::expectNear(itemListEnd(result->edges->items), {100, 45}, engine::kPointTolerance);
  const std::vector<Point2D> h = runPoints(hole);
  // A rectangle gives five items here, not four: the bridge meets the right side at (40, 45) and
  // divides it, so the walk begins and ends in the middle of that side.
  ASSERT_EQ(h.size(), 5u);
  testkit::expectNear(h[0], {40, 45}, engine::kPointTolerance);
  testkit::expectNear(h[1], {40, 30}, engine::kPointTolerance);
  testkit::expectNear(h[2], {20, 30}, engine::kPointTolerance);
  // Area: the sheet less the blank (the bridge pair adds nothing).
  EXPECT_NEAR(pieceArea(result), 10000.0 - 600.0, 0.05);
}

TEST_F(PieceMap, AKnifeAlongTheRayBecomesTheBridge) {
  appendStripPiece(blank(20, 30, 40, 60), &parts);
  // This knife covers exactly the stretch from (40, 45) to (100, 45) where a bridge would
  // otherwise be made. The call takes it out of the runs list and uses it for both sides, so the
  // kinds read 2 where the plain bridge has 0.
  runs = run({{40, 45}, {100, 45}});
  result = buildSheetPiece(kSheet, parts, &runs);
  EXPECT_EQ(runs, nullptr);
  EXPECT_EQ(kinds(result->edges), (std::vector<int32_t>{3, 2, 10, 2, 3}));
  expectClosedCycle(result);
  for (const PieceEdge* e = result->edges; e; e = e->next)
    for (const Item* i = e->items; i; i = i->next) EXPECT_NE(i->typeCode, kBridgeLineType);
}

TEST_F(PieceMap, KnivesSplitTheSheetAndBridgesMergeWhatTheyParted) {
  appendStripPiece(blank(20, 30, 40, 60), &parts);
  result = buildSheetPiece(kSheet, parts, &runs);
  // One knife down from the blank: after the merge the waste is one piece.
  runs = run({{30, 30}, {30, 0}});
  // The knife from (30, 30) to (30, 0) and the bridge at y = 45 together cut the waste ring in two
  // places, which gives two pieces.
  splitPiecesByConnectors(&runs, &result);
  EXPECT_EQ(runs, nullptr);
  ASSERT_NE(result->next, nullptr);
  // Merging joins the two pieces again across the bridge. The knife alone cannot part a ring, so
  // one piece remains with the full 10000 - 600 = 9400.
  mergePiecesAcrossTwins(&result);
  ASSERT_EQ(result->next, nullptr);
  expectClosedCycle(result);
  EXPECT_NEAR(pieceArea(result), 9400.0, 0.05);

  // A second knife up from the blank parts left and right for good.
  runs = run({{30, 60}, {30, 100}});
  // With the knife below still in the boundary, this second one cuts the ring a second time. The
  // merge can no longer bring the halves together.
  splitPiecesByConnectors(&runs, &result);
  mergePiecesAcrossTwins(&result);
  ASSERT_NE(result->next, nullptr);
  ASSERT_EQ(result->next->next, nullptr);
  std::vector<double> areas{pieceArea(result), pieceArea(result->next)};
  // Sorting makes the check independent of the order in which the pieces stand in the list.
  std::sort(areas.begin(), areas.end());
  // The line x = 30 halves the blank, which spans x from 20 to 40 and is 30 high. Each side loses
  // 10 * 30 = 300, leaving 2700 on the left and 6700 on the right, again 9400 together.
  EXPECT_NEAR(areas[0], 30.0 * 100 - 10 * 30, 0.05);
  EXPECT_NEAR(areas[1], 70.0 * 100 - 10 * 30, 0.05);
  for (const StripPiece* p = result; p; p = p->next) {
    expectClosedCycle(p);
    for (const PieceEdge* e = p->edges; e; e = e->next)
      if (e->kind == kEdgeSplit) {
        // A knife that truly parts the waste has its two sides in different pieces. A twin with
        // the same owner would mean the pieces were still joined round the end of the knife.
        ASSERT_NE(e->twin, nullptr);
        EXPECT_NE(e->twin->owner, p);
      }
  }
}

TEST_F(PieceMap, ARunWhoseEndsNearlyMeetSplitsNothing) {
  appendStripPiece(blank(20, 30, 40, 60), &parts);
  result = buildSheetPiece(kSheet, parts, &runs);
  const size_t before = kinds(result->edges).size();
  // Both ends lie on the blank's lower side, 0.003 apart. The run is still consumed, but the piece
  // gets no new edges and no second piece appears.
  runs = run({{25, 30}, {25, 25}, {25.003f, 30}});
  splitPiecesByConnectors(&runs, &result);
  EXPECT_EQ(runs, nullptr);
  EXPECT_EQ(result->next, nullptr);
  EXPECT_EQ(kinds(result->edges).size(), before);
}

TEST_F(PieceMap, SplittingALoneEdgeAtItsStartGivesNoStartingEdge) {
  PieceEdge* edges = run({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  PieceEdge* ending = nullptr;
  // A deliberately non-null start value: the later null check then proves that the call wrote the
  // pointer and did not merely leave it alone.
  PieceEdge* starting = reinterpret_cast<PieceEdge*>(1);
  splitPieceEdgeAt(edges, edges->items, {0, 0}, 0.0f, &edges, &ending, &starting);
  EXPECT_EQ(ending, edges);
  EXPECT_EQ(starting, nullptr);
  EXPECT_EQ(edges->next, nullptr);

  // In the middle of an item, with a twin: both split and paired crosswise.
  PieceEdge* twin = newPieceEdge();
  // The twin walks the same triangle the other way round, so the point (4, 0) lies on its last
  // item, while it lies on the first item of the edge.
  twin->items = polyline({{0, 0}, {10, 10}, {10, 0}, {0, 0}});
  twin->kind = kEdgeSplit;
  edges->twin = twin;
  twin->twin = edges;
  PieceEdge* twins = twin;
  // The parameter 0.4 is the position of x = 4 along the item from 0 to 10.
  splitPieceEdgeAt(edges, edges->items, {4, 0}, 0.4f, &edges, &ending, &starting);
  ASSERT_NE(starting, nullptr);
  EXPECT_EQ(ending, edges);
  testkit::expectNear(itemListEnd(ending->items), {4, 0}, engine::kPointTolerance);
  testkit::expectNear(itemListStart(starting->items), {4, 0}, engine::kPointTolerance);
  ASSERT_NE(twin->next, nullptr);
  // Because the twin runs backwards, its first half, ending at (4, 0), matches the half of the
  // edge that starts there. The new second half of the twin matches the ending half and takes over
  // the kind.
  EXPECT_EQ(starting->twin, twin);
  EXPECT_EQ(ending->twin, twin->next);
  EXPECT_EQ(twin->next->kind, kEdgeSplit);
  testkit::expectNear(itemListEnd(twin->items), {4, 0}, engine::kPointTolerance);
  freePieceEdgeList(&edges);
  freePieceEdgeList(&twins);
}

// Pieces in a row, neighbours joined by twin edges of the given kinds.
struct Row {
  std::vector<StripPiece*> pieces;
  StripPiece* list = nullptr;
  // Makes one piece more than there are joints and puts each twin pair at the front of its two
  // pieces' edge lists. The vector is a plain index into the pieces; the list holds them, so the
  // test must free it or pass it on.
  explicit Row(const std::vector<int32_t>& joints) {
    for (size_t k = 0; k <= joints.size(); ++k) {
      pieces.push_back(newStripPiece());
      appendStripPiece(pieces.back(), &list);
    }
    for (size_t k = 0; k < joints.size(); ++k) {
      PieceEdge* a = newPieceEdge();
      PieceEdge* b = newPieceEdge();
      a->kind = b->kind = joints[k];
      a->twin = b;
      b->twin = a;
      a->owner = pieces[k];
      b->owner = pieces[k + 1];
      a->next = pieces[k]->edges;
      pieces[k]->edges = a;
      b->next = pieces[k + 1]->edges;
      pieces[k + 1]->edges = b;
    }
  }
};

TEST_F(PieceMap, ConflictChainsAlternateAcrossRealEdgesOnly) {
  Row row({kEdgeSplit, kEdgeConnector, kEdgeSplit});
  // The start value 1 gives the first piece kind 7. Crossing a split edge switches between 7 and
  // 6, while crossing a connector keeps the kind, hence 7, 6, 6, 7.
  StripPiece* chain = chainConflictPieces(row.pieces[0], 1, &row.list);
  EXPECT_EQ(row.list, nullptr);
  std::vector<uint32_t> got;
  std::vector<StripPiece*> order;
  for (StripPiece* p = chain; p; p = p->next) order.push_back(p);
  ASSERT_EQ(order.size(), 4u);
  // Pieces are moved from the row's list to the front of the chain, so the last one reached stands
  // first.
  EXPECT_EQ(order.front(), row.pieces[3]);
  for (StripPiece* p : row.pieces) got.push_back(p->kind);
  EXPECT_EQ(got, (std::vector<uint32_t>{7, 6, 6, 7}));
  freeStripPieceList(&chain);

  // A stripped piece ends the chain before it is taken.
  Row stopped({kEdgeSplit, kEdgeSplit});
  // The third piece can be reached only through this one, so it stays in the row's list too. Both
  // lists then need freeing.
  stopped.pieces[1]->stripped = 1;
  chain = chainConflictPieces(stopped.pieces[0], 0, &stopped.list);
  ASSERT_EQ(chain, stopped.pieces[0]);
  EXPECT_EQ(chain->next, nullptr);
  EXPECT_EQ(chain->kind, kPieceConflict);
  freeStripPieceList(&chain);
  freeStripPieceList(&stopped.list);
}

TEST(StripPieceColours, ByKind) {
  const std::pair<uint32_t, uint32_t> table[] = {{2, 0xFFFFBF}, {8, 0xFFFFBF}, {3, 0xDFBF7F}, {4, 0x7FFF7F},
                                                 {5, 0xBFFFFF}, {6, 0x7F7FFF}, {0, 0x9F9FFF}, {7, 0x9F9FFF},
                                                 {9, 0x9F9FFF}};
  StripPiece piece;
  for (const auto& [kind, colour] : table) {
    piece.kind = kind;
    EXPECT_EQ(stripPieceColour(&piece), colour) << kind;
  }
}

TEST(StripPieceLists, UnlinkAndFree) {
  StripPiece* list = nullptr;
  StripPiece* a = newStripPiece();
  StripPiece* b = newStripPiece();
  StripPiece stranger;
  appendStripPiece(a, &list);
  appendStripPiece(b, &list);
  // A piece that is not in the list gives 0 and leaves the list as it was.
  EXPECT_EQ(unlinkStripPiece(&stranger, &list), 0);
  EXPECT_EQ(list, a);
  EXPECT_EQ(unlinkStripPiece(a, &list), 1);
  EXPECT_EQ(list, b);
  // The unlinked piece must lose its link to b, which the list still holds.
  EXPECT_EQ(a->next, nullptr);
  freeStripPiece(&a);
  EXPECT_EQ(a, nullptr);
  b->edges = run({{0, 0}, {1, 0}});
  b->edges->next = run({{1, 0}, {0, 0}});
  b->outline = polyline({{0, 0}, {1, 0}, {0, 0}});
  freeStripPieceList(&list);
  EXPECT_EQ(list, nullptr);
  StripPiece* empty = nullptr;
  freeStripPieceList(&empty);
}

}  // namespace waste_map_test
}  // namespace
}  // namespace engine
