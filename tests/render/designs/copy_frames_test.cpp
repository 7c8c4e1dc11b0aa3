// Copy frames of the copy modes (steps, arrays, the snap tool's frame and
// mirror copies checked against the reflection across their plane), points
// kept above the board, mate anchors, the bend zones of a curved face and
// the end of a drag frame.
#include "render/designs/copy_frames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"
#include "tests/pal/gl/gl_fixture.h"
#include "view3d/picking/view_selection.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace copy_frames_test {

using engine::Point3D;

// The tests write the copy mode and its settings straight into the scene and read back the frame
// copyFrame gives for a copy number. Nothing is drawn, so no GL fixture is needed.
class CopyFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
  }
  void TearDown() override { engine::freeScene3D(&workspace.scene3d); }
  // Starts from a default frame on each call, since copyFrame may write only part of it; whatever
  // it leaves alone keeps the default.
  engine::Frame3D frameOf(std::int32_t n) {
    engine::Frame3D f;
    copyFrame(*scene, n, &f);
    return f;
  }
  engine::EngineContext workspace{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
};

// The copy number multiplies the step along the direction: copy 3 lies at y = 2 + 3 * 5 = 17,
// while copy 0 is the anchor itself.
TEST_F(CopyFrames, StepCopiesGoAlongTheDragDirectionFromTheAnchor) {
  scene->copyMode = 1;
  scene->copies.dragAnchor = {1, 2, 3};
  scene->copies.dragDirection = {0, 1, 0};
  scene->copies.step = 5;
  testkit::expectNear(frameOf(0).translation, {1, 2, 3}, testkit::kRoundingTolerance);
  scene->copyMode = 2;
  testkit::expectNear(frameOf(3).translation, {1, 17, 3}, testkit::kRoundingTolerance);
  // Only the translation is written: the caller's rotation stays.
  engine::Frame3D given;
  // A rotation that differs from the default, so that a rewritten one would show.
  given.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  copyFrame(*scene, 1, &given);
  EXPECT_EQ(given.rotation[0][1], 1.0f);
}

// The copy number splits into a layer, then a row and a column within it. Copy 11 of 6 a layer is
// layer 1, item 5, which is column 2 of row 1: x = 2 * 10, y = 1 * 20 * 0.5, z = 5.
TEST_F(CopyFrames, ArrayCopiesFillColumnsRowsAndLayers) {
  scene->copyMode = 6;
  fold::SceneArrayState& a = scene->copies.array;
  a.itemsPerLayer = 6;
  a.columns = 3;
  a.rows = 2;
  a.columnPitch = 10;
  a.rowPitch = 20;
  a.columnScale = 1;
  a.rowScale = 0.5f;
  a.layerHeight = 5;
  struct Case {
    std::int32_t n;
    Point3D at;
  } cases[] = {{0, {0, 0, 0}}, {2, {20, 0, 0}}, {4, {10, 10, 0}}, {7, {10, 0, 5}}, {11, {20, 10, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    testkit::expectNear(frameOf(c.n).translation, c.at, testkit::kRoundingTolerance);
  }
  // An array keeping its first item in place counts from the second copy;
  // the first copy goes from the first design's reference point to the anchor.
  a.keepFirst = true;
  // Copy 1 moves by the anchor less the reference, (100 - 30, 50 - 20). Copy 3 takes grid place 3
  // - 1 = 2, so x = 20, and does not get that shift.
  a.anchor = {100, 50, 0};
  a.firstReference = {30, 20, 0};
  testkit::expectNear(frameOf(1).translation, {70, 30, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(frameOf(3).translation, {20, 0, 0}, testkit::kRoundingTolerance);
  // Several groups: the index is counted within the group that holds it.
  a.keepFirst = false;
  // The layer size must match the groups' items together, 2 + 3 = 5. Copy 3 is then item 3 - 2 = 1
  // of the second group, at 100 + 10, and copy 6 is item 1 of the first group one layer up.
  a.itemsPerLayer = 5;
  a.groups = {{2, 2, 1, {0, 0, 0}}, {3, 3, 1, {100, 0, 0}}};
  testkit::expectNear(frameOf(1).translation, {10, 0, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(frameOf(3).translation, {110, 0, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(frameOf(6).translation, {10, 0, 5}, testkit::kRoundingTolerance);
}

// The copy number does not step this frame: copy 2 gets the stored translation and rotation
// unchanged. Once hasMateToolFrame is set, the mate tool's frame wins although the snap result is
// still there.
TEST_F(CopyFrames, TheSnapToolsFrameIsTakenWholeTheMateToolsFirst) {
  scene->copyMode = 7;
  scene->copies.snapResult.translation = {1, 2, 3};
  scene->copies.snapResult.rotation = {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
  const engine::Frame3D f = frameOf(2);
  testkit::expectNear(f.translation, {1, 2, 3}, testkit::kRoundingTolerance);
  EXPECT_EQ(f.rotation[0][2], 1.0f);
  scene->copies.hasMateToolFrame = true;
  scene->copies.mateToolFrame.translation = {9, 9, 9};
  testkit::expectNear(frameOf(2).translation, {9, 9, 9}, testkit::kRoundingTolerance);
}

// The wanted points come from the reflection formula, not from the frame's own terms. In the first
// case the plane is x = 2 + 3 = 5, so probe (1, 2, 3) has along = -4 and must land on (9, 2, 3).
TEST_F(CopyFrames, AMirrorCopyReflectsAcrossThePlaneAStepFromTheAnchor) {
  scene->copyMode = 4;
  struct Case {
    Point3D direction;
    Point3D anchor;
    float step;
  } cases[] = {{{1, 0, 0}, {2, 0, 0}, 3}, {{1, 1, 0}, {1, 2, 3}, 2}, {{0, 0, 1}, {0, 0, 0}, 1}, {{1, 2, 2}, {5, -1, 0}, -4}};
  const Point3D probes[] = {{0, 0, 0}, {1, 2, 3}, {-4, 7, 2}};
  for (const Case& c : cases) {
    scene->copies.dragDirection = c.direction;
    scene->copies.dragAnchor = c.anchor;
    scene->copies.step = c.step;
    const engine::Frame3D f = frameOf(1);
    // Directions need not be unit vectors, and the step counts in real length: (1, 2, 2) has
    // length 3. The step of -4 puts the plane on the other side of the anchor.
    const float length = std::sqrt(c.direction.x * c.direction.x + c.direction.y * c.direction.y +
                                   c.direction.z * c.direction.z);
    const Point3D d{c.direction.x / length, c.direction.y / length, c.direction.z / length};
    const Point3D plane{c.anchor.x + c.step * d.x, c.anchor.y + c.step * d.y, c.anchor.z + c.step * d.z};
    for (const Point3D& p : probes) {
      // The reflection of p across the plane through `plane` with normal d.
      const float along = (p.x - plane.x) * d.x + (p.y - plane.y) * d.y + (p.z - plane.z) * d.z;
      const Point3D want{p.x - 2 * along * d.x, p.y - 2 * along * d.y, p.z - 2 * along * d.z};
      Point3D got;
      // Checking transformed points rather than matrix entries covers the rotation and the
      // translation together.
      engine::transformPoint3D(p, f, &got);
      testkit::expectNear(got, want, testkit::kComputedTolerance);
    }
  }
}

TEST(OffsetTowardEye, TheBoardThicknessOverTheEyeDistanceAndTheFractionMoveThePoint) {
  engine::Camera camera;
  camera.eye = {0, 0, 10};
  camera.target = {0, 0, 5};
  camera.perspectiveOn = 1;
  fold::SceneDesign design;
  // With a fraction of 0 and no caliper, or no design at all, both parts of the shift vanish and
  // the point stays put.
  testkit::expectNear(offsetTowardEye(camera, 0, &design, {1, 2, 0}), {1, 2, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(offsetTowardEye(camera, 0, nullptr, {1, 2, 0}), {1, 2, 0}, testkit::kRoundingTolerance);
  // The shift is d times v, where d adds 1.2 calipers over the length of v to the fraction. That
  // gives 10 * 0.22 = 2.2 with perspective and 5 * 0.34 = 1.7 without.
  design.caliper = 1;
  // v = (0, 0, 10): d = 1.2 / 10 + 0.1.
  testkit::expectNear(offsetTowardEye(camera, 0.1f, &design, {0, 0, 0}), {0, 0, 2.2f},
                      testkit::kRoundingTolerance);
  // Without perspective v is eye - target = (0, 0, 5): d = 1.2 / 5 + 0.1.
  camera.perspectiveOn = 0;
  testkit::expectNear(offsetTowardEye(camera, 0.1f, &design, {0, 0, 0}), {0, 0, 1.7f},
                      testkit::kRoundingTolerance);
}

// A face with a default frame, so its outline coordinates carry over unchanged to x and y in
// space. It starts without a display node, which makes it count as thin until a test adds one.
class FacePoints : public ::testing::Test {
 protected:
  void SetUp() override {
    face = fold::newFace();
    face->frame = engine::Frame3D{};
    engine::appendItem(&face->outline, engine::makeLine({2, 3}, {5, 3}));
    camera.eye = {0, 0, 10};
    camera.perspectiveOn = 1;
  }
  void TearDown() override {
    // The outline and the display node are released through the face, so they go before it.
    engine::freeItemList(&face->outline);
    fold::freeFaceDisplayNode(render::foldDisplayServices(), &face->displayNode);
    fold::freeFace(&face);
  }
  fold::Face* face = nullptr;
  fold::SceneDesign design;
  engine::Camera camera;
};

TEST_F(FacePoints, SurfacePointsLieOnTheAskedSideOfTheBoard) {
  Point3D normal;
  Point3D out;
  // No point given: the outline's first start; a thin face: 0.0001 off,
  // toward the eye, against the face's outside normal (0, 0, -1).
  EXPECT_FLOAT_EQ(visibleSurfacePoint(camera, &design, face, 1, nullptr, &normal, &out), -0.0001f);
  // The returned offset runs along the outside normal: -0.0001 times (0, 0, -1) raises z by
  // 0.0001. Asking for side -1 flips its sign, and the normal may be left out.
  testkit::expectNear(out, {2, 3, 0.0001f}, testkit::kRoundingTolerance);
  testkit::expectNear(normal, {0, 0, -1}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(visibleSurfacePoint(camera, &design, face, -1, nullptr, nullptr, &out), 0.0001f);
  // Both surfaces drawn: half the caliper, toward the eye below the face too.
  face->displayNode = fold::newFaceDisplayNode();
  face->displayNode->thickness = 2;
  design.caliper = 2;
  // From below, the eye is on the side the normal points to, so the offset is +2 / 2 = 1 and z
  // becomes -1.
  camera.eye = {0, 0, -10};
  const engine::Point2D at{1, 1};
  EXPECT_FLOAT_EQ(visibleSurfacePoint(camera, &design, face, 1, &at, nullptr, &out), 1.0f);
  testkit::expectNear(out, {1, 1, -1}, testkit::kRoundingTolerance);
  // Without a design there is no caliper to halve, and the thin-face offset is used even though
  // the node has a thickness.
  EXPECT_FLOAT_EQ(visibleSurfacePoint(camera, nullptr, face, 1, &at, nullptr, &out), 0.0001f);
}

TEST_F(FacePoints, AnchorPointsMoveTheSecondPointLikeTheFirstUnlessPlain) {
  MateAnchor anchor;
  anchor.design = &design;
  anchor.face = face;
  anchor.point = {1, 1};
  anchor.second = {4, 1};
  Point3D out;
  Point3D out2;
  // The outside normal (0, 0, -1) faces away from the view direction +z:
  // the second point's offset is negated.
  anchorPoints(camera, anchor, &out, &out2, {0, 0, 1});
  testkit::expectNear(out, {1, 1, 0.0001f}, testkit::kRoundingTolerance);
  testkit::expectNear(out2, {4, 1, -0.0001f}, testkit::kRoundingTolerance);
  // Now the direction agrees with the normal, so the second point keeps the first one's offset.
  anchorPoints(camera, anchor, &out, &out2, {0, 0, -1});
  testkit::expectNear(out2, {4, 1, 0.0001f}, testkit::kRoundingTolerance);
  // This kind takes no offset: both points stay in the face's own plane.
  anchor.kind = 99;
  anchorPoints(camera, anchor, &out, &out2, {0, 0, 1});
  testkit::expectNear(out, {1, 1, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(out2, {4, 1, 0}, testkit::kRoundingTolerance);
}

TEST_F(FacePoints, BendZonesCountFromTheCurveAxis) {
  EXPECT_EQ(curvedFaceZone(face, {0, 0}), 0) << "no curve data";
  face->curveData = fold::newFaceCurve();
  face->curveData->axisPoint = {0, 0};
  face->curveData->axisDirection = {0, 2};  // the y axis
  // The widths are not set here, so the first check relies on newBlock giving zeroed memory.
  face->curveParams = fold::newBlock<fold::CurveParams>();
  face->curved = 1;
  // Both widths 0: always the first zone.
  for (float x : {0.0f, 3.0f, -50.0f}) EXPECT_EQ(curvedFaceZone(face, {x, 7}), 1) << x;
  // The distance is measured across the axis, here |x|, so the y of 9 and the side do not matter.
  // An end belongs to the nearer zone: -2 is zone 1 and -5 is zone 2.
  face->curveParams->part1End = 2;
  face->curveParams->part2End = 5;
  struct Case {
    float x;
    int zone;
  } cases[] = {{1, 1}, {-2, 1}, {3, 2}, {-5, 2}, {7, 3}};
  for (const Case& c : cases) EXPECT_EQ(curvedFaceZone(face, {c.x, 9}), c.zone) << c.x;
  // The curve data and parameters are still there; the flag alone turns the zones off.
  face->curved = 0;
  EXPECT_EQ(curvedFaceZone(face, {1, 0}), 0) << "marked as not curved";
}

class DragFrameEnd : public pal_gl_test::GLTest {};

TEST_F(DragFrameEnd, TheQueuedLinesAreDrawnAndTheFramesMatricesPopped) {
  engine::EngineContext workspace{engine::engineServices()};
  fold::newScene3D(&workspace.scene3d);
  fold::Scene3D* scene = fold::sceneOf(&workspace);
  engine::EngineView view;
  RenderState state{};
  const float a[3] = {-1, 0, 0};
  const float b[3] = {1, 0, 0};
  const float side[3] = {0, 0, 1};
  // Something must be queued, or the count of 0 afterwards would prove nothing.
  addDrawLine1(state, a, b, side, 1, 1, 0x0000FF, kThinLine);
  GLint depth[2] = {0, 0};
  // The depths are read before the pushes below, which stand in for the ones a drag frame makes.
  // finish3DDragRender has to undo exactly one on each stack for them to match again.
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth[0]);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth[1]);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  finish3DDragRender(state, dc_, *scene, &view);
  EXPECT_EQ(state.drawLineCount, 0);
  GLint after[2] = {0, 0};
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after[0]);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &after[1]);
  EXPECT_EQ(after[0], depth[0]);
  EXPECT_EQ(after[1], depth[1]);
  // A pop too many would leave a stack underflow error here.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  releaseRenderStateBuffers(state);
  engine::freeScene3D(&workspace.scene3d);
}

}  // namespace copy_frames_test
}  // namespace
}  // namespace render
