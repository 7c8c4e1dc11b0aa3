#include "engine/item_commands/yes_no.h"

#include <cstdint>

namespace engine {

bool askYesNo(TextOutput& out, bool defaultAnswer) {
  if (!out.window || !out.window->takesKeys()) return true;
  // A window that keeps answering with other keys cannot hold the engine
  // for ever: after this many the default is taken.
  constexpr int kMaxTries = 100;
  bool answer = defaultAnswer;
  for (int tries = 0; tries < kMaxTries; ++tries) {
    uint8_t key = 0;
    waitForKey(out, key);
    const char c = static_cast<char>(key);
    // Code 3 would end the line by itself: the line end stands for its echo.
    if (key != kEndOfLineCode) writeChar(out, c);
    writeNewLine(out);
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      answer = c == 'Y' || c == 'y';
      break;
    }
    if (key == kEndOfLineCode || c == ' ') break;
    writeText(out, "  Hit \"Y\" or \"N\". ");
  }
  writeNewLine(out);
  return answer;
}

}  // namespace engine
