// Stretching items by one end and sliding the ends of distance dimensions.
#include "engine/dimensions/stretching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/dimensions/dimension_text.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace stretching_test {

using testing_text::makeDimension;

// The far end stays fixed and the shape follows the moved one. None of these kinds needs a
// workspace here, so null is passed.
TEST(Stretching, LinesArcsAndBeziersFollowTheMovedEnd) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  stretchItemStart(nullptr, {0, 5}, *line);
  testkit::expectNear(line->geometry.start, {0, 5}, testkit::kComputedTolerance);
  testkit::expectNear(line->geometry.end, {10, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(line->geometry.length, std::sqrt(125.0f), testkit::kComputedTolerance);

  // The counterclockwise quarter arc about the origin from (10, 0) to
  // (0, 10), its start taken to (20, 0): k = 1.5, h = -0.5.
  ItemPtrOf<LineItem> arc(newItemOf<LineItem>());
  SegmentGeom& g = arc->geometry;
  g.centre = {0, 0};
  g.radius = 10;
  g.start = {10, 0};
  g.end = {0, 10};
  g.sweep = kQuarterTurn;
  g.length = 10 * kQuarterTurn;
  // The chord grows from 14.142 to 22.361, a factor of 1.5811, and the radius grows with it from
  // 10 to 15.811. The sweep is kept, so the arc stays a quarter, and the new centre (5, -5) is
  // equally far from (20, 0) and (0, 10).
  stretchItemStart(nullptr, {20, 0}, *arc);
  testkit::expectNear(g.centre, {5, -5}, testkit::kComputedTolerance);
  EXPECT_NEAR(g.radius, 15.811388f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(g.sweep, kQuarterTurn);
  EXPECT_NEAR(g.length, 15.811388f * kQuarterTurn, testkit::kChainedTolerance);
  testkit::expectNear(g.end, {0, 10}, testkit::kComputedTolerance);

  ItemPtrOf<BezierItem> curve(newItemOf<BezierItem>());
  curve->start = {0, 0};
  curve->control1 = {1, 0};
  curve->control2 = {2, 0};
  curve->end = {3, 0};
  // The start moves up by 3 and the control points follow by two thirds and one third, 2 and 1,
  // while the end stays.
  stretchItemStart(nullptr, {0, 3}, *curve);
  testkit::expectNear(curve->start, {0, 3}, testkit::kComputedTolerance);
  testkit::expectNear(curve->control1, {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(curve->control2, {2, 1}, testkit::kComputedTolerance);
  testkit::expectNear(curve->end, {3, 0}, testkit::kComputedTolerance);

  ItemPtrOf<ArrowItem> arrow(newItemOf<ArrowItem>());
  arrow->end = {5, 5};
  stretchItemStart(nullptr, {1, 2}, *arrow);
  testkit::expectNear(arrow->start, {1, 2}, testkit::kComputedTolerance);

  // Ends within 0.001 of each other: nothing to stretch.
  ItemPtrOf<LineItem> dot(makeLine({0, 0}, {0.0005f, 0}));
  stretchItemStart(nullptr, {4, 4}, *dot);
  testkit::expectNear(dot->geometry.start, {0, 0}, testkit::kComputedTolerance);
  // A text has no end to pull, so the call leaves it where it is.
  TextItem text;
  text.kind = ItemKind::Text;
  text.placement.position = {1, 1};
  stretchItemStart(nullptr, {4, 4}, text);
  testkit::expectNear(text.placement.position, {1, 1}, testkit::kComputedTolerance);
}

// Only the part of the move along the measuring line counts: (10, 7) shifts the first point by 10,
// and (0, 4) shifts nothing. A text between the points keeps its share of the length, so 25 of 50
// becomes 10 + 20 = 30 on the new length of 40. A text outside keeps its distance to the nearer
// point: at -5 it goes to 5 with the first point, and at 60 it stays, as the second point did not
// move.
TEST(Stretching, DistanceDimensionsSlideAlongTheirMeasuringLine) {
  testing_text::Workspace w;
  const struct {
    const char* name;
    bool second;   // slide the second point by the vector, else stretch the first to it
    Point2D move;
    Point2D text;  // the text's place before
    Point2D first;
    Point2D second_;
    Point2D textAfter;
    const char* shown;
  } cases[] = {
      {"first point, text between", false, {10, 7}, {25, 0}, {10, 0}, {50, 0}, {30, 0}, "40"},
      {"first point, text before it", false, {10, 7}, {-5, 0}, {10, 0}, {50, 0}, {5, 0}, "40"},
      {"first point, text beyond the second", false, {10, 7}, {60, 0}, {10, 0}, {50, 0}, {60, 0}, "40"},
      {"second point, text between", true, {5, 3}, {25, 0}, {0, 0}, {55, 0}, {27.5f, 0}, "55"},
      {"second point, text at it", true, {5, 3}, {50, 0}, {0, 0}, {55, 0}, {55, 0}, "55"},
      {"second point, text at the first", true, {5, 3}, {0, 0}, {0, 0}, {55, 0}, {0, 0}, "55"},
      {"across the measuring line", true, {0, 4}, {25, 0}, {0, 0}, {50, 0}, {25, 0}, "50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DimensionItem dim = makeDimension(5, {0, 0}, {50, 0}, {0, -10}, {50, -10}, c.text, "{V}");
    dim.value = 50.0f;
    // The slide takes a vector and the stretch takes a target point. The first point lies at the
    // origin, so the same numbers can serve for both.
    if (c.second) slideDistanceDimensionEnd(&w.ws, c.move, dim);
    else stretchItemStart(&w.ws, c.move, dim);
    testkit::expectNear(dim.points[0], c.first, testkit::kComputedTolerance);
    testkit::expectNear(dim.points[1], c.second_, testkit::kComputedTolerance);
    // Each dimension-line point moves with its defining point.
    testkit::expectNear(dim.points[2], {c.first.x, -10}, testkit::kComputedTolerance);
    testkit::expectNear(dim.points[3], {c.second_.x, -10}, testkit::kComputedTolerance);
    testkit::expectNear(dim.placement.position, c.textAfter, testkit::kComputedTolerance);
    // The value was set to 50 by hand and has to be measured again from the moved points, since
    // the text shows it through its {V} field.
    EXPECT_NEAR(dim.value, c.second_.x - c.first.x, testkit::kComputedTolerance);
    std::string shown;
    expandValueField(&w.ws, dim, shown);
    EXPECT_EQ(shown, c.shown);
    EXPECT_GT(dim.placement.width, 0.0f);
    // Sliding and expanding the text must leave no error code in the shared status.
    EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  }
}

}  // namespace stretching_test
}  // namespace
}  // namespace engine
