// Pictures pasted into a workspace: each lands as item 100 of a new entry of
// the paste section "PASTE" (number 29100, class 99); the picture kinds that
// are not read place nothing; a picture taken back out of a file leaves no
// paste section behind.
#include "engine/layers/picture_paste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/picture_import.h"
#include "engine/images/raster_image.h"
#include "engine/sections/paste_section.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace picture_paste_test {

class PicturePaste : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-paste-");
    imagetest::runPillow(dir, "Image.new('RGB', (4, 2), (200, 10, 30)).save('red.png')\n"
                              "Image.new('RGB', (3, 5), (0, 0, 255)).save('blue.bmp')\n"
                              "Image.new('RGB', (3, 5), (0, 0, 255)).save('blue.tif')\n");
  }
  void TearDown() override {
    // The items of the paste section give their pictures back first.
    for (int16_t n = pasteBufferTop(&t.workspace); n > 0; --n)
      if (ItemTreeNode* entry = getPasteEntry(&t.workspace, n))
        if (ImageItem* image = asImage(findItem(entry, kPastedPictureNumber))) releaseImageReference(*image);
    freePasteSection(&t.workspace);
    std::filesystem::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  ImageItem* pastedImage(int16_t entry) {
    ItemTreeNode* node = getPasteEntry(&t.workspace, entry);
    return node ? asImage(findItem(node, kPastedPictureNumber)) : nullptr;
  }
  testing::TreeWorkspace t;
  std::filesystem::path dir;
};

TEST_F(PicturePaste, EachPictureMakesAPasteEntryHoldingItAsItemOneHundred) {
  EXPECT_EQ(pasteBufferTop(&t.workspace), 0);
  ASSERT_EQ(importPictureFile(&t.workspace, path("red.png"), 7.0f, 3.0f, 1.0f, false), kImportPlaced);
  ASSERT_EQ(importPictureFile(&t.workspace, path("blue.bmp"), 0.0f, 0.0f, 1.0f, false), kImportPlaced);
  ItemTreeNode* paste = pasteSection(&t.workspace);
  ASSERT_NE(paste, nullptr);
  EXPECT_EQ(paste->firstNumber, kPasteSectionNumber);
  EXPECT_EQ(paste->record->sectionClass, kPasteSectionClass);
  EXPECT_EQ(testing::nameOf(paste), "PASTE     ");
  EXPECT_EQ(pasteBufferTop(&t.workspace), 2);
  EXPECT_EQ(testing::nameOf(getPasteEntry(&t.workspace, 1)), "P1        ");
  EXPECT_EQ(getPasteEntry(&t.workspace, 0), getPasteEntry(&t.workspace, 2));

  ImageItem* png = pastedImage(1);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->pixels->width, 4);
  // The position comes as (y, x): the picture's top-left corner is at (3, 7).
  EXPECT_NEAR(png->corners[2].x, 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(png->corners[2].y, 7.0f, testkit::kComputedTolerance);
  ImageItem* bmp = pastedImage(2);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->pixels->height, 5);
}

TEST_F(PicturePaste, KindsThatAreNotReadPlaceNothing) {
  struct Case {
    const char* name;
    int result;
  } const cases[] = {
      {"blue.tif", kImportUnreadable},   // no TIFF reader
      {"plan.pdf", kImportUnreadable},   // vector kinds are not opened
      {"notes.txt", kImportNotPicture},
      {"absent.png", kImportUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(importPictureFile(&t.workspace, path(c.name), 0.0f, 0.0f, 1.0f, false), c.result);
  }
  EXPECT_EQ(pasteBufferTop(&t.workspace), 0);
  EXPECT_EQ(placeImageFile(&t.workspace, kPlaceTiff, path("red.png"), 0, 0, false), 0);
}

TEST_F(PicturePaste, APictureTakenFromAFileLeavesNoPasteSection) {
  ImageItem* image = nullptr;
  EXPECT_EQ(takeImageItemFromFile(&t.workspace, path("notes.txt"), &image), kImportNotPicture);
  EXPECT_EQ(image, nullptr);
  ASSERT_EQ(takeImageItemFromFile(&t.workspace, path("blue.bmp"), &image), kImportPlaced);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pasteSection(&t.workspace), nullptr);
  EXPECT_EQ(stringToStd(image->name), path("blue.bmp"));
  // 0.1 mm a pixel at 100 dpi: three pixels are 0.3 mm wide.
  EXPECT_NEAR(image->corners[3].x - image->corners[2].x, 0.3f, testkit::kComputedTolerance);
  Item* taken = image;
  releaseImageItems(&taken);
}

// Once the top reaches the paste section's own number, a paste section copied
// into it is taken out; the entries stay.
TEST_F(PicturePaste, APasteSectionCopiedIntoItselfIsTakenOut) {
  ASSERT_NE(newPasteEntry(&t.workspace, 5), nullptr);
  ASSERT_NE(newPasteEntry(&t.workspace, 5), nullptr);  // replaces entry 5
  EXPECT_EQ(testing::directNumbers(pasteSection(&t.workspace)), (std::vector<int>{5}));
  ASSERT_NE(defineSection(newNamedSectionNode(""), "PASTE", kPasteSectionNumber, pasteSection(&t.workspace)),
            nullptr);
  EXPECT_EQ(pasteBufferTop(&t.workspace), 5);
  EXPECT_EQ(testing::directNumbers(pasteSection(&t.workspace)), (std::vector<int>{5}));
  EXPECT_NE(getPasteEntry(&t.workspace, 5), nullptr);
  // Entry numbers are item numbers.
  EXPECT_EQ(newPasteEntry(&t.workspace, 30001), nullptr);
}

}  // namespace picture_paste_test
}  // namespace
}  // namespace engine
