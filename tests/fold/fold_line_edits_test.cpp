// The gaps of a fold line bridged, with a break loop of each face beside
// the gap.
#include "fold/faces/fold_line_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {
namespace {

using engine::Point2D;

engine::Item* ring(const std::vector<Point2D>& points) {
  engine::Item* list = nullptr;
  for (size_t k = 0; k < points.size(); ++k)
    engine::appendItem(&list, engine::makeLine(points[k], points[(k + 1) % points.size()]));
  return list;
}

TEST(FoldLineEdits, AGapIsBridgedWithABreakLoopOnEachSide) {
  // The near face above y = 0 has a notch 2 deep over the gap 4..6; the far
  // face below is a plain square.
  Face near, far;
  near.outline = ring({{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
  far.outline = ring({{0, 0}, {0, -10}, {10, -10}, {10, 0}});
  Fold fold;
  fold.nearFace = &near;
  fold.farFace = &far;
  fold.lineItems = engine::makeLine({0, 0}, {4, 0});
  fold.lineItems->typeCode = 2;
  fold.lineItems->next = engine::makeLine({6, 0}, {10, 0});
  fold.lineItems->next->typeCode = 2;
  // A gap of 0.01 or less is left.
  engine::appendItem(&fold.lineItems, engine::makeLine({10.008f, 0}, {12, 0}));
  fillFoldLineGaps(&fold);
  ASSERT_EQ(engine::countItems(fold.lineItems), 4);
  const engine::LineItem* bridge = engine::asLine(fold.lineItems->next);
  EXPECT_EQ(bridge->typeCode, 0);
  EXPECT_NEAR(bridge->geometry.start.x, 4.0f, 1e-5f);
  EXPECT_NEAR(bridge->geometry.end.x, 6.0f, 1e-5f);
  // Side 1: the notch closed by the chord (2 x 2); side 2: the sliver along
  // the gap (no area), the smaller part of the square.
  ASSERT_EQ(engine::countLoops(fold.loops), 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(fold.loops->items)), 4.0, 1e-3);
  ASSERT_EQ(engine::countLoops(fold.moreLoops), 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(fold.moreLoops->items)), 0.0, 1e-3);
  EXPECT_EQ(fold.bendFace1, &near);
  EXPECT_EQ(fold.bendFace2, &far);
  engine::freeItemList(&fold.lineItems);
  engine::freeLoopList(&fold.loops);
  engine::freeLoopList(&fold.moreLoops);
  engine::freeItemList(&near.outline);
  engine::freeItemList(&far.outline);
}

}  // namespace
}  // namespace fold
