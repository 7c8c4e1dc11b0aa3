// Requested fold angles spread through fold groups.
#include "fold/solver/fold_angle_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fold/model/bend_data.h"
#include "fold/model/fold_group.h"
#include "fold/solver/fold_check.h"
#include "fold/solver/fold_solve_work.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {

// Builds small designs whose folds are tied into groups, asks for an angle on the selected fold
// and checks how the other folds of its groups follow. Each test adds a design, ties folds with
// group(), marks one with select() and runs calcFoldGroupAngles, which reads the scene's selection
// and leaves its targets in the shared work. Angles are asked for in degrees but held on the folds
// in radians.
class FoldAngleSolver : public testing::SceneFixture {
 protected:
  // Some tests have already freed the work by now, so the call has to stand being made twice in a
  // row.
  void TearDown() override { freeFoldSolveWork(&work); }
  // The folds keep the order given, which carries meaning: kind 3 pairs neighbours, so {f2, f3,
  // f4, f1} mirrors f2 with f3 and f4 with f1. New groups go to the head of the design's list, so
  // the last one made comes first.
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

TEST_F(FoldAngleSolver, NothingToSolveWithoutSelectionOrGroups) {
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveNothing);
  SceneDesign* d = addDesign(3);
  select(d, foldAt(d, 1));
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveNothing);
  EXPECT_EQ(work.targets, nullptr);
}

TEST_F(FoldAngleSolver, ParallelAndMirroredGroupsFollowTheRequestedFold) {
  SceneDesign* d = addDesign(5);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2), *f3 = foldAt(d, 3), *f4 = foldAt(d, 4);
  group(d, 0, {f1, f2});
  group(d, 3, {f2, f3, f4, f1});
  select(d, f1);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  const float r = 90.0f * 0.01745329f;
  EXPECT_FLOAT_EQ(f1->angle, r);
  EXPECT_FLOAT_EQ(f2->angle, r);  // moves with f1
  EXPECT_FLOAT_EQ(f3->angle, r);  // f2's mirror
  EXPECT_FLOAT_EQ(f4->angle, r);  // f1's mirror
  EXPECT_EQ(work.targets[0].state, kTargetRequested);
  // The same work is handed to the next solve, so the targets of this one are released first.
  freeFoldSolveWork(&work);

  // Asked again for the same angle: nothing changes, the targets say so.
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  // Starts at 1 because target 0 is the requested fold itself.
  for (int i = 1; i < work.targetCount; ++i) EXPECT_EQ(work.targets[i].state, kTargetSolvedUnchanged) << i;
  freeFoldSolveWork(&work);

  f1->reversed = 1;  // a reversed fold asked for 0 is just off 0, the other way
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 0.0f, &work), kSolveDone);
  // The comparison allows only a few units in the last place, so a plain 0 would not pass.
  EXPECT_FLOAT_EQ(f1->angle, -1e-7f);
}

TEST_F(FoldAngleSolver, ABendingFoldMovedByItsGroupHasItsBendPointsPlaced) {
  SceneDesign* d = addDesign(3);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2);
  // f2 bends along x = 2 with ribs to either side.
  const int32_t three[1] = {3};
  f2->bendData = newBendData(1, three);
  for (int i = 0; i < 3; ++i) {
    BendPoint& p = f2->bendData->ends[0].points[i];
    p.position = {2, 0.5f * float(i)};
    p.ribFirst = {-1, 0};
    p.ribSecond = {1, 0};
    // A value no placing would give, so a point left untouched shows up below.
    p.position3D = {99, 99, 99};
  }
  group(d, 0, {f1, f2});
  select(d, f1);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f2->bendData->ends[0].points[i].position3D.y, 0.5f * float(i), 1e-4f);
    // The rib is 1 long, so a z of 1 either way means it stands wholly along z.
    EXPECT_NEAR(std::fabs(f2->bendData->ends[0].points[i].rib3DSecond.z), 1.0f, 1e-4f);
  }
}

TEST_F(FoldAngleSolver, AFourFoldVertexFollowsItsKnownFold) {
  SceneDesign* d = addDesign(5);
  const engine::Point2D ends[4] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
  std::array<Fold*, 4> f{};
  for (int k = 0; k < 4; ++k) {
    f[k] = foldAt(d, k + 1);
    f[k]->start = {0, 0};
    f[k]->end = ends[k];
  }
  // Listed in turn round the vertex, so the fold opposite f[k] is f[(k + 2) % 4]: f[3] for the
  // selected f[1].
  group(d, 6, {f[0], f[1], f[2], f[3]});
  select(d, f[1]);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  // A square vertex: the opposite fold alike, the others flat.
  EXPECT_NEAR(f[3]->angle, 1.5707964f, 1e-4);
  EXPECT_NEAR(f[0]->angle, 3.1415927f, 1e-4);
  EXPECT_NEAR(f[2]->angle, 3.1415927f, 1e-4);
}

TEST_F(FoldAngleSolver, UnsolvedGroupsFailAndFaultsRestoreTheSelection) {
  SceneDesign* d = addDesign(3);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2);
  group(d, 10, {f1, f2});  // a five-fold vertex kind, not solved here
  select(d, f1);
  FoldSelectionEntry* users = scene().foldSelection;
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 45.0f, &work), kSolveFailed);
  EXPECT_FLOAT_EQ(f2->angle, kFlatFoldAngle);
  freeFoldSolveWork(&work);

  // One fold outside the selection ends at its angle even when unsolved.
  std::array<FoldTarget, 4> list{};
  int32_t count = 0;
  foldSingleFold(ws(), d, f2, 1.0f, list, &count);
  EXPECT_FLOAT_EQ(f2->angle, 1.0f);
  // The selection must be the very same list as before the call, not an equal copy.
  EXPECT_EQ(scene().foldSelection, users);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list[0].state, kTargetSolvedUnchanged);

  FoldGroup* broken = group(d, 0, {f2, f1});
  // foldCount stays 2, so the empty slot still counts as a member.
  broken->folds[1] = nullptr;  // a group fold missing: the fold fault
  EXPECT_THROW(foldSingleFold(ws(), d, f2, 0.5f, list, &count), FoldFault);
  // The selection has to come back when the call leaves by an exception too.
  EXPECT_EQ(scene().foldSelection, users);
}

}  // namespace
}  // namespace fold
