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

std::vector<std::string> ranLines;
void recordLine(const CommandCall&) {
  const EngineGlobals& g = engineGlobals();
  ranLines.emplace_back(g.rawLine.data(), static_cast<size_t>(g.rawLength));
}

// A canvas of parts 1..5 with parts 2 and 4 deleted; part 5 is current.
class PartEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    clearEngineLastError();
    constructWorkspace(&workspace);
    constructWorkspace(&plain);
    view.reset(newEngineView());
    workspace.mode = 1;
    set("STDR.NPARTS", 5);
    set("STDR.IPART", 5);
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
  EXPECT_EQ(engineCountUndeletedParts(&workspace, 4), 2);
  int32_t current = 0;
  EXPECT_EQ(engineCountLiveParts(&workspace, &current), 3);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(engineCurrentPartOrdinal(&workspace), 3);
  EXPECT_EQ(engineActivePartOrdinal(&workspace), 3);  // nothing selected: the current part

  engineSetPartSelectionMode(&workspace, 1, 2);
  EXPECT_EQ(workspace.selectedPart, 3);
  EXPECT_EQ(engineSelectedPartOrdinal(&workspace), 2);
  EXPECT_EQ(engineActivePartOrdinal(&workspace), 2);
  engineSetPartSelectionMode(&workspace, 2, 2);
  EXPECT_EQ(engineSelectedPartOrdinal(&workspace), -1);

  EXPECT_EQ(engineSelectedPartOrdinal(&plain), 0);
  EXPECT_EQ(engineActivePartOrdinal(&plain), 0);
  EXPECT_EQ(engineSelectedPartOrdinal(nullptr), 0);
}

TEST_F(PartEntriesTest, PartProperties) {
  EXPECT_TRUE(enginePartIsDeleted(&workspace, 2));
  EXPECT_TRUE(enginePartIsDeleted(&workspace, 6));  // beyond "STDR.NPARTS"
  EXPECT_FALSE(enginePartIsDeleted(&workspace, 3));
  ASSERT_TRUE(setPartType(&workspace, 3, kPartTypeLayout));
  EXPECT_EQ(enginePartTypeOfOrdinal(&workspace, 2), kPartTypeLayout);
  struct Limit {
    int part;
    int32_t limit;
  };
  for (const Limit& c : {Limit{0, 250}, Limit{252, 250}, Limit{1, 250}, Limit{3, 250000000}}) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(enginePartLimitOf(&workspace, c.part), c.limit);
  }
  set("STDR.P3.NCOPY", 4);
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 2), 4);
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 251), 1);
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 0), 1);
}

TEST_F(PartEntriesTest, ACopyCountExpressionIsEvaluatedAloneAndOnlyItsValueSpliced) {
  testkit::setCommandHandler(handlerSlot(commandCodeOf("MOVEPART")), &recordLine);
  testkit::setCommandHandler(handlerSlot(commandCodeOf("LOGGEOM")), &recordLine);
  EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 3, "1+2"), 1);
  ASSERT_EQ(ranLines.size(), 2u);
  EXPECT_EQ(ranLines[0], "MOVEPART (:S:U:P3:U1,1) TIMES 3 ITEMREF (:S:U:P3:U1,1)");
  EXPECT_EQ(ranLines[1].rfind("LOGGEOM ", 0), 0u);
  EXPECT_NE(ranLines[1].find("TIMES 3"), std::string::npos);
}

TEST_F(PartEntriesTest, ACopyCountTextThatCouldChangeTheCommandIsRefusedUnrun) {
  testkit::setCommandHandler(handlerSlot(commandCodeOf("MOVEPART")), &recordLine);
  for (const char* text : {"3;SAVe x", "\"3\"", "'3'", "3\nSAVe x", "3\r", ""}) {
    SCOPED_TRACE(text);
    clearEngineLastError();
    EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 3, text), 0);
    EXPECT_EQ(lastError(), "UICCON");
  }
  clearEngineLastError();
  EXPECT_EQ(engineSetPartCopyCountText(&workspace, view.get(), 3, "1+"), 0);  // no value
  EXPECT_NE(engineLastErrorCode()[0], ' ');
  EXPECT_TRUE(ranLines.empty());
}

TEST_F(PartEntriesTest, ACopyCountExpressionSetsThePartsCopyCount) {
  testkit::addCommandHandlers(engine::addItemCommandHandlers);
  testkit::addCommandHandlers(engine::addUndoCommandHandlers);
  workspace.root = newNamedSectionNode("");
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
