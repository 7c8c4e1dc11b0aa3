// Sheets, board sides and part choices of a canvas through the front end's
// entries: the variables they read and write, their defaults, and the
// refusal of the layout services this edition does not build.
#include "frontend/canvas_sheet_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"
#include "frontend/document_entries.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace canvas_sheet_entries_test {

// A canvas of parts 1..5 with part 2 deleted: ordinals 1..4 are parts 1, 3,
// 4 and 5; part 4 is a layout part, parts 1 and 3 ordinary designs.
class CanvasSheetEntries : public ::testing::Test {
 protected:
  // The part count is kept twice, as a variable and in the workspace, and both are set to 5 before
  // part 2 is marked deleted. The last error is cleared at the end so that a test sees only errors
  // of its own calls.
  void SetUp() override {
    constructWorkspace(&workspace);
    workspace.mode = 1;
    set("STDR.NPARTS", 5);
    workspace.partCount = 5;
    setPartDeleted(&workspace, 2, true);
    for (int part : {1, 3}) setPartType(&workspace, part, 1);
    setPartType(&workspace, 4, 4);
    clearEngineLastError();
  }
  void TearDown() override { releaseWorkspace(&workspace); }
  // Defines each dotted prefix before the full name: "STDR.P3.SHEETW" defines "STDR.", then
  // "STDR.P3.", then itself.
  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  }
  void set(const std::string& name, float value) {
    define(name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
  // Answers -99 when the variable can't be read, a value no test expects, and clears the status
  // that the failed read may leave, so the blank-status checks at the end of the tests are not
  // upset by it.
  float number(const std::string& name) {
    float value = -99;
    if (getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value) != 1)
      engineStatus().statusCode.clear();
    return value;
  }
  std::string text(const std::string& name) {
    std::string out;
    getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, out);
    return out;
  }
  EngineContext workspace{engine::engineServices()};
};

TEST_F(CanvasSheetEntries, CanvasSheetDefaultsAndRoundTrip) {
  SheetSettings sheet;
  // A width that is not the default, to show that the defaults overwrite what the caller passed
  // in.
  sheet.width = 1;
  EXPECT_EQ(engineGetSheetSettings(&workspace, &sheet), 0);  // no "STDR.SSIZEX"
  EXPECT_EQ(sheet.width, 2500);
  EXPECT_EQ(sheet.height, 2000);
  EXPECT_EQ(sheet.gutter, 10);
  // A width of 0.005 or less resets the sheet, margins included.
  set("STDR.SSIZEX", 0.004f);
  set("STDR.MARL", 5);
  // The answer is 1 because the width variable exists, even though its value is rejected. The
  // stored left margin of 5 is dropped with it and reads as 10.
  EXPECT_EQ(engineGetSheetSettings(&workspace, &sheet), 1);
  EXPECT_EQ(sheet.width, 2500);
  EXPECT_EQ(sheet.marginLeft, 10);

  SheetSettings written;
  written.pressName = "Press 7";
  written.width = 1200;
  written.height = 900;
  written.marginLeft = 3;
  written.gutter = 6;
  written.bleed = 2;
  // Overwrites the rejected width with 1200, so the next read takes the stored values and no
  // longer the defaults.
  engineSetSheetSettings(&workspace, written);
  EXPECT_EQ(number("STDR.SSIZEX"), 1200);
  EXPECT_EQ(number("STDR.SGUT"), 6);
  EXPECT_EQ(text("STDR.DPRSN$"), "Press 7");
  EXPECT_EQ(engineGetSheetSettings(&workspace, &sheet), 1);
  EXPECT_EQ(sheet.pressName, "Press 7");
  EXPECT_EQ(sheet.height, 900);
  EXPECT_EQ(sheet.bleed, 2);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(CanvasSheetEntries, ApplyingASheetWritesThePartOrItsMasterOrTheCanvas) {
  SheetSettings s;
  s.pressName = "P";
  s.width = 700;
  s.height = 500;
  s.marginTop = 4;
  s.gutter = 8;
  // The flag after the ordinal is 0 here, so the sheet goes to the part itself.
  engineApplySheetSettings(&workspace, nullptr, 2, 0, s);  // ordinal 2: part 3
  EXPECT_EQ(number("STDR.P3.SHEETW"), 700);
  EXPECT_EQ(number("STDR.P3.SHEETH"), 500);
  EXPECT_EQ(number("STDR.P3.MART"), 4);
  EXPECT_EQ(number("STDR.P3.GUTTER"), 8);
  EXPECT_EQ(text("STDR.P3.DPRSN$"), "P");
  SheetSettings read;
  engineGetPartSheet(&workspace, 3, &read);
  EXPECT_EQ(read.width, 700);
  EXPECT_EQ(read.pressName, "P");

  set("STDR.P1.MASTER", 4);
  // With the flag at 1 the sheet is written to the part named by "STDR.P1.MASTER", part 4, and
  // part 1 gets no sheet variables of its own.
  engineApplySheetSettings(&workspace, nullptr, 1, 1, s);  // part 1 by its master
  EXPECT_EQ(number("STDR.P4.SHEETW"), 700);
  EXPECT_FALSE(
      isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P1.SHEETW"));

  engineApplySheetSettings(&workspace, nullptr, 0, 0, s);  // the canvas
  EXPECT_EQ(number("STDR.SSIZEX"), 700);
}

TEST_F(CanvasSheetEntries, BoardSidesOfPartsAndCanvas) {
  // No die side, no flute, not reversed: -1 is derived and stored.
  EXPECT_EQ(engineBoardSideCode(&workspace, 0), 0);
  // Code 0 stands for a stored side of -1 and code 1 for +1. Merely asking for the code stores the
  // derived side.
  EXPECT_EQ(number("DSIDE"), -1);
  set("SIDE", -1);
  // The side is derived as -1, and its sign turns once for a reversed design and once more for a
  // flute. Part 3 is reversed only and gets +1; part 5 below is both and is back at -1.
  EXPECT_EQ(engineBoardSideCode(&workspace, 2), 1);  // reversed without flute: +1
  EXPECT_EQ(number("DB3.BOARD.DSIDE"), 1);
  define("DB5.BOARD.FLU$");
  ASSERT_EQ(
      setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "DB5.BOARD.FLU$", "B"),
      1);
  EXPECT_EQ(engineBoardSideCode(&workspace, 4), 0);  // reversed with a flute: -1
  engineSetPartBoardSide(&workspace, 2, 1);
  EXPECT_EQ(number("DB3.BOARD.DSIDE"), 1);
  // Ordinal 0 with code 0 writes -1 to the canvas and to parts 1 and 3, replacing the +1 part 3
  // had.
  engineSetPartBoardSide(&workspace, 0, 0);  // the canvas and its ordinary parts
  EXPECT_EQ(number("DSIDE"), -1);
  EXPECT_EQ(number("DB1.BOARD.DSIDE"), -1);
  EXPECT_EQ(number("DB3.BOARD.DSIDE"), -1);
  EXPECT_FALSE(isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "DB4.BOARD.DSIDE"));  // a layout part keeps its own
  set("DB4.BOARD.DSIDE", 1);

  // Unlike setting the canvas side, flipping reaches layout parts too: part 4 goes from 1 to -1
  // while the canvas and part 1 go from -1 to 1.
  engineFlipBladeSideAllParts(&workspace);
  EXPECT_EQ(number("DSIDE"), 1);
  EXPECT_EQ(number("DB1.BOARD.DSIDE"), 1);
  EXPECT_EQ(number("DB4.BOARD.DSIDE"), -1);
  // An undefined variable would read as -99 here, so -1 is a side really stored for the deleted
  // part.
  EXPECT_EQ(number("DB2.BOARD.DSIDE"), -1);  // a deleted part keeps its side
  EXPECT_EQ(engineBoardSideCode(&workspace, 3), 0);
  engineFlipBladeSideAllParts(&workspace);
  EXPECT_EQ(number("DB4.BOARD.DSIDE"), 1);  // and back

  workspace.mode = 0;  // not a multi-part workspace: nothing is set
  EXPECT_EQ(number("DB3.BOARD.DSIDE"), -1);  // flipped twice
  // Asks for +1 while part 3 holds -1, so an unchanged value proves that the call wrote nothing.
  engineSetPartBoardSide(&workspace, 2, 1);
  EXPECT_EQ(number("DB3.BOARD.DSIDE"), -1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(CanvasSheetEntries, SelectingAndFindingParts) {
  // Set to a part beforehand, so that the -1 expected after the call shows the selection was
  // reset.
  workspace.selectedPart = 3;
  BoundingBox redraw;
  workspace.parts[4].box = {10, 20, 10, 20};
  // Boxes are given as xmin, xmax, ymin, ymax. The stale flag is off so that the box set by hand
  // counts as current and comes back as the redraw region.
  workspace.parts[4].boxStale = 0;
  engineSelectPartInView(&workspace, nullptr, 3, &redraw);  // ordinal 3: part 4, a layout part
  EXPECT_EQ(number("STDR.IPART"), 4);
  EXPECT_EQ(workspace.selectedPart, -1);
  EXPECT_EQ(redraw.xmin, 10);
  EXPECT_EQ(redraw.ymax, 20);

  workspace.parts[5].box = {100, 200, 0, 50};
  workspace.parts[5].boxStale = 0;
  std::string name;
  // The point lies in the box of part 5, which is ordinal 4 because deleted part 2 is not counted.
  // A point outside both boxes gives 0.
  EXPECT_EQ(enginePartOrdinalAtPoint(&workspace, {150, 25}, &name, nullptr), 4);
  EXPECT_EQ(enginePartOrdinalAtPoint(&workspace, {15, 15}, nullptr, nullptr), 3);
  EXPECT_EQ(enginePartOrdinalAtPoint(&workspace, {500, 500}, nullptr, nullptr), 0);
  // The answer is a part number, not an ordinal: part 4, the one just selected, although part 1 is
  // the lowest live part.
  EXPECT_EQ(engineFirstPartNumber(&workspace), 4);
}

TEST_F(CanvasSheetEntries, TheDesignSideIsSetAndAFoldedDisplayIsRefusedItsRefresh) {
  // With no section tree or 3D scene yet, the side is stored and no error is raised.
  engineSetDesignSide(&workspace, -1.0f);
  EXPECT_EQ(number("SIDE"), -1);
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
  EXPECT_EQ(engineDesignSide(&workspace), -1);
  // A 3D workspace whose folded section would need redrawing for the side.
  workspace.root = newNamedSectionNode("");
  ItemTreeNode* node = nullptr;
  insertItemInSection(&workspace, newNamedSectionItem("FOLDED", 200), workspace.root, &node);
  fold::newScene3D(&workspace.scene3d);
  // The side is stored even though the refresh is refused. The refusal shows only in the last
  // error: the engine status stays blank, and no workspace is left as the current one.
  engineSetDesignSide(&workspace, 1.0f);
  EXPECT_EQ(number("SIDE"), 1);
  EXPECT_EQ(std::string(engineLastErrorCode().data(), 6), "UICSYS");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(currentWorkspace(), nullptr);
}

TEST_F(CanvasSheetEntries, PastingAFileThatDoesNotLoadPastesNothingAndLeavesNoError) {
  clearEngineLastError();
  // Without a workspace the paste answers 0, just as it does for a file that can't be loaded;
  // neither case leaves a last error or a status behind.
  EXPECT_EQ(enginePasteDesign("a.xrq", "", nullptr, nullptr), 0);
  EXPECT_EQ(enginePasteDesign("/nonexistent/a.xrq", "", &workspace, nullptr), 0);
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace canvas_sheet_entries_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace canvas_sheet_entries_test {

TEST(PartHighlightLoops, ClearingOnePartOrAllGrowsTheDirtyRegionAndFreesTheLoops) {
  EngineViewPtr view(newEngineView());
  view->scale = 2.0f;
  // Part 1 gets two loops with different second values and part 2 one between them, to show that
  // clearing goes by part number alone and leaves the other part's loop in place.
  view->partHighlightLoops.push_back({1, 22, testkit::line({0, 0}, {10, 0})});
  view->partHighlightLoops.push_back({2, 22, testkit::line({100, 50}, {110, 60})});
  view->partHighlightLoops.push_back({1, 23, testkit::line({2, 2}, {4, 4})});

  BoundingBox dirty;
  EXPECT_TRUE(engineClearPartHighlights(nullptr, view.get(), 1, &dirty));
  ASSERT_EQ(view->partHighlightLoops.size(), 1u);
  EXPECT_EQ(view->partHighlightLoops[0].part, 2);
  // The margin shrinks as the view scale grows: 2.03 / 2 = 1.015, plus the point tolerance. The
  // cleared loops together span x 0 to 10 and y 0 to 4, and the region is that box widened by the
  // margin. Part 2's loop, reaching x 110, must not be in it.
  const float margin = 2.03f / 2.0f + engine::kPointTolerance;
  EXPECT_FLOAT_EQ(dirty.xmin, -margin);
  EXPECT_FLOAT_EQ(dirty.xmax, 10 + margin);
  EXPECT_FLOAT_EQ(dirty.ymax, 4 + margin);

  // The answer tells whether a loop was removed, and the dirty region may be null when the caller
  // does not need it.
  EXPECT_FALSE(engineClearPartHighlights(nullptr, view.get(), 1, nullptr));  // none left for part 1
  EXPECT_TRUE(engineClearPartHighlights(nullptr, view.get(), -1, nullptr));  // every part
  EXPECT_TRUE(view->partHighlightLoops.empty());
  // A missing view counts as nothing to clear.
  EXPECT_FALSE(engineClearPartHighlights(nullptr, nullptr, -1, &dirty));
}

}  // namespace canvas_sheet_entries_test
}  // namespace
}  // namespace engine
