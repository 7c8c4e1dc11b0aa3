/*
 * Gives access to the variables of whichever workspace is current, so callers need not pass one.
 * Each call looks the store up afresh and hands it to the engine's variable functions together
 * with the engine's shared status code. Without a current workspace the calls return 0 or false
 * and leave that status code untouched.
 */
#include "frontend/current_variables.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

VariableStore* currentStore() {
  EngineContext* workspace = currentWorkspace();
  return workspace ? &workspace->variables.store : nullptr;
}

platform::StatusWord& status() { return engineStatus().statusCode; }

}  // namespace

int defineCurrentVariable(std::string_view name) {
  VariableStore* store = currentStore();
  return store ? defineVariable(store, status(), name) : 0;
}

int deleteCurrentVariable(std::string_view name) {
  VariableStore* store = currentStore();
  return store ? deleteVariable(store, status(), name) : 0;
}

int getCurrentIntVariable(std::string_view name, int* value) {
  float number = 0.0f;
  const int found = getCurrentNumberVariable(name, &number);
  if (value) *value = found ? static_cast<int>(std::lround(number)) : 0;
  return found;
}

int getCurrentNumberVariable(std::string_view name, float* value) {
  VariableStore* store = currentStore();
  float number = 0.0f;
  const int found = store ? getNumberVariable(store, status(), name, number) : 0;
  if (value) *value = number;
  return found;
}

int getCurrentStringVariable(std::string_view name, std::string* text) {
  VariableStore* store = currentStore();
  std::string value;
  const int found = store ? getStringVariableStd(store, status(), name, value) : 0;
  // The caller's text is replaced even when nothing was found, so its earlier content does not
  // survive a failed call.
  if (text) *text = std::move(value);
  return found;
}

int setCurrentNumberVariable(std::string_view name, float value) {
  VariableStore* store = currentStore();
  return store ? setNumberVariable(store, status(), name, value) : 0;
}

int setCurrentStringVariable(std::string_view name, std::string_view text) {
  VariableStore* store = currentStore();
  return store ? setStringVariable(store, status(), name, text) : 0;
}

bool getCurrentStdMenuVariableName(int menu, int variable, std::string* name) {
  VariableStore* store = currentStore();
  std::string value;
  // The test of the store comes first, so the lookup is never made with a null store.
  const bool found = store && getStdMenuVariableName(store, status(), menu, variable, value);
  if (name) *name = std::move(value);
  return found;
}

int currentStdMenuRestrictionCount(int menu) {
  VariableStore* store = currentStore();
  return store ? stdMenuRestrictionCount(store, status(), menu) : 0;
}

int currentStdMenuVariableCount(int menu) {
  VariableStore* store = currentStore();
  return store ? stdMenuVariableCount(store, status(), menu) : 0;
}

// The type is kept as an ordinary number variable whose name is built from both numbers: menu 2,
// variable 3 gives "STDV.M2.V3.TYPE".
int setStdMenuVariableType(int menu, int variable, int type) {
  return setCurrentNumberVariable(
      "STDV.M" + std::to_string(menu) + ".V" + std::to_string(variable) + ".TYPE", static_cast<float>(type));
}

}  // namespace engine
