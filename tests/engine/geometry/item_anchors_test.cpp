// Anchor points of item frames on the 3 by 3 grid.
#include "engine/geometry/item_anchors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace item_anchors_test {

TEST(ItemAnchors, CodesOnAnAxisAlignedFrame) {
  SectionItem section;
  section.kind = ItemKind::Section;
  section.box = BoundingBox{0, 10, 0, 4};
  const struct {
    int code;
    Point2D want;
  } cases[] = {{0, {0, 4}}, {1, {5, 4}}, {2, {10, 4}}, {3, {0, 2}}, {4, {5, 2}},
               {5, {10, 2}}, {6, {0, 0}}, {7, {5, 0}}, {8, {10, 0}}, {9, {0, 4}}, {-3, {0, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    testkit::expectNear(itemAnchorPoint(section, c.code), c.want, testkit::kComputedTolerance);
  }
}

TEST(ItemAnchors, FramesByKind) {
  // A text's frame from its anchor and justification: top left puts the
  // centre half the width along and half the height below the anchor.
  TextPlacement placement;
  placement.position = {1, 1};
  placement.width = 6;
  placement.height = 2;
  const TextFrame topLeft = textFrame(placement, 0);
  testkit::expectNear(topLeft.centre, {4, 0}, testkit::kComputedTolerance);
  testkit::expectNear(textFrame(placement, 8).centre, {-2, 2}, testkit::kComputedTolerance);
  // Turned a quarter turn: along runs up, across (height) to the left.
  placement.angle = 1.5707964f;
  const TextFrame turned = textFrame(placement, 4);
  testkit::expectNear(turned.centre, {1, 1}, testkit::kComputedTolerance);
  testkit::expectNear(turned.direction, {0, 1}, testkit::kComputedTolerance);
  TextItem text;
  text.kind = ItemKind::Text;
  text.placement = placement;
  text.justification = 4;
  FrameCorners frame;
  ASSERT_TRUE(itemFrameCorners(text, &frame));
  testkit::expectNear(frame.bottomLeft, {2, -2}, testkit::kComputedTolerance);
  testkit::expectNear(frame.topRight, {0, 4}, testkit::kComputedTolerance);
  testkit::expectNear(frame.topLeft, {0, -2}, testkit::kComputedTolerance);

  MaskItem mask;
  mask.kind = ItemKind::Mask;
  mask.position = {0, 0};
  mask.direction = {1, 0};
  mask.width = 2;
  mask.length = 8;
  ASSERT_TRUE(itemFrameCorners(mask, &frame));
  testkit::expectNear(frame.bottomLeft, {-4, -1}, testkit::kComputedTolerance);
  testkit::expectNear(frame.topRight, {4, 1}, testkit::kComputedTolerance);

  ImageItem image;
  image.kind = ItemKind::Image;
  image.corners = {Point2D{0, 0}, Point2D{3, 0}, Point2D{3, 2}, Point2D{0, 2}};
  ASSERT_TRUE(itemFrameCorners(image, &frame));
  testkit::expectNear(frame.bottomLeft, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(frame.topLeft, {0, 2}, testkit::kComputedTolerance);
  testkit::expectNear(frame.bottomRight, {3, 0}, testkit::kComputedTolerance);
  testkit::expectNear(frame.topRight, {3, 2}, testkit::kComputedTolerance);

  FileWinItem window;
  window.kind = ItemKind::FileWin;
  window.start = {1, 2};
  window.end = {5, 7};
  testkit::expectNear(itemAnchorPoint(window, 2), {5, 7}, testkit::kComputedTolerance);
  testkit::expectNear(itemAnchorPoint(window, 6), {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(itemAnchorPoint(window, 3), {1, 4.5f}, testkit::kComputedTolerance);

  DimensionItem dim;
  dim.kind = ItemKind::Distance;
  dim.placement.position = {10, 10};
  dim.placement.width = 4;
  dim.placement.height = 2;
  testkit::expectNear(itemAnchorPoint(dim, 8), {12, 9}, testkit::kComputedTolerance);

  // A line has no frame: the frame is left as it was.
  LineItem line;
  line.kind = ItemKind::Line;
  frame.bottomLeft = {7, 7};
  EXPECT_FALSE(itemFrameCorners(line, &frame));
  testkit::expectNear(frame.bottomLeft, {7, 7}, testkit::kComputedTolerance);
}

TEST(ItemAnchors, BoxAnchorsAndSmallOperations) {
  const BoundingBox box{0, 10, 0, 4};
  testkit::expectNear(boxAnchorPoint(box, 1), {0, 4}, testkit::kComputedTolerance);
  testkit::expectNear(boxAnchorPoint(box, 5), {5, 2}, testkit::kComputedTolerance);
  testkit::expectNear(boxAnchorPoint(box, 9), {10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(boxAnchorPoint(box, 4), {0, 2}, testkit::kComputedTolerance);
  testkit::expectNear(boxAnchorPoint(BoundingBox{}, 5), {0, 0}, testkit::kComputedTolerance);

  SegmentGeom arc;
  arc.centre = {1, 1};
  arc.radius = 2;
  testkit::expectNear(arcQuadrantPoint(arc, 0), {3, 1}, testkit::kComputedTolerance);
  testkit::expectNear(arcQuadrantPoint(arc, 1), {1, 3}, testkit::kComputedTolerance);
  testkit::expectNear(arcQuadrantPoint(arc, 3), {1, -1}, testkit::kComputedTolerance);

  // Across is positive to the right of the direction.
  testkit::expectNear(toLocalFrame({3, 5}, {0, 1}, {1, 1}), {2, 4}, testkit::kComputedTolerance);
  testkit::expectNear(toLocalFrame({-1, 1}, {0, 1}, {0, 0}), {-1, 1}, testkit::kComputedTolerance);
}

}  // namespace item_anchors_test
}  // namespace
}  // namespace engine
