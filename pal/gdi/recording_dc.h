#pragma once
// A device context that draws nothing and records every call as one line of
// text, for tests of drawing code ("Polyline 0,0 5,0", "SetROP2 7",
// "PolyDraw m0,0 l5,0", "AngleArc 10,10 20 0.00 360.00", ...).
// It keeps the selected objects and modes as a real device context does, so
// SelectObject answers the displaced object; GetPixel answers CLR_INVALID.
#include <map>
#include <string>
#include <vector>

#include "pal/gdi/dc.h"

namespace pal {

class RecordingDc : public Dc {
 public:
  explicit RecordingDc(int width = 640, int height = 480);

  // The calls in order; `clear` forgets them (the selected state stays).
  std::vector<std::string> calls;
  void clear() { calls.clear(); }
  // How many recorded calls begin with the text.
  int count(const std::string& prefix) const;
  // Capabilities the context reports instead of its own (a palette device,
  // a raster display...).
  std::map<int, int> caps;

  const HPEN& pen() const { return pen_; }
  const HBRUSH& brush() const { return brush_; }
  const HFONT& font() const { return font_; }
  COLORREF bkColor() const { return bkColor_; }
  int bkMode() const { return bkMode_; }

  HGDIOBJ SelectObject(HGDIOBJ obj) override;
  int SetROP2(int mode) override;
  int GetROP2() const override { return rop_; }
  int SetBkMode(int mode) override;
  COLORREF SetBkColor(COLORREF colour) override;
  COLORREF SetTextColor(COLORREF colour) override;
  UINT SetTextAlign(UINT align) override;
  BOOL MoveToEx(int x, int y, POINT* previous) override;
  BOOL LineTo(int x, int y) override;
  BOOL Polyline(const POINT* points, int count) override;
  BOOL BeginPath() override;
  BOOL EndPath() override;
  BOOL CloseFigure() override;
  BOOL FillPath() override;
  BOOL StrokePath() override;
  BOOL StrokeAndFillPath() override;
  int FillRect(const RECT& rect, const HBRUSH& brush) override;
  BOOL Rectangle(int left, int top, int right, int bottom) override;
  BOOL Polygon(const POINT* points, int count) override;
  int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                        const void* bits, const BITMAPINFO* info, UINT usage) override;
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) override;
  COLORREF SetPixel(int x, int y, COLORREF colour) override;
  COLORREF GetPixel(int, int) const override { return CLR_INVALID; }
  BOOL TextOutW(int x, int y, const char16_t* text, int count) override;
  int GetDeviceCaps(int index) const override;
  BOOL GdiFlush() override;
  BOOL PolyDraw(const POINT* points, const BYTE* types, int count) override;
  BOOL AngleArc(int x, int y, DWORD radius, float startDegrees, float sweepDegrees) override;
  BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  BOOL PolyBezierTo(const POINT* points, int count) override;
  int SetPolyFillMode(int mode) override;
  BOOL SetMiterLimit(float limit, float* previous) override;
  // Another recording context of the size (its calls are its own).
  std::unique_ptr<Dc> CreateCompatibleDc(int width, int height) override;
  BOOL BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource, DWORD rop) override;
  // "StretchBlt x,y wxh from x,y wxh rop"; draws nothing.
  BOOL StretchBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, DWORD rop) override;
  // "SelectPalette <entries> background|foreground" ("none" for no palette).
  HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground) override;
  // "RealizePalette"; answers the entries of the selected palette.
  UINT RealizePalette() override;

 private:
  void record(std::string line) { calls.push_back(std::move(line)); }
  int width_;
  int height_;
  HPEN pen_;
  HBRUSH brush_;
  HFONT font_;
  HBITMAP bitmap_;
  int rop_ = R2_COPYPEN;
  int bkMode_ = OPAQUE;
  COLORREF bkColor_ = 0xFFFFFF;
  COLORREF textColor_ = 0;
  UINT textAlign_ = 0;
  POINT position_;
  bool inPath_ = false;
};

// "pen style=0x12200 width=3 colour=0x00ff00", "brush colour=0xffffff".
std::string describeObject(const HGDIOBJ& obj);

}  // namespace pal
