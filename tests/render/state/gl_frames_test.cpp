// The engine's frames reach OpenGL as the matrices of the same motions: a
// point of the renderer's axes goes where the engine's own transform takes
// it, between the axis swaps.
#include "render/state/gl_frames.h"

#include <gtest/gtest.h>

#define GLEW_NO_GLU
#include <GL/glew.h>

#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_contexts.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace gl_frames_test {

class GlFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    ASSERT_TRUE(pal::initOpenGLFP());
    dc_ = pal::createHiddenGLDC(2, 2);
    context_ = pal::initWindowContext(dc_, nullptr, 1, nullptr);
    ASSERT_TRUE(pal::setContext(dc_, context_));
  }
  void TearDown() override {
    (void)pal::setContext(nullptr, nullptr);
    if (context_ != nullptr) (void)pal::freeContext(context_);
    if (dc_ != nullptr) (void)pal::deleteGLDC(dc_);
  }
  pal::HDC dc_ = nullptr;
  pal::HGLRC context_ = nullptr;
};

// The current model-view matrix applied to p.
engine::Point3D throughGL(const engine::Point3D& p) {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

TEST_F(GlFrames, ATurnedAndMovedFrameMovesPointsAsTheEngineDoes) {
  engine::Frame3D turn;
  engine::makeAxisRotation(engine::Point3D{0.6f, 0.0f, 0.8f}, 2.2f, &turn);
  turn.translation = {3.0f, -1.5f, 0.25f};
  engine::Frame3D lift;
  lift.translation = {0.0f, 0.0f, 2.0f};
  pal::setMatrixMode(false);
  loadFrameMatrix(lift);
  multFrameMatrix(turn);
  engine::Frame3D both;  // OpenGL's product applies the turn first, then the lift
  engine::composeTransforms3D(turn, lift, &both);
  for (const engine::Point3D renderer : {engine::Point3D{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2, 3, 5}}) {
    const engine::Point3D engineAxes{renderer.x, -renderer.z, renderer.y};
    engine::Point3D moved;
    engine::transformPoint3D(engineAxes, both, &moved);
    const engine::Point3D got = throughGL(renderer);
    EXPECT_NEAR(got.x, moved.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(got.y, moved.z, testkit::kRoundingTolerance);
    EXPECT_NEAR(got.z, -moved.y, testkit::kRoundingTolerance);
  }
}

}  // namespace gl_frames_test
}  // namespace
}  // namespace render
