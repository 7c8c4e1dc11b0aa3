#include "engine/base/engine_status.h"
#include "engine/session/message_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/engine_state.h"
#include "engine/variables/variable_name.h"
#include "output_fixture.h"
#include "platform/file_unit.h"

namespace {
namespace message_output_test {

using namespace engine;
using testing_session::OutputFixture;

const std::string kEnd(1, '\x03');

// The lines shown, each without its end-of-line code.
std::vector<std::string> shownLines(const std::string& all) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = all.find('\x03', start)) != std::string::npos; start = at + 1) {
    lines.push_back(all.substr(start, at - start));
  }
  return lines;
}

struct StartedGuard {
  ~StartedGuard() { setEngineInitialised(1); }
};

TEST(WriteMessage, BellThenTheTextAsOneLine) {
  auto g = std::make_unique<EngineGlobals>();
  OutputFixture f;
  writeMessage(*g, f.out, platform::StatusWord("ZZSTOP"));
  EXPECT_EQ(f.window.all(), "\aInterrupted" + kEnd);
  f.window.handOns.clear();
  f.out.bellEnabled = 0;
  writeMessage(*g, f.out, platform::StatusWord("QQQQQQ"));
  EXPECT_EQ(f.window.all(), "QQQQQQ" + kEnd);  // no table row: the code itself
}

TEST(WriteMessage, UndefinedVariableIsNamed) {
  auto g = std::make_unique<EngineGlobals>();
  OutputFixture f;
  f.out.bellEnabled = 0;
  int32_t part = 0;
  packNamePartText(engine::engineStatus().statusCode, "WIDTH", 1, 5, part);
  g->lastFailingPart = -std::abs(part);
  writeMessage(*g, f.out, platform::StatusWord("UIVUND"));
  EXPECT_EQ(f.window.all(), "Variable is not defined WIDTH" + kEnd);
}

TEST(WriteMessage, FramedBeforeTheEngineStarts) {
  StartedGuard guard;
  auto g = std::make_unique<EngineGlobals>();
  OutputFixture f;
  f.out.bellEnabled = 0;
  platform::setLastFileName("");
  setEngineInitialised(0);
  // "File does not exist" framed is 27 characters: three fill characters, a
  // blank, the 19 characters of the text, a blank and three fill characters.
  writeMessage(*g, f.out, platform::StatusWord("UFANEX"));
  writeMessage(*g, f.out, platform::StatusWord("WILNON"));
  writeMessage(*g, f.out, platform::StatusWord("AENDIF"));
  writeMessage(*g, f.out, platform::StatusWord("XYZXYZ"));
  const auto lines = shownLines(f.window.all());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "+++ File does not exist +++");
  EXPECT_EQ(lines[0].size(), 27u);
  EXPECT_EQ(lines[1], "--- Warning: no items found ---");
  EXPECT_EQ(lines[2], "*** Misplaced ENDIF ***");
  EXPECT_EQ(lines[3], "+++ XYZXYZ +++");
}

TEST(AppendUndefinedVariableName, OnlyForUndefinedVariablesAndWithinTheBuffer) {
  auto g = std::make_unique<EngineGlobals>();
  int32_t part = 0;
  packNamePartText(engine::engineStatus().statusCode, "LEN", 1, 3, part);
  g->lastFailingPart = std::abs(part);  // program-local parts are stored positive
  char text[32] = "Missing";
  EXPECT_TRUE(appendUndefinedVariableName(*g, text));
  EXPECT_STREQ(text, "Missing");
  g->statusCode.set("UIVUND");
  EXPECT_TRUE(appendUndefinedVariableName(*g, text));
  EXPECT_STREQ(text, "Missing &LEN");
  char tight[10] = "Missing";
  EXPECT_FALSE(appendUndefinedVariableName(*g, tight));
  EXPECT_STREQ(tight, "Missing &");
}

struct TraceFixture : OutputFixture {
  std::vector<CallTraceLevel> levels;
  std::vector<std::string> names;
  TraceFixture() { levels.push_back({}); }  // level 0, typed input
};

TEST(CallTrace, TextCommandFilesInnermostFirst) {
  TraceFixture f;
  f.levels.push_back({4, kTextCommandFile, 1, "", "OUTER.CMD"});
  f.levels.push_back({12, kTextCommandFile, 1, "", "INNER.CMD"});
  writeCallTrace(f.out, f.screen, platform::StatusWord("UIDMIS"), f.levels);
  const auto lines = shownLines(f.window.all());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "    Error in line 12 in file INNER.CMD");
  EXPECT_EQ(lines[2], " Called from line  4 in file OUTER.CMD");
}

TEST(CallTrace, LeadByCodeAndProcedureNamesOfCompiledPrograms) {
  TraceFixture f;
  f.levels.push_back({30, kCompiledProgram, 2, "MAKEBOX", "BOX.PRG"});
  f.levels.push_back({41, kCompiledProgram, 5, "ACTLEVEL", "BOX.PRG"});  // an ACTion level inside it
  writeCallTrace(f.out, f.screen, platform::StatusWord("ZZSTOP"), f.levels);
  writeCallTrace(f.out, f.screen, platform::StatusWord(""), std::span(f.levels).first(2));
  const auto lines = shownLines(f.window.all());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "  Stopped in line 41 MAKEBOX file BOX.PRG");
  EXPECT_EQ(lines[2], " Called from line 30 MAKEBOX file BOX.PRG");
  EXPECT_EQ(lines[4], "          In line 30 MAKEBOX file BOX.PRG");
}

TEST(CallTrace, TypedInputWritesOnlyAnEmptyLine) {
  TraceFixture f;
  writeCallTrace(f.out, f.screen, platform::StatusWord("UIDMIS"), f.levels);
  EXPECT_EQ(f.window.all(), kEnd);
}

TEST(CallTrace, DeepStacksShowTheInnermostRowsMinusThree) {
  TraceFixture f;
  for (int i = 1; i <= 30; ++i) f.levels.push_back({i, kTextCommandFile, 1, "", "F.CMD"});
  writeCallTrace(f.out, f.screen, platform::StatusWord("UIDMIS"), f.levels);
  const auto lines = shownLines(f.window.all());
  ASSERT_EQ(lines.size(), 21u);  // the empty line and levels 30 down to 11
  EXPECT_EQ(lines[1], "    Error in line 30 in file F.CMD");
  EXPECT_EQ(lines[20], " Called from line 11 in file F.CMD");

  TraceFixture shallow;  // 21 levels and 23 rows: all of them
  for (int i = 1; i <= 21; ++i) shallow.levels.push_back({i, kTextCommandFile, 1, "", "F.CMD"});
  writeCallTrace(shallow.out, shallow.screen, platform::StatusWord("UIDMIS"), shallow.levels);
  EXPECT_EQ(shownLines(shallow.window.all()).size(), 22u);
}

void setLine(ParserState& g, const std::string& line) {
  std::memcpy(&g.commandLine[1], line.data(), line.size());
  g.lineLength = static_cast<int16_t>(line.size());
}

TEST(ErrorPosition, CaretUnderTheColumn) {
  OutputFixture f;
  auto g = std::make_unique<ParserState>();
  setLine(*g, "  ZOOM 5,,  ");
  showErrorPosition(f.out, *g, 80, 9);
  auto lines = shownLines(f.window.all());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ZOOM 5,,");
  EXPECT_EQ(lines[1], "      ^");  // under character 9

  OutputFixture beyond;
  showErrorPosition(beyond.out, *g, 80, 40);
  lines = shownLines(beyond.window.all());
  ASSERT_EQ(lines.size(), 1u);  // no caret
  EXPECT_EQ(lines[0], "ZOOM 5,,  ");
}

TEST(ErrorPosition, WideLineIsWindowedAroundTheColumn) {
  OutputFixture f;
  auto g = std::make_unique<ParserState>();
  std::string line;
  for (int i = 1; i <= 200; ++i) line += static_cast<char>('A' + i % 26);
  setLine(*g, line);
  showErrorPosition(f.out, *g, 80, 150);
  const auto lines = shownLines(f.window.all());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], line.substr(109, 79));  // characters 110 to 188
  EXPECT_EQ(lines[1], std::string(40, ' ') + "^");
}

}  // namespace message_output_test
}  // namespace
