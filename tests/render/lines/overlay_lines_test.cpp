// The drag overlays' lines: drawn at once in window pixels in their line
// record's colour, at the depth given.
#include "render/lines/overlay_lines.h"

#include <gtest/gtest.h>

#include "engine/base/point2d.h"
#include "pal/gl/gl_state.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace overlay_lines_test {

class OverlayLines : public pal_gl_test::GLTest {};

TEST_F(OverlayLines, ALineCoversItsRowOfPixelsInItsColour) {
  pal::setOrtho(0, kWidth, 0, kHeight, -1, 1);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const OverlayLine orange{1.0f, 0.5f, 0.0f};
  drawLineSegment(orange, engine::Point2D{0.0f, 1.5f}, static_cast<float>(kWidth), 1.5f, 1.0f, 0.5f);
  // Beyond the far plane: clipped away.
  drawLineSegment(orange, engine::Point2D{0.0f, 0.5f}, static_cast<float>(kWidth), 0.5f, 1.0f, 2.0f);
  glFinish();
  const auto pixels = readRGB(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      const std::uint8_t* p = &pixels[static_cast<size_t>((y * kWidth + x) * 3)];
      if (y == 1) {
        EXPECT_EQ(p[0], 255);
        EXPECT_NEAR(p[1], 128, 1);
        EXPECT_EQ(p[2], 0);
      } else {
        EXPECT_EQ(p[0] + p[1] + p[2], 0);
      }
    }
}

}  // namespace overlay_lines_test
}  // namespace
}  // namespace render
