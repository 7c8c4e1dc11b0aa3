// The lights and camera read from a workspace's fold variables (own and
// taken-over prefixes, the missing-variable rules, the field-of-view limits,
// the light table's room) and the view measures: units per pixel, the light
// gizmo, the drawn axes and the perspective box centre, against values
// worked out by hand.
#include "view3d/camera/workspace_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace workspace_view_test {

// Writes named number variables into an engine workspace, runs the view readers on them, and
// compares the resulting scene and camera with expected numbers. The fixture's set() fills either
// the scene's own workspace or a second one, and readFoldLights and readFoldCamera then take the
// source workspace first and the receiving one second. Own values stand under "FOLD." and
// taken-over ones under "FOLDA.", so several tests put a different value under the prefix that
// must be ignored. The later tests skip the variables and set camera fields directly. Variables
// hold degrees while the camera and the lights hold radians, which is why kDegree appears in most
// expectations.
constexpr float kDegree = 0.01745329f;

class WorkspaceView : public fold::testing::SceneFixture {
 protected:
  // Tries a plain write first and defines the variable only when that fails, so a test may set the
  // same name repeatedly. The group, the name up to and including its dot ("FOLDA." for
  // "FOLDA.L2ANG"), is defined before the variable itself. The ASSERT leaves only this helper, so
  // the calling test runs on after a failure.
  void set(engine::EngineContext* w, const std::string& name, float value) {
    engine::VariableWorkspace* store = &w->variables.store;
    const std::string group = name.substr(0, name.find('.') + 1);
    if (engine::setNumberVariable(store, engine::engineStatus().statusCode, name, value) == 1) return;
    engine::defineVariable(store, engine::engineStatus().statusCode, group);
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void set(const std::string& name, float value) { set(ws(), name, value); }
  // Light numbers start at 1 to match the variable names, so light(2) is lights[1]. Nothing checks
  // the range: 0 would wrap to a huge index.
  fold::SceneLight& light(int n) { return scene().lights[static_cast<size_t>(n - 1)]; }
};

TEST_F(WorkspaceView, LightCountBelowOneKeepsCountAndColoursButReadsTheFirstDirection) {
  // The count and the colour get values that differ from NLIGHT and L1COL, so an unwanted write of
  // either one would show.
  scene().lightCount = 3;
  light(1).colour = 0x123456;
  set("FOLD.LANGLE", 90.0f);
  set("FOLD.LELEV", 45.0f);
  set("FOLD.NLIGHT", 0.0f);
  set("FOLD.L1COL", 255.0f);
  readFoldLights(ws(), ws());
  EXPECT_FLOAT_EQ(light(1).azimuth, 90.0f * kDegree);
  EXPECT_FLOAT_EQ(light(1).elevation, 45.0f * kDegree);
  EXPECT_EQ(scene().lightCount, 3);
  EXPECT_EQ(light(1).colour, 0x123456u);
}

TEST_F(WorkspaceView, LightsAreReadUpToTheCountAndACountBeyondTheTableIsCapped) {
  set("FOLD.NLIGHT", 12.7f);
  set("FOLD.L1COL", 255.0f);
  // Starts at 2 because the first light's angles have names without a number, LANGLE and LELEV. It
  // runs to 12 so that the whole part of NLIGHT, 12.7, has variables behind it and only the
  // table's size can stop the reading.
  for (int n = 2; n <= 12; ++n) {
    set("FOLD.L" + std::to_string(n) + "ANG", 10.0f * n);
    set("FOLD.L" + std::to_string(n) + "ELE", -5.0f * n);
    set("FOLD.L" + std::to_string(n) + "COL", 1000.0f + n);
  }
  readFoldLights(ws(), ws());
  // This has to be an ASSERT: with a wrong count the loop below would compare lights that were not
  // read.
  ASSERT_EQ(scene().lightCount, fold::kMaxSceneLights);
  EXPECT_EQ(light(1).colour, 255u);
  EXPECT_FLOAT_EQ(light(1).azimuth, 0.0f);  // a missing LANGLE reads as 0
  for (int n = 2; n <= fold::kMaxSceneLights; ++n) {
    EXPECT_FLOAT_EQ(light(n).azimuth, 10.0f * n * kDegree) << n;
    EXPECT_FLOAT_EQ(light(n).elevation, -5.0f * n * kDegree) << n;
    EXPECT_EQ(light(n).colour, static_cast<uint32_t>(1000 + n)) << n;
  }
}

TEST_F(WorkspaceView, AnotherWorkspaceIsReadThroughItsTakenOverVariables) {
  auto other = std::make_unique<engine::EngineContext>(engine::engineServices());
  set(other.get(), "FOLD.LANGLE", 10.0f);  // its own view, not for other scenes
  set(other.get(), "FOLDA.LANGLE", 20.0f);
  set(other.get(), "FOLDA.NLIGHT", 2.0f);
  set(other.get(), "FOLDA.L2ANG", 30.0f);
  // The source holds LANGLE under both prefixes, 10 and 20. An azimuth of 20 degrees shows that
  // "FOLDA." was used, and the count of 2 brings in L2ANG as well.
  readFoldLights(other.get(), ws());
  EXPECT_FLOAT_EQ(light(1).azimuth, 20.0f * kDegree);
  EXPECT_EQ(scene().lightCount, 2);
  EXPECT_FLOAT_EQ(light(2).azimuth, 30.0f * kDegree);
}

TEST_F(WorkspaceView, CameraWithoutViewVariablesKeepsItsStartValuesAndTheLightsUnread) {
  set("FOLD.LANGLE", 90.0f);
  light(1).azimuth = 1.0f;
  engine::Camera camera;
  // Distance and background start away from their expected values, so the checks show that the
  // camera is reset even when the call returns false.
  camera.distance = 7.0f;
  camera.backgroundColour = 0;
  EXPECT_FALSE(readFoldCamera(ws(), ws(), &camera));
  // 0.5235988 is 30 degrees in radians, the start value of both angles and of the field of view.
  EXPECT_FLOAT_EQ(camera.azimuth, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.elevation, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 0.5235988f);
  EXPECT_EQ(camera.perspectiveOn, 1);
  EXPECT_EQ(camera.backgroundColour, 0xFFFFFFu);
  EXPECT_FLOAT_EQ(camera.distance, 0.0f);
  EXPECT_FLOAT_EQ(light(1).azimuth, 1.0f);
  // A null source workspace gives the same answer as one without view variables: false.
  EXPECT_FALSE(readFoldCamera(nullptr, ws(), &camera));
}

TEST_F(WorkspaceView, FieldOfViewIsLimited) {
  // Taken only strictly between 0 and 170 degrees, then held to 0.4 .. 0.82.
  const struct {
    // 60 degrees is 1.047 radians and comes down to 0.82; 10 and 20 degrees are 0.175 and 0.349
    // and come up to 0.4. The rejected inputs 170, 0 and -5 give the default of 30 degrees, not
    // the nearest limit.
    float degrees;
    float radians;
  } cases[] = {{60.0f, 0.82f}, {10.0f, 0.4f}, {20.0f, 0.4f}, {30.0f, 30.0f * kDegree},
               {170.0f, 30.0f * kDegree}, {0.0f, 30.0f * kDegree}, {-5.0f, 30.0f * kDegree}};
  auto other = std::make_unique<engine::EngineContext>(engine::engineServices());
  set("FOLD.VANGLE", 45.0f);
  set(other.get(), "FOLDA.VANGLE", 45.0f);
  for (const auto& c : cases) {
    set("FOLD.FOVIEW", c.degrees);
    set(other.get(), "FOLDA.FOVIEW", c.degrees);
    for (engine::EngineContext* source : {ws(), other.get()}) {
      // A new camera for each read keeps a field of view from the previous case from passing as
      // this one's result.
      engine::Camera camera;
      ASSERT_TRUE(readFoldCamera(source, ws(), &camera));
      EXPECT_FLOAT_EQ(camera.fieldOfView, c.radians) << c.degrees;
      EXPECT_FLOAT_EQ(camera.baseFieldOfView, c.radians) << c.degrees;
    }
  }
}

TEST_F(WorkspaceView, PerspectiveFollowsPerspOrAZeroDistance) {
  set("FOLD.VANGLE", 45.0f);
  // The steps build on each other because variables stay in the store: PDIST is still 0 when PERSP
  // is set to 1, which shows that PERSP outweighs the zero distance.
  engine::Camera camera;
  ASSERT_TRUE(readFoldCamera(ws(), ws(), &camera));
  EXPECT_EQ(camera.perspectiveOn, 1);  // no PDIST
  set("FOLD.PDIST", 0.0f);
  ASSERT_TRUE(readFoldCamera(ws(), ws(), &camera));
  EXPECT_EQ(camera.perspectiveOn, 0);
  set("FOLD.PERSP", 1.0f);
  ASSERT_TRUE(readFoldCamera(ws(), ws(), &camera));
  EXPECT_EQ(camera.perspectiveOn, 1);
  set("FOLD.TRANSP", 1.0f);
  set("FOLD.BCOLOR", 255.0f);
  ASSERT_TRUE(readFoldCamera(ws(), ws(), &camera));
  EXPECT_EQ(camera.transparencyMode, 1);
  EXPECT_EQ(camera.backgroundColour, 255u);
}

TEST_F(WorkspaceView, DisplaySwitchesGoIntoTheScene) {
  auto other = std::make_unique<engine::EngineContext>(engine::engineServices());
  for (engine::EngineContext* w : {ws(), other.get()}) {
    const std::string p = w == ws() ? "FOLD." : "FOLDA.";
    set(w, p + "VANGLE", 0.0f);
    set(w, p + "GRAPH", 2.0f);
    set(w, p + "WIRE", 2.7f);
    set(w, p + "THICK", 0.0f);
    set(w, p + "SMATES", 1.0f);
    set(w, "FOLD.AXES", 1.0f);
    set(w, "FOLD.SHADWI", 12.5f);
  }
  // Taken over: the design's own switches, never its AXES or shadow; SHINV
  // is read under "FOLD." and is 1 when missing.
  engine::Camera camera;
  // The taken-over read must come first. The own read further down sets axesOn to 1 and the shadow
  // to 12.5, after which the untouched values 0 and 40 could no longer be checked.
  ASSERT_TRUE(readFoldCamera(other.get(), ws(), &camera));
  // Switch values are not copied as they stand: GRAPH 2 becomes 1, while WIRE 2.7 loses its
  // fraction and becomes 2.
  EXPECT_EQ(scene().graphicsMode, 1);
  EXPECT_EQ(scene().wireMode, 2);
  EXPECT_EQ(scene().appliedWireMode, 2);
  EXPECT_EQ(scene().thickMode, 0);
  EXPECT_EQ(scene().showMates, 1);
  EXPECT_EQ(scene().showInvisible, 1);
  EXPECT_EQ(scene().axesOn, 0);
  EXPECT_FLOAT_EQ(scene().shadowIntensity, 40.0f);
  set("FOLD.SHINV", 0.0f);
  ASSERT_TRUE(readFoldCamera(ws(), ws(), &camera));
  EXPECT_EQ(scene().showInvisible, 0);
  EXPECT_EQ(scene().axesOn, 1);
  EXPECT_FLOAT_EQ(scene().shadowIntensity, 12.5f);
}

TEST_F(WorkspaceView, OwnVariablesSetTheTargetAndEyeAndTakenOverOnesNever) {
  auto other = std::make_unique<engine::EngineContext>(engine::engineServices());
  for (engine::EngineContext* w : {ws(), other.get()}) {
    const std::string p = w == ws() ? "FOLD." : "FOLDA.";
    set(w, p + "VANGLE", 90.0f);
    set(w, p + "VELEV", 0.0f);
    set(w, p + "PDIST", 10.0f);
    set(w, p + "ROLL", 5.0f);
    set(w, "FOLD.VCENX", 1.0f);
    set(w, "FOLD.VCENY", 2.0f);
    set(w, "FOLD.VCENZ", 3.0f);
    set(w, "FOLD.VPTX", 11.0f);
    set(w, "FOLD.VPTY", 2.0f);
    set(w, "FOLD.VPTZ", 3.0f);
  }
  engine::Camera own, taken;
  ASSERT_TRUE(readFoldCamera(ws(), ws(), &own));
  ASSERT_TRUE(readFoldCamera(other.get(), ws(), &taken));
  // The stored eye (11, 2, 3) is also 10 units from the target (1, 2, 3), but on the opposite
  // side. The distance alone could not tell the two apart; the eye's x of -9 instead of 11 does.
  EXPECT_FLOAT_EQ(own.azimuth, 90.0f * kDegree);
  EXPECT_FLOAT_EQ(own.roll, 5.0f * kDegree);
  EXPECT_FLOAT_EQ(own.distance, 10.0f);
  EXPECT_FLOAT_EQ(own.target.y, 2.0f);
  // The stored eye is not taken: eye = target + 10 (-sin 90, -cos 90, 0).
  EXPECT_NEAR(own.eye.x, -9.0f, engine::kPointTolerance);
  EXPECT_NEAR(own.eye.y, 2.0f, engine::kPointTolerance);
  EXPECT_NEAR(own.eye.z, 3.0f, engine::kPointTolerance);
  EXPECT_FLOAT_EQ(taken.distance, 10.0f);
  // The taken-over camera keeps its target at the origin although VCENX is 1 in that workspace, so
  // its eye lies at x = 0 - 10.
  EXPECT_FLOAT_EQ(taken.target.x, 0.0f);
  EXPECT_NEAR(taken.eye.x, -10.0f, engine::kPointTolerance);
  // The view frame is rebuilt from the angles read: a rotation.
  engine::Point3D r1, r2, r3;
  frameRotationRows(own.viewFrame, &r1, &r2, &r3);
  EXPECT_NEAR(r3.x * r3.x + r3.y * r3.y + r3.z * r3.z, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r1.x * r2.x + r1.y * r2.y + r1.z * r2.z, 0.0f, testkit::kRoundingTolerance);
}

TEST_F(WorkspaceView, SavedViewSettingsAreCopiedButTheFourthLightsAngle) {
  auto other = std::make_unique<engine::EngineContext>(engine::engineServices());
  for (const char* name : {"FOLDA.VANGLE", "FOLDA.L4COL", "FOLDA.L4ELE", "FOLDA.L4ANG", "FOLDA.BBOX"})
    set(name, 7.0f);
  ASSERT_TRUE(copyFoldViewVariables(ws(), other.get()));
  engine::VariableWorkspace* to = &other->variables.store;
  float value = 0.0f;
  for (const char* name : {"FOLDA.VANGLE", "FOLDA.L4COL", "FOLDA.L4ELE"}) {
    // Cleared for each name, so a failed read cannot pass with the 7 left by the one before.
    value = 0.0f;
    EXPECT_EQ(engine::getNumberVariable(to, engine::engineStatus().statusCode, name, value), 1) << name;
    EXPECT_EQ(value, 7.0f) << name;
  }
  EXPECT_FALSE(engine::isVariableDefined(to, engine::engineStatus().statusCode, "FOLDA.L4ANG"));
  EXPECT_FALSE(engine::isVariableDefined(to, engine::engineStatus().statusCode, "FOLDA.BBOX"));
  // WIRE was not set in the source, and the copy does not create it in the destination.
  EXPECT_FALSE(engine::isVariableDefined(to, engine::engineStatus().statusCode, "FOLDA.WIRE"));
}

TEST_F(WorkspaceView, UnitsPerPixel) {
  engine::Camera camera;
  camera.pictureHeight = 200;
  camera.distance = 100.0f;
  camera.fieldOfView = 2.0f * std::atan(0.5f);  // tan(fov / 2) = 0.5
  EXPECT_NEAR(unitsPerPixel(camera), 0.5f, 1e-6f);  // 2 x 100 x 0.5 / 200
  camera.eye = {0.0f, -40.0f, 30.0f};
  // The eye is sqrt(40 x 40 + 30 x 30) = 50 from the origin, so 2 x 50 x 0.5 / 200 = 0.25.
  EXPECT_NEAR(unitsPerPixelAt(camera, {}), 0.25f, 1e-6f);  // eye 50 away
  // Without perspective the point's distance from the eye no longer counts: camera.distance, 100,
  // gives 0.5 again.
  camera.perspectiveOn = 0;
  EXPECT_NEAR(unitsPerPixelAt(camera, {}), 0.5f, 1e-6f);
}

TEST_F(WorkspaceView, LightGizmoScaleAndLightDirections) {
  engine::EngineView view;
  engine::Camera& camera = view.view3d.camera;
  camera.pictureWidth = 400;
  camera.pictureHeight = 200;
  camera.distance = 100.0f;
  camera.fieldOfView = 2.0f * std::atan(0.5f);
  camera.perspectiveOn = 0;
  camera.azimuth = 0.0f;
  camera.elevation = 0.0f;
  // The eye and then the matrix are brought up to date after the camera's angles and distance
  // change and before anything is projected.
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  setLightGizmoScale(ws(), &view);
  // h = 100, r = min(400 x 100 / 200, 100) / 2 = 50; scale = min(166, 320) / 100.
  EXPECT_NEAR(scene().lightGizmoRadius, 50.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(scene().lightGizmoScale, 1.66f, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene().lightGizmoCentreX, 200.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(scene().lightGizmoCentreY, 100.0f, testkit::kComputedTolerance);

  // Seen from azimuth 0 (the eye on -y), a light at azimuth 90 lies to the
  // right on the gizmo's rim and one straight up at its top.
  int32_t x = 0, y = 0;
  float size = 0.0f;
  // Light directions are passed in degrees, unlike the camera's own angles.
  projectLightDirection(ws(), &view, 90.0f, 0.0f, &x, &y, &size);
  EXPECT_EQ(x, 283);  // 200 + 50 x 1.66
  EXPECT_EQ(y, 100);
  EXPECT_NEAR(size, 0.5f, testkit::kRoundingTolerance);  // no depth: r / 2r
  projectLightDirection(ws(), &view, 0.0f, 90.0f, &x, &y, &size);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 17);  // 200 - (50 x 1.66 + 100)

  // A perspective camera closer than one unit has no extents.
  camera.perspectiveOn = 1;
  camera.distance = 0.5f;
  setLightGizmoScale(ws(), &view);
  // The scale drops to 0 while the centre is still set from the picture size, 400 / 2.
  EXPECT_FLOAT_EQ(scene().lightGizmoScale, 0.0f);
  EXPECT_FLOAT_EQ(scene().lightGizmoCentreX, 200.0f);
}

TEST_F(WorkspaceView, AxesShorterThanFiftyPixelsAreHiddenAndLongOnesClipped) {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 200;
  camera.perspectiveOn = 0;
  camera.azimuth = 0.0f;
  camera.elevation = 0.0f;
  camera.fieldOfView = 2.0f * std::atan(0.5f);
  std::array<float, 4> s{};
  // Parallel: the picture shows 2 x d x 0.5 = d units over 200 pixels; an
  // axis of 1.2 d is 240 pixels long, centred: clipped to the picture.
  camera.distance = 10.0f;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  // At 20 pixels per unit the 12-unit axis would run from x = -20 to 220 around the centre at 100.
  // The array holds x and y of one end, then of the other, so s[0] and s[2] become 0 and 200.
  EXPECT_EQ(projectSceneAxis(ws(), camera, 1, &s), kAxisClipped);
  EXPECT_NEAR(s[0], 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(s[2], 200.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(s[1], 100.0f, testkit::kChainedTolerance);
  // The y axis runs along the line of sight: it projects to a point.
  EXPECT_EQ(projectSceneAxis(ws(), camera, 2, &s), kAxisNotShown);
  // The end points are filled in even when the axis is reported as not shown.
  EXPECT_NEAR(s[0], 100.0f, testkit::kChainedTolerance);
  // Seen almost edge on, the z axis projects to cos(88 deg) of its length.
  camera.elevation = 88.0f * kDegree;
  // projectSceneAxis takes the camera as const, so each new elevation needs both updates before
  // the next call.
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  EXPECT_EQ(projectSceneAxis(ws(), camera, 3, &s), kAxisNotShown);  // about 8 pixels
  camera.elevation = 30.0f * kDegree;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  // 240 x cos(30 deg) = 208 pixels: clipped to the picture's top and bottom.
  EXPECT_EQ(projectSceneAxis(ws(), camera, 3, &s), kAxisClipped);
  EXPECT_NEAR(std::fabs(s[3] - s[1]), 200.0f, 1e-2f);
  camera.elevation = 70.0f * kDegree;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  // 240 x cos(70 deg) = 82 pixels: drawn whole.
  EXPECT_EQ(projectSceneAxis(ws(), camera, 3, &s), kAxisWhole);
  EXPECT_NEAR(std::fabs(s[3] - s[1]), 240.0f * std::cos(70.0f * kDegree), 0.05f);
}

TEST_F(WorkspaceView, PerspectiveBoxCentreIsPulledOnlyByCloseMargins) {
  engine::Camera camera;
  camera.distance = 10.0f;
  const std::array<float, 4> box{10.0f, 20.0f, 30.0f, 40.0f};  // centre 20, 30
  float x = 0, y = 0;
  bool reduced = false;
  perspectiveBoxCentre(camera, box, {2.0f, 5.0f, 8.0f, 9.0f}, &x, &y, &reduced);
  EXPECT_FLOAT_EQ(x, 20.0f * 0.2f);  // min(2, 5) / 10
  EXPECT_FLOAT_EQ(y, 30.0f);         // 8 / 10 is not below 0.6
  EXPECT_TRUE(reduced);
  // Cleared before each call, so a true left by the previous one cannot be taken for a new answer.
  reduced = false;
  perspectiveBoxCentre(camera, box, {0.05f, 5.0f, 1.0f, 1.0f}, &x, &y, &reduced);
  EXPECT_FLOAT_EQ(x, 20.0f);  // a margin of 0.1 or less leaves x
  // The smaller y margin is 1, and 1 / 10 = 0.1 scales the centre from 30 to 3.
  EXPECT_FLOAT_EQ(y, 3.0f);
  camera.perspectiveOn = 0;
  reduced = false;
  perspectiveBoxCentre(camera, box, {1.0f, 1.0f, 1.0f, 1.0f}, &x, &y, &reduced);
  EXPECT_FLOAT_EQ(x, 20.0f);
  EXPECT_FALSE(reduced);
}

TEST_F(WorkspaceView, ResetCameraViewLevelsTheRollAndField) {
  engine::EngineView view;
  engine::Camera& camera = view.view3d.camera;
  camera.roll = 0.3f;
  camera.fieldOfView = 0.7f;
  camera.distance = 10.0f;
  camera.azimuth = 0.0f;
  camera.elevation = 0.0f;
  resetCameraView(&view);
  EXPECT_FLOAT_EQ(camera.roll, 0.0f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.baseFieldOfView, 0.5235988f);
  // The eye is placed again from the kept distance and angles: at azimuth and elevation 0 it lies
  // 10 units along -y from the target.
  EXPECT_NEAR(camera.eye.y, -10.0f, testkit::kComputedTolerance);
}

}  // namespace workspace_view_test
}  // namespace
}  // namespace render
