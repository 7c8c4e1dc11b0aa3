// Nicks spread along paths: corner clearances, closed loops, joints kept
// free and the pitch widened for lines that would hold too many. Positions
// are worked out by hand from the path lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/diemaking/nick_spreading.h"
#include "engine/geometry/item_list.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace nick_spreading_test {

// Straight lines through the points, in order.
ItemListPtr polyline(const std::vector<Point2D>& points) {
  Item* head = nullptr;
  Item** tail = &head;
  for (size_t i = 1; i < points.size(); ++i) {
    *tail = testkit::line(points[i - 1], points[i]);
    tail = &(*tail)->next;
  }
  return ItemListPtr(head);
}

TEST(NickSpreading, CornersOfARectangleStayClear) {
  const ItemListPtr rect = polyline({{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}});
  NickSpreadRequest request;
  request.width = 1;
  request.cornerClearance = 5;
  request.pitch = 6;
  NickSpread out;
  spreadNicksAlongPath(rect.get(), request, out);
  EXPECT_FLOAT_EQ(out.pathLength, 120.0f);
  ASSERT_GE(out.positions.size(), 8u);
  for (float x : out.positions)
    for (float corner : {0.0f, 40.0f, 60.0f, 100.0f, 120.0f}) EXPECT_GE(std::fabs(x - corner), 5.0f - 0.005f) << x;
  EXPECT_TRUE(std::is_sorted(out.positions.begin(), out.positions.end()));

  // Without a clearance the corners are not looked at: the loop is spread
  // evenly from half a pitch on.
  request.cornerClearance = 0;
  spreadNicksAlongPath(rect.get(), request, out);
  ASSERT_EQ(out.positions.size(), 20u);  // (120 - 6) / 6 + 1.5 -> 20 groups
  for (size_t i = 0; i < out.positions.size(); ++i) EXPECT_NEAR(out.positions[i], 3.0f + 6.0f * float(i), 0.005f);
}

TEST(NickSpreading, AJointBetweenItemsIsLeftFreeOnRequest) {
  // Two lines of 10; pitch 10 puts the middle group on the joint at 10.
  const ItemListPtr path = polyline({{0, 0}, {10, 0}, {20, 0}});
  NickSpreadRequest request;
  request.width = 2;
  request.pitch = 10;
  NickSpread out;
  spreadNicksAlongPath(path.get(), request, out);
  ASSERT_EQ(out.positions.size(), 1u);
  EXPECT_NEAR(out.positions[0], 10.0f, 0.005f);
  request.avoidJoints = true;
  spreadNicksAlongPath(path.get(), request, out);
  ASSERT_EQ(out.positions.size(), 1u);
  EXPECT_NEAR(out.positions[0], 9.0f, 0.005f);  // wholly before the joint
}

TEST(NickSpreading, ALineNeverTakesTooManyNicks) {
  const ItemListPtr path = polyline({{0, 0}, {1000, 0}});
  NickSpreadRequest request;
  request.width = 0.5f;
  NickSpread out;
  EXPECT_TRUE(spreadNicksAlongPath(path.get(), request, out));
  EXPECT_TRUE(out.widened);
  EXPECT_LE(out.positions.size(), 118u);
  EXPECT_GT(out.positions.size(), 60u);
}

TEST(NickSpreading, ZonesMergeWhereTheyTouch) {
  std::vector<PathZone> zones;
  EXPECT_EQ(addCornerZone(10, 10, 2, zones), 0);
  EXPECT_EQ(addCornerZone(30, 30, 2, zones), 1);
  EXPECT_EQ(addCornerZone(13, 27, 1, zones), 0);  // 12..28 touches both
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_FLOAT_EQ(zones[0].start, 8.0f);
  EXPECT_FLOAT_EQ(zones[0].end, 32.0f);
}

}  // namespace nick_spreading_test
}  // namespace
}  // namespace engine
