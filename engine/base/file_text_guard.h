#pragma once
// Text that comes from an opened file must never start a process on this
// computer or change its folder: the command lines stored with a design, a
// standard design run again after loading, and any text run as a command
// while a workspace loads. A FileTextScope is held for as long as such text
// can run; the commands that start processes (DO and its kind) ask
// checkProcessStartAllowed first and answer "UICLNK" while any scope is open.
// Nor may such text print, drive a plotter or write a picture file whose name
// it chooses: the plot commands ask checkDeviceOutputAllowed the same way.
// Scopes nest; the count is process-wide, used under the engine lock.
#include "engine/base/engine_status.h"

namespace engine {

class FileTextScope {
 public:
  FileTextScope();
  ~FileTextScope();
  FileTextScope(const FileTextScope&) = delete;
  FileTextScope& operator=(const FileTextScope&) = delete;
};

// True when no FileTextScope is open.
bool processStartAllowed();

// True when a process may be started; otherwise "UICLNK" in the status and false.
[[nodiscard]] bool checkProcessStartAllowed(EngineStatus& g);

// True when a plot may go to a device or a file; otherwise "UICLNK" in the
// status and false.
[[nodiscard]] bool checkDeviceOutputAllowed(EngineStatus& g);

}  // namespace engine
