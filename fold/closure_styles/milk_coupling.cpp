// The couplings of a gable top's folds carried over after each solver pass:
// parallel folds fold in pairs, the tied mid group follows the free one, a
// corner group's sixth fold follows its in-fold, and the folds at the top's
// skipped and far corners roll against each other as the top closes.
#include <algorithm>
#include <cmath>

#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/curve_entries.h"
#include "fold/solver/curved_faces.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

constexpr float kDegree = 0.01745329f;
constexpr float kRollLimit = 0.7f;

Fold* foldAt(const FoldGroup* g, int32_t index) {
  return g && index >= 0 && index < kFoldGroupSlots ? g->folds[static_cast<size_t>(index)] : nullptr;
}

// The partner of the fold in the top's parallel pairs, or null; `at` gets
// the last position holding the fold (-1 none).
Fold* parallelPartner(const MilkCartonTop& top, const Fold* fold, int32_t* at) {
  *at = -1;
  const int32_t n = std::clamp<int32_t>(top.nParFolds, 0, 4);
  for (int32_t i = 0; i < n; ++i)
    if (fold && top.parFolds[static_cast<size_t>(i)] == fold) *at = i;
  if (*at < 0) return nullptr;
  // Flipping the lowest bit swaps 0 with 1 and 2 with 3. With nParFolds 3 the fold at 2 has no
  // partner: null is returned although at is 2.
  const int32_t other = *at ^ 1;
  return other < n ? top.parFolds[static_cast<size_t>(other)] : nullptr;
}

// Counts the designs whose master equals this design's, itself included; a count of 2 makes
// coupleMilkCartonVuvo skip the rebuild of the model.
bool onlyDesignOfItsMaster(engine::EngineContext* workspace, const SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene) return true;
  int32_t count = 0;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->masterDesign == design->masterDesign) ++count;
  return count <= 1;
}

}  // namespace

void setSolvedFoldAngle(FoldSolveWork* work, Fold* fold, float angle) {
  if (!fold || std::fabs(fold->angle - angle) <= 1e-5f) return;
  FoldTarget* entry = nullptr;
  // The fold's angle and the solver's target are kept equal; the last target naming the fold is
  // the one updated. work may be null.
  for (int32_t i = 0; work && work->targets && i < work->targetCount; ++i)
    if (work->targets[i].fold == fold) entry = &work->targets[i];
  fold->angle = angle;
  if (entry) entry->angle = angle;
}

// A mid group holding a fold with a parallel partner is tied, otherwise free. When both groups
// qualify for one role the second takes it and the other role stays -1.
void orderMilkTopMidGroups(MilkCartonTop* top) {
  int16_t tied = -1, free = -1;
  for (int16_t m = 0; m < 2; ++m) {
    const FoldGroup* g = top->midGroup[static_cast<size_t>(m)];
    if (!g) continue;
    int32_t partnered = 0;
    const int32_t n = std::clamp(g->foldCount, 0, kFoldGroupSlots);
    for (int32_t s = 0; s < n; ++s) {
      int32_t at = -1;
      if (parallelPartner(*top, g->folds[static_cast<size_t>(s)], &at)) ++partnered;
    }
    if (partnered > 0) {
      tied = m;
    } else {
      free = m;
    }
  }
  top->tiedMidGroup = tied;
  top->freeMidGroup = free;
}

float matchMidGroupFold(const MilkCartonTop* top, FoldGroup* group) {
  if (!top || !group) return 0.0f;
  int16_t a = 0;
  const int32_t n = std::clamp(group->foldCount, 0, kFoldGroupSlots);
  for (const FoldGroup* mid : top->midGroup) {
    if (!mid) continue;
    for (int32_t s = 0; s < std::clamp(mid->foldCount, 0, kFoldGroupSlots); ++s) {
      Fold* fold = mid->folds[static_cast<size_t>(s)];
      int32_t at = -1;
      Fold* partner = parallelPartner(*top, fold, &at);
      if (at < 0) continue;
      for (int32_t i = 0; i < n; ++i) {
        const Fold* g = group->folds[static_cast<size_t>(i)];
        if (g && (g == fold || g == partner)) a = static_cast<int16_t>(i);
      }
    }
  }
  group->roleIndexB = a;
  group->roleIndexC = 2;
  // The two roles lie mirrored about slot 2: a = 1 gives roleIndexB 1 and roleIndexA 3, and
  // without a match a stays 0 and roleIndexA is 4.
  group->roleIndexA = static_cast<int16_t>(4 - a);
  return foldLength(foldAt(group, 4 - a));
}

int32_t milkTopOfGroup(const SceneDesign* design, const FoldGroup* group) {
  const FiveFoldClosureData* block = milkCartonBlock(design);
  // 0 is also the index of the first top, so the result alone does not tell a miss from a hit
  // there.
  int32_t result = 0;
  if (!block || !group) return 0;
  for (int32_t j = 0; j < std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops); ++j)
    for (const FoldGroup* g : block->vuvo[static_cast<size_t>(j)].cornerGroup)
      if (g == group) result = j;
  return result;
}

// Angles go through setSolvedFoldAngle, so folds and solver targets stay in step. The roll writes
// layer offsets and depths directly, and it alone triggers the placing of faces at the end.
void coupleMilkCartonVuvo(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                          FoldSolveWork* work, const int32_t* flags) {
  FiveFoldClosureData* block = milkCartonBlock(design);
  if (!block) return;
  bool rolled = false;
  for (int32_t j = 0; j < std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops); ++j) {
    if (flags && flags[j] < 0) continue;
    MilkCartonTop& top = block->vuvo[static_cast<size_t>(j)];
    top.qClosing = 0;
    // Equal corners mean there is no pair to roll, and the top's other couplings are left out too;
    // qClosing has already been cleared.
    if (top.skipCorner == top.farCorner) continue;
    const FoldGroup* g1 = top.cornerGroup[static_cast<size_t>(std::clamp<int16_t>(top.skipCorner, 0, 3))];
    const FoldGroup* g2 = top.cornerGroup[static_cast<size_t>(std::clamp<int16_t>(top.farCorner, 0, 3))];
    if (g1 && g1->followInfold) {
      Fold* infold = foldAt(g1, g1->infoldIndex);
      if (infold) setSolvedFoldAngle(work, foldAt(g1, 5), infold->angle);
    }
    Fold* side1 = foldAt(g1, g1 ? g1->roleIndexB : -1);
    Fold* side2 = foldAt(g2, g2 ? g2->roleIndexB : -1);
    if (top.qTopFour && side1 && side2) {
      const float b = top.glueLimitSide;
      const float c = side2->angle / kDegree;
      top.qClosing = b + 25.0f > c ? 1 : 0;
      // The roll grows as the far side fold closes from 160 degrees towards the limit b, capped at
      // 0.7. With b = 40, 160 degrees gives 0, 100 gives 1 - 60/120 = 0.5, and 64 gives 0.8, cut
      // to 0.7; there 40 + 25 > 64 also sets qClosing.
      const float t = std::clamp(1.0f - (c - b) / (160.0f - b), 0.0f, kRollLimit);
      side1->layerOffset = -t;
      side1->layerDepth = t;
      side2->layerOffset = t;
      side2->layerDepth = -t;
      rolled = true;
    }
    for (int32_t p = 0; p + 1 < std::clamp<int32_t>(top.nParFolds, 0, 4); p += 2) {
      // The even position leads, so the odd fold's own angle is overwritten; an unpaired last fold
      // is left alone.
      Fold* lead = top.parFolds[static_cast<size_t>(p)];
      if (lead) setSolvedFoldAngle(work, top.parFolds[static_cast<size_t>(p + 1)], lead->angle);
    }
    orderMilkTopMidGroups(&top);
    // Slots 0 to 4 are copied one for one. Nothing is copied when both mid groups are tied or both
    // free, as one index is then -1.
    if (top.tiedMidGroup >= 0 && top.freeMidGroup >= 0 && top.tiedMidGroup != top.freeMidGroup) {
      const FoldGroup* tied = top.midGroup[static_cast<size_t>(top.tiedMidGroup)];
      const FoldGroup* free = top.midGroup[static_cast<size_t>(top.freeMidGroup)];
      for (int32_t s = 0; s < 5; ++s) {
        Fold* from = foldAt(free, s);
        if (from) setSolvedFoldAngle(work, foldAt(tied, s), from->angle);
      }
    }
  }
  if (!rolled) return;
  placeAllFaces(workspace, design);
  // Mode 5 or another design of the same master stops after this placement; otherwise the model
  // and the copies' display data are dropped, and the faces are placed again before the curved
  // faces are set up.
  if (mode == 5 || !onlyDesignOfItsMaster(workspace, design)) return;
  clearDesignFoldModel(workspace, design);
  freeCopiesDisplayData(workspace, design);
  placeAllFaces(workspace, design);
  const Scene3D* scene = sceneOf(workspace);
  CurveFaceSteps steps = bentFaceSteps();
  steps.workspace = workspace;
  steps.display = &displayServicesOf(scene);
  initCopiesCurveFaces(scene ? scene->designs : nullptr, design, false, 1, steps);
}

}  // namespace fold
