#include "frontend/layer_line_type_entry.h"

#include <cstdint>

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/walks/layer_filters.h"

namespace engine {

bool engineLayerHasLineType(EngineContext* workspace, int layer, int lineType) {
  if (workspace == nullptr || workspace->root == nullptr) return false;
  // Items keep their line type in 16 bits: compare the low 16 bits only.
  const int16_t lowBits = static_cast<int16_t>(static_cast<uint32_t>(lineType) & 0xFFFFu);
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  return layerHasLinesOfType(workspace, layer, lowBits);
}

}  // namespace engine
