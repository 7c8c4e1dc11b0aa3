/*
 * Keeps the one settings record, built on the first call.
 */
#include "engine/context/workspace_globals.h"

namespace engine {

WorkspaceGlobals& workspaceGlobals() {
  static WorkspaceGlobals globals;
  return globals;
}

}  // namespace engine
