// Filled texts of the 3D view: glyph loops cut into triangles in the plane
// y = 0, and the drag text drawn in window pixels in its colour.
#include "render/lines/text_fill.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/session/engine_defaults.h"
#include "pal/gl/gl_state.h"
#include "render/lines/text_outlines.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace text_fill_test {

// Two squares parted by a non-line item: two loops of two triangles each,
// on the plane through the origin, their area the squares' area.
TEST(CharFaceTriangles, EachLoopOfLinesIsCutIntoTrianglesInThePlane) {
  engine::Item* outline = testkit::rectangle(0, 0, 2, 2, testkit::kMadeLineType);
  engine::Item* text = engine::newItemOf<engine::TextItem>();
  engine::appendItemChain(text, &outline);
  engine::appendItemChain(testkit::rectangle(5, 0, 6, 1, testkit::kMadeLineType), &outline);
  std::array<float, 3 * 64> positions{}, normals{};
  std::uint32_t count = 0;
  setCharFaceTriangles(nullptr, &outline, {10, 3, 20}, true, positions.data(), normals.data(), 64, &count);
  EXPECT_EQ(outline, nullptr);
  ASSERT_EQ(count, 12u);
  double area = 0;
  for (std::uint32_t t = 0; t < count; t += 3) {
    const float* a = &positions[3 * t];
    const float* b = a + 3;
    const float* c = a + 6;
    for (const float* p : {a, b, c}) EXPECT_FLOAT_EQ(p[1], 3.0f);
    area += std::abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])) / 2;
  }
  EXPECT_NEAR(area, 4.0 + 1.0, testkit::kComputedTolerance);
  for (std::uint32_t i = 0; i < count; ++i) EXPECT_FLOAT_EQ(normals[3 * i + 1], -1.0f);
  for (std::uint32_t i = 0; i < count; ++i) {
    EXPECT_GE(positions[3 * i], 10.0f);
    EXPECT_LE(positions[3 * i], 16.0f);
    EXPECT_GE(positions[3 * i + 2], 20.0f);
    EXPECT_LE(positions[3 * i + 2], 22.0f);
  }

  // Room for the first loop only: 3 x 4 - 6 = 6 vertices leave the second
  // square out.
  outline = testkit::rectangle(0, 0, 2, 2, testkit::kMadeLineType);
  engine::appendItemChain(engine::newItemOf<engine::TextItem>(), &outline);
  engine::appendItemChain(testkit::rectangle(5, 0, 6, 1, testkit::kMadeLineType), &outline);
  count = 0;
  setCharFaceTriangles(nullptr, &outline, {0, 0, 0}, false, positions.data(), normals.data(), 6, &count);
  EXPECT_EQ(count, 6u);
  EXPECT_FLOAT_EQ(normals[1], 1.0f);
  setCharFaceTriangles(nullptr, &outline, {0, 0, 0}, false, positions.data(), normals.data(), 0, &count);
}

TEST(TextOutline3D, NoTextOrNoLengthGivesNothing) {
  float width = 1, height = 1;
  EXPECT_EQ(getTextOutline3D(nullptr, "A", 0, nullptr, 0, 0, 16, &width, &height), nullptr);
  EXPECT_EQ(width, 0.0f);
  EXPECT_EQ(getTextOutline3D(nullptr, nullptr, 3, nullptr, 0, 0, 16, &width, &height), nullptr);
}

class DragText : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 48;
  void SetUp() override {
    engine::constructWorkspace(&ws);
    saved = engine::engineDefaults();
    engine::setDefaultFont("DejaVu Sans", "TTF R");  // a face fontconfig has
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    ASSERT_TRUE(pal::initOpenGLFP());
    dc_ = pal::createHiddenGLDC(kWidth, kHeight);
    ASSERT_NE(dc_, nullptr);
    int format = 0;
    ASSERT_TRUE(pal::setWindowPixelFormat(dc_, &format));
    context_ = pal::wglCreateContext(dc_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(pal::setContext(dc_, context_));
  }
  void TearDown() override {
    (void)pal::setContext(nullptr, nullptr);
    if (context_) (void)pal::wglDeleteContext(context_);
    if (dc_) (void)pal::deleteGLDC(dc_);
    engine::releaseWorkspace(&ws);
    engine::setDefaultFont(saved.fontFace, saved.strokeFontFile);
  }
  engine::EngineDefaults saved;
  pal::HDC dc_ = nullptr;
  pal::HGLRC context_ = nullptr;
  engine::EngineContext ws{engine::engineServices()};
};

// "L" at (10, 40) in a window whose rows run downwards: red pixels only
// within the text's box above its base line, and some of them.
TEST_F(DragText, TheTextIsFilledInItsColourAboveItsBaseLine) {
  int fontNumber = 0;
  const engine::FontMetrics* font = engine::currentFontMetrics(&ws, fontNumber);
  ASSERT_NE(font, nullptr);
  float width = 0, height = 0;
  engine::Item* outline =
      getTextOutline3D(&ws, "L", 1, font, static_cast<std::int16_t>(fontNumber), 7, 16, &width, &height);
  ASSERT_NE(outline, nullptr);
  EXPECT_GT(width, 0.0f);
  // Every outline item carries the layer asked for.
  for (const engine::Item* item = outline; item; item = item->next) EXPECT_EQ(item->subtype, 7);
  engine::freeItemList(&outline);
  pal::setOrtho(0, kWidth, kHeight, 0, -1, 1);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(draw3DDragText(&ws, "L", 1, 10, 40, 1, 0, 0), 0);
  glFinish();
  std::vector<std::uint8_t> pixels(kWidth * kHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  int red = 0, outside = 0;
  for (int row = 0; row < kHeight; ++row)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = &pixels[static_cast<size_t>((row * kWidth + x) * 3)];
      if (p[0] == 0) continue;
      EXPECT_EQ(p[1] + p[2], 0);
      ++red;
      const int y = kHeight - 1 - row;  // window row, downwards
      if (x < 9 || x > 10 + width + 1 || y > 41 || y < 40 - 17) ++outside;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(draw3DDragText(&ws, "L", 0, 10, 40, 1, 0, 0), 0);  // nothing for no text
}

}  // namespace text_fill_test
}  // namespace
}  // namespace render
