// Pictures drawn off screen: tile sizes, picture sizes without overflow, a
// framebuffer that passes the render test, tiles read into the picture top
// row first, and the projection of each tile.
#include "render/offscreen/off_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <limits>

#include "engine/context/camera.h"
#include "engine/images/image_release.h"
#include "fold/model/scene3d.h"
#include "render/drawing/render_services.h"
#include "render/drawing/render_states.h"
#include "render/state/render_state.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace off_screen_test {

// The first case fits whole into a 4096 texture. With a 1024 texture both sides are cut to 1024.
// Out of memory, the width falls to 1024 although the texture limit is 4096, while a height of 800
// is already below the cap and stays.
TEST(OffScreenSizes, TilesFollowTheLargestTextureAndTheOutOfMemoryCap) {
  struct Case {
    std::int32_t width, height;
    bool outOfMemory;
    std::int32_t maxTexture;
    std::int32_t tileWidth, tileHeight;
  } cases[] = {
      {3000, 2000, false, 4096, 3000, 2000},
      {3000, 2000, false, 1024, 1024, 1024},
      {3000, 800, true, 4096, 1024, 800},
  };
  for (const Case& c : cases) {
    const TileSize tile = framebufferTileSize(c.width, c.height, c.outOfMemory, c.maxTexture);
    EXPECT_EQ(tile.width, c.tileWidth) << c.width << "x" << c.height;
    EXPECT_EQ(tile.height, c.tileHeight) << c.width << "x" << c.height;
  }
  // Out of memory caps a pbuffer tile lower than a framebuffer tile: 3000 becomes 512, and 300 is
  // left as it is.
  const TileSize pbuffer = pbufferTileSize(3000, 300, true, 1920, 1080);
  EXPECT_EQ(pbuffer.width, 512);
  EXPECT_EQ(pbuffer.height, 300);
}

TEST(OffScreenSizes, PictureBytesAreCappedAndNeverOverflow) {
  // Rows are packed: 5 x 3 = 15 bytes, twice. Rows padded to four bytes would give 32.
  EXPECT_EQ(pictureBufferBytes(5, 2), 30u);
  EXPECT_EQ(pictureBufferBytes(kMaxPictureSide, kMaxPictureSide),
            std::size_t{kMaxPictureSide} * kMaxPictureSide * 3u);
  // Zero is the answer for a refused size, whether a side is over the cap, zero or negative.
  EXPECT_EQ(pictureBufferBytes(kMaxPictureSide + 1, 10), 0u);
  EXPECT_EQ(pictureBufferBytes(std::numeric_limits<std::int32_t>::max(), 2), 0u);
  EXPECT_EQ(pictureBufferBytes(0, 10), 0u);
  EXPECT_EQ(pictureBufferBytes(10, -1), 0u);
}

TEST(RenderStates, TileFrustaMeetExactlyAndCoverTheWholePicture) {
  engine::Camera camera;
  camera.fieldOfView = 0.6f;
  camera.distance = 50.0f;
  for (int perspective : {1, 0}) {
    camera.perspectiveOn = static_cast<std::int16_t>(perspective);
    const ProjectionSides whole = tileProjection(camera, 400, 300, TileFractions{}, 2.0, 90.0);
    // Each pair of fractions names its upper end first, so 0.5, 0.0 is the lower half of a side
    // and 1.0, 0.5 the upper half.
    const ProjectionSides lowerLeft = tileProjection(camera, 400, 300, {0.5f, 0.0f, 0.5f, 0.0f}, 2.0, 90.0);
    const ProjectionSides upperRight = tileProjection(camera, 400, 300, {1.0f, 0.5f, 1.0f, 0.5f}, 2.0, 90.0);
    EXPECT_DOUBLE_EQ(lowerLeft.left, whole.left);
    EXPECT_DOUBLE_EQ(lowerLeft.bottom, whole.bottom);
    EXPECT_DOUBLE_EQ(upperRight.right, whole.right);
    EXPECT_DOUBLE_EQ(upperRight.top, whole.top);
    // Neighbouring tiles must share the very same edge; a gap or overlap would show as a seam in
    // the joined picture.
    EXPECT_DOUBLE_EQ(lowerLeft.right, upperRight.left);
    EXPECT_DOUBLE_EQ(lowerLeft.top, upperRight.bottom);
    EXPECT_NEAR(lowerLeft.right, 0.0, 1e-12);
    // Independent: the half height of the whole is tan(fov / 2) at the near
    // plane (perspective) or at the camera distance (parallel).
    const double at = perspective ? 2.0 : 50.0;
    // The half height is about 0.619 in perspective and 15.47 in parallel. The tolerance leaves
    // room for 0.6f not being exactly 0.6, an error that the distance of 50 enlarges to nearly
    // 1e-6.
    EXPECT_NEAR(whole.top, std::tan(0.3) * at, 1e-6);
    EXPECT_NEAR(whole.right, std::tan(0.3) * at * 4.0 / 3.0, 1e-6);
    EXPECT_EQ(whole.nearPlane, perspective ? 2.0 : 0.0);
  }
}

TEST(RenderStates, BackgroundTexturesArePowersOfTwoOfAtLeastFour) {
  EXPECT_EQ(backgroundTextureSide(300), 512);
  EXPECT_EQ(backgroundTextureSide(200), 256);
  // A side that is already a power of two is kept, not doubled.
  EXPECT_EQ(backgroundTextureSide(256), 256);
  EXPECT_EQ(backgroundTextureSide(1), 4);
}

class OffScreen : public pal_gl_test::GLTest {
 protected:
  // Runs after each test, also after one that made no buffers. The base fixture is torn down last,
  // after the buffers made on top of it are released.
  void TearDown() override {
    deleteGLFramebuffer(state);
    deleteGLPbuffer(state);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  RenderState state{};
  fold::Scene3D scene;
};

TEST_F(OffScreen, AFramebufferPassesTheRenderTestAndIsDetached) {
  const TileSize tile = initOffScreenRendering(state, scene, 64, 48, 0);
  ASSERT_NE(state.framebuffer, nullptr);
  EXPECT_EQ(tile.width, 64);
  EXPECT_EQ(tile.height, 48);
  EXPECT_EQ(state.framebuffer->bound, 0);
  EXPECT_EQ(testBitmapRender(state), 1);
  // A tile width of 0 reports failure, which the next test relies on before it draws.
  EXPECT_EQ(initOffScreenRendering(state, scene, 0, 48, 0).width, 0);
}

// Each tile is cleared to its own colour through the pass states; the
// picture then holds the colours in their places, top row first.
TEST_F(OffScreen, TilesLandInThePictureTopRowFirst) {
  constexpr std::int32_t kW = 6, kH = 4;
  ASSERT_NE(initOffScreenRendering(state, scene, kW, kH, 0).width, 0);
  // Tiles of 4 x 2 over a 6 x 4 picture make two columns and two rows, the right column only 6 - 4
  // = 2 pixels wide, so a partly filled tile is covered too.
  const TileSize tile{4, 2};
  auto* picture = new std::uint8_t[pictureBufferBytes(kW, kH)]();
  const std::uint32_t colours[2][2] = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}};  // [column][row]
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 2; ++row) {
      engine::Camera camera;
      camera.pictureWidth = column == 0 ? 4 : 2;
      camera.pictureHeight = 2;
      camera.distance = 10.0f;
      camera.backgroundColour = colours[column][row];
      RenderStateRequest request;
      request.drawingKind = 2;
      request.pictureWidth = kW;
      request.pictureHeight = kH;
      // The order matters: the tile is cleared here, read back while its framebuffer is still
      // attached, and only then detached.
      set3DRenderStates(state, nullptr, scene, camera, request);
      // The picture is passed by address, so the call can change the pointer; it is checked before
      // the next tile uses it.
      readRenderedTile(state, &picture, kW, kH, tile, camera.pictureWidth, 2, column, row);
      detachGLFramebuffer(state);
      ASSERT_NE(picture, nullptr);
    }
  auto at = [&](int x, int y) {
    // Here y counts down from the top row, while tile rows count up from the bottom. Pixel (4, 3)
    // starts at byte (3 x 6 + 4) x 3 = 66.
    const std::uint8_t* p = picture + (y * kW + x) * 3;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  EXPECT_EQ(at(0, 3), 0x0000FFu) << "column 0, row 0 is the bottom left";
  EXPECT_EQ(at(3, 0), 0x00FF00u) << "column 0, row 1 is the top left";
  EXPECT_EQ(at(4, 3), 0xFF0000u);
  EXPECT_EQ(at(5, 0), 0xFFFFFFu);
  engine::ImageItem* image = finishTiledRender(picture, kW, kH);
  EXPECT_NE(image, nullptr);
  // The image and the pixel buffer are released separately; the test still owns the buffer after
  // the image is made.
  if (image) engine::freeImageItemAndData(image);
  delete[] picture;
}

TEST_F(OffScreen, WithoutABufferTheRenderTestFailsAndNoWindowIsDestroyed) {
  EXPECT_EQ(testBitmapRender(state), 0);
  EXPECT_FALSE(destroyInvisibleWindow(state));
}

}  // namespace off_screen_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace off_screen_test {

TEST(DragPicture, IsSizedInWholeGroupsOfFourPixels) {
  EXPECT_EQ(dragPictureBytes(5, 2), 48u);  // 2 x 2 x 12; the first 30 bytes hold the picture
  // Four pixels fill one group exactly, so nothing is added.
  EXPECT_EQ(dragPictureBytes(4, 1), 12u);
  EXPECT_EQ(dragPictureBytes(0, 2), 0u);
  // Rounding this width up to a whole group would pass the 32-bit range, so the answer is 0.
  EXPECT_EQ(dragPictureBytes(std::numeric_limits<std::int32_t>::max(), 2), 0u);
}

}  // namespace off_screen_test
}  // namespace
}  // namespace render
