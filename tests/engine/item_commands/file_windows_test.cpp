// FILEWIN through command text: new assembly windows with their border,
// window and geometry sections, their grid split, updates that move the
// contents, and plain file-window items.
#include "engine/item_commands/file_windows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/session/engine_globals.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/item_commands/item_commands.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "frontend/command_runner.h"
#include "testkit/command_services.h"
#include "testkit/expect_geometry.h"
#include "window_fixture.h"

namespace engine {
namespace {
namespace file_windows_test {

using testing::WindowWorkspace;

// Runs commands against a new workspace for each test. Numbering starts at 100 in steps of 100, so
// the first window or item made is 1.00, which command text calls 1.
class FileWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Handlers are registered globally, so those left by other tests are cleared before this set
    // is added, and TearDown clears them again.
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    ws.view->flags[1] = 1;
    ws.view->viewItemNumber = 100;
    ws.view->viewNumberStep = 100;
    // New windows go where the target cursor stands, and the tests look for them at the root.
    setSectionCursor(&ws.workspace, ws.workspace.root, &ws.view->targetCursor);
  }
  void TearDown() override { testkit::clearCommandHandlers(); }
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&ws.workspace, ws.view.get(), nullptr, text, status);
    const std::string code(status.data(), status.size());
    // A status code that starts with a blank means success and is returned as an empty string;
    // otherwise the code itself comes back, such as UIDMIS.
    return code[0] == ' ' ? std::string() : code;
  }
  // Runs a command with its options set as parsed (CHAnge's command line
  // does not give it the file-window options).
  std::string runParsed(std::string_view command, std::initializer_list<std::pair<int, std::vector<float>>> options) {
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    for (const auto& [option, numbers] : options) {
      // An option's numbers are pushed before the option is recorded, in the order in which they
      // are listed.
      for (float x : numbers) EXPECT_TRUE(pushNumber(g, x));
      recordOptionParameter(g, option);
    }
    g.commandCode = commandCodeOf(command);
    {
      // The workspace and view are current for the dispatch alone; the scope ends before the
      // status is read.
      CurrentContextScope scope(&ws.workspace, ws.view.get());
      dispatchCommand();
    }
    // The code is copied out before the status is cleared, so the next command starts with nothing
    // left from this one.
    const std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    return code[0] == ' ' ? std::string() : code;
  }
  static void expectBox(const BoundingBox& box, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(box.xmin, x0, testkit::kComputedTolerance);
    EXPECT_NEAR(box.ymin, y0, testkit::kComputedTolerance);
    EXPECT_NEAR(box.xmax, x1, testkit::kComputedTolerance);
    EXPECT_NEAR(box.ymax, y1, testkit::kComputedTolerance);
  }
  WindowWorkspace ws;
};

TEST_F(FileWindowTest, AnAssemblyWindowHasItsBorderWindowAndEmptyGeometry) {
  // File type 8 builds a section with three child sections, where type 2 stores a single item. The
  // offset of 5 insets the inner box on all four sides, to 5..95 by 5..45.
  ASSERT_EQ(run("FILEWIN WINdow 0,0,100,50 FILETYPE 8 OFFset 5"), "");
  ItemTreeNode* window = ws.section("ASM1");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->record->sectionClass, kAssemblyWindowClass);
  ItemTreeNode* border = findChildSectionByName(window, "BORDER");
  ItemTreeNode* size = findChildSectionByName(window, "WSIZE");
  ItemTreeNode* geom = findChildSectionByName(window, "GEOM");
  ASSERT_NE(border, nullptr);
  ASSERT_NE(size, nullptr);
  ASSERT_NE(geom, nullptr);
  EXPECT_EQ(panelSectionName(size), "WSIZE1");
  // The digit after GEOM follows the placement of the contents: 4 for a new window, and 0 once an
  // update has put them at the top left.
  EXPECT_EQ(panelSectionName(geom), "GEOM4");
  EXPECT_EQ(childEntryNumber(window, border), 100);
  EXPECT_EQ(childEntryNumber(window, geom), 200);
  EXPECT_EQ(childEntryNumber(window, size), 300);
  expectBox(sectionLineBox(border), 0, 0, 100, 50);
  expectBox(sectionLineBox(size), 5, 5, 95, 45);
  EXPECT_TRUE(panelSectionIsEmpty(geom));
  EXPECT_EQ(findItem(border, 100)->typeCode, kPanelCrossType);  // LN 1: a shown outline (209)
}

TEST_F(FileWindowTest, TimesSplitsTheWindowIntoCells) {
  // Two columns share what the gap leaves, (100 - 10) / 2 = 45 each, so the cells span 0..45 and
  // 55..100. The single row keeps the full height of 50.
  ASSERT_EQ(run("FILEWIN WINdow 0,0,100,50 FILETYPE 8 OFFset 5 TIMes 2,1 GAP 10"), "");
  ItemTreeNode* window = ws.section("ASM1");
  ASSERT_NE(window, nullptr);
  ItemTreeNode* left = findEntry(window, 100).section;
  ItemTreeNode* right = findEntry(window, 200).section;
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(panelSectionName(left), "ASM1");
  EXPECT_EQ(panelSectionName(right), "ASM2");
  EXPECT_EQ(left->record->sectionClass, kAssemblyWindowClass);
  // After a split the outer section merely holds the cells and has class 0; the cells carry the
  // assembly class.
  EXPECT_EQ(window->record->sectionClass, 0);
  expectBox(sectionLineBox(findChildSectionByName(left, "BORDER")), 0, 0, 45, 50);
  expectBox(sectionLineBox(findChildSectionByName(right, "BORDER")), 55, 0, 100, 50);
  // The digit after WSIZE is the number of the cell's own window, 2 for ASM2.
  EXPECT_EQ(panelSectionName(findChildSectionByName(right, "WSIZE")), "WSIZE2");
  expectBox(sectionLineBox(findChildSectionByName(right, "WSIZE")), 60, 5, 95, 45);
}

TEST_F(FileWindowTest, AnUpdateToTheTopLeftMovesTheContents) {
  ASSERT_EQ(run("FILEWIN WINdow 0,0,100,50 FILETYPE 8 OFFset 5"), "");
  ItemTreeNode* window = ws.section("ASM1");
  ItemTreeNode* geom = findChildSectionByName(window, "GEOM");
  ws.rectangle(geom, 40, 20, 60, 30);  // a 20 x 10 drawing in the middle
  ASSERT_EQ(run("FILEWIN 1 UPDate LEFt TOP"), "");
  // The update renames the geometry section, so it is looked up again instead of relying on the
  // earlier pointer.
  geom = findChildSectionByName(window, "GEOM");
  EXPECT_EQ(panelSectionName(geom), "GEOM0");
  // Fitted by scale into the 90 x 40 inner box (4 times) at its top left.
  expectBox(sectionLineBox(geom), 5, 5, 85, 45);
  // Naming an existing window without UPDate is refused.
  EXPECT_EQ(run("FILEWIN 1"), "UIDMIS");
}

TEST_F(FileWindowTest, ItemsOfTheDOptionsFollowTheWindow) {
  ASSERT_EQ(run("FILEWIN WINdow 0,0,100,50 FILETYPE 8 OFFset 5"), "");
  // Number 500 is item 5 in the commands below. It lies at the root, outside the window's own
  // section, so it moves only when an option names it.
  ws.add(WindowWorkspace::line(500, 50, 60, 60, 60), ws.workspace.root);
  // Looks the line up afresh on each call, so no item pointer is kept across an update.
  auto lineStart = [&] { return asLine(findItem(ws.workspace.root, 500))->geometry.start; };
  // Not moved, nothing follows.
  ASSERT_EQ(run("FILEWIN 1 UPDate DTOX 5"), "");
  testkit::expectNear(lineStart(), {50, 60});
  // Both sides 10 to the right and the top 5 up: the larger moves are 10 and 5.
  ASSERT_EQ(run("FILEWIN 1 UPDate WINdow 10,0,110,55 DTOX 5"), "");
  // The bottom stays at 0, so the vertical move comes from the top alone, and the start goes from
  // (50, 60) to (60, 65).
  testkit::expectNear(lineStart(), {60, 65});
  // A wider left margin moves the inner box's middle 2.5 to the right: the
  // DCENXY items stay at its middle.
  ASSERT_EQ(run("FILEWIN 1 UPDate OFFset 10 DCENXY 5"), "");
  // The inner box changes from 15..105 to 20..105 in x while the right margin stays 5. Its middle
  // goes from 60 to 62.5, and the line follows by that 2.5.
  testkit::expectNear(lineStart(), {62.5f, 65});
}

TEST_F(FileWindowTest, ChangeReadsTheFileWindowOptionsIntoTheItem) {
  ASSERT_EQ(run("FILEWIN WINdow 10,20,0,0 FILETYPE 2"), "");
  // These are the option numbers under which runParsed records the values.
  constexpr int kFileNum = 108, kOffset = 179, kWidth = 290, kWindowSide = 294;
  ASSERT_EQ(runParsed("CHAnge", {{kFileNum, {5}}, {kOffset, {2}}, {kWidth, {30}}, {kWindowSide, {3}}}), "");
  const FileWinItem* item = asFileWin(findItem(ws.workspace.root, 100));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->fileNumber, 5);
  // The offset is kept in the first of the item's lengths.
  EXPECT_FLOAT_EQ(item->lengths[0], 2.0f);
  EXPECT_EQ(item->sideUp, 3);
  testkit::expectNear(item->start, {0, 0});
  // The left side stays at 0, so a width of 30 puts the right side at 30. The height of 20 and the
  // file type were not given and stay as they were.
  testkit::expectNear(item->end, {30, 20});  // WIDth: the right side from the left
  EXPECT_EQ(item->fileType, 2);
  EXPECT_EQ(item->typeCode, 20);
}

TEST_F(FileWindowTest, OtherFileTypesStoreOneFileWindowItem) {
  // The corners are given upper right first; they are stored in order, with the lower left as the
  // start. File number 1 and anchor 4 are what the item gets when the command names neither.
  ASSERT_EQ(run("FILEWIN WINdow 10,20,0,0 FILETYPE 2"), "");
  const FileWinItem* item = asFileWin(findItem(ws.workspace.root, 100));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->typeCode, 20);
  EXPECT_EQ(item->fileNumber, 1);
  EXPECT_EQ(item->fileType, 2);
  EXPECT_EQ(item->anchor, 4);
  testkit::expectNear(item->start, {0, 0});
  testkit::expectNear(item->end, {10, 20});
}

}  // namespace file_windows_test
}  // namespace
}  // namespace engine
