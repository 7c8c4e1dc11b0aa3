#include "frontend/item_type_entries.h"

#include <string>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/item_types.h"
#include "engine/variables/variable_access.h"

namespace engine {

bool engineStoreItemTypes(EngineContext* workspace, const std::vector<ItemTypeEntry>& list) {
  if (!workspace) return false;
  EngineLockGuard lock(engineLock());
  // The records linked as writeItemTypes reads them.
  std::vector<ItemTypeEntry> linked(list);
  for (size_t i = 0; i + 1 < linked.size(); ++i) linked[i].next = &linked[i + 1];
  if (!linked.empty()) linked.back().next = nullptr;
  const int stored = writeItemTypes(workspace, linked.empty() ? nullptr : linked.data());
  engineStatus().statusCode.clear();
  return stored == 1;
}

void engineSetCurrentItemType(EngineContext* workspace, int type) {
  if (!workspace) return;
  EngineLockGuard lock(engineLock());
  defineVariable(&workspace->variables.store, engine::engineStatus().statusCode, "TYPES.");
  engineStatus().statusCode.clear();
  setCurrentItemType(workspace, type);
}

bool engineHasPendingError(EngineContext* workspace) {
  (void)workspace;  // the status word is the engine's, not the workspace's
  return !engineStatus().pendingStatusCode.isBlank();
}

}  // namespace engine
