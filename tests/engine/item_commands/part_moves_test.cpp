// "MOVEPART" and "MOVELAYER" through the command runner on a canvas whose
// parts 2 and 3 hold units on the design layer and a second layer.
#include "engine/base/engine_status.h"
#include "engine/item_commands/part_moves.h"

#include "engine/item_commands/item_commands.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/context/workspace_services.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_state.h"
#include "engine/undo_commands/undo_commands.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace part_moves_test {

// Runs the commands that move items between parts, then inspects the section tree, the fold
// variables, the recorded part sizes and the status text that comes back. SetUp builds a unit U1
// for parts 2 and 3 under ":S:U" and one more for part 2 under ":O1", and the tests pick items out
// of them by reference. A number in a reference is stored times 100, so (:S:U:P2:U1,1) is the item
// added here with number 100. The undo fixture further down reuses the same tree and adds what the
// undo commands need.
class PartMoves : public DesignFixture {
 protected:
  // The base SetUp has to run first, because the steps after it already use its workspace and
  // view. Part 4 is counted in STDR.NPARTS but gets no section, which leaves it free for the tests
  // that need a missing part.
  void SetUp() override {
    DesignFixture::SetUp();
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    initItemFilter(&view->filter);  // the selection filter of a started view: everything
    workspace.mode = 1;
    set("STDR.NPARTS", 4);
    set("STDR.IPART", 2);
    set("ZNOL", 1);
    ItemTreeNode* s = section(workspace.root, "S", 100);
    user = section(s, "U", 100);
    layer1 = section(workspace.root, "O1", 200);
    p2unit = section(section(user, "P2", 200), "U1", 100);
    // Three lines with different end points, numbered 1.00 to 3.00 in references, so a test can
    // tell by geometry which of them arrived.
    line(p2unit, 100, {0, 0}, {10, 0});
    line(p2unit, 200, {10, 0}, {10, 5});
    line(p2unit, 300, {10, 5}, {0, 5});
    p3unit = section(section(user, "P3", 300), "U1", 100);
    line(p3unit, 100, {50, 0}, {60, 0});
    // The same part and unit names on layer O1, with the line at y = 1 instead of 0. That offset
    // shows which layer a moved line came from.
    line(section(section(layer1, "P2", 200), "U1", 100), 100, {0, 1}, {10, 1});
  }
  // Finds a section by its path, or gives null. The status is cleared afterwards so that a lookup
  // meant to miss cannot colour a later check. This name hides the at of DesignFixture, which is
  // why item geometry is read through the qualified DesignFixture::at.
  ItemTreeNode* at(const char* path) {
    ItemTreeNode* node = lookupSection(&workspace, workspace.root, path);
    engineStatus().statusCode.clear();
    return node;
  }
  // Counts the direct entries by stepping through their numbers until kNoItemNumber. A nested
  // section counts as one entry, whatever it holds.
  static int entries(ItemTreeNode* section) {
    int n = 0;
    for (int k = itemNumberAtOrAfter(section, 1); k < kNoItemNumber; k = nextItemNumber(section, k)) ++n;
    return n;
  }
  ItemTreeNode* user = nullptr;
  ItemTreeNode* layer1 = nullptr;
  ItemTreeNode* p2unit = nullptr;
  ItemTreeNode* p3unit = nullptr;
};

TEST_F(PartMoves, PartNumberOfASectionPath) {
  struct Case {
    const char* path;
    int digits;
    int part;
  };
  // The second value limits the digits of a part number. P123456 gives 0 with a limit of 5, not a
  // shortened 12345, and 123456 with a limit of 6. A part field under ":S:D" gives 0, while one
  // under ":S:U" or a layer such as ":O12" is read.
  for (const Case& c : {Case{":S:U:P3:U1", 5, 3}, Case{":O2:P14:U1", 5, 14}, Case{":S:D:P3", 5, 0},
                        Case{":S:U:U1", 5, 0}, Case{":S:U:P123456", 5, 0}, Case{":S:U:P123456", 6, 123456},
                        Case{":O12:P7", 5, 7}, Case{":S:U:PX", 5, 0}, Case{":", 5, 0}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(partNumberOfSectionPath(c.path, c.digits), c.part);
  }
}

TEST_F(PartMoves, MovedItemsGoIntoANewSectionOfTheDestinationUnit) {
  // Part 3 needs a recorded size before the move, or the null check at the end would prove
  // nothing.
  setPartSizeSection(&workspace, 3, BoundingBox{0, 5, 0, 5});
  // The 5 in the destination reference becomes both the name and the number of the new section:
  // C5, numbered 500.
  ASSERT_EQ(run("MOVEPART (:S:U:P2:U1,1)..(:S:U:P2:U1,2) ITEMREF (:S:U:P3:U1,5)"), "");
  ItemTreeNode* moved = at(":S:U:P3:U1:C5");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->firstNumber, 500);
  EXPECT_EQ(entries(moved), 2);
  // The items keep their own numbers 100 and 200 and their coordinates; the move changes the
  // section they belong to and not their place on the canvas.
  testkit::expectNear(this->DesignFixture::at(moved, 100).start, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(this->DesignFixture::at(moved, 200).end, {10, 5}, testkit::kComputedTolerance);
  EXPECT_EQ(entries(p2unit), 1);  // only item 3.00 stays behind
  EXPECT_NE(findItemByNumber(p2unit, 300), nullptr);
  EXPECT_EQ(getPartSizeSection(&workspace, 3), nullptr);  // the target's recorded size goes
}

TEST_F(PartMoves, TheFoldStateFollowsTheMovedItems) {
  set("FOLDA.NFOLDS", 3);
  set("FOLDA.D2.NFOLDS", 1);
  auto put = [&](const char* name, const char* text) {
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, text), 1)
        << name;
  };
  auto text = [&](const char* name) {
    std::string value;
    EXPECT_EQ(
        getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, value), 1)
        << name;
    return value;
  };
  // The references are given out of item order, and the second one names an item that stays. A
  // rewrite that went by position in the list instead of by item would show up here.
  put("FOLDA.I1$", "(S:U:P2:U1,1.00)");
  put("FOLDA.I2$", "(S:U:P2:U1,3.00)");
  // Whatever follows the closing bracket, here "#7", must come through the rewrite untouched.
  put("FOLDA.I3$", "(S:U:P2:U1,2.00)#7");
  // A second set of folds under FOLDA.D2, with a differently named variable, has to be rewritten
  // as well.
  put("FOLDA.D2.LI1$", "(S:U:P2:U1,2.00)");
  ASSERT_EQ(run("MOVEPART (:S:U:P2:U1,1)..(:S:U:P2:U1,2) ITEMREF (:S:U:P3:U1,5)"), "");
  EXPECT_EQ(text("FOLDA.I1$"), "(S:U:P3:U1:C5,1.00)");
  EXPECT_EQ(text("FOLDA.I2$"), "(S:U:P2:U1,3.00)");  // not moved
  EXPECT_EQ(text("FOLDA.I3$"), "(S:U:P3:U1:C5,2.00)#7");
  EXPECT_EQ(text("FOLDA.D2.LI1$"), "(S:U:P3:U1:C5,2.00)");
}

// Instead of comparing texts, this resolves the fold references before and after the move and
// compares the lines they lead to. The path in a reference may change, but the line behind it may
// not.
TEST_F(PartMoves, TheFoldStateReadAfterTheMoveNamesTheSameFolds) {
  set("FOLDA.NFOLDS", 3);
  const char* names[] = {"FOLDA.I1$", "FOLDA.I2$", "FOLDA.I3$"};
  const char* texts[] = {"(S:U:P2:U1,1.00)", "(S:U:P2:U1,2.00)#4", "(S:U:P2:U1,3.00)"};
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, names[k], texts[k]), 1);
  // Each fold's line as the fold state names it: its reference read back
  // into a section path and an item number.
  auto fold = [&](const char* name) -> const LineItem* {
    std::string text;
    if (getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, text) != 1)
      return nullptr;
    const size_t comma = text.find(',');
    if (text.empty() || text[0] != '(' || comma == std::string::npos) return nullptr;
    const std::string path = ":" + text.substr(1, comma - 1);
    // For "(S:U:P2:U1,2.00)#4" the text after the comma is "2.00)#4"; stod stops at the bracket
    // and gives 2.0, which becomes item number 200. Rounding keeps a decimal that is slightly low
    // in binary from being cut to the number below.
    const int number = static_cast<int>(std::lround(std::stod(text.substr(comma + 1)) * 100));
    ItemTreeNode* section = at(path.c_str());
    const Item* item = section ? findEntry(section, static_cast<int16_t>(number)).item : nullptr;
    return item ? asLine(item) : nullptr;
  };
  // The end points are copied rather than the pointers kept, so the comparison does not depend on
  // the old items outliving the move.
  std::vector<std::pair<Point2D, Point2D>> before;
  for (const char* name : names) {
    const LineItem* line = fold(name);
    ASSERT_NE(line, nullptr) << name;
    before.emplace_back(line->geometry.start, line->geometry.end);
  }
  // The whole unit of part 2 goes to part 3.
  ASSERT_EQ(run("MOVEPART (:S:U:P2:U1,1)..(:S:U:P2:U1,3) ITEMREF (:S:U:P3:U1,5)"), "");
  // The unit is emptied but its section stays in the tree, so p2unit can still be asked for its
  // entries.
  EXPECT_EQ(entries(p2unit), 0);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    const LineItem* line = fold(names[k]);
    ASSERT_NE(line, nullptr);
    testkit::expectNear(line->geometry.start, before[size_t(k)].first, testkit::kComputedTolerance);
    testkit::expectNear(line->geometry.end, before[size_t(k)].second, testkit::kComputedTolerance);
  }
  std::string tail;
  getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.I2$", tail);
  EXPECT_EQ(tail, "(S:U:P3:U1:C5,2.00)#4");
}

TEST_F(PartMoves, AHardwareGroupsFoldFollowsItsGroup) {
  // Group 4.00 of class 907 holds in its first element the folding line
  // alone; group 5.00 holds two items there and names nothing.
  for (int16_t number : {400, 500}) {
    ItemTreeNode* group = section(p2unit, number == 400 ? "H1" : "H2", number);
    group->record->sectionClass = 907;
    ItemTreeNode* first = section(group, "A", 100);
    line(first, 100, {20, 0}, {20, 8});
    // The second line makes it unclear which item of group 5.00 is the fold, and that is the one
    // difference between the two groups.
    if (number == 500) line(first, 200, {30, 0}, {30, 8});
  }
  set("FOLDA.NFOLDS", 2);
  ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.MI1$",
                              "(S:U:P2:U1,4.00)"),
            1);
  ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.MI2$",
                              "(S:U:P2:U1,5.00)"),
            1);
  // Both groups move in the same command, so the different outcome for their fold references comes
  // from their contents alone.
  ASSERT_EQ(run("MOVEPART (:S:U:P2:U1,4)..(:S:U:P2:U1,5) ITEMREF (:S:U:P3:U1,5)"), "");
  ASSERT_NE(at(":S:U:P3:U1:C5:H1"), nullptr);
  std::string text;
  getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.MI1$", text);
  EXPECT_EQ(text, "(S:U:P3:U1:C5,4.00)");
  getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDA.MI2$", text);
  EXPECT_EQ(text, "(S:U:P2:U1,5.00)") << "a group of two items there is not followed";
}

TEST_F(PartMoves, AMissingPartAndUnitAreMade) {
  // Part 4 has no section and unit U2 does not exist, so both have to be created before C1 can go
  // into them.
  ASSERT_EQ(run("MOVEPART (:S:U:P2:U1,3) ITEMREF (:S:U:P4:U2,1)"), "");
  ItemTreeNode* part = at(":S:U:P4");
  ASSERT_NE(part, nullptr);
  // A part made on the way is numbered 15000, which is 150.00 in a reference, and the unit inside
  // it gets the same number. C1 still takes its number from the reference.
  EXPECT_EQ(part->firstNumber, 15000);
  ItemTreeNode* unit = at(":S:U:P4:U2");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->firstNumber, 15000);
  ASSERT_NE(at(":S:U:P4:U2:C1"), nullptr);
  EXPECT_EQ(entries(at(":S:U:P4:U2:C1")), 1);
}

TEST_F(PartMoves, SectionsOfTwoLayersNeedTwoDestinations) {
  // One destination for two moved sections.
  EXPECT_EQ(run("MOVEPART (:S:U:P2:U1,1) (:O1:P2:U1,1) ITEMREF (:S:U:P3:U1,5)"), "UIDMIS");
  // The count of destinations is checked before anything is moved, so the refused command leaves
  // the unit whole.
  EXPECT_EQ(entries(p2unit), 3);
  // The sources are given with the O1 section first, yet the destinations are paired in layer
  // order: the design layer gets C5 and O1 gets C6.
  ASSERT_EQ(run("MOVEPART (:O1:P2:U1,1) (:S:U:P2:U1,1) ITEMREF (:S:U:P3:U1,5) (:O1:P3:U1,6)"), "");
  // Ordered by layer: the design layer's section takes the first destination.
  EXPECT_NE(at(":S:U:P3:U1:C5"), nullptr);
  EXPECT_NE(at(":O1:P3:U1:C6"), nullptr);
  testkit::expectNear(DesignFixture::at(at(":O1:P3:U1:C6"), 100).start, {0, 1}, testkit::kComputedTolerance);
}

TEST_F(PartMoves, AMissingDestinationParentAnswersUidsec) {
  // A missing part or unit is created, but a missing layer such as O7 is not; the command ends
  // with UIDSEC and the items stay.
  EXPECT_EQ(run("MOVEPART (:S:U:P2:U1,1) ITEMREF (:O7:P3:U1,5)"), "UIDSEC");
  EXPECT_EQ(entries(p2unit), 3);
}

TEST_F(PartMoves, AMoveWithinItsOwnPartChangesNothing) {
  // Source and destination are both part 2, so the command succeeds without making C5.
  ASSERT_EQ(run("MOVEPART (:S:U:P2:U1,1) ITEMREF (:S:U:P2:U1,5)"), "");
  EXPECT_EQ(entries(p2unit), 3);
  EXPECT_EQ(at(":S:U:P2:U1:C5"), nullptr);
}

TEST_F(PartMoves, TimesSetsTheCopyCountOnlyWithACopyCountText) {
  // Source and destination are the same part, so no item moves and TIMES is the only thing that
  // could have an effect. Without an NCOPY$ text for the part, the count stays at 1.
  ASSERT_EQ(run("MOVEPART (:S:U:P3:U1,1) TIMES 3 ITEMREF (:S:U:P3:U1,1)"), "");
  EXPECT_EQ(getPartCopyCount(&workspace, 3), 1);
  // The group "STDR.P3." is defined before the text inside it is set.
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P3.");
  ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P3.NCOPY$",
                              "1+2"),
            1);
  ASSERT_EQ(run("MOVEPART (:S:U:P3:U1,1) TIMES 3 ITEMREF (:S:U:P3:U1,1)"), "");
  EXPECT_EQ(getPartCopyCount(&workspace, 3), 3);
  EXPECT_EQ(entries(p3unit), 1);  // nothing moved
}

TEST_F(PartMoves, FormsThisEditionDoesNotHaveAreRefused) {
  // SN 0 is in the list to show that the option itself is refused, whatever its value.
  for (const char* command : {"MOVEPART REGROUP 2", "MOVEPART (:S:U:P2:U1,1) SN 2 ITEMREF (:S:U:P3:U1,1)",
                              "MOVEPART (:S:U:P2:U1,1) SN 0 ITEMREF (:S:U:P3:U1,1)"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(run(command), "UICSYS");
    EXPECT_EQ(entries(p2unit), 3);
  }
}

class PartMovesUndo : public PartMoves {
 protected:
  void SetUp() override {
    PartMoves::SetUp();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    // The initialised flag is read and set without a workspace, so it outlasts the fixture. The
    // old value is kept here and put back in TearDown, or later tests would inherit the change.
    wasStarted = engineInitialised();
    setEngineInitialised(1);
    view->viewItemNumber = 200;
  }
  void TearDown() override {
    setEngineInitialised(wasStarted);
    PartMoves::TearDown();
  }
  int wasStarted = 0;
};

TEST_F(PartMovesUndo, UndoPutsTheMovedItemsBack) {
  ASSERT_EQ(run("BEGINUNDO"), "");
  // The move is passed to LOGGEOM as quoted text between BEGINUNDO and ENDUNDO, which makes it one
  // step that a single UNDO takes back.
  ASSERT_EQ(run("LOGGEOM 'MOVEPART (:S:U:P2:U1,1)..(:S:U:P2:U1,2) ITEMREF (:S:U:P4:U1,5)'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_NE(at(":S:U:P4:U1:C5"), nullptr);
  ASSERT_EQ(run("UNDO"), "");
  // Undo also removes part 4, which the move had to create, and not just the items put into it.
  EXPECT_EQ(at(":S:U:P4"), nullptr);
  // The unit is looked up again by its path, since the pointer from SetUp need not survive the
  // undo.
  ItemTreeNode* unit = at(":S:U:P2:U1");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(entries(unit), 3);
}

TEST_F(PartMoves, MoveLayerNeedsItemReferences) { EXPECT_EQ(run("MOVELAYER TYPE 5"), "UIDMIS"); }

TEST_F(PartMoves, MoveLayerPutsOneListIntoANewGroup) {
  view->viewItemNumber = 1000;
  ASSERT_EQ(run("MOVELAYER (:S:U:P3:U1,1) ITEMREF (:S:U:P2:U1,10) TYPE 7"), "");
  // The number 10 in ITEMREF names the group, ML10, inside the section that the reference points
  // to.
  ItemTreeNode* group = lookupSection(&workspace, p2unit, "ML10");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(entries(group), 1);
  const Item* moved = findItem(group, 100);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->typeCode, 7);
  EXPECT_EQ(entries(p3unit), 0);
  EXPECT_EQ(view->targetCursor.section, p2unit);  // the group's section is current
  // The view's item number moves on by one step from the 1000 set above.
  EXPECT_EQ(view->viewItemNumber, 1000 + view->viewNumberStep);
  // The three lines of the unit and the new group.
  EXPECT_EQ(entries(p2unit), 4);
}

TEST_F(PartMoves, MoveLayerOutputMovesIntoAnOpenDesignAndLinksIt) {
  // Giving this workspace a root and a file path makes it the open design that OUTPUT finds by
  // name.
  EngineContext* other = getWorkspaceForFile(&workspace, "OTHER.XRQ");
  other->root = newNamedSectionNode("");
  other->filePath = "OTHER.XRQ";
  ItemTreeNode* main = section(workspace.root, "L1", 300);
  // A name nobody has open: the items stay.
  ASSERT_EQ(run("MOVELAYER (:S:U:P3:U1,1) ITEMREF (:S:U:P2:U1,10) OUTPUT 'NOSUCH.XRQ'"), "UFANEX");
  EXPECT_EQ(entries(p3unit), 1);
  // The design is linked into the main layer as it lies.
  ASSERT_EQ(run("MOVELAYER (:S:U:P3:U1,1) ITEMREF (:S:U:P2:U1,10) OUTPUT 'OTHER.XRQ'"), "");
  ItemTreeNode* group = nullptr;
  forEachSectionEntry(other->root, [&](ItemTreeNode* child) { group = child; });
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->record);
  // Only the first two letters are compared, so the test does not fix the number that follows
  // them.
  EXPECT_EQ(std::string(group->record->name.data(), 2), "ML");
  EXPECT_EQ(entries(group), 1);
  ASSERT_EQ(entries(main), 1);
  const ItemTreeNode* link = nullptr;
  forEachSectionEntry(main, [&](ItemTreeNode* child) { link = child; });
  ASSERT_TRUE(link && link->record && link->record->ref);
  // The link leads to the workspace that is already open, so the items moved there are seen
  // through it.
  EXPECT_EQ(link->record->ref->workspace, other);
  // A quoted name is found without its quotes; the design is linked once.
  ASSERT_EQ(run("MOVELAYER (:S:U:P2:U1,1) ITEMREF (:S:U:P2:U1,10) OUTPUT '\"OTHER.XRQ\"'"), "");
  EXPECT_EQ(entries(main), 1);
  int groups = 0;
  // The second move adds a group of its own to the other design, while the main layer keeps its
  // single link.
  forEachSectionEntry(other->root, [&](ItemTreeNode*) { ++groups; });
  EXPECT_EQ(groups, 2);
}

TEST_F(PartMoves, MoveLayerWrapsSeveralListsInSections) {
  // Each bracketed reference is a list of its own. With three of them the items do not lie
  // directly in ML10, as a single list does, but in I1, I2 and I3 in the order given.
  ASSERT_EQ(run("MOVELAYER (:S:U:P2:U1,1) (:S:U:P2:U1,2) (:S:U:P2:U1,3) ITEMREF (:S:U:P3:U1,10)"), "");
  ItemTreeNode* group = lookupSection(&workspace, p3unit, "ML10");
  ASSERT_NE(group, nullptr);
  for (const char* name : {"I1", "I2", "I3"}) {
    SCOPED_TRACE(name);
    ItemTreeNode* inner = lookupSection(&workspace, group, name);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(entries(inner), 1);
  }
}

}  // namespace part_moves_test
}  // namespace
}  // namespace engine
