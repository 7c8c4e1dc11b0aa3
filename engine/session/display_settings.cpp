/*
 * Builds the settings record on the first call and returns that same object afterwards.
 */
#include "engine/session/display_settings.h"

namespace engine {

EngineDisplaySettings& engineDisplaySettings() {
  static EngineDisplaySettings settings;
  return settings;
}

}  // namespace engine
