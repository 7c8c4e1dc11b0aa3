// Items of each kind drawn onto a recording plot driver.
#include "engine/plot_output/item_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/file_window_frame.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/plot_output/fake_driver.h"

namespace {
namespace item_output_test {

using namespace engine;
using plotting_test::FakeDriver;

// Sets up a driver plot, mode 2, outside a window walk and with a clip box of 50 by 50. The plot
// globals start from their defaults, so a flag such as lockedDraw or printerPlot is on only where
// a test sets it.
struct ItemOutput : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plot.reset(newPlotContext());
    plot->mode = 2;
    plot->driver = plotting_test::handleOn(*driver);
    plot->windowWalk = 0;
    plot->clipBox = BoundingBox{0.0f, 50.0f, 0.0f, 50.0f};
  }
  void TearDown() override { plotGlobals() = saved; }
  // Looks for the exact pair anywhere among the integer settings. It shows that a bracket was
  // opened or closed, not in which order.
  bool bracketed(int32_t number, int32_t value) const {
    return std::find(driver->intsSet.begin(), driver->intsSet.end(), std::make_pair(number, value)) !=
           driver->intsSet.end();
  }
  PlotGlobals saved;
  // Declared before the plot because members are destroyed in reverse order: the plot with its
  // handle goes first, while the driver it points to still exists.
  std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
  std::unique_ptr<PlotContext> plot;
};

TEST_F(ItemOutput, LinesAreDrawnWholeOrCutToTheClipBox) {
  EXPECT_EQ(drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false,
                           testkit::line({-10, 10}, {80, 10}, 0), 5, nullptr),
            0);
  ASSERT_EQ(driver->vectors.size(), 1u);
  EXPECT_FLOAT_EQ(driver->vectors[0].start.x, -10.0f);
  // The drawing mode becomes the tens of the pen and the dash its last digit, so mode 5 with a
  // solid line gives 50.
  EXPECT_EQ(driver->pens[0], 50);
  drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, true, testkit::line({-10, 10}, {80, 10}, 0), 5,
                 nullptr);
  ASSERT_EQ(driver->vectors.size(), 2u);
  // Only the clip flag differs from the first call. The line from -10 to 80 is now cut to the box
  // edges at 0 and 50.
  EXPECT_NEAR(driver->vectors[1].start.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(driver->vectors[1].end.x, 50.0f, testkit::kComputedTolerance);
}

TEST_F(ItemOutput, ConstructionItemsOnlyInAWindowWalk) {
  auto con = [] {
    auto* c = newItemOf<ConItem>();
    // The point and direction describe an endless horizontal line through y = 20. When drawn it
    // has to be bounded, so it reaches from 0 to 50, the width of the clip box, even with the clip
    // flag off.
    c->point = Point2D{20, 20};
    c->vector = Point2D{1, 0};
    return c;
  };
  drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, con(), 5, nullptr);
  EXPECT_TRUE(driver->vectors.empty());
  plot->windowWalk = 1;
  drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, con(), 5, nullptr);
  ASSERT_EQ(driver->vectors.size(), 1u);  // across the clip box
  EXPECT_NEAR(driver->vectors[0].start.x, 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(driver->vectors[0].end.x, 50.0f, testkit::kChainedTolerance);
}

TEST_F(ItemOutput, BeziersAndDroppedKinds) {
  auto* b = newItemOf<BezierItem>();
  b->start = Point2D{0, 0};
  b->control1 = Point2D{1, 0};
  b->control2 = Point2D{2, 0};
  b->end = Point2D{8, 0};
  drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, b, 2, nullptr);
  EXPECT_EQ(driver->vectors.size(), 5u);
  Item* end = nullptr;
  ASSERT_TRUE(newItem(&end, 0));
  // An item of kind 0 is accepted and draws nothing: the result is 0 and the count stays at the
  // five pieces of the curve.
  EXPECT_EQ(drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, end, 2, nullptr), 0);
  EXPECT_EQ(driver->vectors.size(), 5u);
  Item stranger;
  stranger.kind = static_cast<ItemKind>(20);
  // A kind that cannot be drawn returns its own number, so the caller can tell it from the 0 of a
  // handled item.
  EXPECT_EQ(drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, &stranger, 2, nullptr), 20);
}

TEST_F(ItemOutput, ArrowsOnADriverThatFillsAreBracketed) {
  auto arrow = [] {
    auto* a = newItemOf<ArrowItem>();
    a->start = Point2D{5, 5};
    a->end = Point2D{30, 5};
    a->size = 3.0f;
    a->head = 9;  // a filled head style
    return a;
  };
  drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, arrow(), 1, nullptr);
  EXPECT_GE(driver->vectors.size(), 2u);  // shaft and head sides
  EXPECT_FALSE(bracketed(1100, 1));       // the driver does not fill
  // Parameter 1001 answers whether the driver can fill. Only then is setting 1100 switched to 1
  // for the arrow and back to 0 afterwards; left at 1, it would also apply to whatever is drawn
  // next.
  driver->intAnswers[1001] = 1;
  driver->vectors.clear();
  drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, arrow(), 1, nullptr);
  EXPECT_GE(driver->vectors.size(), 2u);
  EXPECT_TRUE(bracketed(1100, 1));
  EXPECT_TRUE(bracketed(1100, 0));
}

TEST_F(ItemOutput, ItemColoursGoToTheDriverAsFractions) {
  // Without a plot there is no driver to receive the colour, so the result is 0, but the pen
  // colour is locked all the same. With a driver plot the result is the colour number, 1003 - 1000
  // = 3.
  EXPECT_EQ(setItemColour(nullptr, nullptr, 1003), 0);
  EXPECT_EQ(plotGlobals().penColourLocked, 1);
  EXPECT_EQ(setItemColour(nullptr, plot.get(), 1003), 3);
  ASSERT_EQ(driver->floatsSet.size(), 4u);
  // One colour is four settings, 1014 to 1017, one for each ink.
  EXPECT_EQ(driver->floatsSet[0].first, 1014);
  EXPECT_EQ(driver->floatsSet[3].first, 1017);
}

TEST_F(ItemOutput, TextAnchorsByDevice) {
  const Point2D driverAnchor = textAnchor(plot.get(), Point2D{10, 10}, 2.0f, 0.0f);
  // On a driver the anchor moves by half the size along x and 0.45 of it along y: 10 + 0.5 × 2 =
  // 11 and 10 + 0.45 × 2 = 10.9.
  EXPECT_FLOAT_EQ(driverAnchor.x, 11.0f);
  EXPECT_FLOAT_EQ(driverAnchor.y, 10.9f);
  plot->mode = 0;
  const Point2D screenAnchor = textAnchor(plot.get(), Point2D{10, 10}, 2.0f, static_cast<float>(M_PI / 2));
  // The screen uses 0.4 and 0.38 of the size, so (0.8, 0.76) before rotation. The quarter turn
  // makes this (-0.76, 0.8), which shows that the shift follows the angle of the text.
  EXPECT_NEAR(screenAnchor.x, 10.0f - 0.76f, testkit::kRoundingTolerance);
  EXPECT_NEAR(screenAnchor.y, 10.8f, testkit::kRoundingTolerance);
}

}  // namespace item_output_test
}  // namespace

namespace {
namespace item_output_test {

// A page window of 40 by 30 with margins 2, 3, 4, 5 (left, right, top,
// bottom) anchored at the centre, and an image drawn simplified.
TEST_F(ItemOutput, FileWindowsDrawTheirFramesAnchorAndLabel) {
  plot->transform = identityTransform();
  auto* page = newItemOf<FileWinItem>();
  page->fileType = 9;
  page->fileNumber = 2;
  page->anchor = 4;
  page->lengths = {2.0f, 3.0f, 4.0f, 5.0f};
  page->start = Point2D{0, 0};
  page->end = Point2D{40, 30};
  EXPECT_EQ(drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, page, 5, nullptr), 0);
  // Outer and inner frames and the anchor cross, in the page mode 17.
  ASSERT_EQ(driver->vectors.size(), 10u);
  // The page is drawn in its own mode 17 instead of the mode 5 passed in, hence pen 170.
  EXPECT_EQ(driver->pens[0], 170);
  // Vectors 0 to 3 are the outer frame, 4 to 7 the inner one and the last two the cross. The inner
  // frame runs from 2 to 40 - 3 = 37 in x and from 5 to 30 - 4 = 26 in y.
  EXPECT_FLOAT_EQ(driver->vectors[4].start.x, 2.0f);
  EXPECT_FLOAT_EQ(driver->vectors[4].start.y, 5.0f);
  EXPECT_FLOAT_EQ(driver->vectors[5].start.x, 37.0f);
  EXPECT_FLOAT_EQ(driver->vectors[6].start.y, 26.0f);
  ASSERT_EQ(driver->texts.size(), 1u);
  EXPECT_EQ(driver->texts[0], "Page 2");

  // Both lists are emptied so that the indexes below count from the image's first vector.
  driver->vectors.clear();
  driver->pens.clear();
  plotGlobals().lockedDraw = 1;
  auto* image = newItemOf<ImageItem>();
  image->corners = {Point2D{10, 10}, Point2D{20, 10}, Point2D{20, 20}, Point2D{10, 20}};
  // The box ends at x = 15, halfway through the image. The top and bottom edges are cut there, the
  // left edge stays whole and the right edge at x = 20 disappears, which leaves three vectors.
  plot->viewBox = BoundingBox{0.0f, 15.0f, 0.0f, 50.0f};
  EXPECT_EQ(drawItemByKind(nullptr, nullptr, plot.get(), ClipRecord{}, false, image, 5, nullptr), 0);
  // The outline in mode 7, cut to the view box: the right edge is outside.
  ASSERT_EQ(driver->vectors.size(), 3u);
  EXPECT_EQ(driver->pens[0], 70);
  EXPECT_FLOAT_EQ(driver->vectors[0].end.x, 15.0f);
}

TEST(FileWindowLabels, NamesByType) {
  EXPECT_STREQ(fileWindowTypeName(6), "Bill of Materials Table");
  EXPECT_STREQ(fileWindowTypeName(7), "Zubo Palletization");
  // A type without a name gives null rather than an empty text, so a caller must test the result
  // before printing it.
  EXPECT_EQ(fileWindowTypeName(11), nullptr);
}

}  // namespace item_output_test
}  // namespace

namespace {
namespace item_output_test {

// A text inside a group of colour 5 prints in that colour's inks.
TEST_F(ItemOutput, TextsInAColourGroupPrintInItsInks) {
  EngineContext* workspace = newWorkspace(engine::engineServices());
  VariableWorkspace* vars = &workspace->variables.store;
  // The stems are defined from the outside in before the values under them. The inks get 20, 40,
  // 60 and 80, percentages that reach the driver divided by 100.
  defineVariable(vars, engine::engineStatus().statusCode, "TYPES.");
  defineVariable(vars, engine::engineStatus().statusCode, "TYPES.C5.");
  const char* inks[] = {"CYAN", "MAGNTA", "YELLOW", "BLACK"};
  for (int i = 0; i < 4; ++i) {
    const std::string name = std::string("TYPES.C5.") + inks[i];
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setNumberVariable(vars, engine::engineStatus().statusCode, name, 20.0f * static_cast<float>(i + 1));
  }
  ItemTreeNode* group = newItemNode();
  group->kind = kSectionNode;
  group->record = newSectionRecord();
  // Class 1005 stands for colour 5, which leads to the variables under "TYPES.C5.". The text finds
  // the group through the section cursor passed to the draw call.
  group->record->sectionClass = 1005;
  group->record->marginMode = 10;
  SectionCursor cursor;
  cursor.section = group;
  plotGlobals().printerPlot = 1;
  auto* text = newItemOf<TextItem>();
  text->placement.size = 2.0f;
  packStdString("A", &text->text);
  EXPECT_EQ(drawItemByKind(workspace, nullptr, plot.get(), ClipRecord{}, false, text, 5, &cursor), 0);
  // The tree and the workspace are released before the checks, since a failing ASSERT leaves the
  // test at once and would skip the release. The checks need only what the driver has recorded.
  freeItemTree(&group);
  releaseWorkspace(workspace);
  freeWorkspaceRecord(&workspace);
  std::vector<std::pair<int32_t, double>> colour;
  // Other numeric settings may be made while a text is drawn, so only the four ink numbers are
  // kept, in the order they were sent.
  for (const auto& f : driver->floatsSet)
    if (f.first >= 1014 && f.first <= 1017) colour.push_back(f);
  ASSERT_EQ(colour.size(), 4u);
  EXPECT_DOUBLE_EQ(colour[0].second, 0.2);
  EXPECT_DOUBLE_EQ(colour[3].second, 0.8);
  ASSERT_EQ(driver->texts.size(), 1u);
}

}  // namespace item_output_test
}  // namespace
