// The queued 3D lines drawn at the end of the extras pass: batches split by
// the per-call limits, thin lines in OpenGL axes, boxes built around their
// lines with outward faces, and the depth test of the two box kinds, read
// back from a small framebuffer.
#include "render/lines/queued_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace queued_lines_test {

int countKind(const RenderState& state, std::int32_t kind) {
  int n = 0;
  for (int i = 0; i < state.drawLineCount; ++i) n += state.drawLines[i].kind == kind;
  return n;
}

void queue(RenderState& state, engine::Point3D a, engine::Point3D b, float size, std::uint32_t colour,
           std::int32_t kind, engine::Point3D side = {0, 0, 1}) {
  const float start[3] = {a.x, a.y, a.z};
  const float end[3] = {b.x, b.y, b.z};
  const float across[3] = {side.x, side.y, side.z};
  addDrawLine1(state, start, end, across, size, size, colour, kind);
}

class QueuedLines : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    releaseRenderStateBuffers(state);
    engine::freeScene3D(&workspace.scene3d);
    GLTest::TearDown();
  }
  // The pixel at column x, row y (rows from the bottom).
  static std::tuple<int, int, int> pixel(const std::vector<std::uint8_t>& rgb, int x, int y) {
    const size_t at = 3 * static_cast<size_t>(y * kWidth + x);
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  RenderState state{};
  engine::EngineContext workspace{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  engine::EngineView view;
};

TEST_F(QueuedLines, ThinLinesOfOneColourGoInBatchesOf4096AndOtherColoursWait) {
  for (int i = 0; i < 5000; ++i) queue(state, {0, 0, 0}, {1, float(i), 0}, 0, 0xFF, kThinLine);
  queue(state, {0, 0, 0}, {1, 0, 0}, 0, 0xFF00, kThinLine);
  drawThinLines(state, 0xFF);
  EXPECT_EQ(countKind(state, kLineDrawn), 4096);
  drawThinLines(state, 0xFF);
  EXPECT_EQ(countKind(state, kLineDrawn), 5000);
  EXPECT_EQ(countKind(state, kThinLine), 1);
  EXPECT_EQ(state.drawLines[5000].kind, kThinLine);  // the green line waits for its own call
  drawThinLines(state, 0xFF);                        // none left of this colour
  EXPECT_EQ(countKind(state, kLineDrawn), 5000);
}

TEST_F(QueuedLines, FlushingDrawsEveryColourAndKindAndEmptiesTheList) {
  for (int i = 0; i < 100; ++i) queue(state, {0, 0, 0}, {1, float(i), 0}, 1, 0xFF, i % 2 ? kBoxInFront : kThinLine);
  queue(state, {0, 0, 0}, {1, 0, 0}, 1, 0xFF00, kBoxWithDepth);
  // An entry of a kind that draws nothing is passed over, not waited for
  // forever, and the lines after it are drawn.
  queue(state, {0, 0, 0}, {1, 0, 0}, 1, 0xFF0000, 7);
  queue(state, {-1, 0, 0}, {1, 0, 0}, 1, 0xFF0000, kThinLine);
  glClear(GL_COLOR_BUFFER_BIT);
  flushDrawLines(state, *scene, &view);
  const auto rgb = readRGB(kWidth, kHeight);
  EXPECT_EQ(pixel(rgb, 0, 1), (std::tuple{0, 0, 255})) << "the last line, across the middle row";
  EXPECT_EQ(state.drawLineCount, 0);
  EXPECT_GT(state.drawLineCapacity, 0) << "the list keeps its size";
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  flushDrawLines(state, *scene, &view);  // nothing queued
}

// A line at the scene's height z = 0.6 lies in the top row of the picture
// (OpenGL y = z); one at the scene's depth y = 0.6 stays in the middle row.
TEST_F(QueuedLines, ThinLinesReachOpenGLWithTheScenesZAsItsY) {
  queue(state, {-1, 0, 0.6f}, {1, 0, 0.6f}, 0, 0x0000FF, kThinLine);
  drawThinLines(state, 0x0000FF);
  queue(state, {-1, 0.6f, 0}, {1, 0.6f, 0}, 0, 0x00FF00, kThinLine);
  drawThinLines(state, 0x00FF00);
  glFinish();
  const std::vector<std::uint8_t> rgb = readRGB(kWidth, kHeight);
  for (int x = 1; x < kWidth - 1; ++x) {
    EXPECT_EQ(pixel(rgb, x, 2), std::make_tuple(255, 0, 0)) << x;
    EXPECT_EQ(pixel(rgb, x, 1), std::make_tuple(0, 255, 0)) << x;
    EXPECT_EQ(pixel(rgb, x, 0), std::make_tuple(0, 0, 0)) << x;
  }
}

TEST_F(QueuedLines, BoxesOfOneColourAndKindGoInBatchesOf220) {
  for (int i = 0; i < 300; ++i) queue(state, {0, 0, 0}, {1, 0, float(i)}, 0.5f, 0x80, kBoxWithDepth);
  queue(state, {0, 0, 0}, {1, 0, 0}, 0.5f, 0x80, kBoxInFront);
  drawLineBoxes(state, *scene, &view, 0x80, kBoxWithDepth);
  EXPECT_EQ(countKind(state, kLineDrawn), 220);
  drawLineBoxes(state, *scene, &view, 0x80, kBoxWithDepth);
  EXPECT_EQ(countKind(state, kLineDrawn), 300);
  EXPECT_EQ(countKind(state, kBoxInFront), 1);
  EXPECT_EQ(scene->renderOutOfMemory, 0);
}

// Depth cleared to 0.2: anything drawn with the depth test at depth 0.5 is
// hidden. The box in front shows through; the one with the depth test does
// not; each is drawn by its own call.
TEST_F(QueuedLines, BoxesInFrontIgnoreTheDepthBufferAndBoxesWithDepthHideBehindIt) {
  glClearDepth(0.2);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  // Across the whole picture: along x, 4 wide in the scene's z (OpenGL y),
  // 0.2 deep in the scene's y (OpenGL depth).
  for (std::int32_t kind : {kBoxWithDepth, kBoxInFront}) {
    DrawLine line{{-2, 0, 0}, {2, 0, 0}, {0, 0, 1}, 4.0f, 0.2f, 0x0000FF, kind};
    addDrawLine1(state, line.start, line.end, line.side, line.width, line.height, line.colour, line.kind);
  }
  drawLineBoxes(state, *scene, &view, 0x0000FF, kBoxWithDepth);
  glFinish();
  EXPECT_EQ(readRGB(kWidth, kHeight), solid(kWidth * kHeight, 0, 0, 0));
  EXPECT_EQ(state.drawLines[1].kind, kBoxInFront);

  drawLineBoxes(state, *scene, &view, 0x0000FF, kBoxInFront);
  glFinish();
  const std::vector<std::uint8_t> rgb = readRGB(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto [r, g, b] = pixel(rgb, x, y);
      EXPECT_GT(r, 60);
      EXPECT_EQ(g, 0);
      EXPECT_EQ(b, 0);
    }
}

// The corners of a box in OpenGL axes, as the set of distinct vertices.
std::set<std::tuple<float, float, float>> corners(const RenderVertex* v, int n) {
  std::set<std::tuple<float, float, float>> out;
  for (int i = 0; i < n; ++i)
    out.insert({std::round(v[i].x * 1e4f) / 1e4f, std::round(v[i].y * 1e4f) / 1e4f,
                std::round(v[i].z * 1e4f) / 1e4f});
  return out;
}

TEST(LineBoxes, AZeroLengthEntryIsACubeOfItsWidthWhateverItsSideVector) {
  const DrawLine dot{{1, 2, 3}, {1, 2, 3}, {0.3f, 0.9f, 0.1f}, 0.5f, 7.0f, 0, kBoxInFront};
  RenderVertex vertices[kBoxVertices];
  std::uint16_t indices[kBoxIndices];
  std::uint32_t vertexCount = 0, indexCount = 0;
  setVertexBox(dot, vertices, indices, &vertexCount, &indexCount);
  EXPECT_EQ(vertexCount, kBoxVertices);
  EXPECT_EQ(indexCount, kBoxIndices);
  // Scene x 0.75..1.25, y 1.75..2.25, z 2.75..3.25 in OpenGL axes (x, z, -y).
  std::set<std::tuple<float, float, float>> want;
  for (float x : {0.75f, 1.25f})
    for (float y : {1.75f, 2.25f})
      for (float z : {2.75f, 3.25f}) want.insert({x, z, -y});
  EXPECT_EQ(corners(vertices, 24), want);
}

// Every face of a box around a slanted line is lit from outside: its
// normal points away from the box's centre. Its corners lie half the width
// across the side vector and half the height across the line, at its two
// ends.
TEST(LineBoxes, ABoxSpansItsLineAndEveryFaceNormalPointsOutwards) {
  const engine::Point3D start{0, 0, 0};
  engine::Point3D d{2, 1, 0.5f};
  const float length = engine::normalize3D(&d);
  const engine::Point3D side = lineSideVector(d);
  const DrawLine line{{0, 0, 0}, {2, 1, 0.5f}, {side.x, side.y, side.z}, 0.4f, 0.2f, 0, kBoxWithDepth};
  RenderVertex v[kBoxVertices];
  std::uint16_t indices[kBoxIndices];
  std::uint32_t vertexCount = 0, indexCount = 0;
  setVertexBox(line, v, indices, &vertexCount, &indexCount);
  const engine::Point3D centre{1, 0.5f, 0.25f};
  for (std::uint32_t i = 0; i < kBoxVertices; ++i) {
    const engine::Point3D p{v[i].x, -v[i].z, v[i].y};  // back to the scene's axes
    const engine::Point3D n{v[i].nx, -v[i].nz, v[i].ny};
    const engine::Point3D out = p - centre;
    EXPECT_GT(engine::dotProduct3D(n, out), 0.0f) << "vertex " << i;
    const engine::Point3D rel = p - start;
    const float along = engine::dotProduct3D(rel, d);
    EXPECT_TRUE(std::fabs(along) < 1e-4f || std::fabs(along - length) < 1e-4f) << along;
    EXPECT_NEAR(std::fabs(engine::dotProduct3D(rel, side)), 0.2f, testkit::kComputedTolerance);
    const float across = std::sqrt(engine::dotProduct3D(rel, rel) - along * along);
    EXPECT_NEAR(across, std::hypot(0.2f, 0.1f), testkit::kComputedTolerance);
  }
  // Twelve triangles over the 24 vertices, two a face.
  for (std::uint32_t i = 0; i < kBoxIndices; ++i) EXPECT_EQ(indices[i] / 4, i / 6);
}

}  // namespace queued_lines_test
}  // namespace
}  // namespace render
