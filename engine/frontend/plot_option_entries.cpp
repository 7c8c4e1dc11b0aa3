/*
 * Lets a view describe itself for a plot command: its filter as option text, and the plotting
 * styles to choose from.
 */
#include "engine/frontend/plot_option_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_option_text.h"
#include "engine/walks/style_sets.h"

namespace engine {

// The filter itself is edited for the call, not a copy: two flags are saved, zeroed while the text
// is built, and put back before the lock is released. Any new return between those steps would
// leave the view's filter changed. Without a workspace, lengths are written with factor 1.
bool engineGetViewOptionText(EngineContext* workspace, EngineView* view, std::string* text) {
  if (text) text->clear();
  if (!view || !text) return false;
  EngineLockGuard lock(engineLock());
  ItemFilter& filter = view->filter;
  const uint8_t construction = filter.construction;
  const uint8_t masks = filter.masks;
  filter.construction = 0;
  filter.masks = 0;
  *text = filterOptionText(filter, workspace ? workspace->unitFactor : 1.0f);
  filter.construction = construction;
  filter.masks = masks;
  return true;
}

StyleSet* enginePlottingStyles() {
  EngineLockGuard lock(engineLock());
  return firstStyleSet();
}

StyleSet* engineViewPlottingStyle(const EngineView* view) { return view ? view->display1.plotStyles : nullptr; }

}  // namespace engine
