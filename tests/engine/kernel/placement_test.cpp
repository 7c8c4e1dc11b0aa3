// Placing boxes, points beside paths and labels inside outlines.
#include "engine/kernel/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace placement_test {

TEST(Placement, BoxesOnTheGridAndFittingScales) {
  const BoundingBox p{0, 100, 0, 50};
  const BoundingBox q{0, 10, 0, 4};
  const struct {
    int code;
    Point2D want;
  } cases[] = {{1, {5, 41}}, {2, {5, 23}}, {3, {5, 5}}, {4, {45, 41}}, {5, {45, 23}}, {9, {85, 5}}};
  // Codes 1 to 3 run down the left column, 4 starts the next column at its top, and 9 is bottom
  // right. The point is where Q's origin goes: with margin 5, code 1 gives x 0 + 5 and y 50 - 5 -
  // 4 = 41, and code 5 centres Q at (100 - 10) / 2 = 45 and (50 - 4) / 2 = 23.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    testkit::expectNear(boxGridPoint(p, q, 0, 5, 1, false, c.code), c.want, testkit::kComputedTolerance);
  }
  // Turned a quarter turn Q covers x -4..0 and y 0..10.
  testkit::expectNear(boxGridPoint(p, q, kQuarterTurn, 5, 1, false, 1), {9, 35}, testkit::kComputedTolerance);
  const BoundingBox wide{0, 20, 0, 10};
  const BoundingBox square{0, 10, 0, 10};
  // The smaller of the two ratios wins: 20 / 10 = 2 across, 10 / 10 = 1 up, so 1.
  EXPECT_FLOAT_EQ(fitScaleIntoBox(wide, square, 0, 0), 1.0f);
  EXPECT_NEAR(fitScaleIntoBox(wide, square, kQuarterTurn, 0), 1.0f, testkit::kRoundingTolerance);
  // The margin comes off both sides of the outer box: (10 - 2 x 2) / 10 = 0.6 up, against 1.6
  // across.
  EXPECT_NEAR(fitScaleIntoBox(wide, square, 0, 2), 0.6f, testkit::kRoundingTolerance);
  EXPECT_NEAR(fitScaleIntoBox(wide, BoundingBox{0, 4, 1, 1}, 0, 0), 5.0f,
              testkit::kRoundingTolerance);  // a flat box counts as 0.005 high
}

TEST(Placement, PointsBesidePaths) {
  const SegmentGeom line = straightSegment({0, 0}, {10, 0});
  // The offset's x adds to the distance along the path, 2 + 3 = 5; its y goes to the left of the
  // direction of travel.
  testkit::expectNear(pointBesidePath({2, 1}, 3, line), {5, 1}, testkit::kComputedTolerance);
  SegmentGeom arc;
  arc.centre = {0, 0};
  arc.radius = 10;
  arc.start = {10, 0};
  arc.end = {0, 10};
  arc.sweep = kQuarterTurn;
  arc.length = 10 * kQuarterTurn;
  // A counterclockwise arc has its centre on the left, so an offset of 1 lands at radius 9.
  testkit::expectNear(pointBesidePath({0, 1}, 0, arc), {9, 0}, testkit::kComputedTolerance);
  ItemPtr up(makeLine({10, 0}, {10, 5}));
  // Within 0.002 of the joint the offset turns with the next item: left of a line going up is -x,
  // so x is 9.998 - 1.
  testkit::expectNear(pointBesidePathAtJoint({0, 1}, 9.998f, line, up.get()), {8.998f, 0},
                      testkit::kComputedTolerance);
  // With no next item, or well short of the joint, the line's own direction holds.
  testkit::expectNear(pointBesidePathAtJoint({0, 1}, 9.998f, line, nullptr), {9.998f, 1},
                      testkit::kComputedTolerance);
  testkit::expectNear(pointBesidePathAtJoint({0, 1}, 5, line, up.get()), {5, 1}, testkit::kComputedTolerance);

  TextPlacement text;
  text.size = 10;
  // The centre lies 0.5 and 0.45 of the size from the position, or 0.4 and 0.38 with the flag set.
  testkit::expectNear(textCellCentre(text, false), {5, 4.5f}, testkit::kComputedTolerance);
  testkit::expectNear(textCellCentre(text, true), {4, 3.8f}, testkit::kComputedTolerance);
  text.angle = kQuarterTurn;
  text.position = {1, 1};
  // The offset turns before the position is added: (5, 4.5) becomes (-4.5, 5), then (1, 1) is
  // added.
  testkit::expectNear(textCellCentre(text, false), {-3.5f, 6}, testkit::kComputedTolerance);
}

TEST(Placement, AnchorsMoveAndVerticalsMeetItems) {
  TextItem text;
  text.kind = ItemKind::Text;
  text.placement.position = {1, 2};
  moveItemAnchor({3, 4}, text);
  testkit::expectNear(text.placement.position, {4, 6}, testkit::kComputedTolerance);
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 10}));
  moveItemAnchor({3, 4}, *line);
  // A line is left where it was; the text above moved by the offset.
  testkit::expectNear(line->geometry.start, {0, 0}, testkit::kComputedTolerance);
  DimensionItem dim;
  dim.kind = ItemKind::Distance;
  moveItemAnchor({1, 1}, dim);
  testkit::expectNear(dim.points[0], {1, 1}, testkit::kComputedTolerance);

  Point2D t;
  ASSERT_TRUE(verticalHitOnItem(*line, 4, &t));
  // The result is the line's unit direction at x = 4, not the point (4, 4) where the vertical
  // meets it.
  testkit::expectNear(t, {0.70710677f, 0.70710677f}, testkit::kComputedTolerance);
  // The line ends at x = 10, so a vertical at 12 misses it.
  EXPECT_FALSE(verticalHitOnItem(*line, 12, &t));
}

TEST(Placement, LabelPlacesInsideOutlines) {
  testing::TreeWorkspace ws;
  const std::vector<Point2D> corners{{0, 0}, {40, 0}, {40, 6}, {0, 6}};
  ItemTreeNode* strip = ws.addSection("STRIP", 100);
  for (size_t i = 0; i < corners.size(); ++i) {
    // The modulo joins the last corner to the first, which closes the outline.
    LineItem* side = makeLine(corners[i], corners[(i + 1) % corners.size()]);
    side->number = int16_t(100 * (i + 1));
    ws.add(side, strip);
  }
  Point2D centre;
  // The bottom's spot has 1.3 of room; the ends turned upright 2.1.
  EXPECT_NEAR(findLabelPlace(strip, 2, &centre), kQuarterTurn, testkit::kRoundingTolerance);
  testkit::expectNear(centre, {35, 3}, testkit::kComputedTolerance);
  // Sides shorter than 0.7 of the label: an interior point, angle 0.
  ItemTreeNode* small = ws.addSection("SMALL", 200);
  const std::vector<Point2D> box{{50, 0}, {51, 0}, {51, 1}, {50, 1}};
  for (size_t i = 0; i < box.size(); ++i) {
    LineItem* side = makeLine(box[i], box[(i + 1) % box.size()]);
    side->number = int16_t(100 * (i + 1));
    ws.add(side, small);
  }
  // The limit is 0.7 x 4 = 2.8 and the sides are 1 long. The checks below ask only for a point
  // strictly inside, not a particular one.
  EXPECT_EQ(findLabelPlace(small, 4, &centre), 0.0f);
  EXPECT_GT(centre.x, 50.0f);
  EXPECT_LT(centre.x, 51.0f);
  EXPECT_GT(centre.y, 0.0f);
  EXPECT_LT(centre.y, 1.0f);
}

}  // namespace placement_test
}  // namespace
}  // namespace engine
