// "COPYPART", "DELPART" and "EMPTYPART" through the command runner on a
// canvas of three parts over the design layer and two more layers.
#include "engine/base/engine_status.h"
#include "engine/command_params/command_filter.h"
#include "engine/layers/job_visibility.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/sheet_edges.h"
#include "engine/session/engine_state.h"
#include "engine/undo_commands/undo_commands.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace part_edits_test {

// The tests share this small canvas and derive their expected coordinates from it: part 2 spans
// (0,0) to (10,5) on the design layer and has one more line each on O1 and O2, and part 3 runs
// from x 50 to 60. Changing a number or coordinate in SetUp shifts the expectations below.
class PartEdits : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    // Set after the base SetUp, so these values stand on top of whatever the plain design fixture
    // prepares.
    workspace.mode = 1;
    set("STDR.NPARTS", 3);
    set("STDR.IPART", 3);
    set("ZNOL", 2);
    ItemTreeNode* s = section(workspace.root, "S", 100);
    user = section(s, "U", 100);
    sizes = section(s, "D", 200);
    layer1 = section(workspace.root, "O1", 200);
    // Class 98 also lets O2 serve as the parts container. Tests that need the container to be
    // created first reset the class to 0.
    layer2 = section(workspace.root, "O2", 300, 98);  // holds no part geometry
    p2 = section(user, "P2", 200);
    line(p2, 100, {0, 0}, {10, 0});
    line(p2, 200, {10, 0}, {10, 5});
    line(section(layer1, "P2", 200), 100, {0, 1}, {10, 1});
    line(section(layer2, "P2", 200), 100, {0, 2}, {10, 2});
    // Part 3 is the last item of the design layer. Its number 300 is what a newly made part
    // section is numbered from.
    line(section(user, "P3", 300), 100, {50, 0}, {60, 0});
  }
  // Gives null when the layer has no section for the part, which the tests use to prove that a
  // part was not made or was taken away.
  ItemTreeNode* part(ItemTreeNode* layer, int n) {
    return lookupSection(&workspace, layer, ("P" + std::to_string(n)).c_str());
  }
  // Steps through the item numbers from 1 until a result is no longer below kNoItemNumber, so a
  // section without such items counts 0.
  int count(ItemTreeNode* section) {
    int n = 0;
    for (int k = itemNumberAtOrAfter(section, 1); k < kNoItemNumber; k = nextItemNumber(section, k)) ++n;
    return n;
  }
  // These point into the workspace's tree and are not freed here. They let a test check the very
  // node that SetUp made.
  ItemTreeNode* user = nullptr;
  ItemTreeNode* sizes = nullptr;
  ItemTreeNode* layer1 = nullptr;
  ItemTreeNode* layer2 = nullptr;
  ItemTreeNode* p2 = nullptr;
};

// O2 holds a P2 as well but must get no P5, because its class keeps it out of part copying. Only
// the design layer and O1 receive the copy.
TEST_F(PartEdits, CopyPartMakesTheTargetOnEveryLayerHoldingTheSource) {
  ASSERT_EQ(run("COPYPART 2,5 BY 100,0"), "");
  ItemTreeNode* copy = part(user, 5);
  ASSERT_NE(copy, nullptr);
  // Item numbers count in hundredths here, so 0.10 is 10, and part 3 at 300 puts the copy at 310.
  EXPECT_EQ(copy->firstNumber, 300 + 10);  // 0.10 above the layer's last item
  EXPECT_EQ(count(copy), 2);
  testkit::expectNear(at(copy, 100).start, {100, 0}, testkit::kComputedTolerance);
  // The second line ended at (10, 5), so the shift by 100 along x puts its end at (110, 5).
  testkit::expectNear(at(copy, 200).end, {110, 5}, testkit::kComputedTolerance);
  ASSERT_NE(part(layer1, 5), nullptr);
  testkit::expectNear(at(part(layer1, 5), 100).start, {100, 1}, testkit::kComputedTolerance);
  // The status code is shared state. It is cleared on both sides of a lookup that is meant to find
  // nothing, so that no code left behind reaches the steps that follow.
  engineStatus().statusCode.clear();
  EXPECT_EQ(part(layer2, 5), nullptr);
  engineStatus().statusCode.clear();
  // The count follows the highest part number, not the number of sections: it goes from 3 to 5
  // although no part 4 exists.
  EXPECT_EQ(get("STDR.NPARTS"), 5.0f);
  testkit::expectNear(at(p2, 100).start, {0, 0}, testkit::kComputedTolerance);  // the source stays
  EXPECT_NEAR(partBox(&workspace, 5).xmax, 110.0f, testkit::kComputedTolerance);
}

TEST_F(PartEdits, CopyPartReplacesAnExistingPartAndRevivesIt) {
  set("STDR.P3.DEL", 1);
  // Part 3 gets a recorded size first, and the next line confirms it, so that the null at the end
  // of the test proves the copy removed it.
  setPartSizeSection(&workspace, 3, BoundingBox{0, 5, 0, 5});
  ASSERT_NE(getPartSizeSection(&workspace, 3), nullptr);
  ASSERT_EQ(run("COPYPART 2,3"), "");
  ItemTreeNode* target = part(user, 3);
  ASSERT_NE(target, nullptr);
  // The replacement keeps the old section's number 300 instead of taking a new one above it. Its
  // two lines are those of part 2, where the old part 3 had one.
  EXPECT_EQ(target->firstNumber, 300);
  EXPECT_EQ(count(target), 2);
  // Without BY the copy lies exactly on its source, at (0, 0) and not at the old part's x 50.
  testkit::expectNear(at(target, 100).start, {0, 0}, testkit::kComputedTolerance);
  EXPECT_EQ(get("STDR.P3.DEL"), 0.0f);
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
  EXPECT_EQ(getPartSizeSection(&workspace, 3), nullptr);
}

// Source part 7 has no section anywhere, so nothing is drawn for part 6, yet the command succeeds
// and the count still goes from 3 to 6.
TEST_F(PartEdits, CopyPartOfNothingOnlyRaisesTheCount) {
  ASSERT_EQ(run("COPYPART 7,6"), "");
  EXPECT_EQ(part(user, 6), nullptr);
  EXPECT_EQ(get("STDR.NPARTS"), 6.0f);
  // A part copied onto itself stays as it is.
  ASSERT_EQ(run("COPYPART 2,2"), "");
  // The same node with the same two lines shows that the part was neither replaced by a new
  // section nor doubled.
  ASSERT_EQ(part(user, 2), p2);
  EXPECT_EQ(count(p2), 2);
}

// The codes split by cause: UIDMIS for an absent number, UIDINT for a fraction and UIDVAL for a
// number out of range. COPYPART refuses 251 as source and as target alike, and EMPTYPART refuses
// it for a layout.
TEST_F(PartEdits, PartNumbersAreChecked) {
  const struct {
    const char* text;
    const char* status;
  } cases[] = {{"COPYPART 2", "UIDMIS"}, {"COPYPART 2,1.5", "UIDINT"}, {"COPYPART -1,3", "UIDVAL"},
               {"COPYPART 2,251", "UIDVAL"}, {"COPYPART 251,2", "UIDVAL"},
               {"DELPART", "UIDMIS"},    {"DELPART 30001", "UIDVAL"}, {"EMPTYPART FROm 0,0 BY 1,1", "UIDMIS"},
               {"EMPTYPART 251 FROm 0,0 BY 1,1 LAYOUT", "UIDVAL"}};
  for (const auto& c : cases) EXPECT_EQ(run(c.text), c.status) << c.text;
  // A refused command must leave the count alone. If "COPYPART 2,251" raised it before checking,
  // it would read 251 here.
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
}

TEST_F(PartEdits, DeletePartMarksItAndHandsTheCurrentPartOn) {
  // The recorded size is there so that the test can see DELPART drop it.
  setPartSizeSection(&workspace, 3, BoundingBox{0, 5, 0, 5});
  ASSERT_EQ(run("DELPART 3"), "");
  EXPECT_EQ(get("STDR.P3.DEL"), 1.0f);
  EXPECT_TRUE(isPartDeleted(&workspace, 3));
  EXPECT_EQ(getPartSizeSection(&workspace, 3), nullptr);
  // SetUp made part 3 the current one, so its deletion has to move the current part, here to part
  // 1.
  EXPECT_EQ(get("STDR.IPART"), 1.0f);
  EXPECT_NE(part(user, 3), nullptr);  // its geometry stays for undo and COPYPART
}

TEST_F(PartEdits, DeletePartLeavesALayoutPartAloneWhileRebuilding) {
  set("STDR.P2.TYPE", 4);
  // The same command runs twice, first with the rebuilding flag set, where it succeeds without
  // touching the layout part, then with the flag cleared, where it deletes it.
  workspace.rebuilding = 1;
  ASSERT_EQ(run("DELPART 2"), "");
  // A variable that was never set reads 999, so this shows that DEL was not written at all, not
  // even as 0.
  EXPECT_EQ(get("STDR.P2.DEL"), 999.0f);
  workspace.rebuilding = 0;
  set("STDR.P2.NSHEET", 2);
  set("STDR.NSHEET", 3);
  ASSERT_EQ(run("DELPART 2"), "");
  EXPECT_EQ(get("STDR.P2.DEL"), 1.0f);
  // The part's own sheet variable is removed, so it reads 999 again, and the design's sheet count
  // goes down by one, from 3 to 2.
  EXPECT_EQ(get("STDR.P2.NSHEET"), 999.0f);
  EXPECT_EQ(get("STDR.NSHEET"), 2.0f);
}

TEST_F(PartEdits, EmptyPartRecordsTheBoxAsThePartsSize) {
  // BY gives the extent, not the opposite corner: 10 + 30 = 40 and 20 + 40 = 60. Without LAYOUT
  // the box is only recorded as a size, and part 4 needs no geometry for that.
  ASSERT_EQ(run("EMPTYPART 4 FROm 10,20 BY 30,40"), "");
  const ItemTreeNode* size = getPartSizeSection(&workspace, 4);
  ASSERT_NE(size, nullptr);
  EXPECT_NEAR(size->box.xmin, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(size->box.ymin, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(size->box.xmax, 40.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(size->box.ymax, 60.0f, testkit::kComputedTolerance);
}

// The lines of a section in number order, with their line types.
std::vector<std::pair<SegmentGeom, int>> linesOf(ItemTreeNode* section) {
  // Items that are not lines are skipped, so the result can be shorter than what count() gives for
  // the same section.
  std::vector<std::pair<SegmentGeom, int>> out;
  for (int k = itemNumberAtOrAfter(section, 1); k < kNoItemNumber; k = nextItemNumber(section, k)) {
    if (const LineItem* line = asLine(findItem(section, static_cast<int16_t>(k))))
      out.emplace_back(line->geometry, line->typeCode);
  }
  return out;
}

TEST_F(PartEdits, EmptyLayoutPartDrawsItsSheetInANewPartsContainer) {
  // With the class reset, O2 no longer passes for the container, so the command has to add a layer
  // of its own, O3.
  layer2->record->sectionClass = 0;  // no parts container yet
  ASSERT_EQ(run("EMPTYPART 4 FROm 100,0 BY 700,500 LAYOUT"), "");
  ItemTreeNode* container = findPartsContainer(&workspace);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->record->sectionClass, kPartsContainerClass);
  EXPECT_EQ(layerCount(&workspace), 3);
  EXPECT_EQ(container, lookupSection(&workspace, workspace.root, "O3"));
  std::string name;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "O3N$", name),
            1);
  EXPECT_EQ(name, "LAYOUT");
  ItemTreeNode* p4 = findPartSection(&workspace, 4);
  ASSERT_NE(p4, nullptr);
  ItemTreeNode* edge = lookupSection(&workspace, p4, "EDGE");
  ItemTreeNode* layout = lookupSection(&workspace, p4, "LAYOUT");
  ASSERT_NE(edge, nullptr);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(edge->firstNumber, 100);
  EXPECT_EQ(layout->firstNumber, 200);
  const auto lines = linesOf(edge);
  ASSERT_EQ(lines.size(), 4u);  // style 0: the edge alone
  for (const auto& [geometry, type] : lines) EXPECT_EQ(type, kSheetEdgeLineType);
  // The outline starts at the FROm corner, and two lines later it has reached the opposite corner
  // at (100 + 700, 0 + 500).
  testkit::expectNear(lines[0].first.start, {100, 0}, testkit::kComputedTolerance);
  testkit::expectNear(lines[2].first.start, {800, 500}, testkit::kComputedTolerance);
  EXPECT_EQ(getPartType(&workspace, 4), kPartTypeLayout);
  BoundingBox box;
  EXPECT_EQ(getPartEdgeBox(&workspace, 4, &box), 1);
  EXPECT_NEAR(box.xmax - box.xmin, 700.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymax - box.ymin, 500.0f, testkit::kChainedTolerance);
}

// The totals add up from plain frames of 4 lines and corner marks of 8, two at each corner. Style
// 1 has two frames, 4 + 4; style 2 has an edge frame and margin marks, 4 + 8; style 3 has marks
// for both, 8 + 8.
TEST_F(PartEdits, SheetStyleChoosesEdgeAndMarginLines) {
  set("STDR.P5.MARL", 10);
  set("STDR.P5.MARR", 10);
  set("STDR.P5.MART", 10);
  set("STDR.P5.MARB", 10);
  const BoundingBox sheet{0, 700, 0, 500};
  const struct {
    int style;
    size_t lines;
    size_t edgeLines;
  } cases[] = {{0, 4, 4}, {1, 8, 4}, {2, 12, 4}, {3, 16, 8}};
  for (const auto& c : cases) {
    set("STDR.P5.SSTYLE", static_cast<float>(c.style));
    Item* list = sheetOutline(&workspace, 5, sheet);
    size_t count = 0, edges = 0;
    // The edge lines come first in the list and the margin lines after them, so a line's position
    // decides which type it must have.
    for (const Item* item = list; item; item = item->next, ++count)
      if (count < c.edgeLines) {
        EXPECT_EQ(item->typeCode, kSheetEdgeLineType) << c.style;
        ++edges;
      } else {
        EXPECT_EQ(item->typeCode, kSheetMarginLineType) << c.style;
      }
    EXPECT_EQ(count, c.lines) << c.style;
    // The caller owns the list that sheetOutline returns and frees it in each round.
    freeItemList(&list);
  }
  // Corner marks reach 50 past the inner box: the first mark of the margins
  // runs from (10, 60) down to its corner (10, 10).
  Item* marks = cornerMarks(BoundingBox{10, 690, 10, 490}, BoundingBox{10, 690, 10, 490}, 50, kSheetMarginLineType);
  testkit::expectNear(static_cast<LineItem*>(marks)->geometry.start, {10, 60}, testkit::kComputedTolerance);
  testkit::expectNear(static_cast<LineItem*>(marks)->geometry.end, {10, 10}, testkit::kComputedTolerance);
  // The second line of the mark leaves the same corner along x and ends 50 further on, at (60,
  // 10).
  testkit::expectNear(static_cast<LineItem*>(marks->next)->geometry.end, {60, 10},
                      testkit::kComputedTolerance);
  freeItemList(&marks);
}

TEST_F(PartEdits, EmptyLayoutPartAgainMovesTheSheetWithItsLayers) {
  set("STDR.P2.TYPE", 4);
  ASSERT_EQ(run("EMPTYPART 2 FROm 100,50 BY 700,500 LAYOUT"), "");
  ItemTreeNode* sheet = findPartSection(&workspace, 2);
  ASSERT_NE(sheet, nullptr);
  // A placement on the sheet and the part's geometry on layer 1 move along.
  ItemTreeNode* layout = lookupSection(&workspace, sheet, "LAYOUT");
  ASSERT_NE(layout, nullptr);
  line(section(layout, "N1P3", 100), 100, {200, 100}, {300, 100});
  // The corner goes from (100, 50) to (130, 40), a shift of (30, -10), and the size changes as
  // well. The shift carries the layers along, while the new size affects only the edge, whose far
  // corner becomes (730, 440).
  ASSERT_EQ(run("EMPTYPART 2 FROm 130,40 BY 600,400 LAYOUT"), "");
  ItemTreeNode* edge = lookupSection(&workspace, sheet, "EDGE");
  ASSERT_NE(edge, nullptr);
  EXPECT_NEAR(edge->box.xmin, 130.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(edge->box.ymin, 40.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(edge->box.xmax, 730.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(edge->box.ymax, 440.0f, testkit::kChainedTolerance);
  // Still four lines: the new edge takes the place of the old one and is not added to it.
  EXPECT_EQ(linesOf(edge).size(), 4u);
  testkit::expectNear(at(lookupSection(&workspace, layout, "N1P3"), 100).start, {230, 90},
                      testkit::kComputedTolerance);
  // The line started at (0, 1), and only the second command moved it: (0 + 30, 1 - 10).
  testkit::expectNear(at(part(layer1, 2), 100).start, {30, -9}, testkit::kComputedTolerance);
}

// During a rebuild the FROm corner is used but the BY size of 10 by 10 is not. The sheet keeps 700
// by 500 and so spans x 1000 to 1700.
TEST_F(PartEdits, RebuiltLayoutPartKeepsItsSizeAndTakesTheCorner) {
  ASSERT_EQ(run("EMPTYPART 4 FROm 0,0 BY 700,500 LAYOUT"), "");
  workspace.rebuilding = 1;
  ASSERT_EQ(run("EMPTYPART 4 FROm 1000,0 BY 10,10 LAYOUT"), "");
  workspace.rebuilding = 0;
  BoundingBox box;
  ASSERT_EQ(getPartEdgeBox(&workspace, 4, &box), 1);
  EXPECT_NEAR(box.xmin, 1000.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax, 1700.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymax, 500.0f, testkit::kChainedTolerance);
}

// Adds the undo commands to the canvas and switches the engine to its initialised state. That flag
// outlives the fixture, so the old value is kept and put back in TearDown.
class PartEditsUndo : public PartEdits {
 protected:
  void SetUp() override {
    PartEdits::SetUp();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    wasStarted = engineInitialised();
    setEngineInitialised(1);
    view->viewItemNumber = 200;  // a view that numbers new items keeps undo steps
  }
  void TearDown() override {
    setEngineInitialised(wasStarted);
    PartEdits::TearDown();
  }
  // Wraps the command in one undo step, so a single UNDO takes back all of it. The command is
  // quoted with apostrophes and must not contain any. A failed ASSERT here ends only this helper,
  // not the test that called it.
  void logged(const std::string& command) {
    ASSERT_EQ(run("BEGINUNDO"), "");
    ASSERT_EQ(run("LOGGEOM '" + command + "'"), "");
    ASSERT_EQ(run("ENDUNDO"), "");
  }
  int wasStarted = 0;
};

// Restored part variables bring the cached part count and the sheet count
// along.
TEST_F(PartEditsUndo, RestoredPartVariablesRefreshTheCounts) {
  set("STDR.P2.TYPE", 4);  // a layout part
  set("STDR.P2.DEL", 0);
  // OLDVAR stores the values as they are at that moment, so both lines must come before the
  // variables are changed.
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("OLDVAR STDR.P2.DEL"), "");
  ASSERT_EQ(run("OLDVAR STDR.NPARTS"), "");
  set("STDR.P2.DEL", 1);
  set("STDR.NPARTS", 7);
  // The cached count is set wrong by hand together with its variable, so the 3 after UNDO can only
  // come from a refresh.
  workspace.partCount = 7;
  set("STDR.NSHEET", 0);
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_EQ(get("STDR.P2.DEL"), 0.0f);
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
  EXPECT_EQ(workspace.partCount, 3);
  // This variable was not stored with OLDVAR. It goes from 0 to 1 because the sheets are counted
  // again, and part 2 is the one layout part.
  EXPECT_EQ(get("STDR.NSHEET"), 1.0f);
}

TEST_F(PartEditsUndo, UndoTakesTheEmptyPartsSizeBack) {
  logged("EMPTYPART 4 FROM 10,20 BY 30,40");
  ASSERT_NE(getPartSizeSection(&workspace, 4), nullptr);
  // Recorded outside any undo step, so this size is what the first UNDO must bring back: xmax 1 in
  // place of 8. Part 4 had no size before its step, so the second UNDO leaves it none.
  setPartSizeSection(&workspace, 5, BoundingBox{0, 1, 0, 1});
  logged("EMPTYPART 5 FROM 0,0 BY 8,8");
  EXPECT_NEAR(getPartSizeSection(&workspace, 5)->box.xmax, 8.0f, testkit::kComputedTolerance);
  ASSERT_EQ(run("UNDO"), "");
  ASSERT_NE(getPartSizeSection(&workspace, 5), nullptr);
  EXPECT_NEAR(getPartSizeSection(&workspace, 5)->box.xmax, 1.0f, testkit::kComputedTolerance);
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_EQ(getPartSizeSection(&workspace, 4), nullptr);
}

// The container layer was created by the same step, so UNDO has to remove it along with the part,
// bringing the layer count back from 3 to 2.
TEST_F(PartEditsUndo, UndoTakesANewLayoutPartAway) {
  layer2->record->sectionClass = 0;  // no parts container yet
  logged("EMPTYPART 4 FROM 100,0 BY 700,500 LAYOUT");
  ASSERT_NE(findPartSection(&workspace, 4), nullptr);
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_EQ(findPartsContainer(&workspace), nullptr);
  EXPECT_EQ(layerCount(&workspace), 2);
  EXPECT_NE(getPartType(&workspace, 4), kPartTypeLayout);
}

TEST_F(PartEditsUndo, UndoPutsAMovedSheetBack) {
  logged("EMPTYPART 2 FROM 100,50 BY 700,500 LAYOUT");
  logged("EMPTYPART 2 FROM 130,40 BY 600,400 LAYOUT");
  // Only the second step is undone. The sheet stays, back at x 100 to 800, and the line on O1
  // returns from (30, -9) to (0, 1).
  ASSERT_EQ(run("UNDO"), "");
  ItemTreeNode* section = findPartSection(&workspace, 2);
  ASSERT_NE(section, nullptr);
  ItemTreeNode* edge = lookupSection(&workspace, section, "EDGE");
  ASSERT_NE(edge, nullptr);
  EXPECT_NEAR(edge->box.xmin, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(edge->box.xmax, 800.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(edge->box.ymin, 50.0f, testkit::kChainedTolerance);
  testkit::expectNear(at(part(layer1, 2), 100).start, {0, 1}, testkit::kComputedTolerance);
}

TEST_F(PartEditsUndo, UndoBringsADeletedPartBack) {
  logged("DELPART 3");
  ASSERT_TRUE(isPartDeleted(&workspace, 3));
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_FALSE(isPartDeleted(&workspace, 3));
  // The undone variable reads 0, not the 999 of one that was never set.
  EXPECT_EQ(get("STDR.P3.DEL"), 0.0f);
}

TEST_F(PartEditsUndo, UndoTakesACopiedPartAway) {
  logged("COPYPART 2,5 BY 100,0");
  ASSERT_NE(part(user, 5), nullptr);
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_EQ(part(user, 5), nullptr);
  EXPECT_EQ(part(layer1, 5), nullptr);
  // The copy had raised the count to 5, so its old value must return with the sections' removal.
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
}

// Two single-sheet jobs right of the designs (part 3 ends at x 500): part 4
// at 600..800, part 5 at 900..1100.
class PartJobs : public PartEditsUndo {
 protected:
  // The part count and its cached copy are raised together by hand, and the boxes are refreshed
  // last, once the geometry and both sheets are in place.
  void SetUp() override {
    PartEditsUndo::SetUp();
    line(part(user, 3), 200, {60, 0}, {500, 0});
    set("STDR.NPARTS", 5);
    workspace.partCount = 5;
    ASSERT_EQ(run("EMPTYPART 4 FROm 600,0 BY 200,100 LAYOUT"), "");
    ASSERT_EQ(run("EMPTYPART 5 FROm 900,0 BY 200,100 LAYOUT"), "");
    set("STDR.P4.NSHEET", 1);
    set("STDR.P5.NSHEET", 1);
    refreshPartBoxes(&workspace, nullptr, 1);
  }
  // Meant for parts that have a sheet, since the box is returned without a check that one was
  // found.
  BoundingBox edgeOf(int n) {
    BoundingBox box;
    getPartEdgeBox(&workspace, n, &box);
    return box;
  }
};

TEST_F(PartJobs, HidingAJobClosesTheGapItLeaves) {
  showOrHideJob(&workspace, view.get(), nullptr, 4, false, nullptr);
  EXPECT_TRUE(isPartHidden(&workspace, 4));
  EXPECT_TRUE(boxIsVoid(findPartSection(&workspace, 4)->box));
  // The designs end at 500 and the gutter is 30, so part 5 moves from 900 to 530 and now ends at
  // 730.
  EXPECT_NEAR(edgeOf(5).xmin, 530.0f, testkit::kChainedTolerance);  // one gutter right of the designs
  // Showing it again makes room: it goes one gutter right of everything.
  showOrHideJob(&workspace, view.get(), nullptr, 4, true, nullptr);
  EXPECT_FALSE(isPartHidden(&workspace, 4));
  const ItemTreeNode* p4 = findPartSection(&workspace, 4);
  // Part 4 does not return to 600, which part 5 now covers. It goes to 730 + 30 = 760 and keeps
  // its width of 200.
  EXPECT_NEAR(p4->box.xmin, 760.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p4->box.xmax, 960.0f, testkit::kChainedTolerance);
  // Showing a shown job changes nothing.
  showOrHideJob(&workspace, view.get(), nullptr, 4, true, nullptr);
  EXPECT_NEAR(findPartSection(&workspace, 4)->box.xmin, 760.0f, testkit::kChainedTolerance);
}

TEST_F(PartJobs, UndoingEmptyPartOnALayoutPartHidesItsJob) {
  logged("EMPTYPART 5 FROM 900,300 BY 200,100 LAYOUT");
  EXPECT_NEAR(edgeOf(5).ymin, 300.0f, testkit::kChainedTolerance);
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_TRUE(isPartHidden(&workspace, 5));
  // A design part's job is left alone.
  BoundingBox box = emptyBox();
  // Part 3 is a design part, so the call must leave the box void and hide nothing.
  undoEmptyPart(&workspace, view.get(), "EMPTYPART 3 FROM 0,0 BY 1,1", &box);
  EXPECT_TRUE(boxIsVoid(box));
  EXPECT_FALSE(isPartHidden(&workspace, 4));
  // Lower case, extra blanks and an incomplete command do not matter: the part number 4 is still
  // found in the text.
  undoEmptyPart(&workspace, view.get(), "emptypart   4 from 0,0", &box);
  EXPECT_TRUE(isPartHidden(&workspace, 4));
}

TEST_F(PartJobs, TransformedPartsKeepTheirPlacesOnTheSheets) {
  ItemTreeNode* layout = lookupSection(&workspace, findPartSection(&workspace, 4), "LAYOUT");
  ASSERT_NE(layout, nullptr);
  ItemTreeNode* placement = section(layout, "N1P2", 100);
  auto* reference = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
  reference->external = 1;
  reference->fileName[0] = 'x';
  reference->partNumber = 2;
  reference->placement = identityTransform();
  // Part 2 starts at x 0, so an offset of 600 shows it at 600 on the sheet.
  reference->placement.ox = 600;
  insertItemInSection(&workspace, reference, placement, nullptr);
  ItemTreeNode* node = findSectionNode(placement, 200);
  ASSERT_TRUE(node && node->record && node->record->ref);
  ASSERT_EQ(run("TRANSPART 2 BY 100,0"), "");
  // Moving the source by 100 is balanced by taking 100 off the offset: 100 + 500 is still 600.
  EXPECT_NEAR(node->record->ref->placement.ox, 500.0f,
              testkit::kChainedTolerance);  // the placed copy stays where it was
  EXPECT_NEAR(placement->box.xmin, 600.0f, testkit::kChainedTolerance);
}

TEST_F(PartEdits, TransformPartsMovesAPartNamedTwiceOnceAndRefusesPast252Parts) {
  // A part listed twice must not be shifted twice, which would put its start at 200.
  ASSERT_EQ(run("TRANSPART 2 2 BY 100,0"), "");
  testkit::expectNear(at(p2, 100).start, {100, 0}, testkit::kComputedTolerance);
  // The range names 253 parts, one over the limit, and is refused as a whole before part 2 is
  // touched.
  EXPECT_EQ(run("TRANSPART 1..253 BY 100,0"), "UITLIM");
  testkit::expectNear(at(p2, 100).start, {100, 0}, testkit::kComputedTolerance);  // nothing moved
}

TEST_F(PartEdits, MirroredPartsOfTypeOneKeepTheDirectionOfBevelCuts) {
  // Both lines have the same geometry and differ only in type, 268 against 1, so a different
  // outcome can come only from the type.
  line(p2, 300, {0, 0}, {10, 10}, 268);
  line(p2, 400, {0, 0}, {10, 10}, 1);
  const Option mirror{optionKeywordNumber("NEGate"), {1}, {}};
  ASSERT_EQ(runParsed("TRANSPART", {{kLeadingArgument, {2, 2}, {}}, mirror}), "");
  testkit::expectNear(at(p2, 300).end, {0, 0}, testkit::kComputedTolerance);  // turned round after the mirror
  testkit::expectNear(at(p2, 400).start, {0, 0}, testkit::kComputedTolerance);
  // Changing the part type switches the turning off for the second mirror, while the line types
  // stay as they were.
  ASSERT_TRUE(setPartType(&workspace, 2, kPartTypeRemainder));
  ASSERT_EQ(runParsed("TRANSPART", {{kLeadingArgument, {2, 2}, {}}, mirror}), "");
  // The first run left this line running towards (0, 0). Mirroring back without a turn keeps that
  // direction, so it now starts at (10, 10); another turn would start it at (0, 0).
  testkit::expectNear(at(p2, 300).start, {10, 10}, testkit::kComputedTolerance);  // mirrored back, not turned
}

TEST_F(PartEdits, TransformPartsMovesTheRangesOnEveryShownLayer) {
  layer2->record->sectionClass = 99;  // a hidden layer stays
  setPartSizeSection(&workspace, 2, BoundingBox{0, 5, 0, 5});
  setPartSizeSection(&workspace, 5, BoundingBox{0, 5, 0, 5});
  set("STDR.NPARTS", 5);
  // The comma lists parts 2 and 5 alone, so part 3 between them stays. Two dots, as in 1..253,
  // take in the numbers between.
  ASSERT_EQ(run("TRANSPART 2,5 BY 100,0"), "");
  testkit::expectNear(at(p2, 100).start, {100, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(part(layer1, 2), 100).start, {100, 1}, testkit::kComputedTolerance);
  testkit::expectNear(at(part(layer2, 2), 100).start, {0, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(part(user, 3), 100).start, {50, 0}, testkit::kComputedTolerance);  // not in a range
  EXPECT_EQ(getPartSizeSection(&workspace, 2), nullptr);  // its geometry gives its box now
  // A part without geometry has its recorded size moved.
  ASSERT_NE(getPartSizeSection(&workspace, 5), nullptr);
  EXPECT_NEAR(getPartSizeSection(&workspace, 5)->box.xmin, 100.0f, testkit::kChainedTolerance);
  EXPECT_EQ(run("TRANSPART BY 1,0"), "UIDMIS");
}

TEST_F(PartEditsUndo, UndoPutsTransformedPartsBack) {
  // Part 3 has geometry too, so the move drops its recorded size. The last check shows that UNDO
  // restores the size and not just the lines.
  setPartSizeSection(&workspace, 3, BoundingBox{50, 60, 0, 5});
  logged("TRANSPART 2..3 BY 100,0");
  testkit::expectNear(at(part(user, 3), 100).start, {150, 0}, testkit::kComputedTolerance);
  ASSERT_EQ(run("UNDO"), "");
  testkit::expectNear(at(part(user, 2), 100).start, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(part(layer1, 2), 100).start, {0, 1}, testkit::kComputedTolerance);
  testkit::expectNear(at(part(user, 3), 100).start, {50, 0}, testkit::kComputedTolerance);
  EXPECT_NE(getPartSizeSection(&workspace, 3), nullptr);
}

}  // namespace part_edits_test
}  // namespace
}  // namespace engine
