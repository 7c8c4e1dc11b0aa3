// Element lists along folds: the turn from the chord, detours taken out,
// one side cut to the other's stretch, and the elements between two
// points; expected values worked by hand.
#include "fold/outlines/fold_side_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace fold_side_lists_test {

using engine::Point2D;

std::vector<Point2D> vertices(const engine::Item* list) {
  std::vector<Point2D> out;
  for (const engine::Item* item = list; item; item = item->next) out.push_back(engine::itemStartPointValue(item));
  for (const engine::Item* item = list; item; item = item->next)
    if (!item->next) out.push_back(engine::lineEndPointValue(item));
  return out;
}

void expectVertices(const engine::Item* list, const std::vector<Point2D>& want) {
  const std::vector<Point2D> got = vertices(list);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) testkit::expectNear(got[k], want[k]);
}

TEST(FoldSideLists, TheTurnIsMeasuredAtBothEndsAgainstTheChord) {
  engine::ItemListPtr corner(testkit::path({{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_NEAR(chordTurnAngle(corner.get()), 1.5707964f, 1e-5f);  // 45 degrees at each end
  engine::ItemListPtr straight(testkit::path({{0, 0}, {4, 0}, {10, 0}}));
  EXPECT_EQ(chordTurnAngle(straight.get()), 0.0f);
  EXPECT_EQ(chordTurnAngle(nullptr), 0.0f);
}

TEST(FoldSideLists, ADetourAfterASharpTurnIsTakenOut) {
  // Up 1 from (10, 0), across to (11, 0.1), then on along x from there.
  engine::ItemListPtr list(testkit::path({{0, 0}, {10, 0}, {10, 1}, {11, 0.1f}, {20, 0.1f}}, 2));
  mergeShallowBends(list.get());
  expectVertices(list.get(), {{0, 0}, {10, 0}, {11, 0.1f}, {20, 0.1f}});
  // A cut at the turn keeps it.
  engine::ItemListPtr cut(testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 1}, {11, 0.1f}, {20, 0.1f}}, {2, 1, 2, 2}));
  mergeShallowBends(cut.get());
  EXPECT_EQ(vertices(cut.get()).size(), 5u);
}

TEST(FoldSideLists, TheSideRunningEndToEndIsCutToTheOthersStretch) {
  Fold fold;
  fold.start = {0, 0};
  fold.end = {10, 0};
  engine::Item* first = testkit::path({{0, 0}, {5, 0}, {10, 0}});
  engine::Item* second = testkit::path({{2, 0}, {8, 0}});
  alignFoldSideLists(&fold, &first, &second);
  expectVertices(first, {{2, 0}, {5, 0}, {8, 0}});
  expectVertices(second, {{2, 0}, {8, 0}});
  // Both running end to end: neither changes.
  engine::Item* third = testkit::path({{0, 0}, {10, 0}});
  engine::Item* fourth = testkit::path({{0, 0}, {4, 0}, {10, 0}});
  alignFoldSideLists(&fold, &third, &fourth);
  expectVertices(third, {{0, 0}, {10, 0}});
  expectVertices(fourth, {{0, 0}, {4, 0}, {10, 0}});
  engine::freeItemList(&fourth);
  engine::freeItemList(&first);
  engine::freeItemList(&second);
  engine::freeItemList(&third);
}

TEST(FoldSideLists, TheElementsBetweenTwoPointsAreCutAtTheirNearestPoints) {
  engine::ItemListPtr elements(testkit::path({{0, 0}, {5, 0}, {10, 0}}));
  engine::ItemListPtr between = foldElementsBetween(elements.get(), {7, 0.5f}, {3, -0.2f});
  expectVertices(between.get(), {{3, 0}, {5, 0}, {7, 0}});
  // Within 0.005 of the ends no cut is made.
  engine::ItemListPtr whole = foldElementsBetween(elements.get(), {0.003f, 0}, {10, 0});
  expectVertices(whole.get(), {{0, 0}, {5, 0}, {10, 0}});
  expectVertices(elements.get(), {{0, 0}, {5, 0}, {10, 0}});
}

}  // namespace fold_side_lists_test
}  // namespace
}  // namespace fold
