// Uploads: vertex and index buffers with their block layout and axis swap,
// interleaved arrays, textures and their filters.
#include "pal/gl/gl_buffers.h"

#include <algorithm>

#include "gl_fixture.h"
#include "pal/gl/gl_capabilities.h"

namespace pal_gl_test {
namespace {
namespace gl_buffers_test {

using namespace pal;

// The size is asked from the driver instead of passed in, so comparing the result also catches a
// buffer that is too long or too short. A buffer of 48 bytes gives 12 floats.
std::vector<float> bufferFloats(GLenum target, GLName buffer) {
  glBindBuffer(target, buffer);
  GLint bytes = 0;
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
  std::vector<float> data(static_cast<size_t>(bytes) / sizeof(float));
  glGetBufferSubData(target, 0, bytes, data.data());
  glBindBuffer(target, 0);
  return data;
}

// Reads an index buffer back in the same way, at two bytes an index.
std::vector<std::uint16_t> indicesOf(GLName buffer) {
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  GLint bytes = 0;
  glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
  std::vector<std::uint16_t> data(static_cast<size_t>(bytes) / 2);
  glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, data.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  return data;
}

// Two engine vertices: (1, 2, 3) with normal (0, 0, 1), and (4, 5, 6) with
// normal (1, 0, 0); texture coordinates (0.25, 0.75) and (1, 0).
const float kPositions[] = {1, 2, 3, 4, 5, 6};
const float kNormals[] = {0, 0, 1, 1, 0, 0};
const float kTexture[] = {0.25f, 0.75f, 1, 0};

using GlBuffers = GLTest;

TEST_F(GlBuffers, SeparateArraysAreTurnedIntoTheRenderersAxes) {
  // Starts as true so that the check below proves a successful call sets it to false.
  bool outOfMemory = true;
  // GL_N3F_V3F: normal, then position.
  EXPECT_EQ(makeInterleavedArray(kPositions, kNormals, 2, false, &outOfMemory),
            (std::vector<float>{0, 1, 0, 1, 3, -2, 1, 0, 0, 4, 6, -5}));
  EXPECT_FALSE(outOfMemory);
  // A position (x, y, z) becomes (x, z, -y), so (1, 2, 3) gives (1, 3, -2), and normals turn the
  // same way. The flag also negates the normals, (0, 1, 0) to (0, -1, 0), and leaves the positions
  // as they were.
  EXPECT_EQ(makeInterleavedArray(kPositions, kNormals, 2, true, &outOfMemory),
            (std::vector<float>{0, -1, 0, 1, 3, -2, -1, 0, 0, 4, 6, -5}));
  // GL_T2F_N3F_V3F: s, t, normal, position.
  EXPECT_EQ(makeInterleavedArrayTextCoord(kPositions, kNormals, kTexture, 1, false, &outOfMemory),
            (std::vector<float>{0.25f, 0.75f, 0, 1, 0, 1, 3, -2}));
  // Packed vertices are copied as they are.
  const PackedVertex packed{1, 2, 3, 0, 0, 1, 0.5f, 0.5f};
  // The struct holds position, normal, texture, while the output order is texture, normal,
  // position. Only the order changes: the axes are not turned.
  EXPECT_EQ(makeInterleavedArrayTextCoord(&packed, 1, &outOfMemory),
            (std::vector<float>{0.5f, 0.5f, 0, 0, 1, 1, 2, 3}));
  // The report outlives the call that made it, so it is cleared first to tie the status below to
  // the refused call.
  clearGLStatusReport();
  EXPECT_TRUE(makeInterleavedArray(kPositions, nullptr, 2, false, &outOfMemory).empty());
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
}

TEST_F(GlBuffers, VertexBuffersHoldSeparateBlocks) {
  bool outOfMemory = true;
  const GLName plain = makeVBO(kPositions, kNormals, 2, false, &outOfMemory);
  ASSERT_NE(plain, 0u);
  EXPECT_FALSE(outOfMemory);
  // 24 n bytes: positions, then the normals from byte 12 n.
  EXPECT_EQ(bufferFloats(GL_ARRAY_BUFFER, plain), (std::vector<float>{1, 3, -2, 4, 6, -5, 0, 1, 0, 1, 0, 0}));
  // Two vertices take 64 bytes: positions from byte 0, normals from 24 and texture coordinates
  // from 48. The flag negates the normals but does not touch the texture coordinates.
  const GLName textured = makeVBOTextCoord(kPositions, kNormals, kTexture, 2, true, &outOfMemory);
  EXPECT_EQ(bufferFloats(GL_ARRAY_BUFFER, textured),
            (std::vector<float>{1, 3, -2, 4, 6, -5, 0, -1, 0, -1, 0, 0, 0.25f, 0.75f, 1, 0}));
  const PackedVertex packed[2] = {{1, 2, 3, 0, 0, 1, 0, 0}, {4, 5, 6, 1, 0, 0, 0, 0}};
  // The packed texture coordinates are left out, so two vertices give 12 floats, positions first
  // and then normals, with the axes not turned.
  EXPECT_EQ(bufferFloats(GL_ARRAY_BUFFER, makeVBO(packed, 2, &outOfMemory)),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0, 1, 1, 0, 0}));
  GLint bound = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0) << "unbound after making";
  freeVBO(plain);
  EXPECT_FALSE(glIsBuffer(plain));
  clearGLStatusReport();
  // Zero vertices are refused with name 0 and a status, so no empty buffer is made.
  EXPECT_EQ(makeVBO(kPositions, kNormals, 0, false, &outOfMemory), 0u);
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
}

TEST_F(GlBuffers, IndexBuffersKeepTheTrianglesOrTurnThem) {
  // 65535 is the largest number that 16 bits hold and must still be accepted.
  const TriangleRecord triangles[2] = {{{5, 6, 7}}, {{0, 1, 65535}}};
  EXPECT_EQ(indicesOf(makeIBO(triangles, 2, false)), (std::vector<std::uint16_t>{5, 6, 7, 0, 1, 65535}));
  // The flag reverses the corners within each triangle, (5, 6, 7) to (7, 6, 5), which flips its
  // winding. The triangles themselves stay in order.
  EXPECT_EQ(indicesOf(makeIBO(triangles, 2, true)), (std::vector<std::uint16_t>{7, 6, 5, 65535, 1, 0}));
  const std::uint16_t raw[4] = {3, 2, 1, 9};
  // For raw indices the count is of indices, not triangles, and it need not be a multiple of
  // three.
  EXPECT_EQ(indicesOf(makeIBO(raw, 4)), (std::vector<std::uint16_t>{3, 2, 1, 9}));
}

TEST_F(GlBuffers, AVertexNumberBeyondSixteenBitsIsRefusedNotWrapped) {
  // 65,537 kept to its low 16 bits would draw vertex 1 in its place.
  const TriangleRecord triangles[2] = {{{0, 1, 2}}, {{3, 65537, 4}}};
  clearGLStatusReport();
  // One number out of range refuses the whole buffer, even though the first triangle is valid.
  EXPECT_EQ(makeIBO(triangles, 2, false), 0u);
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
}

TEST_F(GlBuffers, TexturesAreMadeAtTheirSizeAndUnbound) {
  const std::vector<std::uint8_t> rgb = solid(5 * 3, 10, 20, 30);
  bool outOfMemory = true;
  // The height comes before the width: 3, 5 makes a texture 5 wide and 3 high, as the level
  // queries below confirm.
  const GLName texture = makeRGBTexture(rgb.data(), 3, 5, &outOfMemory);
  ASSERT_NE(texture, 0u);
  EXPECT_FALSE(outOfMemory);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  // The queries below read the bound texture, so it has to be bound again after being made.
  EXPECT_EQ(setTexture(texture), 0);
  GLint width = 0;
  GLint height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  GLint compressed = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
  EXPECT_EQ(compressed, GL_FALSE) << "stored as it is sampled, eight bits a channel";
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  // Under GL_MODULATE the texel is multiplied by the current colour, so lighting and colour still
  // show on a textured surface.
  EXPECT_EQ(mode, GL_MODULATE);
  const std::vector<std::uint8_t> alpha(6, 128);
  // Alpha data is one byte a pixel, so 2 rows of 3 need 6 bytes.
  const GLName alphaTexture = makeAlphaTexture(alpha.data(), 2, 3, &outOfMemory);
  ASSERT_NE(alphaTexture, 0u);
  glBindTexture(GL_TEXTURE_2D, alphaTexture);
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  EXPECT_EQ(format, GL_ALPHA);
  freeTexture(texture);
  freeTexture(alphaTexture);
  EXPECT_FALSE(glIsTexture(texture));
  clearGLStatusReport();
  EXPECT_EQ(makeRGBTexture(rgb.data(), 0, 5, &outOfMemory), 0u);
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
  // Name 0 is refused as an argument; it is not taken as a request to unbind.
  EXPECT_EQ(setTexture(0), GL_STATUS_INVALID_VALUE);
}

TEST_F(GlBuffers, FiltersAndAnisotropyAreClamped) {
  const std::vector<std::uint8_t> rgb = solid(4, 1, 2, 3);
  bool outOfMemory = false;
  const GLName texture = makeRGBTexture(rgb.data(), 2, 2, &outOfMemory);
  ASSERT_EQ(setTexture(texture), 0);
  // Mode 1 gives nearest, modes 2 and 0 linear. The anisotropy is held between 1 and 8: 0 rises to
  // 1, 16 drops to 8 and 4 stays.
  const struct {
    int mode;
    float anisotropy;
    GLint filter;
    float used;
  } cases[] = {{1, 0.0f, GL_NEAREST, 1.0f}, {2, 16.0f, GL_LINEAR, 8.0f}, {0, 4.0f, GL_LINEAR, 4.0f}};
  for (const auto& c : cases) {
    // Works on the texture bound at this moment, so the setTexture call before the loop is a
    // precondition.
    setTextureFilter(c.mode, c.anisotropy);
    // The RGB texture has smaller levels: linear between them when drawn smaller.
    const GLint minFilterUsed = c.filter == GL_LINEAR ? GL_LINEAR_MIPMAP_LINEAR : c.filter;
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLfloat anisotropy = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(minFilter, minFilterUsed) << c.mode;
    EXPECT_EQ(magFilter, c.filter) << c.mode;
    // The driver's limit may be lower still: with a limit of 1, each case ends at 1.
    EXPECT_EQ(anisotropy, std::min(c.used, driverAnisotropyLimit())) << c.anisotropy;
  }
  // An alpha texture has none: plain linear.
  const std::vector<std::uint8_t> alpha(4, 9);
  const GLName alphaTexture = makeAlphaTexture(alpha.data(), 2, 2, &outOfMemory);
  glBindTexture(GL_TEXTURE_2D, alphaTexture);
  // A filter between levels would make a texture without smaller levels incomplete, and OpenGL
  // would then draw as if texturing were off.
  setTextureFilter(2, 1.0f);
  GLint minFilter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  EXPECT_EQ(minFilter, GL_LINEAR);
  freeTexture(texture);
  freeTexture(alphaTexture);
}

// The smaller levels of a 5 x 3 RGB texture, by hand: 2 x 1 from the 2 x 2
// blocks at columns 0-1 and 2-3 of rows 0-1 (rounded means), then 1 x 1
// from those two; the odd column and row are left out as the halving drops
// them.
TEST_F(GlBuffers, RGBTexturesCarryTheirSmallerLevels) {
  std::vector<std::uint8_t> rgb(5 * 3 * 3, 0);
  // The last column and last row hold 200, so a halving that let them in would raise the means
  // well above the expected values.
  const std::uint8_t reds[3][5] = {{0, 10, 20, 30, 200}, {40, 51, 60, 70, 200}, {200, 200, 200, 200, 200}};
  // Red comes from the table, blue is 255 and green stays 0, so a mix-up of channels shows in the
  // smaller levels as well.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) rgb[(y * 5 + x) * 3] = reds[y][x], rgb[(y * 5 + x) * 3 + 2] = 255;
  bool outOfMemory = false;
  const GLName texture = makeRGBTexture(rgb.data(), 3, 5, &outOfMemory);
  ASSERT_NE(texture, 0u);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint width = 0, height = 0, maxLevel = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &height);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  // The chain is 5 x 3, 2 x 1, 1 x 1, so level 2 is the last.
  EXPECT_EQ(maxLevel, 2);
  std::uint8_t level1[2 * 3] = {}, level2[3] = {};
  // Rows of 6 and 3 bytes are not multiples of four, the default pack alignment. With 1 they are
  // read tightly packed into the arrays.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 1, GL_RGB, GL_UNSIGNED_BYTE, level1);
  glGetTexImage(GL_TEXTURE_2D, 2, GL_RGB, GL_UNSIGNED_BYTE, level2);
  // (0 + 10 + 40 + 51 + 2) / 4 = 25, (20 + 30 + 60 + 70 + 2) / 4 = 45, (25 + 45 + 25 + 45 + 2) / 4 = 35.
  EXPECT_EQ(level1[0], 25);
  EXPECT_EQ(level1[3], 45);
  EXPECT_EQ(level1[2], 255);
  // Level 1 has a single row, so that row is counted twice in the mean.
  EXPECT_EQ(level2[0], 35);
  EXPECT_EQ(level2[1], 0);
  freeTexture(texture);
}

}  // namespace gl_buffers_test
}  // namespace
}  // namespace pal_gl_test
