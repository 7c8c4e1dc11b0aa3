// One stretch record applied to its item by the lasso move.
#include "engine/item_commands/lasso_stretch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/line_items.h"

namespace engine {
namespace {

constexpr float kNear = 0.005f;

struct OwnedLine {
  LineItem* line;
  explicit OwnedLine(LineItem* l) : line(l) {}
  ~OwnedLine() {
    Item* item = line;
    freeItem(&item);
  }
};

TEST(StretchItemToPoints, AWholeMoveTakesTheRecordsPointsAndADegenerateLineCollapses) {
  const Transform2D shift{10, 0, 1, 0, 0, 1};
  OwnedLine a(makeLine({0, 0}, {5, 0}));
  StretchRecord record{a.line, nullptr, {10, 0}, {15, 2}};
  stretchItemToPoints(nullptr, shift, kStretchWhole, 1, record, a.line);
  EXPECT_NEAR(a.line->geometry.start.x, 10, kNear);
  EXPECT_NEAR(a.line->geometry.end.x, 15, kNear);
  EXPECT_NEAR(a.line->geometry.end.y, 2, kNear);
  EXPECT_NEAR(a.line->geometry.length, std::hypot(5.0f, 2.0f), kNear);

  OwnedLine dot(makeLine({1, 1}, {1.001f, 1}));
  StretchRecord onto{dot.line, nullptr, {30, 30}, {40, 40}};
  stretchItemToPoints(nullptr, shift, kStretchWhole, 1, onto, dot.line);
  EXPECT_NEAR(dot.line->geometry.start.x, 30, kNear);
  EXPECT_NEAR(dot.line->geometry.end.x, 30, kNear);
  EXPECT_NEAR(dot.line->geometry.end.y, 30, kNear);
}

TEST(StretchItemToPoints, OneEndMovesAndTheOtherStays) {
  const Transform2D shift{0, 3, 1, 0, 0, 1};
  OwnedLine a(makeLine({0, 0}, {10, 0}));
  StretchRecord start{a.line, nullptr, {0, 3}, {10, 0}};
  stretchItemToPoints(nullptr, shift, kStretchStart, 1, start, a.line);
  EXPECT_NEAR(a.line->geometry.start.y, 3, kNear);
  EXPECT_NEAR(a.line->geometry.end.x, 10, kNear);
  EXPECT_NEAR(a.line->geometry.end.y, 0, kNear);
  StretchRecord end{a.line, nullptr, {0, 3}, {10, 3}};
  stretchItemToPoints(nullptr, shift, kStretchEnd, 1, end, a.line);
  EXPECT_NEAR(a.line->geometry.start.y, 3, kNear);
  EXPECT_NEAR(a.line->geometry.end.y, 3, kNear);
}

// A counterclockwise quarter arc round the origin, radius 10, from (10, 0)
// to (0, 10); its end is pulled out to (0, 12).
TEST(StretchItemToPoints, WithKeepTwoAnArcKeepsBulgingToTheSameSide) {
  auto* arc = newItemOf<LineItem>();
  OwnedLine owned(arc);
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.centre = {0, 0};
  arc->geometry.radius = 10;
  arc->geometry.sweep = 1.5707964f;
  arc->geometry.length = 15.707964f;
  StretchRecord record{arc, nullptr, {10, 0}, {0, 12}};
  stretchItemToPoints(nullptr, Transform2D{0, 2, 1, 0, 0, 1}, kStretchEnd, 2, record, arc);
  const SegmentGeom& g = arc->geometry;
  EXPECT_NEAR(g.end.y, 12, kNear);
  EXPECT_NEAR(g.start.x, 10, kNear);
  // The centre is equidistant from both ends and the arc still turns
  // counterclockwise by less than half a turn.
  const float r1 = std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y);
  const float r2 = std::hypot(g.end.x - g.centre.x, g.end.y - g.centre.y);
  EXPECT_NEAR(r1, r2, kNear);
  EXPECT_NEAR(g.radius, r1, kNear);
  EXPECT_GT(g.sweep, 0.0f);
  EXPECT_LT(g.sweep, 3.1415927f);
  // The middle of the arc lies right of the chord from start to end, as the
  // counterclockwise arc's did before (its middle (7.07, 7.07)).
  const float mid = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x) + g.sweep / 2;
  const float mx = g.centre.x + g.radius * std::cos(mid), my = g.centre.y + g.radius * std::sin(mid);
  const float cross = (g.end.x - g.start.x) * (my - g.start.y) - (g.end.y - g.start.y) * (mx - g.start.x);
  EXPECT_LT(cross, 0.0f);
}

}  // namespace
}  // namespace engine
