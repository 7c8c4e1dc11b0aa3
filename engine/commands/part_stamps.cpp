// When the parts of a canvas were last changed.
#include "engine/commands/part_stamps.h"

#include <cstdio>
#include <ctime>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"

namespace engine {

void touchPart(EngineContext* workspace, int part) {
  if (workspace == nullptr || part < 0 || part > workspace->partCount) return;
  const long long now = static_cast<long long>(std::time(nullptr));
  if (part == 0) {
    workspace->modificationTime = now;
    return;
  }
  char name[40];
  char text[24];
  std::snprintf(name, sizeof name, "STDR.P%d.TIME$", part);
  std::snprintf(text, sizeof text, "%lld", now);
  VariableWorkspace* variables = &workspace->variables.store;
  if (setStringVariable(variables, name, text) == 1) return;
  // The part's group exists without a stamp yet: the stamp is made. A part
  // without its group is not stamped; that does not fail the change.
  if (defineVariable(variables, name) != 0) {
    setStringVariable(variables, name, text);
  } else {
    engineStatus().statusCode.clear();
  }
}

}  // namespace engine
