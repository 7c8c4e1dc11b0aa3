// The rubber band of the engine's graphics window: its echo drawings, the
// preparation and the move cycle, snapping, the labels and read-outs, and
// the drag outlines of items. Pictures are checked on a raster image (the
// exclusive-or echo must leave it as it was) and on a recording context.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/tangent_circles.h"
#include "frontend/band_labels.h"
#include "frontend/drag_outlines.h"
#include "frontend/engine_windows.h"
#include "frontend/rubber_band.h"
#include "frontend/window_echo.h"
#include "pal/gdi/recording_dc.h"
#include "pal/qt_gdi/raster_dc.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

pal::HWND fakeWindow() { return reinterpret_cast<pal::HWND>(static_cast<std::intptr_t>(7)); }

// Points of the one recorded polyline that starts with the prefix.
int polylinePoints(const pal::RecordingDc& dc, const std::string& start) {
  for (const auto& call : dc.calls) {
    if (call.rfind("Polyline " + start, 0) != 0) continue;
    std::istringstream in(call);
    std::string word;
    int n = -1;
    while (in >> word) ++n;
    return n;
  }
  return 0;
}

std::string polylineFrom(const pal::RecordingDc& dc, const std::string& start) {
  for (const auto& call : dc.calls)
    if (call.rfind("Polyline " + start, 0) == 0) return call;
  return {};
}

struct BandFixture : ::testing::Test {
  explicit BandFixture(pal::Dc* dc = nullptr) {
    workspace = std::make_unique<EngineContext>(engineServices());
    view = std::make_unique<EngineView>();
    view->transform = identityTransform();
    view->displayWidth = 640;
    view->displayHeight = 480;
    surface = std::make_shared<CScreenPlot>(dc ? dc : &recording);
    surface->window = fakeWindow();
    surface->clientWidth = 640;
    surface->clientHeight = 480;
    layer.windows.surface = surface;
    layer.windows.windowForTests = true;
    layer.windows.textDc = &text;
    layer.view = view.get();
    layer.workspace = workspace.get();
  }
  RubberBandState& band() { return layer.band; }

  pal::RecordingDc recording{640, 480};
  pal::RecordingDc text{800, 600};
  std::unique_ptr<EngineContext> workspace;
  std::unique_ptr<EngineView> view;
  ScreenPlotRef surface;
  EngineWindowLayer layer;
};

// --- echo drawings ---

TEST_F(BandFixture, ArcEchoChordsGrowWithTheRootOfTheRadius) {
  EXPECT_EQ(arcEchoChords(100.0f, 0.5f), 5);
  // Measures out of range neither hang the echo nor overflow the count.
  EXPECT_EQ(arcEchoChords(std::nanf(""), 1.0f), 1);
  EXPECT_EQ(arcEchoChords(1e30f, 6.0f), kMaxEchoChords);
  drawArcEcho(layer, 100.0f, 100.0f, 200.0f, 100.0f, 100.0f, 0.5f);
  surface->Flush();
  // Five chords from (200, 100) turning by 0.1 radian each; the last vertex is
  // the start turned by 0.5 (hand value: 100 + 100 cos 0.5, 100 + 100 sin 0.5).
  ASSERT_EQ(polylinePoints(recording, "200,100"), 6);
  EXPECT_TRUE(polylineFrom(recording, "200,100").ends_with(" 188,148")) << polylineFrom(recording, "200,100");
}

TEST_F(BandFixture, ThreePointArcEchoFallsBackToItsChord) {
  struct Case {
    int16_t sx, sy, ex, ey;
    int32_t px, py;
    bool straight;
  };
  // Points in line; radius 5000 with sweep about 6 radians; the same radius with
  // a sweep of 1 radian.
  const auto at = [](float turn) {
    return std::pair<int, int>{static_cast<int>(10000 + 5000 * std::cos(turn)),
                               static_cast<int>(10000 + 5000 * std::sin(turn))};
  };
  const auto e6 = at(6.0f), p6 = at(3.0f), e1 = at(1.0f), p1 = at(0.5f);
  const Case cases[] = {
      {10, 10, 50, 10, 30, 10, true},
      {15000, 10000, static_cast<int16_t>(e6.first), static_cast<int16_t>(e6.second), p6.first, p6.second, true},
      {15000, 10000, static_cast<int16_t>(e1.first), static_cast<int16_t>(e1.second), p1.first, p1.second, false},
  };
  for (const Case& c : cases) {
    recording.clear();
    setArcEchoPoints(layer, c.sx, c.sy, c.ex, c.ey);
    drawThreePointArcEcho(layer, c.px, c.py);
    surface->Flush();
    const int points = polylinePoints(recording, std::to_string(c.sx) + "," + std::to_string(c.sy));
    if (c.straight)
      EXPECT_EQ(points, 2) << c.ex;
    else
      EXPECT_EQ(points, 1 + arcEchoChords(5000.0f, 1.0f)) << c.ex;
  }
}

TEST_F(BandFixture, GhostListIsThinnedOnceAndRefusesPastItsLimit) {
  beginRubberBand(layer, 0, 0, 0, 0);
  bool full = false;
  addGhostSegment(layer, 0, 0, 0, 0, full);  // no length: never taken
  for (int i = 0; i < 50; ++i) addGhostSegment(layer, 0, i, 20, i, full);
  for (int i = 0; i < 50; ++i) addGhostSegment(layer, 0, i, 5, i, full);
  EXPECT_EQ(band().ghostCount, 100);
  addGhostSegment(layer, 0, 0, 5, 0, full);  // the 101st: the list is thinned, 5 is too short
  EXPECT_EQ(band().ghostCount, 50);
  EXPECT_EQ(band().compactionMark, 0);
  addGhostSegment(layer, 0, 0, 4, 5, full);  // 9 is taken
  EXPECT_EQ(band().ghostCount, 51);
  while (!full) addGhostSegment(layer, 0, 0, 30, 0, full);
  EXPECT_EQ(band().ghostCount, kGhostCapacity);
  addGhostSegment(layer, 0, 0, 30, 0, full);
  EXPECT_TRUE(full);
  EXPECT_EQ(band().ghostCount, kGhostCapacity);
}

TEST_F(BandFixture, NodeListsFollowThePointer) {
  // A Bezier span turned and scaled about its base so that its reference end
  // lies on the pointer: (10, 0) onto (0, 20) is a quarter turn and twice the
  // size, which carries the controls (3, 3) and (7, 3) to (-6, 6) and (-6, 14).
  EchoNode span;
  span.kind = 2;
  span.base = Point2D{0, 0};
  span.referenceEnd = Point2D{10, 0};
  span.control1 = Point2D{3, 3};
  span.control2 = Point2D{7, 3};
  // An arc node: a half turn from the pointer to its base.
  EchoNode arc;
  arc.kind = 1;
  arc.base = Point2D{0, 50};
  arc.control1 = Point2D{0, 1};
  arc.bulge = kPi;
  setNodeListEcho(layer, {span});
  drawNodeListEcho(layer, 0, 20);
  surface->Flush();
  EXPECT_EQ(bezierEchoChords(Point2D{0, 20}, Point2D{-6, 6}, Point2D{-6, 14}, Point2D{0, 0}), 7);
  ASSERT_EQ(polylinePoints(recording, "0,20"), 8) << ::testing::PrintToString(recording.calls);
  EXPECT_TRUE(polylineFrom(recording, "0,20").ends_with(" 0,0")) << polylineFrom(recording, "0,20");
  recording.clear();
  setNodeListEcho(layer, {arc});
  drawNodeListEcho(layer, 20, 50);
  surface->Flush();
  // Centre (10, 50), radius 10: 1 + trunc(0.9 pi sqrt 10) = 9 chords to (0, 50).
  ASSERT_EQ(polylinePoints(recording, "20,50"), 10);
  EXPECT_TRUE(polylineFrom(recording, "20,50").ends_with(" 0,50")) << polylineFrom(recording, "20,50");
  EXPECT_EQ(band().anchorX, 20);
}

TEST(LabelDirection, OctantsOnlyInAxisModeTwo) {
  EXPECT_EQ(labelDirectionCode(0.9f, 1), 14);
  EXPECT_EQ(labelDirectionCode(0.9f, 2), 13);
  EXPECT_EQ(labelDirectionCode(0.0f, 1), 7);
  EXPECT_EQ(labelDirectionCode(2.0f * kPi - 0.3f, 2), 7);   // mirrored 0.3
  EXPECT_EQ(labelDirectionCode(2.0f * kPi - 1.0f, 2), 8);   // mirrored 1.0
  EXPECT_EQ(labelDirectionCode(2.0f * kPi - 2.0f, 2), 9);   // mirrored 2.0
  EXPECT_EQ(labelDirectionCode(2.0f * kPi - 2.5f, 2), 10);
  EXPECT_EQ(labelDirectionCode(2.0f * kPi - 3.5f, 2), 11);
  EXPECT_EQ(labelDirectionCode(2.0f * kPi - 4.2f, 2), 12);
}

// --- the exclusive-or echo on pixels ---

struct RasterBand : BandFixture {
  RasterBand() : BandFixture(&raster) {}
  pal::RasterDc raster{320, 240, 0x000000};
};

TEST_F(RasterBand, DrawingABandTwiceAtOnePointerLeavesThePictureAsItWas) {
  const QImage before = raster.image().copy();
  // Ghost segments moved with the pointer, with an axis lock.
  beginRubberBand(layer, 50, 50, 1, 0);
  bool full = false;
  addGhostSegment(layer, 40, 40, 90, 60, full);
  addGhostSegment(layer, 90, 60, 60, 100, full);
  moveRubberBand(layer, 120, 80, 1);
  EXPECT_NE(raster.image(), before);
  const QImage once = raster.image().copy();
  moveRubberBand(layer, 120, 80, 1);  // erased and drawn again: still one band
  EXPECT_EQ(raster.image(), once);
  eraseRubberBand(layer);
  EXPECT_EQ(raster.image(), before);
  // A circle about a fixed centre and a Bezier curve with its controls.
  cancelRubberBand(layer);
  band().kind = 6;
  band().given = 1;
  band().centreMm = Point2D{30.0f, 30.0f};
  resetRubberBandPosition(layer);
  moveRubberBand(layer, 140, 120, 1);
  EXPECT_NE(raster.image(), before);
  eraseRubberBand(layer);
  EXPECT_EQ(raster.image(), before);
  band().kind = 4;
  band().startMm = Point2D{5.0f, 5.0f};
  band().endMm = Point2D{60.0f, 10.0f};
  band().throughMm = Point2D{40.0f, 50.0f};
  resetRubberBandPosition(layer);
  moveRubberBand(layer, 100, 30, 1);
  EXPECT_NE(raster.image(), before);
  eraseRubberBand(layer);
  EXPECT_EQ(raster.image(), before);
}

TEST_F(RasterBand, ARepaintRedrawsOnlyInsideItsRectangle) {
  band().kind = 0;
  band().lastEventWindow = 1;
  band().lastClickX = 20;
  band().lastClickY = 20;
  moveRubberBand(layer, 200, 150, 1);
  const QImage drawn = raster.image().copy();
  // The window procedure's fill wipes the rectangle, the band's redraw puts
  // its part back, and nothing outside the rectangle changes.
  raster.FillRect(pal::RECT{0, 0, 100, 100}, pal::CreateSolidBrush(0));
  repaintRubberBand(layer, 1, 0, 0, 100, 100);
  EXPECT_EQ(raster.image(), drawn);
  // For a window other than the prepared one nothing is drawn.
  repaintRubberBand(layer, 2, 0, 0, 320, 240);
  EXPECT_EQ(raster.image(), drawn);
  // The same through the window procedure's repaint of a damaged area.
  invalidateGraphicsWindow(layer.windows, pal::RECT{150, 100, 320, 240});
  engineWindowProc(layer, surface->window, pal::WM_PAINT, 0, 0);
  EXPECT_EQ(raster.image(), drawn);
  EXPECT_EQ(layer.windows.windowEvent, 11);
}

// --- preparation, cycle and snapping ---

TEST_F(BandFixture, LengthStepsComeFromTheLadderAndTheSurfaceWidth) {
  band().kind = 6;
  band().given = 1;
  const float ppm = 1.0f / 0.29f;
  prepareRubberBand(layer, 1);
  EXPECT_NEAR(band().pixelsPerMm, ppm, 1e-4f);
  EXPECT_NEAR(band().lengthStep / ppm, 10.0f, 1e-4f);  // index 3: 10 mm
  EXPECT_EQ(band().windowWidth, 640);
  workspace->unitFactor = 25.4f;
  band().stepIndex1 = -3;
  prepareRubberBand(layer, 1);
  EXPECT_NEAR(band().lengthStep / (25.4f * ppm), 0.2f, 1e-5f);  // 0.2 inch
  band().stepIndex1 = 3;
  prepareRubberBand(layer, 1);
  EXPECT_NEAR(band().lengthStep / (25.4f * ppm), 0.25f, 1e-5f);  // a quarter inch
  // A surface without a size walks the ladder to its end: no length snapping.
  surface->clientWidth = 0;
  prepareRubberBand(layer, 1);
  EXPECT_EQ(band().lengthStep, 0.0f);
  const float metric[8] = {100, 20, 10, 5, 1, 0.5f, 0.25f, 0};
  EXPECT_EQ(chooseLengthStep(0, metric, 1.0f, 10), 20.0f);  // 100 is over four widths
  EXPECT_EQ(chooseLengthStep(6, metric, 1.0f, 640), 1.0f);  // 0.25 and 0.5 are below a pixel
}

TEST_F(BandFixture, OverrunsAreAtLeastThreePixels) {
  const float ppm = 1.0f / 0.29f;
  band().kind = 6;
  for (const auto& [given, expected] : {std::pair{0.5f, 3.0f}, std::pair{-0.5f, -3.0f}, std::pair{10.0f, 10.0f},
                                         std::pair{0.0f, 0.0f}}) {
    band().givenOverrun = given / ppm;
    prepareRubberBand(layer, 1);
    EXPECT_NEAR(band().overrun, expected, 1e-4f) << given;
  }
}

TEST_F(BandFixture, AngleSnappingTakesTheTruncatedStepOnATie) {
  band().angleStep1 = 90;
  band().snapAperture = 20.0f;
  const SnappedDirection tie = snapDirectionAngle(band(), Point2D{0, 0}, Point2D{10, 10});
  EXPECT_TRUE(tie.snapped);
  EXPECT_EQ(tie.angle, 0.0f);
  EXPECT_NEAR(tie.point.x, 10.0f, 1e-4f);
  EXPECT_NEAR(tie.point.y, 0.0f, 1e-4f);
  const SnappedDirection near = snapDirectionAngle(band(), Point2D{0, 0}, Point2D{2, 10});
  EXPECT_NEAR(near.angle, kPi / 2, 1e-5f);
  band().snapAperture = 1.0f;  // too far from the step: the pointer stays
  EXPECT_FALSE(snapDirectionAngle(band(), Point2D{0, 0}, Point2D{10, 10}).snapped);
  band().angleStep1 = 0;
  const SnappedDirection free = snapDirectionAngle(band(), Point2D{0, 0}, Point2D{10, 10});
  EXPECT_FALSE(free.snapped);
  EXPECT_NEAR(free.angle, kPi / 4, 1e-5f);
  // Lengths: the nearer multiple within the aperture; none with a step of 0.
  band().lengthStep = 10.0f;
  band().snapAperture = 10.0f;
  float len = 0;
  const Point2D p = snapLength(band(), Point2D{0, 0}, Point2D{0, 26}, len);
  EXPECT_EQ(len, 30.0f);
  EXPECT_NEAR(p.y, 30.0f, 1e-4f);
  EXPECT_EQ(snapToLengthStep(band(), 25.0f), 20.0f);
  EXPECT_EQ(snapToLengthStep(band(), -26.0f), -30.0f);
  band().lengthStep = 0.0f;
  EXPECT_EQ(snapToLengthStep(band(), 26.0f), 26.0f);
}

TEST_F(BandFixture, CirclesThroughThreePointsAndOverlongArcs) {
  band().kind = 6;
  band().given = 11;
  band().start = Point2D{10, 10};
  band().through = Point2D{20, 20};
  drawRubberBand(layer, 30, 30);
  EXPECT_EQ(band().length, 5000.0f);
  band().through = Point2D{20, 0};
  drawRubberBand(layer, 10, 30);
  // The circle through (10,10), (20,0) and (10,30), by hand: centre (30, 20).
  EXPECT_NEAR(band().centre.x, 30.0f, 1e-3f);
  EXPECT_NEAR(band().centre.y, 20.0f, 1e-3f);
  EXPECT_NEAR(band().length, std::sqrt(500.0f), 1e-3f);
  recording.clear();
  drawBandArc(layer, Point2D{0, 0}, Point2D{50, 0}, Point2D{25, 200000}, 200000.0f, 0.1f);
  surface->Flush();
  EXPECT_TRUE(band().straight);
  EXPECT_EQ(recording.count("Polyline 0,0 50,0"), 1);
}

TEST_F(BandFixture, ConstructionLinesTicksAndSweeps) {
  band().windowWidth = 100;
  band().windowHeight = 100;
  // The line through (50, 50) at a quarter of a right angle meets the top edge
  // at (0, 0) and the bottom edge at (100, 100); the segment is left out.
  // Construction lines are dashed (style 4): the dashes run between the ends.
  auto dashedBetween = [&](const std::string& from, const std::string& to) {
    std::vector<std::string> moves;
    for (const auto& call : recording.calls)
      if (call.rfind("MoveToEx ", 0) == 0) moves.push_back(call.substr(9));
    const auto a = std::find(moves.begin(), moves.end(), from);
    return a != moves.end() && std::find(a, moves.end(), to) != moves.end();
  };
  drawConstructionLine(layer, Point2D{40, 40}, Point2D{50, 50}, kPi / 4, 0);
  surface->Flush();
  EXPECT_TRUE(dashedBetween("0,0", "40,40")) << ::testing::PrintToString(recording.calls);
  EXPECT_TRUE(dashedBetween("50,50", "100,100"));
  for (const auto& call : recording.calls)  // nothing between the segment's ends
    if (call.rfind("LineTo ", 0) == 0) EXPECT_FALSE(std::stoi(call.substr(7)) > 40 && std::stoi(call.substr(7)) < 50) << call;
  recording.clear();
  drawConstructionLine(layer, Point2D{20, 20}, Point2D{30, 60}, kPi / 2, 0);
  surface->Flush();
  EXPECT_TRUE(dashedBetween("30,0", "30,100"));
  // Ticks across the direction from q to p at the overrun on both sides.
  recording.clear();
  band().overrunMode = 1;
  band().overrun = 10.0f;
  band().drivenField = 4;
  drawOverrunTicks(layer, Point2D{100, 100}, Point2D{0, 100});
  surface->Flush();
  EXPECT_EQ(recording.count("Polyline 110,95 110,105"), 1);
  EXPECT_EQ(recording.count("Polyline 90,95 90,105"), 1);
  band().drivenField = 2;  // angles have no ticks
  recording.clear();
  drawOverrunTicks(layer, Point2D{100, 100}, Point2D{0, 100});
  surface->Flush();
  EXPECT_EQ(recording.count("Polyline"), 0);
  EXPECT_NEAR(arcSweep(band(), Point2D{10, 0}, Point2D{0, 10}, Point2D{0, 0}, -1.0f), kPi / 2, 1e-5f);
  EXPECT_NEAR(arcSweep(band(), Point2D{10, 0}, Point2D{0, 10}, Point2D{0, 0}, 1.0f), -kPi / 2, 1e-5f);
  EXPECT_EQ(arcSweep(band(), Point2D{10, 0}, Point2D{10, 0}, Point2D{0, 0}, 1.0f), 0.0f);
}

TEST_F(BandFixture, RectanglesTakeTheirFreeOffsetFromThePointer) {
  band().kind = 8;
  band().given = 1;
  band().start = Point2D{10, 10};
  drawRubberBand(layer, 50, 40);
  EXPECT_EQ(band().run, 40.0f);
  EXPECT_EQ(band().rise, 30.0f);
  EXPECT_EQ(band().length, 50.0f);
  // A given rise keeps the height; the run follows the pointer.
  band().given = 5;
  band().rise = -20.0f;
  drawRubberBand(layer, 70, 90);
  EXPECT_EQ(band().run, 60.0f);
  EXPECT_EQ(band().end.x, 70.0f);
  EXPECT_EQ(band().end.y, -10.0f);
  EXPECT_NEAR(band().startAngle, directionAngle(Point2D{10, 10}, Point2D{70, -10}), 1e-6f);
}

TEST_F(BandFixture, TheMoveCycleRecordsWhereTheBandIsDrawn) {
  band().kind = 12;  // draws nothing
  moveRubberBand(layer, 33, 44, 1);
  EXPECT_EQ(band().drawnX, 33);
  EXPECT_EQ(band().drawnY, 44);
  EXPECT_EQ(band().preparedWindow, 1);
  EXPECT_EQ(recording.count("Polyline"), 0);
  moveRubberBand(layer, 50, 50, 0);  // window code 0: nothing happens
  EXPECT_EQ(band().drawnX, 33);
  resetRubberBandPosition(layer);
  EXPECT_EQ(band().drawnX, kNotDrawn);
  EXPECT_EQ(band().preparedWindow, 0);
  band().kind = 6;
  band().given = 1;
  band().centreMm = Point2D{29.0f, 29.0f};
  moveRubberBand(layer, 10, 10, 1);
  // Prepared again: the centre is in pixels (29 mm is 100 pixels).
  EXPECT_EQ(band().preparedWindow, 1);
  EXPECT_NEAR(band().centre.x, 100.5f, 1e-3f);
  EXPECT_NEAR(band().centre.y, 480.0f - 100.5f, 1e-3f);
  cancelRubberBand(layer);
  EXPECT_EQ(band().kind, 0);
}

// --- labels and read-outs ---

TEST_F(BandFixture, AngleFieldsAreMeasuredFromAnAxis) {
  const float deg = kPi / 180.0f;
  struct Case {
    float angle;  // y up, degrees
    int axisMode;
    int preparedKind;
    int field;
    int code;
    double value;
  };
  const Case cases[] = {
      {120, 1, 9, 2, 10, 60}, {120, 2, 9, 2, 9, 30},  {359.95f, 1, 9, 2, 14, 0},
      {30, 1, 11, 3, 11, 30}, {240, 2, 11, 3, 8, 30},
  };
  for (const Case& c : cases) {
    band().axisMode = static_cast<int16_t>(c.axisMode);
    band().preparedKind = static_cast<int16_t>(c.preparedKind);
    // Pixel angles turn the other way; the prepared kind 11 reads the other angle.
    band().startAngle = 2.0f * kPi - c.angle * deg;
    band().endAngle = band().startAngle;
    double value = 0;
    fieldValueInUnits(layer, c.field, value, value);
    EXPECT_EQ(fieldDirectionCode(band(), c.field, value), c.code) << c.angle;
    EXPECT_NEAR(value, c.value, 1e-3) << c.angle;
  }
}

TEST_F(BandFixture, LengthsRisesAndPointsInUserUnits) {
  band().pixelsPerMm = 2.0f;
  band().unitFactor = 1.0f;
  band().preparedKind = 8;
  band().rise = 10.0f;  // downward on the screen
  double value = 0, second = 0;
  fieldValueInUnits(layer, 5, value, second);
  EXPECT_EQ(value, -5.0);
  EXPECT_EQ(fieldDirectionCode(band(), 5, value), 4);
  EXPECT_EQ(value, 5.0);
  band().length = -8.0f;
  fieldValueInUnits(layer, 4, value, second);
  EXPECT_EQ(fieldDirectionCode(band(), 4, value), 2);
  EXPECT_EQ(value, 4.0);
  band().straight = true;
  fieldValueInUnits(layer, 4, value, second);
  EXPECT_NEAR(value, 999999.9, 0.01);
  band().straight = false;
  // A point: its pixel rounded and turned back into millimetres.
  band().preparedWindow = 1;
  band().end = Point2D{100.2f, 379.4f};
  fieldValueInUnits(layer, 10, value, second);
  EXPECT_NEAR(value, 29.0, 1e-4);
  EXPECT_NEAR(second, (480 - 379) * 0.29, 1e-4);
  EXPECT_EQ(fieldDirectionCode(band(), 10, value), 15);
}

TEST_F(BandFixture, FieldsOfAConstructionWithoutSolutionAreBlank) {
  band().preparedKind = 9;
  band().given = 4;
  band().secondGiven = 3;
  band().drivenField = 2;
  band().noSolution = true;
  EXPECT_TRUE(isFieldBlank(band(), 2));   // the driven field
  EXPECT_FALSE(isFieldBlank(band(), 4));  // given
  EXPECT_FALSE(isFieldBlank(band(), 3));  // the second given
  EXPECT_TRUE(isFieldBlank(band(), 6));
  band().noSolution = false;
  EXPECT_FALSE(isFieldBlank(band(), 6));
  band().preparedKind = 8;  // only circles, arcs and two-segment figures blank fields
  band().noSolution = true;
  EXPECT_FALSE(isFieldBlank(band(), 2));
  const FieldText blank = [&] {
    band().preparedKind = 9;
    return formatFieldValue(layer, 6, 7, 2, 'D');
  }();
  EXPECT_EQ(blank.text, "       ");
  EXPECT_EQ(blank.visible, 0);
}

TEST_F(BandFixture, ReadOutsAreWrittenUnderlinedWithTheirWidth) {
  band().kind = 8;
  band().given = 5;
  band().givenRise = 10.0f;
  band().startMm = Point2D{10.0f, 10.0f};
  band().formatLetter = 'D';
  band().decimals = 1;
  band().readouts = {ReadoutField{6, 5.0f, 3.0f, 'Q', 8, 4}, ReadoutField{5, 20.0f, 3.0f, 'D', 6, 0}};
  auto& images = layer.grid.fonts[0].smallImages;
  images[18] = std::make_shared<pal::RecordingDc>(16, 16);  // a positive run (code 5)
  images[17] = std::make_shared<pal::RecordingDc>(16, 16);  // a rise upward (code 4)
  moveRubberBand(layer, 200, 300, 1);
  // Each direction bitmap stands two cells after its field: columns 15 and 28.
  EXPECT_EQ(text.count("BitBlt 114,16 16x16"), 1);
  EXPECT_EQ(text.count("BitBlt 218,16 16x16"), 1);
  // Row 3 is at y 16; columns 5 and 20 at x 42 and 162.
  EXPECT_EQ(text.count("TextOutW 42,16 8"), 1);
  EXPECT_EQ(text.count("TextOutW 162,16 6"), 1);
  EXPECT_EQ(text.count("FillRect 42,31 106,32"), 1);  // the underline of 8 cells
  const FieldText run = formatFieldValue(layer, 6, 8, 1, 'D');
  // run = 200 - start x (10 mm = 34.98 pixels after the half-pixel shift) in mm.
  EXPECT_NEAR(std::stod(run.text), (200.0 - (10.0 / 0.29 + 0.5)) * 0.29, 0.051);
  EXPECT_EQ(run.code, 5);
  EXPECT_EQ(run.text.size(), 8u);
  EXPECT_EQ(run.text.back(), ' ');  // leading blanks moved to the end
}

TEST_F(BandFixture, LabelsArePlacedBesideThePointerInsideTheWindow) {
  band().windowWidth = 640;
  band().windowHeight = 480;
  // Leaving at the bottom: slid up along the ellipse (hand values).
  Point2D w = placeBandLabel(band(), Point2D{320, 478}, Point2D{320, 300}, 30, 60, 20);
  EXPECT_NEAR(w.x, 350.0f, 1e-3f);
  EXPECT_NEAR(w.y, 470.0f, 1e-3f);
  const Point2D v{100, 100};
  w = slideLabelY(band(), v, 30, 60, 110);
  EXPECT_NEAR(w.x, 100.0f + std::sqrt(750.0f), 1e-3f);
  EXPECT_EQ(slideLabelY(band(), v, 30, 60, 60).y, 100.0f + 30.0f / std::sqrt(1.5f));  // above the top: bottom point
  EXPECT_EQ(slideLabelX(band(), v, 30, 20, 200).x, 130.0f);
  // Near the anchor the label keeps to the side of the previous one.
  band().previousLabel = Point2D{80, 100};
  w = placeBandLabel(band(), Point2D{103, 100}, Point2D{100, 100}, 30, 60, 20);
  EXPECT_NEAR(w.x, 73.0f, 1e-3f);
  band().previousLabel = Point2D{kNoLabel, kNoLabel};
  w = placeBandLabel(band(), Point2D{103, 100}, Point2D{100, 100}, 30, 60, 20);
  EXPECT_NEAR(w.x, 133.0f, 1e-3f);
}

TEST_F(BandFixture, ALabelIsDrawnOnlyForADrivenQuantity) {
  band().windowWidth = 640;
  band().windowHeight = 480;
  band().pixelsPerMm = 1.0f / 0.29f;
  band().unitFactor = 1.0f;
  band().drivenField = 4;
  band().length = 100.0f;
  band().preparedKind = 6;
  drawBandLabel(layer, Point2D{100, 100}, Point2D{200, 100}, false);
  EXPECT_NE(band().labelPosition.x, kNoLabel);
  band().labelPosition = Point2D{kNoLabel, kNoLabel};
  band().drivenField = 2;  // an angle: only when snapped
  drawBandLabel(layer, Point2D{100, 100}, Point2D{200, 100}, false);
  EXPECT_EQ(band().labelPosition.x, kNoLabel);
  band().drivenField = 4;
  band().noSolution = true;
  drawBandLabel(layer, Point2D{100, 100}, Point2D{200, 100}, false);
  EXPECT_EQ(band().labelPosition.x, kNoLabel);
  EXPECT_EQ(directionBitmapEntry(7), 8);
  EXPECT_EQ(directionBitmapEntry(3), 16);
  EXPECT_EQ(directionBitmapEntry(2), 21);
  EXPECT_EQ(directionBitmapEntry(15), -1);
}

// --- drag outlines ---

LineItem lineItem(Point2D s, Point2D e, float radius, Point2D centre, float sweep) {
  LineItem line;
  line.kind = ItemKind::Line;
  line.geometry.start = s;
  line.geometry.end = e;
  line.geometry.radius = radius;
  line.geometry.centre = centre;
  line.geometry.sweep = sweep;
  return line;
}

TEST_F(BandFixture, OutlinesCutItemsIntoChords) {
  EXPECT_EQ(outlineChords(lineItem({0, 0}, {50, 0}, -1, {}, 0)), 1);
  EXPECT_EQ(outlineChords(lineItem({0, 0}, {0, 1}, 0.5f, {0, 0.5f}, 0.5f)), 1);  // trunc(0.306) + 1
  EXPECT_EQ(outlineChords(lineItem({100, 0}, {-100, 0}, 100, {0, 0}, kPi)), 16);
  BezierItem curve;
  curve.kind = ItemKind::Bezier;
  curve.start = {0, 0};
  curve.control1 = {8, 0};
  curve.control2 = {24, 0};
  curve.end = {32, 0};
  EXPECT_EQ(outlineChords(curve), 4);
  beginRubberBand(layer, 0, 0, 0, 0);
  OutlineRequest request;
  addItemOutline(layer, lineItem({0, 0}, {50, 0}, -1, {}, 0), request);
  ASSERT_EQ(band().ghostCount, 1);
  EXPECT_EQ(band().ghosts[0].x2, 172);  // 50 / 0.29 + 0.5, cut
  EXPECT_EQ(band().ghosts[0].y2, 480);
  addItemOutline(layer, lineItem({100, 0}, {-100, 0}, 100, {0, 0}, kPi), request);
  EXPECT_EQ(band().ghostCount, 17);
  EXPECT_EQ(band().ghosts[16].x2, -344);  // the arc ends at its end point
}

TEST_F(BandFixture, AFullGhostListEndsTheOutline) {
  beginRubberBand(layer, 0, 0, 0, 0);
  bool full = false;
  while (!full) addGhostSegment(layer, 0, 0, 40, 0, full);
  OutlineRequest request;
  addItemOutline(layer, lineItem({0, 0}, {50, 0}, -1, {}, 0), request);
  EXPECT_TRUE(request.full);
  const auto count = band().ghostCount;
  addItemOutline(layer, lineItem({0, 0}, {0, 50}, -1, {}, 0), request);
  EXPECT_EQ(band().ghostCount, count);
}

TEST_F(BandFixture, ImagesShowTheirCornerMarks) {
  view->displayHeight = 400;
  ImageItem image;
  image.kind = ItemKind::Image;
  image.placement = identityTransform();
  image.columns = 100;  // 10 mm at 254 dots per inch
  image.rows = 50;      // 5 mm
  image.resolutionX = 254;
  image.resolutionY = 254;
  beginRubberBand(layer, 0, 0, 0, 0);
  OutlineRequest request{&image, false};
  addImageOutline(layer, request);
  EXPECT_EQ(band().ghostCount, 16);
  // (0, -3.75 mm)-(0, -5 mm): y 400 - trunc(-12.43) and 400 - trunc(-16.74).
  const GhostSegment& first = band().ghosts[0];
  EXPECT_EQ((std::vector<int>{first.x1, first.y1, first.x2, first.y2}), (std::vector<int>{0, 412, 0, 416}));
  // The last stroke: (0.5, -0.25 mm)-(0.5, -1.25 mm).
  const GhostSegment& last = band().ghosts[15];
  EXPECT_EQ((std::vector<int>{last.x1, last.y1, last.x2, last.y2}), (std::vector<int>{2, 400, 2, 403}));
}

}  // namespace
}  // namespace engine
