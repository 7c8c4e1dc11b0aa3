#include "frontend/dimension_format_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/view.h"
#include "engine/session/dimension_group_modes.h"

namespace engine {

void engineSetDimensionFormatOverride(EngineView* view, int32_t on, const DimFormatOverride& record) {
  if (!view) return;
  EngineLockGuard lock(engineLock());
  view->dimFormatOverride = record;
  view->dimFormatOverrideOn = on;
}

int32_t engineGetDimensionFormatOverride(const EngineView* view, DimFormatOverride* record) {
  if (!view) return 0;
  EngineLockGuard lock(engineLock());
  if (record) *record = view->dimFormatOverride;
  return view->dimFormatOverrideOn;
}

void engineSetConsistentDimensions(int16_t on) {
  EngineLockGuard lock(engineLock());
  consistentDimensionsSwitch() = on;
}

int16_t engineGetConsistentDimensions() {
  EngineLockGuard lock(engineLock());
  return consistentDimensionsSwitch();
}

}  // namespace engine
