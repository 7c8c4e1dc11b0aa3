// The settings a rebuilding command reads back from an object's section: the
// layer group of a panel label and the frame, view and text of a detail.
#include "engine/geometry_commands/object_readers.h"

#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {
namespace object_readers_test {

class ObjectReaders : public DrawingFixture {
 protected:
  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number, Item* items = nullptr) {
    ItemTreeNode* node = nullptr;
    if (items) buildItemTreeIn(&workspace, &items, 0, &node);
    if (!node) node = newNamedSectionNode(name);
    return defineSection(node, name, number, parent);
  }
  static Item* box(float x0, float y0, float x1, float y1, int16_t type) {
    return boxToItemList(BoundingBox{x0, x1, y0, y1}, type).release();
  }
};

TEST_F(ObjectReaders, LayerGroupIsTheFirstOfItsNamesWithItsIndex) {
  ItemTreeNode* panel = section(workspace.root, "PANEL", 2000);
  int index = -1;
  EXPECT_EQ(findLayerGroupSection(&workspace, panel, index), nullptr);
  EXPECT_EQ(index, 0);
  ItemTreeNode* l4 = section(panel, "L4", 100);
  EXPECT_EQ(findLayerGroupSection(&workspace, panel, index), l4);
  EXPECT_EQ(index, 4);
  ItemTreeNode* l1 = section(panel, "L1", 200);
  EXPECT_EQ(findLayerGroupSection(&workspace, panel, index), l1);
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(ObjectReaders, DetailReadsShapeScaleFrameAndText) {
  DetailSettings s;
  initDetailSettings(s);
  EXPECT_EQ(s.shape, 3);
  EXPECT_FLOAT_EQ(s.scale, 1.0f);
  EXPECT_EQ(s.frame, 1);
  EXPECT_EQ(s.flags[7], 1);

  ItemTreeNode* detail = section(workspace.root, "DET1", 2000);
  section(detail, "C", 100, box(0, 0, 20, 10, 14));
  // Missing "D": nothing read, the status blank.
  EXPECT_EQ(readDetail(&workspace, detail, s), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  section(detail, "D", 200, box(100, 100, 160, 130, 99));
  initDetailSettings(s);
  ASSERT_EQ(readDetail(&workspace, detail, s), 1);
  EXPECT_EQ(s.shape, 4);  // a rectangle, not square
  EXPECT_EQ(s.frame, 0);  // line type 14
  EXPECT_EQ(s.viewOutline, 0);
  EXPECT_FLOAT_EQ(s.scale, 3.0f);  // (60 + 30) / (20 + 10)
  EXPECT_FLOAT_EQ(s.centre.x, 130.0f);
  EXPECT_FLOAT_EQ(s.centre.y, 115.0f);
  EXPECT_FALSE(s.hasTextSection);
  EXPECT_TRUE(s.text.empty());

  auto* text = newItemOf<TextItem>();
  text->placement.size = 4.0f;
  text->typeCode = 3;
  packStdString("DETAIL A", &text->text);
  section(detail, "T", 300, text);
  ASSERT_EQ(readDetail(&workspace, detail, s), 1);
  EXPECT_TRUE(s.hasTextSection);
  EXPECT_EQ(s.text, "DETAIL A");
  EXPECT_FLOAT_EQ(s.textSize, 4.0f);
  EXPECT_EQ(s.font, 3);
}

}  // namespace object_readers_test
}  // namespace
}  // namespace engine
