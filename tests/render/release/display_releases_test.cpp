// The renderer's releases of what hangs from the fold library's display
// records, once installed: a design node's carton buffers, a texture set's
// textures and index buffers, a hardware entry's buffers. Records without
// OpenGL objects go all the same; the sanitizers see one left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/texture_set.h"
#include "fold/state/folded_state_save.h"
#include "render/designs/display_buffers.h"
#include "render/drawing/render_services.h"
#include "render/textures/textures.h"

namespace render {
namespace {
namespace display_releases_test {

TEST(DisplayReleases, TheRenderersRecordsGoWithTheFoldRecords) {
  const fold::DisplayReleaseServices& display = foldDisplayServices();
  ASSERT_NE(display.releaseTextureObjects, nullptr);

  fold::DesignDisplayNode* node = fold::newDesignDisplayNode();
  node->buffers = new CartonBuffers();
  fold::freeDesignDisplayNode(display, &node);
  EXPECT_EQ(node, nullptr);

  fold::TextureSet* set = fold::newTextureSet();
  set->slots[fold::kOutsideSlot].texture = new Texture{2, 2, 0};
  set->slots[fold::kEdgeSlot].texture = new Texture{2, 2, 0};
  set->indexBuffers = new CartonBuffers();
  fold::releaseTextureSet(display, set, false);
  EXPECT_EQ(set->slots[fold::kOutsideSlot].texture, nullptr);
  EXPECT_EQ(set->indexBuffers, nullptr);
  fold::freeTextureSet(display, &set);

  fold::HardwareItem* item = fold::newHardwareItem();
  item->buffers = new HardwareBuffers();
  fold::freeHardwareItem(display, &item);

  // A scene's own: its hardware entries' buffers. A scene made for a
  // workspace holds its services' table.
  engine::EngineServices services;
  services.foldDisplay = &display;
  engine::WorkspacePtr workspace = engine::makeWorkspace(services);
  fold::newScene3D(workspace.get());
  fold::Scene3D* scene = fold::sceneOf(workspace.get());
  ASSERT_EQ(&fold::displayServicesOf(scene), &display);
  scene->hardwareItems = fold::newHardwareItem();
  scene->hardwareItems->buffers = new HardwareBuffers();
  fold::displayServicesOf(scene).freeSceneObjects(workspace.get());
  EXPECT_EQ(scene->hardwareItems->buffers, nullptr);
}

// The folded picture takes the shape of the background picture while the
// scene shows one (300 x 100 gives 748 x 249 for the 500 by 800 window),
// and is 500 x 800 when the scene, empty, gives nothing to measure.
TEST(DisplayReleases, TheFoldedPictureTakesTheShownBackgroundsShape) {
  // The workspace's services: a picture renderer that keeps the sizes asked for.
  static std::vector<std::pair<int, int>> sizes;
  sizes.clear();
  engine::EngineServices services;
  services.scenePicture = [](engine::EngineContext*, engine::EngineView*, int32_t width, int32_t height,
                             int32_t) -> engine::ImageItem* {
    sizes.emplace_back(width, height);
    return engine::newRasterImage(4, 4, 24, 72, 2);
  };
  services.foldDisplay = &foldDisplayServices();
  engine::WorkspacePtr ws = engine::makeWorkspace(services);
  ws->root = engine::newNamedSectionNode("");
  engine::setSectionCursor(ws.get(), ws->root, &ws->currentSection);
  engine::defineSection(engine::newNamedSectionNode(""), "FOLDED", 200, ws->root);
  engine::ItemTreeNode* background =
      engine::defineSection(engine::newNamedSectionNode(""), "BACKGRD", 300, ws->root);
  const std::vector<std::uint8_t> rgb(300 * 100 * 3, 200);
  engine::ImageItem* picture = engine::wrapRgbPixels(300, 100, rgb.data());
  picture->number = 100;
  engine::insertItemInSection(ws.get(), picture, background, nullptr);
  fold::newScene3D(ws.get());
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  for (const int16_t shown : {1, 0}) {
    fold::sceneOf(ws.get())->backgroundOn = shown;
    fold::makeFoldedView(ws.get(), view.get(), 80);
  }
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{748, 249}, {500, 800}}));
  engine::freeScene3D(&ws->scene3d);
}

}  // namespace display_releases_test
}  // namespace
}  // namespace render
