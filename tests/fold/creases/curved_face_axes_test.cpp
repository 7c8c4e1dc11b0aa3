// The cone and cylinder axes of curved faces, checked against values worked
// out by hand from the fold lines and the bend angle.
#include "fold/creases/curved_face_axes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace curved_face_axes_test {

constexpr float kPi = 3.14159265f;
constexpr float kNear = engine::kPointTolerance;

// The fold's direction and line items stay as newFold leaves them, so a test's expected axis
// directions can come only from the two end points given here.
Fold* foldAlong(engine::Point2D a, engine::Point2D b, Face* near) {
  Fold* fold = newFold();
  fold->start = a;
  fold->end = b;
  fold->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  fold->nearFace = near;
  return fold;
}

// An unplaced (identity) curved face bent by h, with or without an outline.
struct BentFace {
  // Takes ownership of the outline, which the destructor frees together with the face and its
  // folds. The identity frame keeps face coordinates and space coordinates equal, so a 2D point
  // (0, 10) is expected at (0, 10, 0).
  explicit BentFace(float h, engine::Item* outline = nullptr) : face(newFace()) {
    engine::setIdentity3D(&face->frame);
    face->curveData = newFaceCurve();
    face->hasBendEdge = 1;
    face->bendEdge[2] = h;
    face->outline = outline;
  }
  ~BentFace() {
    engine::freeItemList(&face->outline);
    for (Fold*& f : folds) freeFold(&f);
    freeFace(&face);
  }
  Fold* fold(engine::Point2D a, engine::Point2D b) {
    // There are two slots and no bounds check, so a test may ask for at most two folds. A slot
    // that is never used stays null and reaches freeFold that way.
    Fold*& slot = folds[used++];
    slot = foldAlong(a, b, face);
    return slot;
  }
  CurveAxis& axis() { return face->curveData->axis; }
  Face* face;
  Fold* folds[2] = {nullptr, nullptr};
  int used = 0;
};

// The angle is pi minus the bend value, reduced by a full turn where needed. A value just above
// zero therefore gives pi and one just below gives -pi, while a value near pi of either sign gives
// no bend.
TEST(CurvedFaceAxes, BendAngleFromTheThirdBendValue) {
  struct Case {
    float h;
    float angle;
  } cases[] = {
      {0.0000005f, kPi}, {-0.0000005f, -kPi}, {3.14159f, 0.0f}, {-3.14159f, 0.0f},
      {kPi / 2, kPi / 2}, {-1.0f, 1.0f - kPi},  // pi + 1 reduced into (-pi, pi]
  };
  for (const Case& c : cases) {
    BentFace f(c.h);
    EXPECT_NEAR(curvedFaceBendAngle(f.face), c.angle, testkit::kRoundingTolerance) << c.h;
  }
  Face* plain = newFace();
  EXPECT_EQ(curvedFaceBendAngle(plain), 0.0f);
  freeFace(&plain);
}

// The turned fold starts at (0, 10) and runs along (0, -1), so the apex is that start and the
// perpendicular is the direction turned clockwise, (-1, 0). The radius is the span over the bend
// angle: 30 / (pi / 2) = 19.0986. The bend normal is the fold direction crossed with the given
// normal: (0, -1, 0) x (0, 0, 1) = (-1, 0, 0).
TEST(CurvedFaceAxes, ParallelFoldsMakeACylinderRunningWithTheOutline) {
  // The outline runs down the left side, so the first fold is turned round.
  BentFace f(kPi / 2, testkit::rectangle(0, 0, 30, 10, testkit::kMadeLineType));
  Fold* first = f.fold({0, 0}, {0, 10});
  Fold* second = f.fold({30, 0}, {30, 10});
  computeCurvedFaceAxis(f.face, first, second, {0, 0, 1});
  const CurveAxis& a = f.axis();
  EXPECT_EQ(a.cone, 0);
  EXPECT_NEAR(a.span, 30.0f, kNear);
  EXPECT_NEAR(a.radius, 19.098593f, testkit::kChainedTolerance);
  EXPECT_NEAR(a.apex.x, 0.0f, kNear);
  EXPECT_NEAR(a.apex.y, 10.0f, kNear);
  EXPECT_NEAR(a.foldDirection2D.y, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(a.foldPerpendicular2D.x, -1.0f, testkit::kRoundingTolerance);
  testkit::expectNear(a.foldDirection3D, engine::Point3D{0, -1, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(a.apex3D, engine::Point3D{0, 10, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(a.bendNormal, engine::Point3D{-1, 0, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(a.acrossDirection, engine::Point3D{0, 0, 1}, testkit::kRoundingTolerance);
  EXPECT_EQ(a.firstFold, first);
  EXPECT_EQ(a.secondFold, second);

  f.face->bendEdge[2] = 3.14159f;  // not bent: no radius
  computeCurvedFaceAxis(f.face, first, second, {0, 0, 1});
  // Exactly zero is expected: dividing 30 by the tiny remaining angle, about 0.000003, would give
  // a huge radius instead.
  EXPECT_EQ(f.axis().radius, 0.0f);
}

// Without a second fold the width comes from the outline: its corners at x = 30 lie farthest from
// the fold's line x = 0, which gives the same radius as two folds 30 apart.
TEST(CurvedFaceAxes, OneFoldSpansToTheFarthestOutlineEnd) {
  BentFace f(kPi / 2, testkit::rectangle(0, 0, 30, 10, testkit::kMadeLineType));
  computeCurvedFaceAxis(f.face, f.fold({0, 0}, {0, 10}), nullptr, {0, 0, 1});
  EXPECT_EQ(f.axis().cone, 0);
  EXPECT_EQ(f.axis().secondFold, nullptr);
  EXPECT_NEAR(f.axis().span, 30.0f, kNear);
  EXPECT_NEAR(f.axis().radius, 19.098593f, testkit::kChainedTolerance);
}

TEST(CurvedFaceAxes, MeetingFoldsMakeAConeAboutTheirApex) {
  // x = 0 and x = 10 - y / 2 meet at (0, 20).
  BentFace f(kPi / 2);
  // The two fold calls may run in either order, which changes only the slots they fill; each fold
  // still reaches its own parameter.
  computeCurvedFaceAxis(f.face, f.fold({0, 0}, {0, 10}), f.fold({10, 0}, {5, 10}), {0, 0, 1});
  const CurveAxis& a = f.axis();
  ASSERT_EQ(a.cone, 1);
  EXPECT_NEAR(a.apex.x, 0.0f, kNear);
  EXPECT_NEAR(a.apex.y, 20.0f, kNear);
  EXPECT_NEAR(a.apexDistance, 20.0f, kNear);
  // The size is atan(10 / 20), the angle at the apex between the two fold lines.
  EXPECT_NEAR(a.openingAngle, -0.4636476f, testkit::kRoundingTolerance);
  // The span is the opening angle times the mean distance of the fold middles from the apex:
  // 0.46365 x (15 + 16.7705) / 2 = 7.3652.
  EXPECT_NEAR(a.span, 7.3651605f, testkit::kChainedTolerance);
  // Sine and cosine come from the ratio of opening angle to bend angle, 0.46365 / 1.5708 =
  // 0.29517: the sine is 1 / sqrt(1 + 0.29517^2) = 0.95909, and the cosine is 0.29517 times that,
  // with the sign of the opening angle. The radius is the apex distance times the cosine's size,
  // 20 x 0.28309 = 5.6619.
  EXPECT_NEAR(a.axisSine, 0.9590926f, testkit::kRoundingTolerance);
  EXPECT_NEAR(a.axisCosine, -0.2830927f, testkit::kRoundingTolerance);
  EXPECT_NEAR(a.radius, 5.6618539f, testkit::kChainedTolerance);
  testkit::expectNear(a.apex3D, engine::Point3D{0, 20, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(a.bendNormal, engine::Point3D{1, 0, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(a.acrossDirection, engine::Point3D{0, 0, 1}, testkit::kRoundingTolerance);
  testkit::expectNear(a.coneAxisDirection, engine::Point3D{-0.9590926f, -0.2830927f, 0},
                      testkit::kRoundingTolerance);
  // This is the cone axis direction turned a quarter counterclockwise in the face's plane, so the
  // two are perpendicular.
  testkit::expectNear(a.axisUnit, engine::Point3D{0.2830927f, -0.9590926f, 0}, testkit::kRoundingTolerance);
}

TEST(CurvedFaceAxes, UpdateBendsTheWayTheFirstFoldSays) {
  BentFace f(kPi / 2);
  Fold* first = f.fold({0, 0}, {0, 10});
  const int32_t counts[1] = {2};
  first->bendData = newBendData(1, counts);
  BendPoint* points = first->bendData->ends[0].points;
  points[0].position = {0, 0};
  points[1].position = {0, 10};
  points[0].normalFirst = {0, 0, 1};
  points[0].normalSecond = {0, 0, -1};
  // The axis is not computed beforehand, so the update has to find the fold through this pointer.
  f.axis().firstFold = first;

  updateCurvedFaceFrame(nullptr, f.face);  // not active: untouched
  EXPECT_EQ(f.axis().radius, 0.0f);
  EXPECT_EQ(f.axis().bendNormal.x, 0.0f);

  f.axis().active = 1;
  // The side is read from the bend data's own near face; the fold's nearFace stays the same face
  // through all three updates.
  first->bendData->nearFace = f.face;
  updateCurvedFaceFrame(nullptr, f.face);
  testkit::expectNear(f.axis().bendNormal, engine::Point3D{1, 0, 0},
                      testkit::kRoundingTolerance);  // (0, 1, 0) x first normal
  EXPECT_NEAR(f.axis().radius, 0.0f, 1e-6f);  // one fold, no outline: no span

  first->bendData->nearFace = nullptr;  // the far side bends by the second normal
  updateCurvedFaceFrame(nullptr, f.face);
  testkit::expectNear(f.axis().bendNormal, engine::Point3D{-1, 0, 0}, testkit::kRoundingTolerance);

  first->bendData->nearFace = f.face;
  // A callback result of 3 swaps the normals: the face is the near one again, yet the second
  // normal applies, (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
  updateCurvedFaceFrame(nullptr, f.face, [](const SceneDesign*, const Face*) { return 3; });
  testkit::expectNear(f.axis().bendNormal, engine::Point3D{-1, 0, 0}, testkit::kRoundingTolerance);
}

}  // namespace curved_face_axes_test
}  // namespace
}  // namespace fold
