// Frames on faces and the small searches: point-index lookups, items kept
// on mesh points, the farthest ray crossing and the nearest chain.
#include "fold/faces/face_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/faces/loop_merging.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

using engine::Point2D;

TEST(FaceFrames, FlatFacesKeepTheirFrameAndPointFramesSitOnTheFace) {
  Face face;
  face.frame = engine::Frame3D{};
  face.frame.translation = {1, 2, 3};
  engine::Frame3D frame;
  // The normal passed in is (0, 0, -1), yet the answer carries the face's own translation (1, 2,
  // 3): on this flat face the stored frame supplies the position.
  faceLocalFrame(nullptr, &face, {0, 0, -1}, &frame);
  EXPECT_EQ(frame.translation.x, 1.0f);
  EXPECT_EQ(frame.translation.z, 3.0f);
  // The point is given in the face's own coordinates and carried through its frame: (3, 4) plus
  // the translation (1, 2, 3) gives (4, 6, 3).
  frameAtFacePoint(nullptr, &face, {3, 4}, &frame);
  EXPECT_NEAR(frame.translation.x, 4.0f, 1e-5f);
  EXPECT_NEAR(frame.translation.y, 6.0f, 1e-5f);
  EXPECT_NEAR(frame.translation.z, 3.0f, 1e-5f);
  EXPECT_NEAR(frame.rotation[0][0], 1.0f, 1e-5f);
  EXPECT_NEAR(frame.rotation[2][2], -1.0f, 1e-5f);  // the face normal, (0, 0, -1) on a flat face
}

TEST(PointIndex, LookupsAndItemsOnMeshPoints) {
  // Points 2 and 4 coincide on purpose, so that the pair lookup below has a duplicate to report.
  const Point2D points[5] = {{0, 0}, {10, 0}, {5, 0}, {10, 10}, {5, 0}};
  PointBoxTree index;
  buildPointBoxTree(points, 5, &index);
  EXPECT_EQ(findPointIndex(index, {10, 10}), 3);
  EXPECT_EQ(findPointIndex(index, {7, 7}), -1);
  int32_t second = 0;
  // For a doubled point the lower index, 2, is returned and the other, 4, goes out through the
  // last argument.
  EXPECT_EQ(findPointIndexPair(index, {5, 0}, &second), 2);
  EXPECT_EQ(second, 4);
  // (0,0)-(10,0) has its middle on a mesh point; (10,0)-(10,10) does not.
  engine::Item* list = engine::makeLine({0, 0}, {10, 0});
  // The middle of this line is (10, 5), which is not among the five points, so the filter drops it
  // and one item remains.
  engine::appendItem(&list, engine::makeLine({10, 0}, {10, 10}));
  keepItemsOnIndexedPoints(index, &list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_NEAR(engine::asLine(list)->geometry.end.x, 10.0f, 1e-5f);
  engine::freeItemList(&list);
}

TEST(RaysAndChains, FarthestHitAndNearestChain) {
  engine::Item* list = engine::makeLine({8, 0}, {8, 10});
  engine::appendItem(&list, engine::makeLine({12, 0}, {12, 10}));
  // The ray along y = 5 crosses x = 8 and x = 12, and the farther crossing is the answer.
  const Point2D hit = farthestRayHit(list, {5, 5}, {6, 5});
  EXPECT_NEAR(hit.x, 12.0f, 0.005f);
  // With nothing ahead of the ray the second point comes back, which is why x is 5 and not the
  // start's 6.
  const Point2D none = farthestRayHit(list, {6, 5}, {5, 5});  // pointing away
  EXPECT_NEAR(none.x, 5.0f, 0.005f);

  engine::Chain* near = engine::newChain();
  near->items = engine::makeLine({0, 12}, {20, 12});
  engine::Chain* far = engine::newChain();
  far->items = engine::makeLine({0, 40}, {20, 40});
  // The distant chain heads the list, so taking simply the first chain would fail the next check.
  far->next = near;
  engine::Item* base = engine::makeLine({0, 0}, {20, 0});
  EXPECT_EQ(nearestChainWithin(base, far), near);
  EXPECT_EQ(nearestChainWithin(base, far->next->next), nullptr);
  engine::Item* high = engine::makeLine({0, 30}, {20, 30});
  // The nearer chain was accepted at a distance of 12 and is refused here at 30 - 12 = 18, so the
  // limit lies between the two.
  EXPECT_EQ(nearestChainWithin(high, near), nullptr);  // 18 away
  engine::freeChainList(far);
  engine::freeItemList(&base);
  engine::freeItemList(&high);
  engine::freeItemList(&list);
}

}  // namespace
}  // namespace fold
