// GET and PROmpt: one value per variable from a line typed by the user or
// read from the GET file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/command_params/param_report.h"
#include "engine/report_commands/report_commands.h"
#include "engine/variables/variable_access.h"
#include "testkit/scratch_folder.h"
#include "typed_commands_fixture.h"

namespace engine {
namespace {
namespace prompt_commands_test {

class PromptCommandsTest : public TypedCommandsTest {
 protected:
  void SetUp() override {
    TypedCommandsTest::SetUp();
    testkit::addCommandHandlers(engine::addReportCommandHandlers);
    testkit::addCommandHandlers(engine::addFrontEndCommandHandlers);
  }
  float number(const char* name) {
    float value = -1.0f;
    getNumberVariable(&workspace.variables.store, engineGlobals().statusCode, name, value);
    return value;
  }
  std::string text(const char* name) {
    std::string value;
    getStringVariableStd(&workspace.variables.store, engineGlobals().statusCode, name, value);
    return value;
  }
};

TEST_F(PromptCommandsTest, TheAnswerIsSplitIntoOneValuePerVariable) {
  window.keys = "2*3,\"x y\"\x03";
  ASSERT_EQ(run("PROmpt 'Two values' VARiable A B$"), "");
  EXPECT_EQ(number("A"), 6.0f);
  EXPECT_EQ(text("B$"), "\"x y\"");
  EXPECT_NE(printed.find("Two values"), std::string::npos) << printed;
  // A lone text variable takes the whole line, blanks and commas too.
  window.keys = " a, b c\x03";
  ASSERT_EQ(run("PROmpt 'Text' VARiable T$"), "");
  EXPECT_EQ(text("T$"), " a, b c");
  // Parentheses and quotes keep a token whole; the last variable takes the rest.
  window.keys = "max(1, 2) 'p q' r s\x03";
  ASSERT_EQ(run("PROmpt 'Three' VARiable X C$ D$"), "");
  EXPECT_EQ(number("X"), 2.0f);
  EXPECT_EQ(text("C$"), "'p q'");
  EXPECT_EQ(text("D$"), "r s");
}

TEST_F(PromptCommandsTest, ExitAnswersEndThePromptAndABadAnswerIsAskedAgain) {
  for (const char* answer : {"EXIT\x03", "exi\x03"}) {
    window.keys = answer;
    EXPECT_EQ(run("PROmpt 'Stop?' VARiable E$"), "ZZEXIT") << answer;
  }
  window.keys = "EX\x03";
  ASSERT_EQ(run("PROmpt 'Stop?' VARiable E$"), "");
  EXPECT_EQ(text("E$"), "EX");
  // An empty answer without a default: the message, "? " and a new answer.
  window.keys = "\x03" "7\x03";
  ASSERT_EQ(run("PROmpt 'Number' VARiable N"), "");
  EXPECT_EQ(number("N"), 7.0f);
  EXPECT_NE(printed.find("Missing data\n? "), std::string::npos) << printed;
}

// A picked answer needs the workspace's graphics.
TEST_F(PromptCommandsTest, APickOptionWithoutGraphicsIsRefused) {
  EXPECT_EQ(run("PROmpt 'Pick' SELection VARiable R$"), "UIPNOC");
  EXPECT_EQ(run("PROmpt 'Pick' LOOp VARiable R$"), "UIPNOC");
}

TEST_F(PromptCommandsTest, GetReadsTheGetFileAndEndsOnABadValue) {
  const auto folder = testkit::testScratchFolder("prompt-");
  const std::string file = (folder / "answers.txt").string();
  std::ofstream(file) << "12 first word\n(1\n";
  ASSERT_EQ(run("OPEn GET " + quoteCommandText(file)), "");
  ASSERT_EQ(run("GET G W$"), "");
  EXPECT_EQ(number("G"), 12.0f);
  EXPECT_EQ(text("W$"), "first word");
  EXPECT_NE(run("GET G"), "");
  EXPECT_EQ(number("G"), 12.0f);
  EXPECT_EQ(run("GET G"), "UIFEOF");
  // PROmpt answers from the open GET file too and shows the line.
  ASSERT_EQ(run("CLOse GET"), "");
  std::ofstream(file) << "5\nExit\n";
  ASSERT_EQ(run("OPEn GET " + quoteCommandText(file)), "");
  ASSERT_EQ(run("PROmpt 'From file' VARiable H"), "");
  EXPECT_EQ(number("H"), 5.0f);
  EXPECT_NE(printed.find("From file5\n"), std::string::npos) << printed;
  // "EXIt" read from the file ends the prompt as the typed word does.
  EXPECT_EQ(run("PROmpt 'Again' VARiable H"), "ZZEXIT");
  ASSERT_EQ(run("CLOse GET"), "");
  std::filesystem::remove_all(folder);
}

}  // namespace prompt_commands_test
}  // namespace
}  // namespace engine
