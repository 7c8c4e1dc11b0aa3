// Instruction panels: PANELSEQ renumbers panels and redraws their windows
// with the empty-panel mark; FILLPANEL fills the region round a point.
#include "engine/geometry_commands/instruction_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing_fixture.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace instruction_panels_test {

// Builds section trees directly instead of through commands, so that the tests start from known
// names, numbers and boxes. Sections are found again by their path, such as :SHEET:ASM1:GEOM4.
class InstructionPanelTest : public DrawingFixture {
 protected:
  ItemTreeNode* group(const char* path) { return lookupSection(&workspace, workspace.root, path); }
  // Adds one named and numbered section below the parent. A list passed as items is handed over:
  // callers release it and do not free it. Without items, or if building gives no node, an empty
  // named node is used instead.
  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number, int16_t sectionClass,
                        Item* items = nullptr) {
    ItemTreeNode* node = nullptr;
    if (items) buildItemTreeIn(&workspace, &items, 0, &node);
    if (!node) node = newNamedSectionNode(name);
    ItemTreeNode* s = defineSection(node, name, number, parent);
    if (s && s->record) s->record->sectionClass = sectionClass;
    return s;
  }
  // A sheet of panels 100 x 80 side by side, each with an empty drawing.
  void sheet(int panels) {
    ItemTreeNode* holder = section(workspace.root, "SHEET", 2000, 0);
    for (int k = 0; k < panels; ++k) {
      const std::string name = "ASM" + std::to_string(k + 1);
      // The numbers 100, 200 and so on let commands name the panels as (:SHEET,1), (:SHEET,2).
      ItemTreeNode* panel = section(holder, name.c_str(), static_cast<int16_t>((k + 1) * 100), kInstructionPanelClass);
      // Panels stand 110 apart, which leaves a gap of 10 between them: the second one covers x =
      // 110 to 210.
      BoundingBox box{k * 110.0f, k * 110.0f + 100.0f, 0.0f, 80.0f};
      // The window is called WSIZE1 in whichever panel it stands, so the panels start out with the
      // same number until PANELSEQ renames their windows.
      section(panel, "WSIZE1", 100, 0, boxToItemList(box, kVisibleWindowType).release());
      section(panel, "GEOM4", 200, 0);
    }
  }
  static std::string nameOf(ItemTreeNode* s) {
    // The stored name is a field of 10 characters filled up with blanks, so it is cut at the first
    // blank; a name that uses all 10 is returned whole.
    std::string n(s->record->name.data(), 10);
    return n.substr(0, n.find(' '));
  }
};

// Numbers follow the order in which the panels are listed, starting at FILENUM: 3, 4 and 5.
TEST_F(InstructionPanelTest, PanelSeqNumbersThePanelsFromFilenumAndMarksEmptyOnes) {
  sheet(3);
  ASSERT_EQ(run("PANELSEQ (:SHEET,1) (:SHEET,2) (:SHEET,3) FILENUM 3"), "");
  for (int k = 0; k < 3; ++k) {
    ItemTreeNode* panel = group((":SHEET:ASM" + std::to_string(k + 1)).c_str());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panelNumberOf(panel), 3 + k);
    ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
    // The panel's number is carried in the window's name, so renumbering renames WSIZE1 to WSIZE3.
    // The lookup by WSIZE finds it whatever digits follow.
    EXPECT_EQ(nameOf(window), "WSIZE" + std::to_string(3 + k));
    ItemTreeNode* cross = findChildSectionByName(window, "CROSS");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->record->sectionClass, kEmptyPanelCrossClass);
    const Item* text = findItem(cross, 100);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->kind, ItemKind::Text);
    EXPECT_EQ(stringToStd(static_cast<const TextItem*>(text)->text), "Panel " + std::to_string(3 + k));
    // The cross reaches 0.05 of the width (100) either side of the centre.
    const LineItem* across = asLine(findItem(cross, 200));
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->typeCode, kPanelCrossType);
    EXPECT_NEAR(across->geometry.length, 10.0f, testkit::kComputedTolerance);
    // The window's centre is at k * 110 + 50 and the arm reaches 5 to the left of it, hence the
    // 45.
    EXPECT_NEAR(across->geometry.start.x, k * 110.0f + 45.0f, testkit::kComputedTolerance);
  }
}

TEST_F(InstructionPanelTest, APanelWithADrawingGetsNoMark) {
  sheet(1);
  ItemTreeNode* geom = group(":SHEET:ASM1:GEOM4");
  ASSERT_NE(geom, nullptr);
  LineItem* l = newItemOf<LineItem>();
  l->number = 100;
  l->typeCode = 1;
  l->geometry = straightSegment({10, 10}, {20, 20});
  // One line in GEOM4 is enough for the panel to count as drawn. It has to be there before
  // PANELSEQ runs, as the mark is decided when the window is redrawn.
  insertItemInSection(&workspace, l, geom, nullptr);
  ASSERT_EQ(run("PANELSEQ (:SHEET,1) FILENUM 7"), "");
  ItemTreeNode* window = findChildSectionByName(group(":SHEET:ASM1"), "WSIZE");
  EXPECT_EQ(nameOf(window), "WSIZE7");
  EXPECT_EQ(findChildSectionByName(window, "CROSS"), nullptr);
}

TEST_F(InstructionPanelTest, AnchorTransformsFitAndPlaceTheBox) {
  // 0..10 x 0..20 into 0..100 x 0..100: scale 5; centred, top-left, bottom-right.
  const BoundingBox box{0, 10, 0, 20}, target{0, 100, 0, 100};
  struct Case {
    int anchor;
    float ox, oy;
  };
  for (const Case c : {Case{4, 25, 0}, Case{0, 0, 0}, Case{8, 50, 0}}) {
    // The scale is the smaller of 100 / 10 and 100 / 20. At 5 the box becomes 50 x 100, which
    // leaves 50 free in x: anchor 0 puts it all to the right, 4 splits it into 25 and 25, and 8
    // puts it to the left. The height fits exactly, so oy is 0 for the three anchors.
    const Transform2D t = anchorTransform(box, target, c.anchor);
    EXPECT_FLOAT_EQ(t.a, 5.0f);
    EXPECT_FLOAT_EQ(t.d, 5.0f);
    EXPECT_NEAR(t.ox, c.ox, testkit::kComputedTolerance) << c.anchor;
    EXPECT_NEAR(t.oy, c.oy, testkit::kComputedTolerance) << c.anchor;
  }
}

TEST_F(InstructionPanelTest, StepNumbersOfOneToThreeDigitsAreReplaced) {
  // The arguments after the text are the old and the new number. Where the old one is 2, the 3 in
  // the next text stays; where it is 0, the number need not match, and 12 becomes 9. The four
  // digits of 1234 and the 2 attached to a letter are left alone.
  EXPECT_EQ(replaceStepNumbers("Step 2: fold 2 flaps", 2, 5), "Step 5: fold 5 flaps");
  EXPECT_EQ(replaceStepNumbers("Step 2, then 3", 2, 5), "Step 5, then 3");
  EXPECT_EQ(replaceStepNumbers("Part 1234 and x2", 0, 7), "Part 1234 and x2");
  EXPECT_EQ(replaceStepNumbers("(12)", 0, 9), "(9)");
}

TEST_F(InstructionPanelTest, PanelMoveCentresTheDrawingInALargerWindow) {
  ItemTreeNode* holder = section(workspace.root, "SHEET", 2000, 0);
  // The second window is twice the first in both directions, so the drawing grows by 2 without any
  // space left over.
  const BoundingBox windows[2] = {{0, 100, 0, 80}, {200, 400, 0, 160}};
  for (int k = 0; k < 2; ++k) {
    const std::string name = "ASM" + std::to_string(k + 1);
    ItemTreeNode* panel = section(holder, name.c_str(), static_cast<int16_t>((k + 1) * 100), kInstructionPanelClass);
    const BoundingBox w = windows[k];
    // The border lies 5 outside the window, so the panel as a whole is larger than the area its
    // drawing is fitted to.
    section(panel, "BORDER", 100, 0,
            boxToItemList({w.xmin - 5, w.xmax + 5, w.ymin - 5, w.ymax + 5}, 1).release());
    section(panel, ("WSIZE" + std::to_string(k + 1)).c_str(), 200, 0,
            boxToItemList(w, kVisibleWindowType).release());
    Item* drawing = nullptr;
    if (k == 0) {
      LineItem* l = newItemOf<LineItem>();
      l->typeCode = 1;
      // The line is centred on 50,40, the middle of the first window. It gets no number here; it
      // is found as 100 later because building the section numbers it.
      l->geometry = straightSegment({40, 30}, {60, 50});
      drawing = l;
    }
    section(panel, "GEOM4", 300, 0, drawing);
  }
  // A note beside the source panel is carried into a group of its own.
  LineItem* note = newItemOf<LineItem>();
  note->number = 9000;
  note->typeCode = 1;
  // At y = 90 the note lies above the border, which ends at y = 85, and it belongs to the root and
  // not to the panel.
  note->geometry = straightSegment({0, 90}, {10, 90});
  insertItemInSection(&workspace, note, workspace.root, nullptr);
  // New groups take their name from this number: 5000 gives the 50 in ASR50.
  view->viewItemNumber = 5000;
  // Onto itself: the drawing stays.
  ASSERT_EQ(run("PANELMOVE (:SHEET,1) TCN (:SHEET,1)"), "");
  EXPECT_NE(findItem(group(":SHEET:ASM1:GEOM4"), 100), nullptr);
  // CP 90 names the note, number 9000, as something to take along with the panel.
  ASSERT_EQ(run("PANELMOVE (:SHEET,1) TCN (:SHEET,2) CP 90"), "");
  // The note is moved, not copied: it is gone from the root and numbered afresh from 100 in its
  // new group.
  EXPECT_EQ(findItem(workspace.root, 9000), nullptr);
  ItemTreeNode* carried = group("ASR50");
  ASSERT_NE(carried, nullptr);
  EXPECT_NE(asLine(findItem(carried, 100)), nullptr);
  ItemTreeNode* from = group(":SHEET:ASM1:GEOM4");
  ItemTreeNode* to = group(":SHEET:ASM2:GEOM4");
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(findItem(from, 100), nullptr);
  const LineItem* moved = asLine(findItem(to, 100));
  ASSERT_NE(moved, nullptr);
  // Scale 2 about the window centres: (50, 40) goes to (300, 80).
  EXPECT_NEAR(moved->geometry.start.x, 280.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(moved->geometry.start.y, 60.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(moved->geometry.end.x, 320.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(moved->geometry.end.y, 100.0f, testkit::kChainedTolerance);
  // The target window shows the drawing: no empty-panel mark.
  EXPECT_EQ(findChildSectionByName(group(":SHEET:ASM2:WSIZE2"), "CROSS"), nullptr);
}

TEST_F(InstructionPanelTest, PanelMoveIntoAWindowCopiesThePanelNumberedOneOn) {
  sheet(1);
  view->viewItemNumber = 5000;
  // The window is given as xmin ymin xmax ymax. It has the panel's own size of 100 x 80, so the
  // copy is shifted and not scaled.
  ASSERT_EQ(run("PANELMOVE (:SHEET,1) WINDOW 500 0 600 80"), "");
  ItemTreeNode* copy = group("ASM50");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->record->sectionClass, kInstructionPanelClass);
  // The source is number 1 by its window name WSIZE1, so the copy becomes 2.
  EXPECT_EQ(panelNumberOf(copy), 2);
  const BoundingBox box = sectionLineBox(findChildSectionByName(copy, "WSIZE"));
  EXPECT_NEAR(box.xmin, 500.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax, 600.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymin, 0.0f, testkit::kChainedTolerance);
  // The source keeps its number.
  EXPECT_EQ(panelNumberOf(group(":SHEET:ASM1")), 1);
}

TEST_F(InstructionPanelTest, FillPanelFillsTheRegionRoundThePoint) {
  Item* square = boxToItemList(BoundingBox{0, 40, 0, 30}, 1).release();
  int16_t n = 100;
  for (Item* at = square; at; at = at->next, n = static_cast<int16_t>(n + 100)) at->number = n;
  while (square) {
    Item* item = square;
    square = square->next;
    // An item is cut from the list before it is inserted, and square has moved on by then, because
    // the section takes over the single item and its next link.
    item->next = nullptr;
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  view->viewItemNumber = 5000;
  // The first command has no point and the second has one outside the square; both are refused and
  // use up no number, so the fill that succeeds is still named FP50.
  EXPECT_EQ(run("FILLPANEL"), "UIDMIS");
  EXPECT_EQ(run("FILLPANEL 100 100"), "UINPTH");
  ASSERT_EQ(run("FILLPANEL 20 15"), "");
  ItemTreeNode* fp = group("FP50");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->record->sectionClass, 1000);
  EXPECT_EQ(fp->record->marginMode, 10);
  Item* items = nullptr;
  forEachItemBelow(fp, [&](const Item* item) {
    Item* copy = copyItem(item);
    // The items stay in their section, so copies are collected. The link is cleared first so that
    // a copy does not bring the rest of its old list along.
    copy->next = nullptr;
    appendItemChain(copy, &items);
  });
  // The sign of the area depends on which way the outline runs, so its size is compared: 40 * 30 =
  // 1200.
  EXPECT_NEAR(std::fabs(itemListSignedArea(items)), 40.0 * 30.0, 0.5);
  freeItemList(&items);
}

}  // namespace instruction_panels_test
}  // namespace
}  // namespace engine
