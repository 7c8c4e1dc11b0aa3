// Whether a name is a standard parameter of the current workspace's menus:
// the reference recording of the tool commands' WITh pairs asks it.
#include <cctype>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/reference_recording.h"
#include "engine/variables/std_menus.h"

namespace engine {

bool isCurrentToolParameter(std::string_view name) {
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr || name.empty()) return false;
  std::string wanted(name);
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  VariableWorkspace* store = &workspace->variables.store;
  const int menus = stdMenuCount(store, engineStatus().statusCode);
  for (int m = 1; m <= menus; ++m) {
    // A restriction menu's entries are its restrictions (the variables they
    // set); any other menu's are its variables.
    const int entries = stdMenuProgramKind(store, engineStatus().statusCode, m) == kRestrictionMenu
                            ? stdMenuRestrictionCount(store, engineStatus().statusCode, m)
                            : stdMenuVariableCount(store, engineStatus().statusCode, m);
    for (int v = 1; v <= entries; ++v) {
      std::string parameter;
      if (!getStdMenuVariableName(store, engineStatus().statusCode, m, v, parameter)) continue;
      for (char& c : parameter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (parameter == wanted) return true;
    }
  }
  return false;
}

}  // namespace engine
