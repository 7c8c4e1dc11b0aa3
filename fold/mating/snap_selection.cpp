/*
 * Rebuilds the highlighted selection for a pick, then the list of designs that move with it.
 * selectSnapDesigns clears the highlighting, gathers saved and candidate designs into one list and
 * toggles each in with its group. The moving list is then read back from the selection marks, so
 * the marks have to be refreshed before it is built.
 */
#include "fold/mating/snap_selection.h"

#include <algorithm>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/scene_extents.h"
#include "fold/mating/snap_state.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"

namespace fold {

namespace {

bool highlighted(const Scene3D* scene, const SceneDesign* design) {
  for (const FoldSelectionEntry* e = scene->selectedDesigns; e != nullptr; e = e->nextGroup) {
    if (e->design == design) return true;
  }
  return false;
}

bool savedHolds(const SnapState* state, const SceneDesign* design) {
  for (const FoldSelectionEntry* e = state->savedSelection; e != nullptr; e = e->nextGroup) {
    if (e->design == design) return true;
  }
  return false;
}

}  // namespace

void selectSnapDesigns(engine::EngineContext* workspace, engine::EngineView* view, SceneDesign* design,
                       int32_t index) {
  Scene3D* scene = sceneOf(workspace);
  SnapState* state = snapStateOf(scene);
  if (scene == nullptr || state == nullptr) return;
  clearFoldSelection(workspace);
  setDesignSelection(workspace, nullptr);
  // This path returns before movingDesigns is rebuilt, so that list keeps its former entries.
  if (state->savedSelection != nullptr && !savedHolds(state, design)) {
    for (const FoldSelectionEntry* e = state->savedSelection; e != nullptr; e = e->nextGroup) {
      toggleFoldSelection(workspace, view, e->design, nullptr, false, false);
    }
    return;
  }
  std::vector<SceneDesign*> listed;
  for (const FoldSelectionEntry* e = state->savedSelection; e != nullptr; e = e->nextGroup)
    listed.push_back(e->design);
  if (index >= 0 && index < state->candidateCount) {
    const SnapCandidate& c = state->candidates[static_cast<size_t>(index)];
    if (c.plyCount >= 2) {
      for (int i = 0; i < c.plyCount && i < kMaxSnapPlies; ++i) listed.push_back(c.plyDesigns[i]);
    } else {
      listed.push_back(c.design);
    }
  }
  if (listed.empty() && design != nullptr) listed.push_back(design);
  for (SceneDesign* d : listed) {
    // A design can be listed twice, as saved and as a ply, or come in earlier with its group;
    // skipping highlighted ones keeps it from being toggled a second time.
    if (d == nullptr || highlighted(scene, d)) continue;
    int32_t number = sceneDesignNumber(scene, d);
    const DesignGroup* group = findSceneGroup(workspace, number);
    if (group == nullptr) {
      toggleFoldSelection(workspace, view, d, nullptr, false, false);
      continue;
    }
    // Both ends belong to the group: firstDesign 3 and lastDesign 5 cover designs 3, 4 and 5.
    for (int32_t n = group->firstDesign; n <= group->lastDesign; ++n) {
      SceneDesign* member = sceneDesignAt(scene, n);
      if (member != nullptr && !highlighted(scene, member)) {
        toggleFoldSelection(workspace, view, member, nullptr, false, false);
      }
    }
  }
  syncSelectionMarks(workspace);
  // The old entries are owned by the state and must go before the list is built anew.
  releaseSelectionEntries(&state->movingDesigns);
  FoldSelectionEntry** tail = &state->movingDesigns;
  // Entries follow the scene's design order, not the order of picking, and take in each design
  // with a non-zero mark.
  for (SceneDesign* d = scene->designs; d != nullptr; d = d->nextDesign) {
    if (d->state[kStateSelection] == 0) continue;
    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = d;
    *tail = entry;
    tail = &entry->nextGroup;
  }
}

}  // namespace fold
