// The raster device context: pixels as a Windows device context draws them.
#include "pal/qt_gdi/raster_dc.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using namespace pal;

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

}  // namespace
