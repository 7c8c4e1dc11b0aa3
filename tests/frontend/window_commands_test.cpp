// WINTITLE and ZOOm typed at the command level.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/transform2d.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_context.h"
#include "frontend/engine_window_layer.h"
#include "frontend/front_end_commands.h"
#include "frontend/input_loop.h"
#include "frontend/screen_events.h"
#include "typed_commands_fixture.h"

namespace engine {
namespace {
namespace window_commands_test {

class WindowCommandsTest : public TypedCommandsTest {
 protected:
  // A plot on a view box of 200 x 100 millimetres, design = screen.
  void givePlot() {
    view->plot = newPlotContext();
    view->plot->viewBox = BoundingBox{0.0f, 200.0f, 0.0f, 100.0f};
    view->transform = identityTransform();
  }
};

TEST_F(WindowCommandsTest, ZoomFitsTwoCornersOrScalesAboutAPoint) {
  EXPECT_EQ(run("ZOOm 10, 10, 30, 20"), "UIPNOC");
  givePlot();
  // Two corners: the smaller of 200 / (20 + 0.1) and 100 / (10 + 0.1), the
  // corners' middle at the box centre.
  ASSERT_EQ(run("ZOOm 10, 10, 30, 20"), "");
  const float s = 100.0f / 10.1f;
  EXPECT_NEAR(view->transform.a, s, 1e-4);
  Point2D centre;
  transformPoint({20.0f, 15.0f}, view->transform, centre);
  EXPECT_NEAR(centre.x, 100.0f, 0.005);
  EXPECT_NEAR(centre.y, 50.0f, 0.005);
  EXPECT_NE(printed.find("  Plotting scale is "), std::string::npos) << printed;
  // SCAle 2 about a point doubles the scale and centres that point.
  view->transform = identityTransform();
  ASSERT_EQ(run("ZOOm 40, 30 SCAle 2"), "");
  EXPECT_FLOAT_EQ(view->transform.a, 2.0f);
  transformPoint({40.0f, 30.0f}, view->transform, centre);
  EXPECT_NEAR(centre.x, 100.0f, 0.005);
  EXPECT_NEAR(centre.y, 50.0f, 0.005);
  const Transform2D kept = view->transform;
  struct Case {
    const char* line;
    const char* status;
  };
  for (const Case& c : {Case{"ZOOm 40, 30 SCAle 100000", "UIPSCA"}, Case{"ZOOm 1, 1, 1.001, 1", "UIPSCA"},
                        Case{"ZOOm 40, 30", "UIDMIS"}}) {
    EXPECT_EQ(run(c.line), c.status) << c.line;
    EXPECT_EQ(view->transform.a, kept.a) << c.line;
  }
  // A factor that would pass a scale of 10000 is cut to it.
  ASSERT_EQ(run("ZOOm 40, 30 SCAle 4000"), "");
  EXPECT_NEAR(view->transform.a, 8000.0f, 0.01);
  ASSERT_EQ(run("ZOOm 40, 30, 40.001, 30.001"), "");
  EXPECT_NEAR(view->transform.a, 10000.0f, 0.01);
  deletePlotDevice(&view->plot);
}

// ZOOm without values reads its corners (or, with SCAle, its centre) from
// the graphics window: pixels times 0.29, y up from the bottom edge.
TEST_F(WindowCommandsTest, ZoomReadsItsPointsFromTheScreen) {
  givePlot();
  view->displayWidth = 690;
  view->displayHeight = 345;
  ScriptedInput input;
  ScopedInput use(engineWindowLayer(), input);
  input.click(kLeftButton, 100, 200);  // (29, 42.05) mm
  input.click(kLeftButton, 300, 100);  // (87, 71.05) mm
  ASSERT_EQ(run("ZOOm"), "");
  const float s = std::min(200.0f / (58.0f + 0.1f), 100.0f / (29.0f + 0.1f));
  EXPECT_NEAR(view->transform.a, s, 1e-4);
  Point2D centre;
  transformPoint({58.0f, 56.55f}, view->transform, centre);
  EXPECT_NEAR(centre.x, 100.0f, 0.005);
  EXPECT_NEAR(centre.y, 50.0f, 0.005);
  // With SCAle the one point read is the centre.
  view->transform = identityTransform();
  input.click(kLeftButton, 100, 200);
  ASSERT_EQ(run("ZOOm SCAle 2"), "");
  EXPECT_FLOAT_EQ(view->transform.a, 2.0f);
  transformPoint({29.0f, 42.05f}, view->transform, centre);
  EXPECT_NEAR(centre.x, 100.0f, 0.005);
  EXPECT_NEAR(centre.y, 50.0f, 0.005);
  // The same point twice: "UIPSCA"; Tab, or no input at all, ends the
  // command quietly; the transform stays.
  const Transform2D kept = view->transform;
  input.click(kLeftButton, 100, 200);
  input.click(kLeftButton, 100, 200);
  EXPECT_EQ(run("ZOOm"), "UIPSCA");
  input.press(kVkTab);
  EXPECT_EQ(run("ZOOm"), "");
  EXPECT_EQ(run("ZOOm"), "");
  EXPECT_EQ(view->transform.a, kept.a);
  EXPECT_EQ(view->transform.ox, kept.ox);
  deletePlotDevice(&view->plot);
}

TEST_F(WindowCommandsTest, TheScreenEventReadAnswersKeysPointsAndCancels) {
  givePlot();
  view->displayHeight = 345;
  EngineWindowLayer& layer = engineWindowLayer();
  ScriptedInput input;
  ScopedInput use(layer, input);
  // A repaint is handled and the read goes on to the click.
  input.repaint();
  input.click(kLeftButton, 10, 45);
  ScreenEvent e = readScreenEvent(layer, &workspace, view.get(), 1, 0);
  EXPECT_EQ(e.key, 3);
  EXPECT_NEAR(e.point.x, 2.9f, 1e-5);
  EXPECT_NEAR(e.point.y, 87.0f, 1e-4);
  EXPECT_EQ(e.row, 100);
  // The right button cancels; a key over the text window is no answer from
  // the graphics window (9) with band kind 0, with band kind 2 a key over
  // the graphics window is kept for the next read.
  input.click(kRightButton, 10, 45);
  EXPECT_EQ(readScreenEvent(layer, &workspace, view.get(), 1, 0).key, 9);
  input.move(5, 5, 0);
  input.text("a");
  EXPECT_EQ(readScreenEvent(layer, &workspace, view.get(), 1, 0).key, 9);
  input.move(5, 5, 1);
  input.text("b");
  EXPECT_EQ(readScreenEvent(layer, &workspace, view.get(), 1, 2).key, 9);
  EXPECT_EQ(readScreenEvent(layer, &workspace, view.get(), 1, 2).key, 'b');
  // Nothing left: a cancel.
  e = readScreenEvent(layer, &workspace, view.get(), 1, 0);
  EXPECT_TRUE(e.cancelled);
  EXPECT_EQ(e.key, 9);
  deletePlotDevice(&view->plot);
}

// A partial expose replots the painted strip widened by two pixels a side
// (one up and down); a size change or a rectangle over the whole window
// replots all of it.
TEST(ExposedArea, APaintedStripIsReplottedWidenedByTwoPixels) {
  const BoundingBox strip = exposedArea(200, 100, 300, 150, 800, 600, false);
  EXPECT_NEAR(strip.xmin, 198 * 0.29f, 1e-4);
  EXPECT_NEAR(strip.xmax, 302 * 0.29f, 1e-4);
  EXPECT_NEAR(strip.ymin, 449 * 0.29f, 1e-4);
  EXPECT_NEAR(strip.ymax, 501 * 0.29f, 1e-4);
  for (const BoundingBox b : {exposedArea(0, 0, 800, 600, 800, 600, false), exposedArea(200, 100, 300, 150, 800, 600, true)}) {
    EXPECT_EQ(b.xmin, 0.0f);
    EXPECT_NEAR(b.xmax, 232.0f, 1e-4);
    EXPECT_EQ(b.ymin, 0.0f);
    EXPECT_NEAR(b.ymax, 174.0f, 1e-4);
  }
}

// A design wholly in the window is fitted again about its centre; one the
// zoom took partly out keeps the point under the window centre there and
// grows by the smaller size ratio.
TEST_F(WindowCommandsTest, ResizingRefitsTheViewTransform) {
  const BoundingBox design{0.0f, 100.0f, 0.0f, 50.0f};
  Transform2D t = identityTransform();
  refitViewTransform(t, design, 200.0f, 100.0f, 400.0f, 100.0f, 1.0f, 2.0f);
  // (400 - 2) / 100 and (100 - 2) / 50: the smaller, 1.96, below r2 = 2.
  EXPECT_NEAR(t.a, 1.96f, 1e-5);
  Point2D centre;
  transformPoint({50.0f, 25.0f}, t, centre);
  EXPECT_NEAR(centre.x, 200.0f, 0.005);
  EXPECT_NEAR(centre.y, 50.0f, 0.005);
  // Zoomed in: the design reaches past the window.
  t = Transform2D{-300.0f, -100.0f, 5.0f, 0.0f, 0.0f, 5.0f};
  Point2D under;
  untransformPoint({100.0f, 50.0f}, t, under);
  refitViewTransform(t, design, 200.0f, 100.0f, 300.0f, 200.0f, 1.5f, 2.0f);
  EXPECT_NEAR(t.a, 7.5f, 1e-5);
  transformPoint(under, t, centre);
  EXPECT_NEAR(centre.x, 150.0f, 0.005);
  EXPECT_NEAR(centre.y, 100.0f, 0.005);
}

TEST_F(WindowCommandsTest, WindowWithAValueRefitsAtOnce) {
  // The window of 1000 x 500 pixels: the view box takes 290 x 145 mm.
  givePlot();
  view->displayWidth = 1000;
  view->displayHeight = 500;
  ASSERT_EQ(run("WINdow 1, 1"), "");
  const BoundingBox& box = view->plot->viewBox;
  EXPECT_NEAR(box.xmax, 290.0f, 1e-3);
  EXPECT_NEAR(box.ymax, 145.0f, 1e-3);
  deletePlotDevice(&view->plot);
}

TEST_F(WindowCommandsTest, WintitleNamesTheTextOrTheGraphicsWindow) {
  EngineWindowLayer& layer = engineWindowLayer();
  const bool had = layer.windows.windowForTests;
  layer.windows.windowForTests = true;
  EXPECT_EQ(run("WINTITLE"), "UIDMIS");
  ASSERT_EQ(run("WINTITLE 'Box maker'"), "");
  ASSERT_EQ(run("WINTITLE 'Design' GRAPHics"), "");
  EXPECT_EQ(layer.windows.textTitle, u"Box maker");
  layer.windows.windowForTests = had;
}

}  // namespace window_commands_test
}  // namespace
}  // namespace engine
