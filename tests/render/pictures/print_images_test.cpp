// 24-bit copies of print pictures.
#include "render/pictures/print_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "render/state/render_state.h"

namespace render {
namespace {
namespace print_images_test {

// Checks that copyImage24Bit() returns 24-bit RGB pixels separate from the source, for an RGB
// picture and for an 8-bit grey one. A single source item serves both cases, its pixels being
// swapped in between. rowOf() reads the first row back as 3 x width bytes, so it fits 24-bit
// pixels only.
std::vector<std::uint8_t> rowOf(const engine::ImageItem* image) {
  const engine::ImagePixels& p = *image->pixels;
  return {p.pixels.begin(), p.pixels.begin() + 3 * p.width};
}

TEST(CopyImage24Bit, AGreyPictureBecomesItsRgbCopy) {
  // Cleared first, so that the invalid input status read below can only come from the call with
  // null.
  clearRenderStatusReport();
  EXPECT_EQ(copyImage24Bit(nullptr), nullptr);
  EXPECT_EQ(lastRenderStatusReport().status, kRenderInvalidInput);

  const std::uint8_t rgb[6] = {10, 20, 30, 200, 150, 100};
  engine::ImageItem* colour = engine::wrapRgbPixels(2, 1, rgb);
  engine::ImageItem* copy = copyImage24Bit(colour);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->pixels, colour->pixels) << "pixels of its own";
  EXPECT_EQ(rowOf(copy), (std::vector<std::uint8_t>{10, 20, 30, 200, 150, 100}));
  engine::freeImageItemAndData(copy);

  // Black and white samples of an 8-bit grey picture (0 shows black).
  auto grey = std::make_shared<engine::ImagePixels>();
  grey->width = 2;
  grey->height = 1;
  grey->bitsPerPixel = 8;
  grey->colourModel = engine::colourModelOfDepth(8);
  grey->photometric = 1;
  // Two samples padded to four bytes: the last two zeros are filler and must not show up in the
  // copy, whose row is 2 x 3 = 6 bytes.
  grey->bytesPerRow = 4;
  grey->pixels = {0, 255, 0, 0};
  grey->pixelsValid = true;
  colour->pixels = grey;
  copy = copyImage24Bit(colour);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->pixels->bitsPerPixel, 24);
  EXPECT_EQ(rowOf(copy), (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255}));
  engine::freeImageItemAndData(copy);
  engine::freeImageItemAndData(colour);
}

}  // namespace print_images_test
}  // namespace
}  // namespace render
