// The off-screen picture: its rows, finishing modes and the saving of
// images into the document repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/images/raster_image.h"
#include "engine/plot/offscreen_image.h"
#include "platform/cloud_docs.h"
#include "testkit/scratch_folder.h"

namespace {
namespace offscreen_image_test {

using engine::ImageItem;

using Image = engine::ItemPtrOf<ImageItem>;

// Keeps the emitted lines for comparison. Each string_view is copied into a string, so the
// collected lines do not depend on how long the writer keeps its buffer.
struct Lines : engine::TextLineSink {
  std::vector<std::string> lines;
  void writeLine(std::string_view line) override { lines.emplace_back(line); }
};

TEST(OffscreenImage, RowsAreAlignedOnTheSurfaceAndTightInTheImage) {
  engine::OffscreenImageTarget target;
  // The colour word holds red in its low byte: 0x00030201 is red 1, green 2, blue 3. A surface row
  // stores blue first, the finished image red first, so the same pixel reads 3, 2, 1 here and 1,
  // 2, 3 in the image.
  auto surface =
      engine::createOffscreenSurface(3, 2, 0, target, 0x00030201, engine::engineStatus().statusCode);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(target.bitmap);
  // Three pixels take 9 bytes, and a surface row is filled up to the next multiple of 4, which is
  // 12; two rows give 24. The image drops the fill, so its rows are 9 bytes.
  EXPECT_EQ(surface->stride(), 12u);
  EXPECT_EQ(surface->bits().size(), 24u);
  EXPECT_EQ(surface->bits()[0], 3);  // blue first, as a bitmap stores it
  surface->bits()[12] = 9;           // row 1, first pixel's blue
  // Image takes ownership of the raw pointer that comes back, while the surface is passed by
  // reference and reset by the call.
  Image image(engine::renderToRasterImage(surface, target));
  EXPECT_EQ(surface, nullptr);  // released
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels->bytesPerRow, 9);
  EXPECT_EQ(image->pixels->colourModel, 4);
  EXPECT_EQ(image->resolutionX, 100);
  EXPECT_EQ(std::vector<uint8_t>(image->pixels->pixels.begin(), image->pixels->pixels.begin() + 3),
            (std::vector<uint8_t>{1, 2, 3}));
  // Surface byte 12 is the blue of row 1, pixel 0. In the image that row starts at byte 9 and blue
  // is the third byte of a pixel, so the 9 lands at index 11.
  EXPECT_EQ(image->pixels->pixels[11], 9);  // red, green, blue

  // Rows reversed when the 3D renderer drew.
  surface = engine::createOffscreenSurface(1, 2, 0, target, 0, engine::engineStatus().statusCode);
  // The blue of surface row 0. Reversing two rows of one pixel moves it into the last row, where
  // blue is byte 5 of 6.
  surface->bits()[0] = 7;
  target.flipRows = true;
  Image flipped(engine::renderToRasterImage(surface, target));
  EXPECT_EQ(flipped->pixels->pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0, 7}));
}

TEST(OffscreenImage, HexLinesGiveInvertedColours) {
  // A pixel becomes eight digits: inverted red, green and blue, then 00. White gives 00000000 and
  // black ffffff00. Eight pixels make 64 digits, which break into 60 and 4, with a % opening both
  // lines.
  const struct { uint32_t colour; int width; std::vector<std::string> lines; } cases[] = {
      {0x00FFFFFF, 1, {"%00000000"}},
      {0x00000000, 1, {"%ffffff00"}},
      {0x00FFFFFF, 8, {"%" + std::string(60, '0'), "%" + std::string(4, '0')}},
  };
  for (const auto& c : cases) {
    engine::OffscreenImageTarget target;
    auto surface = engine::createOffscreenSurface(c.width, 1, engine::kFinishHexLines, target, c.colour,
                                                  engine::engineStatus().statusCode);
    Lines out;
    // The sink has to be in the target before rendering, because in this mode the lines are the
    // result and the returned image is null.
    target.textFile = &out;
    EXPECT_EQ(engine::renderToRasterImage(surface, target), nullptr);
    EXPECT_EQ(out.lines, c.lines);
  }
}

// Rows of width pixels of one colour, each row filled up to its stride with 0xEE.
std::vector<uint8_t> rowsOf(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  const size_t stride = engine::dibStride24(width);
  // An 0xEE byte inverts to 11, so a fill byte that slipped into the output would stand out among
  // the digits of the tests' colours.
  std::vector<uint8_t> rows(stride * static_cast<size_t>(height), 0xEE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = rows.data() + static_cast<size_t>(y) * stride + 3 * x;
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  return rows;
}

// Calls the writer directly, without a surface. The rows it takes are red first, unlike the bits
// of a surface.
std::vector<std::string> hexLines(int width, int height, const std::vector<uint8_t>& rows) {
  Lines out;
  engine::writeCmykHexLines(&out, width, height, rows.data());
  return out.lines;
}

TEST(OffscreenImage, HexLinesCarryEightDigitsAPixelInLinesOfSixty) {
  EXPECT_EQ(hexLines(1, 1, {255, 0, 0, 0}), (std::vector<std::string>{"%00ffff00"}));
  // Two pixels use 6 bytes of an 8-byte row. 12 34 56 inverts to ed cb a9 and A0 B0 C0 to 5f 4f
  // 3f, both followed by 00.
  EXPECT_EQ(hexLines(2, 1, {0x12, 0x34, 0x56, 0xA0, 0xB0, 0xC0, 0, 0}),
            (std::vector<std::string>{"%edcba9005f4f3f00"}));

  // 15 pixels: two full lines. 16 pixels in rows of 5 (one fill byte a row,
  // never written) plus one: two lines and one of 8 digits.
  std::string red;
  for (int i = 0; i < 16; ++i) red += "00ffff00";
  // 15 pixels are exactly 120 digits, so no empty third line may follow the two full ones.
  EXPECT_EQ(hexLines(15, 1, rowsOf(15, 1, 255, 0, 0)),
            (std::vector<std::string>{"%" + red.substr(0, 60), "%" + red.substr(60, 60)}));
  EXPECT_EQ(engine::dibStride24(5), 16u);
  // Rows of 4 pixels are 12 bytes and need no fill. The digits run on from row to row: 128 of them
  // give 60, 60 and 8, and a line may end in the middle of a pixel.
  std::vector<uint8_t> sixteen = rowsOf(4, 4, 255, 0, 0);
  EXPECT_EQ(hexLines(4, 4, sixteen),
            (std::vector<std::string>{"%" + red.substr(0, 60), "%" + red.substr(60, 60), "%" + red.substr(120)}));
  // Rows of 5 pixels are 15 bytes in a stride of 16, so here a fill byte has to be skipped at each
  // row end.
  const std::vector<std::string> fifteen = hexLines(5, 3, rowsOf(5, 3, 255, 0, 0));
  EXPECT_EQ(fifteen, (std::vector<std::string>{"%" + red.substr(0, 60), "%" + red.substr(60, 60)}));

  // A picture without columns or rows gives no line at all, not even a lone %.
  EXPECT_TRUE(hexLines(0, 4, rowsOf(1, 4, 0, 0, 0)).empty());
  EXPECT_TRUE(hexLines(4, 0, rowsOf(4, 1, 0, 0, 0)).empty());
}

TEST(OffscreenImage, ModesThatMakeNoPictureAndSurfacesThatCannotBeMade) {
  engine::OffscreenImageTarget target;
  auto kept = engine::createOffscreenSurface(2, 2, engine::kFinishKeepBitmap, target, 0x00FFFFFF,
                                             engine::engineStatus().statusCode);
  std::vector<uint8_t> bitmap;
  EXPECT_EQ(engine::renderToRasterImage(kept, target, &bitmap), nullptr);
  // The kept bitmap has the surface's layout, fill included: 2 pixels are 6 bytes in a stride of
  // 8, times 2 rows.
  EXPECT_EQ(bitmap.size(), 16u);
  auto discarded = engine::createOffscreenSurface(2, 2, engine::kFinishDiscard, target, 0,
                                                  engine::engineStatus().statusCode);
  EXPECT_EQ(engine::renderToRasterImage(discarded, target), nullptr);

  // A status word of its own keeps the expected failure out of the engine's shared status.
  platform::StatusWord status;
  EXPECT_EQ(engine::createOffscreenSurface(0, 5, 5, target, 0, status), nullptr);
  EXPECT_FALSE(target.bitmap);
  EXPECT_EQ(status.str(), "UPLINI");
}

// A repository that maps documents to files of a scratch folder and
// records the check-ins.
class FakeRepository : public platform::RepoDocService {
 public:
  struct Context : platform::CINetDocContext {
    FakeRepository* repo = nullptr;
    std::string local;
    bool commit = true;
    bool Exists() override { return true; }
    void SetCheckinComment(const std::string& text) override { repo->comment = text; }
    void SetNodeJson(const std::string&) override {}
    void SetCommitOnClose(bool on) override { commit = on; }
    // A close counts as a check-in while commit is on, which is the default; with commit off it
    // changes nothing and answers false.
    bool Close(platform::StatusWord&) override {
      if (commit) repo->checkins += 1;
      return commit;
    }
    std::string GetPath() const override { return local; }
    std::string GetLocalPath() const override { return local; }
    bool Open(bool, platform::StatusWord&) override { return true; }
  };
  bool documentExists(const std::string&) override { return true; }
  std::unique_ptr<platform::CINetDocContext> openDocument(const std::string& path, bool, platform::StatusWord&,
                                                          bool) override {
    auto c = std::make_unique<Context>();
    c->repo = this;
    c->local = localFolder + "/" + path.substr(path.rfind('/') + 1);
    return c;
  }
  std::string localFolder;
  std::string comment;
  int checkins = 0;
};

TEST(OffscreenImage, SavingIntoTheRepositoryChecksInTheWrittenFile) {
  const auto dir = testkit::testScratchFolder("zoreza-repo-");
  FakeRepository repo;
  repo.localFolder = dir.string();
  // The service is registered by pointer to a local object, so it has to be cleared again before
  // repo goes out of scope.
  platform::setRepoDocService(&repo);
  Image image(engine::newRasterImage(2, 2, 8, 100, 2));
  image->pixels->pixelsValid = true;
  EXPECT_TRUE(engine::saveImageFile(*image, "eri://store/box.png", ""));
  EXPECT_EQ(repo.comment, "Checkin from Trevalnix");
  EXPECT_EQ(repo.checkins, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "box.png"));

  // A local copy that cannot be written is never uploaded.
  repo.localFolder = (dir / "missing").string();
  EXPECT_FALSE(engine::saveImageFile(*image, "eri://store/box.png", "mine"));
  // The comment has already reached the document when the write fails; the check-in count stays at
  // the 1 of the first save.
  EXPECT_EQ(repo.comment, "mine");
  EXPECT_EQ(repo.checkins, 1);
  platform::setRepoDocService(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace offscreen_image_test
}  // namespace
