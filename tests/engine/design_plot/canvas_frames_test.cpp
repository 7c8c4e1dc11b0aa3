// The parts of a canvas on the screen: the background contrast rule, the
// frame and tab boxes, the order and colours of fills, frames and tabs, and
// the item plotter drawing them under the items of a canvas's root.
#include "engine/base/engine_status.h"
#include "engine/design_plot/canvas_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/section_cursor.h"
#include "engine/variables/variable_access.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace canvas_frames_test {

TEST(ContrastWithBackground, LightBackgroundsKeepEveryColourAndDarkOnesMoveGreysAndPaleColours) {
  struct Case {
    pal::COLORREF background, colour, expected;
  };
  const Case cases[] = {
      {0xFFFFFF, 0x808080, 0x808080},  // a light background changes nothing
      {0xC0C0C0, 0xFAF0F0, 0xFAF0F0},
      {0x000000, 0x808080, 0x818181},
      {0x000000, 0xFFFFFF, 0x1C1C1C},
      {0x000000, 0x0000FF, 0x0000FF},  // saturated colours stay
      {0x000000, 0xFF9933, 0xFF9933},
      // A mid-grey background and a pale colour (spread 30..79): moved by
      // |bg + (3 lo - 765) / 5| - lo.
      {0x646464, 0xFFD2FF, 0x764976},
      // A dark background and a colour of spread 80..120: moved by
      // bg - lo + 100.
      {0x282828, 0x6496C8, 0x8CBEF0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(contrastWithBackgroundOf(c.colour, c.background), c.expected)
        << std::hex << c.colour << " on " << c.background;
}

TEST(PartFrameBoxes, AFrameGrowsByFivePixelsToAtLeastThirtyAndTheTabSitsOnIt) {
  testing::TreeWorkspace t;
  t.workspace.partCount = 2;
  t.workspace.parts[1].box = BoundingBox{0.0f, 100.0f, 0.0f, 50.0f};
  t.workspace.parts[1].boxStale = 0;
  t.workspace.parts[2].box = BoundingBox{10.0f, 11.0f, 10.0f, 11.0f};
  t.workspace.parts[2].boxStale = 0;
  BoundingBox frame, tab;
  ASSERT_TRUE(partFrameBoxes(&t.workspace, 1, identityTransform(), &frame, &tab));
  EXPECT_NEAR(frame.xmin, -1.45f, testkit::kComputedTolerance);
  EXPECT_NEAR(frame.xmax, 101.45f, testkit::kComputedTolerance);
  EXPECT_NEAR(tab.ymin, frame.ymax, 1e-6f);
  EXPECT_NEAR(tab.ymax - tab.ymin, 5.8f, testkit::kComputedTolerance);
  EXPECT_EQ(tab.xmin, frame.xmin);
  ASSERT_TRUE(partFrameBoxes(&t.workspace, 2, identityTransform(), &frame, &tab));
  EXPECT_NEAR(frame.xmax - frame.xmin, 8.7f, testkit::kComputedTolerance);  // 30 pixels of 0.29
  EXPECT_NEAR(0.5f * (frame.xmin + frame.xmax), 10.5f, testkit::kComputedTolerance);
  EXPECT_FALSE(partFrameBoxes(&t.workspace, 3, identityTransform(), &frame, &tab));
}

class CanvasFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    background = displayBackground().background;
    setDisplayBackground(0xFFFFFF);
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    view->displayHeight = 400;
    surface = std::make_shared<CScreenPlot>(&dc);
    view->plot = newPlotContext(surface);
    view->plot->clipBox = view->plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
    ws().mode = 1;
    ws().partCount = 3;
    setPart(1, BoundingBox{10.0f, 30.0f, 10.0f, 30.0f});
    setPart(2, BoundingBox{50.0f, 70.0f, 10.0f, 30.0f});
    setPart(3, BoundingBox{10.0f, 30.0f, 50.0f, 70.0f});
    ws().currentPartNumber = 2;
  }
  void TearDown() override {
    plotGlobals() = saved;
    setDisplayBackground(background);
  }
  EngineContext& ws() { return t.workspace; }
  template <class T>
  void setVariable(const std::string& name, T value) {
    VariableWorkspace* vars = &ws().variables.store;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    if constexpr (std::is_same_v<T, float>)
      setNumberVariable(vars, engine::engineStatus().statusCode, name, value);
    else
      setStringVariable(vars, engine::engineStatus().statusCode, name, value);
  }
  void setPart(int n, const BoundingBox& box) {
    ws().parts[static_cast<size_t>(n)].box = box;
    ws().parts[static_cast<size_t>(n)].boxStale = 0;
  }
  // The colours of the rectangles filled, in order.
  std::vector<std::string> fills() const {
    std::vector<std::string> out;
    for (const std::string& call : dc.calls)
      if (call.rfind("FillRect", 0) == 0) out.push_back(call.substr(call.find("colour=") + 7));
    return out;
  }
  testing::StatusGuard guard;
  PlotGlobals saved;
  pal::COLORREF background = 0;
  testing::TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  pal::RecordingDc dc{400, 400};
  ScreenPlotRef surface;
};

TEST_F(CanvasFrames, PartsAreFilledCurrentLastThenFramedAndTheSelectedPartComesLastInPink) {
  PartsDisplayOptions options;
  options.fillMode = 1;
  options.frameKind = 2;
  ws().selectedPart = 3;
  ASSERT_TRUE(drawCanvasPartFrames(surface.get(), &ws(), view.get(), identityTransform(),
                                   view->plot->clipBox, options, true, false));
  const std::vector<std::string> f = fills();
  // Fills: part 1 (colour 4), the current part 2 (the background); tabs of
  // 1 and then 2, each its sheet colour and then its frame colour; last the
  // selected part 3: light pink, then its tab.
  ASSERT_EQ(f.size(), 2u + 4u + 1u + 2u);
  EXPECT_EQ(f[0], "0xfaf0f0");
  EXPECT_EQ(f[1], "0xffffff");
  EXPECT_EQ(f[2], "0x0073ff");  // an ordinary part's sheet colour
  EXPECT_EQ(f[3], "0x808080");  // part 1's frame colour: colour 2
  EXPECT_EQ(f[5], "0xff9933");  // the current part's frame colour: colour 1
  EXPECT_EQ(f[6], "0xffe3ff");
  EXPECT_EQ(f[8], "0xff69ff");
  // The selected part's frame is pink; the others are full frames in their
  // tab colours.
  bool pinkFrame = false;
  for (const std::string& call : dc.calls)
    if (call.find("pen") != std::string::npos && call.find("width=2 colour=0xff69ff") != std::string::npos)
      pinkFrame = true;
  EXPECT_TRUE(pinkFrame);
  EXPECT_EQ(plotGlobals().penColourLocked, 0);
  EXPECT_EQ(dc.count("TextOutW"), 0) << "parts without names have empty tabs";

  // A named part with three copies: its name and "x3" on its tab.
  setVariable("STDR.P1.NAME$", "Lid");
  setVariable("STDR.P1.NCOPY", 3.0f);
  dc.clear();
  drawCanvasPartFrames(surface.get(), &ws(), view.get(), identityTransform(), view->plot->clipBox, options, true,
                       false);
  EXPECT_EQ(dc.count("TextOutW"), 2);

  dc.clear();
  EXPECT_TRUE(drawCanvasPartFrames(surface.get(), &ws(), view.get(), identityTransform(), view->plot->clipBox,
                                   options, true, true));
  EXPECT_TRUE(dc.calls.empty()) << "with skip nothing is drawn";
  EXPECT_FALSE(drawCanvasPartFrames(surface.get(), &ws(), nullptr, identityTransform(), view->plot->clipBox,
                                    options, true, false));
}

TEST_F(CanvasFrames, FillModeTwoFillsTheVisibleAreaFirstAndDeletedPartsAreLeftOut) {
  PartsDisplayOptions options;
  options.fillMode = 2;
  ws().parts[1].deletedCache = 1;
  ASSERT_TRUE(drawCanvasPartFrames(surface.get(), &ws(), view.get(), identityTransform(), view->plot->clipBox,
                                   options, false, false));
  const std::vector<std::string> f = fills();
  // The whole area in colour 4, then only the current part's fill (the
  // background); no tabs without frames.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], "0xfaf0f0");
  EXPECT_EQ(f[1], "0xffffff");
}

TEST_F(CanvasFrames, TheItemPlotterDrawsThemUnderTheItemsOfTheCanvasRootOnly) {
  view->display1.partFrameMode = 1;
  view->display1.partFrameStyle = 1;
  ItemFilter filter;
  initItemFilter(&filter);
  SectionCursor cursor;
  cursor.workspace = &ws();
  cursor.section = ws().root;
  ItemPlotRequest r;
  r.cursor = &cursor;
  r.filter = &filter;
  r.placement = identityTransform();
  r.settings = &view->display1;
  plotItems(&ws(), view.get(), view->plot, r);
  const size_t atRoot = fills().size();
  EXPECT_GE(atRoot, 3u);

  dc.clear();
  r.partOnly = true;  // the walk keeps to the current part: no frames
  plotItems(&ws(), view.get(), view->plot, r);
  EXPECT_TRUE(fills().empty());

  dc.clear();
  r.partOnly = false;
  ws().mode = 0;  // not a canvas
  plotItems(&ws(), view.get(), view->plot, r);
  EXPECT_TRUE(fills().empty());
  resetItemFilter(&filter);
}

}  // namespace canvas_frames_test
}  // namespace
}  // namespace engine
