// Faces placed across folds, face points mapped into 3D and the frame
// constructions. The placement over a range of angles and fold lines is
// checked against numpy by numpy/placement_check.py; these cases are worked
// by hand.
#include "fold/placement/face_placement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace face_placement_test {

using engine::Frame3D;
using engine::Point3D;

constexpr float kHalfPi = 1.5707964f;

Point3D placed(const Face* face, float u, float v) {
  Point3D p;
  engine::transformPoint2DTo3D({u, v}, face->frame, &p);
  return p;
}

// A design whose faces and folds the test links by hand.
class Placement : public ::testing::Test {
 protected:
  ~Placement() override { freeDesignList(design, kFreeDesignsOnly); }

  Face* face(int16_t kind = 0) {
    Face* f = newFace();
    f->frame = Frame3D{};
    f->kind = kind;
    Face** slot = &design->faces;
    while (*slot) slot = &(*slot)->nextFace;
    *slot = f;
    return f;
  }
  // A fold along the line at the angle, appended to the fold list and the
  // fold order.
  Fold* fold(Face* nearFace, Face* farFace, engine::Point2D start, engine::Point2D end, float angle) {
    Fold* f = newFold();
    f->start = start;
    f->end = end;
    const float dx = end.x - start.x, dy = end.y - start.y, length = std::sqrt(dx * dx + dy * dy);
    f->direction = {dx / length, dy / length};
    f->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
    f->angle = angle;
    f->nearFace = f->face1 = nearFace;
    f->farFace = f->face2 = farFace;
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = f;
    slot = &design->foldOrder;
    while (*slot) slot = &(*slot)->nextInOrder;
    *slot = f;
    return f;
  }

  SceneDesign* design = newDesign3D();
};

TEST_F(Placement, TurnsTheFarFaceAboutTheFoldLine) {
  Face* base = face();
  Face* flap = face();
  // Along x at y = 1; a quarter turn stands the flap up: a point one unit
  // past the line goes to z = -1 (the turn is right-handed about the line's
  // direction by angle - pi).
  Fold* f = fold(base, flap, {0, 1}, {2, 1}, kHalfPi);
  placeFaceAcrossFold(nullptr, design, f);
  testkit::expectNear(placed(flap, 0.5f, 2), {0.5f, 1, -1}, testkit::kRoundingTolerance);
  testkit::expectNear(placed(flap, 2, 1), {2, 1, 0}, testkit::kRoundingTolerance);  // the line stays
  EXPECT_EQ(flap->placed, 1);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(frameValue(f->axisFrame, i), frameValue(base->frame, i));
  // Flat: the flap lies in the base's plane.
  f->angle = kFlatFoldAngle;
  placeFaceAcrossFold(nullptr, design, f);
  testkit::expectNear(placed(flap, 0.5f, 2), {0.5f, 2, 0}, testkit::kRoundingTolerance);
}

TEST_F(Placement, FollowsTheNearFaceAlreadyPlaced) {
  Face* base = face();
  Face* side = face();
  Face* top = face();
  fold(base, side, {0, 1}, {2, 1}, kHalfPi);
  // Across y = 2 of the standing side, folded back flat by another quarter
  // turn: the top lies over the base, one unit down.
  fold(side, top, {2, 2}, {0, 2}, kHalfPi);
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) placeFaceAcrossFold(nullptr, design, f);
  testkit::expectNear(placed(top, 0.5f, 3), {0.5f, 2, -1}, testkit::kRoundingTolerance);
  testkit::expectNear(placed(top, 0.5f, 2), {0.5f, 1, -1}, testkit::kRoundingTolerance);
}

TEST_F(Placement, AFoldWithoutAFarFaceIsNotCrossed) {
  Face* base = face();
  Fold* f = fold(base, nullptr, {0, 0}, {1, 0}, kHalfPi);
  placeFaceAcrossFold(nullptr, design, f);
  EXPECT_EQ(f->broken, kFoldNotCrossed);
}

TEST_F(Placement, SubFacesTakeTheirParentsFrame) {
  Face* base = face();
  Face* parent = face(kFaceWithSubFaces);
  Face* left = face(kSubFace);
  Face* right = face(kSubFace);
  // The main fold of a joined group and its two members, each with a
  // sub-face on its far side.
  Fold* main = fold(base, parent, {0, 1}, {4, 1}, kHalfPi);
  main->groupRole = 1;
  main->joinedLine = engine::makeLine({0, 1}, {4, 1});
  Fold* m1 = fold(base, left, {0, 1}, {2, 1}, 3.0f);
  Fold* m2 = fold(base, right, {2, 1}, {4, 1}, 3.0f);
  m1->groupRole = m2->groupRole = 4;
  m1->face2 = left;
  m2->face2 = right;
  // The members are placed through the main fold's line and angle, onto
  // the parent, whose sub-faces follow.
  placeFaceAcrossFold(nullptr, design, m1);
  testkit::expectNear(placed(parent, 1, 2), {1, 1, -1}, testkit::kRoundingTolerance);
  testkit::expectNear(placed(left, 1, 2), {1, 1, -1}, testkit::kRoundingTolerance);
  testkit::expectNear(placed(right, 3, 2), {3, 1, -1}, testkit::kRoundingTolerance);
  // A sub-face's points map on its parent.
  Point3D p;
  Point3D n;
  ASSERT_TRUE(mapFacePointToWorld(design, right, {3, 2}, &p, &n));
  testkit::expectNear(p, {3, 1, -1}, testkit::kRoundingTolerance);
  testkit::expectNear(n, {0, -1, 0}, testkit::kRoundingTolerance);
}

TEST_F(Placement, ASubFoldAfterItsMainFoldPlacesTheMainFoldsFaces) {
  Face* base = face();
  Face* flap = face();
  Face* other = face();
  Face* untouched = face();
  Fold* main = fold(base, flap, {0, 1}, {2, 1}, kHalfPi);
  main->groupRole = 3;
  main->joinedLine = engine::makeLine({0, 1}, {2, 1});
  other->frame.translation = {0, 0, 9};
  Fold* member = fold(other, untouched, {0.5f, 1}, {1, 1}, 1.0f);
  member->groupRole = 4;
  placeFaceAcrossFold(nullptr, design, member);
  testkit::expectNear(placed(flap, 0.5f, 2), {0.5f, 1, -1},
                      testkit::kRoundingTolerance);  // the main fold's line and angle, from the base
  testkit::expectNear(placed(untouched, 0, 0), {0, 0, 0}, testkit::kRoundingTolerance);
  // Before its main fold in the fold order, it places its own faces.
  design->foldOrder = member;
  member->nextInOrder = main;
  main->nextInOrder = nullptr;
  placeFaceAcrossFold(nullptr, design, member);
  testkit::expectNear(placed(untouched, 0.5f, 2), {0.5f, 1, 8}, testkit::kRoundingTolerance);
}

TEST_F(Placement, ABendBetweenCurvedFacesNeedsBothFrames) {
  Face* a = face();
  Face* b = face();
  Fold* f = fold(a, b, {0, 0}, {1, 0}, 2.0f);
  f->kind = 2;
  Fold* onlyA[] = {f};
  Frame3D frames[] = {Frame3D{}};
  for (Face* side : {a, b}) {
    side->curveData = newFaceCurve();
    side->curveData->entryCount = 1;
  }
  a->curveData->folds = onlyA;
  a->curveData->foldFrames = frames;
  a->curveData->foldCount = 1;
  EXPECT_THROW(placeFaceAcrossFold(nullptr, design, f), FoldFault);
  // With the rib frame on both sides: the far frame is the near rib frame,
  // the near frame, then the inverse of the far rib frame.
  Frame3D shifted;
  shifted.translation = {0, 0, 2};
  Frame3D farFrames[] = {shifted};
  b->curveData->folds = onlyA;
  b->curveData->foldFrames = farFrames;
  b->curveData->foldCount = 1;
  placeFaceAcrossFold(nullptr, design, f);
  testkit::expectNear(b->frame.translation, {0, 0, -2}, testkit::kRoundingTolerance);
  for (Face* side : {a, b}) {
    side->curveData->folds = nullptr;
    side->curveData->foldFrames = nullptr;
  }
}

// What the placement hooks below answer.
struct Hooks {
  static inline const Fold* hinge = nullptr;
  static inline int32_t mode = 0;
};

TEST_F(Placement, ClosureHingesAndCurvedPlacementModesAreLeftToTheirOwners) {
  Face* base = face();
  Face* flap = face();
  Fold* f = fold(base, flap, {0, 1}, {2, 1}, kHalfPi);
  SolverClosureHooks hooks;
  hooks.isHingeFoldOfClosure = [](const SceneDesign*, const Fold* fold) { return fold == Hooks::hinge; };
  hooks.curvedPlacementMode = [](const SceneDesign*, const Fold*) { return Hooks::mode; };
  const ClosureTables own{.solver = &hooks};
  design->closureTables = &own;
  const struct {
    const Fold* hinge;
    int32_t mode;
    bool placedHere;
  } cases[] = {{f, 0, false}, {nullptr, 1, false}, {nullptr, 3, false}, {nullptr, 4, true}, {nullptr, 0, true}};
  for (const auto& c : cases) {
    Hooks::hinge = c.hinge;
    Hooks::mode = c.mode;
    flap->frame = Frame3D{};
    placeFaceAcrossFold(nullptr, design, f);
    testkit::expectNear(placed(flap, 0.5f, 2), c.placedHere ? Point3D{0.5f, 1, -1} : Point3D{0.5f, 2, 0},
                        testkit::kRoundingTolerance);
  }
  design->closureTables = nullptr;
}

// A flap lying on a host face of its own design: the host spans (0, 0) to
// (2, 2) at z = 0, the flap's frame lies one unit up.
TEST(FaceMapping, PointsOfAFlapMapOntoItsHostFace) {
  SceneDesign* design = newDesign3D();
  design->caliper = 0.4f;
  Face* host = newFace();
  Face* flap = newFace();
  host->frame = Frame3D{};
  flap->frame = Frame3D{};
  flap->frame.translation = {0, 0, 1};
  const engine::Point2D corners[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  engine::Item** slot = &host->outline;
  for (int i = 0; i < 4; ++i) {
    *slot = engine::makeLine(corners[i], corners[(i + 1) % 4]);
    slot = &(*slot)->next;
  }
  FaceHostRecord shifted;
  shifted.transform.ox = 1;
  const struct {
    const FaceHostRecord* record;
    float u, v;
    int32_t mapped;
    Point3D point, normal;
  } cases[] = {
      // No record: against the normal by half the calipers (0.4 each).
      {nullptr, 1, 1, 1, {1, 1, -0.6f}, {0, 0, -1}},
      {nullptr, 4.9f, 1, 1, {4.9f, 1, -0.6f}, {0, 0, -1}},  // margin 3
      {nullptr, 5.1f, 1, 0, {}, {}},
      // A record: mapped by its transform, along the normal, which turns
      // over for a flap on the host's side.
      {&shifted, 0.5f, 1, 1, {1.5f, 1, -1.4f}, {0, 0, 1}},
      {&shifted, 1.05f, 1, 1, {2.05f, 1, -1.4f}, {0, 0, 1}},  // margin 0.1
      {&shifted, 1.2f, 1, 0, {}, {}},
  };
  for (const auto& c : cases) {
    Point3D p, n;
    ASSERT_EQ(mapPointOntoHostFace(design, flap, c.record, design, host, c.u, c.v, &p, &n), c.mapped) << c.u;
    if (!c.mapped) continue;
    testkit::expectNear(p, c.point, testkit::kRoundingTolerance);
    testkit::expectNear(n, c.normal, testkit::kRoundingTolerance);
  }
  engine::freeItemList(&host->outline);
  freeFace(&host);
  freeFace(&flap);
  freeDesignList(design, kFreeDesignsOnly);
}

TEST(FaceMapping, FlatFacesMapInTheirPlaneWithTheOutsideNormal) {
  Face* face = newFace();
  engine::makeAxisRotation({1, 0, 0}, kHalfPi, &face->frame);
  face->frame.translation = {0, 0, 5};
  Point3D p;
  Point3D n;
  ASSERT_TRUE(mapFacePoint(nullptr, face, 2, 3, &p, &n));
  testkit::expectNear(p, {2, 3, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(n, {0, 0, -1}, testkit::kRoundingTolerance);
  ASSERT_TRUE(mapFacePointToWorld(nullptr, face, {2, 3}, &p, &n));
  testkit::expectNear(p, {2, 0, 2}, testkit::kRoundingTolerance);  // y turns onto -z, then up by 5
  testkit::expectNear(n, {0, -1, 0}, testkit::kRoundingTolerance);
  Frame3D tangent;
  ASSERT_TRUE(curvedFaceTangent(nullptr, face, {2, 3}, &tangent));
  testkit::expectNear(tangent.translation, face->frame.translation, testkit::kRoundingTolerance);
  face->curveData = newFaceCurve();
  face->curveData->entryCount = 1;
  EXPECT_FALSE(mapFacePoint(nullptr, face, 2, 3, &p, &n));
  EXPECT_FALSE(curvedFaceTangent(nullptr, face, {2, 3}, &tangent));
  freeFace(&face);
}

TEST(BendFacePoints, RollOverEachPartsRadius) {
  // The curve axis along x through the origin; part 1 ends 2 across it and
  // turns a quarter (angle pi/2): radius 2 / (pi/2) = 4/pi; no part 2.
  Face* face = newFace();
  SceneDesign* design = newDesign3D();
  Point3D p;
  Point3D n;
  EXPECT_FALSE(mapBendFacePoint(design, face, {0.5f, 2}, &p, &n));
  face->curveData = newFaceCurve();
  face->curveData->axisDirection = {2, 0};
  ensureCurveParams(face);
  face->curveParams->part1End = 2;
  face->curveParams->part1Angle = kHalfPi;
  const float r = 4 / 3.1415927f;
  ASSERT_TRUE(mapBendFacePoint(design, face, {0.5f, 2}, &p, &n));
  testkit::expectNear(p, {0.5f, r, r}, testkit::kRoundingTolerance);
  testkit::expectNear(n, {0, 1, 0}, testkit::kRoundingTolerance);
  // Half way round the part: an eighth turn.
  ASSERT_TRUE(mapBendFacePoint(design, face, {0.5f, 1}, &p, &n));
  testkit::expectNear(p, {0.5f, r * std::sin(0.7853982f), r * (1 - std::cos(0.7853982f))},
                      testkit::kRoundingTolerance);
  // Beyond the part the face runs on straight, standing up.
  ASSERT_TRUE(mapBendFacePoint(design, face, {0.5f, 3}, &p, &n));
  testkit::expectNear(p, {0.5f, r, r + 1}, testkit::kRoundingTolerance);
  // The board's thickness widens the radius by half the caliper.
  design->caliper = 0.2f;
  ASSERT_TRUE(mapBendFacePoint(design, face, {0.5f, 2}, &p, &n));
  testkit::expectNear(p, {0.5f, r + 0.1f, r + 0.1f}, testkit::kRoundingTolerance);
  // A flat part: the plane, with the outside normal.
  face->curveParams->part1Angle = kFlatFoldAngle;
  ASSERT_TRUE(mapBendFacePoint(design, face, {0.5f, 3}, &p, &n));
  testkit::expectNear(p, {0.5f, 3, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(n, {0, 0, -1}, testkit::kRoundingTolerance);
  freeFace(&face);
  freeDesign3D(&design);
}

TEST(FrameConstructions, CarryPointsAndDirectionsWhereTheySay) {
  // The 2D point (1, 0) along (0, 1) onto the 3D point (5, 5, 5) along +x
  // with the normal +z.
  Frame3D f;
  frameFromPointDirection({1, 0}, {0, 1}, {5, 5, 5}, {1, 0, 0}, {0, 0, 1}, &f);
  Point3D p;
  engine::transformPoint3D({1, 0, 0}, f, &p);
  testkit::expectNear(p, {5, 5, 5}, testkit::kRoundingTolerance);
  engine::transformPoint3D({1, 2, 0}, f, &p);  // two along the direction
  testkit::expectNear(p, {7, 5, 5}, testkit::kRoundingTolerance);
  engine::transformPoint3D({2, 0, 0}, f, &p);  // (dy, -dx) = (1, 0): onto normal x tangent = +y
  testkit::expectNear(p, {5, 6, 5}, testkit::kRoundingTolerance);
  engine::transformPoint3D({1, 0, 1}, f, &p);  // +z: against the normal
  testkit::expectNear(p, {5, 5, 4}, testkit::kRoundingTolerance);

  frameFromSegments({1, 1}, {2, 1}, {0, 3}, {0, 5}, &f);
  engine::transformPoint2DTo3D({1, 1}, f, &p);
  testkit::expectNear(p, {0, 3, 0}, testkit::kRoundingTolerance);
  engine::transformPoint2DTo3D({3, 1}, f, &p);
  testkit::expectNear(p, {0, 5, 0}, testkit::kRoundingTolerance);

  makeRotationAboutPoint({0, 0, 1}, kFlatFoldAngle + kHalfPi, {1, 1, 0}, &f);
  engine::transformPoint3D({1, 1, 0}, f, &p);
  testkit::expectNear(p, {1, 1, 0}, testkit::kRoundingTolerance);
  engine::transformPoint3D({2, 1, 0}, f, &p);
  testkit::expectNear(p, {1, 2, 0}, testkit::kRoundingTolerance);
}

TEST(FrameConstructions, RotationBetweenDirections) {
  struct Case {
    const char* name;
    Point3D a;
    Point3D b;
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {{"quarter", {1, 0, 0}, {0, 1, 0}},
                        {"slanted", {0, 0, 1}, {s, 0, s}},
                        {"same", {0, 1, 0}, {0, 1, 0}},
                        {"opposite", {0, 1, 0}, {0, -1, 0}},
                        {"opposite along x", {1, 0, 0}, {-1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame3D f;
    rotationBetweenDirections(c.a, c.b, &f);
    Point3D turned;
    engine::transformVector3D(c.a, f, &turned);
    testkit::expectNear(turned, c.b, testkit::kRoundingTolerance);
    // A rotation: lengths stay and the frame is not mirrored.
    Point3D x;
    Point3D y;
    Point3D z;
    engine::transformVector3D({1, 0, 0}, f, &x);
    engine::transformVector3D({0, 1, 0}, f, &y);
    engine::crossProduct3D(x, y, &z);
    Point3D zImage;
    engine::transformVector3D({0, 0, 1}, f, &zImage);
    testkit::expectNear(z, zImage, testkit::kRoundingTolerance);
  }
}

}  // namespace face_placement_test
}  // namespace
}  // namespace fold
