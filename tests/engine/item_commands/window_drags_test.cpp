// Handles of boxes, the window a selection is, the items that follow a
// window's resize, and the group drag's command and feedback.
#include "engine/item_commands/window_drags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sections/boxes.h"
#include "testkit/expect_geometry.h"
#include "window_fixture.h"

namespace engine {
namespace {
namespace window_drags_test {

using testing::WindowWorkspace;

// Takes the first number of each range in the list, so it suits lists whose ranges hold one number
// apiece; a longer range would show just its start. A null list gives an empty vector.
std::vector<int> numbersIn(const ItemListEntry* list) {
  std::vector<int> out;
  for (const ItemListEntry* e = list; e; e = e->next)
    for (const NumberRange* r = e->ranges; r; r = r->next) out.push_back(r->first);
  // Sorting keeps the comparisons below independent of the order in which a drag gathered its
  // items.
  std::sort(out.begin(), out.end());
  return out;
}

// With tolerance 2 the expected grips fit three straight pieces in the half size: half/8 up to 4,
// then a slope of 1/4 up to 8, then a flat 1.5. The cases at 4 and 8 sit on the joints, where both
// neighbouring pieces give the same value: 4/8 = 0.5, and 0.5 + (8 - 4)/4 = 1.5.
TEST(WindowHandles, GripSizeJoinsItsThreePieces) {
  const struct {
    float half, grip;
  } cases[] = {{50, 1.5f}, {8, 1.5f}, {6, 1.0f}, {4, 0.5f}, {3, 0.375f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(gripSize(2.0f, c.half), c.grip) << c.half;
}

// The codes are 1 inside, 2 left, 3 right, 4 top, 5 bottom, 6 lower left, 7 lower right, 8 upper
// left and 9 upper right. The band around an edge is lopsided: it reaches the tolerance of 2
// outwards, so x = -1.9 is still the left edge, but just the grip of 1.5 inwards, so x = 1.6 is
// already inside. Beyond the outer band handleAt falls back to 1, not 0.
TEST(WindowHandles, HandleAtNamesEdgesCornersAndInside) {
  const BoundingBox box{0, 100, 0, 100};  // grip 1.5 with tolerance 2
  const struct {
    float x, y;
    int handle;
  } cases[] = {
      {1, 50, 2},  {1, 1, 6},    {50, 50, 1},  {99, 99, 9},  {99, 50, 3},  {50, 99, 4},
      {50, 1, 5},  {99, 1, 7},   {1, 99, 8},   {-1.9f, 50, 2}, {-2.1f, 50, 1}, {1.6f, 50, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(handleAt(box, {c.x, c.y}, 2.0f), c.handle) << c.x << "," << c.y;
  // The band test of a window: nothing outside the grown box.
  EXPECT_EQ(windowBoxHandle(box, {-2.5f, 50}, 2.0f), 0);
  // One unit outside the left edge is still within the tolerance, so the edge is hit although the
  // point is not in the box itself.
  EXPECT_EQ(windowBoxHandle(box, {-1, 50}, 2.0f), 2);
  EXPECT_EQ(windowBoxHandle(box, {101, -1}, 2.0f), 7);
  EXPECT_EQ(windowBoxHandle(box, {50, 50}, 2.0f), 1);
}

// A refused start returns 0 and leaves the view's drag flag down, so no endWindowDrag is needed to
// balance it.
TEST(WindowDrags, ASelectionWithoutAWindowStartsNoDrag) {
  WindowWorkspace ws;
  ws.add(WindowWorkspace::line(100, 0, 0, 10, 0));
  ItemListEntry* selection = ws.select({100});
  WindowDragInfo record;
  EXPECT_EQ(beginWindowDrag(&ws.workspace, ws.view.get(), selection, {5, 0}, 1.0f, 5.0f, 0, 0, &record), 0);
  EXPECT_EQ(ws.view->dragFlag, 0);
  // Starting from -1 shows that the count is written even when the search finds nothing and
  // returns false. The window result may be passed as null.
  int count = -1;
  EXPECT_FALSE(findSelectionWindow(&ws.workspace, ws.view.get(), selection, &count, nullptr));
  EXPECT_EQ(count, 0);
  releaseItemList(&selection);
}

TEST(WindowDrags, RightEdgeDragSortsTheItemsOverThePanel) {
  WindowWorkspace ws;
  ws.panel("ASM1", 1000, {0, 100, 0, 60}, {10, 90, 10, 50});
  ws.add(WindowWorkspace::line(100, 80, 30, 88, 30));  // touches the right quarter: follows (DTOX)
  ws.add(WindowWorkspace::line(200, 12, 30, 16, 30));  // near the left edge: stays
  ws.add(WindowWorkspace::line(300, 48, 30, 52, 30));  // small and centred: half (DCENX)
  ws.add(WindowWorkspace::line(400, 300, 30, 310, 30));  // outside the window
  ItemListEntry* selection = ws.select({1000});
  int count = 0;
  SelectionWindow window;
  ASSERT_TRUE(findSelectionWindow(&ws.workspace, ws.view.get(), selection, &count, &window));
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(window.item);
  // The window's box is the border, 0 to 100 in x, and not the size rectangle, which ends at 90.
  EXPECT_FLOAT_EQ(window.box.xmax, 100.0f);
  EXPECT_EQ(windowSizeNumber(&ws.workspace, window.section), 1);

  WindowDragInfo record;
  // The press lies on the right border at half height, away from both corners, so the handle is
  // the plain right edge.
  ASSERT_EQ(beginWindowDrag(&ws.workspace, ws.view.get(), selection, {100, 30}, 1.0f, 5.0f, 0, 0, &record), 1);
  EXPECT_EQ(record.handle, 3);
  EXPECT_EQ(record.itemFlag, 0);
  EXPECT_EQ(ws.view->dragFlag, 1);
  EXPECT_EQ(numbersIn(record.dependents[kDependentToX]), std::vector<int>{100});
  EXPECT_EQ(numbersIn(record.dependents[kDependentCenX]), std::vector<int>{300});
  for (int list : {kMovedWithWindow, kDependentToY, kDependentThruY, kDependentThruXY, kDependentThruX,
                   kDependentCenY})
    EXPECT_EQ(record.dependents[static_cast<size_t>(list)], nullptr) << list;
  // Ending the drag lowers the view's flag and empties the dependent lists, so the same record can
  // serve the next drag.
  endWindowDrag(ws.view.get(), &record);
  EXPECT_EQ(ws.view->dragFlag, 0);
  EXPECT_EQ(record.dependents[kDependentToX], nullptr);

  // A move takes every item whose centre lies in the window.
  ASSERT_EQ(beginWindowDrag(&ws.workspace, ws.view.get(), selection, {50, 30}, 1.0f, 5.0f, 0, 0, &record), 1);
  EXPECT_EQ(record.handle, 1);
  EXPECT_EQ(numbersIn(record.dependents[kMovedWithWindow]), (std::vector<int>{100, 200, 300}));
  endWindowDrag(ws.view.get(), &record);
  releaseItemList(&selection);
}

TEST(WindowDrags, TopCornerDragSortsByHeightToo) {
  WindowWorkspace ws;
  ws.panel("ASM1", 1000, {0, 100, 0, 60}, {10, 90, 10, 50});
  ws.add(WindowWorkspace::line(100, 86, 45, 88, 48));  // upper right: all of both (DTHRUXY)
  ws.add(WindowWorkspace::line(200, 48, 45, 52, 48));  // top, centred in x: DTHRUY
  ws.add(WindowWorkspace::line(300, 86, 29, 88, 31));  // right, centred in y: DTHRUX
  ws.add(WindowWorkspace::line(400, 12, 12, 14, 14));  // lower left: stays
  ItemListEntry* selection = ws.select({1000});
  WindowDragInfo record;
  // The press is on the upper right corner, so both directions change at once and the items are
  // sorted by their place in x and in y. They land in the Thru lists, where the edge drag above
  // used the ToX and CenX ones.
  ASSERT_EQ(beginWindowDrag(&ws.workspace, ws.view.get(), selection, {100, 60}, 1.0f, 5.0f, 0, 0, &record), 1);
  EXPECT_EQ(record.handle, 9);
  EXPECT_EQ(numbersIn(record.dependents[kDependentThruXY]), std::vector<int>{100});
  EXPECT_EQ(numbersIn(record.dependents[kDependentThruY]), std::vector<int>{200});
  EXPECT_EQ(numbersIn(record.dependents[kDependentThruX]), std::vector<int>{300});
  endWindowDrag(ws.view.get(), &record);
  releaseItemList(&selection);
}

TEST(WindowDrags, FileWindowItemsAndNestedPanels) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 50, 0, 40});
  ws.fileWindow(200, {100, 150, 0, 40});
  // Both numbers become ranges of a single list entry, so the count of 2 below comes from walking
  // the ranges and not the entries.
  ItemListEntry* selection = ws.select({100, 200});
  int count = 0;
  SelectionWindow window;
  ASSERT_TRUE(findSelectionWindow(&ws.workspace, ws.view.get(), selection, &count, &window));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(window.item);
  EXPECT_EQ(window.number, 200);  // the last one found
  releaseItemList(&selection);

  ItemTreeNode* outer = ws.panel("ASM1", 1000, {0, 300, 0, 200}, {10, 290, 10, 190});
  ws.panel("ASM2", 1100, {20, 120, 20, 100}, {30, 110, 30, 90});
  ws.panel("ASM3", 1200, {200, 280, 20, 100}, {210, 270, 30, 90});
  outer = ws.section("ASM1");
  ItemTreeNode* inner = ws.section("ASM2");
  // The section passed in is not its own answer even though its box fits itself exactly. ASM3 is
  // no candidate, since its x range of 200 to 280 does not enclose 20 to 120.
  EXPECT_EQ(innermostWindowAround(&ws.workspace, ws.view.get(), inner, inner->box), outer);
  EXPECT_EQ(innermostWindowAround(&ws.workspace, nullptr, inner, inner->box), outer);
  // The outermost panel has no window around it, so callers must expect null.
  EXPECT_EQ(innermostWindowAround(&ws.workspace, nullptr, outer, outer->box), nullptr);
  // A box inside the nested panel: the nested one, the smaller.
  EXPECT_EQ(innermostWindowAround(&ws.workspace, nullptr, nullptr, BoundingBox{40, 60, 40, 60}), inner);
}

// The number is read from the digits after WSIZE in the child's name. Zero stands both for a name
// without digits and for a section with no such child, so it cannot tell the two apart.
TEST(WindowDrags, WindowSizeNumberReadsTheWsizeName) {
  WindowWorkspace ws;
  ws.panel("ASM1", 1000, {0, 10, 0, 10}, {1, 9, 1, 9}, "WSIZE37");
  ws.panel("ASM2", 1100, {0, 10, 0, 10}, {1, 9, 1, 9}, "WSIZE");
  ws.addLayer("PLAIN", 1200);
  EXPECT_EQ(windowSizeNumber(&ws.workspace, ws.section("ASM1")), 37);
  EXPECT_EQ(windowSizeNumber(&ws.workspace, ws.section("ASM2")), 0);
  EXPECT_EQ(windowSizeNumber(&ws.workspace, ws.section("PLAIN")), 0);
}

TEST(GroupDrags, ScaleWritesTheOppositeHandleAndMoveWritesTheOffset) {
  WindowWorkspace ws;
  auto* text = newItemOf<TextItem>();
  text->number = 100;
  text->placement.size = 2.0f;
  text->placement.position = {0, 0};
  ws.add(text);
  ws.add(WindowWorkspace::line(200, 0, 0, 40, 20));
  ItemListEntry* selection = ws.select({200});
  GroupDragInfo record;
  ASSERT_EQ(beginGroupDrag(&ws.workspace, ws.view.get(), selection, {40, 20}, 1.0f, &record), 1);
  EXPECT_EQ(record.handle, 9);
  // The grab point is the corner that was hit and the anchor is the corner diagonally opposite,
  // which stays fixed while scaling.
  EXPECT_FLOAT_EQ(record.grab.x, 40.0f);
  EXPECT_FLOAT_EQ(record.grab.y, 20.0f);
  EXPECT_FLOAT_EQ(record.anchor.x, 0.0f);
  EXPECT_FLOAT_EQ(record.anchor.y, 0.0f);
  EXPECT_EQ(ws.view->dragFlag, 1);
  std::string command;
  Item* feedback = nullptr;
  // Twice as far from the anchor: scale 2 about the lower-left corner.
  groupDragCommand(&ws.workspace, ws.view.get(), {80, 40}, 1.0f, &record, &command, &feedback);
  // Item number 200 is written as 2, since stored numbers count hundredths. The 7 in the command
  // means the lower left corner, whereas handleAt uses 7 for the lower right, so a handle code
  // must not be copied straight into the text.
  EXPECT_EQ(command, "TRANS (:,2) GROUP SCALE 2.000000 ABOUT HANDLE('(:,2)',7)");
  ASSERT_NE(asLine(feedback), nullptr);
  // The end at (40, 20) doubles about the anchor at the origin and lands on (80, 40).
  EXPECT_NEAR(asLine(feedback)->geometry.end.x, 80.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(asLine(feedback)->geometry.end.y, 40.0f, testkit::kComputedTolerance);
  freeItemList(&feedback);
  // The first drag has to be closed before the record is used for a second one.
  endGroupDrag(ws.view.get(), &record);
  EXPECT_EQ(ws.view->dragFlag, 0);

  // Grabbed inside: a move by the cursor's offset.
  ASSERT_EQ(beginGroupDrag(&ws.workspace, ws.view.get(), selection, {20, 10}, 1.0f, &record), 1);
  EXPECT_EQ(record.handle, 1);
  groupDragCommand(&ws.workspace, ws.view.get(), {30, 10}, 1.0f, &record, &command, nullptr);
  EXPECT_EQ(command, "TRANS (:,2) GROUP BY 10,0");
  // The offset is measured from the press at (20, 10), not from the previous cursor: 20.25 - 20 =
  // 0.25 and 7.5 - 10 = -2.5. The command string is replaced on each call, not appended to.
  groupDragCommand(&ws.workspace, ws.view.get(), {20.25f, 7.5f}, 1.0f, &record, &command, nullptr);
  EXPECT_EQ(command, "TRANS (:,2) GROUP BY 0.25,-2.5");
  endGroupDrag(ws.view.get(), &record);
  releaseItemList(&selection);
  // An empty selection is refused with 0.
  EXPECT_EQ(beginGroupDrag(&ws.workspace, ws.view.get(), nullptr, {0, 0}, 1.0f, &record), 0);
}

TEST(GroupDrags, ASelectionInASectionWhoseNameWouldEndAReferenceGetsNoCommand) {
  WindowWorkspace ws;
  // The parenthesis and comma in this name would close a reference in the command text early, so
  // the group drag must not write one.
  ItemTreeNode* group = ws.addLayer("G),(X", 300, 0);
  ASSERT_NE(group, nullptr);
  ws.add(WindowWorkspace::line(100, 0, 0, 40, 20), group);
  // The fixture's select() names items of the root section, so an item inside the group needs a
  // list entry built from a cursor set on that group.
  SectionCursor cursor;
  setSectionCursor(&ws.workspace, group, &cursor);
  ItemListEntry* selection = newItemListEntryFor(cursor, 100);
  GroupDragInfo record;
  ASSERT_EQ(beginGroupDrag(&ws.workspace, ws.view.get(), selection, {20, 10}, 1.0f, &record), 1);
  // The old text proves that a refused command is cleared and not left standing, where a caller
  // could run it again. The feedback is still drawn.
  std::string command = "left over";
  Item* feedback = nullptr;
  groupDragCommand(&ws.workspace, ws.view.get(), {30, 10}, 1.0f, &record, &command, &feedback);
  EXPECT_EQ(command, "");
  EXPECT_NE(feedback, nullptr);
  freeItemList(&feedback);
  endGroupDrag(ws.view.get(), &record);
  releaseItemList(&selection);
}

// The value is divided by the unit and written without trailing zeros: 1.27 / 25.4 gives 0.05. One
// third keeps five decimals, yet 0.004 becomes 0, so tiny lengths are dropped by a coarser limit
// than the rounding.
TEST(GroupDrags, CommandLengthsFollowTheUnits) {
  const struct {
    float value, unit;
    const char* text;
  } cases[] = {{10, 1, "10"},     {0.004f, 1, "0"},        {-2.5f, 1, "-2.5"},
               {25.4f, 25.4f, "1"}, {1.27f, 25.4f, "0.05"}, {1.0f / 3.0f, 1, "0.33333"}};
  for (const auto& c : cases) EXPECT_EQ(commandLengthText(c.value, c.unit), c.text) << c.value;
}

TEST(GroupDrags, HandleBoxOnlyForAnnotationAndGraphics) {
  WindowWorkspace ws;
  auto* text = newItemOf<TextItem>();
  text->number = 100;
  text->placement.size = 2.0f;
  text->placement.position = {5, 5};
  ws.add(text);
  ws.add(WindowWorkspace::line(200, 0, 0, 40, 20));
  ws.panel("ASM1", 1000, {0, 10, 0, 10}, {1, 9, 1, 9});
  ItemListEntry* texts = ws.select({100});
  ItemListEntry* lines = ws.select({100, 200});
  ItemListEntry* panel = ws.select({1000});
  BoundingBox box;
  EXPECT_TRUE(selectionHasHandleBox(&ws.workspace, ws.view.get(), texts, &box));
  EXPECT_FALSE(selectionHasHandleBox(&ws.workspace, ws.view.get(), lines, &box));  // a structure line
  // The box is filled in even though the answer was false: its right side is the line's end at x =
  // 40. This check must come before the next call, which gets the same box.
  EXPECT_FLOAT_EQ(box.xmax, 40.0f);
  EXPECT_FALSE(selectionHasHandleBox(&ws.workspace, ws.view.get(), panel, &box));  // a window part
  releaseItemList(&texts);
  releaseItemList(&lines);
  releaseItemList(&panel);
}

// O1 and O2 hold the same two kinds of section in opposite order: the 911 one comes first in O1,
// the 910 window first in O2. With the last argument true the answer depends on meeting the 911
// section before the scan stops at the window.
TEST(WindowDrags, LayerHasWindowStopsAtTheFirstWindow) {
  WindowWorkspace ws;
  ws.addLayer("S", 100);
  ws.addLayer("O1", 200, 3);
  ws.addLayer("O2", 300, 3);
  ws.addLayer("GRAPHIC", 100, 911, ws.section("O1"));
  ws.addLayer("PANEL", 200, 910, ws.section("O1"));
  ws.addLayer("PANEL", 100, 910, ws.section("O2"));
  ws.addLayer("GRAPHIC", 200, 911, ws.section("O2"));
  ws.setNumber("ZNOL", 2);
  EXPECT_TRUE(layerHasWindow(&ws.workspace, 1, false));
  EXPECT_TRUE(layerHasWindow(&ws.workspace, 1, true));
  EXPECT_TRUE(layerHasWindow(&ws.workspace, 2, false));
  EXPECT_FALSE(layerHasWindow(&ws.workspace, 2, true));  // the 911 section lies after the window
  // Layer numbers start at 1, which is O1 here, so 0 gives false and is not taken for the first
  // layer.
  EXPECT_FALSE(layerHasWindow(&ws.workspace, 0, false));
}

}  // namespace window_drags_test
}  // namespace
}  // namespace engine
