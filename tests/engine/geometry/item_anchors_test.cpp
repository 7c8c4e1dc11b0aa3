// Anchor points of item frames on the 3 by 3 grid.
#include "engine/geometry/item_anchors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void expectPoint(Point2D p, Point2D q, float tolerance = 1e-4f) {
  EXPECT_NEAR(p.x, q.x, tolerance);
  EXPECT_NEAR(p.y, q.y, tolerance);
}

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
    expectPoint(itemAnchorPoint(section, c.code), c.want);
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
  expectPoint(topLeft.centre, {4, 0});
  expectPoint(textFrame(placement, 8).centre, {-2, 2});
  // Turned a quarter turn: along runs up, across (height) to the left.
  placement.angle = 1.5707964f;
  const TextFrame turned = textFrame(placement, 4);
  expectPoint(turned.centre, {1, 1});
  expectPoint(turned.direction, {0, 1});
  TextItem text;
  text.kind = ItemKind::Text;
  text.placement = placement;
  text.justification = 4;
  FrameCorners frame;
  ASSERT_TRUE(itemFrameCorners(text, &frame));
  expectPoint(frame.bottomLeft, {2, -2});
  expectPoint(frame.topRight, {0, 4});
  expectPoint(frame.topLeft, {0, -2});

  MaskItem mask;
  mask.kind = ItemKind::Mask;
  mask.position = {0, 0};
  mask.direction = {1, 0};
  mask.width = 2;
  mask.length = 8;
  ASSERT_TRUE(itemFrameCorners(mask, &frame));
  expectPoint(frame.bottomLeft, {-4, -1});
  expectPoint(frame.topRight, {4, 1});

  ImageItem image;
  image.kind = ItemKind::Image;
  image.corners = {Point2D{0, 0}, Point2D{3, 0}, Point2D{3, 2}, Point2D{0, 2}};
  ASSERT_TRUE(itemFrameCorners(image, &frame));
  expectPoint(frame.bottomLeft, {0, 0});
  expectPoint(frame.topLeft, {0, 2});
  expectPoint(frame.bottomRight, {3, 0});
  expectPoint(frame.topRight, {3, 2});

  FileWinItem window;
  window.kind = ItemKind::FileWin;
  window.start = {1, 2};
  window.end = {5, 7};
  expectPoint(itemAnchorPoint(window, 2), {5, 7});
  expectPoint(itemAnchorPoint(window, 6), {1, 2});
  expectPoint(itemAnchorPoint(window, 3), {1, 4.5f});

  DimensionItem dim;
  dim.kind = ItemKind::Distance;
  dim.placement.position = {10, 10};
  dim.placement.width = 4;
  dim.placement.height = 2;
  expectPoint(itemAnchorPoint(dim, 8), {12, 9});

  // A line has no frame: the frame is left as it was.
  LineItem line;
  line.kind = ItemKind::Line;
  frame.bottomLeft = {7, 7};
  EXPECT_FALSE(itemFrameCorners(line, &frame));
  expectPoint(frame.bottomLeft, {7, 7});
}

TEST(ItemAnchors, BoxAnchorsAndSmallOperations) {
  const BoundingBox box{0, 10, 0, 4};
  expectPoint(boxAnchorPoint(box, 1), {0, 4});
  expectPoint(boxAnchorPoint(box, 5), {5, 2});
  expectPoint(boxAnchorPoint(box, 9), {10, 0});
  expectPoint(boxAnchorPoint(box, 4), {0, 2});
  expectPoint(boxAnchorPoint(BoundingBox{}, 5), {0, 0});

  SegmentGeom arc;
  arc.centre = {1, 1};
  arc.radius = 2;
  expectPoint(arcQuadrantPoint(arc, 0), {3, 1});
  expectPoint(arcQuadrantPoint(arc, 1), {1, 3});
  expectPoint(arcQuadrantPoint(arc, 3), {1, -1});

  // Across is positive to the right of the direction.
  expectPoint(toLocalFrame({3, 5}, {0, 1}, {1, 1}), {2, 4});
  expectPoint(toLocalFrame({-1, 1}, {0, 1}, {0, 0}), {-1, 1});
  expectPoint(unitOrZero({3, 4}), {0.6f, 0.8f});
  expectPoint(unitOrZero({0.003f, 0.0f}), {0, 0});
}

}  // namespace
}  // namespace engine
