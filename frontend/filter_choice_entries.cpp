/*
 * Serves a filter dialog in two steps: one call gathers the choices, the other builds a filter
 * from the choices and dialog state. Both take the engine lock before making the workspace and
 * view current, so the current context changes only under the lock and is left before the lock is
 * released.
 */
#include "frontend/filter_choice_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/layers/layer_table.h"

namespace engine {

void engineCollectFilterChoices(EngineContext* workspace, EngineView* view, const LayerTable* table, uint16_t mask,
                                FilterChoices* choices, FilterDialogState* state) {
  // Reset ahead of the null checks, so an early return leaves defaults instead of the last call's
  // values.
  if (choices) *choices = FilterChoices{};
  if (state) *state = FilterDialogState{};
  if (workspace == nullptr || choices == nullptr || state == nullptr) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  collectFilterChoices(view ? &view->filter : nullptr, table, mask, choices, state);
}

void engineSelectByFilter(EngineContext* workspace, EngineView* view, const LayerTable* table,
                          const FilterChoices& choices, const FilterDialogState& state, ItemFilter* target,
                          bool restrict) {
  if (workspace == nullptr || target == nullptr) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  // The view's switch counts only when restrict is set; without a view this is false.
  const bool includeMain = restrict && view != nullptr && view->selectionSwitch != 0;
  buildFilterFromChoices(table, choices, state, target, includeMain);
}

}  // namespace engine
