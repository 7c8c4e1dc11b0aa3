/*
 * Checks the expansion of PackBits rows on short byte strings, and the PNG and JPEG decoders on
 * files that libpng and libjpeg encode in memory. makePng and makeJpeg return a whole file as a
 * byte vector, which the tests hand to the decoders before looking at the picture's fields and the
 * status word. The failure cases start from the same kind of files and cut them short or overwrite
 * header bytes. Nothing is written to disk, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "engine/images/image_codecs.h"
#include "engine/images/packbits.h"

namespace {
namespace images_test {

using engine::decodePackBitsRow;

// A header of 0 to 127 copies that many bytes plus one, 128 does nothing, and a higher one repeats
// the next byte 257 minus header times: 0xFE is 254 and gives 3.
TEST(PackBits, LiteralRunsRepeatsAndNoOps) {
  // 2 literal bytes, a no-op header, a run of 3 x 0x7F.
  const std::vector<uint8_t> in = {0x01, 0xAA, 0xBB, 0x80, 0xFE, 0x7F};
  std::vector<uint8_t> out(5, 0);
  // The third argument is the room in the row, the fourth the number of bytes wanted; the result
  // is the number written.
  EXPECT_EQ(decodePackBitsRow(in.data(), in.size(), out.size(), 5, out.data()), 5u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xAA, 0xBB, 0x7F, 0x7F, 0x7F}));
}

TEST(PackBits, NeverWritesPastLimitNorReadsPastInput) {
  // A run of 128 bytes into a row of 4, then a literal header whose bytes are missing.
  const std::vector<uint8_t> in = {0x81, 0x11};
  std::vector<uint8_t> out(8, 0xEE);
  EXPECT_EQ(decodePackBitsRow(in.data(), in.size(), 4, 4, out.data()), 4u);
  EXPECT_EQ(out[3], 0x11);
  EXPECT_EQ(out[4], 0xEE);
  const std::vector<uint8_t> truncated = {0x05, 0x01, 0x02};  // asks for 6 literal bytes
  std::fill(out.begin(), out.end(), 0);
  // Two of the six literal bytes exist; they are kept and the count reports them.
  EXPECT_EQ(decodePackBitsRow(truncated.data(), truncated.size(), 8, 6, out.data()), 2u);
  const std::vector<uint8_t> dangling = {0xFD};  // repeat header without its byte
  EXPECT_EQ(decodePackBitsRow(dangling.data(), dangling.size(), 8, 4, out.data()), 0u);
}

TEST(PackBits, StopsAtRequestedTotal) {
  // Two literal runs of one byte each. With a total of 1 the second run is not expanded, although
  // the row has room for 4.
  const std::vector<uint8_t> in = {0x00, 0x01, 0x00, 0x02};
  std::vector<uint8_t> out(4, 0);
  EXPECT_EQ(decodePackBitsRow(in.data(), in.size(), 4, 1, out.data()), 1u);
  EXPECT_EQ(out[1], 0);
}

// ---- codecs: pictures made with the libraries themselves ----

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  // libpng hands back the vector registered in makePng and delivers the file in many pieces, so
  // each is appended.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// A vector has nothing to flush, but the function must be given: without one libpng falls back to
// a default that treats the io pointer as a FILE.
void pngFlush(png_structp) {}

// The rows come already packed, h of them with equal length, since the stride is found by dividing
// the total size by h.
std::vector<uint8_t> makePng(int w, int h, int colourType, int depth,
                             const std::vector<uint8_t>& rows, int paletteCount = 0) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, pngWrite, pngFlush);
  png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(paletteCount);
  // Entry i is (10i, 20i, i) cut to a byte; green wraps from entry 13 on, where 260 becomes 4.
  for (int i = 0; i < paletteCount; ++i) palette[i] = {uint8_t(i * 10), uint8_t(i * 20), uint8_t(i)};
  // The palette chunk goes out with png_write_info, so it has to be set before that call.
  if (paletteCount) png_set_PLTE(png, info, palette.data(), paletteCount);
  png_write_info(png, info);
  const size_t stride = rows.size() / h;
  for (int r = 0; r < h; ++r) png_write_row(png, const_cast<uint8_t*>(rows.data() + r * stride));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Encodes a picture whose samples are all 200. A flat picture survives the lossy coding almost
// unchanged, so a narrow tolerance is enough when it is decoded.
std::vector<uint8_t> makeJpeg(int w, int h, int comps) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // libjpeg reports through this handler, so it must be in place before the compressor is created.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = comps;
  c.in_color_space = comps == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, which is why that is set first.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(w * comps, 200);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // The size is final only after jpeg_finish_compress. The block was allocated by the library but
  // belongs to the caller: destroying the compressor does not free it.
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

TEST(ImageCodecs, PngColourModelsByTypeAndDepth) {
  // type, depth and palette describe the file, the other fields the decoded picture. The two can
  // differ: 2-bit palette indices are widened to one a byte (model 6), while 4-bit ones stay
  // packed (model 5).
  struct Case {
    int type, depth, palette;
    uint16_t model;
    int16_t bits, photometric;
  } cases[] = {
      {PNG_COLOR_TYPE_GRAY, 1, 0, 0, 1, 0},
      {PNG_COLOR_TYPE_GRAY, 2, 0, 1, 2, 2},
      {PNG_COLOR_TYPE_GRAY, 8, 0, 3, 8, 2},
      {PNG_COLOR_TYPE_RGB, 8, 0, 4, 24, 2},
      {PNG_COLOR_TYPE_PALETTE, 2, 4, 6, 8, 2},
      {PNG_COLOR_TYPE_PALETTE, 4, 16, 5, 4, 2},
  };
  for (const Case& c : cases) {
    const int w = 10, h = 3;
    const int channels = c.type == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const size_t stride = (w * c.depth * channels + 7) / 8;
    // 0x55 reads as index 1 at two bits and index 5 at four, both inside their palettes.
    std::vector<uint8_t> rows(stride * h, 0x55);
    auto bytes = makePng(w, h, c.type, c.depth, rows, c.palette);
    engine::DecodedPicture pic;
    platform::StatusWord st;
    ASSERT_TRUE(engine::decodePngBytes(bytes.data(), bytes.size(), pic, st)) << c.type << "/" << c.depth;
    EXPECT_TRUE(st.isBlank());
    EXPECT_EQ(pic.colourModel, c.model);
    EXPECT_EQ(pic.bitsPerPixel, c.bits);
    EXPECT_EQ(pic.photometric, c.photometric);
    // Decoded rows are rounded up to whole bytes only: ten 2-bit pixels are 20 bits and take 3
    // bytes.
    EXPECT_EQ(pic.bytesPerRow, (w * c.bits + 7) / 8);
    EXPECT_EQ(pic.palette.size(), static_cast<size_t>(c.palette));
    EXPECT_EQ(pic.pixels.size(), static_cast<size_t>(pic.bytesPerRow * h));
  }
}

TEST(ImageCodecs, PaletteEntriesSitInTheHighByte) {
  std::vector<uint8_t> rows(2 * 2, 1);
  auto bytes = makePng(2, 2, PNG_COLOR_TYPE_PALETTE, 8, rows, 3);
  engine::DecodedPicture pic;
  platform::StatusWord st;
  ASSERT_TRUE(engine::decodePngBytes(bytes.data(), bytes.size(), pic, st));
  // Entry 2 was written as (20, 40, 2); the decoder stores each 8-bit value times 256.
  EXPECT_EQ(pic.palette[2][0], 20 << 8);
  EXPECT_EQ(pic.palette[2][1], 40 << 8);
  EXPECT_EQ(pic.palette[2][2], 2 << 8);
}

TEST(ImageCodecs, JpegGreyAndColour) {
  for (int comps : {1, 3}) {
    // 17 x 5 is no multiple of the 8 x 8 JPEG block, so the decoder has to report the true size,
    // not the padded one.
    auto bytes = makeJpeg(17, 5, comps);
    engine::DecodedPicture pic;
    platform::StatusWord st;
    ASSERT_TRUE(engine::decodeJpegBytes(bytes.data(), bytes.size(), pic, st));
    EXPECT_EQ(pic.width, 17);
    EXPECT_EQ(pic.height, 5);
    EXPECT_EQ(pic.colourModel, comps == 1 ? 3 : 4);
    EXPECT_EQ(pic.photometric, 2);
    EXPECT_NEAR(pic.pixels[0], 200, 3);
  }
}

TEST(ImageCodecs, CorruptOrTruncatedDataFailsWithStatus) {
  auto jpeg = makeJpeg(8, 8, 3);
  auto png = makePng(4, 4, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(16, 9));
  engine::DecodedPicture pic;
  platform::StatusWord st;
  const std::vector<uint8_t> junk(40, 0x42);
  EXPECT_FALSE(engine::decodeJpegBytes(junk.data(), junk.size(), pic, st));
  EXPECT_EQ(st, "JPGERR");
  EXPECT_FALSE(engine::decodePngBytes(junk.data(), junk.size(), pic, st));
  EXPECT_EQ(st, "PNGERR");
  EXPECT_FALSE(engine::decodePngBytes(png.data(), png.size() / 2, pic, st));
  EXPECT_EQ(st, "PNGERR");
  // A header that claims a picture far larger than memory should hold.
  auto hugePng = makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(3, 0));
  // Big-endian, as PNG stores its numbers. At three bytes a pixel, 60000 x 60000 comes to 10.8
  // billion bytes.
  const uint8_t side[4] = {0x00, 0x00, 0xEA, 0x60};  // 60000
  // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type.
  std::copy(side, side + 4, hugePng.begin() + 16);    // IHDR width
  std::copy(side, side + 4, hugePng.begin() + 20);    // IHDR height
  // The checksum is made to match the new sizes, otherwise the file would fail as damaged before
  // its dimensions mattered. It covers 4 type bytes and 13 data bytes, and is stored at 12 + 17 =
  // 29.
  const uLong crc = crc32(0, hugePng.data() + 12, 17);  // chunk type and data
  for (int i = 0; i < 4; ++i) hugePng[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  EXPECT_FALSE(engine::decodePngBytes(hugePng.data(), hugePng.size(), pic, st));
  EXPECT_EQ(st, "PNGERR");
  // A JPEG cut short decodes what is there (the library pads) or fails; it never reads past.
  engine::decodeJpegBytes(jpeg.data(), 30, pic, st);
  EXPECT_FALSE(engine::decodeJpegBytes(nullptr, 0, pic, st));
}

}  // namespace images_test
}  // namespace
