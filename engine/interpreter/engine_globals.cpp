#include "engine/interpreter/engine_globals.h"

namespace engine {

EngineGlobals& engineGlobals() {
  static EngineGlobals globals;
  return globals;
}

}  // namespace engine
