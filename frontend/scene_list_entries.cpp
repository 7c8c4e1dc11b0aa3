/*
 * Answers questions about a workspace's scene designs, design groups and selections, and changes
 * selections and names, leaving most of the work to the fold library. Apart from the bare scene
 * test, each entry wraps its work in a lambda and hands it to listQuery with the answer to give
 * when that work can't be done. Results therefore leave through the lambda's return value or
 * through out-parameters it writes, and an entry that must give those a defined value does so
 * outside the lambda.
 */
#include "frontend/scene_list_entries.h"

#include "engine/context/workspace.h"
#include "fold/designs/scene_clearing.h"
#include "fold/model/bend_selection.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "frontend/entry_forms.h"

namespace engine {

using fold::Scene3D;

namespace {

// A query of the scene under the lock; `none` without a scene or after the
// fold engine's fault.
template <typename Result, typename Target>
Result listQuery(EngineContext* workspace, Result none, Target&& target,
                 const char* where = __builtin_FUNCTION()) {
  // The default for where is evaluated at the call, so it holds the name of the entry that called
  // listQuery; a further helper in between would put its own name there.
  return callSceneEntry(kLocked, workspace, nullptr, none, std::forward<Target>(target), where);
}

}  // namespace

// Looks the scene up directly, without listQuery's lock, so the answer reserves nothing for a
// later call; the other entries test for the scene themselves.
bool engineHasScene(const EngineContext* workspace) {
  return fold::sceneOf(workspace) != nullptr;
}

fold::SceneDesign* engineSceneDesignAt(EngineContext* workspace, int32_t position) {
  // The cast fixes Result as a design pointer; a bare nullptr would deduce std::nullptr_t.
  return listQuery(workspace, static_cast<fold::SceneDesign*>(nullptr),
                   [&](Scene3D*) { return fold::designAt(workspace, position); });
}

bool engineSceneDesignListed(EngineContext* workspace, int32_t position) {
  return listQuery(workspace, false,
                   [&](Scene3D*) { return fold::isDesignListed(workspace, position); });
}

bool engineSceneDesignsSelected(EngineContext* workspace, int32_t first, int32_t last) {
  return listQuery(workspace, false,
                   [&](Scene3D*) { return fold::areDesignsSelected(workspace, first, last); });
}

void engineMakeDesignNamesUnique(EngineContext* workspace) {
  // listQuery has to return a value, so entries without an answer pass and return a 0 that is
  // ignored.
  listQuery(workspace, 0, [&](Scene3D*) {
    fold::makeDesignNamesUnique(workspace);
    return 0;
  });
}

std::vector<fold::DesignGroup*> engineSceneDesignGroups(EngineContext* workspace) {
  return listQuery(workspace, std::vector<fold::DesignGroup*>{},
                   [&](Scene3D*) { return fold::listDesignGroups(workspace); });
}

bool engineGroupHoldsOtherGroup(EngineContext* workspace, const fold::DesignGroup* group) {
  return listQuery(workspace, false,
                   [&](Scene3D*) { return fold::hasNestedGroup(workspace, group); });
}

bool engineParentDesignGroup(EngineContext* workspace, const fold::DesignGroup* group,
                             fold::DesignGroup** parent) {
  // Without a scene nothing is written to *parent, so it means something only after a true answer.
  return listQuery(workspace, false,
                   [&](Scene3D*) { return fold::findParentGroup(workspace, group, parent); });
}

void engineDescribeSceneEntry(EngineContext* workspace, int32_t position,
                              std::vector<const fold::SolidModel*>* listedModels,
                              const fold::DesignGroup* group, bool designPass, fold::SceneEntryInfo* info,
                              std::vector<int>* positions, const std::set<int>& listable) {
  if (!info) return;
  // Stays false unless fillTreeEntry ran to its end, which tells a finished description from one
  // never begun or broken off by a fault.
  const bool described = listQuery(workspace, false, [&](Scene3D*) {
    fold::fillTreeEntry(workspace, position, listedModels, group, designPass, info, positions, listable);
    return true;
  });
  // Wipes whatever a broken-off fill left in info; listedModels and positions are not reset here.
  if (!described) info->Clear();
}

void engineSelectListedDesign(EngineContext* workspace, EngineView* view, int32_t position, bool select,
                              bool withInstances, int32_t member, bool keepGroupMarks) {
  listQuery(workspace, 0, [&](Scene3D*) {
    fold::selectFromTree(workspace, view, position, select, withInstances, member, keepGroupMarks);
    return 0;
  });
}

void engineClearSceneSelections(EngineContext* workspace) {
  listQuery(workspace, 0, [&](Scene3D*) {
    fold::clearFoldSelection(workspace);
    fold::setDesignSelection(workspace, nullptr);
    return 0;
  });
}

const fold::SceneDesign* engineSceneSourceDesign(EngineContext* workspace, const fold::SceneDesign* design) {
  // The workspace serves only the lock and the scene test; the lookup itself starts from the
  // design.
  return listQuery(workspace, static_cast<const fold::SceneDesign*>(nullptr),
                   [&](Scene3D*) { return fold::sceneSourceDesign(design); });
}

std::vector<HighlightedSceneEntry> engineHighlightedSceneEntries(EngineContext* workspace) {
  return listQuery(workspace, std::vector<HighlightedSceneEntry>{}, [&](Scene3D* scene) {
    std::vector<HighlightedSceneEntry> out;
    // nextGroup links the group heads and nextMember the members, each head being its own first
    // member. Heads A and B, with A2 behind A, come out flat as A, A2, B.
    for (fold::FoldSelectionEntry* top = scene->selectedDesigns; top; top = top->nextGroup)
      for (fold::FoldSelectionEntry* e = top; e; e = e->nextMember)
        if (e->design != nullptr)
          out.push_back({e->design, fold::sceneDesignNumber(workspace->scene3d, e->design), e->mesh == nullptr});
    return out;
  });
}

bool engineHasHardwareSelectionRecord(EngineContext* workspace, bool* holdsHardware) {
  // Set before the query, so the caller reads false even when there is no scene.
  if (holdsHardware != nullptr) *holdsHardware = false;
  return listQuery(workspace, false, [&](Scene3D* scene) {
    if (scene->hardwareSelection.empty()) return false;
    // Only the first record is examined: if its design is not hardware, the entry still answers
    // true, with *holdsHardware false.
    if (holdsHardware != nullptr) *holdsHardware = fold::isHardwareDesign(scene->hardwareSelection.front().design);
    return true;
  });
}

std::vector<fold::SceneDesign*> engineSelectionDesigns(EngineContext* workspace, SceneSelection which) {
  return listQuery(workspace, std::vector<fold::SceneDesign*>{}, [&](Scene3D* scene) {
    std::vector<fold::SceneDesign*> out;
    switch (which) {
      case SceneSelection::kDesigns:
        // Walks the heads only, so a group of A and A2 followed by B gives A, B, unlike
        // engineHighlightedSceneEntries.
        for (const fold::FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup)
          out.push_back(e->design);
        break;
      case SceneSelection::kFolds:
        for (const fold::FoldSelectionEntry* e = scene->foldSelection; e; e = e->nextGroup)
          out.push_back(e->design);
        break;
      case SceneSelection::kBendFaces:
        // Entries without a face are skipped, and a design with two chosen faces in separate
        // entries is listed twice.
        for (const fold::BendSelectionEntry* e = scene->bendSelection; e; e = e->next)
          if (e->face) out.push_back(e->design);
        break;
    }
    return out;
  });
}

}  // namespace engine
