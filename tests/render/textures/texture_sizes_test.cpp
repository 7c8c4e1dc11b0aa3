// Texture sizes and pixel data: the power-of-two rules and side limits, the
// texture size of a placed picture (own buffer or resampled block), the
// pixel size of a design side, the padded rows of a 24-bit copy, and the
// background block, whose samples off the picture's edges take the
// background colour (the sanitizers see any read outside the picture).
#include "render/textures/texture_sizes.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/base/item.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/model/scene3d.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace texture_sizes_test {

// A width x height picture whose pixel (r, c) is (r, c, 7), placed over
// placedWidth x placedHeight design units.
engine::ImageItem* gradient(int width, int height, float placedWidth, float placedHeight) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      std::uint8_t* p = &rgb[(static_cast<size_t>(r) * width + c) * 3];
      p[0] = static_cast<std::uint8_t>(r);
      p[1] = static_cast<std::uint8_t>(c);
      p[2] = 7;
    }
  engine::ImageItem* image = engine::wrapRgbPixels(width, height, rgb.data());
  image->corners = {engine::Point2D{0, 0}, engine::Point2D{placedWidth, 0}, engine::Point2D{0, placedHeight},
                    engine::Point2D{placedWidth, placedHeight}};
  return image;
}

struct ImageOwner {
  engine::ImageItem* image;
  ~ImageOwner() { engine::freeImageItemAndData(image); }
};

TEST(TextureSizes, PowersOfTwoAndSideLimits) {
  const std::pair<float, int> up[] = {{0, 4}, {3, 4}, {4, 4}, {5, 8}, {600, 1024}, {1000, 1024}, {1024, 1024}};
  for (auto [value, expected] : up) EXPECT_EQ(roundUpToPowerOfTwo(value), expected) << value;
  const std::pair<float, int> down[] = {{0, 256}, {511, 256}, {512, 512}, {600, 512}, {1000, 512}, {2048, 2048}};
  for (auto [value, expected] : down) EXPECT_EQ(roundDownToPowerOfTwo(value), expected) << value;

  struct Case {
    int quality, sizeClass, maxTexture, limit;
  };
  const Case cases[] = {{1, 1, 4096, 1024}, {2, 1, 4096, 2048}, {2, 2, 4096, 1024}, {3, 2, 4096, 2048},
                        {3, 1, 4096, 4096}, {4, 2, 8192, 8192}, {3, 1, 1024, 1024}, {0, 2, 4096, 1024}};
  for (const Case& c : cases)
    EXPECT_EQ(textureSideLimit(c.quality, c.sizeClass, c.maxTexture), c.limit)
        << "quality " << c.quality << " class " << c.sizeClass;
}

TEST(TextureSizes, DefaultPixelSizeByQuality) {
  const engine::BoundingBox box{0, 800, 0, 2600};  // the larger side counts
  EXPECT_FLOAT_EQ(defaultTexelSizeForBox(box, 1), 2600.0f / 800.0f);
  EXPECT_FLOAT_EQ(defaultTexelSizeForBox(box, 2), 2600.0f / 1100.0f);
  EXPECT_FLOAT_EQ(defaultTexelSizeForBox(box, 3), 2600.0f / 1900.0f);
  EXPECT_FLOAT_EQ(defaultTexelSizeForBox(box, 7), 1.0f);
}

TEST(TextureSizes, APlacedPictureIsResampledToItsTextureSizeOrHandedOutAsItIs) {
  fold::Scene3D scene;
  scene.textureQuality = 3;
  ImageOwner picture{gradient(1000, 600, 100, 60)};
  // 1,000 and 600 pixels of 0.1 round up to 1,024 each (limit 1,024 without a
  // context: the driver's largest texture is then 1,024).
  TexturePixels sized = getImageItemData(&scene, 2, 0.1f, picture.image);
  EXPECT_EQ(sized.rows, 1024);
  EXPECT_EQ(sized.columns, 1024);
  ASSERT_TRUE(sized.isNew);
  // Nearest pixel with integer steps: row 1023 reads 600 x 1023 / 1024 = 599.
  const std::uint8_t* last = sized.data + (static_cast<size_t>(1023) * 1024 + 1023) * 3;
  EXPECT_EQ(last[0], 599 % 256);
  EXPECT_EQ(last[1], 999 % 256);

  TexturePixels own = getImageItemData(&scene, 2, kOwnPixelCount, picture.image);
  EXPECT_EQ(own.rows, 512);
  EXPECT_EQ(own.columns, 512);
  EXPECT_TRUE(own.isNew);

  ImageOwner exact{gradient(8, 4, 8, 4)};
  TexturePixels same = getImageItemData(&scene, 2, 1.0f, exact.image);
  EXPECT_FALSE(same.isNew);
  EXPECT_EQ(same.data, exact.image->pixels->pixels.data());

  EXPECT_EQ(getImageItemData(&scene, 2, 0.1f, nullptr).data, nullptr);
}

TEST(TextureSizes, SidePixelSizeOwnResolutionOrPixelBudget) {
  ImageOwner picture{gradient(500, 400, 50, 40)};
  const engine::BoundingBox design{0, 300, 0, 200};
  bool own = false;
  EXPECT_FLOAT_EQ(getSidePixelSize(picture.image, design, 1, &own), 90.0f / 900.0f);
  EXPECT_TRUE(own);
  // Quality 2: d = 300 / 1600; 1,067 rows and 1,600 columns are needed,
  // both round down to 1,024; the columns (1024 / 1600 the smaller ratio)
  // double once to fill the 2,097,152-pixel budget.
  EXPECT_FLOAT_EQ(getSidePixelSize(picture.image, design, 2, &own), 0.7f * 300.0f / 2048.2f);
  EXPECT_FALSE(own);
  picture.image->origin = 1;  // a linked file is never used at its own size
  EXPECT_FLOAT_EQ(getSidePixelSize(picture.image, design, 1, &own), 0.7f * 200.0f / 1024.2f);
  EXPECT_FALSE(own);
  EXPECT_EQ(getSidePixelSize(nullptr, design, 1, &own), 0.0f);
}

TEST(TextureSizes, TwentyFourBitRowsArePaddedOnRequest) {
  ImageOwner picture{gradient(5, 3, 5, 3)};
  EXPECT_EQ(getImageDataAs24Bit(picture.image, 5, 3, true).size(), 16u * 3);
  EXPECT_EQ(getImageDataAs24Bit(picture.image, 5, 3, false).size(), 15u * 3);
  EXPECT_TRUE(getImageDataAs24Bit(picture.image, 0, 3, false).empty());
}

TEST(TextureSizes, ACopyWithOtherPixelsLeavesTheSourceAlone) {
  ImageOwner picture{gradient(2, 2, 10, 10)};
  const std::uint8_t blue[] = {0, 0, 255};
  ImageOwner copy{newImageItemWithPixels(picture.image, 1, 1, blue)};
  ASSERT_NE(copy.image, nullptr);
  EXPECT_EQ(copy.image->pixels->width, 1);
  EXPECT_EQ(copy.image->pixels->colourModel, 4);
  EXPECT_EQ(copy.image->pixels->pixels[2], 255);
  EXPECT_EQ(copy.image->corners[3].x, 10.0f);
  EXPECT_EQ(picture.image->pixels->width, 2);
  EXPECT_NE(copy.image->pixels.get(), picture.image->pixels.get());
}

TEST(BackgroundPicture, SamplesTheViewAndFillsWhatLiesOffThePicture) {
  ImageOwner picture{gradient(4, 2, 4, 2)};
  const std::uint32_t background = 0x332211;  // bytes 0x11, 0x22, 0x33
  // Horizontal offset 0.5 of a 4-pixel view: columns c + 2 - 2 at scale 1,
  // read from the picture's centre: c + 2.
  const float placement[4] = {0.0f, 0.0f, 1.0f, 0.5f};
  const std::vector<std::uint8_t> block = sampleBackgroundPicture(picture.image, 4, 4, 2, 2, background, false, placement);
  ASSERT_EQ(block.size(), 4u * 2 * 3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      const std::uint8_t* p = &block[(static_cast<size_t>(r) * 4 + c) * 3];
      if (c + 2 < 4) {
        EXPECT_EQ(p[0], r);
        EXPECT_EQ(p[1], c + 2);
      } else {
        EXPECT_EQ(p[0], 0x11);
        EXPECT_EQ(p[2], 0x33);
      }
    }
  const std::vector<std::uint8_t> flipped = sampleBackgroundPicture(picture.image, 4, 4, 2, 2, background, true, placement);
  EXPECT_EQ(flipped[0], 1);  // output row 0 reads source row 1
  EXPECT_EQ(flipped[4 * 3], 0);

  // Far off every edge: nothing of the picture is read.
  const float away[4] = {50.0f, -40.0f, 90.0f, -30.0f};
  for (bool flip : {false, true}) {
    const std::vector<std::uint8_t> outside = sampleBackgroundPicture(picture.image, 4, 6, 2, 5, background, flip, away);
    ASSERT_EQ(outside.size(), 6u * 5 * 3);
    for (size_t i = 0; i < outside.size(); i += 3) EXPECT_EQ(outside[i + 1], 0x22);
  }
  EXPECT_TRUE(sampleBackgroundPicture(nullptr, 4, 4, 2, 2, background, false, placement).empty());
}

TEST(ColourImages, ASolidColourPictureHoldsRedFirst) {
  ImageOwner red{makeColorImage(0x0000FF)};
  ASSERT_NE(red.image, nullptr);
  EXPECT_EQ(red.image->pixels->width, 64);
  EXPECT_EQ(red.image->pixels->height, 64);
  const std::vector<std::uint8_t>& p = red.image->pixels->pixels;
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[p.size() - 1], 0);
  EXPECT_EQ(p[p.size() - 3], 255);
}

// Reads a texture's RGB or alpha bytes back from OpenGL. The driver may keep
// colour textures at 5 bits a channel, so RGB values compare within one
// 5-bit step (kStep).
constexpr int kStep = 8;
std::vector<std::uint8_t> textureBytes(GLuint name, int width, int height, GLenum format, int channels) {
  std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * channels);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
  return out;
}

using TextureMakersWithOpenGL = pal_gl_test::GLTest;

TEST_F(TextureMakersWithOpenGL, TexturesTakeTheirSizeFromThePixelSize) {
  fold::Scene3D scene;
  scene.textureQuality = 3;
  RenderState state{};
  ImageOwner picture{gradient(1000, 600, 100, 60)};
  Texture* sized = makeTexture(&scene, picture.image, 2, 0.1f, false);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->width, 1024);
  EXPECT_EQ(sized->height, 1024);
  Texture* own = makeTexture(&scene, picture.image, 2, -1.0f, false);  // decoded pixels as they are
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->width, 1000);
  EXPECT_EQ(own->height, 600);
  freeTexture(state, &sized);
  freeTexture(state, &own);

  // A grey picture goes through a 24-bit copy; the caller's stays grey.
  ImageOwner grey{engine::newRasterImage(8, 8, 8, 100, 1)};
  std::fill(grey.image->pixels->pixels.begin(), grey.image->pixels->pixels.end(), 200);
  grey.image->pixels->pixelsValid = true;
  Texture* fromGrey = makeTexture(&scene, grey.image, 2, kOwnPixelCount, false);
  ASSERT_NE(fromGrey, nullptr);
  EXPECT_EQ(fromGrey->width, 256);  // rounded down, at least 256
  EXPECT_NEAR(textureBytes(fromGrey->name, 256, 256, GL_RGB, 3)[0], 200, kStep);
  EXPECT_EQ(grey.image->pixels->colourModel, 3);
  freeTexture(state, &fromGrey);

  // A picture without pixels is refused without blocking further textures.
  ImageOwner empty{engine::newRasterImageHeader(4, 4, (4 << 8) | 24, 100, 2)};
  EXPECT_EQ(makeTexture(&scene, empty.image, 2, 0.0f, false), nullptr);
  EXPECT_EQ(scene.renderOutOfMemory, 0);

  scene.renderOutOfMemory = 1;  // unforced requests make nothing now
  EXPECT_EQ(makeTexture(&scene, picture.image, 2, 0.1f, false), nullptr);
  EXPECT_EQ(makeGLtexture2(&scene, picture.image), nullptr);
  EXPECT_EQ(makeBackTexture(&scene, picture.image, 50), nullptr);
}

TEST_F(TextureMakersWithOpenGL, BackTexturesFadeTowardsWhite) {
  fold::Scene3D scene;
  RenderState state{};
  const std::uint8_t black[] = {0, 0, 0, 200, 100, 0};
  ImageOwner picture{engine::wrapRgbPixels(2, 1, black)};
  for (auto [percent, first, second] : {std::tuple{100.0f, 0, 200}, std::tuple{50.0f, 127, 227}}) {
    Texture* faded = makeBackTexture(&scene, picture.image, percent);
    ASSERT_NE(faded, nullptr);
    const std::vector<std::uint8_t> bytes = textureBytes(faded->name, 2, 1, GL_RGB, 3);
    EXPECT_NEAR(bytes[0], first, kStep) << percent;
    EXPECT_NEAR(bytes[3], second, kStep) << percent;
    freeTexture(state, &faded);
  }
  EXPECT_EQ(picture.image->pixels->pixels[3], 200);
}

TEST_F(TextureMakersWithOpenGL, TheShadowIsUploadedInvertedEvenAfterAMemoryFailure) {
  fold::Scene3D scene;
  scene.renderOutOfMemory = 1;
  RenderState state{};
  ShadowImage shadow;
  shadow.rows = 2;
  shadow.columns = 4;
  shadow.coverage = {0, 255, 10, 20, 30, 40, 50, 60};
  makeShadowTexture(&scene, &shadow);
  ASSERT_NE(shadow.texture, nullptr);
  const std::vector<std::uint8_t> alpha = textureBytes(shadow.texture->name, 4, 2, GL_ALPHA, 1);
  EXPECT_EQ(alpha[0], 255);
  EXPECT_EQ(alpha[1], 0);
  EXPECT_EQ(alpha[7], 195);
  freeTexture(state, &shadow.texture);
}

}  // namespace texture_sizes_test
}  // namespace
}  // namespace render
