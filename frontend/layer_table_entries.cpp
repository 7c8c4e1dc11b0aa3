/*
 * Passes layer visibility, item types and the current layer between the tools and the engine. An
 * item type's layer list holds section numbers, not layers, so a tool reads the list with
 * engineCurrentItemTypeLayers and turns its numbers into layers through the map that
 * engineGetLayerOrder fills.
 */
#include "frontend/layer_table_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/overlay_lists.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/layer_filters.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

constexpr int kNoLayer = -1;

}  // namespace

void engineSetLayerTable(EngineContext* workspace, EngineView* view, const LayerTable& table) {
  if (!workspace) return;
  callEntry(kContext, workspace, view,
            [&] { storeLayerTable(workspace, table, view ? &view->filter : nullptr, false); });
}

int engineListItemTypes(EngineContext* workspace, std::vector<ItemTypeEntry>* list) {
  if (list) list->clear();
  if (!workspace) return 0;
  return callEntry(kContext, workspace, nullptr, [&] {
    ItemTypeEntry* types = nullptr;
    const int count = readItemTypes(workspace, &types);
    // Each node is copied and its link cleared, because the chain is freed right after. The count
    // answered is the one from readItemTypes, also when list is null and nothing is copied.
    for (const ItemTypeEntry* type = types; list && type; type = type->next) {
      list->push_back(*type);
      list->back().next = nullptr;
    }
    freeItemTypeList(&types);
    return count;
  });
}

bool engineCurrentItemTypeLayers(EngineContext* workspace, std::string* text) {
  if (text) text->clear();
  if (!workspace || !text) return false;
  EngineLockGuard lock(engineLock());
  const int current = currentItemType(workspace);
  return current >= 1 && itemTypeOverlay(workspace, current, *text);
}

void engineGetLayerOrder(EngineContext* workspace, LayerOrder* order) {
  if (!order) return;
  order->fill(kNoLayer);
  if (!workspace) return;
  EngineLockGuard lock(engineLock());
  std::array<int16_t, kLayerSlots> numbers{};
  numbers.fill(-1);
  getLayerItemNumbers(workspace, numbers.data());
  for (int layer = 0; layer < kLayerSlots; ++layer) {
    // Item numbers are in hundredths: 1250 gives 12, so order[12] gets this layer unless a lower
    // layer took it already. The sign is tested on the number itself, since -1 / 100 is 0 and a
    // layer without a number would otherwise claim order[0].
    const int whole = numbers[size_t(layer)] / 100;
    if (numbers[size_t(layer)] >= 0 && whole < kLayerOrderSize && (*order)[size_t(whole)] == kNoLayer)
      (*order)[size_t(whole)] = static_cast<int16_t>(layer);
  }
}

void engineStoreCurrentLayer(EngineContext* workspace, int layer) {
  if (!workspace) return;
  EngineLockGuard lock(engineLock());
  workspace->currentLayer = static_cast<int16_t>(layer);
}

}  // namespace engine
