// The 3D dimensions drawn: their colour in the view, the triangle batch
// their arrows go through, and the arrows, extension lines and text of a
// dimension read back from an 80 x 80 picture of a parallel camera looking
// along y (x to the right, z up, 4 pixels a unit, the picture covering x
// and z from 0 to 20).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_defaults.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/drawing/render_states.h"
#include "render/lines/dimensions_3d.h"
#include "render/lines/queued_lines.h"
#include "render/release/display_data_release.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace dimension_drawing_test {

TEST(DimensionColour, ThePenUnlessItVanishesOnTheBackground) {
  engine::EngineView view;
  engine::Camera& camera = view.view3d.camera;
  struct Case {
    const char* name;
    bool withView;
    std::uint32_t background, colour;
  };
  const Case cases[] = {
      {"no view", false, 0xFFFFFF, 0xFF0000},
      {"white background", true, 0xFFFFFF, 0x000000},
      {"black background", true, 0x000000, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera.backgroundColour = c.background;
    EXPECT_EQ(dimensionColour(c.withView ? &view : nullptr, camera), c.colour);
  }
  EXPECT_EQ(dimensionTextHeight(2.0f, 1), 1.1f);
  EXPECT_EQ(dimensionTextHeight(2.0f, 4), 2.2f);
  EXPECT_EQ(dimensionTextHeight(2.0f, 0), 2.6f);  // any other code is the largest
}

class DimensionDrawing : public ::testing::Test {
 protected:
  static constexpr int kSide = 80;
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(&ws);
    saved = engine::engineDefaults();
    engine::setDefaultFont("DejaVu Sans", "TTF R");  // a face fontconfig has
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    ASSERT_TRUE(pal::initOpenGLFP());
    dc_ = pal::createHiddenGLDC(kSide, kSide);
    ASSERT_NE(dc_, nullptr);
    int format = 0;
    ASSERT_TRUE(pal::setWindowPixelFormat(dc_, &format));
    context_ = pal::wglCreateContext(dc_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(pal::setContext(dc_, context_));
    engine::Camera& camera = view.view3d.camera;
    engine::resetCamera(&camera);
    camera.perspectiveOn = 0;
    camera.distance = 50.0f;
    camera.fieldOfView = 2.0f * std::atan(0.2f);  // 10 units above and below the target
    camera.azimuth = camera.elevation = camera.roll = 0.0f;
    camera.target = {10, 0, 10};
    camera.pictureWidth = camera.pictureHeight = kSide;
    camera.backgroundColour = 0xFFFFFF;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    const ProjectionSides sides = tileProjection(camera, kSide, kSide, TileFractions{}, 1.0, 200.0);
    pal::setOrtho(sides.left, sides.right, sides.bottom, sides.top, sides.nearPlane, sides.farPlane);
    const float eye[3] = {camera.eye.x, camera.eye.y, camera.eye.z};
    pal::rotateProjection(0, 0, 0, eye);
    (void)pal::setViewport(kSide, kSide);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    if (context_) {
      freeAllDimensionBuffers(state, &ws);
      for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) delete d->buffers, d->buffers = nullptr;
      releaseRenderStateBuffers(state);
      (void)pal::setContext(nullptr, nullptr);
      (void)pal::wglDeleteContext(context_);
    }
    if (dc_) (void)pal::deleteGLDC(dc_);
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::setDefaultFont(saved.fontFace, saved.strokeFontFile);
  }
  // A dimension from (1, 0, 10) to (19, 0, 10), measured from points on
  // z = 2 below its ends; text height 3, every style 5: arrows 3.9 long
  // and 2 x 1.118 wide, lines 2 x 0.2305 thick.
  fold::Dimension3D* addDimension(const char* text) {
    fold::Dimension3D* d = fold::newDimension3D();
    d->number = 1;
    d->measuredPoints = {engine::Point3D{1, 0, 10}, {19, 0, 10}};
    d->extensionEnds = {engine::Point3D{1, 0, 2}, {19, 0, 2}};
    d->textSize = 3.0f;
    d->styleWords = {5, 5, 5};
    fold::setDimensionText(d, text);
    d->next = scene->dimensions;
    scene->dimensions = d;
    return d;
  }
  void draw(int32_t renderType = kDimensionsOnScreen) {
    drawDimensions(state, &ws, &view, view.view3d.camera, renderType);
    flushDrawLines(state, *scene, &view);
    glFinish();
    pixels.resize(static_cast<size_t>(kSide * kSide * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  }
  // The pixel over the scene point (x, 0, z).
  const std::uint8_t* at(float x, float z) const {
    const int column = static_cast<int>(std::floor(x * 4.0f)), row = static_cast<int>(std::floor(z * 4.0f));
    return &pixels[static_cast<size_t>((row * kSide + column) * 3)];
  }
  bool white(float x, float z) const {
    const std::uint8_t* p = at(x, z);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  // Drawn in a dark shade of black (lit black stays black).
  bool dark(float x, float z) const {
    const std::uint8_t* p = at(x, z);
    return p[0] < 60 && p[1] < 60 && p[2] < 60;
  }
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  RenderState state{};
  engine::EngineDefaults saved;
  std::vector<std::uint8_t> pixels;
  pal::HDC dc_ = nullptr;
  pal::HGLRC context_ = nullptr;
};

// The arrow heads point at the line's ends, their shafts run to the text,
// the extension lines run from half a text height above the measured
// points to half a text height beyond the line, and nothing else is drawn
// outside the text's box.
TEST_F(DimensionDrawing, ArrowsAndExtensionLinesLieWhereTheStylesPutThem) {
  addDimension("8");
  draw();
  struct Spot {
    const char* name;
    float x, z;
    bool drawn;
  };
  const Spot spots[] = {
      {"head at A, near its tip", 2.0f, 10.1f, true},
      {"head at A, near its base", 4.6f, 10.8f, true},
      {"beside head A", 2.0f, 11.0f, false},
      {"shaft from A", 6.5f, 10.0f, true},
      {"above shaft A", 6.5f, 10.6f, false},
      {"head at B", 17.9f, 10.1f, true},
      {"shaft from B", 13.5f, 10.0f, true},
      {"extension line 1", 1.0f, 6.0f, true},
      {"extension line 1 beyond the line", 1.0f, 11.3f, true},
      {"extension line 1 past its end", 1.0f, 11.8f, false},
      {"below extension line 1's start", 1.0f, 3.2f, false},
      {"extension line 2", 19.0f, 6.0f, true},
      {"left of the line", 0.3f, 10.0f, false},
      {"right of the line", 19.8f, 10.0f, false},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.name);
    if (s.drawn)
      EXPECT_TRUE(dark(s.x, s.z));
    else
      EXPECT_TRUE(white(s.x, s.z));
  }
  ASSERT_NE(scene->dimensions->buffers, nullptr);  // the text buffer was made on the first draw
  EXPECT_NE(scene->dimensions->buffers->pair.vertexData, 0u);
  EXPECT_EQ(triangleBatchCount(), 0u);  // the arrows were drawn
}

// "L" read left to right, upright: its stem alone on the left in the upper
// rows of the glyph, its foot across the bottom; the second draw, from the
// text buffer, gives the same picture.
TEST_F(DimensionDrawing, TheTextReadsLeftToRightAndUprightFacingTheEye) {
  fold::Dimension3D* d = addDimension("L");
  draw();
  const std::vector<std::uint8_t> first = pixels;
  ASSERT_GT(d->textWidth, 0.0f);
  int left = kSide, right = -1, bottom = kSide, top = -1;
  const int from = static_cast<int>(std::ceil((10.0f - d->textWidth / 2.0f) * 4.0f)) + 1;
  const int to = static_cast<int>((10.0f + d->textWidth / 2.0f) * 4.0f) - 1;
  for (int row = 4 * 7; row < 4 * 13; ++row)
    for (int column = from; column <= to; ++column) {
      const std::uint8_t* p = &pixels[static_cast<size_t>((row * kSide + column) * 3)];
      if (p[0] > 60) continue;
      left = std::min(left, column), right = std::max(right, column);
      bottom = std::min(bottom, row), top = std::max(top, row);
    }
  ASSERT_GT(right - left, 3);
  ASSERT_GT(top - bottom, 5);
  const int middle = (left + right + 1) / 2;
  const auto darkIn = [&](int row, int c0, int c1) {
    int n = 0;
    for (int column = c0; column <= c1; ++column)
      n += pixels[static_cast<size_t>((row * kSide + column) * 3)] < 60;
    return n;
  };
  EXPECT_GT(darkIn(top - 1, left, middle - 1), 0);
  EXPECT_EQ(darkIn(top - 1, middle + 1, right), 0);
  EXPECT_GT(darkIn(bottom, middle + 1, right), 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  EXPECT_EQ(pixels, first);
}

// A grey wall between the eye and the dimension hides it unless the scene
// shows its dimensions through; a selected dimension is magenta on screen
// and in the view's colour in a picture.
TEST_F(DimensionDrawing, ShownThroughDimensionsIgnoreDepthAndSelectedOnesAreMagenta) {
  fold::Dimension3D* d = addDimension("8");
  const auto wall = [] {
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);  // y = -5 in the scene, nearer the eye than the dimension
    glVertex3f(0, 0, 5), glVertex3f(20, 0, 5), glVertex3f(20, 20, 5), glVertex3f(0, 20, 5);
    glEnd();
  };
  struct Case {
    const char* name;
    std::int16_t shownThrough;
    bool selected;
    int32_t renderType;
    std::uint8_t red, green, blue;  // at the head of arrow A; 1 stands for "some"
  };
  const Case cases[] = {
      {"hidden behind the wall", 0, false, kDimensionsOnScreen, 127, 127, 127},
      {"shown through", 1, false, kDimensionsOnScreen, 0, 0, 0},
      {"selected, on screen", 1, true, kDimensionsOnScreen, 1, 0, 1},
      {"selected, in a picture", 1, true, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    wall();
    scene->dimensionsVisible = c.shownThrough;
    scene->dimensionSelection.assign(c.selected ? 1 : 0, d->number);
    draw(c.renderType);
    const std::uint8_t* p = at(2.0f, 10.1f);
    const auto matches = [](std::uint8_t value, std::uint8_t expected) {
      return expected == 1 ? value > 30 : std::abs(value - expected) <= 2;
    };
    EXPECT_TRUE(matches(p[0], c.red) && matches(p[1], c.green) && matches(p[2], c.blue))
        << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
}

// 3000 arrows' worth of triangles: the batch is drawn whenever the next
// triangle would pass 8191 vertices, so it holds what is left over.
TEST_F(DimensionDrawing, TheTriangleBatchIsDrawnEvery8191Vertices) {
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float normals[9] = {0, -1, 0, 0, -1, 0, 0, -1, 0};
  flushTriangleBatch();
  const std::uint32_t perBatch = kTriangleBatchVertices / 3;  // 2730 whole triangles
  const std::uint32_t triangles = 3000 * 20;
  for (std::uint32_t i = 0; i < triangles; ++i) drawTrianglesOver(positions, normals, 3);
  EXPECT_EQ(triangleBatchCount(), 3 * (triangles % perBatch));
  drawTrianglesOver(positions, normals, 2);  // no whole triangle: nothing added
  EXPECT_EQ(triangleBatchCount(), 3 * (triangles % perBatch));
  flushTriangleBatch();
  EXPECT_EQ(triangleBatchCount(), 0u);
}

}  // namespace dimension_drawing_test
}  // namespace
}  // namespace render
