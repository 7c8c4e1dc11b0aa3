#include <png.h>

#include "engine/images/raster_image.h"
#include "stream_fixture.h"
#include "testkit/expect_geometry.h"

namespace streamtest {
namespace {
namespace stored_images_test {

using testkit::ImageRecordSpec;
using testkit::ItemStreamBuilder;
using testkit::RecordBytes;
using Rows = std::vector<std::vector<std::uint8_t>>;

// A PackBits row that copies its bytes literally.
std::vector<std::uint8_t> literal(std::vector<std::uint8_t> bytes) {
  bytes.insert(bytes.begin(), static_cast<std::uint8_t>(bytes.size() - 1));
  return bytes;
}

ImageRecordSpec grey(int width, int height, int shared = 0) {
  ImageRecordSpec s;
  s.width = width;
  s.height = height;
  s.depth = 8;
  s.sharedNumber = shared;
  return s;
}

const std::vector<std::uint8_t>& pixelsOf(engine::Item* item) {
  return static_cast<engine::ImageItem*>(item)->pixels->pixels;
}

TEST_F(StreamTest, EqualImagesShareOnePictureAndTheirBlocksArePassedOver) {
  ItemStreamBuilder b;
  b.counted(213, RecordBytes{}.u8(0).f32(20).f32(10), "logo");
  b.imageRecord(218, grey(2, 2));
  b.counted(213, RecordBytes{}.u8(0).f32(20).f32(10), "logo");
  b.imageRecord(218, grey(2, 2));
  b.imageRecord(218, grey(2, 2));  // no name: a picture of its own
  const Rows rows{literal({1, 2}), literal({3, 4})};
  const Rows other{literal({9, 9}), literal({8, 8})};
  readWorkspace({b.section(), testkit::piecesSection(16, {testkit::imageRowsBlock(rows),
                                                          testkit::imageRowsBlock(rows),
                                                          testkit::imageRowsBlock(other)})});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 3u);
  auto& first = item<engine::ImageItem>(0);
  auto& second = item<engine::ImageItem>(1);
  EXPECT_EQ(first.pixels, second.pixels);
  EXPECT_EQ(pixelsOf(items[0]), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(engine::stringToStd(second.name), "logo");
  EXPECT_NE(item<engine::ImageItem>(2).pixels, first.pixels);
  EXPECT_EQ(pixelsOf(items[2]), (std::vector<std::uint8_t>{9, 9, 8, 8}));
  EXPECT_EQ(state->imageCount, 3);
  EXPECT_EQ(engine::matchedImageCount(), 1u);
  // Without a crop record the crop spans the image size.
  EXPECT_EQ(first.sourceWindow, (std::array<float, 4>{0, 20, 0, 10}));
  EXPECT_TRUE(first.name != nullptr);
}

TEST_F(StreamTest, ASharedImageNumberNamesAnImageReadBeforeWithoutConsumingData) {
  ItemStreamBuilder b;
  for (int i = 0; i < 3; ++i) b.imageRecord(218, grey(1, 1));
  b.imageRecord(218, grey(1, 1, 3));
  b.imageRecord(218, grey(1, 1));
  std::vector<testkit::Piece> blocks;
  for (std::uint8_t v : {10, 20, 30, 40}) blocks.push_back(testkit::imageRowsBlock({literal({v})}));
  // Equal blocks would be shared by content: give each image its own value.
  readWorkspace({b.section(), testkit::piecesSection(16, blocks)});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(item<engine::ImageItem>(3).pixels, item<engine::ImageItem>(2).pixels);
  EXPECT_EQ(pixelsOf(items[4]), std::vector<std::uint8_t>{40});
}

TEST_F(StreamTest, ColourRowsStoredComplementedAreInvertedOnReading) {
  ImageRecordSpec rgb = grey(1, 2);
  rgb.depth = 24;
  rgb.encoding = 0;
  ItemStreamBuilder b;
  b.imageRecord(218, rgb);
  readWorkspace({b.section(), testkit::piecesSection(16, {testkit::imageRowsBlock({{0, 0x0F, 0xFF}, {1, 2, 3}})})});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 1u);
  const auto& p = *item<engine::ImageItem>(0).pixels;
  EXPECT_EQ(p.photometric, 2);
  EXPECT_EQ(p.colourModel, 4);
  EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{0xFF, 0xF0, 0x00, 0xFE, 0xFD, 0xFC}));
}

TEST_F(StreamTest, PalettesOfFourBitImagesHaveSixteenEntriesBeforeKind1005) {
  ImageRecordSpec pal = grey(2, 1);
  pal.depth = 0x0504;  // colour model 5, 4 bits
  std::vector<std::array<std::uint16_t, 3>> entries(16);
  for (int i = 0; i < 16; ++i) entries[i] = {static_cast<std::uint16_t>(i << 8), 0, 0xFF00};
  for (std::int16_t kind : {1004, 1100}) {
    restart();
    ItemStreamBuilder b(kind);
    b.imageRecord(218, pal);
    readWorkspace({b.section(), testkit::piecesSection(16, {testkit::imageRowsBlock({literal({0x12})}),
                                                            testkit::paletteBlock(entries, kind >= 1005)})},
                  kind);
    ASSERT_EQ(status(), "") << kind;
    ASSERT_EQ(items.size(), 1u);
    const auto& p = *item<engine::ImageItem>(0).pixels;
    ASSERT_TRUE(p.palette);
    ASSERT_EQ(p.palette->entries.size(), 16u);
    EXPECT_EQ(p.palette->entries[15][0], 15 << 8);
    EXPECT_EQ(p.pixels, std::vector<std::uint8_t>{0x12});
  }
}

TEST_F(StreamTest, ARowLengthWordThatWouldStraddleAPageStartsOnTheNext) {
  const int width = 4;
  ItemStreamBuilder b;
  b.imageRecord(218, grey(width, 2));
  // The first row entry ends at offset 1023, so the second length word
  // cannot fit and starts on the next page.
  testkit::Piece rows = [](testkit::IcodeWriter& w) {
    const int offset = w.position() % 1024;
    std::vector<std::uint8_t> first = literal({1, 2, 3, 4});
    first.resize(static_cast<size_t>(1021 - offset), 0xEE);  // trailing bytes no row needs
    w.placeRecord(RecordBytes{}.i16(static_cast<int>(first.size())).bytes);
    w.placeRun(first);
    EXPECT_EQ(w.position() % 1024, 1023);
    const auto second = literal({5, 6, 7, 8});
    w.placeRecord(RecordBytes{}.i16(static_cast<int>(second.size())).bytes);
    w.placeRun(second);
  };
  readWorkspace({b.section(), testkit::piecesSection(16, {rows})});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(pixelsOf(items[0]), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(StreamTest, PackedRowsNeverSpillIntoTheNextRowNorPastTheirSection) {
  ItemStreamBuilder b;
  b.imageRecord(218, grey(2, 2));
  // Row 0 asks for 128 copies of 0xFF; row 1 is two zeros.
  readWorkspace({b.section(), testkit::piecesSection(16, {testkit::imageRowsBlock({{0x81, 0xFF}, literal({0, 0})})})});
  ASSERT_EQ(status(), "");
  EXPECT_EQ(pixelsOf(items[0]), (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0}));

  // A row length that runs past the image data.
  restart();
  ItemStreamBuilder cut;
  cut.imageRecord(218, grey(2, 1));
  readWorkspace({cut.section(), testkit::piecesSection(16, {[](testkit::IcodeWriter& w) {
                                                             w.placeRecord(RecordBytes{}.i16(3000).bytes);
                                                             w.placeRun(std::vector<std::uint8_t>{1, 0, 0});
                                                           }})});
  EXPECT_EQ(status(), "NICODW");
}

// A small PNG file image.
std::vector<std::uint8_t> smallPng() {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), d, d + n);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, 3, 2, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::uint8_t row[3] = {7, 8, 9};
  png_write_row(png, row);
  png_write_row(png, row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST_F(StreamTest, CompressedImageDataIsKeptAndDecoded) {
  const auto png = smallPng();
  ImageRecordSpec s = grey(3, 2);
  s.storageKind = 2;
  s.storedSize = static_cast<std::int32_t>(png.size());
  ItemStreamBuilder b;
  b.imageRecord(218, s).imageRecord(218, s);
  readWorkspace({b.section(), testkit::piecesSection(16, {testkit::compressedImageBlock(png),
                                                          testkit::compressedImageBlock(png)})});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 2u);
  auto& image = item<engine::ImageItem>(0);
  EXPECT_EQ(image.mode, 3);  // compressed data without a mode of its own
  EXPECT_EQ(image.pixels->storedData, png);
  EXPECT_TRUE(image.pixels->pixelsValid);
  EXPECT_EQ(image.pixels->pixels, (std::vector<std::uint8_t>{7, 8, 9, 7, 8, 9}));
  EXPECT_EQ(item<engine::ImageItem>(1).pixels, image.pixels);  // equal bytes: one picture
}

TEST_F(StreamTest, OlderFilesKeepImageBlocksInTheStream) {
  for (bool skip : {false, true}) {
    restart();
    ImageRecordSpec s = grey(2, 1);
    s.a = s.b = s.c = s.d = 0.001f;
    ItemStreamBuilder b(1002);
    b.imageRecord(218, s).piece(testkit::imageRowsBlock({literal({5, 6})})).lineTo(1, 1);
    ASSERT_TRUE(open(testkit::writeWorkspace({b.section()}, 1002), skip));
    readItems();
    ASSERT_EQ(status(), "") << skip;
    ASSERT_EQ(items.size(), skip ? 1u : 2u);
    EXPECT_EQ(items.back()->kind, engine::ItemKind::Line);
    EXPECT_EQ(items.back()->number, 100);  // a skipped image still takes its number
    if (!skip) {
      auto& image = item<engine::ImageItem>(0);
      EXPECT_EQ(pixelsOf(items[0]), (std::vector<std::uint8_t>{5, 6}));
      // A placement too small to use becomes the unit matrix's diagonal.
      EXPECT_FLOAT_EQ(image.placement.a, 1.0f);
      EXPECT_FLOAT_EQ(image.placement.b, 0.001f);
      EXPECT_FLOAT_EQ(image.placement.d, 1.0f);
      EXPECT_NEAR(image.corners[1].x, 25.4f / 100 * 2,
                  testkit::kChainedTolerance);  // corners from size and resolution
    }
  }
}

TEST_F(StreamTest, AnImageRecordEndingTheFileAtAPageEnd) {
  ItemStreamBuilder b;
  b.fillTo(1024 - 78).imageRecord(218, grey(1, 1));  // 78 bytes up to the page end
  readWorkspace({testkit::piecesSection(16, {testkit::imageRowsBlock({literal({4})})}), b.section()});
  EXPECT_EQ(status(), "");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(stream->data.size() % 1024, 0u);
  EXPECT_EQ(static_cast<std::int64_t>(state->streamEnd), static_cast<std::int64_t>(stream->data.size()) + 1024);
  EXPECT_EQ(pixelsOf(items[0]), std::vector<std::uint8_t>{4});
}

TEST_F(StreamTest, AnImageTooLargeForMemoryIsRefused) {
  ImageRecordSpec huge = grey(18000, 30000);
  huge.depth = 24;  // 54000 bytes a row, 1.6 GB in all
  ItemStreamBuilder b;
  b.imageRecord(218, huge);
  readWorkspace({b.section(), testkit::piecesSection(16, {testkit::imageRowsBlock({{1, 2, 3}})})});
  EXPECT_EQ(status(), "NICODW");
  EXPECT_TRUE(items.empty());
}

TEST_F(StreamTest, TheOldestImageRecordsHaveScaleOne) {
  ItemStreamBuilder b(1000);
  ImageRecordSpec s = grey(1, 1);
  s.scale = 5.0f;  // not stored at this kind
  b.imageRecord(247, s).piece(testkit::imageRowsBlock({literal({3})}));
  readWorkspace({b.section()}, 1000);
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(item<engine::ImageItem>(0).scaleValue, 1.0f);
  EXPECT_EQ(pixelsOf(items[0]), std::vector<std::uint8_t>{3});
}

}  // namespace stored_images_test
}  // namespace
}  // namespace streamtest

namespace streamtest {
namespace {
namespace stored_images_test {

// Pixel memory follows the rows a file holds: an image record may claim a
// large picture, but the memory for it is taken only as its rows are read,
// and a file cannot make the reader hold more than its stored bytes can
// give.
TEST_F(StreamTest, ImageRecordsTakePixelMemoryOnlyForTheirStoredRows) {
  // Pictures of 240 MB each whose rows end at once: refused, where each
  // record used to take its full size before any row was read.
  ItemStreamBuilder b;
  for (int i = 0; i < 2; ++i) b.imageRecord(218, grey(30000, 8000));
  std::vector<testkit::Piece> blocks(2, testkit::imageRowsBlock({{}}));
  readWorkspace({b.section(), testkit::piecesSection(16, blocks)});
  EXPECT_EQ(status(), "NICODW");
  EXPECT_LE(state->pixelBytes, engine::kFreePixelBytes);

  // A small picture whose rows end early keeps the rest zero.
  restart();
  ItemStreamBuilder small;
  small.imageRecord(218, grey(2, 3));
  readWorkspace({small.section(), testkit::piecesSection(16, {testkit::imageRowsBlock({literal({7, 8}), {}})})});
  ASSERT_EQ(status(), "");
  EXPECT_EQ(pixelsOf(items[0]), (std::vector<std::uint8_t>{7, 8, 0, 0, 0, 0}));

  // A large picture whose packed rows are all there is read whole.
  restart();
  const int width = 4800, height = 4000;  // 19.2 MB, past the allowance
  std::vector<std::uint8_t> row;
  for (int left = width; left > 0; left -= 128) {
    row.push_back(static_cast<std::uint8_t>(257 - std::min(left, 128)));
    row.push_back(0x5A);
  }
  ItemStreamBuilder large;
  large.imageRecord(218, grey(width, height));
  readWorkspace({large.section(), testkit::piecesSection(16, {testkit::imageRowsBlock(Rows(height, row))})});
  ASSERT_EQ(status(), "");
  const auto& pixels = pixelsOf(items[0]);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
  EXPECT_EQ(pixels.back(), 0x5A);
  EXPECT_EQ(state->pixelBytes, static_cast<std::int64_t>(width) * height);
}

}  // namespace stored_images_test
}  // namespace
}  // namespace streamtest
