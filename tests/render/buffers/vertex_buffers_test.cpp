// Vertex buffer pairs: made in either storage form, drawn from the layout
// they were made in (positions, normals and texture coordinates all reach
// OpenGL where they belong), released once; quads and back sides.
#include "render/buffers/vertex_buffers.h"

#include <gtest/gtest.h>

#include <vector>

#include "pal/gl/gl_state.h"
#include "render/lights/materials.h"
#include "render/state/render_state.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace vertex_buffers_test {

// A quad over the whole viewport facing the viewer (normal +z), as two
// triangles; every vertex samples the texture at s = 0.75.
std::vector<RenderVertex> screenQuad() {
  std::vector<RenderVertex> v;
  for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
    v.push_back(RenderVertex{x, y, 0.0f, 0.0f, 0.0f, 1.0f, 0.75f, 0.5f});
  return v;
}
const std::vector<std::uint16_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

class VertexBuffers : public pal_gl_test::GLTest {
 protected:
  // A white light straight from the viewer, no ambient light, a white
  // material: a surface whose normals reach OpenGL facing the viewer is
  // white, one whose normals are misread is dark.
  void lightFromViewer() {
    pal::initLighting(0, 0, 0);
    pal::setLight(0, 1, 1, 1, 0.0f, 0.0f);
    fold::MaterialColours white;
    white.baseColour = 0xFFFFFF;
    applyMaterial(white, 1.0f);
    pal::enableDepthTest(false);
  }
  // A 2 x 1 texture, red then green, filtered to the nearest texel.
  void bindRedGreenTexture() {
    const std::uint8_t texels[] = {255, 0, 0, 0, 255, 0};
    texture_ = pal::makeRGBTexture(texels, 1, 2, nullptr);
    ASSERT_NE(texture_, 0u);
    ASSERT_EQ(pal::setTexture(texture_), 0);
    pal::setTextureFilter(1, 1.0f);
  }
  void TearDown() override {
    if (texture_ != 0) pal::freeTexture(texture_);
    GLTest::TearDown();
  }
  RenderState state{};
  pal::GLName texture_ = 0;
};

TEST_F(VertexBuffers, EitherStorageFormDrawsPositionsNormalsAndTextureCoordinatesWhereTheyBelong) {
  struct Case {
    VertexStorage storage;
    bool textured;
    std::uint8_t red, green, blue;
  } cases[] = {
      {VertexStorage::kBufferObjects, false, 255, 255, 255},
      {VertexStorage::kBufferObjects, true, 0, 255, 0},
      {VertexStorage::kClientArrays, false, 255, 255, 255},
      {VertexStorage::kClientArrays, true, 0, 255, 0},
  };
  const std::vector<RenderVertex> quad = screenQuad();
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "client arrays " << (k.storage == VertexStorage::kClientArrays)
                                      << ", textured " << k.textured);
    if (k.storage == VertexStorage::kBufferObjects && !pal::getVBOSupport()) continue;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    lightFromViewer();
    if (k.textured) bindRedGreenTexture();
    VertexBufferPair pair;
    bool outOfMemory = false;
    setVertexBuffer2(&pair, quad.data(), kQuadIndices.data(), k.textured, 4, 6, &outOfMemory, k.storage);
    ASSERT_NE(pair.vertexData, 0u);
    EXPECT_FALSE(outOfMemory);
    EXPECT_EQ(pair.kind, k.textured ? kTexturedPair : kUntexturedPair);
    EXPECT_EQ(pair.triangleCount, 2);
    pal::enableVertexArrays(k.textured);
    drawVertexBuffer(pair, k.textured);
    glFinish();
    EXPECT_EQ(readRGB(kWidth, kHeight), solid(kWidth * kHeight, k.red, k.green, k.blue));
    freeVertexBufferPair(state, &pair);
    pal::enableTexturing(false);
  }
}

TEST_F(VertexBuffers, FreeingAPairTwiceReleasesItOnce) {
  const std::vector<RenderVertex> quad = screenQuad();
  for (VertexStorage storage : {VertexStorage::kBufferObjects, VertexStorage::kClientArrays}) {
    if (storage == VertexStorage::kBufferObjects && !pal::getVBOSupport()) continue;
    VertexBufferPair pair;
    setVertexBuffer2(&pair, quad.data(), kQuadIndices.data(), false, 4, 6, nullptr, storage);
    const auto vertexName = static_cast<GLuint>(pair.vertexData);
    freeVertexBufferPair(state, &pair);
    EXPECT_EQ(pair.vertexData, 0u);
    EXPECT_EQ(pair.indexData, 0u);
    EXPECT_EQ(pair.vertexCount, 4u);  // counts stay
    if (storage == VertexStorage::kBufferObjects) {
      EXPECT_FALSE(glIsBuffer(vertexName));
    }
    freeVertexBufferPair(state, &pair);  // the sanitizers see a second free
    freeVertexBufferPair(state, nullptr);
  }
}

TEST(VertexBufferPairs, EmptyInputLeavesThePairAsItWas) {
  const std::vector<RenderVertex> quad = screenQuad();
  clearRenderStatusReport();
  VertexBufferPair pair;
  pair.kind = 7;
  bool outOfMemory = false;
  setVertexBuffer2(&pair, quad.data(), kQuadIndices.data(), true, 0, 6, &outOfMemory);
  setVertexBuffer2(&pair, quad.data(), kQuadIndices.data(), true, 4, 0, &outOfMemory);
  setVertexBuffer2(&pair, nullptr, kQuadIndices.data(), true, 4, 6, &outOfMemory);
  EXPECT_EQ(pair.kind, 7u);
  EXPECT_EQ(pair.vertexData, 0u);
  EXPECT_EQ(pair.vertexCount, 0u);
  EXPECT_FALSE(outOfMemory);
  EXPECT_EQ(lastRenderStatusReport().status, kRenderInvalidInput);
  // Nothing to draw is no error.
  drawVertexBuffer(pair, false);
}

TEST(VertexBufferPairs, AQuadIsTwoTrianglesInOpenGLAxesWithThePlanesNormal) {
  std::vector<RenderVertex> vertices(8);
  std::vector<std::uint16_t> indices(12);
  std::uint32_t vertexCount = 0;
  std::uint32_t indexCount = 0;
  // A unit square in the scene's x-z plane whose normal is -y.
  addQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, vertices.data(), indices.data(), &vertexCount,
          &indexCount);
  EXPECT_EQ(vertexCount, 4u);
  EXPECT_EQ(indexCount, 6u);
  EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6),
            (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
  // Scene (1, 0, 1) is OpenGL (1, 1, 0); the normal (0, -1, 0) is (0, 0, 1).
  EXPECT_FLOAT_EQ(vertices[2].x, 1.0f);
  EXPECT_FLOAT_EQ(vertices[2].y, 1.0f);
  EXPECT_FLOAT_EQ(vertices[2].z, 0.0f);
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(vertices[i].nx, 0.0f, 1e-6);
    EXPECT_NEAR(vertices[i].ny, 0.0f, 1e-6);
    EXPECT_NEAR(vertices[i].nz, 1.0f, 1e-6);
  }
  // A second quad numbers its vertices on from the first.
  addQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, vertices.data(), indices.data(), &vertexCount,
          &indexCount);
  EXPECT_EQ(indices[6], 4);
  EXPECT_EQ(indices[11], 7);
}

TEST(VertexBufferPairs, TheBackSideTurnsTheNormalsAndTheWinding) {
  const RenderVertex front[] = {
      {0, 0, 0, 0, 0, 1, 0.1f, 0.2f}, {1, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 0, 0}};
  const std::uint16_t triangle[] = {0, 1, 2};
  RenderVertex back[3];
  std::uint16_t backTriangle[3];
  makeBackSideVertices(front, 3, triangle, 1, back, backTriangle);
  EXPECT_EQ(std::vector<std::uint16_t>(backTriangle, backTriangle + 3),
            (std::vector<std::uint16_t>{0, 2, 1}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].x, front[i].x);
    EXPECT_EQ(back[i].y, front[i].y);
    EXPECT_EQ(back[i].nz, -1.0f);
    EXPECT_EQ(back[i].s, front[i].s);
    EXPECT_EQ(back[i].t, front[i].t);
  }
}

// Buffers from the fold model's own arrays in main memory: the interleaved
// layout (s, t, normal, position: 32 bytes a vertex), flipped normals for
// back sides, and index arrays with their winding turned on request.
TEST(ClientArrayBuffers, SeparateArraysInterleaveAndTrianglesKeepOrReverseTheirWinding) {
  RenderState state{};
  const float positions[] = {1, 2, 3, 4, 5, 6};
  const float normals[] = {0, 0, 1, 0, 1, 0};
  const float st[] = {0.25f, 0.75f, 1, 0};
  bool outOfMemory = false;
  const std::uint64_t textured =
      makeVertexBuffer(positions, normals, st, 2, true, &outOfMemory, VertexStorage::kClientArrays);
  ASSERT_NE(textured, 0u);
  EXPECT_FALSE(outOfMemory);
  const float* v = reinterpret_cast<const float*>(static_cast<std::uintptr_t>(textured));
  const std::vector<float> first(v, v + 8);
  // Fold-model axes reach OpenGL as (x, z, -y); the normal (0, 0, 1) is flipped.
  EXPECT_EQ(first, (std::vector<float>{0.25f, 0.75f, 0, -1, 0, 1, 3, -2}));
  EXPECT_EQ(v[8 + 6], 6.0f);  // the second vertex's position follows its s, t and normal
  freeVertexBuffer(state, textured, VertexStorage::kClientArrays);
  EXPECT_EQ(makeVertexBuffer(positions, nullptr, nullptr, 2, false, &outOfMemory, VertexStorage::kClientArrays), 0u);
  EXPECT_EQ(makeVertexBuffer(positions, normals, nullptr, 0, false, &outOfMemory, VertexStorage::kClientArrays), 0u);

  pal::TriangleRecord triangles[2];
  triangles[0].vertices[0] = 3;
  triangles[0].vertices[1] = 7;
  triangles[0].vertices[2] = 9;
  triangles[1].vertices[0] = 65536 + 1;  // the low 16 bits are kept
  triangles[1].vertices[1] = 2;
  triangles[1].vertices[2] = 4;
  for (auto [reverse, expected] : {std::pair{false, std::vector<std::uint16_t>{3, 7, 9, 1, 2, 4}},
                                   std::pair{true, std::vector<std::uint16_t>{9, 7, 3, 4, 2, 1}}}) {
    const std::uint64_t handle = makeIndexBuffer(triangles, 2, reverse, VertexStorage::kClientArrays);
    ASSERT_NE(handle, 0u);
    const std::uint16_t* i = reinterpret_cast<const std::uint16_t*>(static_cast<std::uintptr_t>(handle));
    EXPECT_EQ(std::vector<std::uint16_t>(i, i + 6), expected) << reverse;
    freeIndexBuffer(state, handle, VertexStorage::kClientArrays);
  }
  EXPECT_EQ(makeIndexBuffer(triangles, 0, false, VertexStorage::kClientArrays), 0u);
  EXPECT_EQ(makeIndexBuffer(nullptr, 2, false, VertexStorage::kClientArrays), 0u);
}

TEST_F(VertexBuffers, SeparateArraysBecomeBufferObjectsWithTheDriversSupport) {
  if (!pal::getVBOSupport()) GTEST_SKIP() << "no buffer objects";
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  bool outOfMemory = false;
  const std::uint64_t vbo = makeVertexBuffer(positions, normals, nullptr, 3, false, &outOfMemory);
  pal::TriangleRecord triangle;
  triangle.vertices[1] = 1;
  triangle.vertices[2] = 2;
  const std::uint64_t ibo = makeIndexBuffer(&triangle, 1, false);
  ASSERT_NE(vbo, 0u);
  ASSERT_NE(ibo, 0u);
  EXPECT_TRUE(glIsBuffer(static_cast<GLuint>(vbo)));
  EXPECT_TRUE(glIsBuffer(static_cast<GLuint>(ibo)));
  freeVertexBuffer(state, vbo);
  freeIndexBuffer(state, ibo);
  EXPECT_FALSE(glIsBuffer(static_cast<GLuint>(vbo)));
}

}  // namespace vertex_buffers_test
}  // namespace
}  // namespace render
