#include "engine/geometry/vertex_grid.h"

#include <gtest/gtest.h>

#include "engine/base/tolerances.h"

namespace {
namespace vertex_grid_test {

using engine::Point2D;
using engine::VertexGrid;

// The two rules of a match at the tolerance 0.005, on points placed by hand
// about a vertex at the origin; the second vertex made sits at (1, 1).
TEST(VertexGrid, PointsJoinTheFirstMatchingVertexByTheCallersRule) {
  struct Case {
    Point2D p;
    bool eachAxis, byDistance;  // joins the vertex at the origin
  };
  const Case cases[] = {
      {{0.0049f, 0.0f}, true, true},
      {{0.004f, 0.004f}, true, false},   // 0.0057 away: within 0.005 in x and in y only
      {{0.0051f, 0.0f}, false, false},
      {{-0.003f, 0.003f}, true, true},   // in a cell to the lower left
      {{0.0f, 0.0099f}, false, false},   // two cells up, nowhere near
  };
  for (const Case& c : cases) {
    for (const auto match : {VertexGrid::Match::EachAxis, VertexGrid::Match::Distance}) {
      VertexGrid grid(engine::kPointTolerance, match);
      ASSERT_EQ(grid.vertexAt({0, 0}), 0);
      ASSERT_EQ(grid.vertexAt({1, 1}), 1);
      const bool joins = match == VertexGrid::Match::EachAxis ? c.eachAxis : c.byDistance;
      EXPECT_EQ(grid.vertexAt(c.p), joins ? 0 : 2) << c.p.x << ", " << c.p.y;
      EXPECT_EQ(grid.points().size(), joins ? 2u : 3u);
      EXPECT_EQ(grid.vertexAt({1.002f, 0.998f}), 1);
    }
  }
  // Of two vertices a point matches, the one made first.
  VertexGrid grid(engine::kPointTolerance, VertexGrid::Match::Distance);
  (void)grid.vertexAt({0, 0});
  (void)grid.vertexAt({0.008f, 0});
  EXPECT_EQ(grid.vertexAt({0.004f, 0}), 0);
  grid.clear();
  EXPECT_TRUE(grid.points().empty());
  EXPECT_EQ(grid.vertexAt({0.008f, 0}), 0);
}

}  // namespace vertex_grid_test
}  // namespace
