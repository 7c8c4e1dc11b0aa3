// Instruction panels: PANELSEQ renumbers panels and redraws their windows
// with the empty-panel mark; FILLPANEL fills the region round a point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing_fixture.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {

class InstructionPanelTest : public DrawingFixture {
 protected:
  ItemTreeNode* group(const char* path) { return lookupSection(&workspace, workspace.root, path); }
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
      ItemTreeNode* panel = section(holder, name.c_str(), static_cast<int16_t>((k + 1) * 100), kInstructionPanelClass);
      BoundingBox box{k * 110.0f, k * 110.0f + 100.0f, 0.0f, 80.0f};
      section(panel, "WSIZE1", 100, 0, boxToItemList(box, kVisibleWindowType));
      section(panel, "GEOM4", 200, 0);
    }
  }
  static std::string nameOf(ItemTreeNode* s) {
    std::string n(s->record->name.data(), 10);
    return n.substr(0, n.find(' '));
  }
};

TEST_F(InstructionPanelTest, PanelSeqNumbersThePanelsFromFilenumAndMarksEmptyOnes) {
  sheet(3);
  ASSERT_EQ(run("PANELSEQ (:SHEET,1) (:SHEET,2) (:SHEET,3) FILENUM 3"), "");
  for (int k = 0; k < 3; ++k) {
    ItemTreeNode* panel = group((":SHEET:ASM" + std::to_string(k + 1)).c_str());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panelNumberOf(panel), 3 + k);
    ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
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
    EXPECT_NEAR(across->geometry.length, 10.0f, 1e-4f);
    EXPECT_NEAR(across->geometry.start.x, k * 110.0f + 45.0f, 1e-4f);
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
  insertItemInSection(&workspace, l, geom, nullptr);
  ASSERT_EQ(run("PANELSEQ (:SHEET,1) FILENUM 7"), "");
  ItemTreeNode* window = findChildSectionByName(group(":SHEET:ASM1"), "WSIZE");
  EXPECT_EQ(nameOf(window), "WSIZE7");
  EXPECT_EQ(findChildSectionByName(window, "CROSS"), nullptr);
}

TEST_F(InstructionPanelTest, FillPanelFillsTheRegionRoundThePoint) {
  Item* square = boxToItemList(BoundingBox{0, 40, 0, 30}, 1);
  int16_t n = 100;
  for (Item* at = square; at; at = at->next, n = static_cast<int16_t>(n + 100)) at->number = n;
  while (square) {
    Item* item = square;
    square = square->next;
    item->next = nullptr;
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  view->viewItemNumber = 5000;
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
    copy->next = nullptr;
    appendItemChain(copy, &items);
  });
  EXPECT_NEAR(std::fabs(itemListSignedArea(items)), 40.0 * 30.0, 0.5);
  freeItemList(&items);
}

}  // namespace
}  // namespace engine
