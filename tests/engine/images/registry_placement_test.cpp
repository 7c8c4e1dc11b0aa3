// Sharing of pictures in the image registry, stored bytes, placement,
// mapping and cropping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "testkit/expect_geometry.h"

namespace {
namespace registry_placement_test {

using engine::ImageItem;

using Image = engine::ItemPtrOf<ImageItem>;

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { engine::clearImageRegistry(); }
  void TearDown() override {
    // The release command is global state that makes releases keep their data; left set, it would
    // carry over into later tests.
    engine::setImageReleaseCommand(0);
    engine::clearImageRegistry();
  }
};

Image rgbPicture(int w, int h, uint8_t seed) {
  Image image(engine::newRasterImage(w, h, 24, 100, 2));
  // Bytes count up from the seed and wrap at 256, so equal sizes and seeds give equal pictures.
  for (size_t i = 0; i < image->pixels->pixels.size(); ++i) image->pixels->pixels[i] = static_cast<uint8_t>(seed + i);
  // A new image starts with its rows marked as not valid, so a test that fills them has to set
  // this itself.
  image->pixels->pixelsValid = true;
  return image;
}

// A picture with stored bytes only, as a design holds it.
Image storedPicture(const std::vector<uint8_t>& bytes) {
  // Made from the header alone, without rows, so two such pictures can be matched just by their
  // stored bytes. storedSize is a separate field and must be kept in step with storedData by hand.
  Image image(engine::newRasterImageHeader(2, 2, 24, 100, 2));
  image->pixels->storedKind = 3;
  image->pixels->storedData = bytes;
  image->pixels->storedSize = static_cast<int32_t>(bytes.size());
  return image;
}

TEST_F(Registry, EqualStoredBytesShareOneEntryUntilTheLastUseGoes) {
  Image a = storedPicture({1, 2, 3, 4});
  Image b = storedPicture({1, 2, 3, 4});
  engine::registerImage(true, *a);
  engine::registerImage(true, *b);
  ASSERT_EQ(engine::imageRegistrySize(), 1u);
  // Registering b finds a's entry and makes b point to the same data, which raises the use count
  // to 2. From then on a change through one picture shows in the other.
  EXPECT_EQ(a->pixels, b->pixels);
  EXPECT_EQ(engine::sharedEntry(*a)->useCount, 2);
  engine::releaseImageReference(*a);
  EXPECT_EQ(engine::imageRegistrySize(), 1u);
  EXPECT_EQ(b->pixels->storedData.size(), 4u);
  engine::releaseImageReference(*b);
  EXPECT_EQ(engine::imageRegistrySize(), 0u);
  // b still holds the data object after its entry has gone, so looking at it is valid; it is
  // merely empty.
  EXPECT_TRUE(b->pixels->storedData.empty());  // freed, never dangling
}

TEST_F(Registry, NamesAndDecodedJpegsKeepTheirOwnEntries) {
  Image a = storedPicture({1, 2, 3});
  Image b = storedPicture({1, 2, 3});
  // A different name is enough to keep two pictures with equal bytes apart.
  engine::packStdString("left.jpg", &b->name);
  engine::registerImage(true, *a);
  engine::registerImage(true, *b);
  EXPECT_EQ(engine::imageRegistrySize(), 2u);

  // Both read from one JPEG file and decoded: the first is matched by its
  // bytes, the second compares rows only, so it gets an entry of its own.
  engine::clearImageRegistry();
  Image c = rgbPicture(2, 2, 5), d = rgbPicture(2, 2, 5);
  for (auto* image : {c.get(), d.get()}) {
    image->pixels->storedKind = 3;
    image->pixels->storedData = {9, 9};
    image->pixels->storedSize = 2;
    engine::registerImage(true, *image);
  }
  EXPECT_EQ(engine::imageRegistrySize(), 2u);

  // Equal rows without stored bytes are shared.
  engine::clearImageRegistry();
  Image e = rgbPicture(2, 2, 5);
  engine::registerImage(true, *e);
  Image f = rgbPicture(2, 2, 5);
  engine::registerImage(true, *f);
  EXPECT_EQ(e->pixels, f->pixels);
}

TEST_F(Registry, ReleasesDuringGroupAndTransformKeepTheData) {
  Image a = rgbPicture(2, 2, 1);
  engine::registerImage(false, *a);
  // While this command is set, a release leaves both the entry and the rows in place, even for the
  // last use.
  engine::setImageReleaseCommand(engine::kTransformCommand);
  engine::releaseImageReference(*a);
  EXPECT_EQ(engine::imageRegistrySize(), 1u);
  EXPECT_FALSE(a->pixels->pixels.empty());
}

TEST_F(Registry, ReleaseItemsFreesImagesWithAndWithoutEntries) {
  auto* listed = engine::newRasterImage(2, 2, 8, 100, 2);
  auto* plain = engine::newRasterImage(2, 2, 8, 100, 2);
  engine::registerImage(false, *listed);
  // The list is built from raw pointers because releaseImageItems takes it over, frees both items
  // and sets the head to null. An owner on either item would free it a second time.
  listed->next = plain;
  engine::Item* list = listed;
  engine::releaseImageItems(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(engine::imageRegistrySize(), 0u);
}

TEST_F(Registry, StoredBytesChooseTheirKindByColourModel) {
  Image grey4(engine::newRasterImage(3, 2, 4, 100, 2));
  grey4->pixels->pixelsValid = true;
  ASSERT_TRUE(engine::ensureStoredImageDataDefault(*grey4));
  EXPECT_EQ(grey4->pixels->storedKind, 2);
  // The stored bytes identify their format: a PNG file has P as its second byte, a JPEG file
  // starts with 0xFF. Four-bit grey is thus kept as PNG and RGB as JPEG.
  EXPECT_EQ(grey4->pixels->storedData[1], 'P');
  Image rgb = rgbPicture(3, 2, 0);
  ASSERT_TRUE(engine::ensureStoredImageData(*rgb, engine::storedJpegQuality()));
  EXPECT_EQ(engine::storedJpegQuality(), 80);
  EXPECT_EQ(rgb->pixels->storedKind, 3);
  EXPECT_EQ(rgb->pixels->storedData[0], 0xFF);
}

TEST_F(Registry, NearlyEqualAllowsOneByteInAHundred) {
  Image a = rgbPicture(10, 10, 0), b = rgbPicture(10, 10, 0);
  // The pictures have 10 * 10 * 3 = 300 bytes. The limit is a whole-number division of the equal
  // bytes by 100: 299 and 298 both give 2, so one difference passes and two do not. With
  // fractions, 2 would be below 2.98 and pass as well.
  b->pixels->pixels[17] ^= 1;
  EXPECT_TRUE(engine::imagesNearlyEqual(*a, *b));  // 1 < 299 / 100
  b->pixels->pixels[18] ^= 1;
  EXPECT_FALSE(engine::imagesNearlyEqual(*a, *b));  // 2 is not below 298 / 100
}

TEST_F(Registry, CornersFollowSizeResolutionAndPlacement) {
  Image image(engine::newRasterImage(200, 100, 24, 100, 2));
  engine::initImageCorners(*image);
  // Corners run bottom left, bottom right, top left, top right, with the top left at the origin
  // and y pointing up. A pixel is 25.4 / 100 = 0.254 mm, so 200 x 100 pixels are 50.8 x 25.4.
  testkit::expectNear(image->corners[0], {0, -25.4f}, testkit::kChainedTolerance);
  testkit::expectNear(image->corners[1], {50.8f, -25.4f}, testkit::kChainedTolerance);
  testkit::expectNear(image->corners[2], {0, 0}, testkit::kChainedTolerance);
  testkit::expectNear(image->corners[3], {50.8f, 0}, testkit::kChainedTolerance);
  engine::placeImageCornersByResolution(true, *image);
  testkit::expectNear(image->corners[1], {20, -10}, testkit::kChainedTolerance);
  EXPECT_EQ(image->cornerSwitch, 1);

  // A turn without scaling, since 0.8 and 0.6 squared add up to 1. The corners are computed from
  // it and the placement is then found again from the corners.
  image->placement = {3.0f, 4.0f, 0.8f, -0.6f, 0.6f, 0.8f};
  engine::resetImageCorners(*image);
  const engine::Transform2D placed = image->placement;
  // Cleared so that the values checked below must come from the corners and cannot be left over.
  image->placement = {};
  engine::placementFromCorners(*image);
  EXPECT_NEAR(image->placement.a, placed.a, testkit::kRoundingTolerance);
  EXPECT_NEAR(image->placement.b, placed.b, testkit::kRoundingTolerance);
  EXPECT_NEAR(image->placement.c, placed.c, testkit::kRoundingTolerance);
  EXPECT_NEAR(image->placement.d, placed.d, testkit::kRoundingTolerance);
  EXPECT_NEAR(image->placement.ox, placed.ox, testkit::kRoundingTolerance);
}

TEST_F(Registry, MappingIsPerspectiveCorrect) {
  Image image(engine::newRasterImage(10, 10, 8, 100, 2));
  // The left side is 10 long and the right side 6. The bottom edge rises by 0.2 per unit and the
  // top edge falls by 0.2, so they meet where 0.2x = 10 - 0.2x, at (25, 5).
  image->corners = {engine::Point2D{0, 0}, {10, 2}, {0, 10}, {10, 8}};
  const auto frame = engine::prepareImageMapping(*image);
  ASSERT_TRUE(frame.hasHorizontal);
  testkit::expectNear(frame.horizontal, {25, 5}, testkit::kChainedTolerance);
  // The middle is pushed towards the shorter, farther side: 10 / (10 + 6) = 0.625 of the way, not
  // half. On the top edge that is x = 6.25, y = 10 - 1.25 = 8.75.
  testkit::expectNear(engine::imageUvToPoint(frame, 0.5f, 0.0f), {6.25f, 8.75f}, testkit::kChainedTolerance);

  // Opposite edges never meet here, so the mapping is plain linear and the middle is the mean of
  // the corners, (6, 2.5).
  image->corners = {engine::Point2D{0, 0}, {10, 0}, {2, 5}, {12, 5}};  // a parallelogram
  testkit::expectNear(engine::imageUvToPoint(engine::prepareImageMapping(*image), 0.5f, 0.5f), {6, 2.5f},
                      testkit::kChainedTolerance);
}

TEST_F(Registry, CroppingKeepsTheRectangleAsANewEntry) {
  Image image(engine::newRasterImage(30, 30, 1, 100, 0));
  for (int r = 0; r < 30; ++r) image->pixels->pixels[r * 4 + 1] = static_cast<uint8_t>(r);  // columns 8..15
  image->pixels->pixelsValid = true;
  engine::initImageCorners(*image);
  engine::registerImage(false, *image);
  // Keeps a hold on the old data, because cropping gives the image a new object and the old one is
  // examined below.
  auto source = image->pixels;
  // The arguments are first row, first column, end row, end column, with the ends left out: rows
  // 10 to 19 and columns 5 to 14.
  ASSERT_TRUE(engine::cropRasterImage(10, 5, 20, 15, true, *image));
  const auto& p = *image->pixels;
  EXPECT_EQ(p.width, 10);
  EXPECT_EQ(p.height, 10);
  EXPECT_EQ(p.bytesPerRow, 2);
  EXPECT_EQ(image->cornerSwitch, 1);
  EXPECT_TRUE(p.storedData.empty());
  EXPECT_TRUE(p.registered);
  EXPECT_FALSE(source->registered);  // the source lost its last use
  // Row 0 of the crop is source row 10: columns 5..14, the byte 10 sits at columns 8..15.
  std::vector<uint8_t> samples(16);
  // The byte 10 is 00001010, so source columns 12 and 14 are set; less the 5 columns cut off they
  // are samples 7 and 9. The cut is not on a byte boundary, so the bits have to be shifted.
  ASSERT_TRUE(engine::readImageRowUnpacked(p, 0, samples.data()));
  EXPECT_EQ(std::vector<uint8_t>(samples.begin(), samples.begin() + 10),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 0, 1}));
  // The remaining part stays where it was in the drawing: its top left moves right by 5 pixels and
  // down by 10.
  testkit::expectNear(image->corners[2], {5 * 0.254f, -10 * 0.254f}, testkit::kChainedTolerance);

  // These limits apply to the cropped picture, now 10 x 10, so an end row of 11 is already
  // outside.
  EXPECT_FALSE(engine::cropRasterImage(5, 5, 5, 8, false, *image));  // empty
  EXPECT_FALSE(engine::cropRasterImage(0, 0, 11, 5, false, *image));  // beyond
}

TEST_F(Registry, CroppingAPaletteImageKeepsThePaletteAlive) {
  Image image(engine::newRasterImage(4, 4, 0x0608, 100, 2));
  image->pixels->palette = engine::takePalette(256);
  image->pixels->palette->entries[3] = {0x1100, 0x2200, 0x3300};
  image->pixels->pixelsValid = true;
  engine::registerImage(false, *image);
  Image copy(static_cast<ImageItem*>(engine::copyItem(image.get())));
  ASSERT_TRUE(engine::cropRasterImage(0, 0, 2, 2, false, *copy));
  // The crop has rows of its own but shares the palette. If this release put the palette on the
  // free list, the request for 256 colours below could return it and overwrite the crop's colours.
  engine::releaseImageReference(*image);  // frees the source data, palette to the free list or not
  ASSERT_TRUE(copy->pixels->palette);
  EXPECT_EQ(copy->pixels->palette->entries[3][0], 0x1100);
  EXPECT_NE(engine::takePalette(256).get(), copy->pixels->palette.get());
  engine::freePaletteList();
}

TEST_F(Registry, CropToABoxInsideGivesAPlainSharingCopy) {
  Image image = rgbPicture(10, 10, 0);
  engine::initImageCorners(*image);
  // The order is lowest x, highest x, lowest y, highest y. Ten pixels of 0.254 mm make the side of
  // 2.54.
  const engine::BoundingBox box{0, 2.54f, -2.54f, 0};
  Image inside(engine::cropImageToBox(box, engine::BoundingBox{-1, 5, -5, 1}, *image, false));
  ASSERT_TRUE(inside);
  // The box contains the whole picture, so nothing is cut and the new item points to the same
  // pixels.
  EXPECT_EQ(inside->pixels, image->pixels);
  Image half(engine::cropImageToBox(box, engine::BoundingBox{0, 1.27f, -2.54f, 0}, *image, false));
  ASSERT_TRUE(half);
  // Half the width is 1.27 / 0.254 = 5 columns, while the full height keeps its 10 rows.
  EXPECT_EQ(half->pixels->width, 5);
  EXPECT_EQ(half->pixels->height, 10);
}

}  // namespace registry_placement_test
}  // namespace
