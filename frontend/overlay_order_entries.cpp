/*
 * Swaps and classifies layers for the front end and carries a view's display filter across a move
 * of layer sections. A call checks its arguments, takes the engine lock and makes the workspace
 * current before it works. To keep a filter on its layers, take the numbers with
 * engineGetLayerSections, move the sections, then hand the same array to engineRemapLayerFilter.
 * The old numbers are needed because the filter holds ranges of item numbers, not layers.
 */
#include "frontend/overlay_order_entries.h"

#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/overlay_lists.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/history_walk.h"
#include "engine/walks/layer_filters.h"

namespace engine {

void engineSwapLayerOrder(EngineContext* workspace, EngineView* view, int layerA, int layerB) {
  if (workspace == nullptr || workspace->root == nullptr) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  (void)swapLayerOrder(workspace, layerA, layerB);
}

bool engineSetLayerClass(EngineContext* workspace, int layer, int layerClass) {
  if (workspace == nullptr || layer < 1 || layer > kMaxLayers) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, nullptr);
  return setLayerClass(workspace, layer, layerClass);
}

void engineGetLayerSections(EngineContext* workspace, EngineView* view, LayerSectionNumbers* numbers) {
  if (numbers == nullptr) return;
  // Filled before the workspace check, so a null workspace also leaves -1 in the slots and no old
  // numbers.
  numbers->fill(-1);
  if (workspace == nullptr) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  const int count = layerCount(workspace);
  for (int n = 0; n <= count; ++n)
    if (ItemTreeNode* section = findLayerSection(workspace, n)) (*numbers)[size_t(n)] = section->firstNumber;
}

void engineRemapLayerFilter(EngineContext* workspace, EngineView* view, const LayerSectionNumbers& before) {
  if (workspace == nullptr || view == nullptr) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  const RangeNode* items = findFilterCategory(&view->filter, kCatItems);
  if (items == nullptr) return;
  LayerTable table;
  table.count = layerCount(workspace);
  for (int n = 0; n <= table.count; ++n) {
    const int32_t number = before[size_t(n)];
    // The range ends are inclusive: with ranges 10-20 and 40-40, old numbers 20 and 40 mark their
    // layers and 21 does not. A layer without a section had -1 and skips the search.
    for (const RangeNode* r = items; r != nullptr && number >= 0; r = r->nextRange)
      if (number >= r->low && number <= r->high) table.shown[size_t(n)] = 1;
  }
  storeLayerTable(workspace, table, &view->filter, false);
}

}  // namespace engine
