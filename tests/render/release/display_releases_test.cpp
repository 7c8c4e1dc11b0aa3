// The renderer's releases of what hangs from the fold library's display
// records, once installed: a design node's carton buffers, a texture set's
// textures and index buffers, a hardware entry's buffers. Records without
// OpenGL objects go all the same; the sanitizers see one left behind.
#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/texture_set.h"
#include "render/designs/display_buffers.h"
#include "render/textures/textures.h"

namespace render {
namespace {

TEST(DisplayReleases, TheRenderersRecordsGoWithTheFoldRecords) {
  installDisplayReleaseServices();
  ASSERT_NE(fold::displayReleaseServices().releaseTextureObjects, nullptr);

  fold::DesignDisplayNode* node = fold::newDesignDisplayNode();
  node->buffers = new CartonBuffers();
  fold::freeDesignDisplayNode(&node);
  EXPECT_EQ(node, nullptr);

  fold::TextureSet* set = fold::newTextureSet();
  set->slots[fold::kOutsideSlot].texture = new Texture{2, 2, 0};
  set->slots[fold::kEdgeSlot].texture = new Texture{2, 2, 0};
  set->indexBuffers = new CartonBuffers();
  fold::releaseTextureSet(set, false);
  EXPECT_EQ(set->slots[fold::kOutsideSlot].texture, nullptr);
  EXPECT_EQ(set->indexBuffers, nullptr);
  fold::freeTextureSet(&set);

  fold::HardwareItem* item = fold::newHardwareItem();
  item->buffers = new HardwareBuffers();
  fold::freeHardwareItem(&item);

  // A scene's own: its hardware entries' buffers.
  fold::installSceneDesignServices();  // the scene's release frees its lists
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  fold::newScene3D(&workspace->scene3d);
  fold::Scene3D* scene = fold::sceneOf(workspace.get());
  scene->hardwareItems = fold::newHardwareItem();
  scene->hardwareItems->buffers = new HardwareBuffers();
  fold::displayReleaseServices().freeSceneObjects(workspace.get());
  EXPECT_EQ(scene->hardwareItems->buffers, nullptr);

  fold::installDisplayReleaseServices(fold::DisplayReleaseServices{});
}

}  // namespace
}  // namespace render
