#include "engine/standard_designs/std_menu_edits.h"

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/undo/import_brackets.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/variables/variable_name.h"

namespace engine {

namespace {

constexpr int kMenuCountLimit = 150;

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

std::string menuGroup(int menu) { return "STDV.M" + std::to_string(menu) + "."; }

bool readNumber(EngineContext* workspace, const std::string& name, int* out) {
  float value = 0.0f;
  if (getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) != 1) return false;
  *out = static_cast<int>(std::lround(value));
  return true;
}

void writeNumber(EngineContext* workspace, const std::string& name, int value) {
  defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, static_cast<float>(value));
}

// Copies a group onto another name, replacing what was there; the status
// word is left as it was found.
bool moveGroup(EngineContext* workspace, const std::string& from, const std::string& to) {
  const platform::StatusWord before = engineStatus().statusCode;
  deleteVariable(storeOf(workspace), engineStatus().statusCode, to);
  engineStatus().statusCode = before;
  return copyVariable(storeOf(workspace), engineStatus().statusCode, from, to);
}

// Writes the menu count: NMEN up to 150, else NMEN2 with NMEN at 150.
void writeMenuCount(EngineContext* workspace, int count) {
  if (count <= kMenuCountLimit) {
    writeNumber(workspace, "STDV.NMEN", count);
    deleteVariable(storeOf(workspace), engineStatus().statusCode, "STDV.NMEN2");
  } else {
    writeNumber(workspace, "STDV.NMEN2", count);
    writeNumber(workspace, "STDV.NMEN", kMenuCountLimit);
  }
  engineStatus().statusCode.clear();
}

void deleteNamedVariable(EngineContext* workspace, const std::string& name) {
  if (!name.empty()) deleteVariable(storeOf(workspace), engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
}

}  // namespace

int stdMenuVisibleCount(EngineContext* workspace, int menu) {
  VariableWorkspace* ws = storeOf(workspace);
  if (stdMenuProgramKind(ws, engineStatus().statusCode, menu) == kRestrictionMenu)
    return stdMenuRestrictionCount(ws, engineStatus().statusCode, menu);
  int shown = 0;
  if (readNumber(workspace, menuGroup(menu) + "NVVAR", &shown)) return shown;
  return stdMenuVariableCount(ws, engineStatus().statusCode, menu);
}

int deleteStdMenu(EngineContext* workspace, int n) {
  VariableWorkspace* ws = storeOf(workspace);
  const int count = stdMenuCount(ws, engineStatus().statusCode);
  if (n < 1 || n > count) return 0;
  const int variables = stdMenuVariableCount(ws, engineStatus().statusCode, n);
  for (int v = 1; v <= variables; ++v) {
    std::string name;
    if (getStringVariableStd(ws, engineStatus().statusCode, menuGroup(n) + "V" + std::to_string(v) + ".VAR$",
                             name) == 1)
      deleteNamedVariable(workspace, name);
  }
  const int restrictions = stdMenuRestrictionCount(ws, engineStatus().statusCode, n);
  for (int r = 1; r <= restrictions; ++r) {
    std::string name;
    if (getStringVariableStd(ws, engineStatus().statusCode,
                             menuGroup(n) + "RAD" + std::to_string(r) + ".CURR$", name) == 1)
      deleteNamedVariable(workspace, name);
  }
  for (int i = n; i < count; ++i)
    if (!moveGroup(workspace, menuGroup(i + 1), menuGroup(i))) return 0;
  deleteVariable(ws, engineStatus().statusCode, menuGroup(count));
  writeMenuCount(workspace, count - 1);
  return 1;
}

int deleteStdMenuVariable(EngineContext* workspace, int menu, int n) {
  VariableWorkspace* ws = storeOf(workspace);
  const bool restriction = stdMenuProgramKind(ws, engineStatus().statusCode, menu) == kRestrictionMenu;
  const int count = restriction ? stdMenuRestrictionCount(ws, engineStatus().statusCode, menu)
                                : stdMenuVariableCount(ws, engineStatus().statusCode, menu);
  if (n < 1 || n > count) return 0;
  const char* entry = restriction ? "RAD" : "V";
  auto group = [&](int i) { return menuGroup(menu) + entry + std::to_string(i) + "."; };
  std::string name;
  if (getStringVariableStd(ws, engineStatus().statusCode, group(n) + (restriction ? "CURR$" : "VAR$"),
                           name) != 1)
    return 0;
  const int shown = stdMenuVisibleCount(workspace, menu);
  for (int i = n; i < count; ++i) moveGroup(workspace, group(i + 1), group(i));
  deleteVariable(ws, engineStatus().statusCode, group(count));
  if (restriction) {
    writeNumber(workspace, menuGroup(menu) + "NRST", count - 1);
  } else {
    writeNumber(workspace, menuGroup(menu) + "NVAR", count - 1);
    if (n <= shown) writeNumber(workspace, menuGroup(menu) + "NVVAR", shown - 1);
  }
  deleteNamedVariable(workspace, name);
  stripAllDoneMarks(workspace);
  return 1;
}

}  // namespace engine
