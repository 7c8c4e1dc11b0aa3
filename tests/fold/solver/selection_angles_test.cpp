// Solved and requested angles written into the folds, and the mirrored and
// three-fold groups following a fold that moved.
#include "fold/solver/selection_angles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace selection_angles_test {

constexpr double kPi = 3.14159265358979;

class SelectionAngles : public testing::SceneFixture {
 protected:
  void TearDown() override { freeFoldSolveWork(&work); }
  FoldGroup* group(SceneDesign* d, int kind, std::initializer_list<Fold*> folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    for (Fold* f : folds) g->folds[g->foldCount++] = f;
    g->next = d->foldGroups;
    d->foldGroups = g;
    return g;
  }
  void select(SceneDesign* d, Fold* f) {
    FoldSelectionEntry* e = newSelectionEntry();
    e->design = d;
    e->fold = f;
    e->nextGroup = scene().foldSelection;
    scene().foldSelection = e;
  }
  FoldSolveWork work;
};

TEST_F(SelectionAngles, MirroredAndThreeFoldGroupsFollowTheFoldThatMoved) {
  SceneDesign* d = addDesign(5);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2), *f3 = foldAt(d, 3), *f4 = foldAt(d, 4);
  FoldGroup* pair = group(d, 4, {f1, f2});
  FoldGroup* three = group(d, 5, {f2, f3, f4});
  FoldGroup* other = group(d, 3, {f3, f4});
  // Expected angles worked by hand: m = a/2 + pi/2 for a > 0, a/2 - pi/2
  // otherwise; a = 2m - pi brought into (-pi, pi].
  struct Case {
    FoldGroup* group;
    Fold* moved;
    double angle;
    Fold* follower;
    double want;
  } cases[] = {
      {pair, f1, 1.25, f2, 1.25},      {pair, f2, -0.5, f1, -0.5},        {three, f2, 1.0, f3, 2.0707963},
      {three, f2, 1.0, f4, 2.0707963}, {three, f2, -1.0, f4, -2.0707963}, {three, f3, 2.0, f4, 2.0},
      {three, f3, 2.0, f2, 4.0 - kPi}, {three, f4, -2.5, f2, -5.0 + kPi}, {three, f4, 0.2, f2, 0.4 - kPi},
  };
  for (const Case& c : cases) {
    for (Fold* f : {f1, f2, f3, f4}) f->angle = kFlatFoldAngle;
    c.moved->angle = float(c.angle);
    c.follower->face1->recompute = 0;
    refreshPairGroup(c.group, c.moved);
    EXPECT_NEAR(c.follower->angle, c.want, testkit::kRoundingTolerance) << c.group->kind << " " << c.angle;
    EXPECT_EQ(c.follower->face1->recompute, 1);
  }
  // Another kind, or a fold the group does not hold: nothing follows.
  for (Fold* f : {f1, f2, f3, f4}) f->angle = kFlatFoldAngle;
  f3->angle = 1.0f;
  refreshPairGroup(other, f3);
  refreshPairGroup(pair, f3);
  EXPECT_FLOAT_EQ(f4->angle, kFlatFoldAngle);
  EXPECT_FLOAT_EQ(f1->angle, kFlatFoldAngle);
}

TEST_F(SelectionAngles, SelectedFoldsTakeTheAngleAndSolvedFoldsTheirAnswers) {
  SceneDesign* d = addDesign(5);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2), *f3 = foldAt(d, 3), *f4 = foldAt(d, 4);
  FoldGroup* vertex = group(d, 6, {f3, f4, f1, f2});
  select(d, f1);
  select(d, f2);
  f2->reversed = 1;
  f1->valueF = f1->valueS = 0.5f;
  allocateFoldSolveWork(&work, 4, 2);
  // The solver answered f3 (and f2, so f2 keeps the solver's angle);
  // f4's target is still free.
  work.targets[work.targetCount++] = FoldTarget{f3, d, nullptr, kTargetSolvedChanged, 1.0f};
  work.targets[work.targetCount++] = FoldTarget{f2, d, nullptr, kTargetSolvedUnchanged, 2.5f};
  work.targets[work.targetCount++] = FoldTarget{f4, d, nullptr, kTargetFree, 0.25f};
  applySelectionAngles(ws(), nullptr, &work, kAngleUnrecordedStep, 90.0f);
  EXPECT_FLOAT_EQ(f1->angle, 90.0f * 0.01745329f);
  EXPECT_EQ(f1->valueF, 0.0f);  // no closure group holds stacking values
  EXPECT_EQ(f1->valueS, 0.0f);
  EXPECT_EQ(f1->face1->recompute, 1);
  EXPECT_FLOAT_EQ(f2->angle, 2.5f);
  EXPECT_FLOAT_EQ(f3->angle, 1.0f);
  EXPECT_FLOAT_EQ(vertex->angles[0], 1.0f);  // f3's place in its vertex group
  EXPECT_FLOAT_EQ(f4->angle, kFlatFoldAngle);

  // Without an answer the reversed fold takes the angle negated, and 0 just
  // off 0 on its side.
  work.targetCount = 0;
  applySelectionAngles(ws(), nullptr, &work, kAngleUnrecordedStep, 0.0f);
  EXPECT_FLOAT_EQ(f2->angle, -1e-7f);
  EXPECT_FLOAT_EQ(f1->angle, 0.0f);
  applySelectionAngles(ws(), nullptr, nullptr, kAngleUnrecordedStep, 30.0f);
  EXPECT_FLOAT_EQ(f2->angle, -30.0f * 0.01745329f);
}

TEST_F(SelectionAngles, ClosureGroupsKeepTheStackingValuesAndBendsHeldByGroupsStay) {
  SceneDesign* d = addDesign(4);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2), *f3 = foldAt(d, 3);
  FoldGroup* closure = group(d, 12, {f2, f3});
  select(d, f1);
  select(d, f2);
  f1->valueF = 0.5f;
  f2->bendFlag = 2;  // a bend its group holds is the group's to move
  allocateFoldSolveWork(&work, 2, 2);
  work.groupEntries[work.groupEntryCount++] = GroupEntry{closure, 1, {}};
  applySelectionAngles(ws(), nullptr, &work, kAngleUnrecordedStep, 45.0f);
  EXPECT_FLOAT_EQ(f1->angle, 45.0f * 0.01745329f);
  EXPECT_FLOAT_EQ(f1->valueF, 0.5f);
  EXPECT_FLOAT_EQ(f2->angle, kFlatFoldAngle);
}

}  // namespace selection_angles_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace selection_angles_test {

// One fold solved on its own: the answers go into the folds and, with an
// update mode, the refresh after folding places the design's faces again.
TEST_F(SelectionAngles, ASingleFoldSolveWritesItsAnswersAndRefreshesTheDesign) {
  SceneDesign* d = addDesign(3);
  engine::setIdentity3D(&d->faces->frame);
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) {
    f->nearFace = f->face1;
    f->farFace = f->face2;
  }
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2);
  group(d, 0, {f1, f2});
  std::array<FoldTarget, 4> list{};
  int32_t count = 0;
  foldSingleFold(ws(), d, f1, 1.5707964f, 1, list, &count);
  EXPECT_FLOAT_EQ(f1->angle, 1.5707964f);
  EXPECT_FLOAT_EQ(f2->angle, 1.5707964f);
  EXPECT_EQ(scene().foldSelection, nullptr);
  // The last face stands turned twice by a right angle: it lies over the
  // first face a panel up, its far corner (3, 0) above the first face's
  // free edge (0, 0).
  const Face* last = d->faces->nextFace->nextFace;
  engine::Point3D corner;
  engine::transformPoint2DTo3D(engine::Point2D{3.0f, 0.0f}, last->frame, &corner);
  EXPECT_NEAR(corner.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(corner.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(std::fabs(corner.z), 1.0f, testkit::kComputedTolerance);
}

}  // namespace selection_angles_test
}  // namespace
}  // namespace fold
