// Variable-group services of the fold-state records (variable_groups.h).
#include "fold/scene/variable_groups.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"

namespace fold {

// The result is a view into name, so it must not outlive the caller's text.
std::string_view variableGroupOf(std::string_view name) {
  if (name.size() < 2 || name.size() > size_t(kMaxGroupedVariableName)) return {};
  // A dot in the last position belongs to the name itself (a group name).
  const size_t dot = name.find_last_of('.', name.size() - 2);
  // The search runs from the end, so finding the dot at position 0 means no later dot qualifies.
  if (dot == std::string_view::npos || dot == 0) return {};
  if (dot + 1 > size_t(kMaxVariableGroupName)) return {};
  return name.substr(0, dot + 1);
}

std::optional<int> defineVariableGroup(engine::EngineContext* workspace, std::string_view name) {
  platform::StatusWord status;
  const std::string_view group = variableGroupOf(name);
  if (!workspace || group.empty()) return std::nullopt;
  // The group is defined under its own name with the closing dot kept, as "LAY.FIL3." for
  // "LAY.FIL3.NAME$".
  return engine::defineVariable(&workspace->variables.store, status, group);
}

int deleteCopyGroups(engine::EngineContext* workspace, std::string_view prefix) {
  platform::StatusWord status;
  if (!workspace) return 0;
  int deleted = 0;
  // Numbering must be without gaps: with groups C1 and C3 only C1 is deleted, since the failure at
  // C2 ends the loop.
  for (int n = 1;; ++n) {
    const std::string group = std::string(prefix) + "C" + std::to_string(n) + ".";
    // The missing group ends the run.
    if (engine::deleteVariable(&workspace->variables.store, status, group) != 1) return deleted;
    ++deleted;
  }
}

void endUndoGroupsOfStep(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  StateSnapshot* step = scene ? scene->undoSteps : nullptr;
  if (!step) return;
  // The second bound keeps the loop inside the step's array if its count is larger, and empty
  // entries are passed over.
  for (int i = 0; i < step->workspaceCount && i < kMaxStepWorkspaces; ++i)
    if (step->workspaces[i]) engine::endUndoGroup(step->workspaces[i], false);
}

}  // namespace fold
