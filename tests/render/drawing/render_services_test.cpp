// The renderer's small services of the 3D view: the parts list's figures
// of a scene (designs that are their own source, then solid models) and the
// cached look-up of a design's board pictures.
#include "render/drawing/render_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "render/textures/board_pictures.h"

namespace render {
namespace {
namespace render_services_test {

// A plain grey picture of 3 bytes a pixel; its size matters to the memory figures, its content to
// none of the tests.
engine::ImageItem* picture(int width, int height) {
  std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3, 128);
  return engine::wrapRgbPixels(width, height, rgb.data());
}

char* text(const char* value) { return fold::copyText(value); }

// Two designs of their own, a copy of the first and a solid model of two
// meshes sharing a picture, one of them showing it through its back.
class ScenePartList : public ::testing::Test {
 protected:
  // Builds three listed parts: first and second are their own sources and become parts 1 and 2,
  // the solid model becomes part 3. The other two designs only add to the counts of copies.
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    first = fold::newDesign3D();
    first->sourceDesign = first;
    first->designText = text("Tray");
    first->ghosted = 1;
    first->textures = fold::newTextureSet();
    // 1024 x 512 x 3 = 1,572,864 bytes, which is 1.5 when divided by 1024 x 1024.
    first->textures->secondImage = picture(1024, 512);  // 1.5 MB
    copy = fold::newDesign3D();
    copy->sourceDesign = first;
    second = fold::newDesign3D();
    second->sourceDesign = second;
    second->designText = text("Lid");
    // The order of appending is the order of the part numbers: Tray before Lid.
    for (fold::SceneDesign* d : {first, copy, second}) fold::appendSceneDesign(&ws, d);
    scene->configurations.push_back({first, {{nullptr, "Open", nullptr}, {nullptr, "Shut", nullptr}}});

    model = fold::newSolidModel();
    model->partName = text("Hinge");
    scene->models = model;
    shared = picture(512, 512);  // 0.75 MB
    fold::Mesh* a = fold::newMesh();
    fold::Mesh* b = fold::newMesh();
    a->vertexCount = 8, a->polygonCount = 6, a->image = shared;
    // The back texture level above 0 on this one mesh is what doubles the shared picture's memory
    // in the model's figures.
    b->vertexCount = 4, b->polygonCount = 2, b->image = shared, b->backTextureLevel = 50.0f;
    a->nextMesh = b;
    model->meshes = a;
    user = fold::newDesign3D();
    // Its source is the copy and not first, so Tray's count stays at 2.
    user->sourceDesign = copy;  // not its own source: listed as the model's user only
    user->solidModel = model;
    fold::appendSceneDesign(&ws, user);
  }
  void TearDown() override {
    // Both meshes point at the one picture, so it is taken off them first and then freed once by
    // hand. This has to come before the scene is freed, as the loop walks the model's meshes.
    for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) mesh->image = nullptr;
    engine::freeImageItemAndData(shared);
    // The scene's model list still holds the model; the design lets go of it so that only the list
    // leads to it when the scene is freed.
    user->solidModel = nullptr;
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
  }
  engine::EngineContext ws{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* first = nullptr;
  fold::SceneDesign* copy = nullptr;
  fold::SceneDesign* second = nullptr;
  fold::SceneDesign* user = nullptr;
  fold::SolidModel* model = nullptr;
  engine::ImageItem* shared = nullptr;
};

TEST_F(ScenePartList, DesignsOfTheirOwnComeFirstThenTheModels) {
  ScenePartInfo info;
  ASSERT_EQ(getScenePartInfo(&ws, 1, &info), 1);
  EXPECT_EQ(info.name, "Tray");
  EXPECT_EQ(info.copies, 2) << "itself and its copy";
  EXPECT_EQ(info.solid, 0);
  EXPECT_EQ(info.ghosted, 1);
  EXPECT_FLOAT_EQ(info.textureMemory, 1.5f);
  EXPECT_EQ(info.configurationNames, (std::vector<std::string>{"Open", "Shut"}));
  ScenePartInfo zero;
  ASSERT_EQ(getScenePartInfo(&ws, 0, &zero), 1) << "0 gives the first";
  EXPECT_EQ(zero.name, "Tray");

  // The same info is passed again without a reset, so Tray's configuration names and memory can
  // only vanish if the call clears them.
  ASSERT_EQ(getScenePartInfo(&ws, 2, &info), 1);
  EXPECT_EQ(info.name, "Lid");
  EXPECT_EQ(info.copies, 1);
  EXPECT_TRUE(info.configurationNames.empty()) << "the figures of the part before are cleared";
  EXPECT_EQ(info.textureMemory, 0.0f);

  ASSERT_EQ(getScenePartInfo(&ws, 3, &info), 1);
  EXPECT_EQ(info.name, "Hinge");
  EXPECT_EQ(info.solid, 1);
  EXPECT_EQ(info.copies, 1);
  // The face count is the number of meshes, here a and b, not of polygons.
  EXPECT_EQ(info.faceCount, 2);
  EXPECT_EQ(info.vertexCount, 12);
  // The edge count is the sum of the meshes' polygon counts, 6 + 2.
  EXPECT_EQ(info.edgeCount, 8);
  // 0.75 x 2 = 1.5; counted once for each mesh it would be 0.75 + 1.5 = 2.25.
  EXPECT_FLOAT_EQ(info.textureMemory, 1.5f) << "the shared picture once, doubled for the back";

  // Part 4 is one past the end: the call returns 0 and still clears what the caller had in info.
  info.name = "stale";
  EXPECT_EQ(getScenePartInfo(&ws, 4, &info), 0);
  EXPECT_EQ(info.name, "");
}

// A picture recorded absent stays unseen until the state is recorded again.
TEST_F(ScenePartList, AnAbsentBoardPictureIsNotLookedUpAgain) {
  ws.root = engine::newNamedSectionNode("");
  ws.currentSection.workspace = &ws;
  ws.currentSection.section = ws.root;
  // Only first gets a section; the copy has none, so its look-ups must go through its source.
  first->section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, ws.root);
  // The state has three values: 2 not yet known, 1 present, 0 absent.
  EXPECT_EQ(getDesignImageState(copy, 1), 2) << "not yet known";
  EXPECT_EQ(getDesignImageCached(&ws, copy, 1), nullptr);
  EXPECT_EQ(getDesignImageState(copy, 1), 0) << "recorded absent for the source";

  engine::ItemTreeNode* board =
      engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD", kBoardSectionNumber, first->section);
  engine::ImageItem* added = picture(4, 4);
  added->number = boardPictureNumber(1);
  // Inserting the item does not touch the recorded state, so the absence noted above still answers
  // the next call.
  engine::insertItemInSection(&ws, added, board, nullptr);
  EXPECT_EQ(getDesignImageCached(&ws, copy, 1), nullptr) << "known absent: no look-up";
  // Recorded on first but asked for through the copy: both read the source's state.
  setBoardImageFlag(first, 1, true);
  EXPECT_EQ(getDesignImageCached(&ws, copy, 1), added);
  EXPECT_EQ(getDesignImageState(first, 1), 1);

  // Detached behind the cache's back: the state still says present, so the next call looks, finds
  // nothing and corrects it to 0.
  engine::Item* gone = engine::detachItem(board, boardPictureNumber(1));
  EXPECT_EQ(getDesignImageCached(&ws, first, 1), nullptr);
  EXPECT_EQ(getDesignImageState(first, 1), 0) << "found gone: recorded absent";
  // Once detached the picture is in no section, so the test has to release it itself.
  engine::releaseImageItems(&gone);
}

}  // namespace render_services_test
}  // namespace
}  // namespace render
