// Undo log files: the history written as text and read back, by the
// functions and through LOG with OUTput and GET.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/undo/undo_records.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/undo_commands/undo_log_file.h"
#include "tests/engine/item_commands/item_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace undo_log_test {

// Builds undo histories by hand, writes them to text files in a scratch folder, reads such files
// back and compares the result as strings. Steps go in through step() and come out through
// steps(), which flattens the linked history into one string per step, so a round trip can be
// checked in both directions. Files are handled as raw bytes because the line ends are part of
// what is checked. The later tests feed in handwritten files, good and bad, and then repeat the
// main cases through the LOG command and its status codes.
class UndoLogTest : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    load(sample());
    // The expected step lists hold just what a test pushes or reads, so it must start from an
    // empty history.
    clearUndoHistory(&workspace);
    // Process id and test name keep runs going on at the same time out of each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("zoreza-undolog-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    ItemCommandTest::TearDown();
  }
  void step(std::initializer_list<const char*> texts) {
    pushUndoGroup(&workspace);
    for (const char* text : texts) newStoredUndoRecord(&workspace, text, 0);
    workspace.undo.groupOpen = 0;
  }
  std::string path(const char* name) { return (folder / name).string(); }
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the next call reads them.
  void writeFile(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The steps oldest first, each its commands oldest first joined by "|".
  std::vector<std::string> steps() {
    std::vector<std::string> out;
    for (UndoGroup* g = workspace.undo.undoList; g; g = g->next) {
      std::string s;
      // Records are linked newest first, so each text goes in front: "DL (:C,1)" is met first,
      // then "DELETE (:B,1)" gives "DELETE (:B,1)|DL (:C,1)".
      for (UndoRecord* r = g->records; r; r = r->next) s = r->commandText + (s.empty() ? "" : "|" + s);
      out.insert(out.begin(), s);
    }
    return out;
  }
  std::filesystem::path folder;
};

TEST_F(UndoLogTest, WritesEachStepAfterABeginLine) {
  step({"DELETE (:B,1)", "DL (:C,1)"});
  step({"DELETE (:A,1)"});
  const std::string file = path("two.log");
  ASSERT_TRUE(writeUndoLog(&workspace, file));
  EXPECT_EQ(readFile(file), "!BEGINUNDO\r\nDELETE (:B,1)\r\nDL (:C,1)\r\n!BEGINUNDO\r\nDELETE (:A,1)\r\n!EOF\r\n");
  // Read back and written again, the file is the same.
  clearUndoHistory(&workspace);
  int32_t line = 0;
  ASSERT_EQ(readUndoLog(&workspace, file, &line), kUndoLogRead);
  EXPECT_EQ(steps(), (std::vector<std::string>{"DELETE (:B,1)|DL (:C,1)", "DELETE (:A,1)"}));
  // Reading fills undoList but leaves undoCount at 0, although two steps are there.
  EXPECT_EQ(workspace.undo.undoCount, 0);
  const std::string again = path("again.log");
  ASSERT_TRUE(writeUndoLog(&workspace, again));
  EXPECT_EQ(readFile(again), readFile(file));
}

TEST_F(UndoLogTest, EmptyHistoriesWriteNothingOrOnlyTheEnd) {
  const std::string file = path("empty.log");
  EXPECT_FALSE(writeUndoLog(&workspace, file));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(readFile(file), "");
  step({"DELETE (:B,1)"});
  // With the steps on the redo list alone the history is not empty, so the write succeeds, but
  // there is no step to put before the end line.
  workspace.undo.redoList = workspace.undo.undoList;
  workspace.undo.undoList = nullptr;
  ASSERT_TRUE(writeUndoLog(&workspace, file));
  EXPECT_EQ(readFile(file), "!EOF\r\n");
  // The redo list is still filled here, so the refusal comes from the name and not from an empty
  // history.
  EXPECT_FALSE(writeUndoLog(&workspace, "STDOUT"));
}

TEST_F(UndoLogTest, ReadingGroupsCommandsByTheirBeginLines) {
  struct Case {
    const char* text;
    std::vector<std::string> steps;
  };
  // In order: commands without a begin line form one step; repeated begin lines make no empty
  // step; a lone \r ends a line, blank and comment lines are skipped, text after !BEGINUNDO is
  // ignored and the last line needs neither line end nor !EOF; a begin line without commands
  // leaves no step.
  const Case cases[] = {
      {"DELETE (:B,1)\nDL (:C,1)\nDELETE (:A,1)\n", {"DELETE (:B,1)|DL (:C,1)|DELETE (:A,1)"}},
      {"!BEGINUNDO\n!BEGINUNDO\nDELETE (:B,1)\n!EOF\n", {"DELETE (:B,1)"}},
      {"!BEGINUNDO\rDELETE (:B,1)\n\n!comment\r\nDL (:C,1)\n\r!BEGINUNDO extra\nDELETE (:A,1)",
       {"DELETE (:B,1)|DL (:C,1)", "DELETE (:A,1)"}},
      {"!BEGINUNDO\n!EOF\n", {}},
  };
  for (const Case& c : cases) {
    // This step must be gone after the read, which replaces the history instead of adding to it.
    step({"DELETE (:C,1)"});
    const std::string file = path("in.log");
    writeFile(file, c.text);
    int32_t line = 0;
    ASSERT_EQ(readUndoLog(&workspace, file, &line), kUndoLogRead) << c.text;
    EXPECT_EQ(steps(), c.steps) << c.text;
    EXPECT_EQ(workspace.undo.redoList, nullptr);
  }
}

TEST_F(UndoLogTest, ABadLineLeavesTheHistoryAndNamesTheLine) {
  step({"DELETE (:C,1)"});
  const std::string file = path("bad.log");
  writeFile(file, "!BEGINUNDO\nDELETE (:B,1)\n\n!x\n!BEGINUNDO\nDL (:C,1)\nNOSUCHCOMMAND 1\n!EOF\n");
  int32_t line = 0;
  EXPECT_EQ(readUndoLog(&workspace, file, &line), kUndoLogBadLine);
  // Blank and comment lines count too: the unknown command is the seventh line of the file.
  EXPECT_EQ(line, 7);
  EXPECT_EQ(steps(), (std::vector<std::string>{"DELETE (:C,1)"}));
  EXPECT_EQ(readUndoLog(&workspace, path("missing.log"), &line), kUndoLogUnreadable);
}

TEST_F(UndoLogTest, LogCommandReadsAndWritesFiles) {
  step({"DELETE (:B,1)"});
  const std::string file = path("cmd.log");
  ASSERT_EQ(run("LOG OUTPUT '" + file + "'"), "");
  EXPECT_EQ(readFile(file), "!BEGINUNDO\r\nDELETE (:B,1)\r\n!EOF\r\n");
  writeFile(file, "!BEGINUNDO\nDL (:C,1)\nDELETE (:A,1)\n");
  ASSERT_EQ(run("LOG GET '" + file + "'"), "");
  EXPECT_EQ(steps(), (std::vector<std::string>{"DL (:C,1)|DELETE (:A,1)"}));
  EXPECT_EQ(run("LOG GET '" + path("missing.log") + "'"), "UFANEX");
  writeFile(file, "DL (:C,1)\nNOSUCHCOMMAND\n");
  // The status code carries the number of the bad line, here 2, padded to five digits.
  EXPECT_EQ(run("LOG GET '" + file + "'"), "L00002");
  // The failed read kept the earlier steps, so they are cleared to make the write fail for want of
  // a history.
  clearUndoHistory(&workspace);
  EXPECT_EQ(run("LOG OUTPUT '" + file + "'"), "UIFWRT");
  // A device that takes no byte: the open succeeds, the flush fails.
  step({"DELETE (:B,1)"});
  // The step just pushed matters, as an empty history would give the same code. Not every system
  // has this device.
  if (std::filesystem::exists("/dev/full")) EXPECT_EQ(run("LOG OUTPUT '/dev/full'"), "UIFWRT");
}

}  // namespace undo_log_test
}  // namespace
}  // namespace engine
