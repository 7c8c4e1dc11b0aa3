// Outline lists cut and tidied before they are triangulated or drawn; the
// expected pieces and points are worked by hand.
#include "fold/outlines/outline_splitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace outline_splitting_test {

using engine::Item;
using engine::Point2D;

struct Piece {
  Point2D start, end;
  int16_t type;
};

std::vector<Piece> piecesOf(const Item* list) {
  std::vector<Piece> out;
  for (const Item* item = list; item; item = item->next)
    out.push_back({engine::itemStartPointValue(item), engine::lineEndPointValue(item), item->typeCode});
  return out;
}

float lengthOf(const Item* item) {
  return engine::asLine(item)->geometry.length;
}

TEST(OutlineSplitting, LongItemsAreCutIntoEqualPiecesInOrder) {
  struct Case {
    float length, step;
    size_t pieces;
  };
  // floor(length / step) + 1: an exact multiple still gives one piece more.
  for (const Case& c : {Case{10, 5, 3}, Case{4.9f, 5, 1}, Case{5, 5, 2}, Case{12, 5, 3}, Case{3, 0, 1}}) {
    engine::ItemListPtr list(testkit::path({{0, 0}, {c.length, 0}}));
    splitLongElements(c.step, list.get());
    const std::vector<Piece> pieces = piecesOf(list.get());
    ASSERT_EQ(pieces.size(), c.pieces) << c.length << " / " << c.step;
    for (size_t k = 0; k < pieces.size(); ++k) {
      testkit::expectNear(pieces[k].start, {c.length * k / c.pieces, 0});
      testkit::expectNear(pieces[k].end, {c.length * (k + 1) / c.pieces, 0});
    }
  }
  // A quarter arc of radius 10 (length 15.708) with the step 5: four pieces
  // of 22.5 degrees each.
  engine::ItemListPtr arc(testkit::arc({0, 0}, 10, 0, 1.5707964f));
  splitLongElements(5.0f, arc.get());
  const std::vector<Piece> pieces = piecesOf(arc.get());
  ASSERT_EQ(pieces.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    const double a = 0.39269908 * double(k + 1);
    testkit::expectNear(pieces[k].end, {float(10 * std::cos(a)), float(10 * std::sin(a))});
  }
}

TEST(OutlineSplitting, AReferenceItemIsSplitWhereAnItemEndsOnIt) {
  // Items ending 0.01 from the middle of the reference line split it there.
  engine::ItemListPtr reference(testkit::path({{0, 0}, {10, 0}}));
  engine::ItemListPtr list(testkit::path({{5, 5}, {5, 0.01f}, {8, 3}}));
  EXPECT_EQ(splitItemsAtTouchingEnds(list.get(), reference.get()), 1);
  std::vector<Piece> pieces = piecesOf(reference.get());
  ASSERT_EQ(pieces.size(), 2u);
  testkit::expectNear(pieces[0].end, {5, 0});
  testkit::expectNear(pieces[1].start, {5, 0});
  testkit::expectNear(pieces[1].end, {10, 0});

  // 0.03 away, within 0.005 of the reference's end, or only the last item
  // touching: nothing is split.
  for (const std::vector<Point2D>& path : std::vector<std::vector<Point2D>>{
           {{5, 5}, {5, 0.03f}, {8, 3}}, {{5, 5}, {0.004f, 0.01f}, {8, 3}}, {{5, 5}, {5, 0.01f}}}) {
    engine::ItemListPtr other(testkit::path({{0, 0}, {10, 0}}));
    engine::ItemListPtr touching(testkit::path(path));
    EXPECT_EQ(splitItemsAtTouchingEnds(touching.get(), other.get()), 0);
    EXPECT_EQ(piecesOf(other.get()).size(), 1u);
  }
}

TEST(OutlineSplitting, PiecesOnOneOutlineLineMergeAndCornersBecomeCuts) {
  // Two crease pieces along one outline line, meeting on it: one piece.
  engine::ItemListPtr outline(testkit::path({{0, 0}, {20, 0}}, 2));
  Item* list = testkit::path({{2, 0}, {9, 0}, {15, 0}}, 2);
  tidyFoldLinePieces(&list, outline.get());
  std::vector<Piece> pieces = piecesOf(list);
  ASSERT_EQ(pieces.size(), 1u);
  testkit::expectNear(pieces[0].end, {15, 0});
  engine::freeItemList(&list);

  // Meeting 0.1 off the outline: they stay apart.
  list = testkit::path({{2, 0}, {9, 0.1f}, {15, 0}}, 2);
  tidyFoldLinePieces(&list, outline.get());
  EXPECT_EQ(piecesOf(list).size(), 2u);
  engine::freeItemList(&list);

  // A cut piece on the outline takes its crease type.
  list = testkit::path({{2, 0.05f}, {9, 0.05f}}, 1);
  tidyFoldLinePieces(&list, outline.get());
  EXPECT_EQ(list->typeCode, 2);
  engine::freeItemList(&list);

  // Fold pieces of 10 and 2 at a right angle: the short one is cut; of two
  // equal ones the one turned away from the run's direction.
  engine::ItemListPtr none(testkit::path({{100, 100}, {101, 100}}));
  list = testkit::path({{0, 0}, {10, 0}, {10, 2}}, 2);
  tidyFoldLinePieces(&list, none.get());
  pieces = piecesOf(list);
  EXPECT_EQ(pieces[0].type, 2);
  EXPECT_EQ(pieces[1].type, 1);
  engine::freeItemList(&list);
  list = testkit::path({{0, 0}, {2, 0}, {2, 10}}, 2);
  tidyFoldLinePieces(&list, none.get());
  pieces = piecesOf(list);
  EXPECT_EQ(pieces[0].type, 1);
  EXPECT_EQ(pieces[1].type, 2);
  engine::freeItemList(&list);
  // Equal lengths: the run goes from (0, 0) to (5, 5); the piece along x
  // (dot 0.707) and the one along y (0.707) tie, and the first is cut.
  list = testkit::path({{0, 0}, {5, 0}, {5, 5}}, 2);
  tidyFoldLinePieces(&list, none.get());
  pieces = piecesOf(list);
  EXPECT_EQ(pieces[0].type, 1);
  EXPECT_EQ(pieces[1].type, 2);
  engine::freeItemList(&list);
}

TEST(OutlineSplitting, AHoleJoinedByASlitSplitsTheOuterBoundaryAtItsLevel) {
  // The square 0..10 (counterclockwise from (0, 0)) reached from (10, 5)
  // by a slit (type 99) to the hole 4..6 x 4..7 whose leftmost corner at
  // the top is (4, 7): the left side (0, 10) to (0, 0) is split at (0, 7).
  Item* list = testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 5}, {6, 5}, {6, 7}, {4, 7}, {4, 4}, {6, 4}, {6, 5},
                                     {10, 5}, {10, 10}, {0, 10}, {0, 0}},
                                    {1, 1, 99, 1, 1, 1, 1, 1, 99, 1, 1, 1});
  splitOutlineAtHoleLevel(list);
  const std::vector<Piece> pieces = piecesOf(list);
  ASSERT_EQ(pieces.size(), 13u);
  testkit::expectNear(pieces[11].start, {0, 10});
  testkit::expectNear(pieces[11].end, {0, 7});
  testkit::expectNear(pieces[12].start, {0, 7});
  testkit::expectNear(pieces[12].end, {0, 0});
  engine::freeItemList(&list);
}

}  // namespace outline_splitting_test
}  // namespace
}  // namespace fold
