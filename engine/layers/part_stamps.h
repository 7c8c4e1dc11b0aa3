#pragma once
// When the parts of a canvas were last changed. Each part n keeps the time
// of its last change in the text variable "STDR.P<n>.TIME$" (seconds since
// 1970); a change to the design outside every part stamps the workspace's
// modification time instead. Every new item the undo recording learns of
// stamps the part its section lies in, and deleting items stamps theirs, so
// that the canvas can tell which parts changed.
#include <string_view>

#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"

namespace engine {

// Stamps part n (1..the workspace's part count) with the current time, or
// for 0 or less the workspace's modification time; a stamped part's cached outline
// is marked for a later refresh (layout parts have none). Nothing without a
// workspace, for a part number out of range, or while the part-geometry mode
// is on (the parts' values are being read or composed).
void touchPartTime(EngineContext* workspace, int part);

}  // namespace engine
