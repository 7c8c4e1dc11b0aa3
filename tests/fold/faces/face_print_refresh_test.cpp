// Face print pictures refreshed from the design's print picture after a 3D
// workspace is read: the size the picture is shown at, the cut to the
// face's picture section, and the faces that keep no picture.
#include "fold/faces/face_print_refresh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {

constexpr int16_t kPictureNumber = 200;
constexpr int32_t kGrey8 = 8;

TEST(FacePrintPictureSize, LargePicturesAreShownAtAbout1600Square) {
  struct Case {
    int64_t columns, rows;
    int64_t shownColumns, shownRows;
    bool resampled;
  };
  const Case cases[] = {
      {2000, 2000, 2000, 2000, false},
      {2500, 2500, 2500, 2500, false},
      {4000, 4000, 1600, 1600, true},
      {2501, 100, 8001, 319, true},        // s = sqrt(250100) / 1600 = 0.3126: enlarged
      {100, 100000, 8, 8000, true},        // rows capped at 8000: s = 12.5
      {100000, 100, 50596, 50, true},      // only the rows are capped
  };
  for (const Case& c : cases) {
    const PrintPictureSize size = facePrintPictureSize(c.columns, c.rows);
    EXPECT_EQ(size.columns, c.shownColumns) << c.columns << " x " << c.rows;
    EXPECT_EQ(size.rows, c.shownRows) << c.columns << " x " << c.rows;
    EXPECT_EQ(size.resampled, c.resampled) << c.columns << " x " << c.rows;
  }
}

// A grey picture of columns x rows over the design box (0, 0)-(w, h), its
// pixels the column index (mod 256) so that a cut can be told.
engine::ImageItem* printPicture(int32_t columns, int32_t rows, float w, float h) {
  engine::ImageItem* image = engine::newRasterImage(columns, rows, kGrey8, 100, 1);
  EXPECT_NE(image, nullptr);
  if (!image) return nullptr;
  for (int32_t c = 0; c < columns; ++c)
    for (int32_t r = 0; r < rows; ++r)
      image->pixels->pixels[static_cast<size_t>(r) * image->pixels->bytesPerRow + c] = uint8_t(c);
  image->pixels->pixelsValid = true;
  image->corners = {engine::Point2D{0, 0}, engine::Point2D{w, 0}, engine::Point2D{0, h}, engine::Point2D{w, h}};
  image->cornerSwitch = 1;
  return image;
}

// A face over the box (x, y)-(x + side, y + side) whose print section holds
// a picture section "G" (class 992) of that box with an old picture at
// 2.00; the print section and the outline tree go with the fixture.
struct PrintedFace {
  PrintedFace(float x, float y, float side, bool picture = true) {
    engine::Item* outline = testkit::square(x, y, side);
    engine::buildItemTree(&outline, 0, &face.outlineSection);
    face.printSection = engine::newNamedSectionNode("PRINT");
    holder = engine::newNamedSectionNode("G");
    engine::defineSection(holder, "G", 100, face.printSection);
    holder->record->sectionClass = 992;
    engine::Item* clip = testkit::square(x, y, side);
    engine::ItemTreeNode* clipTree = nullptr;
    engine::buildItemTree(&clip, 0, &clipTree);
    engine::defineSection(clipTree, "CLIP", 100, holder);
    engine::Item* old = nullptr;
    if (picture) {
      engine::ImageItem* image = engine::newRasterImage(2, 2, kGrey8, 100, 1);
      engine::packStdString("face.png", &image->name);
      image->mode = 7;
      image->scaleValue = 2.5f;
      image->placement.ox = 3.0f;
      image->corners = {engine::Point2D{x, y}, engine::Point2D{x + side, y}, engine::Point2D{x, y + side},
                        engine::Point2D{x + side, y + side}};
      old = image;
    } else {
      old = engine::makeLineXY(x, y, x + side, y);
    }
    old->number = kPictureNumber;
    engine::addItemToSection(old, holder, nullptr);
  }
  ~PrintedFace() {
    engine::freeItemTree(&face.printSection);
    engine::freeItemTree(&face.outlineSection);
  }
  engine::ImageItem* picture() { return engine::asImage(engine::findItem(holder, kPictureNumber)); }
  Face face;
  engine::ItemTreeNode* holder = nullptr;
};

void freeImage(engine::ImageItem* image) {
  engine::Item* item = image;
  engine::freeItem(&item);
}

std::string nameOf(const engine::ImageItem* image) { return engine::stringToStd(image->name); }

TEST(RefreshFacePrintImage, APictureIsCutToTheFaceAndKeepsWhatTheOldOneHeld) {
  // 2000 x 2000 pixels over 20 x 20: copied at its size, the face's quarter
  // (0..10 in x, 10..20 in y, the top rows) cut out.
  engine::ImageItem* print = printPicture(2000, 2000, 20, 20);
  PrintedFace printed(0, 10, 10);
  ASSERT_TRUE(refreshFacePrintImage(print, &printed.face, kOutsidePrintSide));
  const engine::ImageItem* shown = printed.picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->columns, 1000);
  EXPECT_EQ(shown->rows, 1000);
  EXPECT_EQ(shown->pixels->pixels[0], 0) << "the left half's first column";
  EXPECT_EQ(nameOf(shown), "face.png");
  EXPECT_EQ(shown->mode, 7);
  EXPECT_FLOAT_EQ(shown->scaleValue, 2.5f);
  EXPECT_FLOAT_EQ(shown->placement.ox, 3.0f);
  EXPECT_FLOAT_EQ(shown->corners[3].x, 10.0f);
  EXPECT_FLOAT_EQ(shown->corners[3].y, 20.0f);
  freeImage(print);
}

TEST(RefreshFacePrintImage, ALargePictureIsResampledBeforeTheCut) {
  engine::ImageItem* print = printPicture(4000, 4000, 20, 20);
  PrintedFace printed(10, 0, 10);  // the right half's bottom quarter
  ASSERT_TRUE(refreshFacePrintImage(print, &printed.face, kOutsidePrintSide));
  const engine::ImageItem* shown = printed.picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->columns, 800);
  EXPECT_EQ(shown->rows, 800);
  // Column 800 of the 1600 stands for column 2000 of the 4000 (2000 mod 256).
  EXPECT_EQ(shown->pixels->pixels[0], uint8_t(2000 % 256));
  freeImage(print);

  // A long picture keeps 8000 rows.
  print = printPicture(100, 50000, 20, 20);
  PrintedFace whole(0, 0, 20);
  ASSERT_TRUE(refreshFacePrintImage(print, &whole.face, kOutsidePrintSide));
  ASSERT_NE(whole.picture(), nullptr);
  EXPECT_EQ(whole.picture()->rows, 8000);
  EXPECT_EQ(whole.picture()->columns, 16);
  freeImage(print);
}

TEST(RefreshFacePrintImage, FacesThatKeepNoPicture) {
  engine::ImageItem* print = printPicture(200, 200, 20, 20);
  {
    // Beyond the picture: the old picture goes, no new one comes.
    PrintedFace away(50, 50, 10);
    EXPECT_FALSE(refreshFacePrintImage(print, &away.face, kOutsidePrintSide));
    EXPECT_EQ(away.picture(), nullptr);
    EXPECT_EQ(engine::findItem(away.holder, kPictureNumber), nullptr);
  }
  {
    // A print picture held only as bytes that do not decode.
    auto* broken = static_cast<engine::ImageItem*>(engine::copyItem(print));
    broken->pixels = std::make_shared<engine::ImagePixels>(*print->pixels);
    broken->pixels->pixels.clear();
    broken->pixels->pixelsValid = false;
    broken->pixels->storedKind = 3;
    broken->pixels->storedData = {0xFF, 0xD8, 0x00, 0x01, 0x02};
    broken->pixels->storedSize = 5;
    PrintedFace face(0, 0, 10);
    EXPECT_FALSE(refreshFacePrintImage(broken, &face.face, kOutsidePrintSide));
    EXPECT_EQ(face.picture(), nullptr);
    freeImage(broken);
  }
  {
    // Item 2.00 not a picture, or the other side asked for: nothing changes.
    PrintedFace lines(0, 0, 10, false);
    EXPECT_FALSE(refreshFacePrintImage(print, &lines.face, kOutsidePrintSide));
    EXPECT_NE(engine::findItem(lines.holder, kPictureNumber), nullptr);
    PrintedFace outside(0, 0, 10);
    EXPECT_FALSE(refreshFacePrintImage(print, &outside.face, kInsidePrintSide));
    EXPECT_EQ(outside.picture()->columns, 2);
    EXPECT_FALSE(refreshFacePrintImage(nullptr, &outside.face, kOutsidePrintSide));
  }
  freeImage(print);
}

}  // namespace
}  // namespace fold
