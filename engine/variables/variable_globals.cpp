/*
 * Picks the variable and parser records a store's operations use, and passes assignments to the
 * trace writer if one is set.
 */
#include "engine/variables/variable_globals.h"

#include "engine/parser/parser_state.h"

namespace engine {

VariableRecords recordsOf(const VariableWorkspace* ws) {
  VariableRecords records = ws ? ws->records : VariableRecords{};
  // Each missing record falls back separately.
  if (!records.variables) records.variables = &variableGlobals();
  if (!records.parser) records.parser = &parserState();
  return records;
}

void traceAssignment(const VariableGlobals& g, VariableWorkspace* ws, const VariableName& name, int type) {
  if (g.assignmentTrace) g.assignmentTrace(ws, name, type);
}

}  // namespace engine
