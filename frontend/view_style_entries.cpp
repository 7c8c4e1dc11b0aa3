/*
 * Lets a design view choose its plotting style and ask about layers and construction lines.
 * Arguments are tested before the engine lock is taken, and a refused call answers false.
 */
#include "frontend/view_style_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

bool engineSetViewPlotStyle(EngineContext* workspace, EngineView* view, std::string_view name) {
  if (!view || name.empty()) return false;
  EngineLockGuard lock(engineLock());
  // Starting from the first style makes it the fallback when the loop finds no match.
  StyleSet* chosen = firstStyleSet();
  if (!chosen) return false;
  for (StyleSet* set = chosen; set; set = set->next) {
    if (set->name == name) {
      chosen = set;
      break;
    }
  }
  (void)workspace;
  view->display1.plotStyles = chosen;
  // Taken from the chosen style, not the argument, so after a fallback it names the style really
  // in use.
  view->display1.name = chosen->name;
  return true;
}

bool engineLayerExists(EngineContext* workspace, int layer) {
  // Both ends count: 0 and kMaxLayers are valid layers.
  if (!workspace || layer < 0 || layer > kMaxLayers) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  return findLayerSection(workspace, layer) != nullptr;
}

bool engineConstructionLinesShown(EngineView* view) {
  if (!view) return false;
  EngineLockGuard lock(engineLock());
  return view->filter.construction != 0;
}

}  // namespace engine
