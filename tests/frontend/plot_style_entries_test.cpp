// Plotting styles made, replaced and freed through their entries, and an
// output object switched from a style that goes away.
#include "frontend/plot_style_entries.h"

#include <gtest/gtest.h>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/plot_output/style_sets.h"

namespace engine {
namespace {
namespace plot_style_entries_test {

// Walks the linked rows; a style without rows gives 0.
int rowCount(const StyleSet* style) {
  int n = 0;
  for (const StyleRule* rule = style->rules; rule; rule = rule->next) ++n;
  return n;
}

// A style is known by its name. engineReplacePlotStyle hands back the earlier style of that name,
// which the caller must then free, or null if the name is new.
TEST(PlotStyleEntries, NewStylesReplaceTheirNamesakeAndViewsSwitchAway) {
  StyleSet* first = engineNewPlotStyle("Entries first");
  ASSERT_EQ(rowCount(first), 1);
  EXPECT_EQ(first->rules->pen, 10101);
  engineAddPlotStyleRow(first, "", 1, 1, 100, 0.5f, 0);
  EXPECT_EQ(rowCount(first), 2);
  // The added row goes behind the one a new style starts with.
  EXPECT_EQ(first->rules->next->pen, 10001);
  EXPECT_EQ(engineReplacePlotStyle(first), nullptr);  // a new name
  StyleSet* second = engineNewPlotStyle("Entries second");
  EXPECT_EQ(engineReplacePlotStyle(second), nullptr);
  StyleSet* again = engineNewPlotStyle("Entries first");
  StyleSet* replaced = engineReplacePlotStyle(again);
  EXPECT_EQ(replaced, first);
  // Takes the pointer's address so that it can be set to null. The variable first still holds the
  // freed address and must not be used from here on.
  engineFreePlotStyle(&replaced);
  EXPECT_EQ(replaced, nullptr);

  EngineViewPtr view(newEngineView());
  engineSetViewPlotStyleName(view.get(), "Entries first");
  view->display1.plotStyles = again;
  EXPECT_EQ(engineViewPlotStyle(view.get()), again);
  // The third argument has to be the view's present style; otherwise nothing is switched and the
  // result is false.
  EXPECT_FALSE(engineSwitchViewPlotStyle(nullptr, view.get(), second, nullptr));  // not its style
  ASSERT_TRUE(engineSwitchViewPlotStyle(nullptr, view.get(), again, nullptr));
  // With no replacement given, the view gets a different style, and its stored name must follow.
  EXPECT_NE(engineViewPlotStyle(view.get()), again);
  EXPECT_EQ(view->display1.name, engineViewPlotStyle(view.get())->name);
  EXPECT_TRUE(engineSwitchViewPlotStyle(nullptr, view.get(), engineViewPlotStyle(view.get()), second));
  EXPECT_EQ(view->display1.name, "Entries second");

  // Frees the rows but keeps the style, which is still linked and is released below.
  engineFreePlotStyleRows(again);
  EXPECT_EQ(again->rules, nullptr);
  unlinkAndFreeStyleSet(again);
  unlinkAndFreeStyleSet(second);
  freeStyleRulePool();  // freed rows wait in the pool
}

}  // namespace plot_style_entries_test
}  // namespace
}  // namespace engine
