/*
 * Narrows one lookup in steps: the picture item, then the item only with pixels, then only while
 * the scene has its background on. Each function builds on the one before and answers null when a
 * step fails.
 */
#include "render/textures/background_picture.h"

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"

namespace render {

engine::ImageItem* getBackgroundImageItem(engine::EngineContext* workspace) {
  if (!workspace || !workspace->root) return nullptr;
  engine::ItemTreeNode* section = engine::lookupSection(workspace, workspace->root, "BACKGRD");
  if (!section) return nullptr;
  engine::Item* item = engine::findItem(section, engine::lastEntryNumber(section));
  // The kind test guards the cast below: an item of another kind must not be read as a picture.
  if (!item || item->kind != engine::ItemKind::Image) return nullptr;
  return static_cast<engine::ImageItem*>(item);
}

engine::ImageItem* getBackgroundImage(engine::EngineContext* workspace) {
  engine::ImageItem* image = getBackgroundImageItem(workspace);
  if (!image || !image->pixels || image->pixels->pixels.empty()) return nullptr;
  return image;
}

engine::ImageItem* getShownBackgroundImage(engine::EngineContext* workspace) {
  const fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  // The switch is tested first, so no section is searched while the background is off.
  if (!scene || scene->backgroundOn == 0) return nullptr;
  return getBackgroundImage(workspace);
}

}  // namespace render
