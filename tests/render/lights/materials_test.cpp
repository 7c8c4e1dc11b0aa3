// Lights and materials: the ambient light of each wire-frame mode, the
// scene's lights as OpenGL lights, the camera-bound pair that leaves the
// scene's own lights alone, materials from one colour and the greying of
// textured colours.
#include "render/lights/materials.h"

#include <gtest/gtest.h>

#define GLEW_NO_GLU
#include <GL/glew.h>

#include "engine/context/view.h"
#include "fold/model/scene3d.h"
#include "testkit/expect_geometry.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace materials_test {

TEST(Materials, AMaterialFromOneColourAndTheGreyingOfTexturedColours) {
  fold::MaterialColours red;
  red.shininess = 50;
  // Red is the lowest byte of a colour, so 0x0000FF is pure red. The shininess is set beforehand
  // and must come through unchanged.
  fold::setMaterialColours(0x0000FF, &red);
  EXPECT_EQ(red.baseColour, 0x0000FFu);
  EXPECT_EQ(red.shadedColour, 76u) << "255 x 0.3 truncated";
  EXPECT_EQ(red.highlightColour, 0x7F7F7Fu);
  EXPECT_EQ(red.fourthColour, 0u);
  EXPECT_FLOAT_EQ(red.shininess, 50.0f);

  // Each colour is reduced to the mean of its three channels. The brighter mean becomes 255 and
  // the other is scaled by 255 over the brighter one, truncated. In the last row 0x4C is 76, a
  // third of it is cut to 25, and the resulting 75 is 0x4B. Two blacks leave no mean to divide by,
  // so that row expects fixed greys.
  struct Case {
    std::uint32_t base, shaded, wantBase, wantShaded;
  } cases[] = {
      {0x808080, 0x404040, 0xFFFFFF, 0x7F7F7F},  // 64 x 255 / 128 = 127
      {0x000000, 0x000000, 0xFFFFFF, 0x505050},  // a black base
      {0x404040, 0x808080, 0x7F7F7F, 0xFFFFFF},  // the shade brighter: the base greys
      {0x0000FF, 0x00004C, 0xFFFFFF, 0x4B4B4B},  // means 85 and 25: 25 x 255 / 85 = 75
  };
  for (const Case& c : cases) {
    fold::MaterialColours m;
    m.baseColour = c.base;
    m.shadedColour = c.shaded;
    greyMaterialColours(&m);
    EXPECT_EQ(m.baseColour, c.wantBase) << std::hex << c.base;
    EXPECT_EQ(m.shadedColour, c.wantShaded) << std::hex << c.base;
  }
}

class SceneLights : public pal_gl_test::GLTest {
 protected:
  // OpenGL writes four values for this query, so the array needs all four although only red is
  // compared.
  static float ambientRed() {
    GLfloat v[4] = {0, 0, 0, 0};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v);
    return v[0];
  }
  static bool lightOn(int i) { return glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i)) == GL_TRUE; }
  static float lightRed(int i) {
    GLfloat v[4] = {0, 0, 0, 0};
    glGetLightfv(static_cast<GLenum>(GL_LIGHT0 + i), GL_DIFFUSE, v);
    return v[0];
  }
  fold::Scene3D scene;
};

TEST_F(SceneLights, EachWireModeHasItsAmbientLightAndOnlyCountedLightsShine) {
  struct Case {
    int16_t mode;
    float ambient;
  } cases[] = {{0, 200 / 255.0f}, {2, 200 / 255.0f}, {3, 150 / 255.0f}, {4, 1.0f}, {7, 150 / 255.0f}};
  for (const Case& c : cases) {
    scene.wireMode = c.mode;
    applySceneLights(scene);
    EXPECT_NEAR(ambientRed(), c.ambient, testkit::kRoundingTolerance) << c.mode;
  }
  // A default scene counts three lights, so lowering the count after the calls above also checks
  // that light 2 does not stay on from one of them.
  scene.lightCount = 2;
  scene.lights[0].colour = 0x0000E6;
  scene.lights[1].colour = 0x0000AA;
  applySceneLights(scene);
  EXPECT_TRUE(lightOn(0));
  EXPECT_TRUE(lightOn(1));
  EXPECT_FALSE(lightOn(2)) << "a light beyond the count stays off";
  EXPECT_NEAR(lightRed(0), 230 / 255.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lightRed(1), 170 / 255.0f, testkit::kRoundingTolerance);
}

TEST_F(SceneLights, CameraLightsAreTwoWhiteLightsAndTheSceneKeepsItsOwn) {
  scene.lightCount = 3;
  // This ambient would read back as 16 / 255, about 0.06, so the 1.0 expected below cannot come
  // from the scene's own colour.
  scene.ambientColour = 0x101010;
  // A copy, not a reference; otherwise the comparison at the end would hold whatever the call did.
  const auto before = scene.lights;
  engine::EngineView view;
  view.view3d.camera.azimuth = 1.0f;
  view.view3d.camera.elevation = 0.5f;
  applyCameraLights(scene, &view);
  EXPECT_NEAR(ambientRed(), 1.0f, testkit::kRoundingTolerance);
  EXPECT_TRUE(lightOn(0));
  EXPECT_TRUE(lightOn(1));
  EXPECT_FALSE(lightOn(2));
  EXPECT_NEAR(lightRed(0), 240 / 255.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(scene.lightCount, 3);
  EXPECT_EQ(scene.ambientColour, 0x101010u);
  // The loop runs over the stored size, not lightCount, and compares azimuths without a tolerance:
  // the lights must be exactly as they were.
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(scene.lights[i].colour, before[i].colour);
    EXPECT_EQ(scene.lights[i].azimuth, before[i].azimuth);
  }
}

}  // namespace materials_test
}  // namespace
}  // namespace render
