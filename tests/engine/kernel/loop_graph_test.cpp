// The loop finders' graph: runs through vertices of degree 2 become one
// chain, items turned to run on; the leaving angle follows the rule the
// graph is made with. Angles are worked by hand.
#include "engine/kernel/loop_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace loop_graph_test {

constexpr float kQuarter = 1.5707964f;

struct Items {
  std::vector<Item*> items;
  ~Items() {
    for (Item*& item : items) freeItem(&item);
  }
};

TEST(LoopGraph, ARunThroughDegreeTwoVerticesIsOneChainTurnedToRunOn) {
  // (0,0)-(1,0), then a line stored backward (2,0)-(1,0), then up to (2,3).
  Items held{{testkit::line({0, 0}, {1, 0}), testkit::line({2, 0}, {1, 0}), testkit::line({2, 0}, {2, 3})}};
  LoopGraph graph(kPointTolerance, VertexGrid::Match::EachAxis);
  graph.build(held.items);
  ASSERT_EQ(graph.vertices.size(), 4u);
  ASSERT_EQ(graph.edges.size(), 2u);  // one edge, as twin half-edges
  ASSERT_EQ(graph.chains.size(), 1u);
  ASSERT_EQ(graph.chains[0].size(), 3u);
  testkit::expectNear(curveItemStart(*graph.chains[0][1]), {1, 0});  // turned round
  testkit::expectNear(graph.vertices[size_t(graph.edges[0].from)].p, {0, 0});
  testkit::expectNear(graph.vertices[size_t(graph.edges[0].to)].p, {2, 3});
  EXPECT_TRUE(graph.edges[1].reversed);
  EXPECT_NEAR(graph.length(0), 1 + 1 + 3, kPointTolerance);
  // Along +x out of (0,0), arriving upward; the twin leaves (2,3) downward.
  EXPECT_NEAR(graph.leavingAngle(0), 0.0f, 1e-5f);
  EXPECT_NEAR(graph.arrivingAngle(0), kQuarter, 1e-5f);
  EXPECT_NEAR(graph.leavingAngle(1), 3 * kQuarter, 1e-5f);
}

// Toward the far end of the first item: a line and an arc leaving one
// point with one tangent part by the arc's chord angle.
float chordAngle(const Item& first, bool reversed) {
  const Point2D a = reversed ? curveItemEnd(first) : curveItemStart(first);
  const Point2D b = reversed ? curveItemStart(first) : curveItemEnd(first);
  return std::atan2(b.y - a.y, b.x - a.x);
}

TEST(LoopGraph, TheLeavingAngleFollowsTheGraphsRule) {
  // A line along +x and a quarter arc about (0,2) leaving (0,0) the same way.
  for (const bool byChord : {false, true}) {
    SCOPED_TRACE(byChord ? "chord rule" : "tangent rule");
    Items held{{testkit::line({0, 0}, {4, 0}), testkit::arc({0, 2}, 2, -kQuarter, kQuarter)}};
    LoopGraph graph = byChord ? LoopGraph(kPointTolerance, VertexGrid::Match::Distance, chordAngle)
                              : LoopGraph(kPointTolerance, VertexGrid::Match::Distance);
    for (Item* item : held.items)
      graph.addEdge(graph.vertexAt(curveItemStart(*item)), graph.vertexAt(curveItemEnd(*item)), {item});
    ASSERT_EQ(graph.vertices.size(), 3u);
    EXPECT_NEAR(graph.leavingAngle(0), 0.0f, 1e-5f);
    if (byChord)
      EXPECT_NEAR(graph.leavingAngle(2), kQuarter / 2, 1e-5f);  // toward (2,2)
    else
      EXPECT_NEAR(graph.leavingAngle(2), 0.001f * kQuarter, 1e-4f);  // the tangent 0.001 in
  }
}

}  // namespace loop_graph_test
}  // namespace
}  // namespace engine
