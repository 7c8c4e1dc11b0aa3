// The pictures of solid models' texture parts: rendered again over the
// part's outline at the quality's pixel size, shown by the meshes linked to
// the part, and meshes linked by their part numbers.
#include "render/drawing/render_services.h"
#include "render/solids/texture_parts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/model/display_services.h"
#include "fold/solids/solid_labels_attach.h"
#include "fold/solids/solid_loading.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "view3d/camera/camera_fitting.h"

namespace render {
namespace {
namespace texture_parts_test {

// One design, "D1", has a model with a single texture part, number 3, and three meshes, of which
// just one can be linked to it. The part's section holds its artwork, its outline and its first
// picture, told apart by their item numbers.
class TextureParts : public ::testing::Test {
 protected:
  void SetUp() override {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(&ws);
    model = fold::newSceneModel(&ws);
    design = fold::newDesign3D();
    design->solidModel = model;
    design->section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, ws.root);
    scene->designs = design;
    part = fold::newTexturePart();
    part->number = 3;
    part->section = engine::newNamedSectionNode("PART");
    model->textureParts = part;
    add(engine::makeLine({0, 50}, {100, 0}), kTexturePartArtwork);
    // The outline is a single diagonal; what counts is its bounding box, 100 x 50, from which the
    // picture's size and corners follow.
    add(engine::makeLine({0, 0}, {100, 50}), kTexturePartOutline);
    const std::uint8_t rgb[12] = {};
    old = engine::wrapRgbPixels(2, 2, rgb);
    add(old, kTexturePartPicture);
    // The part and its section refer to the same item, so a new picture has to replace it in both
    // places.
    part->picture = old;
    // Mesh 0 has number 3 and vertices, mesh 1 asks for part 9, which does not exist, and mesh 2
    // has the right number but no vertices. Each is put at the head of the list, so the list runs
    // 2, 1, 0.
    for (int i = 0; i < 3; ++i) {
      fold::Mesh* mesh = fold::newMesh();
      mesh->vertexCount = i == 2 ? 0 : 3;
      mesh->vertices = i == 2 ? nullptr : new float[9]{};
      mesh->texturePartNumber = i == 1 ? 9 : 3;
      mesh->nextMesh = model->meshes;
      model->meshes = mesh;
    }
  }
  // The vertex arrays come from this fixture, so they are deleted here and their pointers cleared
  // before the model's owners go. The scene lets go of the design first because the design is
  // freed separately, before the scene.
  void TearDown() override {
    for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
      delete[] mesh->vertices;
      mesh->vertices = nullptr;
    }
    scene->designs = nullptr;
    fold::freeDesignList(design, fold::kFreeDesignsOnly);
    engine::freeScene3D(&ws.scene3d);
    releaseRenderStateBuffers(state);
  }
  // The number is the key by which findItem later tells the artwork, the outline and the picture
  // of a section apart.
  void add(engine::Item* item, short number) {
    item->number = number;
    engine::insertItemInSection(&ws, item, part->section, nullptr);
  }
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  // A reference into the workspace that the member above owns, so that member has to stay declared
  // first.
  engine::EngineContext& ws = *owned;
  fold::Scene3D* scene = nullptr;
  fold::SolidModel* model = nullptr;
  fold::SceneDesign* design = nullptr;
  fold::TexturePart* part = nullptr;
  engine::ImageItem* old = nullptr;
  RenderState state{};
};

TEST_F(TextureParts, MeshesAreLinkedToThePartOfTheirNumber) {
  linkMeshTextureParts(&ws);
  // The count makes sure the matching branch was really taken; with an empty mesh list the loop
  // alone would pass.
  int linked = 0;
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    if (mesh->vertexCount > 0 && mesh->texturePartNumber == 3) {
      EXPECT_EQ(mesh->texturePart, part);
      EXPECT_EQ(mesh->image, old);
      ++linked;
    } else {
      EXPECT_EQ(mesh->texturePart, nullptr);  // no part 9; no vertices
      EXPECT_EQ(mesh->image, nullptr);
    }
  }
  EXPECT_EQ(linked, 1);
}

TEST_F(TextureParts, PicturesAreRenderedAgainOnlyForDesignsWithTheirArtworkSection) {
  // Linking comes first because the check at the end looks for meshes by their link to the part.
  linkMeshTextureParts(&ws);
  remakeSolidPartImages(state, &ws);  // no "G1": nothing
  EXPECT_EQ(part->picture, old);

  engine::defineSection(engine::newNamedSectionNode("G1"), "G1", 20, design->section);
  scene->textureQuality = 1;
  remakeSolidPartImages(state, &ws);
  // The pointer is read again after the rendering, since the part may now hold another item than
  // the first 2 x 2 picture. The section must give the same item under the picture's number.
  engine::ImageItem* picture = part->picture;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(engine::findItem(part->section, kTexturePartPicture), picture);
  // The outline's box, 100 x 50, at 100 / 800 units a pixel.
  EXPECT_EQ(picture->pixels->width, 801);
  // At 100 / 800 = 0.125 units a pixel the height is 50 / 0.125 = 400 steps, plus one pixel for
  // the far edge. The width comes out the same way: 100 / 0.125 + 1 = 801.
  EXPECT_EQ(picture->pixels->height, 401);
  EXPECT_FLOAT_EQ(picture->corners[3].x, 100.0f);
  EXPECT_FLOAT_EQ(picture->corners[3].y, 50.0f);
  EXPECT_NE(engine::findItem(part->section, kTexturePartOutline), nullptr);  // back in place
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    if (mesh->texturePart == part) {
      // A linked mesh has to follow to the new picture, or it would go on showing the one it got
      // when it was linked.
      EXPECT_EQ(mesh->image, picture);
    }
  }
}

TEST_F(TextureParts, ALabelsPictureIsItsArtworkOverItsOutlinesBox) {
  fold::SolidLabel label;
  label.section = part->section;  // artwork: the line from (0, 50) to (100, 0)
  // An outline 40 x 20 from (10, 10): 40 / 800 units a pixel at quality 1.
  engine::Item* outline = engine::makeLine({10, 10}, {50, 10});
  outline->next = engine::makeLine({50, 10}, {50, 30});
  outline->next->next = engine::makeLine({50, 30}, {10, 30});
  outline->next->next->next = engine::makeLine({10, 30}, {10, 10});
  // Quality 1 gives 40 / 800 = 0.05 units a pixel, hence 801 x 401 pixels again for a smaller box:
  // 40 / 0.05 + 1 and 20 / 0.05 + 1.
  scene->textureQuality = 1;
  engine::ImageItem* picture = makeSolidLabelImage(&ws, design, &label, outline, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixels->width, 801);
  EXPECT_EQ(picture->pixels->height, 401);
  // Corner 0 is the box's lowest point and corner 3 its highest. The artwork reaches from 0 to 100
  // in x, so these values show that the outline, not the artwork, bounds the picture.
  EXPECT_FLOAT_EQ(picture->corners[0].x, 10.0f);
  EXPECT_FLOAT_EQ(picture->corners[0].y, 10.0f);
  EXPECT_FLOAT_EQ(picture->corners[3].x, 50.0f);
  EXPECT_FLOAT_EQ(picture->corners[3].y, 30.0f);
  // The picture is handed to the caller, who has to free it; it is not put into the label's
  // section.
  engine::freeImageItemAndData(picture);

  fold::SolidLabel empty;  // no artwork, or no outline: no picture
  EXPECT_EQ(makeSolidLabelImage(&ws, design, &empty, outline, 0), nullptr);
  EXPECT_EQ(makeSolidLabelImage(&ws, design, &label, nullptr, 0), nullptr);
  engine::freeItemList(&outline);
}

TEST(SolidRenderServices, TheRendererGivesTheLabelPicturesAndTheSceneFit) {
  // Comparing addresses shows which functions the fold code reaches through this table, without
  // calling them, so no workspace or OpenGL context is needed. For the normals the test asks only
  // that some function is set.
  const fold::DisplayReleaseServices& display = foldDisplayServices();
  EXPECT_EQ(display.makeLabelImage, &makeSolidLabelImage);
  EXPECT_EQ(display.centreAndFitScene, &centreSceneForView);
  EXPECT_NE(display.calcModelNormals, nullptr);
}

}  // namespace texture_parts_test
}  // namespace
}  // namespace render
