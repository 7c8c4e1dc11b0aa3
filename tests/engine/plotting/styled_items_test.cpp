// The road of an item from the item loop to the device: its pen from the
// style table, and the items that are never drawn.
#include "engine/plotting/styled_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/walks/style_sets.h"
#include "tests/engine/plotting/fake_driver.h"

namespace {

using namespace engine;
using plotting_test::FakeDriver;

// Runs drawStyledItem against a fake driver that records the vectors, pens, texts and parameters
// it receives. The plot globals are shared, so they are saved, blanked for the test and restored
// afterwards.
struct StyledItems : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plot.reset(newPlotContext());
    plot->mode = kDeviceModeDriver;
    plot->driver = driver;
    plot->windowWalk = 0;
  }
  void TearDown() override {
    freeStyleSet(&styles);
    freeStyleRulePool();
    plotGlobals() = saved;
  }
  // Draws one line of the given type and returns how many vectors it added. The driver keeps its
  // records across calls, so the count before is subtracted. A result of 0 from drawStyledItem
  // means the item was dealt with, even when nothing was drawn, and the helper does not free it.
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
  // The driver receives the pen times ten: pen 1 arrives as 10, and pen 7 below as 70.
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
  // The unknown kind came back as the result, so the item is still the test's to free. Its real
  // kind is restored first, so that it is freed as the line it was allocated as.
  l->kind = ItemKind::Line;
  Item* item = l;
  freeItem(&item);
}

TEST_F(StyledItems, PrinterPlotsTakeWidthAndTextFontAsDriverParameters) {
  styles = newNamedStyleSet("T");
  addStyleRule(styles, "", 3, 7, 0, 0.5f, 0);
  plotGlobals().printerPlot = 1;
  EXPECT_EQ(draw(3), 1u);
  // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
  ASSERT_FALSE(driver->floatsSet.empty());
  // The rule's width goes out as parameter 1007. Values such as 0.5, 1.5 and 0.25 are exact in
  // binary, so float and double compare equal.
  EXPECT_EQ(driver->floatsSet.back(), std::make_pair(1007, 0.5));

  auto* text = newItemOf<TextItem>();
  text->typeCode = 20;
  text->placement.size = 5.0f;
  text->widthScale = 1.5f;
  text->expand = 0.25f;
  packStdString("AB", &text->text);
  drawStyledItem(nullptr, nullptr, plot.get(), ClipRecord{}, false, nullptr, text, nullptr, 0, nullptr);
  // Without a font the face is empty: the driver draws the stroke font.
  ASSERT_EQ(driver->textsSet.size(), 1u);
  EXPECT_EQ(driver->textsSet[0], std::make_pair(1020, std::string()));
  // Number 1020 is used twice, as a text parameter for the face and as a float parameter for the
  // width scale. The floats are searched for, so their order does not matter.
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1020, 1.5)),
            driver->floatsSet.end());
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1021, 0.25)),
            driver->floatsSet.end());
  EXPECT_EQ(driver->texts, std::vector<std::string>{"AB"});
}

}  // namespace
