// The engine's services record (engine_services.h).
#include "engine/context/engine_services.h"

#include "engine/context/workspace.h"

namespace engine {

namespace {
// Built on the first call, so other files' static initialisers may already use it; until an
// install its members keep their defaults.
EngineServices& installed() {
  static EngineServices services;
  return services;
}
}  // namespace

// Copies into the one record, so references handed out earlier stay valid.
void installEngineServices(const EngineServices& services) { installed() = services; }

const EngineServices& engineServices() { return installed(); }

const EngineServices& builtinServices() {
  static const EngineServices none;
  return none;
}

const EngineServices& runningServices(const EngineContext* workspace) {
  return workspace != nullptr ? servicesOf(workspace) : installed();
}

}  // namespace engine
