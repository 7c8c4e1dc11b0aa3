/*
 * Wrappers through which the front end builds a plotting style, registers it and points a view at
 * it; a null style or view is passed over. The building and registering calls act directly on the
 * style they are given. The switch runs inside callEntry and works on currentView() there. A view
 * holds its style twice, as a pointer and as name text, and the switch updates both together.
 */
#include "frontend/plot_style_entries.h"

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/plot_output/style_sets.h"
#include "frontend/entry_forms.h"

namespace engine {

StyleSet* engineNewPlotStyle(std::string_view name) { return newNamedStyleSet(name); }

void engineAddPlotStyleRow(StyleSet* style, std::string_view selection, int16_t code, int16_t penLow,
                           int16_t penHigh, float width, int16_t pattern) {
  if (style) addStyleRule(style, selection, code, penLow, penHigh, width, pattern);
}

StyleSet* engineReplacePlotStyle(StyleSet* style) { return style ? registerStyleSet(style) : nullptr; }

void engineFreePlotStyleRows(StyleSet* style) {
  if (!style) return;
  for (StyleRule* rule = style->rules; rule;) {
    StyleRule* next = rule->next;
    freeStyleRule(rule);
    rule = next;
  }
  style->rules = nullptr;
  clearStyleCache(style);
}

void engineFreePlotStyle(StyleSet** style) {
  if (style && *style) freeStyleSet(style);
}

StyleSet* engineViewPlotStyle(const EngineView* view) { return view ? view->display1.plotStyles : nullptr; }

void engineSetViewPlotStyleName(EngineView* view, std::string_view name) {
  if (view) view->display1.name = std::string(name);
}

bool engineSwitchViewPlotStyle(EngineContext* workspace, EngineView* view, const StyleSet* from, StyleSet* to) {
  return callEntry(kContext, workspace, view, [&] {
    EngineView* current = currentView();
    if (!current || !from || current->display1.plotStyles != from) return false;
    StyleSet* next = to;
    // A given `to` ends this search at once. Without one, a list holding nothing but `from` leaves
    // the view unchanged and answers false.
    for (StyleSet* set = firstStyleSet(); !next && set; set = set->next)
      if (set != from) next = set;
    if (!next) return false;
    current->display1.plotStyles = next;
    current->display1.name = next->name;
    return true;
  });
}

}  // namespace engine
