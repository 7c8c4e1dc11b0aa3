#include "render/designs/draw_list.h"

#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "render/designs/designs_pass.h"
#include "render/state/comb_sort.h"
#include "view3d/picking/view_selection.h"

namespace render {

bool isSeeThroughDesign(const fold::Scene3D& scene, const fold::SceneDesign* design) {
  if (!design) return false;
  if (scene.copyHighlight != 0 && design->copyMark != 0) return true;
  if (design->transparency > kSeeThroughTransparency) return true;
  return design->state[fold::kStateHidden] != 0 && isHiddenDesignDrawn(scene, design);
}

void sortDrawList(const fold::Scene3D& scene, const engine::Camera& camera, DrawEntry* entries,
                  std::size_t count) {
  if (!entries || count < 2) return;
  if (camera.transparencyMode != 0) {
    (void)combSortFibonacci(entries, count,
                            [](const DrawEntry& a, const DrawEntry& b) { return a.distance > b.distance; });
    return;
  }
  bool any = false;
  for (std::size_t i = 0; i < count && !any; ++i) any = isSeeThroughDesign(scene, entries[i].design);
  if (!any) return;
  (void)combSortFibonacci(entries, count, [&scene](const DrawEntry& a, const DrawEntry& b) {
    const bool seeA = isSeeThroughDesign(scene, a.design), seeB = isSeeThroughDesign(scene, b.design);
    if (seeA != seeB) return !seeA;
    return a.distance > b.distance;
  });
}

}  // namespace render
