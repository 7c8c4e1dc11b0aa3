// Command texts of copying a canvas part: name stems, lengths, the FROM
// clause taken from a logged command (and refused when it could change the
// command), and the COPYPART command with its logged form.
#include "fold/copies/canvas_part_copy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/restore_command.h"
#include "fold/copies/design_copies.h"
#include "fold/mates/mate_labels.h"
#include "tests/fold/scene_fixture.h"
#include "testkit/command_services.h"

namespace fold {
namespace {
namespace canvas_part_copy_test {

// The extension is cut before the digits: "box12.XRQ" becomes "box12" and then "box". In the other
// order the digits would not be trailing and would stay.
TEST(CanvasPartCopy, NameStemsDropTheExtensionAndTrailingDigits) {
  EXPECT_EQ(partNameStem("box12"), "box");
  EXPECT_EQ(partNameStem("box12.XRQ"), "box");
  // A name made up wholly of digits keeps its first character, so the stem does not come out
  // empty.
  EXPECT_EQ(partNameStem("123"), "1");
  EXPECT_EQ(partNameStem("tray"), "tray");
}

TEST(CanvasPartCopy, LengthsCarryTheirUnitMarkAndNoTrailingZeros) {
  EXPECT_EQ(formatCopyLength(12.5f, 1.0f), "12.5*#M");
  EXPECT_EQ(formatCopyLength(-40.0f, 1.0f), "-40*#M");
  EXPECT_EQ(formatCopyLength(0.0f, 1.0f), "0*#M");
  EXPECT_EQ(formatCopyLength(50.8f, 25.4f), "2*#I");
  EXPECT_EQ(formatCopyLength(-1.27f, 25.4f), "-0.05*#I");
}

TEST(CanvasPartCopy, TheFromClauseIsUsedOnlyBeyondTheTenthCharacterAndWhenPlain) {
  struct Case {
    // The logged command that may hold a FROM clause; the cases differ in whether that clause is
    // accepted.
    const char* logged;
    // An accepted clause keeps its two expressions as text and subtracts the handle's XORD or YORD
    // from them. A refused one falls back to the plain lengths 10 and -5. The comma inside
    // MAX(1,2) does not split the pair, because it stands within inner brackets.
    const char* offset;
  } cases[] = {
      {"PLACEPART 3 FROM (100.5, 20+XA)", "100.5-XORD(HANDLEPART(3,7)),20+XA-YORD(HANDLEPART(3,7))"},
      {"PLACEPART 3 FROM (MAX(1,2), 7)", "MAX(1,2)-XORD(HANDLEPART(3,7)),7-YORD(HANDLEPART(3,7))"},
      {"P 3 FROM (100, 20)", "10*#M,-5*#M"},                  // found at position 5
      {"PLACEPART 3 FROM (100,20)", "10*#M,-5*#M"},           // no blank
      {"PLACEPART 3 FROM (100, 20", "10*#M,-5*#M"},           // no closing bracket
      {"PLACEPART 3 FROM (1\"; RUN \"x, 2)", "10*#M,-5*#M"},  // a quote and a separator
      {"PLACEPART 3 FROM (1;, 2)", "10*#M,-5*#M"},
      {"PLACEPART 3 FROM (1), 2)", "10*#M,-5*#M"},  // brackets not balanced
  };
  for (const Case& c : cases)
    EXPECT_EQ(copyOffsetText(c.logged, 3, 10.0f, -5.0f, 1.0f), c.offset) << c.logged;
  // Positions count from 1: eight letters and a blank put the F at 10, which is still refused. One
  // more letter in front moves it to 11, the first position accepted.
  std::string atTen = "ABCDEFGH FROM (1, 2)";  // "FROM (" at position 10
  EXPECT_FALSE(fromClauseOf(atTen).has_value());
  EXPECT_TRUE(fromClauseOf("A" + atTen).has_value());
}

TEST(CanvasPartCopy, TheCommandIsLoggedAsOneQuotedLiteral) {
  const std::string command = copyPartCommand(2, 5, "1*#M,2*#M");
  EXPECT_EQ(command, "COPYPART 2 5 BY 1*#M,2*#M");
  EXPECT_EQ(loggedCommandLine(command), "LOGGEOM \"COPYPART 2 5 BY 1*#M,2*#M\"");
  // A command that holds a double quote is wrapped in single quotes instead, so its own quote
  // cannot end the literal early.
  EXPECT_EQ(loggedCommandLine("A\"B"), "LOGGEOM 'A\"B'");
}

}  // namespace canvas_part_copy_test
}  // namespace
}  // namespace fold

namespace fold::testing {
namespace {
namespace canvas_part_copy_test {

// A scene whose design stands for part 2 of a canvas of two parts; part 2
// holds two lines from x = 200.
class CanvasCopy : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The handlers are shared by the whole program rather than held by the fixture, so they are
    // emptied before the workspace commands are added, and again in TearDown.
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
    engine::engineGlobals().statusCode.clear();
    engine::constructWorkspace(&canvas);
    // The root has to exist before the two cursors below are set on it, the canvas's own and the
    // view's.
    canvas.root = engine::newNamedSectionNode("");
    engine::setSectionCursor(&canvas, canvas.root, &canvas.currentSection);
    canvas.mode = 1;
    view.reset(engine::newEngineView());
    engine::setSectionCursor(&canvas, canvas.root, &view->targetCursor);
    // The tree is S with U and D beneath it, and part 2 is section P2 under U. A new part is
    // expected beside it, as P3 under U.
    engine::ItemTreeNode* design = section(canvas.root, "S", 100);
    user = section(design, "U", 100);
    section(design, "D", 200);
    engine::ItemTreeNode* p2 = section(user, "P2", 200);
    line(p2, 100, {200, 0}, {300, 0});
    line(p2, 200, {300, 0}, {300, 50});
    // The group "STDR." and its part groups are defined before values are stored under them. No
    // group is set up here for part 3.
    engine::defineVariable(&canvas.variables.store, engine::engineStatus().statusCode, "STDR.");
    for (int n : {1, 2})
      engine::defineVariable(&canvas.variables.store, engine::engineStatus().statusCode,
                             "STDR.P" + std::to_string(n) + ".");
    engine::setNumberVariable(&canvas.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 2);
    engine::setStringVariable(&canvas.variables.store, engine::engineStatus().statusCode, "STDR.P2.FNAME$",
                              "carton2.xrq");
    // The number of parts stands both here and in STDR.NPARTS, so the fixture sets the two alike.
    canvas.partCount = 2;
    engine::setCurrentPartNumber(&canvas, 2);
    source = addDesign();
    // These two fields tie the scene design to its canvas part; without them the design would not
    // say which part to copy.
    source->sourceWorkspace = &canvas;
    source->partNumber = 2;
    // The copy records its canvas command in the current undo step, so one must be there before a
    // test copies anything.
    scene().undoSteps = newSnapshot();
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    // The view's cursor was set on the canvas's tree, so the view goes before the workspace that
    // holds the tree.
    view.reset();
    engine::releaseWorkspace(&canvas);
    engine::engineGlobals().statusCode.clear();
  }
  engine::ItemTreeNode* section(engine::ItemTreeNode* parent, const char* name, int number) {
    return engine::defineSection(engine::newNamedSectionNode(name), name, int16_t(number), parent);
  }
  void line(engine::ItemTreeNode* into, int number, engine::Point2D a, engine::Point2D b) {
    auto* item = engine::newItemOf<engine::LineItem>();
    item->number = int16_t(number);
    item->typeCode = 1;
    item->geometry.start = a;
    item->geometry.end = b;
    // The length is a stored value and must agree with the end points: (200, 0) to (300, 0) gives
    // 100.
    item->geometry.length = std::hypot(b.x - a.x, b.y - a.y);
    engine::insertItemInSection(&canvas, item, into, nullptr);
  }
  engine::EngineContext canvas{engine::engineServices()};
  engine::EngineViewPtr view;
  engine::ItemTreeNode* user = nullptr;
  SceneDesign* source = nullptr;
};

TEST_F(CanvasCopy, ACopiedDesignGetsANewCanvasPartHoldingACopyOfItsPartsGeometry) {
  // The request carries input and results alike: the test sets the flag and the view, then reads
  // the new part's number, name and offset from it.
  DesignCopyRequest request;
  request.canvasPart = true;
  request.canvasView = view.get();
  SceneDesign* copy = copySceneDesign(ws(), source, 0, &request);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(request.newPart, 3);
  EXPECT_EQ(request.partName, "Part 3");
  EXPECT_EQ(copy->sourceWorkspace, &canvas);
  EXPECT_EQ(copy->partNumber, 3);
  // The name is the stem of part 2's "carton2.xrq" followed by the new part number in two digits,
  // 03, and the extension.
  EXPECT_EQ(copy->fileName, "carton03.xrq");
  // The new part stands at the origin (no part had a cached box): the copy
  // moves part 2's geometry by (0 - 200, 0).
  EXPECT_FLOAT_EQ(request.offset[0], -200);
  EXPECT_FLOAT_EQ(request.offset[1], 0);
  StateSnapshot* step = scene().undoSteps;
  // The undo step holds the canvas and the command text at the same index, so the two can be read
  // as a pair.
  ASSERT_EQ(step->workspaceCount, 1);
  EXPECT_EQ(step->workspaces[0], &canvas);
  EXPECT_EQ(engine::stringToStd(step->workspaceNames[0]), "COPYPART 2 3 BY -200*#M,0*#M");
  engine::ItemTreeNode* p3 = engine::lookupSection(&canvas, user, "P3");
  ASSERT_NE(p3, nullptr);
  // Searching from number 1 upwards finds the first item without assuming how the copied items are
  // numbered.
  const engine::Item* first = engine::findItem(p3, int16_t(engine::itemNumberAtOrAfter(p3, 1)));
  ASSERT_TRUE(first && first->kind == engine::ItemKind::Line);
  const auto& g = static_cast<const engine::LineItem*>(first)->geometry;
  // Part 2's first line ran from x = 200 to 300; moved by -200 it runs from 0 to 100.
  EXPECT_NEAR(g.start.x, 0, engine::kPointToleranceD);
  EXPECT_NEAR(g.end.x, 100, engine::kPointToleranceD);
  // Starting from 0 lets a read that stores nothing fail the comparison with 3.
  float count = 0;
  engine::getNumberVariable(&canvas.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", count);
  EXPECT_EQ(count, 3);
}

TEST_F(CanvasCopy, NothingHappensWithoutACanvasViewOrAPart) {
  DesignCopyRequest request;
  request.canvasPart = true;
  // Without a view the design itself is still copied, but it gets part number 0 rather than the
  // source's 2, and the undo step records no canvas.
  SceneDesign* copy = copySceneDesign(ws(), source, 0, &request);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(request.newPart, 0);
  EXPECT_EQ(copy->partNumber, 0);
  EXPECT_EQ(scene().undoSteps->workspaceCount, 0);
  DesignCopyRequest none;
  none.canvasView = view.get();
  none.canvas = &canvas;
  // The second request has both a view and a canvas, so the missing parts are what is tested;
  // canvas.partCount stays at 2.
  engine::setNumberVariable(&canvas.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 0);
  addCanvasPartForCopy(ws(), none);
  EXPECT_EQ(none.newPart, 0);
}

}  // namespace canvas_part_copy_test
}  // namespace
}  // namespace fold::testing
