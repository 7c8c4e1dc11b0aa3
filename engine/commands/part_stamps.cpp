// When the parts of a canvas were last changed.
#include "engine/commands/part_stamps.h"

#include <cstdio>
#include <ctime>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"

namespace engine {

int partNumberOfPath(std::string_view path) {
  const size_t from = path.size() >= 2 && path[0] == ':' && (path[1] == 'S' || path[1] == 's') ? 3 : 2;
  if (path.size() <= from) return 0;
  const size_t colon = path.find(':', from);
  if (colon == std::string_view::npos || colon + 1 >= path.size()) return 0;
  if (path[colon + 1] != 'P' && path[colon + 1] != 'p') return 0;
  int part = 0;
  size_t i = colon + 2;
  for (; i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i) {
    part = part * 10 + (path[i] - '0');
    if (part > kMaxParts) return 0;
  }
  return i > colon + 2 && part > 0 ? part : 0;
}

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
