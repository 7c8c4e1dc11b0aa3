/*
 * Checks how the front end counts, selects and describes the parts of a canvas, and how it takes a
 * copy count typed as text. Ordinals skip deleted parts, so they differ from part numbers, and the
 * tests move between the two. A typed count without names is stored as a number, while one with
 * names is also kept as text and logged as a command. A handler in the MOVEPART slot records the
 * raw line, which shows which of the two happened. The status code and last error are global, so
 * they are cleared before a test starts.
 */
#include "frontend/part_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/item_commands/item_commands.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace part_entries_test {

// Filled by recordLine and emptied in SetUp; a test that expects no logging checks that it stays
// empty.
std::vector<std::string> ranLines;
void recordLine(const CommandCall&) {
  const EngineGlobals& g = engineGlobals();
  // The line is copied by its stored length, so nothing here depends on a terminating zero.
  ranLines.emplace_back(g.rawLine.data(), static_cast<size_t>(g.rawLength));
}

// A canvas of parts 1..5 with parts 2 and 4 deleted; part 5 is current.
class PartEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Handler slots outlast a test, so they are emptied here and again in TearDown; a recorder
    // left behind would answer for a later test.
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    clearEngineLastError();
    constructWorkspace(&workspace);
    constructWorkspace(&plain);
    view.reset(newEngineView());
    // engineCanvasKind gives 1 for this workspace, while plain, left as constructed, gives 0.
    workspace.mode = 1;
    set("STDR.NPARTS", 5);
    set("STDR.IPART", 5);
    // The number of parts is held both here and in "STDR.NPARTS", so the fixture sets both to 5.
    workspace.partCount = 5;
    setPartDeleted(&workspace, 2, true);
    setPartDeleted(&workspace, 4, true);
    ranLines.clear();
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    releaseWorkspace(&plain);
  }
  void set(const std::string& name, float value) {
    // Defines the groups a dotted name lies in, outermost first: "STDR.P3.NCOPY" needs "STDR." and
    // then "STDR.P3.". A name without a dot, such as "N", skips the loop. The result is ignored
    // because a group may already exist from an earlier call.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
  static std::string lastError() { return std::string(engineLastErrorCode().data(), 6); }
  EngineContext workspace{engine::engineServices()};
  EngineContext plain{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(PartEntriesTest, CountingAndSelectingByOrdinal) {
  EXPECT_EQ(engineCanvasKind(&workspace), 1);
  EXPECT_EQ(engineCanvasKind(&plain), 0);
  EXPECT_EQ(enginePartNumberOfOrdinal(&workspace, 9), 5);  // past the undeleted parts: "STDR.NPARTS"
  // Of parts 1 to 4, parts 2 and 4 are deleted, which leaves 2.
  EXPECT_EQ(engineCountUndeletedParts(&workspace, 4), 2);
  int32_t current = 0;
  // Parts 1, 3 and 5 are live. The current part, 5, is the third of them, so its ordinal is 3 as
  // well.
  EXPECT_EQ(engineCountLiveParts(&workspace, &current), 3);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(engineCurrentPartOrdinal(&workspace), 3);
  EXPECT_EQ(engineActivePartOrdinal(&workspace), 3);  // nothing selected: the current part

  // Ordinal 2 is part 3, since the deleted part 2 is skipped; selectedPart holds the part number,
  // not the ordinal.
  engineSetPartSelectionMode(&workspace, 1, 2);
  EXPECT_EQ(workspace.selectedPart, 3);
  EXPECT_EQ(engineSelectedPartOrdinal(&workspace), 2);
  EXPECT_EQ(engineActivePartOrdinal(&workspace), 2);
  engineSetPartSelectionMode(&workspace, 2, 2);
  EXPECT_EQ(engineSelectedPartOrdinal(&workspace), -1);

  // Without a canvas the ordinals are 0, as for a null workspace, which differs from the -1 above.
  EXPECT_EQ(engineSelectedPartOrdinal(&plain), 0);
  EXPECT_EQ(engineActivePartOrdinal(&plain), 0);
  EXPECT_EQ(engineSelectedPartOrdinal(nullptr), 0);
}

TEST_F(PartEntriesTest, PartProperties) {
  EXPECT_TRUE(enginePartIsDeleted(&workspace, 2));
  EXPECT_TRUE(enginePartIsDeleted(&workspace, 6));  // beyond "STDR.NPARTS"
  EXPECT_FALSE(enginePartIsDeleted(&workspace, 3));
  ASSERT_TRUE(setPartType(&workspace, 3, kPartTypeLayout));
  // The type was set by part number 3 and is read back by ordinal 2, the same part.
  EXPECT_EQ(enginePartTypeOfOrdinal(&workspace, 2), kPartTypeLayout);
  struct Limit {
    int part;
    int32_t limit;
  };
  // Part 3 has just been made a layout and gets the large limit; part 1 gets 250, and so do 0 and
  // 252, which number no part here.
  for (const Limit& c : {Limit{0, 250}, Limit{252, 250}, Limit{1, 250}, Limit{3, 250000000}}) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(enginePartLimitOf(&workspace, c.part), c.limit);
  }
  set("STDR.P3.NCOPY", 4);
  // The second argument is an ordinal: 2 leads to part 3, whose count was set to 4. Ordinals that
  // lead to no part, 0 and 251, give 1.
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 2), 4);
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 251), 1);
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 0), 1);
}

TEST_F(PartEntriesTest, APlainCopyCountIsStoredRoundedUpAtATenthAndLogsNothing) {
  testkit::setCommandHandler(handlerSlot(commandCodeOf("MOVEPART")), &recordLine);
  set("STDR.P5.NCOPY", 1);
  std::string text;
  struct Case {
    const char* typed;
    int32_t count;
  };
  // The results match adding a tenth and cutting off the fraction: 2.95 becomes 3.05 and gives 3,
  // 2.85 becomes 2.95 and gives 2. They are then held within 1 to 250, so -5 gives 1 and the huge
  // product 250.
  for (const Case& c : {Case{"3", 3}, Case{"2.95", 3}, Case{"2.85", 2}, Case{"1+2", 3}, Case{"1000000*1000000*1000", 250},
                        Case{"-5", 1}, Case{"0", 1}}) {
    SCOPED_TRACE(c.typed);
    // An old text is put in place for each case, so the failed read below proves that a plain
    // count removes it.
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engineStatus().statusCode, "STDR.P5.NCOPY$", "N"), 1);
    EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 5, c.typed), 1) << lastError();
    EXPECT_EQ(getPartCopyCount(&workspace, 5), c.count);
    EXPECT_EQ(getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, "STDR.P5.NCOPY$", text), 0);
    // Clears whatever the read of the missing text left, so that the next case starts with a blank
    // status.
    engineStatus().statusCode.clear();
  }
  EXPECT_TRUE(ranLines.empty());
}

// LOGGEOM runs its text at once: the move is the line that reaches its handler.
TEST_F(PartEntriesTest, ACopyCountWithNamesIsKeptAsTextAndLoggedAsAMoveOfThePart) {
  testkit::setCommandHandler(handlerSlot(commandCodeOf("MOVEPART")), &recordLine);
  set("N", 4);
  // N is 4, so the stored count is 8, while the text keeps the expression itself.
  EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 5, "N*2"), 1) << lastError();
  EXPECT_EQ(getPartCopyCount(&workspace, 5), 8);
  std::string text;
  EXPECT_EQ(getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, "STDR.P5.NCOPY$", text), 1);
  EXPECT_EQ(text, "N*2");
  ASSERT_EQ(ranLines.size(), 1u);
  // The raw line is still that of the enclosing LOGGEOM when MOVEPART runs. It carries "N*2"
  // rather than 8, and names part 5 in its section path.
  EXPECT_EQ(ranLines[0], "LOGGEOM \"MOVEPART (:S:U:P5:U1,1) TIMES N*2 ITEMREF (:S:U:P5:U1,1)\"");
}

TEST_F(PartEntriesTest, ACopyCountThatFailsOrCouldChangeTheLoggedCommandIsRefusedAndChangesNothing) {
  testkit::setCommandHandler(handlerSlot(commandCodeOf("MOVEPART")), &recordLine);
  set("N", 4);
  set("STDR.P5.NCOPY", 6);
  struct Case {
    const char* typed;
    const char* code;
  };
  // UICCON answers an empty text and characters that could break up the logged line: a semicolon,
  // quotes or a line break. UIDINV answers an expression that can't be evaluated, being incomplete
  // or using an undefined name.
  for (const Case& c : {Case{"N;SAVe x", "UICCON"}, Case{"\"3\"", "UICCON"}, Case{"'3'", "UICCON"},
                        Case{"N\nSAVe x", "UICCON"}, Case{"N\r", "UICCON"}, Case{"", "UICCON"},
                        Case{"N+", "UIDINV"}, Case{"NOSUCHNAME*2", "UIDINV"}}) {
    SCOPED_TRACE(c.typed);
    clearEngineLastError();
    EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 5, c.typed), 0);
    EXPECT_EQ(lastError(), c.code);
    EXPECT_EQ(getPartCopyCount(&workspace, 5), 6);
    // The refusal is reported through the last error alone; a status code left set would look like
    // a failed command.
    EXPECT_TRUE(engineStatus().statusCode.isBlank());
  }
  std::string text;
  EXPECT_EQ(getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, "STDR.P5.NCOPY$", text), 0);
  engineStatus().statusCode.clear();
  EXPECT_TRUE(ranLines.empty());
}

TEST_F(PartEntriesTest, ACopyCountExpressionSetsThePartsCopyCount) {
  testkit::addCommandHandlers(engine::addItemCommandHandlers);
  testkit::addCommandHandlers(engine::addUndoCommandHandlers);
  workspace.root = newNamedSectionNode("");
  // The calls nest from the inside out: S is made under the root, then U under S. With P3 and U1
  // below, this gives the path :S:U:P3:U1, the form seen in the logged move.
  ItemTreeNode* user = defineSection(newNamedSectionNode("U"), "U", 100,
                                     defineSection(newNamedSectionNode("S"), "S", 100, workspace.root));
  defineSection(newNamedSectionNode("U1"), "U1", 100, defineSection(newNamedSectionNode("P3"), "P3", 300, user));
  setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P3.");
  ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P3.NCOPY$",
                              "1+2"),
            1);
  EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 3, "1+2"), 1) << lastError();
  EXPECT_EQ(getPartCopyCount(&workspace, 3), 3);
}

}  // namespace part_entries_test
}  // namespace
}  // namespace engine
