// Fallbacks of the curve, fill-mode and memory-context calls of a device
// context, drawn with the calls every device has: curves become one
// poly-draw (or polyline) of short chords.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pal/gdi/dc.h"

namespace pal {

namespace {

// Chords of at most about two pixels, at least 4 and at most 1000.
int chordCount(double radius, double sweepRadians) {
  // The absolute value is needed because a clockwise sweep is negative. A radius of 50 over a
  // quarter turn is about 78.5 pixels long, so 39 + 1 = 40 chords; the lower bound of 4 keeps tiny
  // arcs from collapsing into one line.
  const double length = std::fabs(radius * sweepRadians);
  return std::clamp(static_cast<int>(length / 2.0) + 1, 4, 1000);
}

// Halves go away from zero, so -2.5 gives -3; a plain cast would cut towards zero and shift points
// on the negative side.
int round(double value) { return static_cast<int>(std::lround(value)); }

// MoveToEx reports the old position only while setting a new one, so the first call moves to the
// origin to read it and the second puts it back.
POINT currentPosition(Dc& dc) {
  POINT position{};
  dc.MoveToEx(0, 0, &position);
  dc.MoveToEx(position.x, position.y, nullptr);
  return position;
}

// Line-tos to every point from the current position, as one poly-draw.
BOOL lineToAll(Dc& dc, const std::vector<POINT>& points) {
  // PolyDraw is virtual, so a device that overrides it receives the whole curve in one call.
  const std::vector<BYTE> types(points.size(), PT_LINETO);
  return dc.PolyDraw(points.data(), types.data(), static_cast<int>(points.size()));
}

}  // namespace

// A bad type is noticed only when its turn comes, so the vertices before it have already been
// drawn when FALSE is returned.
BOOL Dc::PolyDraw(const POINT* points, const BYTE* types, int count) {
  if (!points || !types || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    if (types[i] == PT_MOVETO) {
      MoveToEx(points[i].x, points[i].y, nullptr);
    } else if (types[i] == PT_LINETO) {
      LineTo(points[i].x, points[i].y);
    } else {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL Dc::AngleArc(int x, int y, DWORD radius, float startDegrees, float sweepDegrees) {
  const double r = radius;
  const double start = startDegrees * std::numbers::pi / 180.0;
  const double sweep = sweepDegrees * std::numbers::pi / 180.0;
  const int n = chordCount(r, sweep);
  std::vector<POINT> points;
  points.reserve(n + 1);
  // Both ends are included: point 0 is the start of the arc, and the line-to that reaches it draws
  // the connecting line from the current position.
  for (int i = 0; i <= n; ++i) {
    const double a = start + sweep * i / n;
    // The sine is subtracted because y grows downwards. With centre (100, 100), radius 50, start 0
    // and sweep 90, the points run from (150, 100) up to (100, 50).
    points.push_back(POINT{round(x + r * std::cos(a)), round(y - r * std::sin(a))});
  }
  return lineToAll(*this, points);
}

BOOL Dc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  // Halves are kept as doubles: a box from 0 to 9 has its centre at 4.5, which integer division
  // would move to 4.
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  if (rx <= 0 || ry <= 0) return FALSE;
  // Screen angles, anticlockwise with y upwards.
  const double a0 = std::atan2(cy - yStart, xStart - cx);
  // atan2 answers between -pi and pi, so the end can lie below the start; whole turns are added
  // until it lies above. A start at 90 degrees and an end at 0 becomes 360, a sweep of 270. Equal
  // angles also gain a turn, which gives the full ellipse.
  double a1 = std::atan2(cy - yEnd, xEnd - cx);
  while (a1 <= a0) a1 += 2 * std::numbers::pi;
  const double sweep = a1 - a0;
  const int n = chordCount(std::max(rx, ry), sweep);
  std::vector<POINT> points;
  points.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    points.push_back(POINT{round(cx + rx * std::cos(a)), round(cy - ry * std::sin(a))});
  }
  return Polyline(points.data(), static_cast<int>(points.size()));  // leaves the position alone
}

BOOL Dc::PolyBezierTo(const POINT* points, int count) {
  if (!points || count < 0 || count % 3 != 0) return FALSE;
  // A copy, since it moves on to the end point of each finished curve.
  POINT p0 = currentPosition(*this);
  std::vector<POINT> line;
  for (int c = 0; c < count; c += 3) {
    const POINT& p1 = points[c];
    const POINT& p2 = points[c + 1];
    const POINT& p3 = points[c + 2];
    // The legs of the control polygon are together at least as long as the curve, so they bound
    // its length without measuring it. Legs of 30, 40 and 30 give 100 / 2 + 1 = 51 chords.
    const double hull = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                        std::hypot(p3.x - p2.x, p3.y - p2.y);
    const int n = std::clamp(static_cast<int>(hull / 2.0) + 1, 4, 1000);
    // Starts at 1 because the curve's first point is where the pen already stands. At i = n, t is
    // exactly 1 and the point is p3 itself, so joined curves meet without a gap.
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1.0 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      line.push_back(POINT{round(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x),
                           round(b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y)});
    }
    p0 = p3;
  }
  return lineToAll(*this, line);
}

int Dc::SetPolyFillMode(int mode) {
  const int previous = polyFillMode_;
  // An unknown mode changes nothing, yet the caller still gets the current one.
  if (mode == ALTERNATE || mode == WINDING) polyFillMode_ = mode;
  return previous;
}

BOOL Dc::SetMiterLimit(float limit, float* previous) {
  if (previous) *previous = miterLimit_;
  // Written as a negation so that NaN, which fails every comparison, is refused too. The previous
  // limit has been reported by then, even when the answer is FALSE.
  if (!(limit >= 1.0f)) return FALSE;
  miterLimit_ = limit;
  return TRUE;
}

std::unique_ptr<Dc> Dc::CreateCompatibleDc(int, int) { return nullptr; }

BOOL Dc::BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource, DWORD rop) {
  if (rop != SRCCOPY && rop != SRCINVERT) return FALSE;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const COLORREF from = source.GetPixel(xSource + column, ySource + row);
      // Stops at the first unreadable source pixel; pixels copied before it stay on this device.
      if (from == CLR_INVALID) return FALSE;
      COLORREF result = from;
      if (rop == SRCINVERT) {
        const COLORREF to = GetPixel(x + column, y + row);
        if (to == CLR_INVALID) continue;  // outside this device
        // Only the three colour bytes are combined: 0xFF00FF with 0x0000FF gives 0xFF0000.
        // Repeating the same transfer restores the old colour.
        result = (from ^ to) & 0x00FFFFFF;
      }
      SetPixel(x + column, y + row, result);
    }
  }
  return TRUE;
}

BOOL Dc::StretchBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop) {
  if (rop != SRCCOPY || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  // A negative extent draws from the other edge back: the image is mirrored.
  const int columns = width < 0 ? -width : width;
  // A zero extent gives no rows or columns, so the divisions by them below are not reached.
  const int rows = height < 0 ? -height : height;
  // The given x is the rightmost column of a mirrored draw: x = 10 with width -4 covers columns 7
  // to 10.
  const int left = width < 0 ? x + width + 1 : x;
  const int top = height < 0 ? y + height + 1 : y;
  for (int row = 0; row < rows; ++row) {
    // Half a pixel is added to sample at the centre: 3 source rows onto 2 give 0.75 and 2.25, so
    // rows 0 and 2. The result stays below sourceHeight.
    const int fromRow = static_cast<int>((row + 0.5) * sourceHeight / rows);
    const int sy = ySource + (height < 0 ? sourceHeight - 1 - fromRow : fromRow);
    for (int column = 0; column < columns; ++column) {
      const int fromColumn = static_cast<int>((column + 0.5) * sourceWidth / columns);
      const int sx = xSource + (width < 0 ? sourceWidth - 1 - fromColumn : fromColumn);
      const COLORREF from = source.GetPixel(sx, sy);
      if (from == CLR_INVALID) return FALSE;
      SetPixel(left + column, top + row, from);
    }
  }
  return TRUE;
}

HPALETTE Dc::SelectPalette(HPALETTE palette, BOOL /*forceBackground*/) {
  HPALETTE previous = std::move(palette_);
  palette_ = std::move(palette);
  return previous;
}

UINT Dc::RealizePalette() { return 0; }

HPALETTE CreatePalette(const LOGPALETTE& palette) {
  if (palette.palPalEntry.empty()) return nullptr;
  // The entries are copied, so later changes to the caller's record do not reach the palette.
  return std::make_shared<const LOGPALETTE>(palette);
}

}  // namespace pal
