#pragma once
// BRIADD, BRIDEL, BRIMOVE, NICKADD, NICKDEL and NICKMOVE: the bridges and
// nicks of a cutting line (or of a path of lines grouped in a named section)
// added, deleted or moved through one common body. Bridges and nicks are not
// items: they live in the line's bridge layout, which the body expands, edits
// and stores back. A line holds at most 300 bridges and 120 nicks; a path
// takes up to 1000 nicks, shared out over its lines.
//
// Copies of the line in a die layout (a ":L1" section) are not kept in step
// by this edition: an edit that would have to reach them answers "UICSYS"
// before anything changes. The SPLIT form of BRIADD and NICKADD answers
// "UICSYS" as well.
#include "engine/context/command_tables.h"

namespace engine {

// The body of the six commands; the command code picks the kind of edit.
void editBridgesAndNicks(CommandCode code);

void addBridgeEditCommandHandlers(CommandHandlers& table);

}  // namespace engine
