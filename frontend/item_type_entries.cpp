#include "frontend/item_type_entries.h"

#include <string>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/overlay_lists.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

std::string typeGroup(int n) { return "TYPES.I" + std::to_string(n) + "."; }

// The newer "...2" name when the design holds it, else the older one.
const char* countName(VariableWorkspace* store, const char* older, const char* newer) {
  float value = 0.0f;
  return getNumberVariable(store, newer, value) ? newer : older;
}

bool writeEntry(EngineContext* workspace, int n, const ItemTypeEntry& entry) {
  VariableWorkspace* store = &workspace->variables.store;
  const std::string group = typeGroup(n);
  if (defineVariable(store, group) == 0) return false;
  if (setNumberVariable(store, group + "ID", static_cast<float>(entry.id)) != 1) return false;
  if (setStringVariable(store, group + "NAME$", entry.name) != 1) return false;
  return setItemTypeOverlay(workspace, n, entry.overlay);
}

}  // namespace

bool engineStoreItemTypes(EngineContext* workspace, const std::vector<ItemTypeEntry>& list) {
  if (!workspace) return false;
  EngineLockGuard lock(engineLock());
  VariableWorkspace* store = &workspace->variables.store;
  const int old = itemTypeCount(workspace);
  for (int n = 1; n <= old; ++n) deleteVariable(store, typeGroup(n));
  if (defineVariable(store, "TYPES.") == 0) return false;
  engineStatus().statusCode.clear();
  const char* count = countName(store, "TYPES.NITEMS", "TYPES.NITEM2");
  for (size_t i = 0; i < list.size(); ++i)
    if (!writeEntry(workspace, static_cast<int>(i) + 1, list[i])) return false;
  return setNumberVariable(store, count, static_cast<float>(list.size())) == 1;
}

void engineSetCurrentItemType(EngineContext* workspace, int type) {
  if (!workspace) return;
  EngineLockGuard lock(engineLock());
  VariableWorkspace* store = &workspace->variables.store;
  defineVariable(store, "TYPES.");
  engineStatus().statusCode.clear();
  setNumberVariable(store, countName(store, "TYPES.CITEM", "TYPES.CITEM2"), static_cast<float>(type));
}

bool engineHasPendingError(EngineContext* workspace) {
  (void)workspace;  // the status word is the engine's, not the workspace's
  return !engineStatus().pendingStatusCode.isBlank();
}

}  // namespace engine
