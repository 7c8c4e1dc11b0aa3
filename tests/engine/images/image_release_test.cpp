// Pictures made from a caller's RGB rows, and freeing an image item with
// its picture: a shared picture loses only the item's use, the last item
// takes the picture out of the registry.
#include "engine/images/image_release.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"

namespace engine {
namespace {
namespace image_release_test {

TEST(ImageRelease, RgbRowsBecomeAPictureTheCallerKeeps) {
  EXPECT_EQ(wrapRgbPixels(2, 2, nullptr), nullptr);
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ImageItem* image = wrapRgbPixels(2, 2, rows.data());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels->colourModel, 4);
  EXPECT_TRUE(image->pixels->pixelsValid);
  const auto fetch = getPixelFetcher(*image->pixels);
  const auto table = buildGreyTable(*image);
  uint8_t rgb[3];
  fetch(*image->pixels, table, 1, 1, rgb);
  EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(rows[0], 1);
  freeImageItemAndData(image);
  EXPECT_EQ(image, nullptr);
}

TEST(ImageRelease, ASharedPictureLosesOneUseTheLastLeavesTheRegistry) {
  const size_t before = imageRegistrySize();
  std::vector<uint8_t> rows(3 * 4 * 4, 200);
  ImageItem* first = wrapRgbPixels(4, 4, rows.data());
  ImageItem* second = wrapRgbPixels(4, 4, rows.data());
  registerImage(true, *first);
  registerImage(true, *second);  // the same rows: the same entry
  ASSERT_EQ(first->pixels, second->pixels);
  auto entry = first->pixels;
  EXPECT_EQ(entry->useCount, 2);
  freeImageItemAndData(first);
  EXPECT_EQ(entry->useCount, 1);
  EXPECT_FALSE(entry->pixels.empty()) << "the second item still shows it";
  freeImageItemAndData(second);
  EXPECT_EQ(imageRegistrySize(), before);
  EXPECT_TRUE(entry->pixels.empty());
}

}  // namespace image_release_test
}  // namespace
}  // namespace engine
