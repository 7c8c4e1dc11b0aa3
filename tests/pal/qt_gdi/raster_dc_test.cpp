// The raster device context: pixels as a Windows device context draws them.
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_gdi/text_session.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QtGlobal>

namespace {
namespace raster_dc_test {

using namespace pal;

// Headless: Qt's offscreen platform unless the caller chose another.
const bool kOffscreen = [] {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return true;
}();

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

TEST(RasterDc, AOnePixelLineLeavesOutItsLastPixel) {
  RasterDc dc(20, 10);
  dc.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
  dc.MoveToEx(2, 3, nullptr);
  dc.LineTo(8, 3);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(dc.GetPixel(x, 3), x >= 2 && x < 8 ? kBlack : kWhite) << "x " << x;
  EXPECT_EQ(dc.GetPixel(5, 2), kWhite);
  EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
}

TEST(RasterDc, XorPenTwiceGivesBackTheImage) {
  RasterDc dc(32, 32, 0x336699);
  dc.SelectObject(CreateSolidBrush(0x00FF00));
  dc.Rectangle(4, 4, 20, 20);
  const QImage before = dc.image().copy();
  LOGBRUSH red{BS_SOLID, 0x0000FF, 0};
  dc.SelectObject(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 3, &red, 0, nullptr));
  dc.SetROP2(R2_XORPEN);
  const POINT zigzag[] = {{0, 0}, {30, 10}, {2, 28}, {25, 30}};
  dc.Polyline(zigzag, 4);
  EXPECT_NE(dc.image(), before);
  EXPECT_EQ(dc.GetPixel(0, 0), 0x336699u ^ 0x0000FFu);
  dc.Polyline(zigzag, 4);
  EXPECT_EQ(dc.image(), before);
}

// Pen calls draw through a painter kept open between them: whatever else
// writes or hands out the image takes its turn in order, and a picture handed
// out keeps what it showed.
TEST(RasterDc, PenCallsAndImageWritersTakeTurnsOnOneImage) {
  RasterDc dc(20, 10);
  dc.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
  dc.MoveToEx(0, 2, nullptr);
  dc.LineTo(10, 2);
  dc.FillRect(RECT{4, 0, 6, 10}, CreateSolidBrush(0x0000FF));  // over the first line
  dc.MoveToEx(0, 5, nullptr);
  dc.LineTo(10, 5);  // over the fill
  dc.SetPixel(15, 8, 0x00FF00);
  const QImage shot = dc.image();
  dc.MoveToEx(0, 7, nullptr);
  dc.LineTo(10, 7);
  EXPECT_EQ(dc.GetPixel(2, 2), kBlack);
  EXPECT_EQ(dc.GetPixel(4, 2), 0x0000FFu);
  EXPECT_EQ(dc.GetPixel(5, 5), kBlack);
  EXPECT_EQ(dc.GetPixel(15, 8), 0x00FF00u);
  EXPECT_EQ(dc.GetPixel(3, 7), kBlack);
  EXPECT_EQ(shot.pixel(3, 7), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 0, 0));
}

TEST(RasterDc, FillRectCoversLeftTopButNotRightBottom) {
  RasterDc dc(10, 10);
  dc.SetROP2(R2_XORPEN);  // FillRect copies whatever the raster operation
  dc.FillRect(RECT{2, 2, 5, 6}, CreateSolidBrush(0x0000FF));
  EXPECT_EQ(dc.GetPixel(2, 2), 0x0000FFu);
  EXPECT_EQ(dc.GetPixel(4, 5), 0x0000FFu);
  EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
  EXPECT_EQ(dc.GetPixel(4, 6), kWhite);
}

TEST(RasterDc, DibRowsKeepTheirColoursAndStayOnTheImage) {
  RasterDc dc(4, 2);
  // One bottom-up 24-bit row, blue first: red, green, blue, then one pixel
  // that falls off the image's right edge.
  const BYTE row[16] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 9, 9, 9};
  BITMAPINFO info;
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 24;
  EXPECT_EQ(dc.SetDIBitsToDevice(1, 1, 4, 1, 0, 0, 0, 1, row, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(3, 1), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(0, 1), kWhite);
}

// A copy from another raster picture gives what the pixel-by-pixel copy of
// any device gives: clipped to this picture, refused (after the part that
// lies in the source) when its area leaves the source, inverting with
// SRCINVERT.
TEST(RasterDc, CopiesFromARasterPictureMatchThePixelByPixelCopy) {
  RasterDc source(12, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) source.SetPixel(x, y, RGB(20 * x, 30 * y, (x * y) % 256));
  struct Case {
    int x, y, width, height, xSource, ySource;
    DWORD rop;
  } cases[] = {
      {0, 0, 12, 8, 0, 0, SRCCOPY},   // the whole picture
      {3, 2, 5, 4, 6, 3, SRCCOPY},    // a part, moved
      {-2, 7, 6, 4, 1, 1, SRCCOPY},   // leaving this picture: clipped
      {1, 1, 6, 6, 8, 4, SRCCOPY},    // leaving the source: refused
      {2, 2, 4, 3, 0, 0, SRCINVERT},  // not a copy
      {0, 0, 0, 5, 0, 0, SRCCOPY},    // nothing to copy
  };
  for (const Case& c : cases) {
    RasterDc fast(10, 9, RGB(1, 2, 3)), slow(10, 9, RGB(1, 2, 3));
    const BOOL fastResult = fast.BitBlt(c.x, c.y, c.width, c.height, source, c.xSource, c.ySource, c.rop);
    const BOOL slowResult = slow.Dc::BitBlt(c.x, c.y, c.width, c.height, source, c.xSource, c.ySource, c.rop);
    EXPECT_EQ(fastResult, slowResult) << c.x << "," << c.y;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(fast.GetPixel(x, y), slow.GetPixel(x, y)) << c.x << "," << c.y << " at " << x << "," << y;
  }
  // A copy lands exactly: by hand, pixel (6, 3) of the source at (3, 2).
  RasterDc target(10, 9);
  ASSERT_TRUE(target.BitBlt(3, 2, 5, 4, source, 6, 3, SRCCOPY));
  EXPECT_EQ(target.GetPixel(3, 2), RGB(120, 90, 18));
  EXPECT_EQ(target.GetPixel(2, 2), kWhite);
}

TEST(RasterDc, TextWithoutAGuiApplicationDrawsNothing) {
  (void)kOffscreen;
  RasterDc dc(10, 10);
  EXPECT_EQ(dc.TextOutW(0, 0, u"A", 1), FALSE);
  EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
}

// Texts of one to four pixels are drawn through their glyphs' coverage:
// they leave ink, and only in the text colour (no grey of antialiasing), as
// larger ones do.
TEST(RasterDc, TinyTextsLeaveInkInTheTextColour) {
  const TextSession fonts;
  for (int pixels : {1, 2, 3, 4, 12}) {
    SCOPED_TRACE(pixels);
    RasterDc dc(60, 30);
    LOGFONTW lf{};
    lf.lfHeight = pixels;
    dc.SelectObject(CreateFontIndirectW(&lf));
    dc.SetTextColor(0x0000FF);
    dc.SetTextAlign(TA_BASELINE);
    ASSERT_EQ(dc.TextOutW(4, 20, u"T1", 2), TRUE);
    int red = 0, other = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        red += c == 0x0000FFu;
        other += c != 0x0000FFu && c != kWhite;
      }
    EXPECT_GE(red, 2);
    EXPECT_EQ(other, 0);
  }
}

}  // namespace raster_dc_test
}  // namespace
