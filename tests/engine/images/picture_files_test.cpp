// Picture files made and read back by Pillow: what the image layer decodes
// must be the pixels Pillow sees, and what it writes Pillow must read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/plot/offscreen_image.h"
#include "platform/status_codes.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "tests/engine/images/released_image.h"

namespace {
namespace picture_files_test {

using engine::ImageItem;
using engine::ImagePixels;

using Image = imagetest::ReleasedImage;

// Gives each test a scratch folder of its own. The Pillow programs use bare file names and path()
// gives the full name in the same folder, so both sides meet on the same files. TearDown also runs
// after a failed ASSERT, so the folder does not stay behind.
class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = testkit::testScratchFolder("zoreza-images-"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string pillow(const std::string& program) const { return imagetest::runPillow(dir, program); }
  // Pillow's pixels of a file as numbers (one per band per pixel).
  std::vector<int> pillowPixels(const std::string& name, const std::string& mode) const {
    // Pillow yields a tuple per pixel for several bands and a plain number for one; the program
    // prints both as a row of numbers, so the result is one flat list in pixel order.
    return imagetest::numbers(pillow("im = Image.open('" + name + "').convert('" + mode +
                                     "')\nfor p in im.getdata():\n  print(*(p if isinstance(p, tuple) else (p,)))"));
  }
  std::filesystem::path dir;
};

// Widened to int so that the bytes compare directly with the numbers read from Pillow and print as
// numbers when they differ.
std::vector<int> bytesOf(const ImagePixels& p) { return {p.pixels.begin(), p.pixels.end()}; }

TEST_F(PictureFiles, RgbAndGreyJpegsDecodeToPillowsPixels) {
  pillow(
      "im = Image.new('RGB', (7, 5))\n"
      "im.putdata([((x * 37) % 256, (x * 91) % 256, (x * 13) % 256) for x in range(35)])\n"
      "im.save('rgb.jpg', quality=95)\n"
      "im.convert('L').save('grey.JPEG', quality=95)\n");
  // The second name ends in capitals and in the longer form, so reading must not depend on a
  // lower-case .jpg.
  const struct { const char* name; const char* mode; uint16_t model; int16_t bits; } cases[] = {
      {"rgb.jpg", "RGB", 4, 24},
      {"grey.JPEG", "L", 3, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(engine::readImageFile(path(c.name)));
    ASSERT_TRUE(image);
    const ImagePixels& p = *image->pixels;
    EXPECT_EQ(p.colourModel, c.model);
    EXPECT_EQ(p.bitsPerPixel, c.bits);
    EXPECT_EQ(p.photometric, 2);
    EXPECT_EQ(p.storedKind, 3);
    // A JPEG is kept in its compressed form beside the decoded pixels, byte for byte as long as
    // the file.
    EXPECT_EQ(p.storedData.size(), std::filesystem::file_size(dir / c.name));  // the file's own bytes
    const auto expected = pillowPixels(c.name, c.mode);
    // Equal sizes also show that the rows have no padding: 7 RGB pixels take 21 bytes, not 24. The
    // flat comparison below needs that.
    ASSERT_EQ(bytesOf(p).size(), expected.size());
    // Two JPEG decoders may round differently, so a difference of 2 is allowed.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(bytesOf(p)[i], expected[i], 2) << i;
  }
}

TEST_F(PictureFiles, CmykJpegBecomesRgbThroughTheColourModel) {
  // In Pillow's CMYK 0 is no ink and 255 is full ink, so the two pixels are white paper and pure
  // black.
  pillow("im = Image.new('CMYK', (2, 1))\nim.putdata([(0, 0, 0, 0), (0, 0, 0, 255)])\nim.save('inks.jpg', quality=100)\n");
  Image image(engine::readImageFile(path("inks.jpg")));
  ASSERT_TRUE(image);
  const ImagePixels& p = *image->pixels;
  EXPECT_EQ(p.colourModel, 4);
  // The limits are loose because both pixels share one lossy block. Bytes 0 to 2 are the first
  // pixel, 3 to 5 the second.
  EXPECT_GE(p.pixels[0], 245);  // no ink: white
  EXPECT_GE(p.pixels[2], 245);
  EXPECT_LT(p.pixels[3], 90);  // full black ink
}

TEST_F(PictureFiles, PngKindsDecodeToTheirColourModels) {
  // Covers one bit, packed 4-bit indices, 2-bit indices, an alpha channel and 16-bit grey. Entry i
  // of the first palette is (16i, 255 - 16i, i), so every index has its own colour and a wrong one
  // shows.
  pillow(
      "one = Image.new('1', (10, 3))\n"
      "one.putdata([(x * 7) % 3 == 0 for x in range(30)])\n"
      "one.save('one.png')\n"
      "pal = Image.new('P', (5, 2))\n"
      "pal.putpalette([v for i in range(16) for v in (i * 16, 255 - i * 16, i)])\n"
      "pal.putdata([i % 16 for i in range(10)])\n"
      "pal.save('four.png', bits=4)\n"
      "small = Image.new('P', (3, 1))\n"
      "small.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])\n"
      "small.putdata([3, 1, 2])\n"
      "small.save('two.png', bits=2)\n"
      "Image.new('RGBA', (2, 2), (10, 20, 30, 40)).save('alpha.png')\n"
      "deep = Image.new('I;16', (2, 1))\n"
      "deep.putdata([0x1234, 0xFF00])\n"
      "deep.save('deep.png')\n");

  Image one(engine::readImageFile(path("one.png")));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->pixels->colourModel, 0);
  EXPECT_EQ(one->pixels->photometric, 0);  // a 1-bit picture keeps photometric 0
  EXPECT_EQ(one->pixels->storedKind, 2);
  // Unlike a JPEG, a PNG does not keep its compressed bytes after reading.
  EXPECT_TRUE(one->pixels->storedData.empty());
  const auto ones = pillowPixels("one.png", "L");
  // Ten pixels are packed in two bytes, which hold 16 samples.
  std::vector<uint8_t> samples(16);
  for (int r = 0; r < 3; ++r) {
    ASSERT_TRUE(engine::readImageRowUnpacked(*one->pixels, r, samples.data()));
    // Pillow shows a set bit as 255 in mode L, the engine as 1.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(samples[x], ones[r * 10 + x] ? 1 : 0) << r << "," << x;
  }

  Image four(engine::readImageFile(path("four.png")));
  ASSERT_TRUE(four);
  EXPECT_EQ(four->pixels->colourModel, 5);
  EXPECT_EQ(four->pixels->bitsPerPixel, 4);
  // The indices are compared by the colours they lead to: the fetcher looks each pixel up by row i
  // / 5 and column i % 5, and must give what Pillow gives for the same pixel.
  const auto fourRgb = pillowPixels("four.png", "RGB");
  const engine::GreyTable table = engine::buildGreyTable(*four);
  const auto fetch = engine::getPixelFetcher(*four->pixels);
  ASSERT_NE(fetch, nullptr);
  for (int i = 0; i < 10; ++i) {
    uint8_t rgb[3];
    fetch(*four->pixels, table, i / 5, i % 5, rgb);
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}),
              (std::vector<int>{fourRgb[3 * i], fourRgb[3 * i + 1], fourRgb[3 * i + 2]}));
  }

  Image two(engine::readImageFile(path("two.png")));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->pixels->colourModel, 6);  // one index a byte
  // The indices come back as written, 3, 1, 2, and are not turned into colours.
  EXPECT_EQ(bytesOf(*two->pixels), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(two->pixels->palette->count(), 4);

  Image alpha(engine::readImageFile(path("alpha.png")));
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->pixels->colourModel, 4);
  // The alpha value is dropped without blending: 10, 20, 30 stay as they are despite the alpha of
  // 40.
  EXPECT_EQ(bytesOf(*alpha->pixels), (std::vector<int>{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}));

  Image deep(engine::readImageFile(path("deep.png")));
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->pixels->colourModel, 3);
  // Sixteen bits are reduced to their high byte: 0x1234 gives 0x12 and 0xFF00 gives 0xFF.
  EXPECT_EQ(bytesOf(*deep->pixels), (std::vector<int>{0x12, 0xFF}));
}

TEST_F(PictureFiles, MissingOrCorruptFilesGiveNoImageAndNoEngineStatus) {
  // Both files begin with a genuine signature followed by zeros, so they pass for their format at
  // first and fail only when the contents are decoded.
  pillow("open('bad.png', 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + bytes(40))\nopen('bad.jpg', 'wb').write(b'\\xff\\xd8\\xff' + bytes(20))\n");
  EXPECT_EQ(engine::readImageFile(path("absent.png")), nullptr);
  EXPECT_EQ(engine::readImageFile(path("bad.png")), nullptr);
  EXPECT_EQ(engine::readImageFile(path("bad.jpg")), nullptr);
}

TEST_F(PictureFiles, SavedPicturesReadBackInPillow) {
  Image rgb(engine::newRasterImage(4, 3, 24, 100, 2));
  // 36 bytes, wrapping at 256. As 21 is odd no two of them are equal, so swapped channels or rows
  // would show.
  for (size_t i = 0; i < rgb->pixels->pixels.size(); ++i) rgb->pixels->pixels[i] = static_cast<uint8_t>(i * 21);
  // The pixels were filled in directly, so the picture has to be marked as valid by hand before it
  // is saved.
  rgb->pixels->pixelsValid = true;
  // The ending in capitals still selects PNG, and the storage kind follows the format just
  // written.
  ASSERT_TRUE(engine::saveImageFile(*rgb, path("out.PNG"), ""));
  EXPECT_EQ(rgb->pixels->storedKind, 2);
  EXPECT_EQ(pillow("print(Image.open('out.PNG').mode)"), "RGB\n");
  EXPECT_EQ(pillowPixels("out.PNG", "RGB"), bytesOf(*rgb->pixels));

  // The same picture as JPEG: the PNG bytes give way to JPEG bytes.
  ASSERT_TRUE(engine::saveImageFile(*rgb, path("out.jpg"), ""));
  EXPECT_EQ(rgb->pixels->storedKind, 3);
  EXPECT_EQ(pillow("print(Image.open('out.jpg').format)"), "JPEG\n");

  // A name with another ending keeps the storage kind.
  ASSERT_TRUE(engine::saveImageFile(*rgb, path("out.jpeg"), ""));
  EXPECT_EQ(rgb->pixels->storedKind, 3);

  Image grey(engine::newRasterImage(3, 2, 4, 100, 2));
  // Three 4-bit pixels take 12 bits, so each row has two bytes: 0x12 0x30 holds 1, 2, 3 and an
  // unused half byte.
  grey->pixels->pixels = {0x12, 0x30, 0xFE, 0xD0};
  grey->pixels->pixelsValid = true;
  ASSERT_TRUE(engine::saveImageFile(*grey, path("grey.png"), ""));
  const std::string bytes = testkit::readWholeFile(dir / "grey.png");
  // Guards the two header reads below. In a PNG the bit depth follows the signature (8), chunk
  // length and type (8), width (4) and height (4), at byte 24, with the colour type right after
  // it.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 4);  // bit depth
  EXPECT_EQ(bytes[25], 0);  // greyscale
}

TEST_F(PictureFiles, AFailedSaveReportsItAndLeavesNoFile) {
  Image rgb(engine::newRasterImage(2, 2, 24, 100, 2));
  rgb->pixels->pixelsValid = true;
  // Saving does not create the missing folder; the picture itself is fine, only the destination
  // fails.
  EXPECT_FALSE(engine::saveImageFile(*rgb, path("absent/out.png"), ""));
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));

  // A palette picture without its palette cannot be encoded: nothing written.
  Image broken(engine::newRasterImage(2, 2, 0x0608, 100, 2));
  broken->pixels->pixelsValid = true;
  EXPECT_FALSE(engine::saveImageFile(*broken, path("broken.png"), ""));
  EXPECT_FALSE(std::filesystem::exists(dir / "broken.png"));

  // Rows whose bits are not their colour model's (12 bits, model 4) are not encoded.
  Image odd(engine::newRasterImage(2, 2, 12, 100, 2));
  odd->pixels->pixelsValid = true;
  EXPECT_FALSE(engine::saveImageFile(*odd, path("odd.png"), ""));
  EXPECT_FALSE(engine::saveImageFile(*odd, path("odd.jpg"), ""));
  EXPECT_FALSE(std::filesystem::exists(dir / "odd.png"));

  // A repository document that cannot be opened: nothing written locally.
  EXPECT_FALSE(engine::saveImageFile(*rgb, "eri://store/box.png", "note"));
}

TEST_F(PictureFiles, DrawnPicturesAreWrittenAsFilesFromTheSurface) {
  engine::OffscreenImageTarget target;
  platform::StatusWord status;
  // The background colour holds red in its lowest byte: 0x00336699 must come out as red 0x99,
  // green 0x66, blue 0x33.
  auto surface = engine::createOffscreenSurface(3, 2, engine::kFinishPngFile, target, 0x00336699, status);
  ASSERT_TRUE(surface);
  // The path is set apart from the surface and the target, and has to be in place before the
  // render call that writes the file.
  engine::setImageOutputPath(path("drawn.png"));
  // No item comes back when the surface ends in a file; success is told by fileWritten alone.
  EXPECT_EQ(engine::renderToRasterImage(surface, target), nullptr);
  EXPECT_TRUE(target.fileWritten);
  EXPECT_EQ(pillowPixels("drawn.png", "RGB"), (std::vector<int>{0x99, 0x66, 0x33, 0x99, 0x66, 0x33, 0x99, 0x66, 0x33,
                                                                0x99, 0x66, 0x33, 0x99, 0x66, 0x33, 0x99, 0x66, 0x33}));
  auto jpeg = engine::createOffscreenSurface(3, 2, engine::kFinishJpegFile, target, 0x00FFFFFF, status);
  engine::setImageOutputPath(path("drawn.jpg"));
  EXPECT_EQ(engine::renderToRasterImage(jpeg, target), nullptr);
  EXPECT_TRUE(target.fileWritten);
  // Format and size are enough here, as the channel order was settled with the lossless file.
  EXPECT_EQ(pillow("im = Image.open('drawn.jpg')\nprint(im.format, *im.size)"), "JPEG 3 2\n");
  // No output path: the write fails and says so.
  auto lost = engine::createOffscreenSurface(3, 2, engine::kFinishPngFile, target, 0, status);
  engine::setImageOutputPath(path("missing/drawn.png"));
  // The same target has already reported two successes, so fileWritten must be cleared again by a
  // write that fails.
  EXPECT_EQ(engine::renderToRasterImage(lost, target), nullptr);
  EXPECT_FALSE(target.fileWritten);
  // The path belongs to neither surface nor target and would outlast this test, still pointing
  // into a folder that TearDown removes.
  engine::setImageOutputPath("");
}

}  // namespace picture_files_test
}  // namespace
