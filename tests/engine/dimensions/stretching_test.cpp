// Stretching items by one end and sliding the ends of distance dimensions.
#include "engine/dimensions/stretching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/dimensions/dimension_text.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/session/engine_globals.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {

using testing_text::makeDimension;

void expectPoint(Point2D p, Point2D q, float tolerance = 1e-4f) {
  EXPECT_NEAR(p.x, q.x, tolerance);
  EXPECT_NEAR(p.y, q.y, tolerance);
}

TEST(Stretching, LinesArcsAndBeziersFollowTheMovedEnd) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  stretchItemStart(nullptr, {0, 5}, *line);
  expectPoint(line->geometry.start, {0, 5});
  expectPoint(line->geometry.end, {10, 0});
  EXPECT_NEAR(line->geometry.length, std::sqrt(125.0f), 1e-4f);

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
  stretchItemStart(nullptr, {20, 0}, *arc);
  expectPoint(g.centre, {5, -5});
  EXPECT_NEAR(g.radius, 15.811388f, 1e-4f);
  EXPECT_FLOAT_EQ(g.sweep, kQuarterTurn);
  EXPECT_NEAR(g.length, 15.811388f * kQuarterTurn, 1e-3f);
  expectPoint(g.end, {0, 10});

  ItemPtrOf<BezierItem> curve(newItemOf<BezierItem>());
  curve->start = {0, 0};
  curve->control1 = {1, 0};
  curve->control2 = {2, 0};
  curve->end = {3, 0};
  stretchItemStart(nullptr, {0, 3}, *curve);
  expectPoint(curve->start, {0, 3});
  expectPoint(curve->control1, {1, 2});
  expectPoint(curve->control2, {2, 1});
  expectPoint(curve->end, {3, 0});

  ItemPtrOf<ArrowItem> arrow(newItemOf<ArrowItem>());
  arrow->end = {5, 5};
  stretchItemStart(nullptr, {1, 2}, *arrow);
  expectPoint(arrow->start, {1, 2});

  // Ends within 0.001 of each other: nothing to stretch.
  ItemPtrOf<LineItem> dot(makeLine({0, 0}, {0.0005f, 0}));
  stretchItemStart(nullptr, {4, 4}, *dot);
  expectPoint(dot->geometry.start, {0, 0});
  TextItem text;
  text.kind = ItemKind::Text;
  text.placement.position = {1, 1};
  stretchItemStart(nullptr, {4, 4}, text);
  expectPoint(text.placement.position, {1, 1});
}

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
    if (c.second) slideDistanceDimensionEnd(&w.ws, c.move, dim);
    else stretchItemStart(&w.ws, c.move, dim);
    expectPoint(dim.points[0], c.first);
    expectPoint(dim.points[1], c.second_);
    // Each dimension-line point moves with its defining point.
    expectPoint(dim.points[2], {c.first.x, -10});
    expectPoint(dim.points[3], {c.second_.x, -10});
    expectPoint(dim.placement.position, c.textAfter);
    EXPECT_NEAR(dim.value, c.second_.x - c.first.x, 1e-4f);
    std::string shown;
    expandValueField(&w.ws, dim, shown);
    EXPECT_EQ(shown, c.shown);
    EXPECT_GT(dim.placement.width, 0.0f);
    EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  }
}

}  // namespace
}  // namespace engine
