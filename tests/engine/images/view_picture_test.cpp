// Fitting boxes into pictures and the transparency of two renders.
#include "engine/images/view_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/raster_image.h"
#include "testkit/expect_geometry.h"

namespace {
namespace view_picture_test {

using engine::BoundingBox;

TEST(ViewPicture, ScalesFitTheBoxIntoThePicture) {
  // The scale of an axis comes out as (picture size - 1 - 2 * margin) / box extent: with margin 5,
  // (111 - 1 - 10) / 100 = 1. With one shared scale the smaller one wins, so 101 by 200 gives 1.0
  // and not 1.99, while independent axes keep 100 / 100 and 200 / 100.
  const struct { const char* what; float w, h; BoundingBox box; float margin; bool independent; float sx, sy; } cases[] = {
      {"one scale, the narrower axis", 101, 200, {0, 100, 0, 100}, 0, false, 1.0f, 1.0f},
      {"zero width: height alone", 100, 50, {5, 5, 0, 49}, 0, false, 1.0f, 1.0f},
      {"independent", 101, 201, {0, 100, 0, 100}, 0, true, 1.0f, 2.0f},
      {"margin", 111, 111, {0, 100, 0, 100}, 5, false, 1.0f, 1.0f},
      {"both sides flat: the cap", 10, 10, {0, 0, 0, 0}, 0, false, 10000.0f, 10000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto s = engine::fitPictureScales(c.w, c.h, c.box, c.margin, c.independent);
    EXPECT_NEAR(s.x, c.sx, testkit::kComputedTolerance);
    EXPECT_NEAR(s.y, c.sy, testkit::kComputedTolerance);
  }
  // An independent axis does not borrow from the other: the box is flat in x, so x takes the cap
  // although y has a usable extent. Floats near 10000 lie about 0.001 apart, hence the wider
  // tolerance.
  EXPECT_NEAR(engine::fitPictureScales(100, 50, {5, 5, 0, 49}, 0, true).x, 10000.0f, 1e-2);
}

TEST(ViewPicture, TheBoxCentreLandsOnThePictureCentre) {
  engine::Transform2D t = engine::identityTransform();
  const BoundingBox box{10, 30, 0, 10};
  engine::fitTransformToPicture(t, box, 201, 101, {10.0f, 10.0f});
  EXPECT_FLOAT_EQ(t.a, 10.0f);
  EXPECT_FLOAT_EQ(t.d, 10.0f);
  // The box centre is (20, 5): 200 + ox = 100 gives ox = -100, and 50 + oy = 51 gives oy = 1.
  EXPECT_FLOAT_EQ(20 * t.a + t.ox, 100.5f - 0.5f);
  EXPECT_FLOAT_EQ(5 * t.d + t.oy, 50.5f + 0.5f);
}

TEST(ViewPicture, LineWidthFactorAndOutputKinds) {
  EXPECT_NEAR(engine::pictureLineWidthFactor(1200, 800), 1200 * 0.35277778 / 266.7,
              testkit::kRoundingTolerance);
  EXPECT_EQ(engine::pictureLineWidthFactor(1199, 800), 0.0f);
  EXPECT_EQ(engine::plotOutputKindForMode(1), 4);
  EXPECT_EQ(engine::plotOutputKindForMode(2), 5);
  EXPECT_EQ(engine::plotOutputKindForMode(3), 6);
  EXPECT_EQ(engine::plotOutputKindForMode(5), 7);
}

// freeItem takes the address of an Item pointer, so the image pointer is first converted to its
// base in a local.
struct ItemFree {
  void operator()(engine::ImageItem* image) const {
    engine::Item* p = image;
    engine::freeItem(&p);
  }
};
using Image = std::unique_ptr<engine::ImageItem, ItemFree>;

// A picture one row high. The byte count must be a multiple of 3, because the width is the count
// divided by 3.
Image picture(std::vector<uint8_t> rgb) {
  Image image(engine::newRasterImage(static_cast<int>(rgb.size() / 3), 1, 24, 100, 2));
  image->pixels->pixels = std::move(rgb);
  image->pixels->pixelsValid = true;
  return image;
}

TEST(ViewPicture, TwoRendersGiveTransparency) {
  Image first = picture({0xFF, 0xFF, 0xFE, 40, 50, 60, 200, 200, 200});
  Image second = picture({0x00, 0x00, 0x01, 40, 50, 60, 100, 100, 100});
  Image overlay = picture({255, 255, 255, 255, 255, 255, 1, 2, 3});
  std::vector<uint8_t> rgba;
  // The last channel of the first pixel differs by 0xFE - 0x01 = 253, and 256 - 253 is the alpha
  // of 3. White overlay pixels let the renders through.
  ASSERT_TRUE(engine::combineTransparentRenders(*first, second.get(), overlay.get(), false, rgba));
  // Background: k = 253, alpha 3, white. Equal pixel: opaque. Overlay pixel wins.
  EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 255, 255, 3, 40, 50, 60, 255, 1, 2, 3, 255}));
  ASSERT_TRUE(engine::combineTransparentRenders(*first, nullptr, nullptr, true, rgba));
  EXPECT_EQ(rgba[3], 255);
  EXPECT_EQ(rgba[0], 0xFF);
  // One pixel against three: the sizes must agree, and a refusal also clears the earlier result
  // from rgba.
  Image other = picture({1, 2, 3});
  EXPECT_FALSE(engine::combineTransparentRenders(*first, other.get(), nullptr, false, rgba));
  EXPECT_TRUE(rgba.empty());
}

}  // namespace view_picture_test
}  // namespace
