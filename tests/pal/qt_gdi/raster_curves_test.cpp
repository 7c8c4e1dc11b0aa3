// Poly-draw, arcs, Bezier curves and memory contexts on the raster device
// context: the pixels they leave.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "pal/qt_gdi/raster_dc.h"

namespace {
namespace raster_curves_test {

using namespace pal;

const bool kOffscreen = [] {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return true;
}();

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

TEST(RasterCurves, PolyDrawDrawsRunsBetweenMoves) {
  RasterDc dc(40, 20);
  dc.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
  const POINT points[] = {{2, 2}, {10, 2}, {20, 5}, {20, 15}};
  const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_MOVETO, PT_LINETO};
  ASSERT_TRUE(dc.PolyDraw(points, types, 4));
  EXPECT_EQ(dc.GetPixel(6, 2), kBlack);
  EXPECT_EQ(dc.GetPixel(20, 10), kBlack);
  EXPECT_EQ(dc.GetPixel(15, 3), kWhite);  // no line between the runs
  const BYTE bad[] = {PT_MOVETO, 9};
  EXPECT_FALSE(dc.PolyDraw(points, bad, 2));
}

TEST(RasterCurves, ArcsAndCurvesPassThroughTheirPoints) {
  RasterDc dc(100, 100);
  dc.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
  // A whole circle of radius 20 about (50, 50): start and end on one ray.
  ASSERT_TRUE(dc.Arc(30, 30, 70, 70, 70, 50, 70, 50));
  for (POINT p : {POINT{70, 50}, POINT{50, 30}, POINT{30, 50}, POINT{50, 70}}) {
    bool hit = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) hit |= dc.GetPixel(p.x + dx, p.y + dy) == kBlack;
    EXPECT_TRUE(hit) << p.x << "," << p.y;
  }
  // A quarter turn anticlockwise from the right: the top is drawn, the
  // bottom is not, and the line from the current position leads to it.
  RasterDc angle(100, 100);
  angle.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
  angle.MoveToEx(50, 50, nullptr);
  ASSERT_TRUE(angle.AngleArc(50, 50, 20, 0.0f, 90.0f));
  EXPECT_EQ(angle.GetPixel(60, 50), kBlack);  // the line to the start
  EXPECT_EQ(angle.GetPixel(64, 36), kBlack);  // on the arc at 45 degrees
  EXPECT_EQ(angle.GetPixel(64, 64), kWhite);
  // A Bezier curve with its control points on one line is that line.
  RasterDc curve(100, 20);
  curve.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
  curve.MoveToEx(10, 10, nullptr);
  const POINT controls[] = {{30, 10}, {60, 10}, {90, 10}};
  ASSERT_TRUE(curve.PolyBezierTo(controls, 3));
  for (int x = 10; x < 90; x += 10) EXPECT_EQ(curve.GetPixel(x, 10), kBlack) << x;
}

TEST(RasterCurves, AnInvertedCopyTwiceLeavesTheTargetAsItWas) {
  RasterDc dc(30, 30, 0x336699);
  std::unique_ptr<Dc> memory = dc.CreateCompatibleDc(10, 10);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->GetPixel(3, 3), kBlack);
  memory->SetPixel(3, 3, 0xFFFFFF);
  ASSERT_TRUE(dc.BitBlt(5, 5, 10, 10, *memory, 0, 0, SRCINVERT));
  EXPECT_EQ(dc.GetPixel(8, 8), 0x336699u ^ 0xFFFFFFu);
  EXPECT_EQ(dc.GetPixel(9, 9), 0x336699u);  // black leaves the target alone
  ASSERT_TRUE(dc.BitBlt(5, 5, 10, 10, *memory, 0, 0, SRCINVERT));
  EXPECT_EQ(dc.GetPixel(8, 8), 0x336699u);
  EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, *memory, 0, 0, 0x12345678));
}

}  // namespace raster_curves_test
}  // namespace
