// The buffers of a solid model: parts hung on the model, print textures
// only for a model a shown design uses, two-sided models with their back
// lists, and the whole build released again (the sanitizers see leaks and
// double frees of textures shared between lists and parts).
#include "render/solids/solid_buffers.h"

#include <gtest/gtest.h>

#include "engine/images/image_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "render/buffers/solid_parts.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "tests/pal/gl/gl_fixture.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace solid_buffers_test {

class SolidBuffers : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (IsSkipped()) return;
    const std::uint8_t red[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    image = engine::wrapRgbPixels(2, 2, red);
    fold::Mesh* cube = render_test::makeCube();
    render_test::setImageCoordinates(cube, {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1});
    cube->image = image;
    model = render_test::makeModel({cube});
    design.solidModel = model;
    scene.designs = &design;
  }
  void TearDown() override {
    if (model) {
      freeSolidDisplayData(state, model);
      fold::freeSolidModel(&model);
    }
    engine::freeImageItemAndData(image);
    scene.designs = nullptr;
    GLTest::TearDown();
  }
  RenderState state{};
  fold::Scene3D scene;
  fold::SceneDesign design;
  engine::ImageItem* image = nullptr;
  fold::SolidModel* model = nullptr;
};

TEST_F(SolidBuffers, AShownModelGetsItsPartsAndPrintTexture) {
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  ASSERT_GE(model->partBufferCount, 1);
  const VertexBufferList& front = model->partBuffers[0];
  ASSERT_EQ(front.groupCount, 1);
  EXPECT_EQ(front.groups[0].triangleCount, 12);  // six quads as fans
  EXPECT_NE(front.texture, nullptr);
  // Building again releases the parts there were first.
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  EXPECT_NE(model->partBuffers[0].texture, nullptr);
}

TEST_F(SolidBuffers, NoTexturesWhileHiddenOrWhileTheSceneShowsNone) {
  design.state[fold::kStateHidden] = 1;
  EXPECT_FALSE(solidModelInUse(scene, model));
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  for (std::int32_t i = 0; i < model->partBufferCount; ++i) EXPECT_EQ(model->partBuffers[i].texture, nullptr);

  design.state[fold::kStateHidden] = 0;
  for (auto off : {+[](fold::Scene3D& s) { s.graphicsMode = 0; }, +[](fold::Scene3D& s) { s.shadowOn = -1; },
                   +[](fold::Scene3D& s) { s.wireMode = 4; }, +[](fold::Scene3D& s) { s.makingEdgesBitmap = 1; }}) {
    fold::Scene3D plain;
    off(plain);
    EXPECT_FALSE(solidTexturesUsed(plain));
  }
  EXPECT_TRUE(solidTexturesUsed(scene));
}

TEST_F(SolidBuffers, TexturesReleasedFromThePartsAreMadeAgainForAShownModel) {
  clearRenderStatusReport();
  makeSolidTextures(scene, model);
  EXPECT_EQ(lastRenderStatusReport().status, kRenderInvalidInput) << "no parts yet";
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  freeSolidTextures(state, model->partBuffers, model->partBufferCount);
  ASSERT_EQ(model->partBuffers[0].texture, nullptr);
  design.state[fold::kStateHidden] = 1;
  makeSolidTextures(scene, model);
  EXPECT_EQ(model->partBuffers[0].texture, nullptr) << "not while the model is hidden";
  design.state[fold::kStateHidden] = 0;
  scene.renderOutOfMemory = 1;
  makeSolidTextures(scene, model);
  EXPECT_EQ(model->partBuffers[0].texture, nullptr) << "not after a texture failure";
  EXPECT_EQ(model->partBuffers[0].image, image) << "the picture is recorded all the same";
  scene.renderOutOfMemory = 0;
  makeSolidTextures(scene, model);
  EXPECT_NE(model->partBuffers[0].texture, nullptr);
}

TEST_F(SolidBuffers, ATwoSidedModelAddsItsBackLists) {
  model->twoSided = 1;
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  ASSERT_EQ(model->partBufferCount, 2);
  EXPECT_EQ(model->partBuffers[1].groups[0].triangleCount, 12);
  EXPECT_NE(model->partBuffers[0].texture, model->partBuffers[1].texture);
}

// A one-sided model whose see-through mesh shows its print faded on the
// back, with textured parts: its first list (the front) is drawn last, so
// it moves to the end and the mesh's list numbers follow it. Without the
// faded back nothing moves.
TEST_F(SolidBuffers, ASeeThroughMeshWithAFadedBackDrawsTheFrontListLast) {
  fold::Mesh* cube = model->meshes;
  cube->transparency = 50.0f;
  model->textureParts = fold::newTexturePart();
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  const std::int32_t plainFront = cube->colourList, plainOwn = cube->vertexBuffer;
  const std::int32_t count = model->partBufferCount;
  ASSERT_GE(count, 2);
  ASSERT_EQ(plainFront, 0);
  ASSERT_GT(plainOwn, 0);

  cube->backingKind = 1;
  ASSERT_TRUE(makeSolidVertexBuffers(state, scene, nullptr, 1, model));
  ASSERT_EQ(model->partBufferCount, count);
  EXPECT_EQ(cube->colourList, count - 1);
  EXPECT_EQ(cube->vertexBuffer, plainOwn - 1);
  EXPECT_EQ(model->partBuffers[count - 1].groups[0].triangleCount, 12);  // the front, now last
}

}  // namespace solid_buffers_test
}  // namespace
}  // namespace render
