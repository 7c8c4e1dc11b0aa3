// Frames on faces and the small searches: point-index lookups, items kept
// on mesh points, the farthest ray crossing and the nearest chain.
#include "fold/faces/face_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context/cursor.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/loop_merging.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace face_frames_test {

using engine::Point2D;

TEST(FaceFrames, FlatFacesKeepTheirFrameAndPointFramesSitOnTheFace) {
  Face face;
  face.frame = engine::Frame3D{};
  face.frame.translation = {1, 2, 3};
  engine::Frame3D frame;
  faceLocalFrame(nullptr, &face, {0, 0, -1}, &frame);
  EXPECT_EQ(frame.translation.x, 1.0f);
  EXPECT_EQ(frame.translation.z, 3.0f);
  frameAtFacePoint(nullptr, &face, {3, 4}, &frame);
  EXPECT_NEAR(frame.translation.x, 4.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(frame.translation.y, 6.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(frame.translation.z, 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(frame.rotation[0][0], 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(frame.rotation[2][2], -1.0f,
              testkit::kRoundingTolerance);  // the face normal, (0, 0, -1) on a flat face
}

TEST(PointIndex, LookupsAndItemsOnMeshPoints) {
  const Point2D points[5] = {{0, 0}, {10, 0}, {5, 0}, {10, 10}, {5, 0}};
  PointBoxTree index;
  buildPointBoxTree(points, 5, &index);
  EXPECT_EQ(findPointIndex(index, {10, 10}), 3);
  EXPECT_EQ(findPointIndex(index, {7, 7}), -1);
  int32_t second = 0;
  EXPECT_EQ(findPointIndexPair(index, {5, 0}, &second), 2);
  EXPECT_EQ(second, 4);
  // (0,0)-(10,0) has its middle on a mesh point; (10,0)-(10,10) does not.
  engine::Item* list = engine::makeLine({0, 0}, {10, 0});
  engine::appendItem(&list, engine::makeLine({10, 0}, {10, 10}));
  keepItemsOnIndexedPoints(index, &list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_NEAR(engine::asLine(list)->geometry.end.x, 10.0f, testkit::kRoundingTolerance);
  engine::freeItemList(&list);
}

TEST(RaysAndChains, FarthestHitAndNearestChain) {
  engine::Item* list = engine::makeLine({8, 0}, {8, 10});
  engine::appendItem(&list, engine::makeLine({12, 0}, {12, 10}));
  const Point2D hit = farthestRayHit(list, {5, 5}, {6, 5});
  EXPECT_NEAR(hit.x, 12.0f, engine::kPointTolerance);
  const Point2D none = farthestRayHit(list, {6, 5}, {5, 5});  // pointing away
  EXPECT_NEAR(none.x, 5.0f, engine::kPointTolerance);

  engine::Chain* near = engine::newChain();
  near->items = engine::makeLine({0, 12}, {20, 12});
  engine::Chain* far = engine::newChain();
  far->items = engine::makeLine({0, 40}, {20, 40});
  far->next = near;
  engine::Item* base = engine::makeLine({0, 0}, {20, 0});
  EXPECT_EQ(nearestChainWithin(base, far), near);
  EXPECT_EQ(nearestChainWithin(base, far->next->next), nullptr);
  engine::Item* high = engine::makeLine({0, 30}, {20, 30});
  EXPECT_EQ(nearestChainWithin(high, near), nullptr);  // 18 away
  engine::freeChainList(far);
  engine::freeItemList(&base);
  engine::freeItemList(&high);
  engine::freeItemList(&list);
}

TEST(BendNormals, RepairedAcrossTheBend) {
  // Bend points along x; the reference normal up the z axis.
  const engine::Point3D up{0, 0, 1};
  struct Case {
    const char* name;
    engine::Point3D first, second;
    engine::Point3D wantFirst, wantSecond;
  };
  const std::vector<Case> cases = {
      // Neither sound: N1 = unit(up x d) = (0, 1, 0), N2 = -N1.
      {"neither", {0, 0, 0}, {0.1f, 0, 0}, {0, 1, 0}, {0, -1, 0}},
      // The second sound (0, 0.6, 0.8): N1 = unit(d x unit(d x N2)) = -(0, 0.6, 0.8).
      {"second", {0, 0, 0}, {0, 0.6f, 0.8f}, {0, -0.6f, -0.8f}, {0, 0.6f, 0.8f}},
      // Both sound but a rib direction not: the normals stay.
      {"ribs", {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int32_t counts[1] = {3};
    Fold fold;
    fold.bendData = newBendData(1, counts);
    BendEnd& end = fold.bendData->ends[0];
    for (int i = 0; i < 3; ++i) {
      end.points[i].position3D = {float(i) * 5.0f, 0, 0};
      end.points[i].normalFirst = k.first;
      end.points[i].normalSecond = k.second;
      end.points[i].ribFirst = {0, 1};
      end.points[i].ribSecond = {0, std::string(k.name) == "ribs" ? 0.5f : -1.0f};
    }
    repairBendNormals(up, &fold);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(end.points[i].normalFirst.y, k.wantFirst.y, testkit::kRoundingTolerance);
      EXPECT_NEAR(end.points[i].normalFirst.z, k.wantFirst.z, testkit::kRoundingTolerance);
      EXPECT_NEAR(end.points[i].normalSecond.y, k.wantSecond.y, testkit::kRoundingTolerance);
      EXPECT_NEAR(end.points[i].normalSecond.z, k.wantSecond.z, testkit::kRoundingTolerance);
    }
    freeBendData(&fold.bendData);
  }
}

TEST(DesignLineUnder, CreasesAndBevelsButNotOtherLines) {
  engine::testing::TreeWorkspace ws;
  auto add = [&](Point2D p, Point2D q, int16_t type) {
    engine::LineItem* l = engine::makeLine(p, q);
    l->typeCode = type;
    ws.add(l);
    return l;
  };
  const engine::LineItem* crease = add({0, 0}, {100, 0}, 2);
  add({0, 20}, {100, 20}, 20);
  add({30, 40}, {40, 40}, 1);  // covers 40 % (x = 36) but not 60 % (x = 44) of the probe below
  engine::ItemListPtr onCrease(engine::makeLine({20, 0}, {60, 0}));
  engine::ItemListPtr onOther(engine::makeLine({20, 20}, {60, 20}));
  engine::ItemListPtr onHalf(engine::makeLine({20, 40}, {60, 40}));
  EXPECT_EQ(findDesignLineUnder(&ws.workspace, onCrease.get()), crease);
  EXPECT_EQ(findDesignLineUnder(&ws.workspace, onOther.get()), nullptr);
  EXPECT_EQ(findDesignLineUnder(&ws.workspace, onHalf.get()), nullptr);
}

TEST(FoldLinePoints, TheShorterWayTowardsTheFoldLine) {
  // A closed square 0..10 run counterclockwise; the fold line y = -5 below
  // it. From (10, 6) the shorter way to the bottom runs down the right side.
  engine::Item* square = nullptr;
  const Point2D c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int k = 0; k < 4; ++k) engine::appendItem(&square, engine::makeLine(c[k], c[(k + 1) % 4]));
  Fold fold;
  fold.start = {-20, -5};
  fold.end = {20, -5};
  FoldLinePoints points;
  pointsTowardFoldLine(square, fold, {10, 6}, &points);
  ASSERT_GE(points.count, 2);
  EXPECT_NEAR(points.points[0].y, 6.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(points.points[1].x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(points.points[1].y, 0.0f, testkit::kComputedTolerance);
  // Limit 0.6 x 11 + 0.4 x 5 = 8.6 from the line: (10, 0) at 5 is the last.
  EXPECT_EQ(points.count, 2);
  engine::freeItemList(&square);
}

}  // namespace face_frames_test
}  // namespace
}  // namespace fold
