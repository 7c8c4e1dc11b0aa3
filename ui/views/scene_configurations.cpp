/*
 * Decides which scene design a configuration command acts on, tells whether a named configuration
 * can be used on a design, and translates between keys and display names of the built-in
 * configurations. GetConfigurationTarget looks at selected designs, then folds, then bend faces;
 * the first kind with entries settles the answer. IsConfigurationAvailable accepts a display name
 * or a key, because it runs the name through DisplayNameToKey first. The translations share one
 * table and leave a name that is not in it unchanged.
 */
#include "ui/views/scene_configurations.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/context/workspace.h"
#include "frontend/configuration_entries.h"
#include "frontend/scene_list_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

struct BuiltInConfiguration {
  const char* key;
  unsigned stringId;
};

// The blanks at both ends belong to the key. Comparisons take the whole string, so a trimmed key
// is not recognised.
constexpr std::array<BuiltInConfiguration, 4> kBuiltIn{{
    {" OPEN_KEY ", 19145},
    {" CLOSED_KEY ", 25311},
    {" FLAT_KEY ", 24174},
    {" KNOCKDOWN_FLAT_KEY ", 25312},
}};

std::string displayText(const BuiltInConfiguration& c) {
  return LoadResourceString(c.stringId);
}

bool hasFolds(const fold::SceneDesign* design) {
  return design != nullptr && design->folds != nullptr;
}

bool tearable(const fold::SceneDesign* design) {
  return engine::engineDesignTearPieceCount(design) != 0;
}

}  // namespace

// The design is cleared first and set only with the results kConfigurationOneDesign and
// kConfigurationOneFamily; with the others the caller gets null. The design argument itself must
// not be null.
int GetConfigurationTarget(C3DView* view, fold::SceneDesign** design) {
  *design = nullptr;
  engine::EngineContext* workspace = view != nullptr ? view->GetWorkspace() : nullptr;
  if (!engine::engineHasScene(workspace)) return kConfigurationNoTarget;
  using engine::SceneSelection;
  // Two designs are of one family when the engine names the same source design for both.
  const auto familyOf = [workspace](const fold::SceneDesign* d) {
    return engine::engineSceneSourceDesign(workspace, d);
  };
  const auto selection = [workspace](SceneSelection which) {
    return engine::engineSelectionDesigns(workspace, which);
  };

  if (const std::vector<fold::SceneDesign*> entries = selection(SceneSelection::kDesigns); !entries.empty()) {
    fold::SceneDesign* first = entries.front();
    if (entries.size() == 1) {
      if (engine::engineDesignTearPieceCount(first) > 0) return kConfigurationTearable;
      if (!hasFolds(first)) return kConfigurationNoFolds;
      *design = first;
      return kConfigurationOneDesign;
    }
    // Every design must share the first one's source and have folds. Two folded copies of one
    // source give kConfigurationOneFamily with the first as target; adding a copy without folds
    // gives kConfigurationMixed.
    const bool oneFamily = std::all_of(entries.begin(), entries.end(), [&](const fold::SceneDesign* d) {
      return familyOf(d) == familyOf(first) && hasFolds(d);
    });
    if (!oneFamily) return kConfigurationMixed;
    *design = first;
    return kConfigurationOneFamily;
  }

  if (const std::vector<fold::SceneDesign*> entries = selection(SceneSelection::kFolds); !entries.empty()) {
    fold::SceneDesign* first = entries.front();
    if (tearable(first)) return kConfigurationTearable;
    if (entries.size() == 1) {
      *design = first;
      return kConfigurationOneDesign;
    }
    if (!std::all_of(entries.begin(), entries.end(),
                     [&](const fold::SceneDesign* d) { return familyOf(d) == familyOf(first); }))
      return kConfigurationMixed;
    *design = first;
    return kConfigurationOneFamily;
  }

  if (const std::vector<fold::SceneDesign*> entries = selection(SceneSelection::kBendFaces); !entries.empty()) {
    fold::SceneDesign* first = entries.front();
    if (tearable(first)) return kConfigurationTearable;
    if (entries.size() == 1) {
      *design = first;
      return kConfigurationOneDesign;
    }
    // Unlike the fold case above, a design from another source makes the selection mixed only if
    // it has folds; one without folds is passed over.
    for (const fold::SceneDesign* d : entries)
      if (familyOf(d) != familyOf(first) && hasFolds(d)) return kConfigurationMixed;
    *design = first;
    return kConfigurationOneFamily;
  }
  return kConfigurationNoTarget;
}

bool IsConfigurationAvailable(const std::string& name, C3DView* view, const fold::SceneDesign* design) {
  engine::EngineContext* workspace = view != nullptr ? view->GetWorkspace() : nullptr;
  if (workspace == nullptr || design == nullptr) return false;
  std::string key = name;
  DisplayNameToKey(key);
  // Being listed is not enough: the configuration must also have a state for this design. The list
  // holds keys, hence the translation before the search.
  for (const std::string& listed : engine::engineListDesignConfigurations(workspace, design, false))
    if (listed == key) return engine::engineConfigurationHasState(workspace, design, key);
  return false;
}

void DisplayNameToKey(std::string& name) {
  // The return after the first match matters, as name now holds a key and must not be compared
  // with the remaining texts.
  for (const BuiltInConfiguration& c : kBuiltIn)
    if (name == displayText(c)) {
      name = c.key;
      return;
    }
}

void DisplayNameToKeyUtf8(std::string& name) {
  DisplayNameToKey(name);
}

void KeyToDisplayName(std::string& name) {
  for (const BuiltInConfiguration& c : kBuiltIn)
    if (name == c.key) {
      name = displayText(c);
      return;
    }
}

// Compares display texts only, so a caller holding a key has to translate it with KeyToDisplayName
// first.
bool IsBuiltInDisplayName(const std::string& name) {
  return std::any_of(kBuiltIn.begin(), kBuiltIn.end(),
                     [&](const BuiltInConfiguration& c) { return name == displayText(c); });
}

}  // namespace views
