/*
 * Measures how far one set of lines and arcs lies above another by turning both into straight
 * pieces and comparing the edges that face each other. piecesOf flattens a list and gathers its
 * bounds, verticalClearance chooses the x positions to try, and extremeAt reads the top of the
 * lower set and the bottom of the upper set there. The result is negative where the upper set dips
 * below the lower one.
 */
#include "engine/kernel/vertical_clearance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {
namespace {

constexpr double kChordTolerance = 0.001;
constexpr double kSameX = 1e-6;
constexpr int kMostChords = 4096;

struct Piece {
  Point2D a, b;
};

struct Pieces {
  std::vector<Piece> pieces;
  double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
  void add(Point2D a, Point2D b) {
    pieces.push_back({a, b});
    for (const Point2D& p : {a, b}) {
      xmin = std::min(xmin, double(p.x));
      xmax = std::max(xmax, double(p.x));
      ymin = std::min(ymin, double(p.y));
      ymax = std::max(ymax, double(p.y));
    }
  }
};

Pieces piecesOf(const Item* list) {
  Pieces out;
  for (const Item* item = list; item; item = item->next) {
    if (item->kind != ItemKind::Line) continue;
    const SegmentGeom& s = static_cast<const LineItem*>(item)->geometry;
    if (s.radius <= 0.0f) {
      out.add(s.start, s.end);
      continue;
    }
    const double r = s.radius;
    // A chord over angle s strays r(1 - cos(s/2)) from its arc, and this step makes that equal the
    // tolerance: r = 1 gives about 0.0894, so a quarter turn takes 18 chords. Tiny radii skip
    // acos, whose argument could fall below -1.
    const double step = r > kChordTolerance ? 2.0 * std::acos(1.0 - kChordTolerance / r) : 3.2;
    const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(double(s.sweep)) / step)), 1, kMostChords);
    const double a0 = std::atan2(double(s.start.y) - s.centre.y, double(s.start.x) - s.centre.x);
    Point2D from = s.start;
    for (int i = 1; i <= n; ++i) {
      const double a = a0 + double(s.sweep) * i / n;
      // Ending on the stored point keeps rounding from opening a gap before the next item.
      const Point2D to = i == n ? s.end
                                : Point2D{static_cast<float>(s.centre.x + r * std::cos(a)),
                                          static_cast<float>(s.centre.y + r * std::sin(a))};
      out.add(from, to);
      from = to;
    }
  }
  return out;
}

// The lowest (upper set) or highest (lower set) y of the pieces at x; false
// when no piece spans x.
bool extremeAt(const Pieces& set, double x, bool lowest, double& y) {
  bool found = false;
  for (const Piece& p : set.pieces) {
    const double x0 = std::min(p.a.x, p.b.x), x1 = std::max(p.a.x, p.b.x);
    if (x < x0 - kSameX || x > x1 + kSameX) continue;
    double lo, hi;
    // A vertical piece covers a span of y at one x, and interpolating along it would divide by
    // almost nothing.
    if (x1 - x0 <= kSameX) {
      lo = std::min(p.a.y, p.b.y);
      hi = std::max(p.a.y, p.b.y);
    } else {
      const double t = std::clamp((x - p.a.x) / (double(p.b.x) - p.a.x), 0.0, 1.0);
      lo = hi = p.a.y + t * (double(p.b.y) - p.a.y);
    }
    const double v = lowest ? lo : hi;
    if (!found || (lowest ? v < y : v > y)) y = v;
    found = true;
  }
  return found;
}

}  // namespace

float verticalClearance(const Item* lower, const Item* upper) {
  const Pieces low = piecesOf(lower), up = piecesOf(upper);
  if (low.pieces.empty() || up.pieces.empty()) return kNoClearance;
  const double from = std::max(low.xmin, up.xmin), to = std::min(low.xmax, up.xmax);
  if (from > to) return static_cast<float>(std::min(up.ymax - low.ymax, up.ymin - low.ymin));
  // Both sets are straight between the piece ends: the difference is
  // smallest at one of them.
  std::vector<double> xs{from, to};
  for (const Pieces* set : {&low, &up})
    for (const Piece& p : set->pieces)
      for (double x : {double(p.a.x), double(p.b.x)})
        if (x >= from && x <= to) xs.push_back(x);
  double best = kNoClearance;
  for (double x : xs) {
    double a = 0.0, b = 0.0;
    // An x inside the common range can still fall in a gap of either set and then counts for
    // nothing.
    if (extremeAt(low, x, false, a) && extremeAt(up, x, true, b)) best = std::min(best, b - a);
  }
  return static_cast<float>(best);
}

}  // namespace engine
