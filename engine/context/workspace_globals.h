#pragma once
// Settings of the engine session that the workspace-level code reads: the
// placement of the running command's output, how section paths are shown, the
// request to stop a long operation, and the automatic bridging that new
// workspaces start with. One record for the process.
#include <cstdint>

#include "engine/base/bridge_settings.h"
#include "engine/base/transform2d.h"

namespace engine {

struct WorkspaceGlobals {
  // The placement of the running command's output (a cursor built with it
  // maps through it last) and whether it is in force.
  uint8_t placementActive = 0;
  Transform2D placement = identityTransform();
  // Section paths are shown from the root rather than relative to the view.
  uint8_t fullSectionPaths = 0;
  // Set by the user interface to stop a long operation ("ZZSTOP").
  uint8_t interruptRequested = 0;
  // The item numbers of a part leave out the main design's section "S".
  uint8_t partItemsSkipMain = 0;
  // The design is shown with its x and y axes swapped: the grain direction
  // reads the other way (1 while swapped).
  uint8_t swappedAxes = 0;
  // Automatic bridging that new workspaces start with.
  BridgeSettings bridgeDefaults;
};

WorkspaceGlobals& workspaceGlobals();

}  // namespace engine
