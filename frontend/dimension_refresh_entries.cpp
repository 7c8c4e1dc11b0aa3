#include "frontend/dimension_refresh_entries.h"

#include <functional>

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

constexpr float kAreaMargin = kPointTolerance;
constexpr int16_t kDetailClass = 905;

// Distances (5), radii (7) and diameters (8); angles (6) keep their degrees.
bool measuresALength(const Item& item) {
  if (!isDimensionKind(item.kind)) return false;
  const int32_t kind = static_cast<const DimensionItem&>(item).dimensionKind;
  return kind == 5 || kind == 7 || kind == 8;
}

// Every item below the node with the measuring scale of the detail section
// (class 905) it lies in; sections placed from other files are not entered.
void visitWithDetailScale(ItemTreeNode* section, float scale, const std::function<void(Item&, float)>& visit) {
  if (!section || section->kind == kExternalNode) return;
  if (section->record && section->record->sectionClass == kDetailClass) scale = detailScale(section);
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) visit(*entry.item, scale);
    else visitWithDetailScale(entry.section, scale, visit);
  });
}

}  // namespace

bool engineRefreshDimensions(EngineContext* workspace, EngineView* view, const Item* /*items*/,
                             std::vector<BoundingBox>* areas) {
  if (!workspace || !workspace->root) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  bool refreshed = false;
  visitWithDetailScale(workspace->root, 1.0f, [&](Item& item, float scale) {
    if (!measuresALength(item)) return;
    auto& dim = static_cast<DimensionItem&>(item);
    remeasureDimension(workspace, dim, dim, scale);
    refreshed = true;
    if (!areas) return;
    BoundingBox box;
    itemBox(&dim, &box);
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
