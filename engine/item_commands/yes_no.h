#pragma once
// The yes/no question of commands that confirm each step, asked after the
// caller has written the question. Keys are read through the engine's text
// window (the front end's, or one a test scripts) until one answers; each
// key read is echoed on a line of its own: "Y" or "y" is yes, "N" or "n" no,
// a blank or code 3 (Enter, Ctrl-C) the default; any other key writes
// "  Hit "Y" or "N". " and the next key is read. After the answer the line
// is ended once more.
// Without a text window that takes keys (none, or a headless one) there is
// no user to ask and nothing blocks: the answer is yes at once.
#include "engine/session/text_output.h"

namespace engine {

[[nodiscard]] bool askYesNo(TextOutput& out, bool defaultAnswer);

}  // namespace engine
