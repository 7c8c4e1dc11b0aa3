// The undo history driven as command text: steps, kept copies, saved
// variables, the journal, UNDO and REDO.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/report_commands/file_channels.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/report_commands/report_commands.h"
#include "engine/session/engine_state.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/restore_command.h"
#include "tests/engine/item_commands/item_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace undo_test {

class UndoTest : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    testkit::addCommandHandlers(engine::addReportCommandHandlers);
    wasStarted = engineInitialised();
    setEngineInitialised(1);
    load(sample());
  }
  void TearDown() override {
    setEngineInitialised(wasStarted);
    ItemCommandTest::TearDown();
  }
  UndoState& undo() { return workspace.undo; }
  int groups(const UndoGroup* g) {
    int n = 0;
    for (; g != nullptr; g = g->next) ++n;
    return n;
  }
  float number(const char* name) {
    float v = 0;
    getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, v);
    return v;
  }
  // NEWITEMS and OLDITEMS as the parsed command leaves them: section names,
  // each with the first and last item number.
  std::string items(const char* command, std::vector<std::tuple<std::string, float, float>> ranges,
                    bool drop = false) {
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.commandCode = commandCodeOf(command);
    for (const auto& [name, first, last] : ranges) {
      EXPECT_TRUE(pushText(g, name));
      EXPECT_TRUE(pushNumber(g, first));
      EXPECT_TRUE(pushNumber(g, last));
    }
    recordOptionParameter(g, kLeadingArgument);
    if (drop) recordOptionParameter(g, 65);
    pushCurrentContext(&workspace, view.get());
    dispatchCommand();
    popCurrentContext();
    std::string code(engineStatus().statusCode.text.data(), 6);
    clearStatus(engineStatus());
    return code[0] == ' ' ? std::string() : code;
  }
  // One step that draws a line in the top section.
  void drawLineStep() {
    ASSERT_EQ(run("BEGINUNDO"), "");
    ASSERT_EQ(run("LOGGEOM 'FROM 20,0 TO 30,0'"), "");
    ASSERT_EQ(run("ENDUNDO"), "");
  }
  int wasStarted = 0;
};

TEST_F(UndoTest, StepsOpenOnceAndEmptyStepsLeaveNothing) {
  EXPECT_EQ(run("BEGINUNDO"), "");
  EXPECT_EQ(run("BEGINUNDO"), "");
  EXPECT_EQ(groups(undo().undoList), 1);
  EXPECT_EQ(undo().undoCount, 1);
  EXPECT_EQ(run("ENDUNDO"), "");
  EXPECT_EQ(undo().undoList, nullptr);
  EXPECT_EQ(undo().undoCount, 0);
  // With nothing kept, BEGINUNDO opens nothing.
  EXPECT_EQ(run("SETUNDO 0"), "");
  EXPECT_EQ(run("BEGINUNDO"), "");
  EXPECT_EQ(undo().undoList, nullptr);
  EXPECT_EQ(beginUndoGroup(&workspace), nullptr);
}

TEST_F(UndoTest, ConsecutiveOldItemsShareOneReference) {
  beginUndoGroup(&workspace);
  for (int16_t n = 100; n <= 300; n += 100) recordUndoItemOf(&workspace, top(), n, n, true, true);
  const UndoRecord* record = undo().undoList->records;
  ASSERT_NE(record->oldItems, nullptr);
  EXPECT_EQ(record->oldItems->next, nullptr);
  EXPECT_EQ(record->oldItems->last, 300);
  std::vector<int> kept;
  for (const Item* item = record->oldItems->copies; item; item = item->next) kept.push_back(item->number);
  EXPECT_EQ(kept, (std::vector<int>{100, 200, 300}));
  // The lowest item of a section, in another section than the last
  // reference, starts the range at 0.
  recordUndoItemOf(&workspace, child("A"), 100, 100, false, false);
  EXPECT_EQ(record->newItems->first, 0);
}

// Every new item the step records stamps the part it lies in with the time
// of the change; in a workspace without parts the design's own time.
TEST_F(UndoTest, NewItemsStampTheirPartsTime) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.open("O1", 1000);
  d.open("P2", 1000);
  d.number(100);
  d.items().moveTo(0, 5).lineTo(1, 5);
  d.close();
  d.close();
  load(d);
  ItemTreeNode* part = child("P2", child("O1"));
  beginUndoGroup(&workspace);
  recordUndoItemOf(&workspace, top(), 100, 100, false, false);
  EXPECT_GT(workspace.modificationTime, 1600000000LL);
  workspace.modificationTime = 0;
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P2.");
  workspace.partCount = 2;
  std::string stamp;
  // Kept old items do not change their part.
  recordUndoItemOf(&workspace, part, 100, 100, true, true);
  EXPECT_NE(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "STDR.P2.TIME$", stamp),
            1);
  recordUndoItemOf(&workspace, part, 100, 100, false, false);
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "STDR.P2.TIME$", stamp),
            1);
  EXPECT_GT(std::stoll(stamp), 1600000000LL);
  EXPECT_EQ(workspace.modificationTime, 0);
  // Outside every part: the design's own time.
  recordUndoItemOf(&workspace, top(), 100, 100, false, false);
  EXPECT_GT(workspace.modificationTime, 1600000000LL);
}

TEST_F(UndoTest, UndoPutsBackKeptItemsAndRedoTakesThemAgain) {
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(items("OLDITEMS", {{"A", 1, 2}}), "");
  deleteItemByNumber(child("A"), 100);
  deleteItemByNumber(child("A"), 200);
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_TRUE(numbers(child("A")).empty());
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100, 200}));
  EXPECT_EQ(undo().undoList, nullptr);
  EXPECT_EQ(undo().redoCount, 1);
  // A record without text is redone from its copies, and undone again.
  EXPECT_EQ(run("REDO"), "");
  EXPECT_TRUE(numbers(child("A")).empty());
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100, 200}));
}

TEST_F(UndoTest, NewItemsAreDeletedByUndo) {
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(items("NEWITEMS", {{"B", 1, 1}, {"C", 1, 1}}), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_TRUE(numbers(child("B")).empty());
  EXPECT_TRUE(numbers(child("C")).empty());
  EXPECT_EQ(run("REDO"), "");
  EXPECT_EQ(numbers(child("B")), (std::vector<int>{100}));
  // An item number that is not a whole hundredth is refused.
  ASSERT_EQ(run("BEGINUNDO"), "");
  EXPECT_EQ(items("NEWITEMS", {{"B", 1.005f, 1}}), "UILINV");
}

TEST_F(UndoTest, SavedVariablesComeBackAndTheFirstValueOfAStepWins) {
  ASSERT_EQ(run("SET X=1"), "");
  ASSERT_EQ(run("SET T$='old'"), "");
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(items("OLDITEMS", {{"A", 1, 1}}), "");
  ASSERT_EQ(run("OLDVAR X"), "");
  ASSERT_EQ(run("SET X=2"), "");
  ASSERT_EQ(run("OLDVAR X"), "");
  ASSERT_EQ(run("OLDVAR T$"), "");
  ASSERT_EQ(run("SET T$='new'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  int saved = 0;
  for (const UndoRecord* r = undo().undoList->records; r; r = r->next) saved += r->savedVariable;
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_FLOAT_EQ(number("X"), 1);
  std::string text;
  getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "T$", text);
  EXPECT_EQ(text, "old");
  EXPECT_EQ(run("OLDVAR NOSUCH"), "");  // no step open: nothing
}

TEST_F(UndoTest, LoggedLinesAreKeptAndRunAgainByRedo) {
  const size_t before = numbers(top()).size();
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("LOGGEOM 'FROM 20,0 TO 30,0'"), "");
  ASSERT_EQ(run("LOG 'a note'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_EQ(numbers(top()).size(), before + 1);
  const UndoRecord* logged = undo().undoList->records->next;
  ASSERT_NE(logged, nullptr);
  EXPECT_EQ(logged->commandText, "FROM 20,0 TO 30,0");
  EXPECT_EQ(undo().undoList->records->commandCode, kUndoLogCode);
  EXPECT_EQ(undo().undoList->records->viewNumber, 0);
  // The line the logged command made was recorded: UNDO deletes it, REDO
  // runs the command again.
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(undo().redoCount, 1);
  EXPECT_EQ(numbers(top()).size(), before);
  EXPECT_EQ(run("REDO"), "");
  EXPECT_EQ(numbers(top()).size(), before + 1);
  EXPECT_EQ(undo().redoCount, 0);
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(numbers(top()).size(), before);
}

class UndoJournalTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    file = (std::filesystem::temp_directory_path() / ("undo-journal-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(file);
    ASSERT_EQ(run("OPEn OUTput \"" + file + "\""), "");
    ASSERT_EQ(run("SETUNDO FILe 2"), "");
  }
  void TearDown() override {
    closeAllChannels(engineGlobals());
    std::filesystem::remove(file);
    UndoTest::TearDown();
  }
  std::vector<std::string> journal() {
    EXPECT_EQ(run("CLOse FILe 2"), "");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  std::string file;
};

TEST_F(UndoJournalTest, LongTextsAreSplitIntoLinesOf79) {
  const std::string a(79, 'a'), b(80, 'b'), c(158, 'c');
  for (const std::string* t : {&a, &b, &c}) writeJournalText(&workspace, *t);
  writeJournalText(&workspace, "z");
  EXPECT_EQ(journal(),
            (std::vector<std::string>{a, b, std::string(79, 'c') + "&", std::string(79, 'c'), "z"}));
}

TEST_F(UndoJournalTest, DroppedStepsGoToTheJournalOldestFirst) {
  for (int i = 1; i <= 5; ++i) {
    ASSERT_EQ(run("BEGINUNDO"), "");
    ASSERT_EQ(run("LOG 'step " + std::to_string(i) + "'"), "");
    ASSERT_EQ(run("ENDUNDO"), "");
  }
  ASSERT_EQ(undo().undoCount, 5);
  EXPECT_EQ(run("SETUNDO 3"), "");
  EXPECT_EQ(undo().undoCount, 3);
  EXPECT_EQ(run("LOG 'outside'"), "");  // no step open: straight to the journal
  EXPECT_EQ(journal(), (std::vector<std::string>{"step 1", "step 2", "outside"}));
}

// A journal that cannot be written is refused and changes nothing.
TEST_F(UndoJournalTest, TheJournalMustBeOpenForWriting) {
  EXPECT_EQ(run("SETUNDO FILe 5"), "UFWOPN");
  EXPECT_EQ(run("SETUNDO 7 0 9"), "UIDVAL");
  EXPECT_EQ(undo().groupsKept, kDefaultUndoGroupsKept);
  EXPECT_EQ(undo().journalUnit, 2);
  EXPECT_EQ(run("SETUNDO 7 0 2"), "");
  EXPECT_EQ(undo().groupsKept, 7);
  EXPECT_EQ(run("SETUNDO FILe 0"), "");  // no journal
  EXPECT_EQ(undo().journalUnit, 0);
}

// Command lines read back with a design are outside input: run again by
// REDO they start no process.
TEST_F(UndoTest, RedoneFileTextStartsNoProcess) {
  testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
  const std::string mark =
      (std::filesystem::temp_directory_path() / ("undo-do-" + std::to_string(::getpid()))).string();
  std::filesystem::remove(mark);
  pushUndoGroup(&workspace);
  const std::string line = "DO 'touch " + mark + "'";
  ASSERT_NE(newStoredUndoRecord(&workspace, line, commandCodeOf("DO")), nullptr);
  workspace.undo.groupOpen = 0;
  ASSERT_EQ(run("UNDO"), "");
  ASSERT_EQ(undo().redoCount, 1);
  EXPECT_EQ(run("REDO"), "");
  EXPECT_FALSE(std::filesystem::exists(mark));
  // The same line typed runs.
  EXPECT_EQ(run(line), "");
  EXPECT_TRUE(std::filesystem::exists(mark));
  std::filesystem::remove(mark);
}

// Undoing HIDELAYER gives the layer the class written after "CLASS" (1..99);
// undoing SHOWLAYER hides it again.
TEST_F(UndoTest, UndoingLayerShowAndHideGivesTheClassBack) {
  const struct {
    uint32_t code;
    const char* text;
    int16_t after;
  } cases[] = {{144, "HIDELAYER A CLASS 5", 5},
               {144, "hidelayer a class 12", 12},
               {144, "HIDELAYER A CLASS 0", 7},
               {144, "HIDELAYER A CLASS 100", 7},
               {144, "HIDELAYER A", 7},
               {344, "SHOWLAYER A", 99}};
  for (const auto& c : cases) {
    child("A")->record->sectionClass = 7;
    ASSERT_EQ(run("BEGINUNDO"), "");
    UndoRecord* record = beginUndoGroup(&workspace);
    ASSERT_NE(record, nullptr);
    recordUndoItemOf(&workspace, child("A"), 100, 100, true, true);
    record->commandCode = c.code;
    record->hasText = true;
    record->commandText = c.text;
    ASSERT_EQ(run("ENDUNDO"), "");
    EXPECT_EQ(run("UNDO"), "") << c.text;
    EXPECT_EQ(child("A")->record->sectionClass, c.after) << c.text;
    clearUndoHistory(&workspace);
  }
}

// A command that fails while a step is redone with roll-back leaves the redo
// list as it was before, and the design with it.
TEST_F(UndoTest, AFailedRedoLeavesTheRedoListAsItWas) {
  const size_t before = numbers(top()).size();
  drawLineStep();
  ASSERT_EQ(run("UNDO"), "");
  ASSERT_EQ(numbers(top()).size(), before);
  UndoGroup* group = undo().redoList;
  ASSERT_NE(group, nullptr);
  // A later command of the step that fails when it runs again.
  UndoRecord* failing = allocUndoRecord();
  failing->hasText = true;
  failing->commandText = "NOSUCHCOMMAND 1";
  failing->viewNumber = kUndoNoView;
  UndoRecord* last = group->records;
  while (last->next != nullptr) last = last->next;
  last->next = failing;
  std::vector<std::string> texts;
  for (const UndoRecord* r = group->records; r; r = r->next) texts.push_back(r->commandText);
  platform::StatusWord status;
  pushCurrentContext(&workspace, view.get());
  redoGroup(&workspace, true, &status);
  EXPECT_FALSE(status.isBlank());
  EXPECT_EQ(numbers(top()).size(), before);  // the line drawn again is taken back
  ASSERT_EQ(undo().redoList, group);
  EXPECT_EQ(undo().redoCount, 1);
  EXPECT_EQ(undo().undoList, nullptr);
  std::vector<std::string> after;
  for (const UndoRecord* r = group->records; r; r = r->next) after.push_back(r->commandText);
  EXPECT_EQ(after, texts);
  // Without the failing record the step comes back.
  last->next = nullptr;
  freeUndoRecord(&workspace, failing);
  redoGroup(&workspace, true, &status);
  popCurrentContext();
  EXPECT_TRUE(status.isBlank());
  EXPECT_EQ(numbers(top()).size(), before + 1);
  EXPECT_EQ(undo().redoList, nullptr);
}

// Without single, a following step without command records (here: only a
// kept variable) is redone with the step before it.
TEST_F(UndoTest, ARedoWithoutSingleBringsTheFollowingSizeStepAlong) {
  const size_t before = numbers(top()).size();
  ASSERT_EQ(run("SET X=1"), "");
  drawLineStep();
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("OLDVAR X"), "");
  ASSERT_EQ(run("SET X=2"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_EQ(run("UNDO"), "");  // both steps: the later one held no command
  ASSERT_FLOAT_EQ(number("X"), 1);
  ASSERT_EQ(undo().redoCount, 2);
  platform::StatusWord status;
  pushCurrentContext(&workspace, view.get());
  redoGroup(&workspace, true, &status);
  EXPECT_EQ(numbers(top()).size(), before + 1);
  EXPECT_FLOAT_EQ(number("X"), 1);
  EXPECT_EQ(undo().redoCount, 1);
  popCurrentContext();
  ASSERT_EQ(run("UNDO"), "");
  pushCurrentContext(&workspace, view.get());
  redoGroup(&workspace, false, &status);
  popCurrentContext();
  EXPECT_TRUE(status.isBlank());
  EXPECT_EQ(numbers(top()).size(), before + 1);
  EXPECT_FLOAT_EQ(number("X"), 2);
  EXPECT_EQ(undo().redoList, nullptr);
}

TEST_F(UndoTest, CopiedGroupsAreIndependent) {
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(items("OLDITEMS", {{"A", 1, 2}}), "");
  UndoGroup* copy = copyUndoGroup(&workspace, &workspace, undo().undoList);
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_EQ(run("FLUSHUNDO"), "");
  EXPECT_EQ(undo().undoList, nullptr);
  ASSERT_NE(copy->records->oldItems, nullptr);
  EXPECT_EQ(copy->records->oldItems->copies->number, 100);
  freeUndoGroups(&workspace, &copy);
}

}  // namespace undo_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace undo_test {

TEST_F(UndoTest, DeletedItemsAndSectionsComeBack) {
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("LOGGEOM 'DL 2..3'"), "");
  ASSERT_EQ(run("LOGGEOM 'DS A'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_EQ(child("A"), nullptr);
  ASSERT_FALSE(hasEntry(top(), 200));
  EXPECT_EQ(run("UNDO"), "");
  ASSERT_NE(child("A"), nullptr);
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100, 200}));
  ASSERT_NE(lineAt(top(), 300), nullptr);
  EXPECT_FLOAT_EQ(lineAt(top(), 300)->geometry.start.x, 3);
  // REDO runs both commands again.
  EXPECT_EQ(run("REDO"), "");
  EXPECT_EQ(child("A"), nullptr);
  EXPECT_FALSE(hasEntry(top(), 300));
}

}  // namespace undo_test
}  // namespace
}  // namespace engine
