/*
 * Exercises the cutting, sorting and merging of item lists on lines and arcs whose results can be
 * worked out by hand. Some calls hand back copies and leave their input whole, while others cut or
 * extend the list they are given, and the cleanup in each test follows that difference. The later
 * tests work on path pieces, chains that carry their own start and end points, which are merged,
 * joined or cut down to a stretch between two points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_splitting_test {

// The cast is unchecked, so the item must be a LineItem. Arcs are read through it too.
const SegmentGeom& geom(const Item* item) {
  return static_cast<const LineItem*>(item)->geometry;
}

TEST(ItemSplitting, ListSplitsAtItsStartAndInAnArc) {
  Item* list = makeLine({0, 0}, {5, 0});
  appendItem(&list, makeLine({5, 0}, {5, 5}));
  Item* first = nullptr;
  Item* second = nullptr;
  splitListAtItem(list, {0, 0}, list, 0, &first, &second);
  // Nothing lies before the start of the first item, so the first part is null and the second
  // holds the whole list.
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(countItems(second), 2);
  freeItemList(&second);
  // The original is freed separately from the parts, because the split hands out copies.
  freeItemList(&list);

  // A half circle at 0.5: two quarter arcs meeting exactly at (0, 1).
  Item* arc = testkit::arcWithEnds({0, 0}, 1, {1, 0}, {-1, 0}, static_cast<float>(M_PI), testkit::kMadeLineType);
  splitListAtItem(arc, {0, 1}, arc, 0.5f, &first, &second);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The halves must share the very same point, so this is compared exactly, while the computed
  // position and lengths get a tolerance.
  EXPECT_EQ(geom(first).end.x, geom(second).start.x);
  EXPECT_EQ(geom(first).end.y, geom(second).start.y);
  EXPECT_NEAR(geom(first).end.y, 1, testkit::kComputedTolerance);
  EXPECT_NEAR(geom(first).length, M_PI / 2, testkit::kChainedTolerance);
  EXPECT_NEAR(geom(second).length, M_PI / 2, testkit::kChainedTolerance);
  freeItemList(&first);
  freeItemList(&second);
  freeItemList(&arc);
}

TEST(ItemSplitting, ItemOfAListEndsAtAPoint) {
  // Three lines that close back on (0, 0), so a point just after the start is also close to the
  // end of the third item.
  Item* square = makeLine({0, 0}, {10, 0});
  appendItem(&square, makeLine({10, 0}, {10, 10}));
  appendItem(&square, makeLine({10, 10}, {0, 0}));
  // 0.003 after the start of the first item: the item that closes the loop.
  EXPECT_EQ(splitItemAtListPoint(square, {0.003f, 0}), square->next->next);
  // Inside the first item: cut there.
  Item* cut = splitItemAtListPoint(square, {4, 0});
  ASSERT_EQ(cut, square);
  // The cut is made in place: the returned item now ends at 4, and the rest, from 4 to 10, is
  // linked in behind it.
  EXPECT_EQ(geom(cut).end.x, 4);
  EXPECT_EQ(geom(cut->next).start.x, 4);
  EXPECT_EQ(geom(cut->next).end.x, 10);
  EXPECT_EQ(splitItemAtListPoint(square, {50, 50}), nullptr);
  freeItemList(&square);
}

TEST(ItemSplitting, CrossingTables) {
  // Equal parameters keep their order after the swap.
  CurveHit hits[3] = {{{1, 0}, 0.9f, 0.5f}, {{2, 0}, 0.1f, 0.5f}, {{3, 0}, 0.2f, 0.1f}};
  // The two parameters of each hit change places and the table is sorted on the new first one:
  // 0.5, 0.5, 0.1 becomes 0.1, 0.5, 0.5, which puts the third hit in front.
  swapAndSortHits(hits, 3);
  EXPECT_EQ(hits[0].point.x, 3);
  EXPECT_EQ(hits[1].point.x, 1);
  EXPECT_EQ(hits[2].point.x, 2);

  struct Case {
    const char* name;
    CurveHit hits[2];
    int count;
    int pieces;
    float firstEnd;
  };
  const Case cases[] = {
      // Two crossings at one point: one cut, the later parameter kept.
      {"same point", {{{3, 0}, 0.3f, 0}, {{3, 0}, 0.7f, 0}}, 2, 2, 3},
      // 0.004 from the start of a line: no cut.
      {"near the start", {{{0.004f, 0}, 0.0004f, 0}, {}}, 1, 1, 10},
      {"two cuts", {{{2, 0}, 0.2f, 0}, {{6, 0}, 0.6f, 0}}, 2, 3, 2},
      {"none", {{}, {}}, -1, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item* line = makeLine({0, 0}, {10, 0});
    line->typeCode = 2;
    // The item keeps the first piece and the others are chained after it, so the return value must
    // agree with the length of the list. A count of -1 is accepted and cuts nothing.
    EXPECT_EQ(splitItemAtHits(c.hits, c.count, 2, *line), c.pieces);
    EXPECT_EQ(countItems(line), c.pieces);
    EXPECT_NEAR(geom(line).end.x, c.firstEnd, testkit::kRoundingTolerance);
    // A cut marks the type code, here turning 2 into 30002, while an item left whole keeps its
    // own.
    EXPECT_EQ(line->typeCode, c.pieces > 1 ? 30002 : 2);
    freeItemList(&line);
  }

  // A table over capacity is refused and the item left whole.
  CurveHit many[kMaxSplitHits + 1];
  // Each parameter is the point's x divided by the line's length of 10, so the entries agree with
  // the line and the refusal comes from their number, one above the capacity.
  for (int i = 0; i <= kMaxSplitHits; ++i) many[i] = {{float(i + 1) * 0.1f, 0}, float(i + 1) * 0.01f, 0};
  Item* line = makeLine({0, 0}, {10, 0});
  EXPECT_EQ(splitItemAtHitsPlain(many, kMaxSplitHits + 1, 1, *line), kSplitTableFull);
  EXPECT_EQ(countItems(line), 1);
  EXPECT_EQ(geom(line).end.x, 10);
  freeItemList(&line);
}

TEST(ItemSplitting, ItemsSortAlongAReference) {
  Item* reference = makeLine({0, 0}, {10, 0});
  appendItem(&reference, makeLine({10, 0}, {10, 10}));
  Item* list = makeLine({10, 6}, {10, 8});
  appendItem(&list, makeLine({1, 0}, {2, 0}));
  appendItem(&list, makeLine({10, 1}, {10, 2}));
  // Measured along the reference, the items start at 16, 1 and 11, so they come out as second,
  // third, first.
  sortItemsAlongList(reference, &list);
  EXPECT_EQ(geom(list).start.x, 1);
  EXPECT_EQ(geom(list->next).start.y, 1);
  EXPECT_EQ(geom(list->next->next).start.y, 6);
  Item* empty = nullptr;
  sortItemsAlongList(reference, &empty);
  EXPECT_EQ(empty, nullptr);
  freeItemList(&list);
  freeItemList(&reference);
}

TEST(ItemSplitting, OverlappingPiecesMerge) {
  PathPiece* pieces = newPieceChain(makeLine({0, 0}, {10, 0}));
  pieces->next = newPieceChain(makeLine({5, 0}, {15, 0}));
  mergeOverlappingPieces(engine::kPointTolerance, &pieces);
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->next, nullptr);
  // The pieces share the stretch from 5 to 10, and the result is one line from 0 to 15, not two
  // lines in a chain.
  EXPECT_EQ(countItems(pieces->items), 1);
  EXPECT_NEAR(pieces->start.x, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(pieces->end.x, 15, testkit::kRoundingTolerance);
  freePieceChains(&pieces);

  // Two pieces meeting end to start give a joined copy at the end.
  pieces = newPieceChain(makeLine({0, 0}, {10, 0}));
  pieces->next = newPieceChain(makeLine({10, 0}, {10, 10}));
  addJoinedPieces(&pieces);
  // The two originals stay in the list, so the joined copy is the third piece.
  ASSERT_NE(pieces->next->next, nullptr);
  EXPECT_NEAR(pieces->next->next->start.x, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(pieces->next->next->end.y, 10, testkit::kRoundingTolerance);
  freePieceChains(&pieces);
}

TEST(ItemSplitting, StretchOfAPieceBetweenTwoPoints) {
  PathPiece* pieces = newPieceChain(makeLine({0, 0}, {10, 0}));
  bool found = false;
  PathPiece* piece = nullptr;
  PathPiece* previous = nullptr;
  // The points are given against the direction of the piece, 7 before 2, yet the stretch runs with
  // it, from 2 to 7. It is linked in behind the piece it came from, so freeing the chain at the
  // end frees it too.
  extractPieceStretch(nullptr, pieces, {7, 0}, {2, 0}, &found, &piece, &previous);
  ASSERT_TRUE(found);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(previous, pieces);
  EXPECT_EQ(pieces->next, piece);
  EXPECT_NEAR(piece->start.x, 2, testkit::kComputedTolerance);
  EXPECT_NEAR(piece->end.x, 7, testkit::kComputedTolerance);
  // Q far from every piece: no match, the last piece passed over.
  extractPieceStretch(nullptr, pieces, {7, 0}, {2, 5}, &found, &piece, &previous);
  // Both outputs still hold the match of the first call, so this also checks that a failed search
  // resets them.
  EXPECT_FALSE(found);
  EXPECT_EQ(piece, nullptr);
  EXPECT_EQ(previous, pieces->next);
  freePieceChains(&pieces);
}

}  // namespace item_splitting_test
}  // namespace
}  // namespace engine
