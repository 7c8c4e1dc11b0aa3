/*
 * Connects the front end to the tab-into-slot and mate tools of the fold and render code. The snap
 * tool gets its pickers through a table of callbacks, filled mostly with small adapters that drop
 * or convert arguments. Entries that touch the scene run inside callSceneEntry with a fallback
 * answer, and their outputs are zeroed beforehand. The snap state hangs on the scene and carries a
 * snap from one call to the next until engineEndSnapTabSlot ends it.
 */
#include "frontend/mate_tool_entries.h"

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/mating/design_snap_candidates.h"
#include "fold/mating/panel_mate.h"
#include "fold/mating/snap_alternatives.h"
#include "fold/mating/snap_candidate_pick.h"
#include "fold/mating/snap_screen.h"
#include "fold/mating/snap_state.h"
#include "fold/mating/snap_tool.h"
#include "fold/scene/design_selection.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "view3d/tools/mate_area_tools.h"
#include "view3d/picking/scene_pick.h"

namespace engine {

namespace {

// Fits the scene picker to the callback's signature: the draw state is ignored, and of what the
// picker reports only the design and the face are passed on, while the mesh and polygon are
// dropped.
fold::SceneDesign* pickDesign(EngineContext* workspace, EngineView* view, void*, int32_t x, int32_t y,
                              float tolerance, fold::Face** face) {
  fold::Mesh* mesh = nullptr;
  int32_t polygon = 0;
  return render::pickSceneDesign(workspace, view, x, y, tolerance, &mesh, face, &polygon, nullptr);
}

int32_t designNearCursor(EngineContext* workspace, EngineView* view, void*, int32_t x, int32_t y,
                         float tolerance, int32_t mode, fold::SceneDesign* design) {
  // The integer mode travels as a float, so 1 arrives as 1.0f.
  return render::isNearDesignFace(workspace, view, x, y, tolerance, static_cast<float>(mode), design);
}

int32_t pickCandidate(EngineContext* workspace, EngineView* view, void*, int32_t x, int32_t y,
                      float tolerance, fold::SceneDesign* design, fold::Face* face,
                      fold::SnapCandidate* out) {
  // The view is dereferenced without a test; engineSnapTabSlot turns a null view away before it
  // hands out these callbacks. The same holds for screenDistance.
  return fold::pickSnapCandidate(workspace, view->view3d.camera, x, y, tolerance, design, face, out);
}

float screenDistance(EngineView* view, void*, int32_t x, int32_t y, float tolerance,
                     const fold::SnapCandidate& candidate) {
  return fold::snapCandidateScreenDistance(view->view3d.camera, x, y, tolerance, candidate);
}

int32_t computeAlternatives(EngineContext* workspace, EngineView*, bool preview) {
  // The callback's view is ignored and null is passed in its place, so the alternatives are
  // computed from the workspace and the preview flag.
  return fold::computeSnapAlternatives(workspace, nullptr, preview);
}

// The pickers, candidate finders and fitting behind the tab-into-slot
// operation. The flat-design layer check and the mates in flat designs stay
// unset.
const fold::SnapToolServices& snapTabServices() {
  // The table is filled once, on the first call, and lives until the program ends, so the returned
  // reference stays valid between calls.
  static const fold::SnapToolServices services = [] {
    fold::SnapToolServices s;
    s.pickDesign = &pickDesign;
    s.designNearCursor = &designNearCursor;
    s.pickCandidate = &pickCandidate;
    s.screenDistance = &screenDistance;
    // This function already has the signature the table expects and goes in without an adapter.
    s.collectCandidates = &fold::collectSnapCandidates;
    s.computeAlternatives = &computeAlternatives;
    return s;
  }();
  return services;
}

}  // namespace

int32_t engineSnapTabSlot(EngineContext* workspace, EngineView* view, void* drawState, LinkedDesignList* list,
                          int32_t testOnly, float tolerance, int32_t x, int32_t y, uint8_t* redraw,
                          uint8_t* tooManyParallel, int32_t flat2D) {
  // Cleared before the view is tested, so the early return also leaves both flags defined.
  if (redraw) *redraw = 0;
  if (tooManyParallel) *tooManyParallel = 0;
  if (view == nullptr) return fold::kSnapNothingNear;
  return callSceneEntry(kLocked, workspace, view, fold::kSnapNothingNear, [&](fold::Scene3D*) {
    // The integer switches are normalised here: any testOnly other than 0 means a move, and a
    // flat2D of 5 is passed as 1.
    return fold::snapTabToSlot(snapTabServices(), workspace, view, drawState, list,
                               testOnly != 0 ? fold::kSnapMove : fold::kSnapClick, tolerance, x, y, redraw,
                               tooManyParallel, flat2D != 0 ? 1 : 0);
  });
}

int32_t enginePanelMatePrompt(int32_t code) {
  return fold::panelMatePromptString(code);
}

int32_t engineStepSnapAlignment(EngineContext* workspace, int32_t step) {
  return callSceneEntry(kLocked, workspace, nullptr, 0,
                        [&](fold::Scene3D*) { return fold::cycleSnapAlternative(workspace, step); });
}

void engineEndSnapTabSlot(EngineContext* workspace) {
  (void)callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D* scene) {
    // Without this test, an end call with no snap under way would still clear the design
    // selection, which may have been made by something else.
    if (fold::snapStateOf(scene) == nullptr) return 0;
    fold::endSnapTabSlot(workspace);
    fold::setDesignSelection(workspace, nullptr);
    return 0;
  });
}

void engineSnapWidths(EngineContext* workspace, float* tabWidth, float* slotWidth) {
  // These zeros are what the caller sees when there is no scene or no snap state.
  if (tabWidth) *tabWidth = 0.0f;
  if (slotWidth) *slotWidth = 0.0f;
  (void)callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D* scene) {
    // The state belongs to the scene, so the widths are copied out while the entry runs and no
    // pointer to it leaves.
    if (const fold::SnapState* state = fold::snapStateOf(scene)) {
      if (tabWidth) *tabWidth = state->tabWidth;
      if (slotWidth) *slotWidth = state->slotWidth;
    }
    return 0;
  });
}

void engineSetMateToolMode(EngineContext* workspace, int32_t mode) {
  (void)callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D*) {
    // The mode is narrowed to 16 bits, so it has to lie within -32768 to 32767.
    render::setMateToolMode(workspace, static_cast<int16_t>(mode));
    return 0;
  });
}

int32_t engineMateAreaHover(EngineContext* workspace, EngineView* view, void*, int32_t x, int32_t y,
                            float tolerance, uint8_t* redraw) {
  if (redraw) *redraw = 0;
  // The hover needs a view; without one the answer is the same as without a scene.
  if (view == nullptr) return render::kGlueNothing;
  return callSceneEntry(kLocked, workspace, view, render::kGlueNothing, [&](fold::Scene3D*) {
    return render::glueFacesHover(workspace, view, x, y, tolerance, redraw);
  });
}

void engineEndMatePick(EngineContext* workspace) {
  (void)callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D*) {
    render::freeMateToolState(workspace);
    return 0;
  });
}

void engineEndDeleteMatePick(EngineContext* workspace) {
  (void)callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D*) {
    // This release differs from the one in engineEndMatePick, so the end call has to match the
    // tool that was in use.
    render::freeDeleteMateState(workspace);
    return 0;
  });
}

}  // namespace engine
