#pragma once
// TIFFREAD: reads a TIFF picture file (its positional text) into a new image
// item at the design origin, sized by the picture's resolution. The item goes
// to the number ITEm or ITEMREF names, else to the view's next item number;
// a step being recorded learns of it for undo, and the view draws it.
// Without a current workspace the command answers "UWSCUR"; a file that
// cannot be read or decoded answers "TIFFIL" and adds nothing.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void tiffReadCommand(const CommandCall& call);

// Adds TIFFREAD to the command handlers.
void addPictureCommandHandlers(CommandHandlers& table);

}  // namespace engine
