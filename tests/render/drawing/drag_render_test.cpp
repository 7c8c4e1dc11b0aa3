// The drag frame's background and the renderer's small value tests: the
// saved picture goes into the colour buffer only at its own size, the axis
// vectors, and box overlap within a tolerance.
#include "render/drawing/drag_render.h"

#include <gtest/gtest.h>

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <vector>

#include "fold/model/face.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "render/state/scene_queries.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace drag_render_test {

// Checks start3DDragRender against a real GL context, then a few scene queries that need none. The
// fixture owns the saved picture inside its RenderState: saveBackground allocates and fills it,
// the call under test draws it, and TearDown frees it before the GL base class shuts down. The
// drawing test goes from refusals to one accepted frame, whose matrices and pixels are read back,
// and then pops what that frame pushed. The later tests compare plain values and share no state.
class DragRender : public pal_gl_test::GLTest {
 protected:
  void TearDown() override {
    delete[] state.dragBitmap;
    state.dragBitmap = nullptr;
    GLTest::TearDown();
  }
  void saveBackground(std::int32_t width, std::int32_t height) {
    const auto count = static_cast<std::size_t>(width * height * 3);
    state.dragBitmap = new std::uint8_t[count];
    // The bytes wrap at 256: index 35 gives 255 and index 36 gives 6. As 7 and 256 have no common
    // factor, the pattern repeats only after 256 bytes, so a shifted row or swapped channel shows
    // up.
    for (std::size_t i = 0; i < count; ++i) state.dragBitmap[i] = static_cast<std::uint8_t>(10 + 7 * i);
    state.dragBitmapWidth = width;
    state.dragBitmapHeight = height;
  }
  RenderState state{};
};

TEST_F(DragRender, TheSavedPictureFillsAFrameOfItsOwnSizeAndOnlyThat) {
  // Cleared first, so that the status read below can only come from this refused call.
  clearRenderStatusReport();
  EXPECT_EQ(start3DDragRender(state, kWidth, kHeight), 0) << "no picture saved";
  EXPECT_EQ(lastRenderStatusReport().status, kRenderInvalidInput);
  saveBackground(kWidth, kHeight);
  EXPECT_EQ(start3DDragRender(state, kWidth + 1, kHeight), 0) << "the window was resized";

  // The depth is compared with its value before the call, since the fixture may already have
  // matrices on the stack.
  GLint depthBefore = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  ASSERT_EQ(start3DDragRender(state, kWidth, kHeight), 1);
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, depthBefore + 1);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  // Pixel units with y down: (0, 0) is the top-left corner, (w, h) the bottom-right.
  GLfloat p[16];
  // GL stores matrices by column: p[0] and p[5] are the x and y scales, p[12] and p[13] the
  // offsets. So x = kWidth must land on 1 and y = kHeight on -1.
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  EXPECT_NEAR(p[12], -1.0f, 1e-6);
  EXPECT_NEAR(p[13], 1.0f, 1e-6);
  EXPECT_NEAR(p[0] * kWidth + p[12], 1.0f, 1e-6);
  EXPECT_NEAR(p[5] * kHeight + p[13], -1.0f, 1e-6);

  glReadBuffer(GL_BACK);
  // The expected picture has width x 3 bytes a row with no padding, so the read must not round
  // rows up to a multiple of 4.
  pal::setPackAlignment1();
  std::vector<std::uint8_t> got(static_cast<std::size_t>(kWidth * kHeight * 3));
  ASSERT_EQ(pal::getPixels(got.data(), 0, 0, kWidth, kHeight), 0);
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], state.dragBitmap[i]) << i;

  // One matrix is popped in each mode, as the accepted frame leaves its matrices pushed for the
  // caller.
  pal::setMatrixMode(true);
  pal::popMatrix();
  pal::setMatrixMode(false);
  pal::popMatrix();
}

TEST(SceneQueries, AxisVectorsAndBoxesOverlappingWithinATolerance) {
  EXPECT_EQ(axisUnitVector(1).x, 1.0f);
  EXPECT_EQ(axisUnitVector(2).y, 1.0f);
  // 0, 3 and -1 all fall back to the z axis rather than failing.
  for (int axis : {0, 3, -1}) {
    const engine::Point3D v = axisUnitVector(axis);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 1.0f) << axis;
  }
  const engine::Box3D unit{{0, 0, 0}, {1, 1, 1}};
  const engine::Box3D beside{{1, 0, 0}, {2, 1, 1}};
  // Overlaps the unit box fully in x and y but starts 0.5 above it, so a tolerance of 0.4 fails
  // and 0.6 passes.
  const engine::Box3D above{{0, 0, 1.5f}, {1, 1, 2}};
  EXPECT_FALSE(boxesOverlapWithin(unit, beside, 0.0f)) << "touching is not overlapping";
  EXPECT_TRUE(boxesOverlapWithin(unit, beside, 0.01f));
  EXPECT_TRUE(boxesOverlapWithin(beside, unit, 0.01f));
  EXPECT_FALSE(boxesOverlapWithin(unit, above, 0.4f)) << "apart in z alone";
  EXPECT_TRUE(boxesOverlapWithin(unit, above, 0.6f));
}

TEST(SceneQueries, PicksAreTheSameOnOneFaceOfOneKindAtOnePoint) {
  fold::Face face, other;
  const fold::ToolPick pick{nullptr, &face, 2, {10.0f, 5.0f}, {1, 2, 3}};
  struct Case {
    fold::ToolPick second;
    bool same;
  } const cases[] = {
      {{nullptr, &face, 2, {10.004f, 4.996f}, {9, 9, 9}}, true},  // within 0.005; the scene point does not count
      {{nullptr, &face, 2, {10.006f, 5.0f}, {1, 2, 3}}, false},
      {{nullptr, &face, 3, {10.0f, 5.0f}, {1, 2, 3}}, false},
      {{nullptr, &other, 2, {10.0f, 5.0f}, {1, 2, 3}}, false},
  };
  // Each row after the first changes one thing that counts: the face point by 0.006, the kind from
  // 2 to 3, or the face itself.
  for (const Case& c : cases) EXPECT_EQ(samePick(pick, c.second), c.same) << c.second.facePoint.x;
}

}  // namespace drag_render_test
}  // namespace
}  // namespace render
