/*
 * Serves the front end's plotting options: the view's filter as text, the preview switch and the
 * plotting style sets. A style set is created by engineNewLegendList, filled by engineAddLegendRow
 * and made the application's current one by engineInsertPlottingStyle. Before a set is removed,
 * engineReleasePlottingStyle should move the view and the current selection to another set, since
 * both refer to it by pointer.
 */
#include "frontend/plot_option_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_option_text.h"
#include "engine/plot_output/style_sets.h"
#include "engine/plot/plot_globals.h"

namespace engine {

bool engineGetViewOptionText(EngineContext* workspace, EngineView* view, std::string* text) {
  if (text) text->clear();
  if (!view || !text) return false;
  EngineLockGuard lock(engineLock());
  ItemFilter& filter = view->filter;
  const uint8_t construction = filter.construction;
  const uint8_t masks = filter.masks;
  // The text should leave out these two settings, so they are zeroed in the view's own filter and
  // put back afterwards. The lock must be held throughout, or another entry could see the filter
  // without them.
  filter.construction = 0;
  filter.masks = 0;
  *text = filterOptionText(filter, workspace ? workspace->unitFactor : 1.0f);
  filter.construction = construction;
  filter.masks = masks;
  return true;
}

// Any nonzero flag is stored as 1.
void engineSetPreviewMode(int flag) { plotGlobals().printOption = flag != 0 ? 1 : 0; }

int enginePreviewMode() { return plotGlobals().printOption; }

StyleSet* enginePlottingStyles() {
  EngineLockGuard lock(engineLock());
  return firstStyleSet();
}

StyleSet* engineViewPlottingStyle(const EngineView* view) { return view ? view->display1.plotStyles : nullptr; }

StyleSet* engineNewLegendList(std::string_view name, bool outputOnly) {
  EngineLockGuard lock(engineLock());
  StyleSet* style = newNamedStyleSet(name);
  style->outputOnly = outputOnly;
  return style;
}

void engineAddLegendRow(StyleSet* style, std::string_view selection, int code, int penLow, int penHigh, float width,
                        int pattern) {
  EngineLockGuard lock(engineLock());
  addStyleRule(style, selection, static_cast<int16_t>(code), static_cast<int16_t>(penLow),
               static_cast<int16_t>(penHigh), width, static_cast<int16_t>(pattern));
}

StyleSet* engineInsertPlottingStyle(StyleSet* record) {
  if (!record) return nullptr;
  EngineLockGuard lock(engineLock());
  StyleSet* replaced = registerStyleSet(record);
  // The selection holds both pointer and name, so the two are set together. The set returned is
  // the one registerStyleSet reports as replaced.
  StyleSelection& current = applicationStyleSelection();
  current.set = record;
  current.name = record->name;
  return replaced;
}

bool engineReleasePlottingStyle(EngineContext* workspace, EngineView* view, const StyleSet* record,
                                StyleSet* replacement) {
  (void)workspace;
  if (!record) return false;
  EngineLockGuard lock(engineLock());
  StyleSet* other = replacement;
  // Without a given replacement, the first listed set other than the record is taken. If there is
  // none, other stays null and the view is left without a style set.
  for (StyleSet* s = firstStyleSet(); s && !other; s = s->next)
    if (s != record) other = s;
  bool released = false;
  if (view && view->display1.plotStyles == record) {
    view->display1.plotStyles = other;
    released = true;
  }
  // The call stands left of the || so that it runs even when the view has already been switched;
  // the other way round it would be skipped.
  return replaceCurrentStyleSet(record, other) || released;
}

void engineRemovePlottingStyle(StyleSet* record) {
  if (!record) return;
  EngineLockGuard lock(engineLock());
  unlinkAndFreeStyleSet(record);
}

void engineFreePlottingStyle(StyleSet* record) {
  EngineLockGuard lock(engineLock());
  // This passes the address of the parameter, so the caller's own pointer is not changed and must
  // not be used afterwards.
  freeStyleSet(&record);
}

}  // namespace engine
