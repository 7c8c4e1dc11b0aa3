/*
 * Walks a workspace's item tree and measures its length dimensions again in place, gathering the
 * padded box of each refreshed one so the caller knows which areas changed. The walk runs under
 * the engine lock with the workspace and view current, and one callback does both the measuring
 * and the box.
 */
#include "engine/frontend/dimension_refresh_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/sections/boxes.h"
#include "engine/sections/type_renumbering.h"

namespace engine {

namespace {

constexpr float kAreaMargin = 0.005f;

// Distances (5), radii (7) and diameters (8); angles (6) keep their degrees.
bool measuresALength(const Item& item) {
  if (!isDimensionKind(item.kind)) return false;
  const int32_t kind = static_cast<const DimensionItem&>(item).dimensionKind;
  return kind == 5 || kind == 7 || kind == 8;
}

}  // namespace

// The item list is ignored: the whole tree is walked whatever the caller passes. A true answer
// means at least one dimension was measured again, even if its value stayed the same or it gave no
// box.
bool engineRefreshDimensions(EngineContext* workspace, EngineView* view, const Item* /*items*/,
                             std::vector<BoundingBox>* areas) {
  if (!workspace || !workspace->root) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  bool refreshed = false;
  forEachTreeItem(workspace->root, [&](Item& item) {
    if (!measuresALength(item)) return;
    auto& dim = static_cast<DimensionItem&>(item);
    remeasureDimension(workspace, dim, dim);
    refreshed = true;
    if (!areas) return;
    BoundingBox box;
    // The box is taken after the measuring, so it covers the dimension as it now stands.
    itemBox(&dim, &box);
    // An inverted box means no extent, and it must be dropped before the margin is added.
    if (box.xmin > box.xmax) return;
    box.xmin -= kAreaMargin;
    box.ymin -= kAreaMargin;
    box.xmax += kAreaMargin;
    box.ymax += kAreaMargin;
    areas->push_back(box);
  });
  return refreshed;
}

}  // namespace engine
