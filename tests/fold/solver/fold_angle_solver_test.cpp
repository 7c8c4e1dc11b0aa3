// Requested fold angles spread through fold groups.
#include "fold/solver/fold_angle_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fold/designs/scene_clearing.h"
#include "fold/model/bend_data.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/vertex_solvers.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_angle_solver_test {

class FoldAngleSolver : public testing::SceneFixture {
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
  EXPECT_EQ(work.targets[0].state, kTargetSolvedChanged);  // applied by its group, and moved
  freeFoldSolveWork(&work);

  // Asked again for the same angle: nothing changes, the targets say so.
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  for (int i = 1; i < work.targetCount; ++i) EXPECT_EQ(work.targets[i].state, kTargetSolvedUnchanged) << i;
  freeFoldSolveWork(&work);

  f1->reversed = 1;  // a reversed fold asked for 0 is just off 0, the other way
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 0.0f, &work), kSolveDone);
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
    p.position3D = {99, 99, 99};
  }
  group(d, 0, {f1, f2});
  select(d, f1);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f2->bendData->ends[0].points[i].position3D.y, 0.5f * float(i), testkit::kComputedTolerance);
    EXPECT_NEAR(std::fabs(f2->bendData->ends[0].points[i].rib3DSecond.z), 1.0f, testkit::kComputedTolerance);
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
  group(d, 6, {f[0], f[1], f[2], f[3]});
  select(d, f[1]);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  // A square vertex: the opposite fold alike, the others flat.
  EXPECT_NEAR(f[3]->angle, 1.5707964f, testkit::kComputedTolerance);
  EXPECT_NEAR(f[0]->angle, 3.1415927f, testkit::kComputedTolerance);
  EXPECT_NEAR(f[2]->angle, 3.1415927f, testkit::kComputedTolerance);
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
  foldSingleFold(ws(), d, f2, 1.0f, 0, list, &count);
  EXPECT_FLOAT_EQ(f2->angle, 1.0f);
  EXPECT_EQ(scene().foldSelection, users);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list[0].state, kTargetSolvedUnchanged);

  FoldGroup* broken = group(d, 0, {f2, f1});
  broken->folds[1] = nullptr;  // a group fold missing: the fold fault
  EXPECT_THROW(foldSingleFold(ws(), d, f2, 0.5f, 0, list, &count), FoldFault);
  EXPECT_EQ(scene().foldSelection, users);
}

// A design whose folds 1 to n leave the origin at the given directions
// (degrees): one vertex.
class VertexSolve : public FoldAngleSolver {
 protected:
  std::vector<Fold*> vertex(SceneDesign* d, std::initializer_list<double> directions) {
    std::vector<Fold*> out;
    int n = 1;
    for (double a : directions) {
      Fold* f = foldAt(d, n++);
      f->start = {0, 0};
      f->end = {float(50 * std::cos(a * M_PI / 180)), float(50 * std::sin(a * M_PI / 180))};
      out.push_back(f);
    }
    return out;
  }
};

TEST_F(VertexSolve, OneSelectedFoldDrivesItsVertexAndAFailingVertexBesideAFiveFoldOneIsLeftAlone) {
  SceneDesign* d = addDesign(10);
  std::vector<Fold*> f = vertex(d, {0, 60, 160, 270});
  FoldGroup* g = group(d, 6, {f[0], f[1], f[2], f[3]});
  select(d, f[0]);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 120.0f, &work), kSolveDone);
  EXPECT_NEAR(f[0]->angle, 120.0f * 0.01745329f, testkit::kRoundingTolerance);
  // Every slot got a target; the vertex closes.
  int targets = 0;
  for (int i = 0; i < work.targetCount; ++i) targets += work.targets[i].fold != nullptr;
  EXPECT_EQ(targets, 4);
  std::array<float, 4> angles{f[0]->angle, f[1]->angle, f[2]->angle, f[3]->angle};
  EXPECT_LT(vertexClosureError(*g, std::array<Fold*, 4>{f[0], f[1], f[2], f[3]}, 0, angles), 1e-3);
  freeFoldSolveWork(&work);

  // Sectors 90, 150, 30, 90 cannot fold fold 0 past about 119.6 degrees
  // (the diagonal cannot be shorter than 150 - 30): one selected fold asked
  // for 1 radian stops at the nearest angle the vertex reaches.
  SceneDesign* e = addDesign(10);
  std::vector<Fold*> h = vertex(e, {0, 90, 240, 270});
  group(e, 6, {h[0], h[1], h[2], h[3]});
  clearFoldSelection(ws());
  select(e, h[0]);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 57.29578f, &work), kSolveDone);
  EXPECT_NEAR(h[0]->angle, 2.087f, 0.01f);
  freeFoldSolveWork(&work);

  // Asked together with another fold it fails the solve, unless a kind-10
  // group takes part: then the vertex is left alone.
  for (Fold* k : h) k->angle = kFlatFoldAngle;
  Fold* other = foldAt(e, 9);
  select(e, other);
  select(e, h[0]);
  const float degrees[] = {57.29578f, 150.0f};
  EXPECT_EQ(solveFoldAngles(ws(), 0, degrees, &work), kSolveFailed);
  freeFoldSolveWork(&work);
  std::vector<Fold*> five{foldAt(e, 5), foldAt(e, 6), foldAt(e, 7), foldAt(e, 8), other};
  const double around[] = {0, 60, 140, 220, 290};
  for (int k = 0; k < 5; ++k) {
    five[size_t(k)]->start = {100, 0};
    five[size_t(k)]->end = {float(100 + 50 * std::cos(around[k] * M_PI / 180)),
                            float(50 * std::sin(around[k] * M_PI / 180))};
  }
  group(e, 10, {five[0], five[1], five[2], five[3], five[4]})->vertex = {100, 0};
  EXPECT_EQ(solveFoldAngles(ws(), 0, degrees, &work), kSolveDone);
  EXPECT_FLOAT_EQ(h[2]->angle, kFlatFoldAngle);  // nothing applied
}

TEST_F(VertexSolve, FiveFoldVertexFollowsItsTwoKnownFolds) {
  SceneDesign* d = addDesign(6);
  std::vector<Fold*> f = vertex(d, {0, 60, 140, 220, 290});
  FoldGroup* g = group(d, 10, {f[0], f[1], f[2], f[3], f[4]});
  select(d, f[1]);
  select(d, f[0]);
  const float degrees[] = {150.0f, 140.0f};  // selection order: f[0], then f[1]
  ASSERT_EQ(solveFoldAngles(ws(), 0, degrees, &work), kSolveDone);
  std::array<float, 5> angles{};
  for (size_t k = 0; k < 5; ++k) angles[k] = f[k]->angle;
  EXPECT_NEAR(angles[0], 150.0f * 0.01745329f, testkit::kRoundingTolerance);
  EXPECT_LT(vertexClosureError(*g, std::array<Fold*, 5>{f[0], f[1], f[2], f[3], f[4]}, 0, angles), 1e-3);
  EXPECT_GT(std::fabs(angles[2] - kFlatFoldAngle), 1e-3);
}

// Records which closure hooks the solver called.
struct HookLog {
  static inline int special = 0, finishLock = 0, styled = 0;
  static inline float styledDegrees = 0;
};

TEST_F(VertexSolve, ClosureHooksSolveSpecialGroupsAndRunTheClosingSteps) {
  SceneDesign* d = addDesign(6);
  std::vector<Fold*> f = vertex(d, {0, 90, 180, 270});
  group(d, 15, {f[0], f[1], f[2], f[3]});
  select(d, f[0]);
  // Without a closure rule the special closure has no solution.
  const SolverClosureHooks noHooks;
  const ClosureTables none{.solver = &noHooks};
  d->closureTables = &none;
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveFailed);
  freeFoldSolveWork(&work);

  HookLog::special = HookLog::finishLock = HookLog::styled = 0;
  SolverClosureHooks hooks;
  hooks.solveSpecialClosure = [](engine::EngineContext*, GroupEntry* e, SolveOutput* out) {
    ++HookLog::special;
    for (int s = 0; s < 4; ++s) (*out)[size_t(s)] = e->slots[size_t(s)]->state ? e->slots[size_t(s)]->angle : 2.0f;
    return 1;
  };
  hooks.specialStyleFold = [](engine::EngineContext*, SceneDesign*, Fold*, float degrees) {
    ++HookLog::styled;
    HookLog::styledDegrees = degrees;
  };
  const ClosureTables own{.solver = &hooks};
  d->closureTables = &own;
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  EXPECT_EQ(HookLog::special, 1);
  EXPECT_EQ(HookLog::styled, 1);
  EXPECT_FLOAT_EQ(HookLog::styledDegrees, 90.0f);
  EXPECT_FLOAT_EQ(f[2]->angle, 2.0f);
  freeFoldSolveWork(&work);

  // A solved lock group (kind 11) ends with the lock group's closing step.
  SceneDesign* e = addDesign(6);
  std::vector<Fold*> h = vertex(e, {0, 90, 180, 270});
  group(e, 11, {h[0], h[1], h[2], h[3]});
  clearFoldSelection(ws());
  select(e, h[1]);
  hooks.finishLockGroup = [](engine::EngineContext*, SceneDesign*, GroupEntry* first) {
    ++HookLog::finishLock;
    EXPECT_EQ(first->group->kind, 11);
  };
  e->closureTables = &own;
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  EXPECT_EQ(HookLog::finishLock, 1);
  EXPECT_NEAR(h[3]->angle, 1.5707964f, testkit::kComputedTolerance);
}

TEST_F(VertexSolve, SurplusDriversOfAFiveFoldVertexAreFreed) {
  // Three requested folds of a five-fold vertex: the one in the highest slot
  // is solved, not held.
  SceneDesign* d = addDesign(6);
  std::vector<Fold*> f = vertex(d, {0, 60, 140, 220, 290});
  group(d, 10, {f[0], f[1], f[2], f[3], f[4]});
  select(d, f[3]);
  select(d, f[1]);
  select(d, f[0]);
  const float degrees[] = {150.0f, 140.0f, 10.0f};
  ASSERT_EQ(solveFoldAngles(ws(), 0, degrees, &work), kSolveDone);
  EXPECT_GT(f[3]->angle, 0.5f);  // not the 10 degrees asked
  EXPECT_NEAR(f[0]->angle, 150.0f * 0.01745329f, testkit::kRoundingTolerance);
}

TEST_F(FoldAngleSolver, AFoldItsGroupLeavesAtItsAngleIsStillRecordedInTheOpenStep) {
  SceneDesign* d = addDesign(3);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2);
  const float r = 90.0f * 0.01745329f;
  f2->angle = r;  // where the parallel group puts it
  group(d, 0, {f1, f2});
  select(d, f1);
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  bool recorded = false;
  for (const FoldState* s = step->foldStates; s; s = s->next)
    if (s->foldIndex == 2) recorded = s->angle == r;
  EXPECT_TRUE(recorded);
  for (int i = 0; i < work.targetCount; ++i)
    if (work.targets[i].fold == f2) {
      EXPECT_EQ(work.targets[i].state, kTargetSolvedUnchanged);
    }
}

// Records what the closing steps of kind-13 closures and the tied folds
// were asked.
struct ClosingLog {
  static inline int finished = 0, firstIndex = -2, secondIndex = -2, tied = 0;
};

TEST_F(VertexSolve, AClosureGroupWithNothingLeftToSolveStillReachesItsClosingStep) {
  // The parallel group (priority 9) solves every fold of the closure group
  // first; the closure group is then remembered for closure 0 all the same.
  SceneDesign* d = addDesign(6);
  std::vector<Fold*> f = vertex(d, {0, 60, 140, 220, 290});
  group(d, 13, {f[0], f[1], f[2], f[3], f[4]});
  group(d, 0, {f[0], f[1], f[2], f[3], f[4]});
  select(d, f[0]);
  ClosingLog::finished = 0;
  SolverClosureHooks hooks;
  hooks.closureIndexOfGroup = [](const SceneDesign*, const FoldGroup*) { return 0; };
  hooks.finishKind13Closures = [](engine::EngineContext*, SceneDesign*, int32_t, FoldSolveWork*, int32_t first,
                                  int32_t second) {
    ++ClosingLog::finished;
    ClosingLog::firstIndex = first;
    ClosingLog::secondIndex = second;
  };
  const ClosureTables own{.solver = &hooks};
  d->closureTables = &own;
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  for (Fold* k : f) EXPECT_FLOAT_EQ(k->angle, 90.0f * 0.01745329f);
  EXPECT_EQ(ClosingLog::finished, 1);
  EXPECT_EQ(ClosingLog::firstIndex, 0);
  EXPECT_EQ(ClosingLog::secondIndex, -1);
}

TEST_F(VertexSolve, TiedFoldsFollowTheFoldOfEachSelectionGroupOnly) {
  SceneDesign* d = addDesign(4);
  Fold *f1 = foldAt(d, 1), *f2 = foldAt(d, 2);
  group(d, 0, {f1, f2});
  // One selection group: f1 leads it, f2 is its member.
  select(d, f1);
  FoldSelectionEntry* member = newSelectionEntry();
  member->design = d;
  member->fold = f2;
  scene().foldSelection->nextMember = member;
  static Fold* tiedFold;
  tiedFold = f2;
  ClosingLog::tied = 0;
  SolverClosureHooks hooks;
  hooks.tiedFoldIndex = [](const SceneDesign*, const Fold* fold) { return fold == tiedFold ? 1 : 0; };
  hooks.foldTiedFolds = [](engine::EngineContext*, SceneDesign*, Fold*, float) {
    ++ClosingLog::tied;
    return int32_t{7};
  };
  const ClosureTables own{.solver = &hooks};
  d->closureTables = &own;
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), kSolveDone);
  EXPECT_EQ(ClosingLog::tied, 0);  // a member's tie is not asked
  freeFoldSolveWork(&work);
  tiedFold = f1;
  EXPECT_EQ(calcFoldGroupAngles(ws(), 0, 90.0f, &work), 7);  // the tied folds' answer
  EXPECT_EQ(ClosingLog::tied, 1);
}

TEST_F(FoldAngleSolver, DesignsTheSolveReachedArePlacedAgain) {
  // A design outside the selection whose fold the solve moved has its faces
  // placed across the fold; a design no target names is left as it lies.
  SceneDesign* reached = addDesign(2);
  SceneDesign* untouched = addDesign(2);
  for (SceneDesign* d : {reached, untouched}) {
    Fold* f = foldAt(d, 1);
    f->angle = 1.5707964f;
    f->nearFace = f->face1;
    f->farFace = f->face2;
  }
  allocateFoldSolveWork(&work, 2, 1);
  work.targets[work.targetCount++] = FoldTarget{foldAt(reached, 1), reached, nullptr, kTargetSolvedChanged, 1.5707964f};
  placeSolvedDesigns(ws(), work, nullptr);
  auto farCorner = [](SceneDesign* d) {
    engine::Point3D p;
    engine::transformPoint2DTo3D({2, 0.5f}, d->faces->nextFace->frame, &p);
    return p;
  };
  EXPECT_NEAR(std::fabs(farCorner(reached).z), 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(std::hypot(farCorner(reached).x - 1.0f, farCorner(reached).y - 0.5f), 0.0f,
              testkit::kComputedTolerance);
  EXPECT_NE(std::fabs(farCorner(untouched).z), 1.0f);
}

}  // namespace fold_angle_solver_test
}  // namespace
}  // namespace fold
