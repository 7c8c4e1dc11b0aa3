// Putting a generated line into the command line and back.
#include <gtest/gtest.h>

#include <string>

#include "engine/parser/parser_state.h"

namespace {
namespace command_line_test {

using namespace engine;

std::string currentLine() {
  const ParserState& g = parserState();
  return std::string(commandLineSpan(g, 1, g.lineLength));
}

// Keeps the parser record as the test found it.
struct CommandLineTest : ::testing::Test {
  void SetUp() override { saved = parserState(); parserState() = ParserState{}; }
  void TearDown() override { parserState() = saved; }
  ParserState saved;
};

TEST_F(CommandLineTest, RestoringWithoutASavedLineLeavesItEmpty) {
  setCommandLine("LINE FROM 0,0 TO 1,1");
  restoreCommandLineText();
  EXPECT_EQ(parserState().lineLength, 0);
  EXPECT_EQ(currentLine(), "");
}

TEST_F(CommandLineTest, SetAndRestoreKeepOnlyTheLineBeforeTheLastSet) {
  setCommandLine("USER LINE");
  EXPECT_EQ(setCommandLineText("FIRST"), 5);
  EXPECT_EQ(currentLine(), "FIRST");
  EXPECT_EQ(setCommandLineText("SECOND ONE"), 10);
  restoreCommandLineText();
  EXPECT_EQ(currentLine(), "FIRST");  // one saved line, not a stack
}

TEST_F(CommandLineTest, ALineLongerThanTheBufferIsCutAt4096) {
  setCommandLine("KEPT");
  const std::string longLine(5000, 'x');
  EXPECT_EQ(setCommandLineText(longLine), kCommandLineSize);
  EXPECT_EQ(currentLine(), std::string(kCommandLineSize, 'x'));
  restoreCommandLineText();
  EXPECT_EQ(currentLine(), "KEPT");
}

}  // namespace command_line_test
}  // namespace
