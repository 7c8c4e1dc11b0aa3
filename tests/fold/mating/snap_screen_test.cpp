// Snap candidates seen from a camera looking straight down at 10 pixels a
// millimetre (a 200 x 200 picture, the origin at its centre), and their
// frames in the four orientations, worked by hand.
#include "fold/mating/snap_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "fold/mating/snap_candidate.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace snap_screen_test {

engine::Camera topDown() {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 200;
  camera.distance = 100.0f;
  camera.fieldOfView = 2.0f * std::atan(0.1f);
  camera.perspectiveOn = 0;
  camera.eye = {0.0f, 0.0f, 100.0f};
  // World x to the right, y up the picture, z towards the eye.
  camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  camera.viewFrame.translation = {0.0f, 100.0f, 0.0f};
  return camera;
}

class SnapScreen : public testing::SceneFixture {
 protected:
  SnapCandidate tab(int32_t kind = kSnapOutlineTab) {
    SceneDesign* design = addDesign(1);
    design->caliper = 0.5f;
    SnapCandidate c;
    c.design = design;
    c.face = design->faces;
    c.kind = kind;
    c.width = 4.0f;  // 0.9 x 2 = 1.8 each way along y
    c.width2 = 4.0f;
    c.depth = 2.0f;  // ends at 2 (never less) each way along x
    c.direction = {0.0f, 1.0f};
    return c;
  }
};

TEST_F(SnapScreen, ScoresInsideOnTheEdgeAndBeyond) {
  const engine::Camera camera = topDown();
  const SnapCandidate c = tab();
  // The rectangle covers x 80..120 and y 82..118 on the screen.
  struct Case {
    int32_t x, y;
    float score;
  } cases[] = {
      {100, 100, 1.0f},                     // inside: the eye's distance 100 over the camera's 100
      {119, 117, 1.0f},  {125, 100, 5.0f},  // 5 pixels out: the distance itself
      {126, 100, 5.0f},                     // beyond the tolerance, within 1.5 tolerances: the tolerance
      {100, 75, 5.0f},                      // 7 pixels out, still within 7.5
      {100, 74, 8.0f},                      // 8 pixels out: a miss
      {130, 100, 10.0f}, {124, 122, 5.0f},  // a corner 4 and 4 pixels away: 5.657 scores the tolerance
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
    EXPECT_NEAR(snapCandidateScreenDistance(camera, k.x, k.y, 5.0f, c), k.score, testkit::kChainedTolerance);
  }
  // A candidate without a face cannot be seen.
  SnapCandidate none = c;
  none.face = nullptr;
  EXPECT_GE(snapCandidateScreenDistance(camera, 100, 100, 5.0f, none), 1e9f);
}

TEST_F(SnapScreen, HoleEndsUseTheSecondWidth) {
  const engine::Camera camera = topDown();
  SnapCandidate hole = tab(kSnapHookOrHole);
  hole.width2 = 10.0f;  // ends 5 each way: the rectangle spans x 50..150
  EXPECT_NEAR(snapCandidateScreenDistance(camera, 60, 100, 5.0f, hole), 1.0f, testkit::kComputedTolerance);
  SnapCandidate outlineTab = tab();
  outlineTab.width2 = 10.0f;  // tabs keep their depth
  EXPECT_NEAR(snapCandidateScreenDistance(camera, 60, 100, 5.0f, outlineTab), 20.0f,
              testkit::kChainedTolerance);
}

void expectFrame(const engine::Frame3D& f, const float rows[3][3], engine::Point3D origin) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(f.rotation[i][j], rows[i][j], testkit::kRoundingTolerance) << i << "," << j;
  }
  EXPECT_NEAR(f.translation.x, origin.x, testkit::kRoundingTolerance);
  EXPECT_NEAR(f.translation.y, origin.y, testkit::kRoundingTolerance);
  EXPECT_NEAR(f.translation.z, origin.z, testkit::kRoundingTolerance);
}

TEST_F(SnapScreen, FramesInTheirOrientations) {
  // Face normals point along -z; the tab's width runs along y (its
  // direction), its depth along x. The first axis D runs along the width,
  // -y (S x N of the depth axis from +x to -x, which is -y), the second S =
  // D x N is +x.
  const SnapCandidate outline = tab();
  const float o0[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}};
  const float o1[3][3] = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
  const float o2[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  const float o3[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
  const float(*outlineRows[4])[3] = {o0, o1, o2, o3};
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    engine::Frame3D f;
    ASSERT_TRUE(snapCandidateFrame(outline, v, &f));
    expectFrame(f, outlineRows[v], {0, 0, 0});
  }

  // A hole of a hole piece: (D, -N, S), odd orientations taken as even, the
  // origin half a caliper back along the second axis.
  SnapCandidate piece = tab(kSnapPieceHole);
  const float p0[3][3] = {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};
  const float p2[3][3] = {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}};
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    engine::Frame3D f;
    ASSERT_TRUE(snapCandidateFrame(piece, v, &f));
    expectFrame(f, v < 2 ? p0 : p2, {0, 0, -0.25f});
  }
  // The side mark turns the side vector over instead.
  piece.holePiece = 2;
  const float q0[3][3] = {{0, -1, 0}, {0, 0, -1}, {-1, 0, 0}};
  engine::Frame3D f;
  ASSERT_TRUE(snapCandidateFrame(piece, 1, &f));
  expectFrame(f, q0, {0, 0, 0.25f});

  // A fold tab: (D, N, -S); orientation 0 becomes 1 unless reversed; the
  // origin also moves along -S (-x) by
  // (caliper - depth) / 2 = -0.75.
  SnapCandidate foldTab = tab(kSnapFoldTab);
  const float t1[3][3] = {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}};
  ASSERT_TRUE(snapCandidateFrame(foldTab, 0, &f));
  expectFrame(f, t1, {0.75f, 0, -0.25f});
  foldTab.reversed = 1;
  const float t0[3][3] = {{0, -1, 0}, {0, 0, -1}, {-1, 0, 0}};
  ASSERT_TRUE(snapCandidateFrame(foldTab, 1, &f));
  expectFrame(f, t0, {0.75f, 0, 0.25f});
}

}  // namespace snap_screen_test
}  // namespace
}  // namespace fold
