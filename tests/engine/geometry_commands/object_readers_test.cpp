// The settings a rebuilding command reads back from an object's section: the
// layer group of a panel label and the frame, view and text of a detail; the
// texts, arrow, colour and layer switches of a panel label; the texts and
// positions of a placed picture.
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
#include "engine/command_params/type_params.h"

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
  static TextItem* text(const char* content, Point2D at, float size, float angle, int16_t font, int16_t number) {
    auto* t = newItemOf<TextItem>();
    packStdString(content, &t->text);
    t->placement.position = at;
    t->placement.size = size;
    t->placement.angle = angle;
    t->typeCode = font;
    t->number = number;
    return t;
  }
  // The class of a new colour of the workspace.
  int16_t colourClass(float c, float m, float y, float k) {
    return static_cast<int16_t>(1000 + findOrAddColour(&workspace, c, m, y, k));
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

// Lengths in document units (unit factor 2), angles in degrees.
TEST_F(ObjectReaders, PanelLabelReadsItsTextsArrowColourAndLayerGroup) {
  workspace.unitFactor = 2.0f;
  ItemTreeNode* area = section(workspace.root, "PA1", 2000);
  section(area, "L4", 100);
  Item* texts = text("FRONT", {10, 10}, 4, 0.5235988f, 3, 100);
  texts->next = text("PANEL", {10, 20}, 0, 0.5235988f, 4, 200);
  ItemTreeNode* label = section(area, "T3", 200, texts);
  label->record->sectionClass = colourClass(10, 20, 30, 40);
  auto* arrow = newItemOf<ArrowItem>();
  arrow->start = {0, 0};
  arrow->end = {5, 5};
  arrow->head = 3;
  arrow->size = 2;
  arrow->width = 0.5f;
  section(area, "A", 300, arrow);

  SectionCursor cursor;
  setSectionCursor(&workspace, area, &cursor);
  PanelLabelSettings s;
  readPanelLabel(cursor, s);
  EXPECT_EQ(s.layerIndex, 4);
  EXPECT_FALSE(s.oddLayerGroup);
  EXPECT_TRUE(s.upperLayerGroup);
  EXPECT_EQ(s.labelNumber, 3);
  EXPECT_EQ(s.firstText, "FRONT");
  EXPECT_EQ(s.secondText, "PANEL");
  EXPECT_TRUE(s.twoLines);
  EXPECT_EQ(s.firstFont, 3);
  EXPECT_EQ(s.secondFont, 4);
  EXPECT_FLOAT_EQ(s.firstSize, 2.0f);
  EXPECT_FLOAT_EQ(s.secondSize, 2.0f);  // 0 takes the first size
  EXPECT_NEAR(s.angle, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s.position.x, 5.0f);  // the middle of (10,10) and (10,20), halved
  EXPECT_FLOAT_EQ(s.position.y, 7.5f);
  EXPECT_EQ(s.colour, (CmykColour{10, 20, 30, 40}));
  EXPECT_TRUE(s.arrow);
  EXPECT_EQ(s.headType, 3);
  EXPECT_FLOAT_EQ(s.headSize, 1.0f);
  EXPECT_FLOAT_EQ(s.shaftWidth, 0.25f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // Layer group "L1" and a label numbered 7: odd, and upper by the number.
  ItemTreeNode* other = section(workspace.root, "PA2", 2100);
  section(other, "L1", 100);
  section(other, "T7", 200, text("TOP", {0, 0}, 4, 0, 3, 100));
  setSectionCursor(&workspace, other, &cursor);
  readPanelLabel(cursor, s);
  EXPECT_EQ(s.layerIndex, 1);
  EXPECT_TRUE(s.oddLayerGroup);
  EXPECT_TRUE(s.upperLayerGroup);
  EXPECT_FALSE(s.twoLines);
  EXPECT_FALSE(s.arrow);
  EXPECT_EQ(s.colour, kNoCmykColour);

  // Without item 200: empty texts, font 0.
  ItemTreeNode* bare = section(workspace.root, "PA3", 2200);
  setSectionCursor(&workspace, bare, &cursor);
  readPanelLabel(cursor, s);
  EXPECT_TRUE(s.firstText.empty());
  EXPECT_EQ(s.firstFont, 0);
  EXPECT_EQ(s.labelNumber, 0);
}

TEST_F(ObjectReaders, PicturePlacementReadsItsTextsAndPositions) {
  ItemTreeNode* placement = section(workspace.root, "PL1", 2000);
  section(placement, "P12", 200, box(0, 0, 40, 20, 1));
  ItemTreeNode* first = section(placement, "N4", 400, text("LOGO", {3, 4}, 5, 0, 2, 100));
  first->record->sectionClass = colourClass(0, 100, 0, 0);
  section(placement, "I", 700, text("inner", {0, 0}, 3, 1.5707963f, 7, 100));

  SectionCursor cursor;
  setSectionCursor(&workspace, placement, &cursor);
  PicturePlacementSettings s;
  readPicturePlacement(cursor, s);
  EXPECT_EQ(s.pictureNumber, 12);
  EXPECT_EQ(s.firstNumber, 4);
  EXPECT_EQ(s.firstText, "LOGO");
  EXPECT_EQ(s.firstFont, 2);
  EXPECT_FLOAT_EQ(s.firstSize, 5.0f);
  EXPECT_FLOAT_EQ(s.firstPosition.x, 3.0f);
  // Without item 500: the centre of the picture, the angle, second font and
  // size from the first text of "I".
  EXPECT_FALSE(s.hasSecondText);
  EXPECT_FLOAT_EQ(s.position.x, 20.0f);
  EXPECT_FLOAT_EQ(s.position.y, 10.0f);
  EXPECT_NEAR(s.angle, 90.0f, 1e-3f);
  EXPECT_EQ(s.wholeAngle, 90);
  EXPECT_EQ(s.secondFont, 7);
  EXPECT_FLOAT_EQ(s.secondSize, 3.0f);
  EXPECT_EQ(s.firstColour, (CmykColour{0, 100, 0, 0}));
  EXPECT_EQ(s.secondColour, kNoCmykColour);

  // Items 500 and 600: the second text with its position, the third text
  // with the angle it gives.
  section(placement, "S5", 500, text("SECOND", {8, 9}, 0, 0.2f, 2, 100));
  section(placement, "X9", 600, text("THIRD", {0, 0}, 2, 0.7853982f, 2, 100));
  readPicturePlacement(cursor, s);
  EXPECT_TRUE(s.hasSecondText);
  EXPECT_EQ(s.secondText, "SECOND");
  EXPECT_FLOAT_EQ(s.position.x, 8.0f);
  EXPECT_FLOAT_EQ(s.secondSize, 5.0f);  // 0 takes the first size
  EXPECT_EQ(s.secondNumber, 5);
  EXPECT_EQ(s.thirdNumber, 9);
  EXPECT_EQ(s.thirdText, "THIRD");
  EXPECT_NEAR(s.angle, 45.0f, 1e-3f);
  EXPECT_EQ(s.wholeAngle, 45);
}

}  // namespace object_readers_test
}  // namespace
}  // namespace engine
