#pragma once
// TIFFREAD: reads the name of a TIFF picture file (its positional text).
// This edition has no TIFF reader: with a current workspace the command adds
// no item and leaves the status blank; without one it answers "UWSCUR".
#include "engine/dispatch/dispatcher.h"

namespace engine {

void tiffReadCommand(const CommandCall& call);

// Installs TIFFREAD into the dispatcher; engine start-up (or a test) calls it.
void installPictureCommandHandlers();

}  // namespace engine
