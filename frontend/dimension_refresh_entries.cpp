#include "frontend/dimension_refresh_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_maintenance.h"

namespace engine {

bool engineRefreshDimensions(EngineContext* workspace, EngineView* view, const Item* /*items*/,
                             std::vector<BoundingBox>* areas) {
  if (!workspace || !workspace->root) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  return remeasureDimensions(workspace, areas);
}

}  // namespace engine
