// Points added to a built point box tree, and the fold fault when its room
// runs out; the piece counts of arcs for a step, and their guard against a
// step or tolerance of 0.
#include "fold/outlines/point_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "fold/model/fold_check.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/outlines/loop_merging.h"
#include "fold/solids/solid_profile.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace point_index_test {

using engine::Point2D;

struct Index {
  std::vector<Point2D> points;
  PointBoxTree tree;
  Index(std::vector<Point2D> p, int32_t pointRoom, int32_t nodeRoom) : points(std::move(p)) {
    buildPointBoxTree(points.data(), static_cast<int32_t>(points.size()), &tree);
    makePointIndexGrowable(&tree, pointRoom, nodeRoom);
  }
  const PointBoxNode& node(int32_t i) const { return tree.nodes[size_t(i)]; }
  int32_t find(Point2D p) const {
    int32_t first = -1, second = -1;
    searchPointBoxTree(tree, tree.root, p, false, &first, &second);
    return first;
  }
};

TEST(PointIndex, APointNearALeafSplitsThatLeaf) {
  // Leaves of (0, 0) and (10, 0), boxes grown by 0.005. (0.001, 0) grows the
  // first leaf's box by nothing and the second's by about 0.1; the children
  // and the point span no more than the children alone (10.02 against
  // 1.7 x 10.02), so the point goes below the first leaf, which splits.
  Index index({{0, 0}, {10, 0}}, 8, 16);
  const int32_t root = index.tree.root;
  const int32_t first = index.node(root).first;
  EXPECT_EQ(addIndexedPoint(&index.tree, {0.001f, 0.0f}), 2);
  EXPECT_EQ(index.tree.pointCount, 3);
  EXPECT_EQ(index.node(root).count, 3);
  const PointBoxNode& split = index.node(first);
  EXPECT_EQ(split.point, -1);
  EXPECT_EQ(split.count, 2);
  EXPECT_EQ(index.node(split.first).point, 0);
  EXPECT_EQ(index.node(split.second).point, 2);
  EXPECT_FLOAT_EQ(index.node(split.second).box.xmax, 0.006f);
  EXPECT_EQ(index.find({10, 0}), 1);
}

TEST(PointIndex, AFarPointSplitsTheNodeItReaches) {
  // (0, 0) and (1, 0) span 1.02 of half perimeter; with (100, 0) more than
  // 1.7 times that: the root moves to a new slot below a new root pair.
  Index index({{0, 0}, {1, 0}}, 8, 16);
  const int32_t root = index.tree.root;
  EXPECT_EQ(addIndexedPoint(&index.tree, {100, 0}), 2);
  const PointBoxNode& top = index.node(root);
  EXPECT_EQ(top.count, 3);
  EXPECT_EQ(index.node(top.first).count, 2);
  EXPECT_EQ(index.node(top.second).point, 2);
  EXPECT_FLOAT_EQ(top.box.xmax, 100.005f);
  EXPECT_EQ(index.find({100, 0}), 2);
  EXPECT_EQ(index.find({1, 0}), 1);
  // An empty tree takes its first point as its root leaf.
  Index empty({}, 4, 8);
  EXPECT_EQ(addIndexedPoint(&empty.tree, {3, 4}), 0);
  EXPECT_EQ(empty.find({3, 4}), 0);
}

TEST(PointIndex, RunningOutOfRoomIsTheFoldFault) {
  struct Case {
    int32_t pointRoom, nodeRoom;
    const char* label;
  };
  // Two points and three nodes held: a third point needs point room 4 and
  // two more nodes below a room of 6.
  const Case cases[] = {{3, 16, "maxpt"}, {8, 4, "addcoordn"}, {8, 2, "addcoord"}};
  for (const Case& c : cases) {
    Index index({{0, 0}, {10, 0}}, c.pointRoom, c.nodeRoom);
    try {
      addIndexedPoint(&index.tree, {0.001f, 0.0f});
      ADD_FAILURE() << c.label;
    } catch (const FoldFault& fault) {
      EXPECT_STREQ(fault.label(), c.label);
      EXPECT_EQ(fault.code(), kFoldFaultCode);
    }
    EXPECT_EQ(index.tree.pointCount, 2) << c.label;
  }
  Index roomy({{0, 0}, {10, 0}}, 4, 6);
  EXPECT_EQ(addIndexedPoint(&roomy.tree, {0.001f, 0.0f}), 2);
}

TEST(ArcPiecesForAStep, WorkedByHandAndGuardedAgainstAZeroStep) {
  // Radius 10, step 0.5, a quarter turn: 1 + floor((sqrt(20) + 0.3) x pi / 2)
  // = 1 + floor(7.496) = 8; radius 0.1 is always one piece.
  engine::Item* quarter = testkit::arc({0, 0}, 10.0f, 0.0f, 1.5707963f);
  engine::Item* tiny = testkit::arc({0, 0}, 0.1f, 0.0f, 3.0f);
  engine::Item* straight = testkit::line({0, 0}, {5, 0});
  EXPECT_EQ(arcPiecesForStep(0.5f, quarter), 8);
  EXPECT_EQ(arcPieceCountByStep(0.5f, quarter), 8);
  EXPECT_EQ(arcPiecesForStep(0.5f, tiny), 1);
  EXPECT_EQ(arcPieceCount(true, 0.5f, tiny), 1);
  EXPECT_EQ(arcPieceCountByStep(0.5f, straight), 1);
  // A step or tolerance of 0 would count without end.
  EXPECT_THROW(arcPieceCountByStep(0.0f, quarter), FoldFault);
  engine::BezierItem* curve = testkit::bezier({0, 0}, {1, 2}, {3, 2}, {4, 0});
  EXPECT_THROW(bezierPieceCountFor(*curve, 0.0f), FoldFault);
  EXPECT_GE(bezierPieceCountFor(*curve, 0.25f), 1);
  for (engine::Item* item : {quarter, tiny, straight, static_cast<engine::Item*>(curve)}) engine::freeItem(&item);
}

}  // namespace point_index_test
}  // namespace
}  // namespace fold
