#include "engine/variables/variable_globals.h"

namespace engine {

void traceAssignment(VariableWorkspace* ws, const VariableName& name, int type) {
  VariableGlobals& g = variableGlobals();
  if (g.assignmentTrace) g.assignmentTrace(ws, name, type);
}

}  // namespace engine
