// Scene settings read from variables and the view: the hardware type and
// calibration, CMYK materials, the perspective amount a camera distance
// stands for, and lights that turn with the camera.
#include "fold/extents/scene_settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace scene_settings_test {

class SceneSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&workspace);
    newScene3D(&workspace.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
  }
  void TearDown() override {
    view.reset();
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  engine::VariableWorkspace* store() { return &workspace.variables.store; }
  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr view;
};

TEST_F(SceneSettings, HardwareTypesAreMatchedExactly) {
  int32_t type = -1;
  EXPECT_FALSE(readHardwareType(&workspace, &type));
  EXPECT_EQ(type, kOtherHardware);
  EXPECT_EQ(sceneOf(&workspace)->hardwareTypeFound, 0);
  (void)engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLD.");
  const struct {
    const char* text;
    int32_t type;
  } cases[] = {{"None", 0}, {"none", 1}, {"Rod", 19}, {"BoxClip", 25}, {"DoubleDisplayclip", 7}, {"Unknown", 1}};
  for (const auto& c : cases) {
    ASSERT_EQ(engine::setStringVariable(store(), engine::engineStatus().statusCode, "FOLD.HWTYP$", c.text),
              1);
    EXPECT_TRUE(readHardwareType(&workspace, &type)) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(sceneOf(&workspace)->hardwareTypeFound, 1);
  }
}

TEST_F(SceneSettings, HardwareCalibrationKeepsWhatIsMissing) {
  float first = 7, second = 8, length = 9;
  EXPECT_FALSE(readHardwareCalibration(&workspace, &first, &second, &length));
  EXPECT_EQ(first, 7);
  (void)engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLD.");
  (void)engine::setNumberVariable(store(), engine::engineStatus().statusCode, "FOLD.HWCAL2", 2.5f);
  (void)engine::setNumberVariable(store(), engine::engineStatus().statusCode, "FOLD.HWLEN", 40);
  EXPECT_TRUE(readHardwareCalibration(&workspace, &first, &second, &length));
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 2.5f);
  EXPECT_EQ(length, 40);
}

// Channels are the whole part of percent x 2.556: K 10 gives 90 percent of
// each channel, 230 (0xE6); the shade is 30 percent of that, 69 (0x45).
TEST_F(SceneSettings, MaterialFromCmykMembersOrTheDefaultGrey) {
  MaterialColours grey;
  grey.shininess = 50;
  setMaterialFromCmyk(&workspace, "FOLD.BS1.PCOL.", &grey);
  EXPECT_EQ(grey.baseColour, 0xE6E6E6u);
  EXPECT_EQ(grey.shadedColour, 0x454545u);
  EXPECT_EQ(grey.highlightColour, 0u);
  EXPECT_EQ(grey.shininess, 0.0f);
  EXPECT_EQ(grey.black, 10.0f);
  (void)engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLD.");
  (void)engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLD.BS1.");
  (void)engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLD.BS1.PCOL.");
  (void)engine::setNumberVariable(store(), engine::engineStatus().statusCode, "FOLD.BS1.PCOL.CYAN", 100);
  MaterialColours cyan;
  setMaterialFromCmyk(&workspace, "FOLD.BS1.PCOL.", &cyan);
  // Cyan ink takes all the red away and leaves green and blue.
  EXPECT_EQ(cyan.baseColour & 0xFFu, 0u);
  EXPECT_GT((cyan.baseColour >> 8) & 0xFFu, 0u);
  EXPECT_GT((cyan.baseColour >> 16) & 0xFFu, 0u);
  EXPECT_EQ(cyan.cyan, 100.0f);
  EXPECT_EQ(cyan.black, 0.0f);
}

// At the scene view distance D the amount is one half: x = 1.311596,
// b = 1 / x - 0.0969782 = 0.665449, b^(1 / 0.587593) = 0.5; far away it is 0.
TEST_F(SceneSettings, PerspectiveAmountFromTheCameraDistance) {
  // Without designs the scene distance is 0: the amount of a zero ratio.
  engine::Camera camera;
  camera.perspectiveOn = 0;
  bool on = true;
  float amount = -1;
  getCameraPerspective(&workspace, camera, &on, &amount);
  EXPECT_FALSE(on);
  EXPECT_NEAR(amount, std::pow(1.0 / 0.311596 - 0.0969782, 1 / 0.587593), testkit::kChainedTolerance);
}

// Lights that follow the camera: the camera's rotation then the light's
// relative one. Two turns about the vertical add up.
TEST_F(SceneSettings, LightsTurnWithTheCamera) {
  Scene3D* scene = sceneOf(&workspace);
  scene->lightCount = 2;
  scene->lights[0].viewAzimuth = 0.3f;
  scene->lights[0].viewElevation = 0.0f;
  scene->lights[1].viewAzimuth = 0.3f;
  scene->lights[1].viewElevation = 0.2f;
  const float a = 0.5f;
  view->view3d.camera.viewFrame.rotation = {{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  scene->lightsFollowCamera = 0;
  turnLightsWithCamera(&workspace, view.get());
  EXPECT_FLOAT_EQ(scene->lights[0].azimuth, kDefaultSceneLights[0].azimuth);  // switched off: unchanged
  scene->lightsFollowCamera = 1;
  turnLightsWithCamera(&workspace, view.get());
  EXPECT_NEAR(scene->lights[0].azimuth, 0.8, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene->lights[0].elevation, 0.0, testkit::kRoundingTolerance);
  // With the camera unturned a light keeps its relative angles.
  view->view3d.camera.viewFrame.rotation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  turnLightsWithCamera(&workspace, view.get());
  EXPECT_NEAR(scene->lights[1].azimuth, 0.3, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene->lights[1].elevation, 0.2, testkit::kRoundingTolerance);
}

}  // namespace scene_settings_test
}  // namespace
}  // namespace fold
