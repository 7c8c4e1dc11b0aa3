// Points of curved faces mapped through their ribs, checked against the
// rulings of a bent strip worked out by hand: a face 10 wide (x) and 6 deep
// (y) rolled over a quarter of a cylinder about an axis along y, with ribs
// along y at x = 0, 2, ..., 10 from one bend end (y = 0) to the other
// (y = 6). Between two ribs the image is the straight blend of the two
// rulings; across them the normal is that of the chord between them.
#include "fold/placement/curved_face_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace curved_mapping {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

constexpr float kPi = 3.14159265f;
constexpr float kWidth = 10.0f;
constexpr float kDepth = 6.0f;
constexpr int kRibs = 6;
const float kRadius = kWidth / (kPi / 2.0f);

// The bent strip: the board at x in the flat design lies on the cylinder.
Point3D onCylinder(float x, float y) {
  const float t = x / kRadius;
  return {kRadius * std::sin(t), y, kRadius * (1.0f - std::cos(t))};
}
Point3D blend(Point3D a, Point3D b, float s) {
  return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)};
}
using testkit::expectNear;

class CurvedFaceMappingTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design_ = addDesign(1);
    face_ = design_->faces;
    near_ = newFold();
    far_ = newFold();
    const int32_t counts[2] = {kRibs, kRibs};
    near_->bendData = newBendData(2, counts);
    FaceCurveData* curve = face_->curveData = newFaceCurve();
    curve->foldRoom = 4;
    curve->folds = newArray<Fold*>(4);
    curve->foldFrames = newArray<Frame3D>(4);
    curve->foldCount = 2;
    curve->folds[0] = near_;
    curve->folds[1] = far_;
    engine::setIdentity3D(&curve->foldFrames[0]);
    engine::setIdentity3D(&curve->foldFrames[1]);
    curve->referenceNormal = {0.0f, 0.0f, -1.0f};
    curve->entryCount = 1;
    CurveEntry& entry = curve->entries[0];
    entry.outline.reset(
        engine::ItemListPtr(testkit::rectangle(0, 0, kWidth, kDepth, testkit::kMadeLineType)));
    entry.box = {0.0f, kWidth, 0.0f, kDepth};
    entry.endA = &near_->bendData->ends[0];
    entry.endB = &near_->bendData->ends[1];
    entry.foldA = near_;
    entry.foldB = far_;
    entry.ribCount = kRibs;
    entry.ribs = newArray<Rib>(kRibs);
    for (int k = 0; k < kRibs; ++k) {
      const float x = 2.0f * float(k);
      BendPoint& a = near_->bendData->ends[0].points[k];
      BendPoint& b = near_->bendData->ends[1].points[k];
      a.position = {x, 0.0f};
      b.position = {x, kDepth};
      a.position3D = onCylinder(x, 0.0f);
      b.position3D = onCylinder(x, kDepth);
      Rib& rib = entry.ribs[k];
      rib.start = &a;
      rib.end = &b;
      rib.segment.start = a.position;
      rib.segment.end = b.position;
      rib.segment.length = kDepth;
    }
  }
  void TearDown() override {
    freeFaceCurve(face_);
    freeFold(&near_);
    freeFold(&far_);
  }

  // A second entry to the right (x 10 to 16) with ribs at 10 and 16 whose
  // ends lie where `at` puts the board.
  void addSecondEntry(Point3D (*at)(float x, float y)) {
    FaceCurveData& curve = *face_->curveData;
    const int32_t counts[2] = {2, 2};
    far_->bendData = newBendData(2, counts);
    curve.entryCount = 2;
    CurveEntry& second = curve.entries[1];
    second.outline.reset(
        engine::ItemListPtr(testkit::rectangle(kWidth, 0, 16, kDepth, testkit::kMadeLineType)));
    second.box = {kWidth, 16.0f, 0.0f, kDepth};
    second.endA = &far_->bendData->ends[0];
    second.endB = &far_->bendData->ends[1];
    second.foldA = near_;
    second.foldB = far_;
    second.ribCount = 2;
    second.ribs = newArray<Rib>(2);
    for (int k = 0; k < 2; ++k) {
      const float x = k == 0 ? kWidth : 16.0f;
      BendPoint& a = far_->bendData->ends[0].points[k];
      BendPoint& b = far_->bendData->ends[1].points[k];
      a.position3D = at(x, 0.0f);
      b.position3D = at(x, kDepth);
      second.ribs[k].start = &a;
      second.ribs[k].end = &b;
      second.ribs[k].segment.start = {x, 0.0f};
      second.ribs[k].segment.end = {x, kDepth};
      second.ribs[k].segment.length = kDepth;
    }
  }

  SceneDesign* design_ = nullptr;
  Face* face_ = nullptr;
  Fold* near_ = nullptr;
  Fold* far_ = nullptr;
};

// Between the ribs at x = a and x = b (rulings of the cylinder), the point
// at share s of the way from a to b, and the outward normal of that chord
// (the flat board's outside looks along -z).
struct Expected {
  Point3D point;
  Point3D normal;
};
Expected expectedAt(float u, float v) {
  float a, b;
  if (u < 0.0f) {
    a = 0.0f, b = 2.0f;
  } else if (u > kWidth) {
    a = kWidth - 2.0f, b = kWidth;
  } else {
    a = 2.0f * std::min(std::floor(u / 2.0f), float(kRibs - 2));
    b = a + 2.0f;
  }
  const Point3D pa = onCylinder(a, v), pb = onCylinder(b, v);
  const float s = (u - a) / (b - a);
  const float dx = pb.x - pa.x, dz = pb.z - pa.z, l = std::sqrt(dx * dx + dz * dz);
  return {blend(pa, pb, s), {dz / l, 0.0f, -dx / l}};
}

TEST_F(CurvedFaceMappingTest, PointsBlendTheRulingsOfTheRibsEitherSide) {
  // On ribs, between them, at the first and last, and beyond both ends
  // (extrapolated along the line between the end ribs' middles).
  const Point2D cases[] = {{0.0f, 3.0f},  {1.0f, 0.5f},  {3.3f, 5.0f},  {4.0f, 2.0f},
                           {5.5f, 3.0f},  {7.5f, 1.0f},  {9.99f, 4.0f}, {10.0f, 6.0f},
                           {11.0f, 3.0f}, {-1.5f, 2.5f}, {6.0f, 0.0f}};
  for (const Point2D& c : cases) {
    SCOPED_TRACE(::testing::Message() << "u " << c.x << " v " << c.y);
    Point3D p, n;
    ASSERT_TRUE(mapCurvedFacePoint(design_, face_, c.x, c.y, &p, &n));
    const Expected e = expectedAt(c.x, c.y);
    expectNear(p, e.point, engine::kPointTolerance);
    expectNear(n, e.normal, 1e-4f);
  }
}

TEST_F(CurvedFaceMappingTest, WithoutAReferenceNormalTheNormalsOfAnEntryAgree) {
  // The ribs bracket these points from either side (the rib measured from
  // lies before or after the other, and near a rib the chord beyond it is
  // taken): every normal is the chord's, all on one side.
  face_->curveData->referenceNormal = {0.0f, 0.0f, 0.0f};
  const Point2D cases[] = {{1.0f, 0.5f}, {3.3f, 5.0f}, {5.5f, 3.0f},
                           {6.0f, 0.0f}, {7.5f, 1.0f}, {9.99f, 4.0f}};
  float side = 0.0f;
  for (const Point2D& c : cases) {
    SCOPED_TRACE(::testing::Message() << "u " << c.x);
    Point3D p, n;
    ASSERT_TRUE(mapCurvedFacePoint(design_, face_, c.x, c.y, &p, &n));
    const Point3D e = expectedAt(c.x, c.y).normal;
    const float along = n.x * e.x + n.y * e.y + n.z * e.z;
    EXPECT_NEAR(std::fabs(along), 1.0f, testkit::kComputedTolerance);
    if (side == 0.0f) side = along;
    EXPECT_GT(along * side, 0.0f);
  }
}

TEST_F(CurvedFaceMappingTest, TheRibsFoldFramesCarryTheirEnds) {
  // The far fold's frame lifts the far bend end by 2 along z: every rib's
  // end moves with it, so a point a share t of the way along its rib rises
  // by 2 t.
  face_->curveData->foldFrames[1].translation = {0.0f, 0.0f, 2.0f};
  Point3D p, n;
  ASSERT_TRUE(mapCurvedFacePoint(design_, face_, 5.0f, 1.5f, &p, &n));
  Point3D e = expectedAt(5.0f, 1.5f).point;
  e.z += 2.0f * 1.5f / kDepth;
  expectNear(p, e, engine::kPointTolerance);
}

TEST_F(CurvedFaceMappingTest, FacePointsAndTangentFramesGoThroughTheRibs) {
  // The face's own mapping uses the ribs, and its frame carries the image
  // on into the design.
  face_->frame.translation = {0.0f, 0.0f, 5.0f};
  Point3D p, n;
  ASSERT_TRUE(mapFacePoint(design_, face_, 3.0f, 2.0f, &p, &n));
  expectNear(p, expectedAt(3.0f, 2.0f).point, engine::kPointTolerance);
  ASSERT_TRUE(mapFacePointToWorld(design_, face_, {3.0f, 2.0f}, &p, &n));
  Point3D world = expectedAt(3.0f, 2.0f).point;
  world.z += 5.0f;
  expectNear(p, world, engine::kPointTolerance);
  // The tangent frame at (5, 2): x along the images of (4, 2) and (6, 2)
  // (one chord of the ribs at 4 and 6), z against the normal, origin the
  // image of (5, 2) in the design.
  Frame3D tangent;
  ASSERT_TRUE(curvedFaceTangent(design_, face_, {5.0f, 2.0f}, &tangent));
  Point3D origin;
  engine::transformPoint3D({5.0f, 2.0f, 0.0f}, tangent, &origin);
  Point3D mid = expectedAt(5.0f, 2.0f).point;
  mid.z += 5.0f;
  expectNear(origin, mid, engine::kPointTolerance);
  const Point3D a = onCylinder(4.0f, 2.0f), b = onCylinder(6.0f, 2.0f);
  const float l = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
  Point3D along;
  engine::transformVector3D({1.0f, 0.0f, 0.0f}, tangent, &along);
  expectNear(along, {(b.x - a.x) / l, 0.0f, (b.z - a.z) / l}, 1e-4f);
}

TEST_F(CurvedFaceMappingTest, AFlapOnACurvedHostLiesOnTheHostsRibs) {
  // Without a host record the flap's point is the host's image moved
  // against the host's normal by half the two calipers.
  design_->caliper = 0.4f;
  Face* flap = newFace();
  flap->frame = Frame3D{};
  Point3D p, n;
  ASSERT_EQ(mapPointOntoHostFace(design_, flap, nullptr, design_, face_, 3.0f, 2.0f, &p, &n), 1);
  const Expected e = expectedAt(3.0f, 2.0f);
  expectNear(p, {e.point.x - 0.4f * e.normal.x, e.point.y, e.point.z - 0.4f * e.normal.z},
             engine::kPointTolerance);
  expectNear(n, e.normal, 1e-4f);
  // A host that cannot map the point (its folds not placed) refuses it.
  face_->curveData->foldCount = 0;
  EXPECT_EQ(mapPointOntoHostFace(design_, flap, nullptr, design_, face_, 3.0f, 2.0f, &p, &n), 0);
  freeFace(&flap);
}

TEST_F(CurvedFaceMappingTest, WhatCannotBeMappedIsRefusedOrAFault) {
  Point3D p{7, 7, 7}, n;
  // The folds not placed yet: nothing to map through.
  face_->curveData->foldCount = 0;
  EXPECT_FALSE(mapCurvedFacePoint(design_, face_, 3.0f, 2.0f, &p, &n));
  EXPECT_FLOAT_EQ(p.x, 7.0f);
  EXPECT_FALSE(mapFacePoint(design_, face_, 3.0f, 2.0f, &p, &n));
  // Placed folds that do not list the entry's fold A: broken state.
  face_->curveData->foldCount = 1;
  face_->curveData->folds[0] = far_;
  EXPECT_THROW(mapCurvedFacePoint(design_, face_, 3.0f, 2.0f, &p, &n), FoldFault);
  face_->curveData->folds[0] = near_;
}

TEST_F(CurvedFaceMappingTest, AnEntryHoldingThePointInsideWinsOverItsNeighbours) {
  // A second, flat entry to the right (x 10 to 16, ribs at 10 and 16 lying
  // flat, shifted up by 1 so that it is told apart): a point inside it maps
  // there, a point on the shared border maps through the first entry that
  // holds it on its outline, a point beyond both through the nearest.
  addSecondEntry([](float x, float y) { return Point3D{x, y, 1.0f}; });
  Point3D p, n;
  ASSERT_TRUE(mapCurvedFacePoint(design_, face_, 13.0f, 2.0f, &p, &n));
  expectNear(p, {13.0f, 2.0f, 1.0f}, engine::kPointTolerance);
  expectNear(n, {0.0f, 0.0f, -1.0f}, 1e-4f);
  ASSERT_TRUE(mapCurvedFacePoint(design_, face_, 10.0f, 2.0f, &p, &n));
  expectNear(p, onCylinder(10.0f, 2.0f), engine::kPointTolerance);
  ASSERT_TRUE(mapCurvedFacePoint(design_, face_, 17.0f, 2.0f, &p, &n));
  expectNear(p, {17.0f, 2.0f, 1.0f}, engine::kPointTolerance);
}

TEST_F(CurvedFaceMappingTest, NearASeamWithAKinkThePointIsBlendedAcrossTheBand) {
  // The second entry runs on flat from the cylinder's end, where the first
  // entry stands upright: the seam x = 10 is a right-angled kink. The band
  // is 10 x 0.2 = 2 wide on a thin board.
  addSecondEntry([](float x, float y) { return Point3D{kRadius + x - kWidth, y, kRadius}; });
  FaceCurveData& curve = *face_->curveData;
  curve.seamCount = 1;
  curve.seams[0].start = {kWidth, 0.0f};
  curve.seams[0].end = {kWidth, kDepth};
  curve.seams[0].firstEntry = 0;
  curve.seams[0].secondEntry = 1;
  curve.seams[0].startKind = 2;  // the seam starts on an open edge
  Point3D p, n;
  // (9.5, 4) lies 0.5 before the seam and nearer its closed end: between
  // the images of (12, 4) on the flat entry and (8, 4) on the cylinder,
  // 2.5 / 4 of the way.
  ASSERT_TRUE(mapCurvedFacePointSmooth(design_, face_, 9.5f, 4.0f, &p, &n));
  const Point3D a{kRadius + 2.0f, 4.0f, kRadius};
  const Point3D b = onCylinder(8.0f, 4.0f);
  expectNear(p, blend(a, b, 0.625f), engine::kPointTolerance);
  EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, testkit::kComputedTolerance);
  // Outside the band, and nearer the seam's open end (where the band
  // shrinks to half the distance to it: 1.5 at (9.5, 3), 0.25 at
  // (9.5, 0.5)), the plain mapping stands.
  ASSERT_TRUE(mapCurvedFacePointSmooth(design_, face_, 5.0f, 3.0f, &p, &n));
  expectNear(p, expectedAt(5.0f, 3.0f).point, engine::kPointTolerance);
  ASSERT_TRUE(mapCurvedFacePointSmooth(design_, face_, 9.5f, 0.5f, &p, &n));
  expectNear(p, expectedAt(9.5f, 0.5f).point, engine::kPointTolerance);
  // At (9.5, 3) the narrowed band still holds the point: the images of
  // (11.5, 3) and (8.5, 3), 2 / 3 of the way.
  ASSERT_TRUE(mapCurvedFacePointSmooth(design_, face_, 9.5f, 3.0f, &p, &n));
  expectNear(p, blend({kRadius + 1.5f, 3.0f, kRadius}, expectedAt(8.5f, 3.0f).point, 2.0f / 3.0f),
             engine::kPointTolerance);
}

}  // namespace curved_mapping
}  // namespace fold
