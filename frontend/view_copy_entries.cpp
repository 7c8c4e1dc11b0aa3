/*
 * Tests the pointers before taking the engine lock, then leaves the choice of copied fields to
 * copyEngineView.
 */
#include "frontend/view_copy_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/view.h"

namespace engine {

void engineCopyViewSettings(const EngineView* source, EngineView* target) {
  if (!source || !target || source == target) return;
  EngineLockGuard lock(engineLock());
  copyEngineView(target, *source);
}

}  // namespace engine
