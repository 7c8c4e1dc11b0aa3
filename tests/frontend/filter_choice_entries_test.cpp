// The front end's filter-dialog entries: the view's filter read as the
// dialogs' state and rebuilt from it, with the view's selection switch
// deciding the restrict request.
#include "frontend/filter_choice_entries.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/context/view.h"
#include "engine/layers/layer_table.h"
#include "testkit/filter_probe.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace filter_choice_entries_test {

using testkit::RangePairs;
using testkit::rangesOf;

struct Design : testing::LayerWorkspace {
  Design() {
    addLayer("S", 100);
    addLayer("O1", 200, 1);
    auto* line = static_cast<LineItem*>(testing::numberedLine(101));
    line->typeCode = 2;
    add(line, section("O1"));
    setNumber("ZNOL", 1);
    table.count = 1;
    table.shown[1] = 1;
    initItemFilter(&view.filter);
  }
  ~Design() { resetItemFilter(&view.filter); }
  LayerTable table;
  EngineView view;
  std::unique_ptr<FilterChoices> choices = std::make_unique<FilterChoices>();
  std::unique_ptr<FilterDialogState> state = std::make_unique<FilterDialogState>();
};

TEST(FilterChoiceEntries, TheViewFilterFollowsTheShownLayers) {
  Design d;
  pushFilterCategory(&d.view.filter, newCategoryRange(36, 2, 2));
  engineCollectFilterChoices(&d.workspace, &d.view, &d.table, 0xFFF0, d.choices.get(), d.state.get());
  ASSERT_EQ(d.choices->lineTypeCount, 1);
  EXPECT_EQ(d.state->lineTypeTicks[0], 1);

  // The restrict request counts only with the view's selection switch on.
  const struct {
    bool restrict;
    uint8_t selectionSwitch;
    RangePairs items;
  } cases[] = {{true, 0, {{200, 200}}}, {false, 1, {{200, 200}}}, {true, 1, {{10, 20}, {200, 200}}}};
  for (const auto& c : cases) {
    d.view.selectionSwitch = c.selectionSwitch;
    engineSelectByFilter(&d.workspace, &d.view, &d.table, *d.choices, *d.state, &d.view.filter, c.restrict);
    EXPECT_EQ(rangesOf(d.view.filter, kCatItems), c.items);
    EXPECT_EQ(rangesOf(d.view.filter, 36), (RangePairs{{2, 2}}));
  }

  // Without a workspace the records are cleared and nothing else happens.
  engineCollectFilterChoices(nullptr, &d.view, &d.table, 0xFFF0, d.choices.get(), d.state.get());
  EXPECT_EQ(d.choices->lineTypeCount, 0);
  EXPECT_EQ(d.state->lineTypeTicks[0], 0);
}

}  // namespace filter_choice_entries_test
}  // namespace
}  // namespace engine
