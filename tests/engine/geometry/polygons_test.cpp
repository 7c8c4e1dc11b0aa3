#include "engine/geometry/polygons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
namespace polygons_test {

using engine::Point2D;

// An L of side 4 with the square (2..4, 2..4) cut away, counterclockwise;
// the answers are read off the drawing.
TEST(Polygons, PointInPolygonByTheEvenOddRule) {
  const std::vector<Point2D> l = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  std::vector<Point2D> clockwise(l.rbegin(), l.rend());
  struct Case {
    Point2D p;
    bool inside;
  };
  const Case cases[] = {
      {{1, 1}, true},    {{3, 1}, true},   {{1, 3}, true},  {{3, 3}, false},  // in the notch
      {{5, 1}, false},   {{-1, 1}, false}, {{1, 5}, false}, {{1, -1}, false},
      {{1, 2}, true},     // level with a vertex: the edge above counts once
      {{0.5f, 0}, true},  // on the lower edge, which is level and so never crossed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::pointInPolygon(l, c.p), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(engine::pointInPolygon(clockwise, c.p), c.inside) << "clockwise " << c.p.x << ", " << c.p.y;
  }
  // Fewer than three vertices hold nothing.
  const std::vector<Point2D> two = {{0, 0}, {4, 4}};
  EXPECT_FALSE(engine::pointInPolygon(two, {1, 2}));
  EXPECT_FALSE(engine::pointInPolygon({}, {0, 0}));
}

}  // namespace polygons_test
}  // namespace
