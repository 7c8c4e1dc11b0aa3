#include "engine/variables/variable_globals.h"

namespace engine {

void traceAssignment(const VariableGlobals& g, VariableWorkspace* ws, const VariableName& name, int type) {
  if (g.assignmentTrace) g.assignmentTrace(ws, name, type);
}

}  // namespace engine
