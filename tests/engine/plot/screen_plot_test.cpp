// The screen surface's calls on a device context, seen through a recording
// device context.
#include "engine/plot/screen_plot.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/plot/plot_globals.h"
#include "pal/gdi/recording_dc.h"

namespace {
namespace screen_plot_test {

using namespace engine;
using Calls = std::vector<std::string>;

// A surface on a recording device context; the plotting globals are put
// back after each test.
struct ScreenPlotTest : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
  }
  void TearDown() override { plotGlobals() = saved; }
  PlotGlobals saved;
  pal::RecordingDc dc;
  CScreenPlot surface{&dc};
};

TEST_F(ScreenPlotTest, SegmentsThatJoinMakeOnePolylineAndOthersFlushIt) {
  surface.AddSegment(0, 0, 5, 0);
  surface.AddSegment(5, 0, 5, 5);  // starts where the last ended
  EXPECT_TRUE(dc.calls.empty());
  surface.AddSegment(9, 9, 12, 9);  // starts elsewhere
  surface.Flush();
  EXPECT_EQ(dc.calls, (Calls{"Polyline 0,0 5,0 5,5", "GdiFlush", "Polyline 9,9 12,9", "GdiFlush"}));
}

TEST_F(ScreenPlotTest, AZeroLengthSegmentIsDrawnAsOnePixel) {
  surface.AddSegment(7, 3, 7, 3);
  EXPECT_EQ(surface.pointCount, 1);
  surface.Flush();
  EXPECT_EQ(dc.calls, (Calls{"Polyline 8,3 7,3", "GdiFlush"}));
}

TEST_F(ScreenPlotTest, TheTenThousandAndFirstPointStartsABatchThatJoins) {
  for (int i = 0; i < kPolylineBatch; ++i) surface.AddSegment(i, 0, i + 1, 0);
  surface.Flush();
  ASSERT_EQ(dc.count("Polyline"), 2);
  // The first batch holds 10,000 points (0..9999); the second goes on from
  // the first's last point.
  const std::string& second = dc.calls[2];
  EXPECT_EQ(second, "Polyline 9999,0 10000,0");
}

TEST_F(ScreenPlotTest, EndsFarApartAtDeepZoomDoNotJoin) {
  // 65536 apart: equal in 16 bits, different points.
  surface.AddSegment(0, 0, 10, 0);
  surface.AddSegment(65546, 0, 65550, 0);
  surface.Flush();
  EXPECT_EQ(dc.count("Polyline"), 2);
}

TEST_F(ScreenPlotTest, AFilledTriangleCollectsItsCornersAndFillsThePath) {
  surface.SelectPen(nullptr, 0x0000FF);
  surface.BeginFill();
  surface.AddSegment(0, 0, 10, 0);   // A-B
  surface.AddSegment(10, 0, 5, 8);   // B-C
  surface.AddSegment(5, 8, 0, 0);    // C-A
  ASSERT_EQ(surface.pointCount, 3);
  EXPECT_EQ(surface.points[0].x, 10);  // B, C, A
  EXPECT_EQ(surface.points[1].y, 8);
  EXPECT_EQ(surface.points[2].x, 0);
  surface.EndFill();
  EXPECT_EQ(dc.calls, (Calls{"SelectObject brush colour=0x0000ff", "SetBkMode 1", "SetBkColor 0x0000ff", "BeginPath",
                             "MoveToEx 10,0", "LineTo 5,8", "LineTo 0,0", "CloseFigure", "EndPath", "FillPath"}));
  EXPECT_EQ(surface.fillState, kPlainLines);
  EXPECT_EQ(surface.pointCount, 0);
}

TEST_F(ScreenPlotTest, ColourRequestsMakeAPenOnlyWhenTheColourChanges) {
  surface.SetItemColour(3);
  surface.SetItemColour(3);
  EXPECT_EQ(dc.count("SelectObject pen"), 1);
  surface.InvalidateColour();
  surface.SetItemColour(3);
  EXPECT_EQ(dc.count("SelectObject pen"), 2);
  EXPECT_EQ(dc.pen()->style, kGeometricMitreFlat);
  EXPECT_EQ(dc.pen()->colour, colourCubeEntry(cubeEntryOfSubset(penSubsetIndex(3))));

  plotGlobals().penColourLocked = 1;
  surface.SetItemColour(5);
  EXPECT_EQ(dc.count("SelectObject pen"), 2);
  EXPECT_EQ(surface.colourRequest, 3);
}

TEST_F(ScreenPlotTest, PicturesDrawSlotZeroWhiteAndSlotOneBlack) {
  plotGlobals().plotDevice = kPlotDeviceBitmap;
  surface.SetItemColour(0);
  EXPECT_EQ(surface.colourNumber, kColourWhite);
  EXPECT_EQ(dc.pen()->colour, 0xFFFFFFu);
  surface.SetItemColour(27 + 1);  // a slot of 27 or more is slot n - 27
  EXPECT_EQ(surface.colourNumber, kColourBlack);
}

TEST_F(ScreenPlotTest, LineWidthTakesEffectAtTheNextColourOrAtOnceWithPointsPending) {
  EXPECT_EQ(surface.SetLineWidth(0.87f), 3);  // 0.87 / 0.29 = 3
  EXPECT_TRUE(dc.calls.empty());              // nothing pending: no pen
  EXPECT_EQ(surface.SetLineWidth(0.0f), 1);   // at least one pixel
  plotGlobals().rasterLineScale = 2.0f;
  EXPECT_EQ(surface.SetLineWidth(0.87f), 6);
  surface.SetItemColour(2);  // the colour change takes the width
  EXPECT_EQ(dc.pen()->width, 6);
  surface.AddSegment(0, 0, 4, 0);
  EXPECT_EQ(surface.SetLineWidth(0.29f), 2);
  EXPECT_EQ(dc.count("Polyline 0,0 4,0"), 1);  // drawn with the old width first
  EXPECT_EQ(dc.pen()->width, 2);
}

TEST_F(ScreenPlotTest, DashPatternOneSplitsAFlatSegmentFromTheOrigin) {
  std::vector<DashPiece> pieces;
  ASSERT_EQ(splitDashedSegment(0, 0, 30, 0, 1, 0, 0, 100, pieces), 6);
  const int expectedX[] = {0, 6, 12, 18, 24, 30};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pieces[static_cast<size_t>(i)].point.x, expectedX[i]);
    EXPECT_EQ(pieces[static_cast<size_t>(i)].draw, i % 2 == 1);
  }
  // Drawn the other way the dashes are the same: the phase comes from the
  // origin, not from where the segment starts.
  std::vector<DashPiece> reversed;
  splitDashedSegment(30, 0, 0, 0, 1, 0, 0, 100, reversed);
  ASSERT_EQ(reversed.size(), pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(reversed[i].point.x, pieces[i].point.x);
}

TEST_F(ScreenPlotTest, DashPiecesOfSteepSloped) {
  struct Row {
    const char* what;
    int x1, y1, x2, y2, pattern;
    std::vector<int> expected;  // x, y, draw of each piece
  };
  const Row rows[] = {
      {"steep: y is the major axis", 0, 0, 1, 12, 3, {0, 0, 0, 0, 3, 1, 1, 6, 0, 1, 9, 1, 1, 12, 0}},
      {"phase inside a gap", 8, 0, 20, 0, 1, {8, 0, 0, 12, 0, 0, 18, 0, 1, 20, 0, 0}},
      {"pattern 2 with its short entries", 0, 0, 19, 0, 2, {0, 0, 0, 10, 0, 1, 13, 0, 0, 16, 0, 1, 19, 0, 0}},
  };
  for (const Row& row : rows) {
    std::vector<DashPiece> pieces;
    splitDashedSegment(row.x1, row.y1, row.x2, row.y2, row.pattern, 0, 0, 100, pieces);
    std::vector<int> got;
    for (const DashPiece& p : pieces) got.insert(got.end(), {p.point.x, p.point.y, p.draw ? 1 : 0});
    EXPECT_EQ(got, row.expected) << row.what;
  }
}

TEST_F(ScreenPlotTest, ADashedSegmentWithoutRoomIsNotDrawn) {
  std::vector<DashPiece> pieces;
  // 2 entries x (30 / 12 + 1) + 2 = 8 pieces of room needed.
  EXPECT_EQ(splitDashedSegment(0, 0, 30, 0, 1, 0, 0, 7, pieces), 0);
  EXPECT_TRUE(pieces.empty());
}

TEST_F(ScreenPlotTest, AfterResetLineStyleLinesAreDashedWithPatternOne) {
  surface.ResetLineStyle();
  surface.AddSegment(0, 0, 13, 0);
  surface.Flush();
  EXPECT_EQ(dc.calls, (Calls{"MoveToEx 0,0", "LineTo 6,0", "MoveToEx 12,0", "LineTo 13,0", "GdiFlush"}));
}

// A dashed line reaching a hundred million pixels beyond a 100 x 100
// device (deep zoom) is dashed where it shows, as a short one would be there
// (phase from the origin), from 8 pixels before the device to 8 after it.
TEST_F(ScreenPlotTest, ADashedLineFarBeyondTheDeviceIsDashedWhereItShows) {
  dc.caps[pal::HORZRES] = 100;
  dc.caps[pal::VERTRES] = 100;
  surface.SetDashPattern(1);
  dc.calls.clear();
  surface.AddSegment(-50000000, 50, 50000000, 50);
  surface.Flush();
  Calls want{"MoveToEx -8,50", "LineTo -6,50"};
  for (int x = 0; x <= 96; x += 12) {
    want.push_back("MoveToEx " + std::to_string(x) + ",50");
    want.push_back("LineTo " + std::to_string(x + 6) + ",50");
  }
  want.push_back("MoveToEx 108,50");
  want.push_back("GdiFlush");
  EXPECT_EQ(dc.calls, want);
}

// The dashes run on along a polyline from segment to segment, whatever the
// axis each is measured on: a curve of short segments, flat and steep in
// turn, keeps dashes of 6 and gaps of 6 along it.
TEST_F(ScreenPlotTest, DashesRunOnAlongAPolylineOfShortSegments) {
  surface.SetDashPattern(1);
  dc.calls.clear();
  const pal::POINT path[] = {{0, 0}, {2, 1}, {3, 3}, {5, 4}, {6, 6}, {8, 7}, {9, 9}, {11, 10}, {12, 12}};
  for (size_t i = 0; i + 1 < std::size(path); ++i) surface.AddSegment(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y);
  surface.Flush();
  EXPECT_EQ(dc.calls, (Calls{"MoveToEx 0,0", "LineTo 2,1", "MoveToEx 2,1", "LineTo 3,3", "MoveToEx 3,3", "LineTo 5,4",
                             "MoveToEx 5,4", "MoveToEx 6,6", "MoveToEx 6,6", "MoveToEx 8,7", "MoveToEx 8,7",
                             "MoveToEx 9,9", "MoveToEx 9,9", "LineTo 11,10", "MoveToEx 11,10", "LineTo 12,12",
                             "GdiFlush"}));
}

// A line shorter than a gap of its dashes that falls wholly into one is
// drawn as one dash, so that the item does not vanish; one that meets a
// dash keeps its dashes.
TEST_F(ScreenPlotTest, ALineWhollyInADashGapIsDrawnAsOneDash) {
  surface.SetDashPattern(1);
  dc.calls.clear();
  surface.AddSegment(7, 0, 10, 0);  // inside the gap from 6 to 12
  surface.Flush();
  EXPECT_EQ(dc.calls, (Calls{"MoveToEx 7,0", "MoveToEx 10,0", "Polyline 7,0 10,0", "GdiFlush"}));
  dc.calls.clear();
  surface.AddSegment(10, 5, 14, 5);  // meets the dash from 12
  surface.Flush();
  EXPECT_EQ(dc.calls, (Calls{"MoveToEx 10,5", "MoveToEx 12,5", "LineTo 14,5", "GdiFlush"}));
}

TEST_F(ScreenPlotTest, DrawModeSwitchesTheRasterOperationOnlyOnAChange) {
  surface.SetDrawMode(0);
  EXPECT_TRUE(dc.calls.empty());
  surface.AddSegment(0, 0, 1, 1);
  surface.SetDrawMode(0x10001);
  EXPECT_EQ(dc.calls, (Calls{"Polyline 0,0 1,1", "GdiFlush", "SetROP2 7"}));
  surface.SetDrawMode(0x10000);  // low 16 bits 0: copy
  EXPECT_EQ(dc.GetROP2(), pal::R2_COPYPEN);
}

TEST_F(ScreenPlotTest, AWidePenKeepsItsStyleWhileColoursFollow) {
  surface.SetDashPattern(2);
  surface.SetGeometricPen(1, 2, 5);  // round join, square end
  EXPECT_EQ(surface.dashPattern, 0);
  EXPECT_EQ(surface.fillState, kWidePen);
  EXPECT_EQ(dc.pen()->style, pal::PS_GEOMETRIC | pal::PS_JOIN_ROUND | pal::PS_ENDCAP_SQUARE);
  EXPECT_EQ(dc.pen()->width, 5);
  surface.SetItemColour(4);
  EXPECT_EQ(dc.pen()->style, pal::PS_GEOMETRIC | pal::PS_JOIN_ROUND | pal::PS_ENDCAP_SQUARE);
  EXPECT_EQ(dc.pen()->width, 5);
  surface.SetDashPattern(3);  // ignored outside plain lines
  EXPECT_EQ(surface.dashPattern, 0);
}

TEST_F(ScreenPlotTest, PointMarksDrawTheirSymbolAndPutThePenBack) {
  surface.SelectPen(&dc, 0x123456);
  const pal::HPEN before = dc.pen();
  dc.clear();
  surface.DrawPointMark(10, 10, 5);  // kinds 4..9 draw nothing
  EXPECT_TRUE(dc.calls.empty());
  EXPECT_EQ(dc.pen(), before);

  surface.DrawPointMark(10, 10, 14);
  EXPECT_EQ(dc.count("MoveToEx"), 2);
  EXPECT_EQ(dc.count("LineTo 10,6"), 1);
  EXPECT_EQ(dc.count("LineTo 14,10"), 1);
  EXPECT_EQ(dc.pen(), before);
  dc.clear();
  surface.DrawPointMark(10, 10, 27);
  EXPECT_EQ(dc.count("Rectangle 8,8 12,12"), 1);
  dc.clear();
  surface.DrawPointMark(10, 10, 12);
  EXPECT_EQ(dc.count("Polyline 8,8 12,8 12,12 8,12 8,8"), 1);
}

TEST_F(ScreenPlotTest, FillSquareWithNoColourNumberUsesTheBrushColour) {
  surface.SelectSolidBrush(&dc, 0x00AA00);
  dc.clear();
  surface.FillSquare(5, 5, 2);
  EXPECT_EQ(dc.calls[3], "FillRect 3,3 7,7 brush colour=0x00aa00");
  surface.SetColourSlot(2);
  dc.clear();
  surface.FillSquare(5, 5, 2);
  EXPECT_EQ(dc.calls[3], "FillRect 3,3 7,7 brush colour=" + describeObject(pal::CreateSolidBrush(colourCubeEntry(surface.colourNumber))).substr(13));
}

TEST_F(ScreenPlotTest, ALongRasterRowGoesOutInPiecesOfTheRowBuffer) {
  const int count = kRasterRowPixels + 100;
  std::vector<uint8_t> rgb(static_cast<size_t>(count) * 3, 0x40);
  pal::RecordingDc wide(40000, 10);
  CScreenPlot onWide(&wide);
  onWide.DrawRasterRow(2, 5, rgb.data(), count);
  EXPECT_EQ(wide.calls, (Calls{"SetDIBitsToDevice 5,2 10933x1 bits=24", "SetDIBitsToDevice 10938,2 100x1 bits=24"}));
  // On a narrower device the pieces that start beyond it are left out.
  pal::RecordingDc narrow(640, 10);
  CScreenPlot onNarrow(&narrow);
  onNarrow.DrawRasterRow(2, 5, rgb.data(), count);
  EXPECT_EQ(narrow.count("SetDIBitsToDevice"), 1);
}

TEST(PlotGlobals, PartsDisplayOptionsStartWithTheirDefaults) {
  const PartsDisplayOptions options;
  EXPECT_EQ(options.frameColour, 0xFF9933u);
  EXPECT_EQ(options.secondColour, 0x808080u);
  EXPECT_EQ(options.thirdColour, 0xFFFFFFu);
  EXPECT_EQ(options.fillColour, 0xFAF0F0u);
  EXPECT_EQ(options.frameKind, 1);
  EXPECT_EQ(options.fillMode, 1);
  EXPECT_EQ(options.currentPartMarks, 1);
}

}  // namespace screen_plot_test
}  // namespace

namespace {
namespace screen_plot_test {

using namespace engine;

// The off-screen canvas: a memory context holding a new bitmap of the size,
// black pen, black brush (a new context's brush is white), cleared black.
TEST(OffscreenCanvas, BeginsWithABlackBitmapPenAndBrush) {
  pal::RecordingDc screen(10, 10);
  CScreenPlot surface(&screen);
  pal::HBITMAP bitmap;
  OffscreenCanvas canvas;
  const pal::HBITMAP previous = surface.BeginOffscreen(&screen, 30, 20, bitmap, canvas);
  EXPECT_EQ(previous, nullptr);
  ASSERT_TRUE(bitmap);
  ASSERT_TRUE(canvas.dc);
  EXPECT_EQ(bitmap->width, 30);
  EXPECT_EQ(bitmap->height, 20);
  EXPECT_EQ(canvas.dc->GetPixel(29, 19), 0u);
  auto displacedBrush = std::static_pointer_cast<pal::GdiBrush>(canvas.dc->SelectObject(pal::CreateSolidBrush(0xFF)));
  ASSERT_TRUE(displacedBrush);
  EXPECT_EQ(displacedBrush->colour, 0u);
  auto displacedPen = std::static_pointer_cast<pal::GdiPen>(canvas.dc->SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0xFF)));
  ASSERT_TRUE(displacedPen);
  EXPECT_EQ(displacedPen->colour, 0u);
  // What is drawn lands in the canvas bitmap, not on the screen's device.
  canvas.dc->SetPixel(3, 4, 0x00FF00);
  EXPECT_EQ(canvas.dc->GetPixel(3, 4), 0x00FF00u);
  EXPECT_EQ(screen.count("SetPixel"), 0);
}

}  // namespace screen_plot_test
}  // namespace
