// Element-wise offsets of item lists.
#include "engine/kernel/list_offsets.h"

#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"

namespace engine {
namespace {

constexpr int kFixedToleranceMode = 0;
constexpr float kBezierTolerance = 0.0635f;

}  // namespace

Item* offsetItemList(EngineContext* workspace, const Item* list, float d, bool keepCollapsed, float minimum) {
  Item* scratch = copyItemList(list);
  approximateBeziersTol(workspace, kFixedToleranceMode, kBezierTolerance, &scratch);
  Item* out = nullptr;
  for (const Item* at = scratch; at; at = at->next) {
    const LineItem* line = at->kind == ItemKind::Line ? static_cast<const LineItem*>(at) : nullptr;
    if (!line) continue;
    if (LineItem* copy = offsetElement(*line, d, keepCollapsed, minimum, nullptr, nullptr)) appendItem(&out, copy);
  }
  freeItemList(&scratch);
  return out;
}

}  // namespace engine
