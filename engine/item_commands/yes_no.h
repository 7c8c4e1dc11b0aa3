#pragma once
// The yes/no question of commands that confirm each step. The answer is one
// key read through the engine's text window (the front end's, or the one a
// test scripts): "Y" or "y" is yes, "N" or "n" no, Enter, a blank or Ctrl-C
// the default; any other key writes "  Hit "Y" or "N". " and reads again.
// Without a text window there is no user to ask and nothing blocks: the
// answer is the default.
#include "engine/session/text_output.h"

namespace engine {

[[nodiscard]] bool askYesNo(TextOutput& out, bool defaultAnswer);

}  // namespace engine
