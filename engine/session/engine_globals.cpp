#include "engine/session/engine_globals.h"

namespace engine {

EngineStatus& engineStatus() { return engineGlobals(); }
ParserState& parserState() { return engineGlobals(); }
VariableGlobals& variableGlobals() { return engineGlobals(); }
PlotGlobals& plotGlobals() { return engineGlobals().plot; }

}  // namespace engine
