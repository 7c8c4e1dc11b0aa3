// Picture files into image items: kinds by name, bitmap headers checked
// against their bytes, and bitmaps made by Pillow read as Pillow sees them.
#include "engine/images/picture_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "tests/engine/images/released_image.h"

namespace {
namespace picture_import_test {

using engine::ImageItem;

using Image = imagetest::ReleasedImage;

// Upper and lower case count alike, and a name holding two endings goes to the kind tested first:
// "a.tif.png" is TIFF and "art.PNG.BMP" is PNG, although each ends otherwise.
TEST(PictureKind, NamesAreTestedForContainmentInOrder) {
  const struct { const char* name; int kind; } cases[] = {
      {"box.JPG", engine::kPictureJpeg},    {"box.jpeg", engine::kPictureJpeg},
      {"a.tif.png", engine::kPictureTiff},  {"art.PNG.BMP", engine::kPicturePng},
      {"plan.pdf", engine::kPictureVector}, {"logo.ai", engine::kPictureVector},
      {"scan.bmp", engine::kPictureBmp},    {"scan.Dib", engine::kPictureDib},
      {"notes.txt", engine::kPictureOther},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::imageFileKind(c.name), c.kind) << c.name;
}

// A DIB from its header fields, colour table (blue, green, red, 0), extra
// bytes (masks) and rows.
struct Dib {
  // The defaults describe an uncompressed picture of one 24-bit pixel, so a test sets just the
  // fields it is about. Rows start empty and must be supplied, padding included.
  uint32_t headerSize = 40;
  int32_t width = 1, height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0, imageSize = 0, coloursUsed = 0;
  std::vector<uint32_t> table;
  std::vector<uint8_t> extra, rows;

  // Lays out header, colour table, extra bytes and rows without checking that they agree, so a
  // test can make a header that contradicts its bytes. Header bytes that no field sets stay zero,
  // also in the longer headers.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(headerSize, 0);
    // Copies the value in the machine's own byte order, which matches the format on a
    // little-endian machine. The vector is not grown here, so headerSize must be at least 36 for
    // the write at offset 32 to fit.
    auto put32 = [&out](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    put32(0, headerSize);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(height));
    out[12] = 1;
    std::memcpy(out.data() + 14, &bits, 2);
    put32(16, compression);
    put32(20, imageSize);
    put32(32, coloursUsed);
    // Low byte first: 0x00102030 is stored as 30 20 10 00, that is blue 0x30, green 0x20, red
    // 0x10.
    for (uint32_t c : table) for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(c >> (8 * i)));
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
  }
};

// Runs both steps of an import, bytes to pixels and pixels to image. A decoding error gives a null
// image, with its code in `error` when the caller passes one; on success that code is 0.
Image imageOf(const Dib& dib, int* error = nullptr) {
  const auto bytes = dib.bytes();
  engine::DibPicture picture;
  const int result = engine::dibToPixels(bytes.data(), bytes.size(), picture);
  if (error) *error = result;
  if (result != 0) return nullptr;
  return Image(engine::imageFromDibPixels(picture, 1.0f, 0, 0, 1, 1, "", 0, 0));
}

class Bitmaps : public ::testing::Test {
 protected:
  // The registry outlives a single test, so it is emptied at both ends; otherwise a picture could
  // be matched with an entry left by an earlier test.
  void SetUp() override { engine::clearImageRegistry(); }
  void TearDown() override { engine::clearImageRegistry(); }
};

TEST_F(Bitmaps, SixteenBitPixelsAreFiveSixFive) {
  Dib dib;
  dib.width = 2;
  dib.bits = 16;
  // Low byte first these are 0xF800 and 0x07E0: red 31 and green 63. The parts are shifted up to
  // eight bits, 31 * 8 = 248 and 63 * 4 = 252, so full strength does not reach 255.
  dib.rows = {0x00, 0xF8, 0xE0, 0x07};
  Image image = imageOf(dib);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels->colourModel, 4);
  EXPECT_EQ(image->pixels->pixels, (std::vector<uint8_t>{248, 0, 0, 0, 252, 0}));
}

TEST_F(Bitmaps, OneBitRowsAreInvertedUnlessTheDarkColourComesFirst) {
  Dib dib;
  dib.width = 8;
  dib.bits = 1;
  // Eight pixels take one byte; the other three pad the row to a multiple of four.
  dib.rows = {0xF0, 0, 0, 0};
  dib.table = {0x00FFFFFF, 0};  // white, black
  Image whiteFirst = imageOf(dib);
  ASSERT_TRUE(whiteFirst);
  EXPECT_EQ(whiteFirst->pixels->colourModel, 0);
  // With white at index 0 a set bit means black, so 0xF0 is turned into 0x0F. With black first the
  // bits stay as they are. Either way a set bit is white in the image.
  EXPECT_EQ(whiteFirst->pixels->pixels[0], 0x0F);
  dib.table = {0, 0x00FFFFFF};
  Image blackFirst = imageOf(dib);
  EXPECT_EQ(blackFirst->pixels->pixels[0], 0xF0);
}

TEST_F(Bitmaps, RowsAreTakenBottomUpAndBgrBecomesRgb) {
  Dib dib;
  dib.width = 1;
  dib.height = 2;
  dib.bits = 32;  // no bit fields: rows right behind the header
  // The first four bytes are the bottom row. The image therefore starts with 5, 6, 7, 8, which
  // gives 7, 6, 5 once blue and red change places and the fourth byte is dropped.
  dib.rows = {1, 2, 3, 4, 5, 6, 7, 8};
  Image image = imageOf(dib);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels->pixels, (std::vector<uint8_t>{7, 6, 5, 3, 2, 1}));

  dib.compression = 3;  // bit fields: the three masks come first
  // Three masks of four bytes, filled with a value that makes no sense as a mask. The pixels still
  // come out the same, so the masks are skipped and not applied.
  dib.extra = std::vector<uint8_t>(12, 0xEE);
  Image masked = imageOf(dib);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->pixels->pixels, (std::vector<uint8_t>{7, 6, 5, 3, 2, 1}));
}

TEST_F(Bitmaps, LongerHeadersAreReadLikeTheInformationHeader) {
  for (uint32_t size : {108u, 124u}) {
    Dib dib;
    dib.headerSize = size;
    dib.width = 2;
    dib.bits = 24;
    // Two pixels of three bytes make 6, padded to 8. Reading the rows from offset 40 instead of
    // behind the longer header would give zeros here.
    dib.rows = {10, 20, 30, 40, 50, 60, 0, 0};
    Image image = imageOf(dib);
    ASSERT_TRUE(image) << size;
    EXPECT_EQ(image->pixels->width, 2);
    EXPECT_EQ(image->pixels->pixels, (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
  }
}

TEST_F(Bitmaps, EightBitsWithSixteenColoursBecomeFourBitPalettePictures) {
  Dib dib;
  dib.width = 3;
  dib.bits = 8;
  dib.coloursUsed = 16;
  dib.table = std::vector<uint32_t>(16, 0);
  dib.table[5] = 0x00102030;
  // One index per byte plus a padding byte. Packed to four bits with the first pixel in the high
  // half, 5 and 1 become 0x51, and 15 becomes 0xF0 with the unused half zero.
  dib.rows = {5, 1, 15, 0};
  Image image = imageOf(dib);
  ASSERT_TRUE(image);
  const auto& p = *image->pixels;
  EXPECT_EQ(p.colourModel, 5);
  EXPECT_EQ(p.bitsPerPixel, 4);
  EXPECT_EQ(p.pixels, (std::vector<uint8_t>{0x51, 0xF0}));
  // Palette entries are red, green, blue with 16 bits each, the table's byte in the high half:
  // 0x10 becomes 0x1000.
  EXPECT_EQ(p.palette->entries[5], (std::array<uint16_t, 3>{0x1000, 0x2000, 0x3000}));
}

TEST_F(Bitmaps, HeadersThatDoNotFitTheirBytesPlaceNothing) {
  // A consistent 2 x 2 picture: each row is two indexes padded to four bytes, eight in total. Each
  // case starts from a new copy and spoils it, so the failure can be traced to that change.
  const auto base = [] {
    Dib d;
    d.width = 2;
    d.height = 2;
    d.bits = 8;
    d.coloursUsed = 2;
    d.table = {0, 0x00FFFFFF};
    d.rows = std::vector<uint8_t>(8, 1);
    return d;
  };
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(Dib&);
    int error;
  };
  const Case cases[] = {
      {"run-length compression", [](Dib& d) { d.compression = 1; }, engine::kImportCompressed},
      {"negative height", [](Dib& d) { d.height = -2; }, engine::kImportBadHeader},
      {"zero height", [](Dib& d) { d.height = 0; }, engine::kImportBadHeader},
      {"colour table beyond the bytes", [](Dib& d) { d.coloursUsed = 1000000; }, engine::kImportBadHeader},
      {"unknown header size", [](Dib& d) { d.headerSize = 64; }, engine::kImportBadHeader},
      {"unknown depth", [](Dib& d) { d.bits = 7; }, engine::kImportBadHeader},
      {"rows beyond the bytes", [](Dib& d) { d.rows.resize(5); }, engine::kImportNoBitmap},
      {"image size claims more", [](Dib& d) { d.imageSize = 4000; }, engine::kImportNoBitmap},
      {"too wide for the row buffer", [](Dib& d) { d.width = 20000; d.height = 1; d.bits = 24;
                                                   d.rows.assign(60000, 0); }, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dib dib = base();
    c.change(dib);
    int error = 0;
    Image image = imageOf(dib, &error);
    EXPECT_FALSE(image);
    // A code of -1 means that just the missing image is checked. In that case 20000 pixels of
    // three bytes need 60000 bytes and all of them are supplied, so it is the width that is
    // refused, not a lack of data.
    if (c.error > 0) {
      EXPECT_EQ(error, c.error);
    }
  }
  engine::DibPicture picture;
  EXPECT_EQ(engine::dibToPixels(nullptr, 0, picture), engine::kImportNoBitmap);
}

class BitmapFiles : public Bitmaps {
 protected:
  void SetUp() override {
    // The base fixture has to be called by hand because this override replaces it. TearDown undoes
    // the steps in reverse order.
    Bitmaps::SetUp();
    dir = testkit::testScratchFolder("zoreza-bmp-");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Bitmaps::TearDown();
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(BitmapFiles, PillowBitmapsReadAsPillowSeesThem) {
  // Five pixels a row leave padding at 24 bits (15 bytes, stored as 16), at 8 bits and at 1 bit;
  // the RGBA copy needs none. The DIB name is saved with an explicit format, so its suffix does
  // not choose how it is written.
  imagetest::runPillow(dir,
                       "rgb = Image.new('RGB', (5, 3))\n"
                       "rgb.putdata([(x * 40 % 256, x * 7, 255 - x * 9) for x in range(15)])\n"
                       "rgb.save('rgb.bmp')\n"
                       "rgb.convert('RGBA').save('rgba.bmp')\n"
                       "rgb.convert('L').save('grey.dib', format='BMP')\n"
                       "rgb.convert('1').save('one.BMP')\n");
  for (const char* name : {"rgb.bmp", "rgba.bmp", "grey.dib", "one.BMP"}) {
    SCOPED_TRACE(name);
    ImageItem* raw = nullptr;
    ASSERT_EQ(engine::imageItemFromPictureFile(path(name), 4.0f, 5.0f, 1.0f, raw), engine::kImportPlaced);
    Image image(raw);
    // Pillow prints three numbers per pixel, row by row from the top. The bare file name works
    // because the program runs inside the scratch folder.
    const auto expected = imagetest::numbers(imagetest::runPillow(
        dir, std::string("for p in Image.open('") + name + "').convert('RGB').getdata(): print(*p)"));
    const auto fetch = engine::getPixelFetcher(*image->pixels);
    const auto table = engine::buildGreyTable(*image);
    // 15 pixels of three numbers. This must stop the test, as a failed Pillow run returns an empty
    // text and the loop below would read past its end.
    ASSERT_EQ(expected.size(), 45u);
    for (int i = 0; i < 15; ++i) {
      uint8_t rgb[3];
      // Row comes before column: i = 7 is row 1, column 2, and is compared with expected[21] to
      // expected[23].
      fetch(*image->pixels, table, i / 5, i % 5, rgb);
      EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}),
                (std::vector<int>{expected[3 * i], expected[3 * i + 1], expected[3 * i + 2]}))
          << i;
    }
    EXPECT_FLOAT_EQ(image->placement.ox, 4.0f);
    EXPECT_FLOAT_EQ(image->placement.oy, 5.0f);
    // 100 dpi at 1 mm a pixel: five pixels are 5 mm wide.
    EXPECT_NEAR(image->corners[3].x - image->corners[2].x, 5.0f, testkit::kComputedTolerance);
  }
}

TEST_F(BitmapFiles, ImportResultsByKind) {
  imagetest::runPillow(dir, "Image.new('RGB', (4, 2), (1, 2, 3)).save('p.png')\n"
                            "open('fake.bmp', 'wb').write(b'XX' + bytes(60))\n");
  ImageItem* raw = nullptr;
  // No such file is created, yet the answer differs from that for the absent bitmap below: the
  // name alone rules it out.
  EXPECT_EQ(engine::imageItemFromPictureFile(path("notes.txt"), 0, 0, 1, raw), engine::kImportNotPicture);
  EXPECT_EQ(engine::imageItemFromPictureFile(path("plan.pdf"), 0, 0, 1, raw), engine::kImportUnreadable);
  EXPECT_EQ(engine::imageItemFromPictureFile(path("p.png.tif"), 0, 0, 1, raw), engine::kImportUnreadable);
  // The file exists but begins with XX, where a bitmap file begins with BM.
  EXPECT_EQ(engine::imageItemFromPictureFile(path("fake.bmp"), 0, 0, 1, raw), engine::kImportUnreadable);
  EXPECT_EQ(engine::imageItemFromPictureFile(path("absent.bmp"), 0, 0, 1, raw), engine::kImportUnreadable);
  // The failed calls leave the caller's pointer as it was, so there is nothing to release after
  // them.
  EXPECT_EQ(raw, nullptr);
  ASSERT_EQ(engine::imageItemFromPictureFile(path("p.png"), 3, 4, 1, raw), engine::kImportPlaced);
  Image png(raw);
  EXPECT_EQ(png->pixels->colourModel, 4);
  EXPECT_NEAR(png->corners[2].x, 3.0f, testkit::kRoundingTolerance);
  // The same final argument of 1 made a bitmap pixel 1 mm wide above; here a pixel is 25.4 / 100 =
  // 0.254 mm, so four of them are 1.016 mm.
  EXPECT_NEAR(png->corners[3].x - png->corners[2].x, 4 * 0.254f, testkit::kComputedTolerance);
}

}  // namespace picture_import_test
}  // namespace
