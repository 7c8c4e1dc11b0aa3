// The section tree and the uses of shared pictures: a registered image item
// placed into a tree keeps its one use, a copy placed there takes one of its
// own, and every item freed with the tree gives its use back, so that the
// picture leaves the registry with its last item and not before.
#include <gtest/gtest.h>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace image_uses_test {

ImageItem* registeredPicture(int16_t number) {
  ImageItem* image = newRasterImage(4, 4, (4 << 8) | 24, 100, 2);
  image->number = number;
  image->pixels->pixelsValid = true;
  registerImage(false, *image);
  return image;
}

TEST(ImageUses, TheTreeTakesAndGivesBackOneUsePerItem) {
  const size_t before = imageRegistrySize();
  testing::TreeWorkspace t;
  ImageItem* original = registeredPicture(100);
  auto entry = original->pixels;
  ASSERT_EQ(imageRegistrySize(), before + 1);
  t.add(original);
  EXPECT_EQ(entry->useCount, 1) << "the registration's use is not taken twice";

  Item* copy = copyItem(original);
  copy->number = 200;
  t.add(copy);
  EXPECT_EQ(entry->useCount, 2);
  Item* loose = copyItem(original);
  freeItem(&loose);  // a copy outside the tree holds no use
  EXPECT_EQ(entry->useCount, 2);

  deleteItemByNumber(t.root(), 200);
  EXPECT_EQ(entry->useCount, 1);
  EXPECT_TRUE(entry->registered);
  EXPECT_FALSE(entry->pixels.empty()) << "the original still shows the picture";

  deleteItemByNumber(t.root(), 100);
  EXPECT_EQ(imageRegistrySize(), before);
  EXPECT_FALSE(entry->registered);
}

TEST(ImageUses, AFreedTreeReleasesItsPictures) {
  const size_t before = imageRegistrySize();
  {
    testing::TreeWorkspace t;
    ItemTreeNode* section = t.addSection("PICS", 300);
    t.add(registeredPicture(1), section);
    Item* copy = copyItem(findItem(section, 1));
    copy->number = 2;
    t.add(copy, section);
    ASSERT_EQ(imageRegistrySize(), before + 1);
    freeItemTree(&t.workspace.root);
  }
  EXPECT_EQ(imageRegistrySize(), before);
}

}  // namespace image_uses_test
}  // namespace
}  // namespace engine
