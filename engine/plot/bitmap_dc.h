#pragma once
// The memory device context of bitmap pictures: a device context that draws
// into the 32-bit bitmap selected into it, in software, without a window
// system. Lines (Bresenham, the last pixel left out, wide pens as square
// stamps), polylines, filled paths and polygons (alternate filling),
// rectangles, pixels and 24- or 32-bit bitmaps (nearest pixel) are drawn
// under the raster operation; text is not (TextOutW answers FALSE).
//
// Ownership: the bitmap belongs to whoever made it; the device keeps a
// reference while it is selected. Without a bitmap nothing is drawn.
#include <vector>

#include "pal/gdi/selection_dc.h"

namespace engine {

class BitmapDc : public pal::SelectionDc {
 public:
  pal::BOOL MoveToEx(int x, int y, pal::POINT* previous) override;
  pal::BOOL LineTo(int x, int y) override;
  pal::BOOL Polyline(const pal::POINT* points, int count) override;
  pal::BOOL BeginPath() override;
  pal::BOOL EndPath() override;
  pal::BOOL CloseFigure() override;
  pal::BOOL FillPath() override;
  pal::BOOL StrokePath() override;
  pal::BOOL StrokeAndFillPath() override;
  int FillRect(const pal::RECT& rect, const pal::HBRUSH& brush) override;
  pal::BOOL Rectangle(int left, int top, int right, int bottom) override;
  pal::BOOL Polygon(const pal::POINT* points, int count) override;
  int SetDIBitsToDevice(int x, int y, pal::DWORD width, pal::DWORD height, int xSrc, int ySrc, pal::UINT startScan,
                        pal::UINT lines, const void* bits, const pal::BITMAPINFO* info, pal::UINT usage) override;
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const pal::BITMAPINFO* info, pal::UINT usage, pal::DWORD rop) override;
  pal::COLORREF SetPixel(int x, int y, pal::COLORREF colour) override;
  pal::COLORREF GetPixel(int x, int y) const override;
  pal::BOOL TextOutW(int x, int y, const char16_t* text, int count) override;
  int GetDeviceCaps(int index) const override;
  pal::BOOL GdiFlush() override { return pal::TRUE; }

 private:
  void plot(int x, int y, pal::COLORREF colour);
  void stamp(int x, int y);
  void line(pal::POINT a, pal::POINT b);
  void fillFigures(const std::vector<std::vector<pal::POINT>>& figures, pal::COLORREF colour);
  bool penDraws() const;
  bool brushFills() const;

  pal::POINT position_;
  bool inPath_ = false;
  std::vector<std::vector<pal::POINT>> figures_;
};

}  // namespace engine
