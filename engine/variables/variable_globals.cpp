#include "engine/variables/variable_globals.h"

namespace engine {

void traceAssignment(VariableWorkspace* ws, const VariableName& name, int type) {
  VariableGlobals& g = variableGlobals();
  if (g.assignmentTrace && g.assignmentTraceWriter) g.assignmentTraceWriter(ws, name, type);
}

}  // namespace engine
