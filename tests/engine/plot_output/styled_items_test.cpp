// The road of an item from the item loop to the device: its pen from the
// style table, and the items that are never drawn.
#include "engine/plot_output/styled_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_text.h"
#include "engine/plot_output/style_sets.h"
#include "engine/plot_output/tool_passes.h"
#include "engine/session/engine_defaults.h"
#include "engine/walks/item_walk.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/plot_output/fake_driver.h"
#include "tests/engine/sections/tree_fixture.h"

namespace {
namespace styled_items_test {

using namespace engine;
using plotting_test::FakeDriver;

struct StyledItems : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plot.reset(newPlotContext());
    plot->mode = kDeviceModeDriver;
    plot->driver = plotting_test::handleOn(*driver);
    plot->windowWalk = 0;
  }
  void TearDown() override {
    freeStyleSet(&styles);
    freeStyleRulePool();
    plotGlobals() = saved;
  }
  size_t draw(int16_t lineType) {
    auto* l = newItemOf<LineItem>();
    l->typeCode = lineType;
    l->geometry = straightSegment(Point2D{0, 0}, Point2D{10, 0});
    const size_t before = driver->vectors.size();
    EXPECT_EQ(drawStyledItem(nullptr, nullptr, plot.get(), ClipRecord{}, false, nullptr, l, styles, 0, nullptr), 0);
    return driver->vectors.size() - before;
  }
  PlotGlobals saved;
  std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
  std::unique_ptr<PlotContext> plot;
  StyleSet* styles = nullptr;
};

TEST_F(StyledItems, LineTypesNeverDrawnAndOnlyOnTheScreen) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  EXPECT_EQ(draw(1), 1u);
  EXPECT_EQ(driver->pens.back(), 10);  // no style table: pen 1
  EXPECT_EQ(draw(99), 0u);
  EXPECT_EQ(draw(215), 1u);
  plotGlobals().plotDevice = kPlotDevicePng;
  EXPECT_EQ(draw(215), 0u);
  EXPECT_EQ(draw(99), 0u);
  EXPECT_EQ(draw(1), 1u);
}

TEST_F(StyledItems, APhysicalPenOfZeroDrawsNothing) {
  styles = newNamedStyleSet("T");
  addStyleRule(styles, "", 2, 0, 2, 0.0f, 0);  // line type 2: pen 200, style 2 pen 0
  addStyleRule(styles, "", 3, 7, 0, 0.0f, 0);  // line type 3: pen 7
  plotGlobals().plotDevice = kPlotDevicePng;
  EXPECT_EQ(draw(2), 0u);
  EXPECT_EQ(draw(3), 1u);
  EXPECT_EQ(driver->pens.back(), 70);
}

TEST_F(StyledItems, AnItemOfAnUnknownKindIsHandedBack) {
  auto* l = newItemOf<LineItem>();
  l->kind = static_cast<ItemKind>(20);
  EXPECT_EQ(drawStyledItem(nullptr, nullptr, plot.get(), ClipRecord{}, false, nullptr, l, nullptr, 0, nullptr), 20);
  l->kind = ItemKind::Line;
  Item* item = l;
  freeItem(&item);
}

TEST_F(StyledItems, PrinterPlotsTakeWidthAndTextFontAsDriverParameters) {
  styles = newNamedStyleSet("T");
  addStyleRule(styles, "", 3, 7, 0, 0.5f, 0);
  plotGlobals().printerPlot = 1;
  EXPECT_EQ(draw(3), 1u);
  ASSERT_FALSE(driver->floatsSet.empty());
  EXPECT_EQ(driver->floatsSet.back(), std::make_pair(1007, 0.5));

  auto* text = newItemOf<TextItem>();
  text->typeCode = 20;
  text->placement.size = 5.0f;
  text->widthScale = 1.5f;
  text->expand = 0.25f;
  packStdString("AB", &text->text);
  drawStyledItem(nullptr, nullptr, plot.get(), ClipRecord{}, false, nullptr, text, nullptr, 0, nullptr);
  // Without a TrueType font an upright text takes the face of the plain
  // screen font, which the screen shows it in.
  ASSERT_EQ(driver->textsSet.size(), 1u);
  EXPECT_EQ(driver->textsSet[0], std::make_pair(1020, std::string(plainScreenFace())));
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1020, 1.5)),
            driver->floatsSet.end());
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1021, 0.25)),
            driver->floatsSet.end());
  EXPECT_EQ(driver->texts, std::vector<std::string>{"AB"});

  // A turned one gets no face: the driver strokes it in the stroke font.
  auto* turned = newItemOf<TextItem>();
  turned->typeCode = 20;
  turned->placement.size = 5.0f;
  turned->placement.angle = 0.5f;
  packStdString("CD", &turned->text);
  drawStyledItem(nullptr, nullptr, plot.get(), ClipRecord{}, false, nullptr, turned, nullptr, 0, nullptr);
  ASSERT_EQ(driver->textsSet.size(), 2u);
  EXPECT_EQ(driver->textsSet[1], std::make_pair(1020, std::string()));
}

// With the tool table active on a driver plot, connected lines of a
// tool-path line type become one path, drawn once per cutting pass after
// the tool's parameters; the flush sends the last path.
TEST_F(StyledItems, ToolPathsGoToTheDriverPassByPass) {
  PictureMemory& memory = pictureMemory();
  memory.tools = ToolTable{};
  memory.tools.active = true;
  memory.tools.defaultDepth = 2.0f;
  ToolEntry& tool = memory.tools.entries[0];  // line type 140
  tool.kind = 1;
  tool.value = 7;
  tool.depthMode = 1;
  tool.depth = 3.0f;
  tool.passDepth = 1.0f;
  tool.name = "MILL";
  plotGlobals().plotDevice = kPlotDeviceDriver;
  auto line = [](Point2D a, Point2D b, int16_t type) {
    auto* l = newItemOf<LineItem>();
    l->typeCode = type;
    l->geometry = straightSegment(a, b);
    return l;
  };
  auto draw = [&](Item* item) {
    EXPECT_EQ(drawStyledItem(nullptr, nullptr, plot.get(), ClipRecord{}, false, nullptr, item, nullptr, 0, nullptr),
              0);
  };
  draw(line({0, 0}, {10, 0}, 140));
  draw(line({10, 0}, {10, 10}, 140));
  EXPECT_TRUE(driver->vectors.empty());  // gathered, not drawn yet
  draw(nullptr);
  // depth 3 in passes of 1: trunc(3 + 0.99) = 3 passes of the two lines.
  EXPECT_EQ(driver->vectors.size(), 6u);
  std::vector<double> depths;
  for (const auto& [number, value] : driver->floatsSet)
    if (number == 1603) depths.push_back(value);
  EXPECT_EQ(depths, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1604, 2.0)),
            driver->floatsSet.end());
  EXPECT_NE(std::find(driver->intsSet.begin(), driver->intsSet.end(), std::make_pair(1600, 1)), driver->intsSet.end());
  EXPECT_NE(std::find(driver->intsSet.begin(), driver->intsSet.end(), std::make_pair(1601, 7)), driver->intsSet.end());
  EXPECT_EQ(driver->textsSet, (std::vector<std::pair<int32_t, std::string>>{{1602, "MILL"}}));

  // A line that does not continue the path ends it; a plain line type is
  // drawn once, without tool parameters.
  draw(line({0, 0}, {5, 0}, 140));
  draw(line({50, 0}, {60, 0}, 140));
  EXPECT_EQ(driver->vectors.size(), 9u);
  draw(line({0, 0}, {1, 0}, 1));
  draw(nullptr);
  EXPECT_EQ(driver->vectors.size(), 13u);  // 6, then 3 and 3 passes, then 1
  EXPECT_EQ(driver->textsSet.size(), 3u);

  float depth = 0.0f;
  tool.kind = 6;  // not a cutting tool: one pass
  EXPECT_EQ(toolPassCount(memory.tools, 140, depth), 1);
  EXPECT_FLOAT_EQ(depth, 3.0f);
  tool.depthMode = 0;
  tool.kind = 2;
  tool.passDepth = 0.75f;  // the default depth in passes of 0.75
  EXPECT_EQ(toolPassCount(memory.tools, 140, depth), 3);
  EXPECT_FLOAT_EQ(depth, 2.0f);
  memory.tools = ToolTable{};
  resetToolPasses(memory.toolPath);
}

TEST_F(StyledItems, AnInactiveToolTableLeavesToolPathsPlain) {
  plotGlobals().plotDevice = kPlotDeviceDriver;
  ASSERT_FALSE(pictureMemory().tools.active);
  EXPECT_EQ(draw(140), 1u);
}

// With a line-type output mode a labelled user line type is drawn with its
// label texts set aside in front of the collector's list for the second
// pass; a "( n , d )" label draws n parallel lines instead.
TEST_F(StyledItems, OutputModesSetLabelsAsideOrDrawParallelLines) {
  struct Case {
    const char* label;
    size_t labels;
    std::vector<float> rows;
  };
  const Case cases[] = {{"PERF", 1, {0.0f}}, {"( 3 , 2 )", 0, {-2.0f, 0.0f, 2.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::testing::TreeWorkspace t;
    testkit::setLineTypeCount(&t.workspace, 1);
    for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
             {"TCODE", 41.0f}, {"GENTP", 1.0f}, {"CUT", 10.0f}, {"GAP", 5.0f}, {"LAND", 0.0f}, {"LANEND", 1.0f}, {"GAPTP", 0.0f}})
      ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, 1, name, value));
    ASSERT_TRUE(testkit::setLineTypeText(&t.workspace, 1, "NAME$", "Perf"));
    ASSERT_TRUE(testkit::setLineTypeText(&t.workspace, 1, "LABEL$", c.label));
    loadLineTypeTable(&t.workspace);
    plotGlobals().plotDevice = kPlotDevicePng;
    ItemWalk* walk = startWorkspaceWalk(&t.workspace, identityTransform());
    auto* l = newItemOf<LineItem>();
    l->typeCode = 41;
    l->geometry = straightSegment(Point2D{0, 0}, Point2D{30, 0});
    Item* collector = nullptr;
    driver->vectors.clear();
    drawStyledItem(&t.workspace, nullptr, plot.get(), ClipRecord{}, false, walk, l, nullptr, 101, &collector);
    drawStyledItem(&t.workspace, nullptr, plot.get(), ClipRecord{}, false, walk, nullptr, nullptr, 101, &collector);
    endItemWalk(&walk);
    size_t labels = 0;
    for (const Item* it = collector; it; it = it->next) labels += it->kind == ItemKind::Text ? 1 : 0;
    freeItemList(&collector);
    EXPECT_EQ(labels, c.labels);
    std::vector<float> rows;
    for (const SegmentGeom& v : driver->vectors)
      if (std::find(rows.begin(), rows.end(), v.start.y) == rows.end()) rows.push_back(v.start.y);
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i], c.rows[i], testkit::kChainedTolerance);
  }
}

}  // namespace styled_items_test
}  // namespace
