#include "engine/item_commands/yes_no.h"

namespace engine {

bool askYesNo(TextOutput& out, bool defaultAnswer) {
  if (!out.window) return defaultAnswer;
  // A window that keeps answering with other keys cannot hold the engine
  // for ever: after this many the default is taken.
  constexpr int kMaxTries = 100;
  for (int tries = 0; tries < kMaxTries; ++tries) {
    uint8_t key = 0;
    waitForKey(out, key);
    const char c = static_cast<char>(key);
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      writeChar(out, c);
      writeNewLine(out);
      return c == 'Y' || c == 'y';
    }
    if (key == kEndOfLineCode || c == ' ') {
      writeNewLine(out);
      return defaultAnswer;
    }
    writeText(out, "  Hit \"Y\" or \"N\". ");
  }
  writeNewLine(out);
  return defaultAnswer;
}

}  // namespace engine
