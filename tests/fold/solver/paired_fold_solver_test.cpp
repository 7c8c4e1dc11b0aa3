// Tubes of four folds: the quadrilateral end-on, checked by walking its
// sides again, and a folded tube that closes.
#include "fold/solver/paired_fold_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fold/model/fold_group.h"
#include "fold/placement/face_placement.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace paired_fold_solver_test {

// Walks the sides with the corners as interior angles (turning by pi minus
// each) and answers how far the walk ends from where it began.
double walkGap(const std::array<float, 4>& sides, const std::array<float, 4>& corners) {
  double x = 0, y = 0, heading = 0;
  for (int k = 0; k < 4; ++k) {
    x += sides[k] * std::cos(heading);
    y += sides[k] * std::sin(heading);
    heading += M_PI - double(corners[(k + 1) % 4]);
  }
  return std::hypot(x, y);
}

TEST(PairedFoldSolver, QuadrilateralsCloseAndMirrorForNegativeAngles) {
  const struct {
    std::array<float, 4> sides;
    float theta;
  } cases[] = {{{1, 1, 1, 1}, 1.5707964f}, {{2, 1, 2, 1}, 1.2f}, {{3, 2, 2.5f, 1.5f}, 1.3f}, {{4, 3, 2, 3.5f}, 1.0f}};
  for (const auto& c : cases) {
    std::array<float, 4> corners{};
    ASSERT_TRUE(solveFoldTriangle(c.sides, c.theta, &corners));
    EXPECT_LT(walkGap(c.sides, corners), engine::kPointTolerance) << c.sides[0] << " " << c.theta;
    std::array<float, 4> mirrored{};
    ASSERT_TRUE(solveFoldTriangle(c.sides, -c.theta, &mirrored));
    for (int k = 1; k < 4; ++k) EXPECT_FLOAT_EQ(mirrored[k], -corners[k]);
  }
  // A diagonal shorter than 0.01: the tube lies flat on itself.
  std::array<float, 4> flat{};
  ASSERT_TRUE(solveFoldTriangle({1, 1, 1, 1}, 0.0f, &flat));
  EXPECT_NEAR(flat[1], 3.1415927f, 1e-6);
  EXPECT_NEAR(flat[2], 0.0f, 1e-6);
  EXPECT_NEAR(flat[3], 3.1415927f, 1e-6);
  // A zero-width panel has no shape: refused, nothing written.
  std::array<float, 4> none{9, 9, 9, 9};
  EXPECT_FALSE(solveFoldTriangle({1, 0, 1, 1}, 1.0f, &none));
  EXPECT_EQ(none[1], 9.0f);
}

class FoldedTube : public testing::SceneFixture {};

TEST_F(FoldedTube, ATubeGroupFollowsItsDriverAndAFlatTubeFails) {
  SceneDesign* d = addDesign(5);  // folds at x = 1, 2, 3 and 4, panels of width 1
  FoldGroup* g = newFoldGroup();
  g->kind = 1;
  for (int n = 1; n <= 4; ++n) {
    Fold* f = foldAt(d, n);
    f->start = {float(n), 0};
    f->end = {float(n), 1};
    g->folds[g->foldCount++] = f;
  }
  d->foldGroups = g;
  FoldSelectionEntry* e = newSelectionEntry();
  e->design = d;
  e->fold = foldAt(d, 1);
  scene().foldSelection = e;
  FoldSolveWork work;
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  for (int n = 2; n <= 4; ++n) EXPECT_NEAR(foldAt(d, n)->angle, 1.5707964f, testkit::kComputedTolerance) << n;
  freeFoldSolveWork(&work);

  foldAt(d, 3)->start = {2, 0};  // fold 3 on fold 2's line: a panel of no width
  foldAt(d, 3)->end = {2, 1};
  foldAt(d, 3)->middle = {2, 0.5f};
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 60.0f, &work), kSolveFailed);
  EXPECT_FALSE(std::isnan(foldAt(d, 3)->angle));
  freeFoldSolveWork(&work);
}

TEST_F(FoldedTube, BendsAreHeldAtFortyFiveDegreesAndSquaringStartsFromARightAngle) {
  SceneDesign* d = addDesign(5);  // a square tube: panels of width 1
  FoldGroup* g = newFoldGroup();
  g->kind = 1;
  for (int n = 1; n <= 4; ++n) {
    Fold* f = foldAt(d, n);
    f->start = {float(n), 0};
    f->end = {float(n), 1};
    g->folds[g->foldCount++] = f;
  }
  d->foldGroups = g;
  FoldSelectionEntry* e = newSelectionEntry();
  e->design = d;
  e->fold = foldAt(d, 1);
  scene().foldSelection = e;
  const float deg = 0.01745329f;
  const struct {
    int bend;  // the fold restored as a bend, 0 none
    int mode;
    float degrees;
    std::array<float, 4> expected;  // degrees, folds 1 to 4
  } cases[] = {
      {0, 0, 30, {30, 150, 30, 150}},
      {3, 0, 30, {45, 135, 45, 135}},  // fold 3 would fold to 30: held at 45
      {2, 0, 30, {30, 150, 30, 150}},  // a bend at 150 degrees is left alone
      {0, 1, 60, {90, 90, 90, 90}},    // squaring
  };
  for (const auto& c : cases) {
    for (int n = 1; n <= 4; ++n) {
      foldAt(d, n)->kind = n == c.bend ? 2 : 0;
      foldAt(d, n)->angle = kFlatFoldAngle;
    }
    FoldSolveWork work;
    ASSERT_EQ(calcFoldGroupAngles(ws(), c.mode, c.degrees, &work), kSolveDone);
    freeFoldSolveWork(&work);
    std::array<float, 4> corners{};
    for (int n = 1; n <= 4; ++n) {
      corners[size_t(n - 1)] = foldAt(d, n)->angle;
      EXPECT_NEAR(corners[size_t(n - 1)], c.expected[size_t(n - 1)] * deg, testkit::kComputedTolerance)
          << c.bend << " " << n;
    }
    EXPECT_LT(walkGap({1, 1, 1, 1}, corners), 1e-4) << c.bend;
  }
}

TEST_F(FoldedTube, ThreeFoldsAtRightAnglesCloseTheTube) {
  SceneDesign* d = addDesign(4);
  d->caliper = 0.0f;
  FoldGroup* g = newFoldGroup();  // the three folds move together
  for (int n = 1; n <= 3; ++n) {
    Fold* f = foldAt(d, n);
    f->start = {float(n), 0};
    f->end = {float(n), 1};
    f->direction = {0, 1};
    f->nearFace = f->face1;
    f->farFace = f->face2;
    g->folds[g->foldCount++] = f;
  }
  d->foldGroups = g;
  FoldSelectionEntry* e = newSelectionEntry();
  e->design = d;
  e->fold = foldAt(d, 1);
  scene().foldSelection = e;
  FoldSolveWork work;
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  freeFoldSolveWork(&work);
  for (int n = 1; n <= 3; ++n) placeFaceAcrossFold(ws(), d, foldAt(d, n));
  // The free edge of the last panel (x = 4) meets the first panel's (x = 0).
  Face* last = d->faces->nextFace->nextFace->nextFace;
  for (float y : {0.0f, 1.0f}) {
    engine::Point3D edge, start;
    engine::transformPoint2DTo3D({4, y}, last->frame, &edge);
    engine::transformPoint2DTo3D({0, y}, d->faces->frame, &start);
    EXPECT_LT(engine::pointDistance3D(edge, start), d->caliper + engine::kPointTolerance) << y;
  }
}

}  // namespace paired_fold_solver_test
}  // namespace
}  // namespace fold
