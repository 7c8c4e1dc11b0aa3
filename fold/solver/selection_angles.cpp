// Solved and requested angles written into the folds.
#include "fold/solver/selection_angles.h"

#include <algorithm>
#include <cmath>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegrees = 0.01745329f;

// The angle alone does not move anything: these flags are what tell later passes that both faces
// and the bend must be made again.
void markForRebuild(Fold* fold) {
  if (fold->face1) fold->face1->recompute = 1;
  if (fold->face2) fold->face2->recompute = 1;
  if (fold->bendData) fold->bendData->rebuild = 1;
}

// The count is capped at the array size, so loops over the slots stay inside folds and angles even
// for a larger group.
int32_t slotsOf(const FoldGroup* g) {
  return std::min<int32_t>(g->foldCount, kFoldGroupSlots);
}

bool groupHolds(const FoldGroup* g, const Fold* fold) {
  for (int32_t s = 0; s < slotsOf(g); ++s)
    if (g->folds[static_cast<size_t>(s)] == fold) return true;
  return false;
}

bool anyGroupHolds(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next)
    if (groupHolds(g, fold)) return true;
  return false;
}

// A closure group of kind 8, 12 or 13 holds the fold: its state is the
// closure's to record.
bool closureGroupHolds(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next)
    if ((g->kind == 8 || g->kind == 12 || g->kind == 13) && groupHolds(g, fold)) return true;
  return false;
}

// A fold the solver has answered takes the solved angle instead of the requested one. Without
// solve work nothing counts as answered.
bool answered(const FoldSolveWork* work, const Fold* fold) {
  for (int32_t i = 0; work && i < work->targetCount; ++i)
    if (work->targets[i].fold == fold && work->targets[i].state > 0) return true;
  return false;
}

bool holdsBendKinds(const FoldSolveWork* work) {
  for (int32_t i = 0; work && i < work->groupEntryCount; ++i) {
    const int32_t k = work->groupEntries[i].group ? work->groupEntries[i].group->kind : -1;
    if (k == 8 || k == 11 || k == 12 || k == 15) return true;
  }
  return false;
}

// The tolerance tightens near zero: going from 0.000005 to 0 counts as a change, though the same
// step between larger angles would not. A difference of 1e-7 or less is no change even there.
bool differs(float angle, float target) {
  const float d = std::fabs(angle - target);
  return d > 1e-5f || (std::fabs(target) <= 1e-5f && d > 1e-7f);
}

// The solved angle in every vertex group (kinds 6 to 12) holding the fold.
void keepVertexAngle(SceneDesign* design, const Fold* fold, float angle) {
  // An angle within 1e-4 of a half turn either way is not stored, so the groups keep the last
  // angle they had.
  if (std::fabs(std::fabs(angle) - kPi) <= 1e-4f) return;
  for (FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    if (g->kind < 6 || g->kind > 12) continue;
    for (int32_t s = 0; s < slotsOf(g); ++s)
      if (g->folds[static_cast<size_t>(s)] == fold) g->angles[static_cast<size_t>(s)] = angle;
  }
}

// Adds or takes off one full turn at most, which is enough for angles within three half turns of
// zero.
float wrap(float a) {
  if (a < -kPi) return a + 2.0f * kPi;
  if (a > kPi) return a - 2.0f * kPi;
  return a;
}

void follow(Fold* fold, float angle) {
  if (!fold || fold->angle == angle) return;
  fold->angle = angle;
  markForRebuild(fold);
}

}  // namespace

// A reversed fold takes the opposite sign, so 90 degrees becomes about -1.5708. Zero becomes a
// tiny negative angle, which keeps the sign that a plain zero would lose.
float selectionTargetAngle(const Fold& fold, float degrees) {
  const float target = degrees * kDegrees;
  if (!fold.reversed) return target;
  return target == 0.0f ? -1e-7f : -target;
}

bool selectionChangesAt(const Scene3D& scene, float degrees) {
  for (const FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup)
    for (const FoldSelectionEntry* e = g; e; e = e->nextMember)
      if (e->fold && differs(e->fold->angle, selectionTargetAngle(*e->fold, degrees))) return true;
  return false;
}

// Works in two passes: selected folds without a solved answer take the requested angle, then the
// solved targets take theirs. In both, the change is judged and the old state recorded before the
// new angle is written, since afterwards the old value is gone.
void applySelectionAngles(engine::EngineContext* workspace, const engine::EngineView* view,
                          const FoldSolveWork* work, int32_t mode, float degrees) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  const bool keepBendValues = holdsBendKinds(work);
  // The fold tools record a fold's previous state in the open undo step
  // once: the steps of a drag after its first leave it, as does a step that
  // records nothing (mode 3).
  const bool records =
      mode == kAngleRecordedStep || (mode != kAngleUnrecordedStep && view && view->foldDragState == 0);
  // Stays set once a fold of a closure group is met, so from that fold on neither loop calls
  // setFoldAngle, though angles are still written.
  bool closureMet = false;
  for (FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup) {
    for (FoldSelectionEntry* e = g; e; e = e->nextMember) {
      SceneDesign* design = e->design ? e->design : g->design;
      Fold* fold = e->fold;
      if (!design || !fold || answered(work, fold)) continue;
      // A fold with this flag that belongs to a group does not take the requested angle; it
      // changes here only through a solved target.
      if (fold->bendFlag == 2 && anyGroupHolds(design, fold)) continue;
      const float target = selectionTargetAngle(*fold, degrees);
      const bool changed = differs(fold->angle, target) || std::fabs(fold->valueF) > 0.01f;
      closureMet = closureMet || closureGroupHolds(design, fold);
      if (records && !closureMet) setFoldAngle(workspace, design, fold, target, false);
      fold->angle = target;
      if (!keepBendValues) fold->valueF = fold->valueS = 0.0f;
      if (changed) markForRebuild(fold);
    }
  }
  for (int32_t i = 0; work && i < work->targetCount; ++i) {
    const FoldTarget& t = work->targets[i];
    if (t.state < 1 || !t.fold) continue;
    Fold* fold = t.fold;
    SceneDesign* design = fold->design ? fold->design : t.design;
    const bool changed = differs(fold->angle, t.angle);
    closureMet = closureMet || closureGroupHolds(design, fold);
    if (records && !closureMet) setFoldAngle(workspace, design, fold, t.angle, false);
    fold->angle = t.angle;
    if (!changed) continue;
    markForRebuild(fold);
    keepVertexAngle(design, fold, t.angle);
  }
}

void refreshPairGroup(FoldGroup* group, Fold* fold) {
  if (!group || !fold || (group->kind != 4 && group->kind != 5)) return;
  int32_t slot = -1;
  for (int32_t s = 0; s < slotsOf(group) && slot < 0; ++s)
    if (group->folds[static_cast<size_t>(s)] == fold) slot = s;
  if (slot < 0) return;
  if (group->kind == 4) {
    // Flipping the lowest bit pairs slots 0 with 1 and 2 with 3. The partner may lie past the
    // slots in use, hence the check.
    const int32_t partner = slot ^ 1;
    if (partner < slotsOf(group)) follow(group->folds[static_cast<size_t>(partner)], fold->angle);
    return;
  }
  if (slotsOf(group) < 3) return;
  Fold* first = group->folds[0];
  if (slot == 0) {
    const float a = fold->angle;
    // The two side folds take the half angle measured from pi: a = 1.0 gives m = 0.5 + 1.5708 =
    // 2.0708. Zero takes the negative branch and gives -1.5708.
    const float m = a > 0.0f ? a / 2.0f + kPi / 2.0f : a / 2.0f - kPi / 2.0f;
    follow(group->folds[1], m);
    follow(group->folds[2], m);
    return;
  }
  const float m = fold->angle;
  follow(group->folds[static_cast<size_t>(3 - slot)], m);
  // The inverse of the step for slot 0: m = 2.0708 gives back 1.0, and m = -2.0708 gives -7.2832,
  // which wrap brings to -1.0.
  follow(first, wrap(2.0f * m - kPi));
}

const ClosureAngleSetter& closureAngleSetterOf(const SceneDesign* design) {
  const ClosureTables* own = design ? design->closureTables : nullptr;
  // Falls back to the shared setter, also for a null design, so the caller always gets a reference
  // it can test.
  return own && own->angles ? *own->angles : closureAngleSetter();
}

bool foldSelectionClosures(engine::EngineContext* workspace, float degrees) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return false;
  bool answered = false;
  // One selection group per design.
  for (const FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup) {
    SceneDesign* design = g->design;
    const ClosureAngleSetter& setter = closureAngleSetterOf(design);
    if (!design || !setter.hasClosures || !setter.foldClosures || !setter.hasClosures(design)) continue;
    // The loop goes on after a success, so each remaining group still gets its closures folded;
    // one nonzero answer is enough for true.
    if (setter.foldClosures(workspace, design, g, degrees) != 0) answered = true;
  }
  return answered;
}

}  // namespace fold
