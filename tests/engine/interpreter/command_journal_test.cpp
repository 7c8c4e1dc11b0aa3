// The journal of typed commands: kept commands are written as they are typed,
// long statements cut into lines of at most 80 characters continued with "&",
// statements of one typed line joined by ";".
#include "engine/interpreter/command_journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/parser/keywords.h"
#include "engine/parser/statement.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace command_journal_test {

struct JournalTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  std::filesystem::path folder = testkit::testScratchFolder("journal");
  std::filesystem::path path = folder / "journal.txt";
  platform::FileUnit unit;

  JournalTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.interpreter = InterpreterState{};
    platform::initFileUnit(unit);
    platform::StatusWord st;
    st.clear();
    EXPECT_EQ(platform::setFileUnitName(path.string(), unit, st), 0);
    platform::openFileUnit(false, true, true, false, unit, st);
    EXPECT_TRUE(st.isBlank()) << st.trimmed();
    g.interpreter.journal.journalUnit = &unit;
    g.interpreter.journal.journaledCommands.set(static_cast<size_t>(commandCodeOf("SET")));
  }
  ~JournalTest() override {
    g.interpreter = InterpreterState{};
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
  }
  std::string run(const std::string& text) {
    StatusBuffer status;
    runEngineCommand(ws.get(), nullptr, nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? "" : code;
  }
  std::vector<std::string> journalLines() {
    platform::StatusWord st;
    st.clear();
    platform::closeFileUnit(unit, st);
    platform::destroyFileUnit(unit);
    g.interpreter.journal.journalUnit = nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(JournalTest, ALongStatementIsCutIntoContinuedLines) {
  std::string text = "SET T$='a";
  while (text.size() < 199) text += " a";
  text += "'";
  ASSERT_EQ(run(text), "");
  const std::vector<std::string> lines = journalLines();
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u) << i;
    if (i + 1 < lines.size()) {
      ASSERT_FALSE(lines[i].empty());
      EXPECT_EQ(lines[i].back(), '&') << lines[i];
      // Cut after a blank among characters 55..78.
      EXPECT_EQ(lines[i][lines[i].size() - 2], ' ') << lines[i];
      joined += lines[i].substr(0, lines[i].size() - 1);
    } else {
      joined += lines[i];
    }
  }
  EXPECT_EQ(joined, text);
}

TEST_F(JournalTest, StatementsOfOneLineAreJoinedAndOthersAreLeftOut) {
  {
    // The statements of one typed line, each run in turn.
    CurrentContextScope scope{ws.get(), nullptr};
    ASSERT_TRUE(setRawLine(g, "SET B=1; SET C=2", g.statusCode));
    for (int i = 0; i < 2; ++i) {
      char result = ' ';
      executeParsedCommand(result);
      ASSERT_EQ(result, ' ');
    }
  }
  ASSERT_NE(run("TSIZE 5"), "");  // failed, and not kept anyway
  ASSERT_EQ(run("SET D=3"), "");
  const std::vector<std::string> lines = journalLines();
  ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(lines[0].substr(0, 8), "SET B=1;");
  EXPECT_NE(lines[0].find("SET C=2"), std::string::npos);
  EXPECT_EQ(lines[1], "SET D=3");
}

}  // namespace command_journal_test
}  // namespace
}  // namespace engine
