// The present frame given back to the folds when playback stops.
#include "fold/history/present_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"

namespace fold {
namespace {
namespace present_frame_test {

TEST(PresentFrame, TheKeptStartPoseGoesBackToTheFoldsAndIsReleased) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  restorePresentFrame(&ws);  // no scene: nothing
  newScene3D(&ws.scene3d);
  Scene3D* scene = sceneOf(&ws);
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&ws, design);
  Fold* played = newFold();
  Fold* still = newFold();
  played->nextFold = still;
  design->folds = played;
  played->angle = 2.5f;
  played->layerOffset = 3.0f;
  still->angle = 1.25f;

  restorePresentFrame(&ws);
  EXPECT_FLOAT_EQ(played->angle, 2.5f) << "between frames the folds hold the present frame";

  scene->animationWorkingState = newSnapshot();
  FoldState* state = newFoldState();
  state->fold = played;
  state->design = design;
  state->angle = 1.0f;
  state->layerOffset = 0.5f;
  state->layerDepth = 2.0f;
  scene->animationWorkingState->foldStates = state;
  restorePresentFrame(&ws);
  EXPECT_FLOAT_EQ(played->angle, 1.0f);
  EXPECT_FLOAT_EQ(played->layerOffset, 0.5f);
  EXPECT_FLOAT_EQ(played->layerDepth, 2.0f);
  EXPECT_FLOAT_EQ(still->angle, 1.25f) << "a fold the frame does not move keeps its angle";
  EXPECT_EQ(scene->animationWorkingState, nullptr);
  EXPECT_EQ(scene->undoSteps, nullptr) << "no undo step records it";

  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

// Between a frame's start pose and the frame each fold turns the short way
// round: from -170 to +170 degrees through 20 degrees (worked by hand), and
// from -10 to +10 through 20 as well, never the 340 degrees the other way;
// the start pose being the fold's angle when the frame began.
TEST(PresentFrame, BetweenTwoFramesTheFoldsTurnTheShortWay) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  newScene3D(&ws.scene3d);
  Scene3D* scene = sceneOf(&ws);
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&ws, design);
  Fold* fold = newFold();
  design->folds = fold;
  constexpr double kDegree = 3.14159265358979 / 180.0;
  struct Case {
    double from, to, x, expected;  // degrees
  } cases[] = {
      {-170, 170, 0.5, 180}, {-170, 170, 0.25, -175}, {170, -170, 0.75, -175}, {90, 180, 0.5, 135},
      {10, 50, 1.0, 50},     {-30, -90, 0.5, -60},    {-10, 10, 0.5, 0},       {-10, 10, 0.25, -5},
      {10, -10, 0.75, -5},   {-90, 80, 0.5, -5},      {-100, 100, 0.5, 180},
  };
  StateSnapshot* frame = newSnapshot();
  frame->foldStates = newFoldState();
  frame->foldStates->fold = fold;
  frame->foldStates->design = design;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " at " << c.x);
    fold->angle = static_cast<float>(c.from * kDegree);
    fold->layerOffset = 1.0f;
    frame->foldStates->angle = static_cast<float>(c.to * kDegree);
    frame->foldStates->layerOffset = 3.0f;
    beginFramePose(&ws, frame);
    ASSERT_NE(scene->animationWorkingState, nullptr);
    interpolateAnimationFrame(&ws, scene->animationWorkingState, frame, static_cast<float>(c.x));
    // 180 and -180 are one angle.
    const double got = fold->angle / kDegree;
    EXPECT_NEAR(std::remainder(got - c.expected, 360.0), 0.0, 1e-3);
    EXPECT_FLOAT_EQ(fold->layerOffset, static_cast<float>(1.0 + 2.0 * c.x));
    restorePresentFrame(&ws);
    EXPECT_NEAR(fold->angle / kDegree, c.from, 1e-4) << "stopping gives the start pose back";
  }
  EXPECT_EQ(scene->undoSteps, nullptr);
  freeSnapshot(&frame);
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

// The turn of a rigid frame, worked by hand: a quarter turn about z with a
// shift of (2, 0, 0) turns about the line through (1, 1, 0) (which it leaves
// in place) by -pi/2 about -z; 40 degrees about (0.6, 0.8, 0) stays 40
// degrees about that axis, the angle's sign following the axis's.
TEST(PresentFrame, AFrameIsATurnAboutAnAxisThroughAPoint) {
  engine::Point3D axis, point{7, 7, 7};
  EXPECT_EQ(frameToAxisAngle(engine::Frame3D{}, &axis, &point), 0.0f);
  EXPECT_EQ(axis.x, 1.0f);
  EXPECT_EQ(point.x, 7.0f) << "no turn leaves the point alone";

  engine::Frame3D quarter;
  quarter.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  quarter.translation = {2, 0, 0};
  const float angle = frameToAxisAngle(quarter, &axis, &point);
  EXPECT_NEAR(angle, -1.5707963f, 1e-5f);
  EXPECT_NEAR(axis.x, 0, 1e-6f);
  EXPECT_NEAR(axis.y, 0, 1e-6f);
  EXPECT_NEAR(axis.z, -1, 1e-6f);
  EXPECT_NEAR(point.x, 1, 1e-5f);
  EXPECT_NEAR(point.y, 1, 1e-5f);
  EXPECT_NEAR(point.z, 0, 1e-5f);

  // Rodrigues' rotation by 40 degrees about n, in rows (p R).
  const double t = 40 * 3.14159265358979 / 180, c = std::cos(t), s = std::sin(t);
  const double n[3] = {0.6, 0.8, 0};
  engine::Frame3D turn;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double k = 0;  // the cross-product matrix K[j][i], transposed for rows
      if (i == 0 && j == 1) k = n[2];
      if (i == 0 && j == 2) k = -n[1];
      if (i == 1 && j == 0) k = -n[2];
      if (i == 1 && j == 2) k = n[0];
      if (i == 2 && j == 0) k = n[1];
      if (i == 2 && j == 1) k = -n[0];
      turn.rotation[size_t(i)][size_t(j)] = float((i == j ? c : 0) + s * k + (1 - c) * n[i] * n[j]);
    }
  const float forty = frameToAxisAngle(turn, &axis, &point);
  EXPECT_NEAR(std::fabs(forty), float(t), 1e-5f);
  const float sign = forty > 0 ? 1.0f : -1.0f;
  EXPECT_NEAR(axis.x * sign, 0.6f, 1e-5f);
  EXPECT_NEAR(axis.y * sign, 0.8f, 1e-5f);
  EXPECT_NEAR(axis.z, 0.0f, 1e-5f);
}

// A design (placed by its own frame) turning a quarter about z on its way
// from the origin to (2, 0, 0): halfway it has turned 45 degrees and its
// reference point lies at (1, 0, 0); at the end it stands at the frame's
// placement. A second design of the same group (from 1, below 10) takes the
// first one's turn; one of no group turns its own way (60 degrees: 30 halfway).
TEST(PresentFrame, DesignsTurnAboutTheirAxisAndMoveAlongTheLine) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  newScene3D(&ws.scene3d);
  Scene3D* scene = sceneOf(&ws);
  SceneDesign* first = newDesign3D();
  SceneDesign* second = newDesign3D();
  appendSceneDesign(&ws, first);
  appendSceneDesign(&ws, second);
  const auto aboutZ = [](double degrees, engine::Point3D at) {
    const float c = float(std::cos(degrees * 3.14159265358979 / 180));
    const float s = float(std::sin(degrees * 3.14159265358979 / 180));
    engine::Frame3D f;
    f.rotation = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    f.translation = at;
    return f;
  };
  const auto expectFrame = [](const engine::Frame3D& got, const engine::Frame3D& want) {
    for (size_t i = 0; i < 3; ++i)
      for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(got.rotation[i][j], want.rotation[i][j], 1e-5f) << i << j;
    EXPECT_NEAR(got.translation.x, want.translation.x, engine::kPointTolerance);
    EXPECT_NEAR(got.translation.y, want.translation.y, engine::kPointTolerance);
    EXPECT_NEAR(got.translation.z, want.translation.z, engine::kPointTolerance);
  };
  struct Case {
    int16_t group;
    double secondHalfway;  // degrees
  } cases[] = {{1, 45}, {0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "group " << c.group);
    first->frame = engine::Frame3D{};
    second->frame = engine::Frame3D{};
    second->frame.translation = {0, 10, 0};
    StateSnapshot* frame = newSnapshot();
    DesignPlacement* a = newDesignPlacement();
    a->design = first;
    a->frame = aboutZ(90, {2, 0, 0});
    a->referencePoint = {2, 0, 0};
    a->group = c.group;
    DesignPlacement* b = newDesignPlacement();
    b->design = second;
    b->frame = aboutZ(60, {0, 10, 0});
    b->referencePoint = {0, 10, 0};
    b->group = c.group;
    a->next = b;
    frame->placements = a;
    beginFramePose(&ws, frame);
    ASSERT_NE(scene->animationWorkingState, nullptr);
    interpolateAnimationFrame(&ws, scene->animationWorkingState, frame, 0.5f);
    expectFrame(first->frame, aboutZ(45, {1, 0, 0}));
    expectFrame(second->frame, aboutZ(c.secondHalfway, {0, 10, 0}));
    interpolateAnimationFrame(&ws, scene->animationWorkingState, frame, 1.0f);
    expectFrame(first->frame, aboutZ(90, {2, 0, 0}));
    restorePresentFrame(&ws);
    expectFrame(first->frame, engine::Frame3D{});
    EXPECT_EQ(scene->animationWorkingState, nullptr);
    freeSnapshot(&frame);
  }
  EXPECT_EQ(scene->undoSteps, nullptr);
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

// A face's bend between two frames: its angles by the short way round, its
// lengths along the line; a face without a bend starts flat (0, pi, pi).
TEST(PresentFrame, FaceBendsMoveBetweenFrames) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  newScene3D(&ws.scene3d);
  Scene3D* scene = sceneOf(&ws);
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&ws, design);
  Face* face = newFace();
  design->faces = face;
  StateSnapshot* frame = newSnapshot();
  frame->faceStates = newFaceState();
  frame->faceStates->face = face;
  frame->faceStates->design = design;
  frame->faceStates->curveParams = {40, 80, 1.0f, -3.0f, 3.0f};
  beginFramePose(&ws, frame);
  ASSERT_NE(scene->animationWorkingState, nullptr);
  const CurveParams& start = scene->animationWorkingState->faceStates->curveParams;
  EXPECT_EQ(start.part1End, 0.0f);
  EXPECT_EQ(start.part1Angle, 0.0f);
  EXPECT_FLOAT_EQ(start.part2Angle, 3.1415927f);
  interpolateAnimationFrame(&ws, scene->animationWorkingState, frame, 0.5f);
  ASSERT_NE(face->curveParams, nullptr);
  EXPECT_FLOAT_EQ(face->curveParams->part1End, 20.0f);
  EXPECT_FLOAT_EQ(face->curveParams->part2End, 40.0f);
  EXPECT_FLOAT_EQ(face->curveParams->part1Angle, 0.5f);
  // pi to -3: the target moved to 2 pi - 3, halfway (pi + 3.2832) / 2, past
  // pi: -pi + 0.0708.
  EXPECT_NEAR(face->curveParams->part2Angle, -3.1415927f + 0.0708073f, 1e-4f);
  EXPECT_NEAR(face->curveParams->part3Angle, (3.1415927f + 3.0f) / 2, 1e-5f);
  freeSnapshot(&frame);
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

}  // namespace present_frame_test
}  // namespace
}  // namespace fold
