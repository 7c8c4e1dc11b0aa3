// Points of a face hung between hinge folds: a 10 x 10 face above its hinge
// fold R (y = 0), with its side folds L (x = 0) and K (x = 10), every other
// face left in the design plane.
#include "fold/closure_styles/hinged_face_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"

namespace fold::testing {
namespace {
namespace hinged_face_points_test {

class HingedFace : public ::testing::Test {
 protected:
  void SetUp() override {
    design = newDesign3D();
    design->fiveFoldClosure = newFiveFoldClosureData();
    face = appendNewFace(&design->faces);
    below = appendNewFace(&design->faces);
    left = appendNewFace(&design->faces);
    right = appendNewFace(&design->faces);
    for (Face* f : {face, below, left, right}) setIdentity3D(&f->frame);
    face->curved = 1;
    r = add({0, 0}, {10, 0}, below, kHingeFoldKindR);
    l = add({0, 0}, {0, 10}, left, kHingeFoldKindL);
    k = add({10, 0}, {10, 10}, right, kHingeFoldKindK);
  }
  void TearDown() override { freeDesignList(design, kFreeDesignsOnly); }

  Fold* add(engine::Point2D a, engine::Point2D b, Face* other, int16_t kind) {
    Fold* f = newFold();
    f->design = design;
    f->angle = kFlatFoldAngle;
    f->start = a;
    f->end = b;
    f->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    f->direction = {(b.x - a.x) / d, (b.y - a.y) / d};
    f->face1 = face;
    f->face2 = other;
    f->kind = kind;
    Fold** list = &design->folds;
    while (*list) list = &(*list)->nextFold;
    *list = f;
    return f;
  }
  engine::Point3D map(float x, float y, engine::Point3D* n = nullptr) {
    engine::Point3D p{-1, -1, -1}, normal;
    EXPECT_TRUE(mapHingedFacePoint(design, face, x, y, &p, &normal)) << x << " " << y;
    if (n) *n = normal;
    return p;
  }

  SceneDesign* design = nullptr;
  Face *face = nullptr, *below = nullptr, *left = nullptr, *right = nullptr;
  Fold *r = nullptr, *l = nullptr, *k = nullptr;
};

// All flat: every point stays where it lies, the normal down the z axis.
TEST_F(HingedFace, FlatFacesKeepTheirPoints) {
  for (const engine::Point2D q : {engine::Point2D{3, 4}, {0, 10}, {10, 10}, {5, 5}, {10, 0}}) {
    engine::Point3D n;
    testkit::expectNear(map(q.x, q.y, &n), engine::Point3D{q.x, q.y, 0}, testkit::kComputedTolerance);
    testkit::expectNear(n, engine::Point3D{0, 0, -1}, testkit::kComputedTolerance);
  }
}

// R folded to a right angle while the face beyond K stays flat: along L and
// R the points keep their place in the face; the far corner on K lies where
// the flat neighbour has it, 10 from K's near end and a quarter turn out of
// the face's plane.
TEST_F(HingedFace, AFoldedHingeTwistsTheFaceTowardsTheFlatNeighbour) {
  r->angle = 1.5707964f;
  for (float y : {0.0f, 5.0f, 10.0f}) {
    engine::Point3D n;
    testkit::expectNear(map(0, y, &n), engine::Point3D{0, y, 0}, testkit::kComputedTolerance);
    testkit::expectNear(n, engine::Point3D{0, 0, -1}, testkit::kComputedTolerance);
  }
  testkit::expectNear(map(5, 0), engine::Point3D{5, 0, 0}, testkit::kComputedTolerance);
  const engine::Point3D corner = map(10, 10);
  EXPECT_NEAR(std::hypot(corner.x - 10, corner.y, corner.z), 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(corner.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(std::fabs(corner.z), 10.0f, testkit::kComputedTolerance);
  // Half-way along the far edge: half-way between the far ends of L and K.
  const engine::Point3D mid = map(5, 10);
  testkit::expectNear(mid, engine::Point3D{(0 + corner.x) / 2, (10 + corner.y) / 2, corner.z / 2},
                      testkit::kComputedTolerance);
}

// Refusals, and the closing gable top that keeps every point flat.
TEST_F(HingedFace, RefusesWithoutItsFoldsOrFlagsAndStaysFlatWhileClosing) {
  engine::Point3D p, n;
  k->kind = 0;
  EXPECT_FALSE(mapHingedFacePoint(design, face, 1, 1, &p, &n));
  k->kind = kHingeFoldKindK;
  face->curved = 0;
  EXPECT_FALSE(mapHingedFacePoint(design, face, 1, 1, &p, &n));
  face->curved = 1;
  r->angle = 1.0f;
  design->fiveFoldClosure->vuvo[0].qClosing = 1;
  testkit::expectNear(map(7, 8, &n), engine::Point3D{7, 8, 0}, testkit::kComputedTolerance);
  testkit::expectNear(n, engine::Point3D{0, 0, -1}, testkit::kComputedTolerance);
  design->fiveFoldClosure->vuvo[0].qClosing = 0;
  freeFiveFoldClosureData(&design->fiveFoldClosure);
  EXPECT_FALSE(mapHingedFacePoint(design, face, 1, 1, &p, &n));
}

}  // namespace hinged_face_points_test
}  // namespace
}  // namespace fold::testing
