/*
 * Checks a yes/no prompt by feeding it scripted keys and comparing the answer, the text shown and
 * the number of key waits. A fake window supplies the keys and records the output, and a helper
 * builds a new one for each script, so no state carries over between cases. Output with no window
 * set is covered too.
 */
#include "engine/item_commands/yes_no.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/session/text_output.h"

namespace engine {
namespace {

// Answers from a script of keys and counts the waits; a headless window
// says it takes no keys.
class KeyScriptWindow : public TextWindow {
 public:
  std::string shown;
  std::string keys;
  int waits = 0;
  bool headless = false;
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) shown += c == static_cast<char>(kEndOfLineCode) ? '\n' : c;
  }
  void drawPending() override {}
  uint8_t waitForKey() override {
    ++waits;
    // The wait is counted before this check, so a prompt that reads past its script shows up as an
    // extra wait instead of hanging.
    if (keys.empty()) return kEndOfLineCode;
    const char k = keys.front();
    keys.erase(keys.begin());
    return static_cast<uint8_t>(k);
  }
  bool takesKeys() const override { return !headless; }
  void clear() override {}
};

struct Asked {
  bool answer;
  std::string shown;
  int waits;
};

Asked ask(const std::string& keys, bool defaultAnswer, bool headless = false) {
  KeyScriptWindow window;
  window.keys = keys;
  window.headless = headless;
  TextOutput out;
  out.window = &window;
  const bool answer = askYesNo(out, defaultAnswer);
  flushOutputLine(out);
  return {answer, window.shown, window.waits};
}

TEST(AskYesNo, KeysAnswerEchoedAndTheLineEndedTwice) {
  struct Case {
    const char* keys;
    bool defaultAnswer;
    bool answer;
    const char* shown;
  };
  // Space and \x03 both return the default, but only the space is echoed.
  const Case cases[] = {
      {"y", false, true, "y\n\n"},
      {"Y", false, true, "Y\n\n"},
      {"n", true, false, "n\n\n"},
      {"N", true, false, "N\n\n"},
      {" ", false, false, " \n\n"},
      {" ", true, true, " \n\n"},
      {"\x03", false, false, "\n\n"},
      {"\x03", true, true, "\n\n"},
      // A stray key gives the hint once, then the next key answers.
      {"xn", true, false, "x\n  Hit \"Y\" or \"N\". n\n\n"},
      {"?!y", false, true, "?\n  Hit \"Y\" or \"N\". !\n  Hit \"Y\" or \"N\". y\n\n"},
  };
  for (const Case& c : cases) {
    const Asked asked = ask(c.keys, c.defaultAnswer);
    EXPECT_EQ(asked.answer, c.answer) << c.keys;
    EXPECT_EQ(asked.shown, c.shown) << c.keys;
    EXPECT_EQ(asked.waits, static_cast<int>(std::string(c.keys).size())) << c.keys;
  }
}

TEST(AskYesNo, WithoutAWindowTakingKeysTheAnswerIsYesAndNothingIsRead) {
  for (const bool defaultAnswer : {false, true}) {
    // The script holds "n" and one default is false, so a true answer in both rounds can come from
    // neither the key nor the default.
    const Asked headless = ask("n", defaultAnswer, true);
    EXPECT_TRUE(headless.answer);
    EXPECT_EQ(headless.waits, 0);
    EXPECT_EQ(headless.shown, "");
    TextOutput out;
    EXPECT_TRUE(askYesNo(out, defaultAnswer));
  }
}

}  // namespace
}  // namespace engine
