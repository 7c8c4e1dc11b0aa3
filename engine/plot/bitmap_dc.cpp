// The memory device context of bitmap pictures: software drawing into a
// selected 32-bit bitmap.
#include "engine/plot/bitmap_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/plot/screen_plot.h"

namespace engine {

namespace {

using pal::COLORREF;
using pal::POINT;

// Bitmap pixels are 0x00RRGGBB, colours 0x00BBGGRR.
uint32_t pixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
COLORREF colourOf(uint32_t p) { return pixelOf(p); }

}  // namespace

bool BitmapDc::penDraws() const {
  const pal::HPEN& pen = selection().pen;
  return pen && (pen->style & pal::PS_STYLE_MASK) != pal::PS_NULL;
}
bool BitmapDc::brushFills() const {
  const pal::HBRUSH& brush = selection().brush;
  return brush && brush->style != pal::BS_NULL;
}

void BitmapDc::plot(int x, int y, COLORREF colour) {
  const pal::HBITMAP& bitmap = selection().bitmap;
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return;
  uint32_t& p = bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x)];
  switch (selection().rop) {
    case pal::R2_BLACK: p = 0; break;
    case pal::R2_WHITE: p = 0xFFFFFF; break;
    case pal::R2_NOT: p = ~p & 0xFFFFFF; break;
    case pal::R2_XORPEN: p ^= pixelOf(colour); break;
    default: p = pixelOf(colour); break;
  }
}

// A pen of width w covers a w x w square around the point.
void BitmapDc::stamp(int x, int y) {
  const int w = std::max<int>(1, (selection().pen->style & pal::PS_TYPE_MASK) == pal::PS_GEOMETRIC ? selection().pen->width : 1);
  const int from = -(w - 1) / 2;
  for (int dy = from; dy < from + w; ++dy)
    for (int dx = from; dx < from + w; ++dx) plot(x + dx, y + dy, selection().pen->colour);
}

void BitmapDc::line(POINT a, POINT b) {
  if (!penDraws()) return;
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x;
  int y = a.y;
  while (x != b.x || y != b.y) {  // the end pixel is left out
    stamp(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

pal::BOOL BitmapDc::MoveToEx(int x, int y, POINT* previous) {
  if (previous) *previous = position_;
  position_ = POINT{x, y};
  if (inPath_) figures_.push_back({position_});
  return pal::TRUE;
}

pal::BOOL BitmapDc::LineTo(int x, int y) {
  const POINT to{x, y};
  if (inPath_) {
    if (figures_.empty()) figures_.push_back({position_});
    figures_.back().push_back(to);
  } else {
    line(position_, to);
  }
  position_ = to;
  return selection().bitmap ? pal::TRUE : pal::FALSE;
}

pal::BOOL BitmapDc::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return pal::FALSE;
  if (inPath_) {
    figures_.emplace_back(points, points + count);
    return pal::TRUE;
  }
  for (int i = 0; i + 1 < count; ++i) line(points[i], points[i + 1]);
  return selection().bitmap ? pal::TRUE : pal::FALSE;
}

pal::BOOL BitmapDc::BeginPath() {
  inPath_ = true;
  figures_.clear();
  return pal::TRUE;
}

pal::BOOL BitmapDc::EndPath() {
  if (!inPath_) return pal::FALSE;
  inPath_ = false;
  return pal::TRUE;
}

pal::BOOL BitmapDc::CloseFigure() {
  if (!inPath_ || figures_.empty()) return pal::FALSE;
  figures_.back().push_back(figures_.back().front());
  figures_.push_back({figures_.back().front()});
  return pal::TRUE;
}

// Alternate filling: a pixel is inside when the row through its centre
// crosses the outlines an odd number of times left of it.
void BitmapDc::fillFigures(const std::vector<std::vector<POINT>>& figures, COLORREF colour) {
  if (!selection().bitmap) return;
  for (int y = 0; y < selection().bitmap->height; ++y) {
    const double cy = y + 0.5;
    std::vector<double> crossings;
    for (const auto& f : figures) {
      for (size_t i = 0; i < f.size(); ++i) {
        const POINT a = f[i];
        const POINT b = f[(i + 1) % f.size()];
        if ((a.y <= cy) == (b.y <= cy)) continue;
        crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
      for (int x = std::max(from, 0); x < std::min(to, selection().bitmap->width); ++x) plot(x, y, colour);
    }
  }
}

pal::BOOL BitmapDc::FillPath() {
  if (inPath_ || !selection().bitmap) return pal::FALSE;
  if (brushFills()) fillFigures(figures_, selection().brush->colour);
  figures_.clear();
  return pal::TRUE;
}

pal::BOOL BitmapDc::StrokePath() {
  if (inPath_ || !selection().bitmap) return pal::FALSE;
  for (const auto& f : figures_)
    for (size_t i = 0; i + 1 < f.size(); ++i) line(f[i], f[i + 1]);
  figures_.clear();
  return pal::TRUE;
}

pal::BOOL BitmapDc::StrokeAndFillPath() {
  if (inPath_ || !selection().bitmap) return pal::FALSE;
  if (brushFills()) fillFigures(figures_, selection().brush->colour);
  for (const auto& f : figures_) {
    for (size_t i = 0; i + 1 < f.size(); ++i) line(f[i], f[i + 1]);
    if (f.size() > 2) line(f.back(), f.front());
  }
  figures_.clear();
  return pal::TRUE;
}

int BitmapDc::FillRect(const pal::RECT& r, const pal::HBRUSH& brush) {
  if (!brush || !selection().bitmap) return 0;
  const int saved = SetROP2(pal::R2_COPYPEN);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) plot(x, y, brush->colour);
  SetROP2(saved);
  return 1;
}

pal::BOOL BitmapDc::Rectangle(int left, int top, int right, int bottom) {
  const POINT corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
  if (brushFills()) {
    for (int y = top + 1; y < bottom - 1; ++y)
      for (int x = left + 1; x < right - 1; ++x) plot(x, y, selection().brush->colour);
  }
  for (int i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4]);
  return selection().bitmap ? pal::TRUE : pal::FALSE;
}

pal::BOOL BitmapDc::Polygon(const POINT* points, int count) {
  if (!points || count < 2 || !selection().bitmap) return pal::FALSE;
  const std::vector<std::vector<POINT>> figure{std::vector<POINT>(points, points + count)};
  if (brushFills()) fillFigures(figure, selection().brush->colour);
  for (int i = 0; i < count; ++i) line(points[i], points[(i + 1) % count]);
  return pal::TRUE;
}

int BitmapDc::SetDIBitsToDevice(int x, int y, pal::DWORD width, pal::DWORD height, int xSrc, int ySrc,
                                pal::UINT startScan, pal::UINT lines, const void* bits, const pal::BITMAPINFO* info,
                                pal::UINT usage) {
  if (!info || startScan != 0 || static_cast<int64_t>(lines) != std::abs(static_cast<int64_t>(info->bmiHeader.biHeight)))
    return 0;
  return StretchDIBits(x, y, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc, static_cast<int>(width),
                       static_cast<int>(height), bits, info, usage, pal::SRCCOPY);
}

int BitmapDc::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                            const void* bits, const pal::BITMAPINFO* info, pal::UINT, pal::DWORD rop) {
  if (!bits || !info || !selection().bitmap || width == 0 || height == 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  const pal::BITMAPINFOHEADER& h = info->bmiHeader;
  const size_t rowBytes = pal::dibRowBytes(h.biWidth, h.biBitCount);
  const int rows = std::abs(h.biHeight);
  if (rowBytes == 0 || h.biCompression != pal::BI_RGB || rows == 0) return 0;
  const auto* source = static_cast<const uint8_t*>(bits);
  const int bytes = h.biBitCount / 8;
  const int saved = SetROP2(rop == pal::SRCINVERT ? pal::R2_XORPEN : pal::R2_COPYPEN);
  for (int j = 0; j < std::abs(height); ++j) {
    const int sy = ySrc + static_cast<int>(static_cast<int64_t>(j) * srcHeight / std::abs(height));
    if (sy < 0 || sy >= rows) continue;
    const int stored = h.biHeight > 0 ? rows - 1 - sy : sy;  // bottom-up rows are stored last first
    for (int i = 0; i < std::abs(width); ++i) {
      const int sx = xSrc + static_cast<int>(static_cast<int64_t>(i) * srcWidth / std::abs(width));
      if (sx < 0 || sx >= h.biWidth) continue;
      const uint8_t* p = source + static_cast<size_t>(stored) * rowBytes + static_cast<size_t>(sx) * bytes;
      plot(width > 0 ? x + i : x - i, height > 0 ? y + j : y - j, pal::RGB(p[2], p[1], p[0]));
    }
  }
  SetROP2(saved);
  return rows;
}

COLORREF BitmapDc::SetPixel(int x, int y, COLORREF colour) {
  if (GetPixel(x, y) == pal::CLR_INVALID) return pal::CLR_INVALID;
  const int saved = SetROP2(pal::R2_COPYPEN);
  plot(x, y, colour);
  SetROP2(saved);
  return colour;
}

COLORREF BitmapDc::GetPixel(int x, int y) const {
  const pal::HBITMAP& bitmap = selection().bitmap;
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return pal::CLR_INVALID;
  return colourOf(bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x)]);
}

pal::BOOL BitmapDc::TextOutW(int, int, const char16_t*, int) { return pal::FALSE; }

int BitmapDc::GetDeviceCaps(int index) const {
  const int w = selection().bitmap ? selection().bitmap->width : 0;
  const int h = selection().bitmap ? selection().bitmap->height : 0;
  switch (index) {
    case pal::HORZRES: return w;
    case pal::VERTRES: return h;
    case pal::HORZSIZE: return static_cast<int>(std::lround(w * kScreenPixelMm));
    case pal::VERTSIZE: return static_cast<int>(std::lround(h * kScreenPixelMm));
    case pal::LOGPIXELSX:
    case pal::LOGPIXELSY: return static_cast<int>(std::lround(25.4 / kScreenPixelMm));
    case pal::RASTERCAPS: return pal::RC_BITBLT;
    default: return 0;
  }
}

}  // namespace engine
