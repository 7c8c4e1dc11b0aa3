/*
 * Rates design sides by how far their print picture outgrows the pixel budgets and keeps the
 * highest rating in the scene, where a negative value means not computed yet.
 */
#include "render/pictures/texture_levels.h"

#include <algorithm>

#include "engine/base/item.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_utilities.h"
#include "render/pictures/side_pictures.h"

namespace render {

namespace {

constexpr std::int32_t kHighestLevel = 4;

}  // namespace

std::int32_t printPixelBudget(std::int32_t level) {
  if (level <= 1) return 800;
  if (level == 2) return 1100;
  if (level == 3) return 1900;
  return 2600;
}

std::int32_t usefulLevelsOfSide(bool hasPrint, std::int32_t pictureSide) {
  if (!hasPrint) return 0;
  if (pictureSide <= 0) return kHighestLevel;
  // A side of 1500 pixels exceeds 800 and 1100 but not 1900, which gives 3; exactly 800 stays at
  // 1.
  std::int32_t levels = 1;
  while (levels < kHighestLevel && pictureSide > printPixelBudget(levels)) ++levels;
  return levels;
}

std::int32_t usefulTextureLevels(engine::EngineContext* workspace) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return 0;
  if (scene->usefulTextureLevels >= 0) return scene->usefulTextureLevels;
  std::int32_t useful = 0;
  // Ends early at the highest level, since no further side could raise the result.
  for (fold::SceneDesign* design = scene->designs; design && useful < kHighestLevel; design = design->nextDesign) {
    if (!design->faces || design->solidModel || !fold::isOwnMaster(design)) continue;
    for (int side = 0; side <= 1; ++side) {
      engine::ImageItem* picture = nullptr;
      // A print face without a picture leaves the pixel count at 0, which rates as artwork and
      // gives 4.
      const bool printed = findSidePrintPicture(workspace, design, side, &picture) != nullptr;
      std::int32_t pixels = 0;
      if (picture) pixels = std::max(picture->columns, picture->rows);
      useful = std::max(useful, usefulLevelsOfSide(printed, pixels));
    }
  }
  scene->usefulTextureLevels = static_cast<std::int16_t>(useful);
  return useful;
}

}  // namespace render
