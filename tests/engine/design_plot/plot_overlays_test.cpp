// Overlays of the item plotter: the die board's waste margin and hand-hole
// clearances, the blanking grid's numbers and the temporary dimensions.
#include "engine/design_plot/plot_overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/design_plot/layout_marks.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/variables/variable_access.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace plot_overlays_test {

// The fixture gives each test an empty item tree, a view 400 pixels high and a screen plot that
// writes to a recording device context, with the view and clip boxes at 0 to 100 on both axes. A
// test adds the named sections and variables an overlay function looks for, calls it, and compares
// its return value with the calls recorded in dc. Whatever lies beyond 100, such as the lines at
// 500, is therefore outside the view. The plot globals are shared by the whole process, so the
// fixture resets them before a test and restores them after it.
class PlotOverlays : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    // Same height as the recording device context below, so view and surface agree.
    view->displayHeight = 400;
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->clipBox = plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
  }
  void TearDown() override { plotGlobals() = saved; }
  void setNumber(const std::string& name, float value) {
    VariableWorkspace* vars = &t.workspace.variables.store;
    // A dotted name needs its groups first: "RUBS.S1.NSHEET" defines "RUBS.", then "RUBS.S1.", and
    // the full name after the loop. A name without a dot skips the loop.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode,
                     name.substr(0, dot + 1));  // every group of a dotted name
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setNumberVariable(vars, engine::engineStatus().statusCode, name, value);
  }
  // A closed square of lines of the type, numbered from n.
  void addSquare(ItemTreeNode* section, int16_t n, int16_t type, float lo, float hi) {
    // Corners run anticlockwise from the lower left; the modulo joins the fourth side back to the
    // first corner, which closes the contour. The sides get numbers n, n + 100, n + 200 and n +
    // 300, so squares with n = 1 and n = 2 can share a section without a clash.
    const Point2D c[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    for (int k = 0; k < 4; ++k)
      t.add(testkit::line(c[k], c[(k + 1) % 4], {.type = type, .number = static_cast<int16_t>(n + 100 * k)}),
            section);
  }
  testing::StatusGuard guard;
  PlotGlobals saved;
  testing::TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{400, 400};
  // Declared after dc because its surface keeps a pointer to dc: members are destroyed in reverse
  // order, so the plot goes while dc still exists.
  std::unique_ptr<PlotContext> plot;
};

TEST_F(PlotOverlays, TheWasteMarginComesFromItsVariableOrTheDefault) {
  EXPECT_FLOAT_EQ(dieWasteMargin(&t.workspace), kDefaultWasteMargin);  // missing
  setNumber("DPRS.WASEFR", 0.05f);
  EXPECT_FLOAT_EQ(dieWasteMargin(&t.workspace), kDefaultWasteMargin);  // below 0.1
  setNumber("DPRS.WASEFR", 10.0f);
  t.workspace.unitFactor = 2.0f;
  // The variable is scaled by the workspace's unit factor: 10 x 2 = 20.
  EXPECT_FLOAT_EQ(dieWasteMargin(&t.workspace), 20.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // Without an item list the view box grows by the margin in section
  // lengths: a placement of scale 0.5 makes it 10 on the plot.
  widenViewBoxForDie(&t.workspace, plot.get(), t.workspace.currentSection, nullptr,
                     Transform2D{0, 0, 0.5f, 0, 0, 0.5f});
  // The margin of 20 times the scale of 0.5 is 10, taken off the lower limit of 0 and added to the
  // upper one of 100.
  EXPECT_FLOAT_EQ(plot->viewBox.xmin, -10.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.ymax, 110.0f);
}

TEST_F(PlotOverlays, ClosedHandHolesGetAFilledClearanceDiscInsideTheFixedDie) {
  ItemTreeNode* die = t.addSection("DIE", 100);
  ItemTreeNode* fixed = t.addSection("FIXED", 100, die);
  ItemTreeNode* holes = t.addSection("RHOLE", 200, die);
  addSquare(fixed, 1, 1, 0.0f, 80.0f);
  addSquare(holes, 1, 1, 40.0f, 50.0f);                // closed: a disc
  t.add(testkit::line({5.0f, 5.0f}, {8.0f, 5.0f}, {.type = 1, .number = 1000}), holes);  // open: none
  addSquare(holes, 2, 18, 10.0f, 20.0f);               // line type 18: not a hand hole
  setNumber("DPRS.WASEFR", 5.0f);
  // Three candidates lie in the hole section, but only the closed square of line type 1 counts.
  EXPECT_EQ(drawHoleClearances(&t.workspace, view.get(), plot.get(), identityTransform()), 1);
  EXPECT_EQ(dc.count("FillPath"), 2);  // the first fill is drawn twice
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // Nothing while the fixed die is empty.
  testing::TreeWorkspace bare;
  ItemTreeNode* bareDie = bare.addSection("DIE", 100);
  bare.addSection("FIXED", 100, bareDie);
  EXPECT_EQ(drawHoleClearances(&bare.workspace, view.get(), plot.get(), identityTransform()), 0);
}

TEST_F(PlotOverlays, RubberSheetsUsedMoreThanOnceGetTheirCount) {
  view->display1.sectionNameSize = 10.0f;
  // No layout section exists yet, which gives a count of 0 and not an error: the status is still
  // blank at the end.
  EXPECT_EQ(drawRubberSheetCounts(&t.workspace, view.get(), plot.get(), identityTransform(), view->display1), 0);
  ItemTreeNode* layout = t.addSection("RLAYOUT", 100);
  addSquare(t.addSection("S1RT0", 100, layout), 1, 1, 0.0f, 20.0f);
  addSquare(t.addSection("S2RT3", 200, layout), 1, 1, 30.0f, 50.0f);
  addSquare(t.addSection("S3RT1", 300, layout), 1, 1, 60.0f, 80.0f);  // no variable: counts once
  addSquare(t.addSection("S4X", 400, layout), 1, 1, 60.0f, 80.0f);    // not a sheet's name
  setNumber("RUBS.S1.NSHEET", 1.0f);
  // The sheet's part of the section name picks the variable: S2RT3 reads RUBS.S2.NSHEET.
  setNumber("RUBS.S2.NSHEET", 3.0f);
  setNumber("RUBS.S4.NSHEET", 5.0f);
  // Only S2 is labelled, with its count of 3. S1 is used once, S3 has no variable, and S4X is
  // passed over although its variable says 5.
  EXPECT_EQ(drawRubberSheetCounts(&t.workspace, view.get(), plot.get(), identityTransform(), view->display1), 1);
  EXPECT_EQ(dc.count("TextOutW"), 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(PlotOverlays, GridNumbersAreWrittenForEachNumberedCell) {
  view->display1.gridNumberSize = 3.0f;
  // Without the frame section there is nothing to number.
  EXPECT_EQ(drawGridNumbers(&t.workspace, view.get(), plot.get(), identityTransform(), view->display1), 0);
  ItemTreeNode* frame = t.addSection("BLKFRAME", 100);
  ItemTreeNode* grid = t.addSection("GRID", 100, frame);
  // Cells are found by their place in the tree, as N sections under GRID under BLKFRAME, so both
  // levels have to exist.
  addSquare(t.addSection("N1", 100, grid), 1, 1, 0.0f, 10.0f);
  addSquare(t.addSection("N2", 200, grid), 1, 1, 10.0f, 20.0f);
  EXPECT_EQ(drawGridNumbers(&t.workspace, view.get(), plot.get(), identityTransform(), view->display1), 2);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(PlotOverlays, TemporaryDimensionsInTheViewAreDrawnAndAMissingSectionSwitchesThemOff) {
  view->showTemporaryDimensions = 1;
  EXPECT_EQ(drawTemporaryDimensions(&t.workspace, view.get(), plot.get(), identityTransform()), 0);
  // The call itself clears the view's flag when the section is missing, so the flag is both input
  // and output.
  EXPECT_EQ(view->showTemporaryDimensions, 0);

  ItemTreeNode* temporary = t.addSection("TEMPDIMS", 100);
  t.add(testkit::line({10, 10}, {20, 10}, {.type = 1, .number = 100}), temporary);
  t.add(testkit::line({500, 500}, {600, 500}, {.type = 1, .number = 200}),
        temporary);  // outside the view box
  // Set again because the first call switched it off; with the section present it has to stay on.
  view->showTemporaryDimensions = 1;
  EXPECT_EQ(drawTemporaryDimensions(&t.workspace, view.get(), plot.get(), identityTransform()), 1);
  EXPECT_EQ(view->showTemporaryDimensions, 1);
  // Flush before counting, so that lines the surface may still hold back are in the record.
  plot->surface->Flush();
  // Either call will do: the test asks that something was drawn, not how the surface strings its
  // lines together.
  EXPECT_GT(dc.count("Polyline") + dc.count("LineTo"), 0);
}

}  // namespace plot_overlays_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace plot_overlays_test {

TEST_F(PlotOverlays, RulePathsGetAGreenStartAndARedEndMarker) {
  EXPECT_EQ(drawRulePaths(&t.workspace, view.get(), plot.get(), identityTransform()), 0);  // no section
  ItemTreeNode* rulePath = t.addSection("RULEPATH", 100);
  ItemTreeNode* rules = t.addSection("RULE", 100, rulePath);
  // A sub-section of RULE is one path made of all its items, while a line directly in RULE is a
  // path of its own.
  ItemTreeNode* path = t.addSection("P1", 100, rules);
  t.add(testkit::line({10, 10}, {40, 10}, {.type = 1, .number = 100}), path);
  // Only 0.002 long. The lines on either side of it meet at (40, 10), so the path stays connected
  // without it.
  t.add(testkit::line({40, 10}, {40, 10.002f}, {.type = 1, .number = 200}), path);  // too short: left out
  t.add(testkit::line({40, 10}, {40, 40}, {.type = 1, .number = 300}), path);
  t.add(testkit::line({60, 60}, {80, 60}, {.type = 1, .number = 200}), rules);      // a path of one item
  t.add(testkit::line({500, 500}, {600, 500}, {.type = 1, .number = 300}), rules);  // outside the view box
  // The two paths are P1 and the single line from (60, 60) to (80, 60).
  EXPECT_EQ(drawRulePaths(&t.workspace, view.get(), plot.get(), identityTransform()), 2);
  int green = 0, red = 0;
  for (const std::string& call : dc.calls) {
    // Colours are in GDI's order, blue-green-red from the high byte down, so 0x00bf00 is green and
    // 0x0000ff is red. Each comparison adds 1 for a matching call and 0 otherwise.
    green += call.find("brush colour=0x00bf00") != std::string::npos;
    red += call.find("brush colour=0x0000ff") != std::string::npos;
  }
  EXPECT_EQ(dc.count("FillPath"), 4);  // two markers for each path
  EXPECT_EQ(green, 2);
  EXPECT_EQ(red, 2);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace plot_overlays_test
}  // namespace
}  // namespace engine
