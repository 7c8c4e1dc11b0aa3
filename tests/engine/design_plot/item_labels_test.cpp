// Item-number labels beside lines, arcs and Bezier curves, as a recording
// plot driver receives them, and the curve points of direction marks.
#include "engine/design_plot/item_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/design_plot/line_marks.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/view_marks.h"
#include "platform/status_codes.h"
#include "tests/engine/plot_output/fake_driver.h"

namespace {
namespace item_labels_test {

using namespace engine;
using plotting_test::FakeDriver;

ItemPtrOf<LineItem> straight(Point2D a, Point2D b, int16_t number = 100) {
  ItemPtrOf<LineItem> line(newItemOf<LineItem>());
  line->geometry.radius = -1.0f;
  line->geometry.start = a;
  line->geometry.end = b;
  line->geometry.length = std::hypot(b.x - a.x, b.y - a.y);
  line->number = number;
  return line;
}

// Builds an arc of radius 10 about the origin. The start must lie on that circle, because the end
// is worked out from its angle alone. The sweep is in radians, positive for counterclockwise; the
// length takes its absolute value so that a clockwise arc has a positive length too.
ItemPtrOf<LineItem> arc(Point2D start, float sweep) {
  ItemPtrOf<LineItem> line(newItemOf<LineItem>());
  SegmentGeom& g = line->geometry;
  g.radius = 10.0f;
  g.centre = {0.0f, 0.0f};
  g.start = start;
  const double a = std::atan2(start.y, start.x) + sweep;
  g.end = {static_cast<float>(10 * std::cos(a)), static_cast<float>(10 * std::sin(a))};
  g.sweep = sweep;
  g.length = 10.0f * std::fabs(sweep);
  line->number = 100;
  return line;
}

struct ItemLabels : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    savedCell = textCellHeight();
    setTextCellHeight(2.0f);  // symbol size 2
    plotGlobals().plotDevice = kPlotDeviceDriver;
    plot.reset(newPlotContext());
    plot->mode = kDeviceModeDriver;
    plot->driver = plotting_test::handleOn(*driver);
    // Wide enough that no label is clipped until a test narrows the box.
    plot->clipBox = BoundingBox{-1000.0f, 1000.0f, -1000.0f, 1000.0f};
    clearStatus(engineStatus());
    engineStatus().pendingStatusCode.clear();
  }
  void TearDown() override {
    plotGlobals() = saved;
    setTextCellHeight(savedCell);
    clearStatus(engineStatus());
  }
  PlotGlobals saved;
  float savedCell = 0.0f;
  // Held by the fixture so that a test can read the recorded texts after the plot has drawn them.
  std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
  std::unique_ptr<PlotContext> plot;
};

TEST_F(ItemLabels, PlacesAreThoseWorkedOutByHand) {
  constexpr float kQuarter = std::numbers::pi_v<float> / 2;
  struct Case {
    const char* what;
    ItemPtrOf<LineItem> item;
    Point2D expected;
  };
  // A label that steps downwards by d is lowered by d / 0.3 more; a full step of 0.6 straight down
  // would add 2, the symbol size. Reversing a horizontal or vertical line leaves its label in
  // place. A line of zero length has no direction to step across, so its 0.6 goes along x.
  Case cases[] = {
      {"horizontal", straight({0, 0}, {10, 0}), {5.0f, 0.6f}},
      {"horizontal reversed", straight({10, 0}, {0, 0}), {5.0f, 0.6f}},
      {"vertical", straight({0, 0}, {0, 10}), {0.6f, 5.0f}},
      {"vertical reversed", straight({0, 10}, {0, 0}), {0.6f, 5.0f}},
      // k = 0.6 / sqrt(104); across by (2k, -10k), then -10k / 0.3 lower.
      {"slanted", straight({0, 0}, {10, 2}), {5.117670f, -1.549509f}},
      {"zero length", straight({3, 4}, {3, 4}), {3.6f, 4.0f}},
      // Middle (7.0711, ±7.0711), pushed out to radius 10.6; below the
      // centre it is lowered by 0.4243 / 0.3 more.
      {"arc counterclockwise", arc({10, 0}, kQuarter), {7.495332f, 7.495332f}},
      {"arc clockwise", arc({10, 0}, -kQuarter), {7.495332f, -8.909546f}},
      // Middle (-7.0711, 7.0711) on the left: side -1, pulled in to 9.4.
      {"arc on the left", arc({0, 10}, kQuarter), {-6.646804f, 5.232590f}},
  };
  for (const Case& c : cases) {
    ItemLabelPlace label;
    ASSERT_TRUE(itemLabelPlace(c.item.get(), 2.0f, label)) << c.what;
    EXPECT_NEAR(label.position.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(label.position.y, c.expected.y, 1e-4) << c.what;
  }
  ItemLabelPlace label;
  label.size = 2.0f;
  // Side 1 is right of the direction of travel and -1 is left: the slanted chord has its label
  // below, the horizontal one above. The size is set first because the distance depends on it.
  placeLabelBesideChord({0, 0}, {10, 2}, std::hypot(10.0f, 2.0f), label);
  EXPECT_EQ(label.side, 1);
  placeLabelBesideChord({0, 0}, {10, 0}, 10.0f, label);
  EXPECT_EQ(label.side, -1);
}

// A straight Bezier with evenly spread controls: h = 10 + 2 × 10/3, so the
// points lie 0.3 / h = 0.018 of the parameter either side.
TEST_F(ItemLabels, BezierPointsStepByTheEndsAndLegs) {
  const std::array<Point2D, 4> curve{Point2D{0, 0}, Point2D{10.0f / 3, 0}, Point2D{20.0f / 3, 0}, Point2D{10, 0}};
  Point2D before;
  Point2D after;
  // On this curve x is 10 times the parameter, so 0.6 ∓ 0.018 gives 5.82 and 6.18.
  curvePointsAround(0.6f, curve, before, after);
  EXPECT_NEAR(before.x, 5.82f, 1e-4);
  EXPECT_NEAR(after.x, 6.18f, 1e-4);
  // The first two points have x = 0, so only the second control and the end contribute to the
  // expected x at 0.4 and 0.6.
  curvePointsAround(0.5f, {Point2D{0, 0}, Point2D{0, 0.5f}, Point2D{0.5f, 0.5f}, Point2D{0.5f, 0}}, before, after);
  // h = 0.5 + 0.5 + 0.5: 0.3 / 1.5 = 0.2 is above 0.1, so u = 0.1.
  EXPECT_NEAR(before.x, 0.5f * (3 * 0.4f * 0.4f * 0.6f + 0.4f * 0.4f * 0.4f), 1e-5);
  EXPECT_NEAR(after.x, 0.5f * (3 * 0.6f * 0.6f * 0.4f + 0.6f * 0.6f * 0.6f), 1e-5);

  ItemPtrOf<BezierItem> b(newItemOf<BezierItem>());
  b->start = curve[0];
  b->control1 = curve[1];
  b->control2 = curve[2];
  b->end = curve[3];
  ItemLabelPlace label;
  // The curve covers the same ground as the horizontal line from 0 to 10, so its label must land
  // in the same place.
  ASSERT_TRUE(itemLabelPlace(b.get(), 2.0f, label));
  EXPECT_NEAR(label.position.x, 5.0f, 1e-4);
  EXPECT_NEAR(label.position.y, 0.6f, 1e-4);
}

TEST_F(ItemLabels, DrawnWithTheirTextUnlessClippedOrAStatusIsSet) {
  auto line = straight({0, 0}, {10, 0}, 150);
  // The label shows the item number divided by 100, so 150 reads "1.5"; a non-empty text goes in
  // front with a comma.
  labelItemNumber(nullptr, plot.get(), line.get(), "");
  labelItemNumber(nullptr, plot.get(), line.get(), "A");
  ASSERT_EQ(driver->texts.size(), 2u);
  EXPECT_EQ(driver->texts[0], "1.5");  // "D" without a width drops trailing zeros
  EXPECT_EQ(driver->texts[1], "A,1.5");
  EXPECT_NEAR(driver->textPlaces[0][0], 5.0f, 1e-4);
  EXPECT_NEAR(driver->textPlaces[0][1], 0.6f, 1e-4);
  EXPECT_NEAR(driver->textPlaces[0][2], 2.0f, 1e-4);

  plot->clipBox = BoundingBox{0.0f, 10.0f, 0.0f, 10.0f};  // "1.5" needs x up to 5 + 3 × 2
  labelItemNumber(nullptr, plot.get(), line.get(), "");
  EXPECT_EQ(driver->texts.size(), 2u);
  plot->windowWalk = 0;  // no clipping
  // The box is still the narrow one, so this label appears only because clipping is off.
  labelItemNumber(nullptr, plot.get(), line.get(), "");
  EXPECT_EQ(driver->texts.size(), 3u);

  // Clipping stays off here, so the status alone can hold the label back.
  engineStatus().statusCode.set(status::UITBUF);
  labelItemNumber(nullptr, plot.get(), line.get(), "");
  EXPECT_EQ(driver->texts.size(), 3u);
  // The status goes aside so that the plot carries on.
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(engineStatus().pendingStatusCode, status::UITBUF);
}

TEST_F(ItemLabels, TheLineMarksWriteTheLabelWhenLabelsAreShown) {
  auto line = straight({0, 0}, {0, 10}, 300);
  ViewDisplayOptions settings;
  // Default settings leave labels off, so the first call must write nothing; the second differs
  // only in showLabels.
  drawLineMarks(nullptr, plot.get(), settings, line.get(), "", 1, 7);
  EXPECT_TRUE(driver->texts.empty());
  settings.showLabels = 1;
  drawLineMarks(nullptr, plot.get(), settings, line.get(), "", 1, 7);
  ASSERT_EQ(driver->texts.size(), 1u);
  EXPECT_EQ(driver->texts[0], "3");
  EXPECT_NEAR(driver->textPlaces[0][0], 0.6f, 1e-4);
  EXPECT_NEAR(driver->textPlaces[0][1], 5.0f, 1e-4);
}

}  // namespace item_labels_test
}  // namespace
