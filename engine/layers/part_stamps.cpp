// When the parts of a canvas were last changed.
#include "engine/layers/part_stamps.h"

#include <cstdio>
#include <ctime>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"

namespace engine {

namespace {

// The part's cached outline is to be refreshed later; layout parts keep no
// outline of their own.
void markOutlineStaleLater(EngineContext* workspace, int part) {
  constexpr int16_t kLater = 2;
  if (getPartType(workspace, part) == kPartTypeLayout) return;
  PartEntry& entry = workspace->parts[static_cast<size_t>(part)];
  if (entry.outlineStale < kLater) entry.outlineStale = kLater;
}

}  // namespace

void touchPartTime(EngineContext* workspace, int part) {
  if (workspace == nullptr || part > workspace->partCount) return;
  // While the parts' values are read or composed into a design, nothing of
  // the canvas changes for the user: no stamps.
  if (variableGlobals().partGeometryMode != 0) return;
  const long long now = static_cast<long long>(std::time(nullptr));
  if (part <= 0) {
    workspace->modificationTime = now;
    return;
  }
  char name[40];
  char text[24];
  std::snprintf(name, sizeof name, "STDR.P%d.TIME$", part);
  std::snprintf(text, sizeof text, "%lld", now);
  VariableWorkspace* variables = &workspace->variables.store;
  markOutlineStaleLater(workspace, part);
  if (setStringVariable(variables, engineStatus().statusCode, name, text) == 1) return;
  // The part's group exists without a stamp yet: the stamp is made. A part
  // without its group is not stamped; that does not fail the change.
  if (defineVariable(variables, engineStatus().statusCode, name) != 0) {
    setStringVariable(variables, engineStatus().statusCode, name, text);
  } else {
    engineStatus().statusCode.clear();
  }
}

}  // namespace engine
