#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace box_test {

void expectBox(const BoundingBox& b, float xmin, float xmax, float ymin, float ymax, float tol = 1e-4f) {
  EXPECT_NEAR(b.xmin, xmin, tol);
  EXPECT_NEAR(b.xmax, xmax, tol);
  EXPECT_NEAR(b.ymin, ymin, tol);
  EXPECT_NEAR(b.ymax, ymax, tol);
}

TEST(Boxes, EmptyAndDegenerateBoxes) {
  BoundingBox empty;
  resetBox(&empty);
  EXPECT_TRUE(isBoxEmpty(empty));
  EXPECT_TRUE(boxHasNoArea(empty));
  const Transform2D turn{5, 6, 0, -1, 1, 0};
  BoundingBox out;
  transformBox(turn, empty, &out);
  EXPECT_TRUE(boxesIdentical(out, empty));
  inverseTransformBox(turn, empty, &out);
  EXPECT_EQ(out.xmin, 1e11f);
  EXPECT_EQ(out.xmax, -1e11f);

  BoundingBox point;
  boxFromPoints({2, 3}, {2, 3}, &point);
  EXPECT_FALSE(isBoxEmpty(point));
  EXPECT_TRUE(boxHasNoArea(point));

  BoundingBox unit{0, 1, 0, 1};
  transformBox(turn, unit, &out);
  expectBox(out, 4, 5, 6, 7);
  inverseTransformBox(turn, out, &out);
  expectBox(out, 0, 1, 0, 1);
  growBox(unit, -0.25f, &out);
  expectBox(out, 0.25f, 0.75f, 0.25f, 0.75f);
}

TEST(Boxes, UnionTakesTheOuterValuesWithNoTestForEmptiness) {
  const BoundingBox box{1, 4, 2, 5};
  BoundingBox target = box;
  unionBox(emptyBox(), &target);  // the empty box changes nothing
  EXPECT_TRUE(boxesIdentical(target, box));
  target = emptyBox();
  unionBox(box, &target);  // the empty box takes the other's values
  EXPECT_TRUE(boxesIdentical(target, box));
  unionBox(BoundingBox{10, 12, -3, -1}, &target);  // apart: the box spanning both
  expectBox(target, 1, 12, -3, 5);
}

TEST(Boxes, ComparingAndOverlapping) {
  const BoundingBox a{0, 1, 0, 1};
  EXPECT_TRUE(boxesEqual(a, BoundingBox{0.004f, 1, 0, 1}));
  EXPECT_FALSE(boxesEqual(a, BoundingBox{0.006f, 1, 0, 1}));
  EXPECT_TRUE(boxesEqualWithin(a, BoundingBox{0.05f, 1, 0, 1}, 0.1f));
  const float nan = std::nanf("");
  EXPECT_FALSE(boxesIdentical(BoundingBox{nan, 1, 0, 1}, BoundingBox{nan, 1, 0, 1}));
  // Sharing an edge or a corner is no overlap.
  EXPECT_FALSE(boxesOverlap(a, BoundingBox{1, 2, 0, 1}));
  EXPECT_FALSE(boxesOverlap(a, BoundingBox{1, 2, 1, 2}));
  EXPECT_TRUE(boxesOverlap(a, BoundingBox{0.999f, 2, 0.5f, 2}));
}

TEST(Boxes, ArcsTakeTheQuadrantExtremesTheyPass) {
  struct Case {
    float start, sweep;
    float xmin, xmax, ymin, ymax;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {0, 2 * pi, -2, 2, -2, 2},                                    // full circle
      {0, pi / 2, 0, 2, 0, 2},                                      // from its ends alone
      {pi / 4, pi / 2, -1.41421f, 1.41421f, 1.41421f, 2},           // passes the top
      {pi / 4, pi, -2, 1.41421f, -1.41421f, 2},                     // top and left
      {2 * pi - 0.2f, 0.5f, 1.9107f, 2, -0.3973f, 0.5910f},         // passes the right
      {pi - 0.1f, 3 * pi / 2, -2, 1.99f, -2, 2},                    // left, bottom, right
  };
  for (const Case& c : cases) {
    BoundingBox b;
    segmentBox(testkit::arcGeometry({0.0f, 0.0f}, 2, c.start, c.sweep), &b);
    expectBox(b, c.xmin, c.xmax, c.ymin, c.ymax, 0.02f);
    // Stored clockwise, the same arc has the same box.
    SegmentGeom reversed = testkit::arcGeometry({0.0f, 0.0f}, 2, c.start + c.sweep, -c.sweep);
    BoundingBox r;
    segmentBox(reversed, &r);
    expectBox(r, b.xmin, b.xmax, b.ymin, b.ymax, 1e-4f);
  }
}

TEST(Boxes, BezierBoxesAndExtremePoints) {
  BezierItem z;
  z.start = {0, 0};
  z.control1 = {0, 10};
  z.control2 = {10, 10};
  z.end = {10, 0};
  BoundingBox b;
  bezierBox(z, &b);
  expectBox(b, 0, 10, 0, 7.5f);
  Point2D points[4];
  ASSERT_EQ(bezierExtremePoints(z, points), 1);
  EXPECT_NEAR(points[0].x, 5, testkit::kComputedTolerance);
  EXPECT_NEAR(points[0].y, 7.5f, testkit::kComputedTolerance);

  // An S curve bulging past both ends in x.
  z.control1 = {-10, 10};
  z.control2 = {20, -10};
  z.end = {10, 0};
  bezierBox(z, &b);
  EXPECT_LT(b.xmin, -2.0f);
  EXPECT_GT(b.xmax, 12.0f);
  int n = bezierExtremePoints(z, points);
  ASSERT_EQ(n, 4);
  EXPECT_NEAR(points[0].x, b.xmin, testkit::kChainedTolerance);  // ordered along the curve
  EXPECT_NEAR(points[3].x, b.xmax, testkit::kChainedTolerance);
}

TEST(Boxes, ItemBoxesByKind) {
  auto* arrow = newItemOf<ArrowItem>();
  arrow->start = {0, 0};
  arrow->end = {8, 0};
  arrow->size = 10;  // longer than the arrow allows: the head is 8 / 1.6
  BoundingBox b;
  itemBox(arrow, &b);
  expectBox(b, 0, 8, -0.24f * 5, 0.24f * 5);
  arrow->head = 4;
  itemBox(arrow, &b);
  EXPECT_NEAR(b.ymax, 0.42f * 5, testkit::kComputedTolerance);
  arrow->sweep = 3.14159265f;  // counterclockwise from the tail: a half circle below the chord
  itemBox(arrow, &b);
  EXPECT_NEAR(b.ymin, -4.0f, testkit::kChainedTolerance);

  auto* angle = newDimensionItem(ItemKind::Angle);
  angle->dimensionKind = 6;
  angle->placement.position = {0, 0};
  angle->points = {Point2D{0, 0}, Point2D{0, 1}, Point2D{5, 0}, Point2D{5, 1}};  // parallel legs
  itemBox(angle, &b);
  EXPECT_FALSE(isBoxEmpty(b));
  EXPECT_NEAR(b.xmax, 5.0f, testkit::kComputedTolerance);

  auto* text = newItemOf<TextItem>();
  text->justification = 4;
  text->placement = TextPlacement{1.0f, 0, 0, Point2D{10, 20}, 6.0f, 2.0f};
  itemBox(text, &b);
  expectBox(b, 7, 13, 19, 21);
  itemBoxOf(nullptr, text, false, &b);
  expectBox(b, 7.42f, 12.58f, 19.42f, 20.58f);

  auto* con = newItemOf<ConItem>();
  auto* mask = newItemOf<MaskItem>();
  con->next = mask;
  itemListBox(con, &b);
  EXPECT_TRUE(boxesIdentical(b, emptyBox()));
  itemListBox(nullptr, &b);
  EXPECT_TRUE(boxesIdentical(b, emptyBox()));
  arrow->sweep = 0.0f;
  mask->next = text;
  text->next = arrow;
  itemListBox(con, &b);
  expectBox(b, 0, 13, -0.42f * 5, 21);
  transformedListBox(con, Transform2D{100, 0, 1, 0, 0, 1}, &b);
  expectBox(b, 100, 113, -0.42f * 5, 21);
  EXPECT_EQ(text->placement.position.x, 10.0f);  // the list itself is unchanged
  Item* list = con;
  freeItemList(&list);
  Item* dim = angle;
  freeItem(&dim);
}

TEST(Boxes, ADimensionTextIsBoxedAsItIsRead) {
  // A distance along x with its text laid along the dimension line: placed
  // beside the line (placement 1) the text stands on its position; centred
  // (placement 0) it is boxed about it.
  auto* dim = newDimensionItem(ItemKind::Distance);
  dim->dimensionKind = 5;
  dim->points = {Point2D{0, 0}, Point2D{100, 0}, Point2D{0, -10}, Point2D{100, -10}};
  dim->placement = TextPlacement{2.0f, 0, 0, Point2D{50, 5}, 20.0f, 4.0f};
  dim->settings[2] = 1;
  BoundingBox b;
  itemBox(dim, &b);
  EXPECT_NEAR(b.ymax, 9.0f, testkit::kComputedTolerance);  // bottom-centre: the block lies above (50, 5)
  dim->settings[2] = 0;
  itemBox(dim, &b);
  EXPECT_NEAR(b.ymax, 7.0f, testkit::kComputedTolerance);  // centred on (50, 5)
  Item* item = dim;
  freeItem(&item);
}

TEST(Boxes, SectionNodesWidenByTheirMargin) {
  ItemTreeNode node;
  node.box = BoundingBox{0, 10, 0, 10};
  SectionRecord record;
  record.margin = 2;
  record.marginMode = 11;
  node.record = &record;
  BoundingBox b;
  sectionNodeBox(&node, &b);
  expectBox(b, -2, 12, -2, 12);
  record.marginMode = 10;  // last digit 0: no margin
  sectionNodeBox(&node, &b);
  expectBox(b, 0, 10, 0, 10);
  record.marginMode = -11;
  sectionNodeBox(&node, &b);
  expectBox(b, 0, 10, 0, 10);
  node.record = nullptr;
}

}  // namespace box_test
}  // namespace
}  // namespace engine
