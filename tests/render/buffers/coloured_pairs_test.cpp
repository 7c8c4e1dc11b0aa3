// Carton faces drawn in their own colours or a highlight: the material and
// texture OpenGL is left with, read back from OpenGL itself; and the
// lights and material greys the drawing starts from.
#include "render/buffers/coloured_pairs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "render/buffers/vertex_buffers.h"
#include "render/lights/materials.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace coloured_pairs_test {

// Each test sets modes on a scene, draws or applies lights, then asks OpenGL for the material,
// texture or light values left behind and compares them with a table. The draws use an empty
// buffer pair, so no pixels matter, only the state. Colours are packed with red in the low byte:
// 0x1E1EFF is red 255, green 30, blue 30. The fixture's scene, colours and two textures are made
// anew for each test, but cases within a test share them, so each case sets the modes it depends
// on. The last test works on plain values and needs no OpenGL.
std::array<float, 4> rgba(std::uint32_t colour, float alpha) {
  return {float(colour & 0xFF) / 255, float((colour >> 8) & 0xFF) / 255, float((colour >> 16) & 0xFF) / 255,
          alpha};
}

void expectColour(const std::array<float, 4>& got, const std::array<float, 4>& want) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[size_t(i)], want[size_t(i)], testkit::kChainedTolerance) << "channel " << i;
}

// OpenGL writes four floats for a colour but only one for GL_SHININESS; the rest then stay 0, and
// callers read element 0.
std::array<float, 4> material(GLenum which) {
  std::array<float, 4> v{};
  glGetMaterialfv(GL_FRONT, which, v.data());
  return v;
}

class ColouredPairs : public pal_gl_test::GLTest {
 protected:
  // The base class goes first, because the textures made here need its OpenGL context. The base
  // and shaded colours differ, so a mix-up of the two shows in the results.
  void SetUp() override {
    GLTest::SetUp();
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
    colours.baseColour = 0x606060;
    colours.shadedColour = 0x303030;
    colours.highlightColour = 0x101010;
    colours.shininess = 50;
    const std::uint8_t texel[] = {1, 2, 3};
    // A single texel is enough, as the tests compare texture names and filters and never the
    // picture.
    texture.name = pal::makeRGBTexture(texel, 1, 1, nullptr);
    selection.name = pal::makeRGBTexture(texel, 1, 1, nullptr);
  }
  // Textures and scene are released before the base class ends its own setup, while OpenGL can
  // still be called.
  void TearDown() override {
    if (texture.name != 0) pal::freeTexture(texture.name);
    if (selection.name != 0) pal::freeTexture(selection.name);
    engine::freeScene3D(&workspace.scene3d);
    GLTest::TearDown();
  }
  // The fixture's selection texture goes along with every draw, so a test can pass the same object
  // as the face's texture to get the exception for highlighted faces.
  void draw(int style, const Texture* with, int highlight) {
    drawVertexBufferColored(*scene, style, VertexBufferPair{}, with, colours, highlight, &selection);
  }
  // A name can stay bound while texturing is switched off, so 0 is returned unless texturing is
  // enabled.
  static GLint boundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return glIsEnabled(GL_TEXTURE_2D) ? name : 0;
  }

  engine::EngineContext workspace{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  fold::MaterialColours colours;
  Texture texture;
  Texture selection;
};

TEST_F(ColouredPairs, HighlightsDrawTheirColourShadedAtThirtyPercentAndCopyModeSevenOverridesThemAll) {
  // In copy mode 7 the highlight loses its opacity as well as its colour: highlight 7 alone is
  // drawn at 0.7, but in that mode at 1.
  struct Case {
    int copyMode;
    int highlight;
    std::uint32_t colour;
    float opacity;
  } cases[] = {
      {0, 1, 0xFF00FF, 1.0f}, {0, 4, 0xFF00FF, 1.0f}, {0, 5, 0xFFFF7F, 1.0f},  {0, 6, 0x1E1EFF, 0.75f},
      {0, 7, 0xFF82FF, 0.7f}, {0, 8, 0x8282FF, 0.7f}, {0, 9, 0x1E1EFF, 0.75f}, {7, 1, 0xFFFF7F, 1.0f},
      {7, 7, 0xFFFF7F, 1.0f}, {7, 8, 0xFFFF7F, 1.0f}, {7, 6, 0xFFFF7F, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "copy mode " << k.copyMode << ", highlight " << k.highlight);
    scene->copyMode = static_cast<std::int16_t>(k.copyMode);
    draw(1, nullptr, k.highlight);
    expectColour(material(GL_DIFFUSE), rgba(k.colour, k.opacity));
    // Thirty percent is taken for each channel in whole numbers, rounding down: 255 gives 76, 130
    // gives 39 and 30 gives 9.
    const std::uint32_t shaded = ((k.colour & 0xFF) * 3 / 10) | (((k.colour >> 8) & 0xFF) * 3 / 10) << 8 |
                                 (((k.colour >> 16) & 0xFF) * 3 / 10) << 16;
    expectColour(material(GL_AMBIENT), rgba(shaded, k.opacity));
    // The highlight's opacity does not reach the specular colour, which stays black with alpha 1
    // even when the other two have 0.7.
    expectColour(material(GL_SPECULAR), rgba(0, 1.0f));
  }
}

TEST_F(ColouredPairs, OwnColoursAreOpaqueAndOutlineModesLightenTheShadedColourOfLowStyles) {
  struct Case {
    int wireMode;
    int style;
    std::uint32_t shaded;
  } cases[] = {
      {0, 1, 0x303030}, {2, 2, 0x303030}, {3, 2, 0xAFAFAF},  // (0x60 + 255) / 2 = 175 in each channel
      {4, 0, 0xFFFFFF}, {3, 3, 0x303030},                    // styles above 2 keep their colours
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "wire mode " << k.wireMode << ", style " << k.style);
    scene->wireMode = static_cast<std::int16_t>(k.wireMode);
    // Highlight 0 selects the face's own colours. Wire mode and style change only the ambient
    // part; the diffuse colour is 0x606060 in all these cases.
    draw(k.style, nullptr, 0);
    expectColour(material(GL_DIFFUSE), rgba(0x606060, 1.0f));
    expectColour(material(GL_AMBIENT), rgba(k.shaded, 1.0f));
    // Shininess runs to 100 in the scene and to 128 in OpenGL, hence the factor 1.28: 50 becomes
    // 64.
    EXPECT_NEAR(material(GL_SHININESS)[0], 50 * 1.28f, testkit::kChainedTolerance);
  }
}

TEST_F(ColouredPairs, ATextureAppliesOnlyWhenShownAndNotHighlightedUnlessItIsTheSelectionTexture) {
  // With highlight 3 the ordinary texture is dropped, yet the selection texture stays bound. The
  // comparison is with the object passed to the draw, not with its contents, which are the same
  // texel in both.
  struct Case {
    bool shown;
    const Texture* texture;
    int highlight;
    GLuint bound;
  } cases[] = {
      {true, &texture, 0, texture.name},     {false, &texture, 0, 0}, {true, &texture, 3, 0},
      {true, &selection, 3, selection.name}, {true, nullptr, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "shown " << k.shown << ", highlight " << k.highlight);
    scene->graphicsMode = k.shown;
    draw(1, k.texture, k.highlight);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(k.bound));
  }
  // In its own colours a textured face is greyed: the brighter base turns
  // white, the shaded colour the grey 48 x 255 / 96 = 127.
  scene->graphicsMode = 1;
  draw(1, &texture, 0);
  expectColour(material(GL_DIFFUSE), rgba(0xFFFFFF, 1.0f));
  expectColour(material(GL_AMBIENT), rgba(0x7F7F7F, 1.0f));
}

TEST_F(ColouredPairs, TexturesAreFilteredToTheNearestTexelUnlessTheSceneSmoothsThem) {
  scene->graphicsMode = 1;
  for (const auto& [smooth, filter] : {std::pair{0, GL_NEAREST}, {1, GL_LINEAR}}) {
    scene->filterMode = static_cast<std::int16_t>(smooth);
    // Filters belong to the texture object and the draw leaves it bound, so the queries below read
    // this texture. Both rounds use the same one, so the second draw has to replace the filter set
    // by the first.
    draw(1, &texture, 0);
    GLint min = 0, mag = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    EXPECT_EQ(min, filter);
    EXPECT_EQ(mag, filter);
  }
}

TEST_F(ColouredPairs, TheAmbientLightFollowsTheWireFrameMode) {
  // The three channels differ, so a swap of red and blue on the way to OpenGL would show. Modes 0
  // and 2 pass this colour on, 4 gives white, and 3, 5 and -1 give the fixed grey.
  scene->ambientColour = 0x204080;
  struct Case {
    int wireMode;
    std::uint32_t ambient;
  } cases[] = {{0, 0x204080}, {2, 0x204080}, {3, 0x969696}, {4, 0xFFFFFF}, {5, 0x969696}, {-1, 0x969696}};
  for (const Case& k : cases) {
    scene->wireMode = static_cast<std::int16_t>(k.wireMode);
    applySceneLights(*scene);
    std::array<float, 4> ambient{};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    SCOPED_TRACE(k.wireMode);
    expectColour(ambient, rgba(k.ambient, 1.0f));
  }
}

// The two camera lights lie 40 degrees either side of the camera's azimuth
// and 12 degrees above its elevation; the scene keeps its own three lights.
TEST_F(ColouredPairs, CameraLightsAreTwoLightsAboutTheCameraAndLeaveTheScenesLightsAlone) {
  engine::EngineView view;
  // The scene has three lights but the camera setup uses two, so the third must end up switched
  // off in OpenGL while the scene still counts it.
  scene->lightCount = 3;
  scene->lights[2].colour = 0x123456;
  scene->ambientColour = 0x404040;
  const auto lightsBefore = scene->lights;
  view.view3d.camera.azimuth = 0.0f;
  view.view3d.camera.elevation = 0.3f;
  applyCameraLights(*scene, &view);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
  std::array<float, 4> first{}, second{}, colour{}, ambient{};
  glGetLightfv(GL_LIGHT0, GL_POSITION, first.data());
  glGetLightfv(GL_LIGHT1, GL_POSITION, second.data());
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, colour.data());
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  // 0.20943949 is 12 degrees in radians. With the camera's 0.3 the lights stand at about 0.509,
  // and the sine, roughly 0.488, is the height of a direction of length 1.
  const float up = std::sin(0.3f + 0.20943949f);
  // With the camera at azimuth 0 the two lights mirror each other in x, so their x values cancel
  // while their heights are equal.
  EXPECT_NEAR(first[0], -second[0], testkit::kRoundingTolerance);
  EXPECT_NEAR(first[1], up, testkit::kRoundingTolerance);
  EXPECT_NEAR(second[1], up, testkit::kRoundingTolerance);
  // The ratio of x to z gives the azimuth whatever the elevation, since both carry the same cosine
  // factor. 0.6981316 is 40 degrees in radians.
  EXPECT_NEAR(std::atan2(std::fabs(first[0]), first[2]), 0.6981316f, testkit::kRoundingTolerance);
  expectColour(colour, rgba(0xF0F0F0, 0.0f));
  // OpenGL gets a white ambient light here, while the scene's own 0x404040 has to be unchanged at
  // the end.
  expectColour(ambient, rgba(0xFFFFFF, 1.0f));
  EXPECT_EQ(scene->lightCount, 3);
  EXPECT_EQ(scene->lights[2].colour, lightsBefore[2].colour);
  EXPECT_EQ(scene->lights[0].azimuth, lightsBefore[0].azimuth);
  EXPECT_EQ(scene->ambientColour, 0x404040u);
}

TEST(MaterialGreys, TheBrighterColourTurnsWhiteAndTheOtherAGreyInProportion) {
  // Brightness is the mean of the channels, so pure red counts as 255 / 3 = 85. Two black colours
  // have no proportion to work out and get a fixed grey, and a brighter shaded colour swaps the
  // roles.
  struct Case {
    std::uint32_t base, shaded, wantBase, wantShaded;
  } cases[] = {
      {0x808080, 0x404040, 0xFFFFFF, 0x7F7F7F},  // 64 x 255 / 128 = 127
      {0x000000, 0x000000, 0xFFFFFF, 0x505050},
      {0x404040, 0x808080, 0x7F7F7F, 0xFFFFFF},
      {0x0000FF, 0x000000, 0xFFFFFF, 0x000000},  // grey level 85 against 0
  };
  for (const Case& k : cases) {
    fold::MaterialColours m;
    m.baseColour = k.base;
    m.shadedColour = k.shaded;
    greyMaterialColours(&m);
    EXPECT_EQ(m.baseColour, k.wantBase) << std::hex << k.base;
    EXPECT_EQ(m.shadedColour, k.wantShaded) << std::hex << k.base;
  }
}

}  // namespace coloured_pairs_test
}  // namespace
}  // namespace render
