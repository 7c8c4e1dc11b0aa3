// Image groups: the picture and its clip filed under a numbered "G" section
// of the design, an earlier group section kept under it as "ORIGINAL".
#include "render/pictures/image_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"

namespace render {
namespace {
namespace image_groups_test {

std::string nameOf(const engine::ItemTreeNode* section) {
  std::string name(section->record->name.begin(), section->record->name.end());
  return name.substr(0, name.find(' '));
}

TEST(ImageGroups, ThePictureAndItsClipGoUnderANumberedSectionOfTheDesign) {
  fold::SceneDesign design;
  design.section = engine::newNamedSectionNode("D1");
  ImageGroupRecord group;
  engine::Item* clip = testkit::rectangle(1, 2, 5, 4, testkit::kMadeLineType);

  engine::ImageItem* first = engine::newRasterImage(4, 4, 24, 72, 2);
  ASSERT_NE(first, nullptr);
  engine::ItemTreeNode* g3 = makeImageGroupSection(&group, 3, first, clip, &design);
  ASSERT_NE(g3, nullptr);
  EXPECT_EQ(nameOf(g3), "G3");
  EXPECT_EQ(engine::findSectionNode(design.section, 120), g3);  // 3 x 10 + 90
  EXPECT_EQ(engine::findItem(g3, kImageGroupPictureNumber), first);
  ASSERT_NE(group.clipSection, nullptr);
  EXPECT_EQ(engine::findSectionNode(g3, kImageGroupClipNumber), group.clipSection);
  EXPECT_EQ(nameOf(group.clipSection), "CLIP");
  EXPECT_FLOAT_EQ(g3->box.xmin, 1.0f);
  EXPECT_FLOAT_EQ(g3->box.ymax, 4.0f);
  EXPECT_EQ(group.image, first);

  // A second group section takes the first one under it.
  engine::ImageItem* second = engine::newRasterImage(4, 4, 24, 72, 2);
  engine::ItemTreeNode* g4 = makeImageGroupSection(&group, 4, second, clip, &design);
  ASSERT_NE(g4, nullptr);
  EXPECT_EQ(engine::findSectionNode(design.section, 120), nullptr);
  EXPECT_EQ(engine::findSectionNode(g4, kOriginalGroupNumber), g3);
  EXPECT_EQ(nameOf(g3), "ORIGINAL");
  EXPECT_EQ(group.section, g4);

  // Nothing without an image or a design section.
  EXPECT_EQ(makeImageGroupSection(&group, 5, nullptr, clip, &design), nullptr);
  fold::SceneDesign none;
  engine::ImageItem* third = engine::newRasterImage(4, 4, 24, 72, 2);
  EXPECT_EQ(makeImageGroupSection(&group, 5, third, clip, &none), nullptr);
  engine::Item* kept = third;
  engine::freeItem(&kept);

  engine::freeItemList(&clip);
  engine::freeItemTree(&design.section);
}

}  // namespace image_groups_test
}  // namespace
}  // namespace render
