#include "frontend/layer_dialog_entries.h"

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/variables/variable_access.h"

namespace engine {

int engineIsSectionEmpty(EngineContext* workspace, EngineView* view, const char* sectionPath) {
  if (workspace == nullptr || workspace->root == nullptr || sectionPath == nullptr) return 1;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  // A failed look-up counts as empty; it leaves the status word blank.
  return isLayerEmpty(workspace, false, sectionPath) ? 1 : 0;
}

int engineGetCurrentItemType(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  float type = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "TYPES.CITEM2",
                        type) == 1)
    return static_cast<int>(type);
  if (getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "TYPES.CITEM",
                        type) == 1)
    return static_cast<int>(type);
  return 0;
}

}  // namespace engine
