#pragma once
// The nested command runner: engine operations that do their work by writing
// a line of the command language (a new canvas part, a copied part, hardware
// fitting) run it here, inside the operation that is itself running under the
// engine lock. The line runs on whatever workspace is current, at program
// depth 0, and the depth the caller had is restored on every way out; a line
// that starts a program returns only once the program has ended.
//
// The parsed state of the calling command is overwritten by the nested line:
// a caller reads its own parameters before its first call.
#include <string_view>

#include "platform/status_word.h"

namespace engine {

// True when the line ran without error or ended with a warning (its code is
// then blanked from `status`); false with the six-letter code left in
// `status` when it failed. An empty line runs nothing and answers true. A
// line longer than the command-line buffer is refused with "UITBUF".
bool runEngineCommandLine(std::string_view text, platform::StatusWord& status);

}  // namespace engine
