// Fitting a moving snap candidate onto a fixed one.
#include "fold/mating/snap_alternatives.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/designs/scene_clearing.h"
#include "fold/history/apply_snapshot.h"
#include "fold/mating/snap_screen.h"
#include "fold/mating/snap_state.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_moves.h"
#include "fold/undo/undo_steps.h"

namespace fold {

using engine::Frame3D;

namespace {

bool isInterlocking(int32_t kind) {
  return kind == kSnapOutlineNotch || kind == kSnapMergedNotches;
}

// The turn of a rotation, 0 to pi.
float rotationAngle(const Frame3D& f) {
  // The trace of a rotation is 1 + 2 cos(angle), so a half turn has trace -1 and gives pi. The
  // clamp keeps rounding from pushing acos out of its domain.
  const float trace = f.rotation[0][0] + f.rotation[1][1] + f.rotation[2][2];
  return std::acos(std::clamp((trace - 1.0f) / 2.0f, -1.0f, 1.0f));
}

// Translations are not compared, so two placements that differ only in position count as the same.
bool sameRotation(const Frame3D& a, const Frame3D& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(a.rotation[i][j] - b.rotation[i][j]) > 1e-5f) return false;
  return true;
}

float thicknessOf(const SnapCandidate& c) {
  // A candidate's own thickness counts only above 0.1; otherwise the design's caliper stands in,
  // or 0 without a design.
  if (c.thickness > 0.1f) return c.thickness;
  return c.design ? c.design->caliper : 0.0f;
}

}  // namespace

// Trial j pairs moving[j] with fixed[j]. For a tab and a slot only the side of kind
// kSnapHookOrHole or above runs through its four orientations; for interlocking kinds the pairs
// are (0, 1), (2, 1), (1, 0) and (1, 2). On false the arrays are untouched.
bool snapTrialOrientations(int32_t movingKind, int32_t fixedKind, std::array<int, 4>* moving,
                           std::array<int, 4>* fixed) {
  if (movingKind >= kSnapHookOrHole) {
    if (!isSnapTabClass(fixedKind)) return false;
    *moving = {0, 1, 2, 3};
    *fixed = {0, 0, 0, 0};
  } else if (isInterlocking(movingKind)) {
    if (!isInterlocking(fixedKind)) return false;
    *moving = {0, 2, 1, 1};
    *fixed = {1, 1, 0, 2};
  } else {
    if (fixedKind < kSnapHookOrHole) return false;
    *moving = {0, 0, 0, 0};
    *fixed = {0, 1, 2, 3};
  }
  return true;
}

int32_t orderSnapAlternatives(int32_t movingKind, int32_t fixedKind, const std::array<Frame3D, 4>& moving,
                              const std::array<Frame3D, 4>& fixed, std::array<Frame3D, 4>* out) {
  std::array<Frame3D, 4> kept;
  std::array<float, 4> measure{};
  int32_t n = 0;
  Frame3D halfTurn;
  halfTurn.rotation = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
  for (int j = 0; j < 4; ++j) {
    Frame3D inverse, t;
    // The inverse takes the moving candidate's frame back to the origin, and the fixed frame then
    // carries it to its target, so the order of composition matters.
    engine::invertTransform3D(moving[j], &inverse);
    if (isInterlocking(movingKind)) {
      Frame3D turned;
      engine::composeTransforms3D(inverse, halfTurn, &turned);
      engine::composeTransforms3D(turned, fixed[j], &t);
    } else {
      engine::composeTransforms3D(inverse, fixed[j], &t);
    }
    bool repeated = false;
    for (int k = 0; k < n && !repeated; ++k) repeated = sameRotation(kept[k], t);
    // The first trial is always kept, so n is at least 1 and the modulo below never divides by
    // zero.
    if (repeated) continue;
    kept[n] = t;
    measure[n] = std::fabs(rotationAngle(t));
    ++n;
  }
  int best = 0;
  float smallest = 1e10f;
  for (int k = 0; k < n; ++k)
    if (measure[k] < smallest) {
      smallest = measure[k];
      best = k;
    }
  // With n = 4 and best = 2 the order is 2, 3, 0, 1. Equal turns keep the earlier trial as best.
  for (int k = 0; k < n; ++k) (*out)[k] = kept[(best + k) % n];
  // Swapping the two middle entries turns 2, 3, 0, 1 into 2, 0, 3, 1.
  if ((fixedKind == kSnapHookOrHole || fixedKind == kSnapFoldTab) && n == 4) {
    (*out)[1] = kept[(best + 2) % 4];
    (*out)[2] = kept[(best + 1) % 4];
  }
  return n;
}

int32_t snapFitMeasures(const SnapCandidate& moving, const SnapCandidate& fixed, float* tabWidth,
                        float* slotWidth) {
  if (isInterlocking(moving.kind)) {
    const float tm = thicknessOf(moving), wm = moving.width;
    const float tf = thicknessOf(fixed), wf = fixed.width;
    // Each thickness is compared with the other side's width, and the worse mismatch is reported.
    // Thickness 3 against width 1 and 1.5 against 1.2 shows 3 and 1. A difference of exactly 1
    // still fits.
    if (std::fabs(tm - wf) > 1.0f && std::fabs(tf - wm) < std::fabs(tm - wf)) {
      *tabWidth = tm;
      *slotWidth = wf;
      return kSnapThicknessDiffers;
    }
    *tabWidth = tf;
    *slotWidth = wm;
    return std::fabs(tf - wm) > 1.0f ? kSnapThicknessDiffers : kSnapFits;
  }
  const bool slotMoves = moving.kind >= kSnapHookOrHole && isSnapTabClass(fixed.kind);
  *tabWidth = slotMoves ? fixed.width : moving.width;
  *slotWidth = slotMoves ? moving.width : fixed.width;
  // Widths of 30 and 34 still fit, 30 and 34.5 do not.
  return std::fabs(moving.width - fixed.width) > 4.0f ? kSnapWidthsDiffer : kSnapFits;
}

int32_t fitSnapCandidates(const SnapCandidate& moving, const SnapCandidate& fixed,
                          std::array<Frame3D, 4>* alternatives, int32_t* count, float* tabWidth,
                          float* slotWidth) {
  *count = 0;
  std::array<int, 4> mo, fo;
  if (!snapTrialOrientations(moving.kind, fixed.kind, &mo, &fo)) return kSnapKindsMismatch;
  std::array<Frame3D, 4> a, b;
  // One frame that cannot be made rejects the whole pair, even if other trials would work.
  for (int j = 0; j < 4; ++j)
    if (!snapCandidateFrame(moving, mo[j], &a[j]) || !snapCandidateFrame(fixed, fo[j], &b[j]))
      return kSnapKindsMismatch;
  *count = orderSnapAlternatives(moving.kind, fixed.kind, a, b, alternatives);
  // The count stays set when the measures differ, so a pair that fits badly can still be placed.
  return snapFitMeasures(moving, fixed, tabWidth, slotWidth);
}

int32_t computeSnapAlternatives(engine::EngineContext* workspace, SnapState* record, bool hover) {
  SnapState* state = record ? record : sceneSnapState(workspace);
  if (!state) return 0;
  const SnapCandidate* moving = &state->chosenOnSelected;
  const SnapCandidate* fixed = &state->chosenOnUnselected;
  // A given record is used with its own chosen pair; hover then only prevents the move at the end.
  if (!record && hover) {
    if (state->hoverState == kSnapHoverSelected)
      moving = &state->hover;
    else if (state->hoverState == kSnapHoverUnselected)
      fixed = &state->hover;
  }
  std::array<Frame3D, 4> alternatives;
  int32_t count = 0;
  float tabWidth = 0.0f, slotWidth = 0.0f;
  const int32_t code = fitSnapCandidates(*moving, *fixed, &alternatives, &count, &tabWidth, &slotWidth);
  // The results are held in locals up to here, so a pair that cannot be placed leaves the earlier
  // alternatives in the state.
  if (count == 0) return code;
  for (int32_t k = 0; k < count; ++k) state->alternatives[k] = alternatives[k];
  state->alternativeCount = count;
  state->alternativeIndex = 0;
  state->tabWidth = tabWidth;
  state->slotWidth = slotWidth;
  // The designs move even when the code reports differing widths or thicknesses.
  if (!hover) transformSelectedDesigns3D(workspace, state->alternatives[0]);
  return code;
}

int32_t cycleSnapAlternative(engine::EngineContext* workspace, int32_t step) {
  SnapState* state = sceneSnapState(workspace);
  Scene3D* scene = sceneOf(workspace);
  if (!state || !scene || !scene->foldSelection || state->alternativeCount < 2) return 0;
  // The alternatives are placements from the position before the snap, so the shown one is undone
  // first; otherwise the new transform would be added on top of it.
  applySnapshot(workspace, kApplyUndo, nullptr);
  scene->selectionMarksPending = 0;
  // transformSelectedDesigns3D works on the selection, so the marks are rebuilt from the recorded
  // moving designs, first along the groups and then along each group's members.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) d->state[kStateSelection] = 0;
  for (FoldSelectionEntry* group = state->movingDesigns; group; group = group->nextGroup)
    for (FoldSelectionEntry* e = group; e; e = e->nextMember)
      if (e->design) e->design->state[kStateSelection] = 1;
  const int32_t n = state->alternativeCount;
  // Adding n keeps the index from going negative: index 0 with step -1 and n = 4 gives 3.
  state->alternativeIndex = (state->alternativeIndex + step % n + n) % n;
  transformSelectedDesigns3D(workspace, state->alternatives[state->alternativeIndex]);
  return 1;
}

void endSnapTabSlot(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  // Without a snap state the copy mode, the selections and the undo list must stay as they are.
  if (!scene || !snapStateOf(scene)) return;
  freeSnapState(scene);
  scene->copyMode = 0;
  clearFoldSelection(workspace);
  clearTemporarySelectionMarks(workspace);
  trimUndoSnapshots(workspace);
}

void countSnapCandidates(engine::EngineContext* workspace) {
  if (SnapState* state = sceneSnapState(workspace)) recountSnapSides(state);
}

}  // namespace fold
