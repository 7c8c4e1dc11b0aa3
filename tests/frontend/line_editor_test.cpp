// The line editor: its keys, units, echo, fast-key templates and the
// standing prefix of the top level.
#include "frontend/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace line_editor_test {

// What the text output hands on, control codes shown as <n>.
class CodeWindow : public TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) {
      const auto b = static_cast<uint8_t>(c);
      if (isPrintableByte(b)) text += c;
      else text += "<" + std::to_string(b) + ">";
    }
  }
  void drawPending() override {}
  uint8_t waitForKey() override { return kEndOfLineCode; }
  void clear() override {}
  std::string text;
};

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = engineGlobals().output.window;
    engineGlobals().output.window = &window;
    engineGlobals().statusCode.clear();
    standingPrefix() = StandingPrefix{};
  }
  void TearDown() override {
    engineGlobals().output.window = saved;
    standingPrefix() = StandingPrefix{};
    for (auto& list : textScreen().keyMaps) list.clear();
  }
  // Edits a line from the keys; the echo in window.text.
  EditedLine edit(const std::string& keys, EditorInput input = {}, int capacity = kCommandLineCapacity) {
    queue = keys;
    input.keys = [this]() -> uint8_t {
      if (queue.empty()) return kEndOfLineCode;
      const auto key = static_cast<uint8_t>(queue.front());
      queue.erase(0, 1);
      return key;
    };
    window.text.clear();
    EditedLine line;
    line.capacity = capacity;
    editLine(engineGlobals(), engineGlobals().output, input, line);
    flushTextOutput(engineGlobals().output);
    return line;
  }

  CodeWindow window;
  TextWindow* saved = nullptr;
  std::string queue;
};

TEST_F(LineEditorTest, KeysEditTheLineByUnits) {
  struct Case {
    const char* keys;
    const char* line;
  };
  // Every typed key is a chunk and so a unit of its own. 8 left and 28
  // right by units, 127 deletes the unit before the cursor, 21 start, 22
  // end, 20 and 23 delete to the start and to the end, 26 switches to
  // insert; the line starts in overwrite.
  for (const Case& c : {Case{"AB CD\x08\x08X\x03", "AB XD"},
                        Case{"AB CD\x7f\x03", "AB C"},
                        Case{"AB CD\x15\x1aZ\x16!\x03", "ZAB CD!"},
                        Case{"AB CD\x08\x14\x03", "D"},
                        Case{"AB CD\x08\x17\x03", "AB C"},
                        Case{"AB CD\x08\x08\x1c\x1aX\x03", "AB CXD"},
                        Case{"ab,cd ef\x18\x18\x1aX\x03", "ab,Xcd ef"}}) {
    EXPECT_EQ(edit(c.keys).text, c.line) << c.keys;
  }
  // Overwrite mode replaces in the middle and appends at the end.
  EXPECT_EQ(edit("ABC\x15XYZW\x03").text, "XYZW");
  EditedLine line = edit("AB\x1e");
  EXPECT_EQ(line.terminator, 30);
  EXPECT_EQ(line.text, "AB");
}

TEST_F(LineEditorTest, TheLastPlaceIsRefusedWithABell) {
  EditorInput input;
  const std::string full(kCommandLineCapacity, 'x');
  // The 4,096th character rings the bell and is dropped, in overwrite and
  // in insert mode.
  EditedLine line = edit(full + "y\x03", input);
  EXPECT_EQ(line.text, full);
  EXPECT_NE(window.text.find("<7>"), std::string::npos);
  line = edit(std::string("\x1a") + full + "y\x03", input);
  EXPECT_EQ(line.text, full);
  EXPECT_NE(window.text.find("<7>"), std::string::npos);
  // Echo off: refused as well, but silently.
  textScreen().echoTyped = 0;
  line = edit("ab\x01\x03", input, 2);
  textScreen().echoTyped = 1;
  EXPECT_EQ(line.text, "ab");
  EXPECT_EQ(window.text, "");
}

TEST_F(LineEditorTest, TheEchoMovesTheCursorWithCodes) {
  edit("AB\x08\x1aX\x03");
  // "AB", left over "B", the rest rewritten as insert mode starts, "X" put
  // in with the rest rewritten and the cursor brought back, then to the end.
  EXPECT_EQ(window.text, "AB<8>B<8>XB<8><28>");
}

TEST_F(LineEditorTest, FastKeyTemplatesExpand) {
  // The digits 0..9 become the letters A..J; "qq" becomes "(1, 2)" and
  // "zz" a text that starts with a blank; every other printable key, Enter
  // and Backspace stand for themselves.
  auto record = [](const std::string& pattern, const std::string& expansion) {
    return std::string(1, char(32 + pattern.size())) + pattern + char(32 + expansion.size()) + expansion;
  };
  for (const std::string& records :
       {record("|?09", "|?0A") + record("qq", "(1, 2)") + record("zz", " zz") + record("ww", "LINE"),
        record("|? ~", "|?  ") + record("|/", "|/") + record("|D", "|D")}) {
    KeyMapLine node;
    node.fill(' ');
    std::copy(records.begin(), records.end(), node.begin());
    textScreen().keyMaps[1].push_back(node);
  }
  EXPECT_EQ(edit("3\x03").text, "D");
  EXPECT_EQ(edit("qq\x03").text, "(1, 2)");
  // A key that no template continues: a bell, and the chunk is dropped.
  EditedLine line = edit("qx7\x03");
  EXPECT_EQ(line.text, "H");
  EXPECT_NE(window.text.find("<7>"), std::string::npos);
  // The expansion's leading blank goes after "(" or at the start, stays
  // after a letter.
  EXPECT_EQ(edit("zz\x03").text, "zz");
  EXPECT_EQ(edit("(zz\x03").text, "(zz");
  EXPECT_EQ(edit("Qzz\x03").text, "Q zz");
  // Backspace after an expansion removes its last unit: the whole of one
  // without blanks.
  EXPECT_EQ(edit("Aww\x7f\x03").text, "A");
  EXPECT_EQ(edit("Aqq\x7f\x03").text, "A(1, ");
}

// Code 1 in a chunk reads references at the cursor through the templates
// of the read kind without typing (level 0) until a terminator; code 2 needs
// a pick level of 1 or 2 with a plot, else a bell.
TEST_F(LineEditorTest, ReferenceCodesOneAndTwoReadANestedEdit) {
  auto node = [](const std::string& records) {
    KeyMapLine n;
    n.fill(' ');
    std::copy(records.begin(), records.end(), n.begin());
    return n;
  };
  auto record = [](const std::string& pattern, const std::string& expansion) {
    return std::string(1, char(32 + pattern.size())) + pattern + char(32 + expansion.size()) + expansion;
  };
  textScreen().keyMaps[1].push_back(node(record("rr", "|T") + record("ss", "|C") + record("|? ~", "|?  ") + record("|/", "|/")));
  textScreen().keyMaps[0].push_back(node(record("x", "SIDE ") + record("|/", "|/")));
  EXPECT_EQ(edit("Arrx\x03" "B\x03").text, "ASIDE B");
  const EditedLine line = edit("Ass\x03");
  EXPECT_EQ(line.text, "A");
  EXPECT_NE(window.text.find("<7>"), std::string::npos);
}

TEST_F(LineEditorTest, ADoubleEqualsLineBecomesTheStandingPrefix) {
  EditorInput input;
  input.topLevel = true;
  EditedLine line = edit("LIN ==DOWN\x03", input);
  EXPECT_EQ(line.text, std::string(10, ' '));
  EXPECT_EQ(commandPromptText(nullptr, nullptr), "LIN > DOWN");
  EXPECT_EQ(standingPrefix().position, 7);
  // Typing goes in after "> "; the ">" is a blank in the line run.
  line = edit("5 \x03", input);
  EXPECT_EQ(line.text, "LIN   5 DOWN");
  // Enter at once returns an empty line and drops the prefix.
  line = edit("\x03", input);
  EXPECT_EQ(line.text, "");
  EXPECT_EQ(commandPromptText(nullptr, nullptr), "> ");
}

TEST_F(LineEditorTest, ThePromptShowsTheSectionAndItemNumber) {
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  EngineViewPtr view(newEngineView());
  EXPECT_EQ(commandPromptText(&workspace, view.get()), "-> ");
  view->flags[1] = 1;
  view->viewItemNumber = 1234;
  EXPECT_EQ(commandPromptText(&workspace, view.get()), "12.34> ");
  view->viewItemNumber = 5;
  EXPECT_EQ(commandPromptText(&workspace, view.get()), "0.05> ");
  view.reset();
  releaseWorkspace(&workspace);
}

}  // namespace line_editor_test
}  // namespace
}  // namespace engine
