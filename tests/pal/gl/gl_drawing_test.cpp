// Drawing and reading back on a small off-screen framebuffer: the bytes
// read are exactly the bytes drawn.
#include "pal/gl/gl_drawing.h"

#include "gl_fixture.h"
#include "pal/gl/gl_state.h"

namespace pal_gl_test {
namespace {
namespace gl_drawing_test {

using namespace pal;

// Gives each test its own colour and depth framebuffer, left bound by makeFBORB, so that both
// drawing and pixels() use it without touching a window.
class GlDrawing : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // A skip or fatal failure in the base returns only from the base's SetUp. Without this test
    // the OpenGL calls below would run with no context.
    if (IsSkipped() || HasFatalFailure()) return;
    bool outOfMemory = false;
    framebuffer_ = makeFBORB(&colour_, &depth_, kWidth, kHeight, &outOfMemory);
    ASSERT_NE(framebuffer_, 0u);
    ASSERT_EQ(setViewport(kWidth, kHeight), 0);
  }
  void TearDown() override {
    // TearDown runs after a skipped or failed SetUp too, and a name of 0 then means there is
    // nothing to free. This comes before the base's TearDown, while the context is still there.
    if (framebuffer_ != 0) freeFBO(framebuffer_, colour_, depth_);
    GLTest::TearDown();
  }
  std::vector<std::uint8_t> pixels() {
    std::vector<std::uint8_t> bytes(kWidth * kHeight * 3);
    // With the default alignment of 4, a row whose length is not a multiple of four would be
    // padded, and the read could run past the end of the vector.
    setPackAlignment1();
    EXPECT_EQ(getPixels(bytes.data(), 0, 0, kWidth, kHeight), 0);
    return bytes;
  }
  // Model-view and projection identities, the rest of the state plain.
  static void plainState() {
    setMatrixMode(true);
    loadIdentity();
    setMatrixMode(false);
    loadIdentity();
    enableLighting(false);
    enableCullFace(false);
    enableDepthTest(false);
  }
  GLName framebuffer_ = 0;
  GLName colour_ = 0;
  GLName depth_ = 0;
};

TEST_F(GlDrawing, ClearsAndTheTestQuadCoverEveryPixel) {
  clearColorBuffer(1, 0, 1, kWidth, kHeight, true);
  EXPECT_EQ(pixels(), solid(kWidth * kHeight, 255, 0, 255));
  // The clear leaves the depth test on, so a test that needs it off has to set its state after
  // clearing.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  renderTestQuad(kWidth, kHeight, 1, 1, 1);
  EXPECT_EQ(pixels(), solid(kWidth * kHeight, 255, 255, 255));
  std::uint8_t middle[3] = {};
  EXPECT_EQ(getPixels(middle, kWidth / 2, kHeight / 2, 1, 1), 0);
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(getPixels(nullptr, 0, 0, 1, 1), GL_STATUS_INVALID_VALUE);
  EXPECT_EQ(getPixels(middle, 0, 0, 0, 1), GL_STATUS_INVALID_VALUE);
}

TEST_F(GlDrawing, APixelBlockReadsBackByteForByte) {
  std::vector<std::uint8_t> block;
  // The cast wraps at 256: i = 13 gives 254 and i = 14 gives 17. Neighbouring bytes always differ,
  // so a shifted row or swapped channel cannot go unnoticed.
  for (int i = 0; i < kWidth * kHeight * 3; ++i) block.push_back(static_cast<std::uint8_t>(7 + 19 * i));
  plainState();
  // One unit becomes one pixel, which puts the raster position (0, 0) at the lower left corner and
  // makes the block cover the framebuffer exactly.
  setOrtho(0, kWidth, 0, kHeight, -1, 1);
  glRasterPos2i(0, 0);
  drawPixelsRGB(block.data(), kWidth, kHeight);
  EXPECT_EQ(pixels(), block);
}

TEST_F(GlDrawing, BuffersAndArraysDrawTheirTriangles) {
  // Two triangles over the whole of clip space, in the renderer's axes.
  const PackedVertex corners[4] = {{-1, -1, 0, 0, 0, 1, 0, 0}, {1, -1, 0, 0, 0, 1, 1, 0},
                                   {1, 1, 0, 0, 0, 1, 1, 1}, {-1, 1, 0, 0, 0, 1, 0, 1}};
  // The two triangles share the diagonal from corner 0 to corner 2 and together fill the square.
  const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  bool outOfMemory = false;
  const GLName vertices = makeVBO(corners, 4, &outOfMemory);
  const GLName triangles = makeIBO(indices, 6);
  plainState();
  enableVertexArrays(false);
  clearColorBuffer(0, 0, 0, kWidth, kHeight, true);
  // Set again because clearColorBuffer turned the depth test on. Both draws lie at the same depth,
  // and the second could then be rejected.
  plainState();
  setColor(0, 1, 0);
  // The counts are 4 vertices and 2 triangles, while makeIBO took 6 indices. With 4 vertices the
  // normals start at byte 12 × 4 = 48 of the buffer.
  drawVBO(vertices, 4, triangles, 2, false);
  EXPECT_EQ(pixels(), solid(kWidth * kHeight, 0, 255, 0));
  const std::vector<float> array = makeInterleavedArray(corners, 4, &outOfMemory);
  // A new colour, so that green left from the first draw cannot pass for the second.
  setColor(0, 0, 1);
  drawInterleavedArray(array.data(), indices, 2);
  EXPECT_EQ(pixels(), solid(kWidth * kHeight, 0, 0, 255));
  freeVBO(vertices);
  freeIBO(triangles);
}

TEST_F(GlDrawing, ATexturedRectangleFollowsItsFlip) {
  // A 1 x 2 picture: its first row red, its second blue.
  const std::uint8_t picture[6] = {255, 0, 0, 0, 0, 255};
  bool outOfMemory = false;
  const GLName texture = makeRGBTexture(picture, 2, 1, &outOfMemory);
  ASSERT_NE(texture, 0u);
  const float a[2] = {0, 0};
  const float b[2] = {kWidth, kHeight};
  const std::vector<std::uint8_t> red = solid(kWidth, 255, 0, 0);
  const std::vector<std::uint8_t> blue = solid(kWidth, 0, 0, 255);
  plainState();
  drawTexturedRect(texture, 1, 1, a, b, false);
  std::vector<std::uint8_t> upright = red;  // bottom row first
  // Two picture rows are spread over three pixel rows. The centre of the middle row, 1.5 / 3 =
  // 0.5, falls on the border between them, and with either flip it takes the colour of the bottom
  // row.
  upright.insert(upright.end(), red.begin(), red.end());
  upright.insert(upright.end(), blue.begin(), blue.end());
  EXPECT_EQ(pixels(), upright);
  drawTexturedRect(texture, 1, 1, a, b, true);
  std::vector<std::uint8_t> flipped = blue;
  flipped.insert(flipped.end(), blue.begin(), blue.end());
  flipped.insert(flipped.end(), red.begin(), red.end());
  EXPECT_EQ(pixels(), flipped);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  freeTexture(texture);
}

TEST_F(GlDrawing, ATexturedRectangleWithoutATextureLeavesTheStacksAlone) {
  plainState();
  // The depths are noted before the call, because a refusal that returned between a push and its
  // pop would leave a stack one deeper.
  GLint projectionDepth = 0;
  GLint modelViewDepth = 0;
  GLint attributeDepth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelViewDepth);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributeDepth);
  clearColorBuffer(0, 0, 0, kWidth, kHeight, true);
  const float a[2] = {0, 0};
  const float b[2] = {kWidth, kHeight};
  clearGLStatusReport();
  drawTexturedRect(0, 1, 1, a, b, false);
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
  EXPECT_EQ(pixels(), solid(kWidth * kHeight, 0, 0, 0)) << "nothing drawn";
  GLint depth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, projectionDepth);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, modelViewDepth);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, attributeDepth);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(GlDrawing, TextureBitsReadWithinTheirBuffer) {
  // A framebuffer's picture copied into a texture, then read as bits.
  clearColorBuffer(0, 1, 0, kWidth, kHeight, true);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Copies from the bound framebuffer, which is the fixture's, so the texture should hold the
  // green just cleared.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, kWidth, kHeight, 0);
  bool outOfMemory = true;
  const std::vector<std::uint8_t> bits = getFBOBits(texture, kWidth, kHeight, &outOfMemory);
  EXPECT_FALSE(outOfMemory);
  EXPECT_EQ(bits, solid(kWidth * kHeight, 0, 255, 0));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), texture) << "the texture stays bound";
  // A 5 x 3 texture answers exactly 45 bytes.
  const std::vector<std::uint8_t> rgb = solid(15, 1, 2, 3);
  // A row of 5 pixels is 15 bytes. With the default alignment of 4, OpenGL would step 16 bytes a
  // row and read up to byte 47 of a 45-byte vector.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 5, 3, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  EXPECT_EQ(getFBOBits(texture, 5, 3, &outOfMemory), rgb);
  // Asked for less than the texture holds: refused, never read past the end.
  clearGLStatusReport();
  // 2 x 2 pixels need only 12 bytes, but reading a texture level always returns the whole of it,
  // here 45 bytes, so the sizes must be compared before the read.
  EXPECT_TRUE(getFBOBits(texture, 2, 2, &outOfMemory).empty());
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
  glDeleteTextures(1, &texture);
}

}  // namespace gl_drawing_test
}  // namespace
}  // namespace pal_gl_test
