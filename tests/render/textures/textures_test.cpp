// Releases of display data: textures with and without an OpenGL object or
// a context, the buffers and textures of solid parts and colour lists, and
// the print textures of a design by side. The sanitizers see a record freed
// twice or left behind.
#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include "engine/images/image_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"
#include "render/buffers/solid_parts.h"
#include "render/state/render_state.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace textures_test {

engine::ImageItem* picture() {
  const std::uint8_t rgb[] = {10, 20, 30};
  return engine::wrapRgbPixels(1, 1, rgb);
}

using TextureReleasesWithOpenGL = pal_gl_test::GLTest;

TEST(TexturesShown, PrintNeedsGraphicsNoNegativeShadowNoEdgesPictureAndNotWireModeFour) {
  struct Case {
    int16_t graphics, shadow, edgesPicture, wire;
    bool shown;
  } cases[] = {
      {1, 0, 0, 0, true}, {1, 1, 0, 3, true}, {0, 0, 0, 0, false},
      {1, -1, 0, 0, false}, {1, 0, 1, 0, false}, {1, 0, 0, 4, false},
  };
  for (const Case& c : cases) {
    fold::Scene3D scene;
    scene.graphicsMode = c.graphics;
    scene.shadowOn = c.shadow;
    scene.makingEdgesBitmap = c.edgesPicture;
    scene.wireMode = c.wire;
    EXPECT_EQ(texturesShown(scene), c.shown) << c.graphics << c.shadow << c.edgesPicture << c.wire;
  }
}

TEST_F(TextureReleasesWithOpenGL, ATexturesOpenGLObjectIsDeletedWithItsRecord) {
  RenderState state{};
  const std::uint8_t texel[] = {1, 2, 3};
  Texture* texture = new Texture{1, 1, pal::makeRGBTexture(texel, 1, 1, nullptr)};
  const GLuint name = texture->name;
  ASSERT_TRUE(glIsTexture(name));
  freeTexture(state, &texture);
  EXPECT_EQ(texture, nullptr);
  EXPECT_FALSE(glIsTexture(name));
  freeTexture(state, &texture);  // a second release does nothing
}

// With no context current, the release makes the render state's context
// current on its device context first, so the object is really deleted.
TEST_F(TextureReleasesWithOpenGL, TheRenderContextIsMadeCurrentBeforeAnObjectIsDeleted) {
  RenderState state{};
  state.glContext = context_;
  state.windowDC = dc_;
  const std::uint8_t texel[] = {1, 2, 3};
  Texture* texture = new Texture{1, 1, pal::makeRGBTexture(texel, 1, 1, nullptr)};
  const GLuint name = texture->name;
  ASSERT_TRUE(pal::setContext(nullptr, nullptr));
  freeTexture(state, &texture);
  EXPECT_EQ(pal::wglGetCurrentContext(), context_);
  EXPECT_FALSE(glIsTexture(name));
}

TEST(TextureReleases, RecordsAreFreedWithoutAnOpenGLObjectOrAnyContext) {
  RenderState state{};
  for (std::uint32_t name : {0u, 42u}) {
    Texture* texture = new Texture{4, 4, name};
    freeTexture(state, &texture);
    EXPECT_EQ(texture, nullptr);
  }
  Texture* none = nullptr;
  freeTexture(state, &none);
  freeTexture(state, nullptr);
}

TEST(TextureReleases, APartAlwaysLetsGoOfItsImageAndKeepsItsTextureUnlessAsked) {
  RenderState state{};
  VertexBufferList parts[2];
  engine::ImageItem* image = picture();
  for (VertexBufferList& part : parts) {
    part.groupCount = 2;
    part.groups = new VertexBufferPair[2];
    part.groups[0].storage = VertexStorage::kClientArrays;
    part.groups[0].vertexData = reinterpret_cast<std::uintptr_t>(new float[6]);
    part.groups[0].indexData = reinterpret_cast<std::uintptr_t>(new std::uint16_t[3]);
    part.texture = new Texture{};
    part.image = image;
  }
  releaseVertexBufferList(state, &parts[0], false);
  EXPECT_EQ(parts[0].groups, nullptr);
  EXPECT_EQ(parts[0].groupCount, 0);
  EXPECT_NE(parts[0].texture, nullptr);
  EXPECT_EQ(parts[0].image, nullptr);

  freeSolidTextures(state, parts, 2);
  EXPECT_EQ(parts[0].texture, nullptr);
  EXPECT_EQ(parts[1].texture, nullptr);
  EXPECT_NE(parts[1].groups, nullptr);  // textures only

  parts[1].texture = new Texture{};
  freeAllVertexData3(state, parts, 2, true);
  EXPECT_EQ(parts[1].groups, nullptr);
  EXPECT_EQ(parts[1].texture, nullptr);
  freeAllVertexData3(state, parts, 2, true);  // nothing is left to release
  freeAllVertexData3(state, nullptr, 2, true);
  engine::freeImageItemAndData(image);
}

TEST(TextureReleases, ColourListsGiveUpTheirTexturesOnlyWhenAsked) {
  RenderState state{};
  ColorList lists[2];
  for (ColorList& list : lists) {
    list.vertices = new RenderVertex[3];
    list.triangles = new std::int32_t[3];
    list.parts = new ColorListPart[2];
    list.texture = new Texture{};
  }
  Texture* kept[2] = {lists[0].texture, lists[1].texture};
  freeAllVertexData4(state, lists, 2, false);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lists[i].vertices, nullptr);
    EXPECT_EQ(lists[i].triangles, nullptr);
    EXPECT_EQ(lists[i].parts, nullptr);
    EXPECT_EQ(lists[i].texture, kept[i]);
  }
  freeAllVertexData4(state, lists, 2, true);
  EXPECT_EQ(lists[0].texture, nullptr);
  EXPECT_EQ(lists[1].texture, nullptr);
  freeAllVertexData4(state, lists, 2, true);
  freeAllVertexData4(state, lists, 0, true);
}

// Which parts of a design's print textures each selector releases: the
// first slot and the second image are one side, the second and third
// slots and the first image the other; the third slot's pixels stay.
TEST(TextureReleases, DesignTexturesAreReleasedBySide) {
  struct Case {
    int selector;
    bool slot0, slot1, slot2, firstImage, secondImage;  // released
  } cases[] = {
      {0, true, false, false, false, true}, {1, false, true, true, true, false},
      {2, true, true, true, true, true},    {5, true, true, true, true, true},
      {-1, true, false, false, true, true},
  };
  RenderState state{};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.selector);
    fold::SceneDesign* design = fold::newDesign3D();
    ASSERT_NE(design, nullptr);
    auto* set = new fold::TextureSet{};
    design->textures = set;
    std::uint8_t* thirdPixels = new std::uint8_t[3];
    for (fold::TextureSlot& slot : set->slots) {
      slot.texture = new Texture{};
      slot.pixels = &slot == &set->slots[2] ? thirdPixels : new std::uint8_t[3];
    }
    set->firstImage = picture();
    set->secondImage = picture();
    freeDesignTextures(state, design, k.selector);
    EXPECT_EQ(set->slots[0].texture == nullptr, k.slot0);
    EXPECT_EQ(set->slots[0].pixels == nullptr, k.slot0);
    EXPECT_EQ(set->slots[1].texture == nullptr, k.slot1);
    EXPECT_EQ(set->slots[1].pixels == nullptr, k.slot1);
    EXPECT_EQ(set->slots[2].texture == nullptr, k.slot2);
    EXPECT_EQ(set->slots[2].pixels, thirdPixels);
    EXPECT_EQ(set->firstImage == nullptr, k.firstImage);
    EXPECT_EQ(set->secondImage == nullptr, k.secondImage);
    freeDesignTextures(state, design, 2);
    delete[] thirdPixels;
    delete set;
    design->textures = nullptr;
    freeDesignTextures(state, design, 2);  // no set: nothing
    fold::freeDesign3D(&design);
  }
  freeDesignTextures(state, nullptr, 2);
}

}  // namespace textures_test
}  // namespace
}  // namespace render
