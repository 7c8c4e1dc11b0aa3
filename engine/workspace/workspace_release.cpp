/*
 * Ends a document's hold on its workspace and answers what a document asks of one. Closing goes by
 * the chain's top workspace, whichever member the reference held. The name comes from the file
 * path, or from the title when the path is empty.
 */
#include "engine/base/engine_status.h"
#include "engine/workspace/workspace_release.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {

void closeWorkspaceRef(WorkspaceRef* ref) {
  if (!ref->workspace || !ref->owned) return;
  EngineContext* top = ref->workspace->parentWorkspace ? ref->workspace->parentWorkspace : ref->workspace;
  ref->workspace = nullptr;
  if (top == currentWorkspace()) return;
  releaseWorkspace(top);
  freeWorkspaceRecord(&top);
}

bool workspaceFileName(const EngineContext* workspace, std::string& name) {
  // A workspace holds a design once its section tree exists.
  if (!workspace || !workspace->root) return false;
  // A canvas of several parts is known by the part file that names it.
  if (workspace->partCount > 1 && workspace->relatedWorkspace) workspace = workspace->relatedWorkspace;
  name = workspace->filePath.empty() ? workspace->fileTitle : workspace->filePath;
  return true;
}

bool workspaceFileNameC(const EngineContext* workspace, char* buffer, std::size_t capacity) {
  if (capacity == 0) return false;
  buffer[0] = '\0';
  std::string name;
  if (!workspaceFileName(workspace, name)) return false;
  // One byte is kept for the terminator: with a capacity of 8, a name of 12 characters leaves 7
  // and the zero at index 7.
  const std::size_t n = std::min(name.size(), capacity - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return true;
}

int grainDirection(EngineContext* workspace) {
  float grain = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "GRAIN", grain) != 1)
    grain = 0.0f;
  const int value = static_cast<int>(std::lround(grain));
  // With swapped axes 1 and 2 change places, and an undefined grain, 0, answers 3.
  return workspaceGlobals().swappedAxes == 1 ? 3 - value : value;
}

}  // namespace engine
