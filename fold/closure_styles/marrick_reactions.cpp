// How a Marrick bottom follows the scene: a fold of its square loop set by
// the solver, a mate applied, undo states compared, the closure erected
// again with its angles kept, and the selection's common closure mode;
// and the kind-15 group solve the solvers' closure hooks hand it.
#include <array>
#include <cmath>
#include <cstdint>

#include "fold/board/board_look.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/selection_angles.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

bool groupHoldsFold(const FoldGroup* g, const Fold* fold, int32_t count) {
  for (int32_t j = 0; j < count && j < kFoldGroupSlots; ++j)
    if (g->folds[static_cast<size_t>(j)] == fold) return true;
  return false;
}

// The kind-2 group that holds one of the closure's first five elements.
FoldGroup* findMarrickFoldGroup(const SceneDesign* design) {
  const ClosureData* cd = design->closureData;
  FoldGroup* found = nullptr;
  for (FoldGroup* g = design->foldGroups; g && !found; g = g->next) {
    if (g->kind != kSquareLoopGroupKind) continue;
    for (int i = 0; i < 5 && !found; ++i) {
      const void* element = cd->elements[static_cast<size_t>(i)];
      if (!element) continue;
      for (int32_t j = 0; j < kFoldGroupSlots; ++j)
        if (g->folds[static_cast<size_t>(j)] == element || g->faces[static_cast<size_t>(j)] == element)
          found = g;
    }
  }
  return found;
}

// The group's third fold solved to a right angle through the selection.
void foldMarrickGroupSquare(engine::EngineContext* workspace, SceneDesign* design, FoldGroup* group) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !group->folds[2]) return;
  releaseSelectionEntries(&scene->foldSelection);
  (void)toggleSelectedFold(scene, design, group->folds[2]);
  // The work and the selection go also when the solve stops with the fold
  // fault.
  struct Release {
    Scene3D* scene;
    FoldSolveWork work{};
    ~Release() {
      freeFoldSolveWork(&work);
      releaseSelectionEntries(&scene->foldSelection);
    }
  } held{scene};
  if (calcFoldGroupAngles(workspace, 0, 90.0f, &held.work) == kSolveDone)
    applySelectionAngles(workspace, nullptr, &held.work, kAngleRecordedStep, 90.0f);
}

float stateAngle(const FoldState* list, const Fold* fold, float otherwise, int32_t* count) {
  float value = otherwise;
  for (const FoldState* s = list; s; s = s->next)
    if (s->fold == fold) value = s->angle, ++*count;
  return value;
}

}  // namespace

// The kind-15 group of a Marrick bottom solved through the coupling rule:
// the requested fold's angle stands and the others follow it.
int32_t solveMarrickGroup(engine::EngineContext* workspace, GroupEntry* entry, SolveOutput* out) {
  if (!entry || !entry->group) return 0;
  for (int32_t e = 0; e < 4; ++e) {
    FoldTarget* target = entry->slots[static_cast<size_t>(e)];
    if (!target || target->state != kTargetRequested || !target->fold) continue;
    SceneDesign* design = target->design ? target->design : target->fold->design;
    std::array<float, 4> values{};
    bool written = false;
    (void)coupleMarrickFolds(workspace, design, target->fold, entry, values.data(), &written);
    if (!written) return 0;
    for (size_t j = 0; j < 4; ++j) (*out)[j] = values[j];
    return 1;
  }
  return 0;
}


bool marrickFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  const ClosureData* cd = design ? design->closureData : nullptr;
  if (!cd || cd->closureKind != kMarrickClosureKind || !fold) return false;
  bool found = false, kind15 = false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind == kMarrickGroupKind) kind15 = true;
    if (g->kind == kSquareLoopGroupKind && groupHoldsFold(g, fold, 4)) found = true;
  }
  if (!found) return false;
  MarrickClosure* r = cd->marrickClosure;
  if (!r) return true;
  const bool nearSquare = std::fabs(degrees - 90.0f) < 1.5f;
  const Scene3D* scene = sceneOf(workspace);
  const int32_t recordingMode = scene ? scene->undoRecordingMode : 0;
  if (r->active && !nearSquare) {
    r->active = 0;
    if (recordingMode == 1 || recordingMode == 2)
      (void)erectMarrickClosure(workspace, design, nullptr, currentUndoStep(workspace), 5);
  } else {
    r->active = nearSquare ? 1 : 0;
    if (nearSquare && !kind15 && recordingMode == 0)
      (void)erectMarrickClosure(workspace, design, nullptr, nullptr, 1);
  }
  return true;
}

bool updateMarrickOnMate(engine::EngineContext* workspace, Mate* mate, Mate* other, bool skip) {
  SceneDesign* design = mate ? mate->design : nullptr;
  if (!design || !other || other->design != design || skip) return false;
  const ClosureData* cd = design->closureData;
  if (!cd || cd->closureKind != kMarrickClosureKind) return false;
  auto* apply = closureServicesOf(design).applyClosureKind4;
  if (!apply || apply(workspace, design) != 1) return false;
  updateMarrickActive(workspace, design);
  MarrickClosure* r = marrickClosureOf(design);
  if (!r) return true;
  updateMarrickActive(workspace, design);
  if (!r->active) {
    r->coupled = 0;
    return true;
  }
  if (!r->foldA) r->foldA = marrickPanelFold(design, r->indexA);
  if (!r->foldB) r->foldB = marrickPanelFold(design, r->indexB);
  const Face* P = marrickPanelFace(design, r->indexB);
  if (!P || !r->foldA || !r->foldB) return true;
  float b = 0.0f;
  if (P->curveParams) {
    const float c = P->curveParams->part1Angle;
    b = c > 0.0f ? kPi - c : -kPi - c;
  }
  int32_t kind = kBoardSolid;
  (void)getBoardKind(design, &kind);
  const float high = kind == kBoardFluted ? 1.6571898f : 1.7444563f;
  const float v = r->foldB->angle;
  r->coupled = v > kHalfPi - r->baseV - 0.20943949f && b > 0.0034906581f && v < high ? 1 : 0;
  return true;
}

bool marrickFoldsAllChanged(const SceneDesign* design, const Fold* fold, const FoldState* first,
                            const FoldState* second, bool includeSecond) {
  const MarrickClosure* r = marrickClosureOf(design);
  if (!r || !r->active) return false;
  const std::array<const Fold*, 4> folds{
      marrickPanelFold(design, r->indexA), marrickPanelFold(design, r->indexB),
      marrickPanelFold(design, r->indexF), marrickPanelFold(design, r->indexE)};
  if (!fold ||
      !(fold == folds[0] || fold == folds[2] || fold == folds[3] || (includeSecond && fold == folds[1])))
    return false;
  if (!first) return true;
  int32_t inFirst = 0, inSecond = 0;
  std::array<float, 4> a{}, b{};
  for (size_t i = 0; i < 4; ++i) {
    a[i] = stateAngle(first, folds[i], -100.0f, &inFirst);
    b[i] = stateAngle(second, folds[i], 0.0f, &inSecond);
  }
  if (inFirst < 4 || inSecond < 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if (std::fabs(a[i] - b[i]) <= 1e-4f) return false;
  return true;
}

void reerectMarrickClosure(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  const int16_t taken = design->state[kStateClosureStyle];
  design->state[kStateClosureStyle] = 0;
  MarrickClosure* r = design->closureData ? design->closureData->marrickClosure : nullptr;
  if (!r) return;
  std::array<Fold*, 4> folds{};
  std::array<float, 4> angles{};
  for (int32_t i = 0; i < 4; ++i) {
    folds[static_cast<size_t>(i)] = marrickPanelFold(design, i);
    angles[static_cast<size_t>(i)] =
        folds[static_cast<size_t>(i)] ? folds[static_cast<size_t>(i)]->angle : 0.0f;
  }
  FoldGroup* group = findMarrickFoldGroup(design);
  if (!group) {
    r->coupled = 0;
    return;
  }
  std::array<std::array<float, 3>, 4> loop{};
  for (size_t j = 0; j < 4; ++j)
    if (const Fold* f = group->folds[j]) loop[j] = {f->angle, f->layerOffset, f->layerDepth};
  foldMarrickGroupSquare(workspace, design, group);
  r->active = 1;
  (void)erectMarrickClosure(workspace, design, nullptr, nullptr, 1);
  for (size_t j = 0; j < 4; ++j)
    if (Fold* f = group->folds[j])
      f->angle = loop[j][0], f->layerOffset = loop[j][1], f->layerDepth = loop[j][2];
  for (size_t i = 0; i < 4; ++i)
    if (folds[i]) folds[i]->angle = angles[i];
  r->coupled = taken == 2 ? 1 : 0;
  updateMarrickActive(workspace, design);
  if (r->active)
    (void)coupleMarrickFolds(workspace, design, marrickPanelFold(design, r->indexB), nullptr, nullptr);
}

int32_t getSelectedMarrickMode(engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  const FoldSelectionEntry* group = scene ? scene->foldSelection : nullptr;
  if (!group) return -1;
  int32_t common = -2;
  for (; group; group = group->nextGroup) {
    const SceneDesign* design = group->design;
    const ClosureData* cd = design ? design->closureData : nullptr;
    int32_t value = 0;
    if (cd && cd->closureKind == kMarrickClosureKind && cd->erectFlag && cd->marrickClosure && group->fold)
      for (const FoldGroup* g = design->foldGroups; g; g = g->next)
        if (g->kind == kMarrickGroupKind && groupHoldsFold(g, group->fold, g->foldCount))
          value = 1 + cd->marrickClosure->coupled;
    if (common == -2)
      common = value;
    else if (common != value)
      return 0;
  }
  return common;
}

}  // namespace fold
