/*
 * Breaks lines, arcs, Bezier curves and an image's corner marks into straight ghost strokes in
 * window pixels. Points arrive in millimetres, and each stroke end is converted just before it is
 * stored. Image marks pass through the image's placement, become temporary straight lines and then
 * take the same path as real items. The request's full flag is shared along that path: once it is
 * raised, later calls with the same request add nothing.
 */
#include "frontend/drag_outlines.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "frontend/window_echo.h"

namespace engine {

namespace {

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Pixel y counts down from the display height, so a point 100 pixels up in a 600 pixel view lands
// on y 500. The view's height takes precedence over the window surface's.
PixelPoint toPixels(const EngineWindowLayer& layer, Point2D p) {
  const int32_t height = layer.view ? layer.view->displayHeight
                                    : (layer.windows.surface ? layer.windows.surface->clientHeight : 0);
  const auto mm = static_cast<float>(kScreenPixelMm);
  return PixelPoint{static_cast<int32_t>(p.x / mm + 0.5f), height - static_cast<int32_t>(p.y / mm + 0.5f)};
}

// Adds one stroke; false once the list is full.
bool addStroke(EngineWindowLayer& layer, PixelPoint a, PixelPoint b, OutlineRequest& request) {
  // A local flag is used so that request.full is only raised here, never cleared by a later
  // stroke.
  bool full = false;
  addGhostSegment(layer, a.x, a.y, b.x, b.y, full);
  if (full) request.full = true;
  return !full;
}

// The cross product divided by the chord gives the perpendicular distance, with its sign telling
// the side. Nearly coincident ends give no direction, so the plain distance from a is used.
float signedDistance(Point2D p, Point2D a, Point2D b) {
  const float chord = length(b - a);
  return chord < kPointTolerance ? length(p - a) : cross(b - a, p - a) / chord;
}

}  // namespace

// Arc chords grow with sweep (radians) and the root of the radius: sweep 2 and radius 99 give 2 *
// 0.5 * 10 = 10 for echoChords. A radius of zero or less marks a straight line.
int outlineChords(const Item& item) {
  if (item.kind == ItemKind::Line) {
    const auto& line = static_cast<const LineItem&>(item);
    const SegmentGeom& g = line.geometry;
    if (g.radius <= 0.0f) return 1;
    const float v = std::fabs(g.sweep) * 0.5f * std::sqrt(g.radius + 1.0f);
    return v > 100.0f ? 100 : echoChords(v);
  }
  if (item.kind == ItemKind::Bezier) {
    const auto& curve = static_cast<const BezierItem&>(item);
    const float chord = length(curve.end - curve.start);
    float d1, d2;
    if (chord < kPointTolerance) {
      d1 = length(curve.control1 - curve.start);
      d2 = length(curve.end - curve.control2);
    } else {
      d1 = signedDistance(curve.control1, curve.start, curve.end);
      d2 = signedDistance(curve.control2, curve.start, curve.end);
    }
    // Signs are dropped so that controls on opposite sides of the chord add up instead of
    // cancelling: distances 10 and -10 with chord 10 give 0.8 * sqrt(25) = 4.
    return echoChords(0.8f * std::sqrt(std::fabs(d1) + chord / 2.0f + std::fabs(d2)));
  }
  return 0;
}

void addItemOutline(EngineWindowLayer& layer, const Item& item, OutlineRequest& request) {
  if (request.full) return;
  Point2D start, end;
  if (item.kind == ItemKind::Line) {
    start = static_cast<const LineItem&>(item).geometry.start;
    end = static_cast<const LineItem&>(item).geometry.end;
  } else if (item.kind == ItemKind::Bezier) {
    start = static_cast<const BezierItem&>(item).start;
    end = static_cast<const BezierItem&>(item).end;
  } else {
    return;
  }
  const int n = outlineChords(item);
  PixelPoint previous = toPixels(layer, start);
  // Only interior points are computed; the last stroke goes to the stored end, so rounding in the
  // curve cannot leave a gap there.
  for (int i = 1; i < n; ++i) {
    Point2D p;
    if (item.kind == ItemKind::Line) {
      const SegmentGeom& g = static_cast<const LineItem&>(item).geometry;
      // Each point is turned from the start, not from the previous point, so errors do not build
      // up.
      const double turn = static_cast<double>(i) * g.sweep / n;
      const Point2D v = g.start - g.centre;
      p = g.centre + Point2D{static_cast<float>(v.x * std::cos(turn) - v.y * std::sin(turn)),
                             static_cast<float>(v.x * std::sin(turn) + v.y * std::cos(turn))};
    } else {
      const auto& c = static_cast<const BezierItem&>(item);
      const float t = static_cast<float>(i) / static_cast<float>(n);
      // Power form of the cubic: a, b and d multiply t, its square and its cube, and with start
      // they sum to end at t = 1.
      const Point2D a = 3.0f * (c.control1 - c.start);
      const Point2D b = 3.0f * (c.control2 - c.control1) - a;
      const Point2D d = c.end - c.start - a - b;
      p = c.start + t * (a + t * (b + t * d));
    }
    const PixelPoint next = toPixels(layer, p);
    if (!addStroke(layer, previous, next, request)) return;
    previous = next;
  }
  addStroke(layer, previous, toPixels(layer, end), request);
}

void addStraightOutline(EngineWindowLayer& layer, float x1, float y1, float x2, float y2, float length,
                        OutlineRequest& request) {
  LineItem line;  // a temporary straight line, gone with this call
  line.kind = ItemKind::Line;
  // The negative radius selects the single-stroke case, so centre and sweep are never read.
  line.geometry.radius = -1.0f;
  line.geometry.start = Point2D{x1, y1};
  line.geometry.end = Point2D{x2, y2};
  line.geometry.length = length;
  addItemOutline(layer, line, request);
}

void addOutlineStroke(EngineWindowLayer& layer, float x1, float y1, float x2, float y2, OutlineRequest& request) {
  if (!request.item || request.item->kind != ItemKind::Image) return;
  const Transform2D& t = static_cast<const ImageItem*>(request.item)->placement;
  Point2D a, b;
  transformPoint(Point2D{x1, y1}, t, a);
  transformPoint(Point2D{x2, y2}, t, b);
  // The length is measured after the transform, since the placement may change it.
  addStraightOutline(layer, a.x, a.y, b.x, b.y, length(b - a), request);
}

void addImageOutline(EngineWindowLayer& layer, OutlineRequest& request) {
  if (!request.item || request.item->kind != ItemKind::Image) return;
  const auto& image = static_cast<const ImageItem&>(*request.item);
  // Both resolutions are divisors below.
  if (image.resolutionX <= 0 || image.resolutionY <= 0) return;
  const float w = static_cast<float>(image.columns) * 25.4f / static_cast<float>(image.resolutionX);
  // Negative because the image extends from its origin towards negative y; 300 rows at resolution
  // 300 give -25.4 mm.
  const float h = -(static_cast<float>(image.rows) * 25.4f / static_cast<float>(image.resolutionY));
  // Fractions of width and height: each corner gets an outer bracket reaching a quarter along both
  // edges and an inner one inset by 0.05.
  const float strokes[16][4] = {
      {0, 0.75f, 0, 1},         {0, 1, 0.25f, 1},         {0.05f, 0.75f, 0.05f, 0.95f}, {0.05f, 0.95f, 0.25f, 0.95f},
      {0.75f, 1, 1, 1},         {1, 1, 1, 0.75f},         {0.75f, 0.95f, 0.95f, 0.95f}, {0.95f, 0.95f, 0.95f, 0.75f},
      {1, 0.25f, 1, 0},         {1, 0, 0.75f, 0},         {0.95f, 0.25f, 0.95f, 0.05f}, {0.95f, 0.05f, 0.75f, 0.05f},
      {0.25f, 0, 0, 0},         {0, 0, 0, 0.25f},         {0.25f, 0.05f, 0.05f, 0.05f}, {0.05f, 0.05f, 0.05f, 0.25f},
  };
  for (const auto& s : strokes) {
    if (request.full) return;
    addOutlineStroke(layer, s[0] * w, s[1] * h, s[2] * w, s[3] * h, request);
  }
}

}  // namespace engine
