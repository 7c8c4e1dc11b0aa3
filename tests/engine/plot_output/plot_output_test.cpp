// The plot-context output operations: pen codes, composite pattern
// arithmetic, arcs under unequal scales, Bezier pieces, plot symbols, and the
// device dispatch, checked on a recording plot driver.
#include "engine/plot_output/plot_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/screen_output.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/plot_output/fake_driver.h"

namespace {
namespace plot_output_test {

using namespace engine;
using plotting_test::FakeDriver;

struct Piece {
  float from = 0.0f;
  float to = 0.0f;
  int32_t pen = 0;
};

// The pieces of a horizontal line from (0, 0) as their x extents.
std::vector<Piece> horizontalPieces(float length, const CompositePattern& pattern, int32_t dashKind) {
  std::vector<Piece> pieces;
  composeStyledLine(straightSegment(Point2D{0, 0}, Point2D{length, 0}), pattern, dashKind, 10,
                    [&](const SegmentGeom& s, int32_t pen) { pieces.push_back({s.start.x, s.end.x, pen}); });
  return pieces;
}

struct PlotOutput : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    plot.reset(newPlotContext());
    plot->mode = kDeviceModeDriver;
    plot->driver = plotting_test::handleOn(*driver);
    plot->clipBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
  }
  void TearDown() override {
    plotGlobals() = saved;
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
  }
  PlotGlobals saved;
  std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
  std::unique_ptr<PlotContext> plot;
};

TEST(PenCodes, DecodeSlotsDigitsKindsAndSelectors) {
  plotGlobals().penColourLocked = 0;
  const PenSelection a = selectPen(123);
  EXPECT_EQ(a.pen, 231);
  EXPECT_EQ(a.selector, 0);
  const PenSelection b = selectPen(1523);
  EXPECT_EQ(b.pen, 230);
  EXPECT_EQ(b.dashKind, 5);
  EXPECT_EQ(b.selector, 1);
  plotGlobals().penColourLocked = 1;
  plotGlobals().lockedColourNumber = 7;
  const PenSelection c = selectPen(1523);
  EXPECT_EQ(c.pen, 70);
  EXPECT_EQ(c.selector, 0);
  plotGlobals().penColourLocked = 0;
  plotGlobals().lockedColourNumber = 0;
}

TEST(CompositeLines, ShortSegmentIsOneDashWithoutSymbol) {
  const auto pieces = horizontalPieces(10.0f, compositePattern(1), 0);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_FLOAT_EQ(pieces[0].from, 0.0f);
  EXPECT_FLOAT_EQ(pieces[0].to, 10.0f);
}

TEST(CompositeLines, TwoTickPatternPhasesDashesAndSymbols) {
  // n = 5, h = 13.5 - 8.5 = 5: dash [0, 5], then ticks around 7.5, 24.5, ...
  const auto pieces = horizontalPieces(100.0f, compositePattern(1), 0);
  const float h = 5.0f / 12.0f;
  std::vector<Piece> expected{{0, 5, 10}};
  for (float centre : {7.5f, 24.5f, 41.5f, 58.5f, 75.5f, 92.5f}) {
    expected.push_back({centre - 4 * h, centre - h, 10});
    expected.push_back({centre + h, centre + 4 * h, 10});
    const float dashStart = centre + 2.5f;
    expected.push_back({dashStart, std::min(dashStart + 12.0f, 100.0f), 10});
  }
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NEAR(pieces[i].from, expected[i].from, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(pieces[i].to, expected[i].to, testkit::kComputedTolerance) << i;
  }
}

TEST(CompositeLines, SolidPatternsDrawTheLineOnceAndSymbolsFromTheEnd) {
  // T = 3 (square tick every 12) on 100: n = 8, h = 8; ticks at 92, 80, ... 8.
  const auto pieces = horizontalPieces(100.0f, compositePattern(3), 0);
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_FLOAT_EQ(pieces[0].to, 100.0f);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(pieces[1 + i].from, 92.0f - 12.0f * i, testkit::kComputedTolerance) << i;
}

TEST(CompositeLines, DashKindsSplitADashSymmetrically) {
  struct Case {
    int32_t kind;
    float length;
    std::vector<std::pair<float, float>> pieces;
  };
  const std::vector<Case> cases{
      {0, 20, {{0, 20}}},
      {3, 20, {{0, 20}}},
      {1, 7, {{0, 7}}},
      {1, 20, {{0, 4}, {8, 12}, {16, 20}}},
      {5, 9, {{0, 9}}},
      {5, 19, {{0, 2.5f}, {4, 5.5f}, {7, 12}, {13.5f, 15}, {16.5f, 19}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<float, float>> got;
    dashPartPieces(straightSegment(Point2D{0, 0}, Point2D{100, 0}), 0.0f, c.length, c.kind, 10,
                   [&](const SegmentGeom& s, int32_t) { got.emplace_back(s.start.x, s.end.x); });
    ASSERT_EQ(got.size(), c.pieces.size()) << "kind " << c.kind << " length " << c.length;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.pieces[i].first, testkit::kComputedTolerance);
      EXPECT_NEAR(got[i].second, c.pieces[i].second, testkit::kComputedTolerance);
    }
  }
}

TEST(CompositeLines, ArcPiecesStayOnTheCircle) {
  SegmentGeom arc;
  arc.radius = 20.0f;
  arc.centre = Point2D{0, 0};
  arc.start = Point2D{20, 0};
  arc.end = Point2D{-20, 0};
  arc.sweep = static_cast<float>(M_PI);
  arc.length = static_cast<float>(M_PI * 20.0);
  const SegmentGeom piece = segmentPiece(arc, 0.0f, static_cast<float>(M_PI * 10.0));
  EXPECT_NEAR(piece.end.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(piece.end.y, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(piece.sweep, M_PI / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(piece.length, M_PI * 10.0, testkit::kChainedTolerance);
}

// An arc about the centre from the angle a0 over the sweep.
SegmentGeom arcFrom(Point2D centre, float radius, double a0, double sweep) {
  SegmentGeom arc;
  arc.radius = radius;
  arc.centre = centre;
  arc.start = Point2D{float(centre.x + radius * std::cos(a0)), float(centre.y + radius * std::sin(a0))};
  arc.end = Point2D{float(centre.x + radius * std::cos(a0 + sweep)), float(centre.y + radius * std::sin(a0 + sweep))};
  arc.sweep = float(sweep);
  arc.length = float(std::fabs(sweep) * radius);
  return arc;
}

// A line or arc reaching far beyond the clip box has its pattern laid only
// where the box can show it, each piece and symbol stroke where laying the
// whole pattern puts it; nothing that reaches the box is missing.
TEST_F(PlotOutput, PatternsAreLaidOnlyWhereTheClipBoxCanShowThem) {
  plot->transform = identityTransform();
  plot->clipBox = BoundingBox{400.0f, 600.0f, -50.0f, 50.0f};
  const struct {
    const char* what;
    SegmentGeom segment;
    size_t shownShare;  // at most one piece in this many is drawn
  } cases[] = {
      {"a line through the box", straightSegment(Point2D{0, 0}, Point2D{1000, 0}), 3},
      {"a line turned back through it", straightSegment(Point2D{1000, 10}, Point2D{-3000, -10}), 3},
      {"a circle whose top crosses it", arcFrom(Point2D{500, -5000}, 5000, -M_PI / 2, 2 * M_PI), 3},
      {"a clockwise arc", arcFrom(Point2D{500, 5000}, 5000, -M_PI / 2 + 0.3, -1.0), 3},
      {"a circle through both sides of the box", arcFrom(Point2D{500, 0}, 95, M_PI / 2, 2 * M_PI), 1},
  };
  auto touchesBox = [&](const SegmentGeom& v) {
    const BoundingBox& b = plot->clipBox;
    return std::max(v.start.x, v.end.x) >= b.xmin && std::min(v.start.x, v.end.x) <= b.xmax &&
           std::max(v.start.y, v.end.y) >= b.ymin && std::min(v.start.y, v.end.y) <= b.ymax;
  };
  auto holds = [](const std::vector<SegmentGeom>& list, const SegmentGeom& v) {
    return std::any_of(list.begin(), list.end(), [&](const SegmentGeom& w) {
      return pointDistance(w.start, v.start) < 0.01f && pointDistance(w.end, v.end) < 0.01f;
    });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t pen : {1523, 3001, 201}) {
      SCOPED_TRACE(pen);
      plot->softwareLineStyles = pen == 201 ? 1 : 0;
      plot->windowWalk = 0;
      driver->vectors.clear();
      drawStyledLine(nullptr, plot.get(), c.segment, pen);
      const std::vector<SegmentGeom> whole = driver->vectors;
      plot->windowWalk = 1;
      driver->vectors.clear();
      drawStyledLine(nullptr, plot.get(), c.segment, pen);
      const std::vector<SegmentGeom> shown = driver->vectors;
      ASSERT_FALSE(shown.empty());
      EXPECT_LT(shown.size() * c.shownShare, whole.size());
      for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(holds(whole, shown[i])) << shown[i].start.x << ", " << shown[i].start.y;
        // Nothing is drawn twice (the line of a pattern without gaps once).
        EXPECT_FALSE(holds(std::vector<SegmentGeom>(shown.begin() + long(i) + 1, shown.end()), shown[i]));
      }
      for (const SegmentGeom& v : whole)
        if (touchesBox(v)) EXPECT_TRUE(holds(shown, v)) << v.start.x << ", " << v.start.y;
    }
  }
}

// The arcs of a damaged design, radius 1e8 (or 8.2e13 from one changed
// byte), in a patterned pen: the pieces are those of the part that can show,
// a bounded number, however long the arc. (At 8.2e13 a float cannot place a
// point of the circle within millions of units: nothing of it may show.)
TEST_F(PlotOutput, AHugeArcInAPatternedPenGivesABoundedNumberOfPieces) {
  plot->transform = identityTransform();
  plot->windowWalk = 1;
  for (float radius : {1e8f, 8.2e13f}) {
    SCOPED_TRACE(radius);
    driver->vectors.clear();
    drawStyledLine(nullptr, plot.get(), arcFrom(Point2D{50, -radius + 50}, radius, -M_PI / 2, 2 * M_PI), 1523);
    if (radius < 1e9f) EXPECT_GT(driver->vectors.size(), 10u);
    EXPECT_LT(driver->vectors.size(), 200u);
  }
}

TEST_F(PlotOutput, SoftwareStyleDrawsDigitTwoAsDashesWithDots) {
  plot->softwareLineStyles = 1;
  plot->transform = identityTransform();
  drawStyledLine(nullptr, plot.get(), straightSegment(Point2D{0, 0}, Point2D{30, 0}), 201);  // slot 1, digit 2
  ASSERT_FALSE(driver->vectors.empty());
  int dashes = 0;
  int dots = 0;
  for (size_t i = 0; i < driver->vectors.size(); ++i) {
    EXPECT_EQ(driver->pens[i], 10);  // the digit is removed
    const float len = driver->vectors[i].length;
    if (std::fabs(len - 2.8f) < 1e-3) ++dashes;
    if (std::fabs(len - 1.0f) < 1e-3) ++dots;
  }
  // n = 5, h = 1.9: end dashes of 1.9, four whole dashes, a dot in each gap.
  EXPECT_EQ(dashes, 4);
  EXPECT_EQ(dots, 5);
  EXPECT_EQ(driver->vectors.size(), 11u);
}

TEST_F(PlotOutput, PlainPenGoesOutWholeThroughTheTransform) {
  plot->transform = Transform2D{10.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f};
  drawStyledLine(nullptr, plot.get(), straightSegment(Point2D{0, 0}, Point2D{5, 0}), 123);
  ASSERT_EQ(driver->vectors.size(), 1u);
  EXPECT_EQ(driver->pens[0], 231);
  EXPECT_FLOAT_EQ(driver->vectors[0].start.x, 10.0f);
  EXPECT_FLOAT_EQ(driver->vectors[0].end.x, 20.0f);
  EXPECT_FLOAT_EQ(driver->vectors[0].length, 10.0f);
}

TEST(UnequalScales, HalfCircleBecomesFourteenArcsOnTheEllipse) {
  SegmentGeom arc;
  arc.radius = 10.0f;
  arc.centre = Point2D{0, 0};
  arc.start = Point2D{10, 0};
  arc.end = Point2D{-10, 0};
  arc.sweep = static_cast<float>(M_PI);
  arc.length = static_cast<float>(M_PI * 10.0);
  const Transform2D scales{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f};
  std::vector<SegmentGeom> pieces;
  transformSegment(scales, arc, pieces);
  ASSERT_EQ(pieces.size(), 14u);
  EXPECT_FLOAT_EQ(pieces.front().start.x, 10.0f);
  EXPECT_FLOAT_EQ(pieces.back().end.x, -10.0f);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const SegmentGeom& p = pieces[i];
    if (i > 0) {
      EXPECT_EQ(pieces[i - 1].end.x, p.start.x);
    }
    // Every piece ends on the ellipse x^2/100 + y^2/25 = 1 and turns the same way.
    EXPECT_NEAR(p.end.x * p.end.x / 100 + p.end.y * p.end.y / 25, 1.0, testkit::kComputedTolerance);
    EXPECT_GT(p.sweep, 0.0f);
    EXPECT_NEAR(std::hypot(p.start.x - p.centre.x, p.start.y - p.centre.y), p.radius,
                testkit::kChainedTolerance);
    EXPECT_NEAR(p.length, std::fabs(p.sweep * p.radius), testkit::kComputedTolerance);
  }
}

TEST(UnequalScales, EqualScalesKeepTheArcWhole) {
  SegmentGeom arc;
  arc.radius = 10.0f;
  arc.start = Point2D{10, 0};
  arc.end = Point2D{0, 10};
  arc.sweep = static_cast<float>(M_PI / 2);
  arc.length = static_cast<float>(M_PI * 5.0);
  std::vector<SegmentGeom> pieces;
  transformSegment(Transform2D{1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 3.0f}, arc, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_FLOAT_EQ(pieces[0].radius, 30.0f);
  EXPECT_FLOAT_EQ(pieces[0].centre.x, 1.0f);
  EXPECT_FLOAT_EQ(pieces[0].end.y, 32.0f);
  EXPECT_NEAR(pieces[0].length, 3.0 * M_PI * 5.0, testkit::kComputedTolerance);
}

TEST_F(PlotOutput, BezierPiecesFollowTheCurve) {
  plot->transform = identityTransform();
  // Four points on one line: 1 + trunc(2 sqrt(c / 2)) = 5 pieces for c = 8.
  const std::array<Point2D, 4> flat{Point2D{0, 0}, Point2D{1, 0}, Point2D{2, 0}, Point2D{8, 0}};
  EXPECT_EQ(bezierPieceCount(flat), 5);
  drawBezierSegments(nullptr, plot.get(), flat, 3);
  ASSERT_EQ(driver->vectors.size(), 5u);
  EXPECT_FLOAT_EQ(driver->vectors.back().end.x, 8.0f);
  EXPECT_EQ(driver->pens[0], 30);
  // A closed curve measures its bulges from the end points.
  const std::array<Point2D, 4> loop{Point2D{0, 0}, Point2D{0, 8}, Point2D{8, 8}, Point2D{0, 0}};
  EXPECT_EQ(bezierPieceCount(loop), 1 + static_cast<int>(2 * std::sqrt(8.0 + std::hypot(8.0, 8.0))));
  const Point2D mid = bezierPoint(loop, 0.5);
  EXPECT_FLOAT_EQ(mid.x, 3.0f);
  EXPECT_FLOAT_EQ(mid.y, 6.0f);
  // Control points from a damaged file: far beyond any device, or not numbers.
  const std::array<Point2D, 4> huge{Point2D{0, 0}, Point2D{0, 3e16f}, Point2D{1e9f, 0}, Point2D{-2e15f, 4e15f}};
  EXPECT_EQ(bezierPieceCount(huge), kMostBezierPieces);
  const float nan = std::nanf("");
  EXPECT_EQ(bezierPieceCount({Point2D{0, 0}, Point2D{nan, 0}, Point2D{1, 1}, Point2D{2, 0}}), 1);
}

TEST_F(PlotOutput, SymbolsOutsideThePrinterClipBoxAreNotDrawn) {
  plot->transform = identityTransform();
  drawPlotSymbol(nullptr, plot.get(), 2, Point2D{150, 50}, 1e10f, identityTransform(), 1.0f);
  EXPECT_TRUE(driver->vectors.empty());
  drawPlotSymbol(nullptr, plot.get(), 2, Point2D{50, 50}, 1e10f, identityTransform(), 1.0f);
  ASSERT_EQ(driver->vectors.size(), 2u);
  EXPECT_FLOAT_EQ(driver->vectors[0].start.y, 50.7f);
  EXPECT_FLOAT_EQ(driver->vectors[1].end.x, 49.3f);
}

TEST_F(PlotOutput, SymbolCirclesAreFullArcsFromBelowThePoint) {
  plot->transform = identityTransform();
  drawPlotSymbol(nullptr, plot.get(), 4, Point2D{50, 50}, 1e10f, identityTransform(), 2.0f);
  ASSERT_EQ(driver->vectors.size(), 2u);
  EXPECT_FLOAT_EQ(driver->vectors[0].radius, 1.6f);
  EXPECT_FLOAT_EQ(driver->vectors[0].start.y, 48.4f);
  EXPECT_NEAR(driver->vectors[0].sweep, 2 * M_PI, 1e-6);
  EXPECT_EQ(driver->pens[0], 70);
  EXPECT_FLOAT_EQ(driver->vectors[1].radius, 1.1f);
}

TEST_F(PlotOutput, ClippedOutputCutsToTheBoxAndGoesOnAfterAFailure) {
  plot->transform = identityTransform();
  plot->windowWalk = 1;
  driver->failVectors = true;
  drawLineBetween(nullptr, plot.get(), 1, Point2D{-50, 50}, Point2D{150, 50});
  ASSERT_EQ(driver->vectors.size(), 1u);
  EXPECT_NEAR(driver->vectors[0].start.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(driver->vectors[0].end.x, 100.0f, testkit::kComputedTolerance);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(engineStatus().pendingStatusCode, platform::StatusWord("PMPERR"));
}

TEST_F(PlotOutput, DriverStrokeFillAndColourParameters) {
  beginAreaFill(plot.get());
  endAreaFill(plot.get());
  beginStyledStroke(plot.get(), 1, 2, 0.5f);
  endStyledStroke(plot.get());
  const std::vector<std::pair<int32_t, int32_t>> ints{{1100, 1}, {1100, 0}, {1200, 1}, {1202, 2}, {1203, 1}, {1200, 0}};
  EXPECT_EQ(driver->intsSet, ints);
  setPlotColourCmyk(plot.get(), 10, 20, 30, 40);
  resetPlotColour(plot.get());
  const std::vector<std::pair<int32_t, double>> floats{{1007, 0.5}, {1014, 0.1}, {1015, 0.2}, {1016, 0.3},
                                                       {1017, 0.4}, {1018, 0.0}};
  ASSERT_EQ(driver->floatsSet.size(), floats.size());
  for (size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(driver->floatsSet[i].first, floats[i].first);
    EXPECT_NEAR(driver->floatsSet[i].second, floats[i].second, 1e-6);
  }
}

TEST_F(PlotOutput, ModesWithoutDrawingAnswerAdvplt) {
  plot->mode = 5;
  drawStyledLine(nullptr, plot.get(), straightSegment(Point2D{0, 0}, Point2D{5, 0}), 1);
  EXPECT_EQ(engineStatus().statusCode, platform::StatusWord(status::ADVPLT));
}

TEST(PlotDevices, OpeningAndClosing) {
  const PlotGlobals saved = plotGlobals();
  PlotContext* plot = nullptr;
  int32_t flag = 0;
  EXPECT_FALSE(openPlotDevice(7, "X", nullptr, &plot, &flag, nullptr));
  EXPECT_EQ(engineStatus().statusCode, platform::StatusWord(status::ADVINV));
  EXPECT_EQ(plot, nullptr);
  EXPECT_FALSE(openPlotDevice(2, "NOSUCH", nullptr, &plot, &flag, nullptr));
  EXPECT_EQ(engineStatus().statusCode, platform::StatusWord(status::UDVNAM));

  plotGlobals().plotDevice = kPlotDeviceBitmap;
  ASSERT_TRUE(openPlotDevice(0, "BITMAP", nullptr, &plot, &flag, nullptr));
  EXPECT_EQ(flag, 1);
  EXPECT_FLOAT_EQ(plot->viewBox.xmax, 99.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.ymax, 99.0f);
  EXPECT_EQ(plot->windowWalk, 0);
  EXPECT_STREQ(plot->name.data(), "BITMAP");
  closePlotDevice(&plot);  // a bitmap output deletes its context
  EXPECT_EQ(plot, nullptr);

  plot = newPlotContext();
  plotGlobals().plotDevice = kPlotDeviceScreen;
  closePlotDevice(&plot);  // a screen context stays with its owner
  ASSERT_NE(plot, nullptr);
  deletePlotDevice(&plot);

  plot = newPlotContext();
  plot->mode = kDeviceModeDriver;
  auto driver = std::make_shared<FakeDriver>();
  plot->driver = plotting_test::handleOn(*driver);
  closePlotDevice(&plot);
  EXPECT_EQ(plot, nullptr);
  EXPECT_EQ(driver->endPlots, 1);
  plotGlobals() = saved;
  engineStatus().statusCode.clear();
}

// A transform saved under exactly the device name replaces the identity,
// and the view box is taken back through it into design space.
TEST(PlotDevices, ASavedDeviceTransformMapsTheViewBox) {
  const PlotGlobals saved = plotGlobals();
  plotGlobals().plotDevice = kPlotDeviceBitmap;
  Transform2D scaled = identityTransform();
  scaled.a = 2.0f;
  scaled.d = 2.0f;
  scaled.ox = 10.0f;
  saveDeviceTransform("BITMAP", scaled);
  PlotContext* plot = nullptr;
  int32_t flag = 0;
  ASSERT_TRUE(openPlotDevice(0, "BITMAP", nullptr, &plot, &flag, nullptr));
  EXPECT_FLOAT_EQ(plot->transform.a, 2.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.xmin, -5.0f);  // (0 - 10) / 2
  EXPECT_FLOAT_EQ(plot->viewBox.xmax, 44.5f);  // (99 - 10) / 2
  EXPECT_FLOAT_EQ(plot->viewBox.ymin, 0.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.ymax, 49.5f);
  closePlotDevice(&plot);

  // Another name, even one differing only in letter case, keeps the identity.
  ASSERT_TRUE(openPlotDevice(0, "bitmap", nullptr, &plot, &flag, nullptr));
  EXPECT_FLOAT_EQ(plot->transform.a, 1.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.xmax, 99.0f);
  closePlotDevice(&plot);

  Transform2D out;
  EXPECT_TRUE(savedDeviceTransform("BITMAP", out));
  forgetDeviceTransform("BITMAP");
  EXPECT_FALSE(savedDeviceTransform("BITMAP", out));
  ASSERT_TRUE(openPlotDevice(0, "BITMAP", nullptr, &plot, &flag, nullptr));
  EXPECT_FLOAT_EQ(plot->viewBox.xmax, 99.0f);
  closePlotDevice(&plot);
  clearDeviceTransforms();
  plotGlobals() = saved;
  engineStatus().statusCode.clear();
}

}  // namespace plot_output_test
}  // namespace

namespace {
namespace plot_output_test {

// An optimised plot keeps segments back until the buffer is full, then hands
// out the nearest one of the pen holding most; the flush draws out the rest,
// that pen's elements first.
TEST_F(PlotOutput, OptimisedPlotKeepsSegmentsBackInPenOrder) {
  plot->transform = identityTransform();
  optimisedPlot() = 1;
  // One segment of pen 2 far away, then 249 of pen 1 along a row.
  drawLineBuffered(nullptr, plot.get(), straightSegment(Point2D{90, 90}, Point2D{91, 90}), 2);
  for (int i = 0; i < 249; ++i) {
    const float x = static_cast<float>(248 - i) * 0.1f;
    drawLineBuffered(nullptr, plot.get(), straightSegment(Point2D{x, 0}, Point2D{x + 0.05f, 0}), 1);
  }
  EXPECT_TRUE(driver->vectors.empty());
  // The buffer is full: the next one first draws the pen-1 segment nearest
  // to the origin.
  drawLineBuffered(nullptr, plot.get(), straightSegment(Point2D{50, 50}, Point2D{51, 50}), 1);
  ASSERT_EQ(driver->vectors.size(), 1u);
  EXPECT_FLOAT_EQ(driver->vectors[0].start.x, 0.0f);
  EXPECT_EQ(driver->pens[0], 10);
  flushSegmentBuffer(nullptr, plot.get());
  optimisedPlot() = 0;
  ASSERT_EQ(driver->vectors.size(), 251u);
  // Pen 1 goes out nearest first along the row, then its far segment; pen 2
  // comes once pen 1 has none left.
  EXPECT_NEAR(driver->vectors[1].start.x, 0.1f, testkit::kRoundingTolerance);
  EXPECT_EQ(driver->pens[249], 10);
  EXPECT_FLOAT_EQ(driver->vectors[249].start.x, 50.0f);
  EXPECT_EQ(driver->pens.back(), 20);
  flushSegmentBuffer(nullptr, plot.get());
  EXPECT_EQ(driver->vectors.size(), 251u);
}

TEST_F(PlotOutput, SymbolFiveCarriesTheLetterDInTheStrokeFont) {
  plot->transform = identityTransform();
  drawPlotSymbol(nullptr, plot.get(), 3, Point2D{50, 50}, 1e10f, identityTransform(), 2.0f);
  const size_t circleOnly = driver->vectors.size();
  driver->vectors.clear();
  drawPlotSymbol(nullptr, plot.get(), 5, Point2D{50, 50}, 1e10f, identityTransform(), 2.0f);
  ASSERT_GT(driver->vectors.size(), circleOnly);
  // The letter lies about the point, within a symbol size of it.
  for (size_t i = 1; i < driver->vectors.size(); ++i) {
    EXPECT_LT(std::fabs(driver->vectors[i].start.x - 50.0f), 2.0f);
    EXPECT_LT(std::fabs(driver->vectors[i].start.y - 50.0f), 2.0f);
  }
}

}  // namespace plot_output_test
}  // namespace
