// The view plot and the item plotter around the item loop: the window node
// of the filter, the windowed walk, the global switches a plot leaves, the
// ITEMREF list, error routing by output, marks, and plot extents.
#include "engine/design_plot/view_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/view_pictures.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/drawing/line_types.h"
#include "engine/parser/parser_state.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "pal/gdi/recording_dc.h"
#include "platform/status_codes.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace view_plot_test {

using testing::StatusGuard;
using testing::TreeWorkspace;

// A straight line item from a to b.

class ViewPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    clearCommandState(engineGlobals());
    initEngineView(view.get());
    view->displayWidth = view->displayHeight = 100;
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
    initItemFilter(&filter);
    t.add(testkit::line({10, 10}, {90, 10}, {.type = 0, .number = 100}));
    t.add(testkit::line({10, 90}, {90, 90}, {.type = 0, .number = 200}));
  }
  void TearDown() override {
    resetItemFilter(&filter);
    clearCommandState(engineGlobals());
    plotGlobals() = saved;
    optimisedPlot() = 0;
  }
  ViewPlotRequest request(bool commandMode = true) {
    ViewPlotRequest r;
    r.cursor = &t.workspace.currentSection;
    r.filter = &filter;
    r.commandMode = commandMode;
    r.settings = &view->display1;
    return r;
  }
  BoundingBox window() const {
    const auto& w = filter.windows->window;
    return BoundingBox{w[0], w[1], w[2], w[3]};
  }
  StatusGuard guard;
  PlotGlobals saved;
  TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{100, 100};
  std::unique_ptr<PlotContext> plot;
  ItemFilter filter;
};

void expectBox(const BoundingBox& box, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_FLOAT_EQ(box.xmin, xmin);
  EXPECT_FLOAT_EQ(box.xmax, xmax);
  EXPECT_FLOAT_EQ(box.ymin, ymin);
  EXPECT_FLOAT_EQ(box.ymax, ymax);
}

TEST_F(ViewPlot, APictureNarrowsTheWindowNodeWhileTheScreenReplacesIt) {
  plotGlobals().plotDevice = kPlotDevicePng;
  ViewPlotRequest r = request();
  r.placement.ox = 0.0f;
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), r), 4);  // the root's SECTION and END, two lines
  ASSERT_NE(filter.windows, nullptr);
  EXPECT_EQ(filter.windows->category, kCatWindow);
  expectBox(window(), 0, 100, 0, 100);
  plot->viewBox = BoundingBox{50.0f, 150.0f, -20.0f, 60.0f};
  plotViewContents(view.get(), plot.get(), r);
  expectBox(window(), 50, 100, 0, 60);  // the intersection of both windows

  plotGlobals().plotDevice = kPlotDeviceScreen;
  plot->viewBox = BoundingBox{-10.0f, 30.0f, -20.0f, 20.0f};
  plotViewContents(view.get(), plot.get(), request(false));
  expectBox(window(), -10, 30, -20, 20);  // replaced on the screen
  EXPECT_TRUE(filter.windows->nextRange == nullptr);
}

TEST_F(ViewPlot, TheWindowIsInSectionCoordinatesAndTheClipBoxStaysTheDevices) {
  plotGlobals().plotDevice = kPlotDevicePng;
  ViewPlotRequest r = request();
  r.placement = Transform2D{10.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f};  // x2, shifted by 10
  plotViewContents(view.get(), plot.get(), r);
  expectBox(window(), -5, 45, 0, 50);
  expectBox(plot->clipBox, 0, 100, 0, 100);
  expectBox(plot->viewBox, 0, 100, 0, 100);
}

TEST_F(ViewPlot, WithTilesTheCallersClipBoxStaysAndTheWalkIsWindowed) {
  plotGlobals().plotDevice = kPlotDevicePng;
  plotGlobals().tileOption = 1;
  plot->viewBox = BoundingBox{0.0f, 50.0f, 0.0f, 50.0f};
  RangeNode* node = newRangeNode();
  node->category = kCatWindow;
  node->window = {0.0f, 20.0f, 0.0f, 20.0f};
  filter.windows = node;
  // Only what meets the window is walked: the line at y = 90 is not.
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), request()), 3);
  expectBox(plot->clipBox, 0.0f, 20.005f, 0.0f, 20.005f);  // narrowed by the window, widened by 0.005
}

TEST_F(ViewPlot, ADesignReachingFarBeyondTheViewIsWalkedThroughTheWindow) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  t.add(testkit::line({5000, 50}, {5100, 50}, {.type = 0, .number = 300}));
  refreshWorkspaceBoxes(&t.workspace);
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), request(false)), 4);  // the far line is not visited
  plot->viewBox = BoundingBox{0.0f, 1000.0f, 0.0f, 1000.0f};                 // within eight view widths
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), request(false)), 5);
}

TEST_F(ViewPlot, OptimisedPlottingEndsWithADevicePlot) {
  plotGlobals().plotDevice = kPlotDeviceDriver;
  plot->mode = kDeviceModeDriver;  // no driver answers: nothing is drawn
  recordOptionParameter(engineGlobals(), kOptionOptional);
  optimisedPlot() = 1;
  plotViewContents(view.get(), plot.get(), request());
  EXPECT_EQ(optimisedPlot(), 0);
  EXPECT_EQ(plotGlobals().penColourLocked, 0);
}

TEST_F(ViewPlot, TheItemRefListIsReleasedInCommandModeEvenWhenNothingIsDrawn) {
  plotGlobals().plotDevice = kPlotDevicePng;
  ItemListEntry* list = newItemListEntryFor(t.workspace.currentSection, 100);
  ViewPlotRequest r = request();
  r.itemList = &list;
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), r), 3);  // only the listed line, in its section bracket
  EXPECT_EQ(list, nullptr);

  list = newItemListEntryFor(t.workspace.currentSection, 100);
  engineStatus().statusCode.set(status::UPLINI);
  dc.clear();
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), r), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "UPLINI");  // the status on entry stays
  EXPECT_EQ(dc.count("Polyline"), 0);
}

TEST_F(ViewPlot, OriginMarksAreDrawnUnlessTheCommandUpdatesOrTheFilterSaysNone) {
  plotGlobals().plotDevice = kPlotDevicePng;
  view->display1.showOriginMark = 1;
  ViewPlotRequest r = request();
  r.cursor = nullptr;  // no section: only marks are drawn
  r.placement.ox = r.placement.oy = 50.0f;
  plotViewContents(view.get(), plot.get(), r);
  const int drawn = dc.count("Polyline");
  EXPECT_GE(drawn, 2);  // two circles
  dc.clear();
  recordOptionParameter(engineGlobals(), kOptionUpdate);
  plotViewContents(view.get(), plot.get(), r);
  EXPECT_EQ(dc.count("Polyline"), 0);
  clearCommandState(engineGlobals());
  filter.classMode = 1;
  plotViewContents(view.get(), plot.get(), r);
  EXPECT_EQ(dc.count("Polyline"), 0);
}

TEST_F(ViewPlot, AScreenPlotMovesAWalkErrorAsideAndAPictureKeepsIt) {
  // An external section that shows its own workspace again: the walk stops
  // with "RECINC" when it meets it inside itself.
  ItemTreeNode* self = t.addSection("SELF", 300);
  testing::makeExternal(self, &t.workspace, identityTransform());
  ItemPlotRequest r;
  r.cursor = &t.workspace.currentSection;
  r.settings = &view->display1;

  plotGlobals().plotDevice = kPlotDeviceScreen;
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(engineStatus().pendingStatusCode.trimmed(), "RECINC");

  StatusGuard::clear();
  plotGlobals().plotDevice = kPlotDevicePng;
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "RECINC");
  EXPECT_TRUE(engineStatus().pendingStatusCode.isBlank());
  // The section is an ordinary one again before the workspace goes.
  freeSectionRef(self->record->ref);
  self->record->ref = nullptr;
  self->kind = kSectionNode;
  --t.workspace.useCount;
}

TEST_F(ViewPlot, APlotDuringSaveRunsAsPlot) {
  plotGlobals().plotDevice = kPlotDevicePng;
  parserState().commandCode = kSaveCommandCode;
  plotViewContents(view.get(), plot.get(), request());
  EXPECT_EQ(parserState().commandCode, kPlotCommandCode);
  parserState().commandCode = kNoCommand;
}

TEST_F(ViewPlot, AScanThatCannotStartDrawsNothingAndLeavesNoStatus) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  SectionCursor nowhere;
  ItemPlotRequest r;
  r.cursor = &nowhere;
  EXPECT_EQ(plotItems(&t.workspace, view.get(), plot.get(), r), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_TRUE(engineStatus().pendingStatusCode.isBlank());
}

TEST_F(ViewPlot, PlotExtentsComeFromTheItemsOrTheStoredBox) {
  TreeWorkspace marks;
  auto* con = newItemOf<ConItem>();
  con->number = 100;
  con->point = {500, 500};
  con->vector = {1, 0};
  marks.add(con);
  auto* mask = newItemOf<MaskItem>();
  mask->number = 200;
  marks.add(mask);
  BoundingBox box{1, 2, 3, 4};
  plotExtentsBox(marks.workspace.currentSection, nullptr, true, identityTransform(), &box);
  EXPECT_TRUE(boxIsVoid(box));  // nothing with an extent: the empty box, still empty

  Transform2D twice = identityTransform();
  twice.a = twice.d = 2.0f;
  plotExtentsBox(t.workspace.currentSection, nullptr, true, twice, &box);
  expectBox(box, 20, 180, 20, 180);

  ItemTreeNode* clip = t.addSection("CLIP", 300);
  clip->record->sectionClass = 992;
  t.add(testkit::line({-40, -40}, {-30, -30}, {.type = 0, .number = 100}), clip);
  refreshWorkspaceBoxes(&t.workspace);
  plotExtentsBox(t.workspace.currentSection, nullptr, true, identityTransform(), &box);
  expectBox(box, -40, 90, -40, 90);  // the clip group adds its own box

  plotExtentsBox(t.workspace.currentSection, nullptr, false, twice, &box);
  expectBox(box, -80, 180, -80, 180);  // the stored box of the section
}

// The item numbers the filter selects in the section (a view's shown
// layers) bound the extents as they bound the plot: an item outside them is
// neither drawn nor counted.
TEST_F(ViewPlot, PlotExtentsTakeOnlyTheItemsTheFiltersItemNumbersSelect) {
  appendToRangeChain(&filter.categories, newCategoryRange(kCatItems, 200, 200));
  BoundingBox box{};
  plotExtentsBox(t.workspace.currentSection, &filter, true, identityTransform(), &box);
  expectBox(box, 10, 90, 90, 90);
  EXPECT_EQ(plotViewContents(view.get(), plot.get(), request(false)), 3);  // SECTION, END and the one line
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace view_plot_test {

TEST_F(ViewPlot, TheViewOriginIsDrawnAtTheUserOriginAndRemembered) {
  plotGlobals().plotDevice = kPlotDevicePng;
  view->plotState.position = Point2D{50.0f, 40.0f};
  view->plotState.direction = 0.0f;
  plotViewContents(view.get(), plot.get(), request());
  const int itemsOnly = dc.count("Polyline") + dc.count("LineTo");
  dc.clear();
  view->display1.showViewOrigin = 1;
  plotViewContents(view.get(), plot.get(), request());
  EXPECT_GT(dc.count("Polyline") + dc.count("LineTo"), itemsOnly);
  EXPECT_FLOAT_EQ(view->display1.lastOriginPoint.x, 50.0f);
  EXPECT_FLOAT_EQ(view->display1.lastOriginPoint.y, 40.0f);
  EXPECT_FLOAT_EQ(view->display1.lastOriginAngle, 0.0f);

  // A view that asked for a refresh lets its marker redraw itself once; a
  // scan over special lists draws no origin.
  struct Case {
    uint8_t refresh;
    uint8_t special;
  } const cases[] = {{1, 0}, {0, 1}};
  for (const Case& c : cases) {
    dc.clear();
    view->plotState.refreshOrigin = c.refresh;
    view->display1.specialScan = c.special;
    ViewPlotRequest r = request();
    r.cursor = nullptr;  // only the marks
    plotViewContents(view.get(), plot.get(), r);
    EXPECT_EQ(dc.count("Polyline") + dc.count("LineTo"), 0);
    EXPECT_EQ(view->plotState.refreshOrigin, 0);
  }
}

TEST_F(ViewPlot, AViewPictureIsDrawnOnTheOffscreenSurface) {
  OffscreenImageTarget target;
  OffscreenPlotRef surface = createOffscreenSurface(64, 64, kFinishKeepBitmap, target, 0x00FFFFFF,
                                                    engine::engineStatus().statusCode);
  ASSERT_TRUE(surface);
  Transform2D placement = identityTransform();
  ASSERT_TRUE(plotViewToSurface(&t.workspace, view.get(), t.workspace.currentSection, &filter, placement,
                                BoundingBox{0, 100, 0, 100}, 64, 64, kFinishPngFile, 80, 0.0f, false, target, surface));
  // The two lines (y 10 and y 90, x 10..90) leave dark pixels in two rows.
  int dark = 0;
  std::set<int> rows;
  for (int y = 0; y < 64; ++y) {
    const uint8_t* row = surface->bits().data() + surface->stride() * static_cast<size_t>(y);
    for (int x = 0; x < 64; ++x) {
      if (row[3 * x] + row[3 * x + 1] + row[3 * x + 2] < 3 * 200) {
        ++dark;
        rows.insert(y);
      }
    }
  }
  EXPECT_GT(dark, 80);
  EXPECT_LE(rows.size(), 6u);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace view_plot_test {

TEST_F(ViewPlot, AWindowedPlotUnderAScaledPlacementKeepsConstructionLinesInTheWindow) {
  plotGlobals().plotDevice = kPlotDevicePng;
  auto* con = newItemOf<ConItem>();
  con->number = 300;
  con->point = Point2D{50.0f, 80.0f};  // a horizontal line at y 80: y 40 in the plot
  con->vector = Point2D{1.0f, 0.0f};
  t.add(con);
  RangeNode* window = newRangeNode();
  window->category = kCatWindow;
  window->nextCategory = window->nextRange = nullptr;
  window->window = {0.0f, 100.0f, 0.0f, 100.0f};
  filter.windows = window;
  plot->clipBox = plot->viewBox;
  auto drawnWith = [&](bool showConstruction) {
    filter.construction = showConstruction ? 1 : 0;
    dc.clear();
    ItemPlotRequest r;
    r.cursor = &t.workspace.currentSection;
    r.filter = &filter;
    r.placement = Transform2D{0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f};
    r.windowed = true;
    r.settings = &view->display1;
    plotItems(&t.workspace, view.get(), plot.get(), r);
    return dc.count("Polyline") + dc.count("LineTo");
  };
  EXPECT_GT(drawnWith(true), drawnWith(false));
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace view_plot_test {

TEST_F(ViewPlot, SetAsideItemsArePlottedAsATemporarySectionAndConsumed) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  plot->clipBox = plot->viewBox;
  Item* list = testkit::line({10, 50}, {90, 50}, {.type = 0, .number = 500});
  appendItem(&list, testkit::line({50, 10}, {50, 90},
                                  {.type = 0, .number = 500}));  // the same number: renumbered in the section
  plotSetAsideItems(&t.workspace, view.get(), plot.get(), &list);
  plot->surface->Flush();
  EXPECT_EQ(list, nullptr);
  EXPECT_GE(dc.count("Polyline") + dc.count("LineTo"), 2);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace view_plot_test {

// With the style table in use, a plot starts its style entries empty: the
// lists they held are let go, not freed (a settings copy shares them with
// the record it was copied from, which frees them itself).
TEST_F(ViewPlot, APlotUsingTheStyleTableStartsItsEntriesEmpty) {
  plotGlobals().plotDevice = kPlotDevicePng;
  DisplaySettings settings;
  constructDisplaySettings(&settings);
  settings.count = 2;
  ItemPtr owned[2] = {ItemPtr(testkit::line({0, 0}, {1, 1}, {.type = 0, .number = 1})),
                      ItemPtr(testkit::line({0, 0}, {2, 2}, {.type = 0, .number = 2}))};
  for (int k = 0; k < 2; ++k) settings.entries[static_cast<size_t>(k)].pointer = owned[k].get();
  ItemPlotRequest r;
  r.cursor = &t.workspace.currentSection;
  r.settings = &settings;
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_EQ(settings.entries[0].pointer, owned[0].get()) << "not in use: left alone";
  settings.useStyleTable = 1;
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_EQ(settings.entries[0].pointer, nullptr);
  EXPECT_EQ(settings.entries[1].pointer, nullptr);
  releaseDisplaySettings(&settings);
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace view_plot_test {

// The fills, and the lines drawn after the last fill (the items).
struct FillOrder {
  int fills = 0;
  int linesAfterFills = 0;
};
FillOrder fillOrder(const pal::RecordingDc& dc) {
  FillOrder order;
  for (const std::string& call : dc.calls) {
    if (call.rfind("Polyline", 0) == 0 || call.rfind("LineTo", 0) == 0) ++order.linesAfterFills;
    if (call.rfind("FillPath", 0) == 0) {
      ++order.fills;
      order.linesAfterFills = 0;
    }
  }
  return order;
}

TEST_F(ViewPlot, TheViewsMarkersAndStrippingAreasAreFilledUnderTheItemsOnTheScreen) {
  t.workspace.mode = 3;  // a sheet layout keeps its stripping areas
  ViewMarkerEntry marker;
  marker.kind = 22;
  marker.items.reset(testkit::line({20, 20}, {80, 20}, {.type = 0, .number = 100}));
  view->dieOverlays.markers.push_back(std::move(marker));
  StrippingArea area;
  Item* outline = nullptr;
  const Point2D c[4] = {{30, 30}, {70, 30}, {70, 70}, {30, 70}};
  for (int k = 0; k < 4; ++k)
    appendItem(&outline, testkit::line(c[k], c[(k + 1) % 4], {.type = 0, .number = 100}));
  area.outline.reset(outline);
  area.box = BoundingBox{30, 70, 30, 70};
  area.colour = 0x00FF00;
  view->dieOverlays.strippingAreas.push_back(std::move(area));
  view->display1.showStripping = 1;
  plotGlobals().plotDevice = kPlotDeviceScreen;
  ItemPlotRequest r;
  r.cursor = &t.workspace.currentSection;
  r.settings = &view->display1;
  plot->clipBox = plot->viewBox;
  EXPECT_GT(plotItems(&t.workspace, view.get(), plot.get(), r), 0);
  plot->surface->Flush();
  FillOrder order = fillOrder(dc);
  EXPECT_EQ(order.fills, 4);  // each overlay draws its first fill twice
  EXPECT_GT(order.linesAfterFills, 0);  // the items over them

  // Neither in a second pass nor in simplified drawing.
  dc.clear();
  r.secondPass = true;
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_EQ(fillOrder(dc).fills, 0);
  dc.clear();
  r.secondPass = false;
  plotGlobals().lockedDraw = 1;
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_EQ(fillOrder(dc).fills, 0);
  plotGlobals().lockedDraw = 0;

  // Outside a sheet layout the stripping areas are not kept.
  t.workspace.mode = 0;
  dc.clear();
  plotItems(&t.workspace, view.get(), plot.get(), r);
  EXPECT_TRUE(view->dieOverlays.strippingAreas.empty());
  EXPECT_EQ(fillOrder(dc).fills, 2);  // the marker alone
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace view_plot_test {

// Full circles of radius 1e7 and 1e8 (a damaged design's) in a user
// perforation type, cut 10 and gap 5, whose tops run through a window of
// 100 x 100 mm at about y = 50: the plot ends after a bounded number of
// device calls however long the circle, and at 1e7 the window shows the
// perforation along the whole row. (Single precision places the points of
// such circles only to a few millimetres: at 1e7 the cuts come out 8 to 12
// long; at 1e8 little of them can be placed.)
TEST_F(ViewPlot, AHugeArcInAPerforationTypeIsPerforatedWhereTheWindowShowsIt) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  view->displayWidth = view->displayHeight = 400;
  plot->clipBox = plot->viewBox;
  plot->windowWalk = 1;
  testkit::setLineTypeCount(&t.workspace, 1);
  for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
           {"TCODE", 41.0f}, {"GENTP", 1.0f}, {"CUT", 10.0f}, {"GAP", 5.0f}, {"LAND", 0.0f}, {"LANEND", 1.0f},
           {"GAPTP", 0.0f}, {"BASETP", 1.0f}})
    ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, 1, name, value));
  ASSERT_TRUE(testkit::setLineTypeText(&t.workspace, 1, "NAME$", "Perf"));
  loadLineTypeTable(&t.workspace);
  auto* arc = newItemOf<LineItem>();
  arc->typeCode = 41;
  arc->number = 300;
  t.add(arc);
  StyleSet* styles = newNamedStyleSet("Perf");  // user types in pen 10101: expanded
  view->display1.plotStyles = styles;
  for (float radius : {1e7f, 1e8f}) {
    SCOPED_TRACE(radius);
    const float centreY = 50.0f - radius;
    arc->geometry.start = arc->geometry.end = Point2D{50.0f, centreY + radius};
    arc->geometry.centre = Point2D{50.0f, centreY};
    arc->geometry.radius = arc->geometry.start.y - centreY;
    arc->geometry.sweep = float(2 * M_PI);
    arc->geometry.length = float(2 * M_PI * double(arc->geometry.radius));
    dc = pal::RecordingDc{400, 400};
    ItemPlotRequest r;
    r.cursor = &t.workspace.currentSection;
    r.settings = &view->display1;
    plotItems(&t.workspace, view.get(), plot.get(), r);
    EXPECT_LT(dc.calls.size(), 20000u);
    if (radius > 1e7f) continue;
    // The pieces on the circle's row (400 - trunc(y / 0.29 + 0.5)), in
    // order across the window's 100 mm (345 pixels): each a cut (a line
    // of the circle drawn whole would be one piece across the window),
    // with no stretch of the row left bare for more than 8 mm.
    const int row = 400 - int(arc->geometry.start.y / 0.29f + 0.5f);
    std::vector<std::pair<int, int>> cuts;
    for (const std::string& call : dc.calls) {
      if (call.rfind("Polyline ", 0) != 0) continue;
      std::istringstream points(call.substr(9));
      int xmin = 1 << 30, xmax = -(1 << 30), x = 0, y = 0;
      char comma = 0;
      bool onRow = true;
      while (points >> x >> comma >> y) {
        onRow = onRow && std::abs(y - row) <= 1;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
      }
      if (onRow && xmax >= 0 && xmin <= 345) cuts.push_back({xmin, xmax});
    }
    std::sort(cuts.begin(), cuts.end());
    ASSERT_GE(cuts.size(), 6u);
    int reached = 0;
    for (const auto& [from, to] : cuts) {
      EXPECT_LE(to - from, 100) << "a piece from " << from << " to " << to;
      EXPECT_LE(from - reached, 28) << "bare before " << from;
      reached = std::max(reached, to);
    }
    EXPECT_GE(reached, 345);
  }
  view->display1.plotStyles = nullptr;
  freeStyleSet(&styles);
  freeStyleRulePool();
}

}  // namespace view_plot_test
}  // namespace
}  // namespace engine
