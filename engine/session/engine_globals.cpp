/*
 * Owns the global block and hands out its base-class records and plot member by reference, so
 * callers share one state.
 */
#include "engine/session/engine_globals.h"

namespace engine {

EngineGlobals& makeEngineGlobals() {
  static EngineGlobals globals;
  return globals;
}

EngineStatus& engineStatus() { return engineGlobals(); }
ParserState& parserState() { return engineGlobals(); }
VariableGlobals& variableGlobals() { return engineGlobals(); }
PlotGlobals& plotGlobals() { return engineGlobals().plot; }

}  // namespace engine
