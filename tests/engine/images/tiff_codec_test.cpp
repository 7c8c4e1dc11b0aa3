// TIFF pictures made by Pillow at test time: whatever their kind and
// compression, the decoder gives the RGB pixels Pillow sees, the resolution
// the file states, and refuses files that are no TIFF picture or claim a
// size beyond the image limits.
#include "engine/images/tiff_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/loaded_files.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "tests/engine/images/released_image.h"

namespace {
namespace tiff_codec_test {

using engine::DecodedPicture;

class TiffCodec : public ::testing::Test {
 protected:
  void SetUp() override { dir = testkit::testScratchFolder("zoreza-tiff-"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string pillow(const std::string& program) const { return imagetest::runPillow(dir, program); }
  std::vector<int> pillowRgb(const std::string& name) const {
    return imagetest::numbers(
        pillow("im = Image.open('" + name + "').convert('RGB')\nfor p in im.getdata():\n  print(*p)"));
  }
  std::filesystem::path dir;
};

TEST_F(TiffCodec, EveryKindDecodesToPillowsRgbPixels) {
  pillow(
      "im = Image.new('RGB', (9, 4))\n"
      "im.putdata([((x * 37) % 256, (x * 91) % 256, (x * 13) % 256) for x in range(36)])\n"
      "im.save('rgb.tif')\n"
      "im.save('lzw.tif', compression='tiff_lzw', dpi=(300, 300))\n"
      "im.convert('L').save('grey.tif', compression='tiff_adobe_deflate')\n"
      "im.convert('1').save('bilevel.tif', compression='group4')\n"
      "im.convert('P', palette=Image.ADAPTIVE, colors=6).save('palette.tif', compression='packbits')\n"
      "im.convert('CMYK').save('cmyk.tif')\n");
  const struct {
    const char* name;
    int32_t resolution;
  } cases[] = {{"rgb.tif", 100},  {"lzw.tif", 300},     {"grey.tif", 100},
               {"bilevel.tif", 100}, {"palette.tif", 100}, {"cmyk.tif", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::readFileBytes(path(c.name), bytes));
    DecodedPicture picture;
    int32_t resolution = 0;
    platform::StatusWord status;
    ASSERT_TRUE(engine::decodeTiffBytes(bytes.data(), bytes.size(), picture, resolution, status));
    EXPECT_TRUE(status.isBlank());
    EXPECT_EQ(picture.width, 9);
    EXPECT_EQ(picture.height, 4);
    EXPECT_EQ(picture.colourModel, 4);
    EXPECT_EQ(picture.bitsPerPixel, 24);
    EXPECT_EQ(resolution, c.resolution);
    const std::vector<int> expected = pillowRgb(c.name);
    std::vector<int> got;
    for (int32_t row = 0; row < picture.height; ++row)
      for (int32_t k = 0; k < picture.width * 3; ++k)
        got.push_back(picture.pixels[static_cast<size_t>(row * picture.bytesPerRow + k)]);
    if (std::string(c.name) == "cmyk.tif") {
      // CMYK reaches RGB by two different formulas; they agree within rounding.
      ASSERT_EQ(got.size(), expected.size());
      for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 2) << k;
    } else {
      EXPECT_EQ(got, expected);
    }
  }
}

TEST_F(TiffCodec, FilesThatAreNoUsablePictureAreRefused) {
  pillow(
      "Image.new('RGB', (40, 30), (200, 10, 10)).save('whole.tif', compression='tiff_lzw')\n"
      "data = open('whole.tif', 'rb').read()\n"
      "open('cut.tif', 'wb').write(data[:60])\n"
      "Image.new('L', (20000, 1)).save('wide.tif')\n");
  std::vector<uint8_t> garbage(200, 0x5A);
  // A header that names a first directory far beyond the bytes.
  std::vector<uint8_t> dangling = {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x0F};
  std::vector<uint8_t> cut, wide;
  ASSERT_TRUE(engine::readFileBytes(path("cut.tif"), cut));
  ASSERT_TRUE(engine::readFileBytes(path("wide.tif"), wide));
  const struct {
    const char* what;
    const std::vector<uint8_t>* bytes;
  } cases[] = {{"no TIFF at all", &garbage},
               {"a directory beyond the bytes", &dangling},
               {"cut short", &cut},
               {"rows wider than the scan buffer", &wide}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedPicture picture;
    int32_t resolution = 0;
    platform::StatusWord status;
    EXPECT_FALSE(engine::decodeTiffBytes(c.bytes->data(), c.bytes->size(), picture, resolution, status));
    EXPECT_EQ(std::string(status.text.data(), 6), "TIFFIL");
    EXPECT_TRUE(picture.pixels.empty());
  }
  platform::StatusWord status;
  EXPECT_EQ(engine::readTiffFile(path("missing.tif"), status), nullptr);
  EXPECT_EQ(std::string(status.text.data(), 6), "TIFFIL");
}

TEST_F(TiffCodec, AFileBecomesAnImageSizedByItsResolution) {
  pillow("Image.new('RGB', (60, 30), (1, 2, 3)).save('scan.tif', dpi=(150, 150))\n");
  platform::StatusWord status;
  imagetest::ReleasedImage image(engine::readTiffFile(path("scan.tif"), status));
  ASSERT_TRUE(image);
  EXPECT_TRUE(status.isBlank());
  const engine::ImagePixels& p = *image->pixels;
  EXPECT_TRUE(p.pixelsValid);
  EXPECT_EQ(p.resolution, 150);
  EXPECT_EQ(p.storedKind, 2);
  EXPECT_EQ(p.pixels[0], 1);
  EXPECT_EQ(p.pixels[2], 3);
  // 60 pixels at 150 per inch are 10.16 mm wide, 30 are 5.08 mm high.
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const auto& corner : image->corners) {
    xmin = std::min(xmin, corner.x), xmax = std::max(xmax, corner.x);
    ymin = std::min(ymin, corner.y), ymax = std::max(ymax, corner.y);
  }
  EXPECT_NEAR(xmax - xmin, 10.16f, testkit::kChainedTolerance);
  EXPECT_NEAR(ymax - ymin, 5.08f, testkit::kChainedTolerance);
}

// Whether the TIFF library comes in with the first picture to decode and
// not before; the picture, a header without directory entries, is refused.
bool firstPictureLoadsTheLibrary() {
  const bool before = testkit::isFileMapped("/libtiff.so.");
  const uint8_t header[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  engine::DecodedPicture picture;
  int32_t resolution = 0;
  platform::StatusWord status;
  const bool decoded = engine::decodeTiffBytes(header, sizeof header, picture, resolution, status);
  return !before && !decoded && std::string(status.text.data(), 6) == "TIFFIL" && resolution == 100 &&
         testkit::isFileMapped("/libtiff.so.");
}

// The TIFF library is not loaded with the engine (asked in a process of its
// own, where no other test has decoded a picture).
TEST(TiffCodecDeathTest, TheLibraryIsLoadedByTheFirstPicture) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(firstPictureLoadsTheLibrary() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace tiff_codec_test
}  // namespace
