// The extra use a command holds on every picture while it copies items out
// of a design that it closes before placing the copies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"

namespace engine {
namespace {
namespace image_use_counts_test {

ImageItem* registeredPicture(uint8_t shade) {
  std::vector<uint8_t> rows(3 * 4 * 4, shade);
  ImageItem* image = wrapRgbPixels(4, 4, rows.data());
  registerImage(true, *image);
  return image;
}

TEST(ImageUseCounts, AHeldPictureOutlivesItsDesignAndStaysWithTheCopy) {
  const size_t before = imageRegistrySize();
  ImageItem* original = registeredPicture(17);
  ImageItem* copy = static_cast<ImageItem*>(copyItem(original));  // holds no use yet
  auto entry = original->pixels;
  adjustImageUseCounts(1);
  EXPECT_EQ(entry->useCount, 2);
  freeImageItemAndData(original);  // the file's design closes
  EXPECT_FALSE(entry->pixels.empty());
  takeImageEntryUse(*copy);  // the copy is placed
  adjustImageUseCounts(-1);
  EXPECT_EQ(entry->useCount, 1);
  EXPECT_EQ(imageRegistrySize(), before + 1);
  EXPECT_FALSE(entry->pixels.empty());
  freeImageItemAndData(copy);
  EXPECT_EQ(imageRegistrySize(), before);
}

TEST(ImageUseCounts, GivingBackTheLastUseReleasesUnlessPinned) {
  const size_t before = imageRegistrySize();
  ImageItem* loose = registeredPicture(33);
  ImageItem* pinned = registeredPicture(99);
  auto looseEntry = loose->pixels;
  auto pinnedEntry = pinned->pixels;
  pinnedEntry->pinned = 1;
  adjustImageUseCounts(1);
  freeImageItemAndData(loose);
  freeImageItemAndData(pinned);
  EXPECT_EQ(imageRegistrySize(), before + 2);
  adjustImageUseCounts(-1);
  EXPECT_TRUE(looseEntry->pixels.empty());
  EXPECT_FALSE(pinnedEntry->pixels.empty());
  EXPECT_EQ(imageRegistrySize(), before + 1);
  removeImageEntry(*pinnedEntry);
}

}  // namespace image_use_counts_test
}  // namespace
}  // namespace engine
