/*
 * Lists the source workspaces behind a 3D scene, writes fold states back into them, and makes the
 * scene forget one that is closing. The write-back works on the list that collecting fills and
 * reports through the changed flags of its entries.
 */
#include "frontend/linked_design_entries.h"

#include "fold/state/fold_write_back.h"
#include "fold/state/hardware_writeback.h"
#include "fold/model/scene3d.h"
#include "fold/designs/scene_clearing.h"
#include "frontend/entry_forms.h"

namespace engine {

void engineCollectLinkedDesigns(EngineContext* workspace, LinkedDesignList* list, int32_t) {
  if (!list) return;
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D*) {
    for (EngineContext* source : fold::sceneSourceWorkspaces(workspace)) {
      bool listed = false;
      // Entries already in the list count too, so collecting into a filled list adds only new
      // sources and keeps the existing flags.
      for (const auto& entry : *list) listed = listed || entry->workspace == source;
      if (listed) continue;
      auto entry = std::make_unique<LinkedDesignEntry>();
      entry->workspace = source;
      list->push_back(std::move(entry));
    }
    return 0;
  });
}

int32_t engineWriteBackFoldStates(EngineContext* workspace, EngineView* view, int32_t option,
                                  LinkedDesignList* list) {
  if (option == 0 || !list || list->empty()) return 0;
  return callSceneEntry(kContext, workspace, view, 0, [&](fold::Scene3D*) {
    fold::WrittenWorkspaces written;
    // Built in list order, so index i here and in the list mean the same workspace; the loop that
    // copies the flags depends on that.
    for (const auto& entry : *list) written.push_back({entry->workspace, false});
    const int designs = fold::saveFoldVariables(workspace, view, nullptr, true, &written, false, nullptr);
    for (size_t i = 0; i < list->size() && i < written.size(); ++i)
      if (written[i].written) (*list)[i]->changed = true;
    // The hardware fits go into the designs they stand on.
    (void)fold::syncHardwareParts(workspace, list);
    // The hardware step does not add to this count.
    return static_cast<int32_t>(designs);
  });
}

void engineForgetSourceWorkspace(EngineContext* workspace, EngineContext* closing) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](fold::Scene3D*) {
    fold::forgetSourceWorkspace(workspace, closing);
    return 0;
  });
}

}  // namespace engine
