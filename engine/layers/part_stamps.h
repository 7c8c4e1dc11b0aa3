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

// The clock the stamps read, in seconds since 1970 (the system's unless a
// test puts its own; null puts the system's back).
using PartStampClock = long long (*)();
void setPartStampClock(PartStampClock clock);

// Stamps what a command changed, with one reading of the clock: mode 0 the
// parts that the section paths of the command's item-reference arguments
// name (a path without a part stands for the workspace; a command without
// such arguments stamps nothing), mode 2 the current part, mode 1 the
// workspace and every part; any other mode, or a workspace without parts,
// the workspace only. Nothing while the part-geometry mode is on.
void stampPartTimes(EngineContext* workspace, int mode);

// Stamps the part a part name such as "P3" names (its number after the
// first character), or the workspace for an empty name.
void stampPartTime(EngineContext* workspace, std::string_view partName);

}  // namespace engine
