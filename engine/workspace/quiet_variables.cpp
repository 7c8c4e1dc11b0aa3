/*
 * Wraps the variable layer for callers that treat a missing variable as normal. Each function
 * makes its calls on the workspace's store and then clears the shared engine status, which also
 * wipes a status that was set before the call.
 */
#include "engine/workspace/quiet_variables.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

void defineGroups(EngineContext* workspace, const std::string& name) {
  // "LAY.FIL2.NG1" defines "LAY." and then "LAY.FIL2.". A dot that ends the name is passed over,
  // so a bare group name defines just the groups above it.
  for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size(); dot = name.find('.', dot + 1))
    (void)defineVariable(storeOf(workspace), engineStatus().statusCode, name.substr(0, dot + 1));
  engineStatus().statusCode.clear();
}

}  // namespace

bool readWorkspaceNumber(EngineContext* workspace, const std::string& name, float& value) {
  const bool found = getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  return found;
}

bool readWorkspaceText(EngineContext* workspace, const std::string& name, std::string& value) {
  value.clear();
  const bool found = getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  return found;
}

// Defines the one name as given; unlike the writers it leaves the groups above it alone, so
// callers define those first, outermost first.
void defineWorkspaceVariable(EngineContext* workspace, const std::string& name) {
  (void)defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
}

void writeWorkspaceNumber(EngineContext* workspace, const std::string& name, float value) {
  defineGroups(workspace, name);
  (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

void writeWorkspaceText(EngineContext* workspace, const std::string& name, const std::string& value) {
  defineGroups(workspace, name);
  (void)setStringVariable(storeOf(workspace), engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

}  // namespace engine
