// The image record: sizes and their limits, colour models, row packing,
// the grey table, pixel fetching and the palette free list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/raster_image.h"

namespace {
namespace raster_image_test {

using engine::ImageItem;

using Image = engine::ItemPtrOf<ImageItem>;

TEST(RasterImage, NewImageHasZeroedRowsAndItsColourModel) {
  Image image(engine::newRasterImage(10, 3, 1, 100, 0));
  ASSERT_TRUE(image);
  const auto& p = *image->pixels;
  EXPECT_EQ(p.colourModel, 0);
  // Ten one-bit pixels round up to two bytes, and three such rows make the six zero bytes below.
  EXPECT_EQ(p.bytesPerRow, 2);
  EXPECT_EQ(p.pixels, std::vector<uint8_t>(6, 0));
  EXPECT_FALSE(p.pixelsValid);
  image->pixels->pixels[1] = 0x3F;  // the last 6 samples come from padding bits
  // Unpacking works on whole bytes, so a row of 10 pixels writes 16 samples and a buffer of 10
  // would overflow. The filling of 9 shows that each sample is written.
  std::vector<uint8_t> samples(16, 9);
  ASSERT_TRUE(engine::readImageRowUnpacked(p, 0, samples.data()));
  EXPECT_EQ(samples, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));

  // The high byte of a depth names the colour model and the low byte the bits per pixel: 0x0508 is
  // model 5 with 8 bits. Without a high byte the bits decide, and 12 gives model 4.
  EXPECT_EQ(engine::colourModelOfDepth(0x0508), 5);
  EXPECT_EQ(engine::colourModelOfDepth(12), 4);
  Image palette(engine::newRasterImage(4, 1, 0x0508, 100, 2));
  EXPECT_EQ(palette->pixels->colourModel, 5);
  EXPECT_EQ(palette->pixels->bitsPerPixel, 8);
}

TEST(RasterImage, RowsLongerThanTheScanBufferAreRefusedBeforeAnyPixels) {
  // What counts is the unpacked row, at most 54,000 samples with padding bits included. At 24 bits
  // each pixel takes three, so 18,000 pixels just fit and 18,001 need 54,003.
  const struct { int width; int bits; bool usable; } cases[] = {
      {54000, 1, true},   // 6,750 bytes, 54,000 samples
      {54001, 1, false},  // 6,751 bytes unpack to 54,008 samples
      {54000, 2, true},  {54001, 2, false},  // 13,501 bytes unpack to 54,004
      {54000, 8, true},  {54001, 8, false},
      {18000, 24, true}, {18001, 24, false},
      {0, 8, false},     {60001, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.bits);
    Image image(engine::newRasterImage(c.width, 2, c.bits, 100, 2));
    EXPECT_EQ(image != nullptr, c.usable);
  }
}

TEST(RasterImage, PackingRoundTripsAndUnknownWidthsWriteNothing) {
  // The first sample sits in the highest bits. 0xB4 is 10110100, read as 2, 3, 1, 0 at two bits
  // and as 0xB, 0x4 at four.
  const std::vector<uint8_t> packed = {0xB4, 0x1F};
  const struct { int bits; std::vector<uint8_t> samples; } cases[] = {
      {1, {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
      {2, {2, 3, 1, 0, 0, 1, 3, 3}},
      {4, {0xB, 0x4, 0x1, 0xF}},
      {8, {0xB4, 0x1F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    std::vector<uint8_t> samples(c.samples.size());
    // The second argument counts packed bytes, not samples: two bytes give 16 samples at one bit
    // but two at eight.
    ASSERT_TRUE(engine::unpackPixelRow(c.bits, 2, packed.data(), samples.data()));
    EXPECT_EQ(samples, c.samples);
    std::vector<uint8_t> again(2);
    ASSERT_TRUE(engine::packPixelRow(c.bits, 2, samples.data(), again.data()));
    EXPECT_EQ(again, packed);
  }
  std::vector<uint8_t> out(4, 7);
  // Capturing has to start before the call, since the message is written during it. The filling of
  // 7 then shows that an unsupported width leaves the output untouched.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(engine::unpackPixelRow(3, 2, packed.data(), out.data()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "!Unsupported data width\n\n");
  EXPECT_EQ(out, std::vector<uint8_t>(4, 7));
}

TEST(RasterImage, PackBitsRowsStoreWholeRows) {
  Image image(engine::newRasterImage(4, 2, 8, 100, 2));
  // 0xFE is 254, and 257 - 254 = 3 copies; 0x00 announces 0 + 1 literal bytes. Together they fill
  // the four bytes of a row exactly.
  const std::vector<uint8_t> run = {0xFE, 0x41, 0x80, 0x00, 0x42};  // 3 x 0x41, no-op, one literal
  ASSERT_TRUE(engine::writeImageRowPackBits(*image->pixels, 1, run.data(), run.size()));
  EXPECT_EQ(image->pixels->pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0x41, 0x41, 0x41, 0x42}));
  // Rows count from 0, so row 2 of a picture two rows high is refused.
  EXPECT_FALSE(engine::writeImageRowPackBits(*image->pixels, 2, run.data(), run.size()));
}

TEST(RasterImage, GreyTableFollowsPhotometricAndToneFactor) {
  Image bits(engine::newRasterImage(2, 1, 1, 100, 0));
  bits->pixels->pixels = {0x40};  // samples 0, 1
  auto fetch = engine::getPixelFetcher(*bits->pixels);
  uint8_t rgb[3];
  auto table = engine::buildGreyTable(*bits);
  fetch(*bits->pixels, table, 0, 0, rgb);
  EXPECT_EQ(rgb[0], 255);  // photometric 0: sample 0 white
  fetch(*bits->pixels, table, 0, 1, rgb);
  EXPECT_EQ(rgb[0], 0);
  bits->pixels->photometric = 2;
  // The table is a snapshot of the photometric value and has to be built again after a change. The
  // fetcher does not depend on that value and is used on.
  table = engine::buildGreyTable(*bits);
  fetch(*bits->pixels, table, 0, 1, rgb);
  EXPECT_EQ(rgb[0], 255);

  Image grey(engine::newRasterImage(1, 1, 8, 100, 2));
  // Values are multiplied and then capped: 127 gives 254, while 128 would give 256 and stays at
  // 255.
  grey->toneFactor = 2.0f;
  table = engine::buildGreyTable(*grey);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 2);
  EXPECT_EQ(table[127], 254);
  EXPECT_EQ(table[128], 255);
  EXPECT_EQ(table[255], 255);

  // A model without a fetcher yields null, so a caller has to test the result before calling it.
  grey->pixels->colourModel = 7;
  EXPECT_EQ(engine::getPixelFetcher(*grey->pixels), nullptr);
}

TEST(RasterImage, PalettesAreRecycledByExactCountOnlyWhenNoPictureHoldsThem) {
  // Starts from an empty list, so that a palette left by another test can neither be handed out
  // here nor upset the count below.
  engine::freePaletteList();
  Image image(engine::newRasterImage(2, 1, 4 | 0x0500, 100, 2));
  image->pixels->palette = engine::takePalette(16);
  // A raw pointer on purpose: a shared one would count as another holder and keep the palette off
  // the free list.
  const engine::ImagePalette* first = image->pixels->palette.get();
  engine::freeImageData(*image->pixels);
  EXPECT_EQ(image->pixels->palette, nullptr);
  EXPECT_TRUE(image->pixels->pixels.empty());
  EXPECT_NE(engine::takePalette(15).get(), first);
  auto again = engine::takePalette(16);
  EXPECT_EQ(again.get(), first);

  // A palette another picture still holds (a crop) is never handed out again.
  image->pixels->palette = again;
  // Stands in for the crop as a further holder. Freeing the image drops just its own share, so the
  // list stays empty and the next request gets a different palette.
  auto heldByCrop = again;
  engine::freeImageData(*image->pixels);
  EXPECT_EQ(engine::freePaletteCount(), 0u);
  EXPECT_NE(engine::takePalette(16).get(), heldByCrop.get());
  engine::freePaletteList();
}

TEST(RasterImage, RgbImageFromAlignedRows) {
  // 3 x 2 pixels: rows of 12 bytes in the bitmap, 9 in the image.
  std::vector<uint8_t> rows(24);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i);
  Image image(engine::rgbImageFromDibRows(3, 2, rows.data()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels->bytesPerRow, 9);
  // Bytes 9 to 11 are the padding of the first row and are left out. Unlike the import of a whole
  // bitmap, this keeps the order of the rows and of the colours.
  EXPECT_EQ(image->pixels->pixels,
            (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(engine::rgbImageFromDibRows(3, 2, nullptr), nullptr);
}

}  // namespace raster_image_test
}  // namespace
