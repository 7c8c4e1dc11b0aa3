// The item plotter prepares the chained dimensions' sums before its walk,
// the explosion of each dimension applies them, and the plot ends without
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/plot_substitution.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/number_format.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace plot_annotations_test {

// Plots three chained dimensions twice, with the sums switched off and then on, and compares the
// values they are exploded with. A recording function takes the place of the engine's exploder and
// appends each value to a static list, since it is handed no test object to write to. The list
// must be cleared before each plot. The sums switch, the exploder and the plot globals are shared
// state, which the test sets back as it goes.
std::vector<float>& explodedValues() {
  static std::vector<float> values;
  return values;
}

// Records the value each dimension is exploded with and draws nothing.
void recordValue(EngineContext*, EngineView*, DimensionItem* dim, int32_t, float, Item** out) {
  // The value is read at the moment of explosion, so a sum put in for the plot shows up here in
  // place of the stored value.
  explodedValues().push_back(dim->value);
  *out = nullptr;
}

Item* distance(int16_t n, float from, float to, float value) {
  DimensionItem* d = newDimensionItem(ItemKind::Distance);
  d->number = n;
  d->dimensionKind = 5;
  // The first two points lie on y 0 and the other two above them on y 10. The text sits midway at
  // y 12: for a span from 10 to 30 its x is 20.
  d->points[0] = Point2D{from, 0.0f};
  d->points[1] = Point2D{to, 0.0f};
  d->points[2] = Point2D{from, 10.0f};
  d->points[3] = Point2D{to, 10.0f};
  d->value = value;
  d->format = packNumberFormat('D', 0, 1);
  d->placement.size = 2.5f;
  d->placement.position = Point2D{0.5f * (from + to), 12.0f};
  return d;
}

TEST(PlotAnnotations, ASpanningDimensionIsDrawnWithTheSumOfItsChain) {
  testing::StatusGuard guard;
  const PlotGlobals saved = plotGlobals();
  plotGlobals() = PlotGlobals{};
  plotGlobals().plotDevice = kPlotDeviceScreen;
  testing::TreeWorkspace t;
  // The first two dimensions meet at x 10 and together cover 0 to 30, the span of the third. Its
  // stored 29.9 differs from their sum on purpose, so the list shows which value was used.
  t.add(distance(100, 0, 10, 10.04f));
  t.add(distance(200, 10, 30, 20.04f));
  t.add(distance(300, 0, 30, 29.9f));
  EngineViewPtr view{newEngineView()};
  initEngineView(view.get());
  view->displayHeight = 400;
  pal::RecordingDc dc{400, 400};
  view->plot = newPlotContext(std::make_shared<CScreenPlot>(&dc));
  view->plot->clipBox = view->plot->viewBox = BoundingBox{-10.0f, 100.0f, -10.0f, 100.0f};
  ItemFilter filter;
  initItemFilter(&filter);
  SectionCursor cursor;
  cursor.workspace = &t.workspace;
  cursor.section = t.workspace.root;
  ItemPlotRequest r;
  r.cursor = &cursor;
  r.filter = &filter;
  r.placement = identityTransform();
  r.settings = &view->display1;
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = &recordValue; });

  explodedValues().clear();
  plotItems(&t.workspace, view.get(), view->plot, r);
  // With the switch off, the values arrive unchanged and in the order the dimensions were added.
  EXPECT_EQ(explodedValues(), (std::vector<float>{10.04f, 20.04f, 29.9f})) << "off: the stored values";

  dimensionSumSwitches().plots = 1;
  explodedValues().clear();
  plotItems(&t.workspace, view.get(), view->plot, r);
  // Switched off before the ASSERT, which leaves the test at once when it fails.
  dimensionSumSwitches().plots = 0;
  ASSERT_EQ(explodedValues().size(), 3u);
  EXPECT_FLOAT_EQ(explodedValues()[0], 10.04f);
  // The parts are rounded before they are added: 10.04 and 20.04 count as 10.0 and 20.0, giving
  // 30.0. Adding the stored values would give 30.08.
  EXPECT_NEAR(explodedValues()[2], 30.0f, testkit::kComputedTolerance) << "the parts as shown: 10.0 + 20.0";
  EXPECT_TRUE(plotSubstitutions(&t.workspace).empty()) << "the plot ends without its substitutions";

  testkit::editServices([](EngineServices& s) { s.dimensionExploder = nullptr; });
  resetItemFilter(&filter);
  plotGlobals() = saved;
}

}  // namespace plot_annotations_test
}  // namespace
}  // namespace engine
