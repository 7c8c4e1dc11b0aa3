#pragma once
// The front end's entries of the 3D view's scene parts list and of the
// design configurations menu: which designs the list shows and how the
// scene's design groups nest, the entry that stands for a design and its
// copies (fold/designs/scene_entries.h), the designs of the scene's
// selections, and selecting designs as the list does.
//
// Each entry takes the engine lock for its call and runs it under the fold
// engine's fault guard (frontend/entry_forms.h); without a workspace or a
// scene it answers 0, false, null or nothing. The records it hands out
// (designs, groups) are the scene's own and live as long as the scene holds
// them; their fields may be read, never changed.
#include <cstdint>
#include <set>
#include <vector>

#include "fold/designs/scene_entries.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Whether the workspace has a 3D scene.
bool engineHasScene(const EngineContext* workspace);
// The design at the position (from 1), or null.
fold::SceneDesign* engineSceneDesignAt(EngineContext* workspace, int32_t position);
// Whether the list shows the design at the position (a hidden design only
// while the scene shows hidden designs).
bool engineSceneDesignListed(EngineContext* workspace, int32_t position);
// Whether every design from first to last carries a selection mark.
bool engineSceneDesignsSelected(EngineContext* workspace, int32_t first, int32_t last);
// Gives every source design of the scene a name no other one has
// (fold::makeDesignNamesUnique).
void engineMakeDesignNamesUnique(EngineContext* workspace);
// The scene's design groups, in the reverse of the scene's own order.
std::vector<fold::DesignGroup*> engineSceneDesignGroups(EngineContext* workspace);
// Whether another group lies inside the group's range.
bool engineGroupHoldsOtherGroup(EngineContext* workspace, const fold::DesignGroup* group);
// The tightest other group holding the group's range, through parent.
bool engineParentDesignGroup(EngineContext* workspace, const fold::DesignGroup* group,
                             fold::DesignGroup** parent);
// Describes the list entry of the design at the position
// (fold::fillTreeEntry); info stays empty after the fault.
void engineDescribeSceneEntry(EngineContext* workspace, int32_t position,
                              std::vector<const fold::SolidModel*>* listedModels,
                              const fold::DesignGroup* group, bool designPass, fold::SceneEntryInfo* info,
                              std::vector<int>* positions, const std::set<int>& listable);
// Selects or deselects the design at the position as the list does
// (fold::selectFromTree).
void engineSelectListedDesign(EngineContext* workspace, EngineView* view, int32_t position, bool select,
                              bool withInstances, int32_t member = 0, bool keepGroupMarks = false);
// Empties the fold selection and the design selection.
void engineClearSceneSelections(EngineContext* workspace);
// The family head of a design (its master; null for a model holder).
const fold::SceneDesign* engineSceneSourceDesign(EngineContext* workspace, const fold::SceneDesign* design);

// One entry of the scene's highlighted selection: the design, its position
// in the scene (from 1) and whether the entry stands for the whole design
// (not one part of its solid model).
struct HighlightedSceneEntry {
  fold::SceneDesign* design = nullptr;
  int32_t position = 0;
  bool wholeDesign = true;
};
// The highlighted selection entries in the scene's order, the members of a
// solid model's group after its first.
std::vector<HighlightedSceneEntry> engineHighlightedSceneEntries(EngineContext* workspace);
// Whether the scene holds a hardware selection record; holdsHardware (when
// given) tells whether the design of its first entry holds a hardware model.
bool engineHasHardwareSelectionRecord(EngineContext* workspace, bool* holdsHardware);

// The designs of one of the scene's selections, in its order: the selected
// designs (one top entry each), the fold selection (one group per design)
// or the faces of the bend-panel selection.
enum class SceneSelection : uint8_t { kDesigns, kFolds, kBendFaces };
std::vector<fold::SceneDesign*> engineSelectionDesigns(EngineContext* workspace, SceneSelection which);

}  // namespace engine
