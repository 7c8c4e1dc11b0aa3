/*
 * Draws a pixel image, placed by four corner points, on a plot context one device row at a time.
 * drawImageItem works out the device's pixel size, row origin and grid placement and hands them to
 * rasteriseImage, which cuts each row with the image's quadrilateral and with the clip outline or
 * clip box. The remaining spans are mapped back to image rows and columns through two ImageAxis
 * records, so skewed and perspective corners are followed, and their RGB pixels go to the driver
 * or the screen surface. imageAxes has to fill these records before imageCoordinate reads them.
 */
#include "engine/plot_output/raster_plot.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/drivers/driver_calls.h"
#include "engine/geometry/segments.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"

namespace engine {

namespace {

// One value serves three tests: how far a row may miss a segment's end, the least area per unit of
// outline length that still clips, and the smallest usable middle fraction in drawSpan. Changing
// it moves all three.
constexpr double kTolerance = kPointToleranceD;

// Where the line through p along d meets the line through q along e; false
// for parallel lines.
bool meet(Vector2D p, Vector2D d, Vector2D q, Vector2D e, Vector2D& out) {
  // The cross product is the sine of the angle times both lengths, so the limit is relative for
  // long vectors and a plain 1e-9 once the product of lengths falls below 1. A zero direction
  // therefore counts as parallel and the division below cannot meet zero.
  const double den = cross(d, e);
  if (std::fabs(den) < 1e-9 * std::max(1.0, hypotLength(d) * hypotLength(e))) return false;
  const double s = cross(q - p, e) / den;
  out = p + s * d;
  return true;
}

Point2D applyTransform(const Transform2D& t, Point2D p) {
  return Point2D{t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

// The crossings of one segment with the row line, added to the span.
void segmentCrossings(const SegmentGeom& s, double y, double& xmin, double& xmax) {
  auto take = [&](double x) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
  };
  const double lo = std::min(s.start.y, s.end.y);
  const double hi = std::max(s.start.y, s.end.y);
  bool crossed = false;
  if (s.radius <= 0.0f) {
    if (y < lo - kTolerance || y > hi + kTolerance) return;
    // A horizontal edge lies on the row as a whole, so both ends widen the span; interpolating in
    // y would divide by almost nothing.
    if (hi - lo < kTolerance) {
      take(s.start.x);
      take(s.end.x);
      return;
    }
    if (y >= lo && y <= hi) {
      const double t = (y - s.start.y) / (s.end.y - s.start.y);
      take(s.start.x + t * (s.end.x - s.start.x));
      crossed = true;
    }
  } else {
    const double r = s.radius;
    if (y < s.centre.y - r - kTolerance || y > s.centre.y + r + kTolerance) return;
    const double dy = y - s.centre.y;
    // The row may pass up to the tolerance outside the circle, where the difference is negative;
    // clamping it to zero gives the touching point instead of NaN.
    const double dx = std::sqrt(std::max(0.0, r * r - dy * dy));
    const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
    const double sweep = s.sweep;
    for (double x : {s.centre.x - dx, s.centre.x + dx}) {
      // The angle from the arc's start to the crossing is brought into the direction of the sweep
      // before the two are compared. With a start angle of 0 and a sweep of -90 degrees, a
      // crossing at +90 becomes -270 and is rejected, while one at -45 is kept.
      double turn = std::atan2(dy, x - s.centre.x) - a0;
      if (sweep >= 0.0) {
        while (turn < 0.0) turn += 2.0 * M_PI;
        if (turn <= sweep + 1e-9) {
          take(x);
          crossed = true;
        }
      } else {
        while (turn > 0.0) turn -= 2.0 * M_PI;
        if (turn >= sweep - 1e-9) {
          take(x);
          crossed = true;
        }
      }
    }
  }
  if (crossed) return;
  // No crossing: an end on the row, else the end nearer to it.
  if (std::fabs(s.start.y - y) <= kTolerance) {
    take(s.start.x);
  } else if (std::fabs(s.end.y - y) <= kTolerance) {
    take(s.end.x);
  } else if (s.radius > 0.0f) {
    take(std::fabs(s.start.y - y) < std::fabs(s.end.y - y) ? s.start.x : s.end.x);
  }
}

// A clip outline as segments; Bezier curves as chords.
std::vector<SegmentGeom> outlineSegments(const Item* list, double& length) {
  std::vector<SegmentGeom> out;
  length = 0.0;
  // Arcs arrive as line items with a radius and stay arcs here. Items of any other kind than line
  // and Bezier add neither a segment nor length.
  for (const Item* item = list; item; item = item->next) {
    if (item->kind == ItemKind::Line) {
      const SegmentGeom& g = static_cast<const LineItem*>(item)->geometry;
      out.push_back(g);
      length += g.length;
    } else if (item->kind == ItemKind::Bezier) {
      const auto* b = static_cast<const BezierItem*>(item);
      const std::array<Point2D, 4> c{b->start, b->control1, b->control2, b->end};
      Point2D previous = c[0];
      // The count is fixed at 32 whatever the size of the curve, unlike bezierPieceCount, so a
      // large curve clips with visibly longer chords than a small one.
      for (int i = 1; i <= 32; ++i) {
        const Point2D next = bezierPoint(c, i / 32.0);
        out.push_back(straightSegment(previous, next));
        length += out.back().length;
        previous = next;
      }
    }
  }
  return out;
}

// A clip outline as straight chords (arcs in steps of at most 1/64 turn),
// for the even-odd spans of a row.
std::vector<std::array<Point2D, 2>> outlineChords(const std::vector<SegmentGeom>& loop) {
  std::vector<std::array<Point2D, 2>> chords;
  for (const SegmentGeom& s : loop) {
    if (s.radius <= 0.0f) {
      chords.push_back({s.start, s.end});
      continue;
    }
    const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
    // A sweep of 1 radian gives 64 / 6.283 = 10.2, so 11 steps; short arcs still get 4.
    const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(s.sweep) / (2.0 * M_PI) * 64.0)));
    Point2D previous = s.start;
    for (int i = 1; i <= steps; ++i) {
      const double a = a0 + s.sweep * i / steps;
      // The last chord ends on the stored end point, not on a computed one. A rounding gap between
      // neighbouring segments could let a row slip through and upset the pairing of crossings in
      // rowSpansInside.
      const Point2D next = i == steps ? s.end
                                      : Point2D{static_cast<float>(s.centre.x + s.radius * std::cos(a)),
                                                static_cast<float>(s.centre.y + s.radius * std::sin(a))};
      chords.push_back({previous, next});
      previous = next;
    }
  }
  return chords;
}

// The y range of a loop, starting from an inverted range so that the first segment sets both
// limits; an empty loop leaves ymin above ymax.
void loopBox(const std::vector<SegmentGeom>& loop, double& ymin, double& ymax) {
  ymin = 1e10;
  ymax = -1e10;
  for (const SegmentGeom& s : loop) {
    ymin = std::min({ymin, static_cast<double>(s.start.y), static_cast<double>(s.end.y)});
    ymax = std::max({ymax, static_cast<double>(s.start.y), static_cast<double>(s.end.y)});
    if (s.radius > 0.0f) {
      // The whole circle bounds an arc: enough for choosing rows to scan.
      ymin = std::min(ymin, static_cast<double>(s.centre.y - s.radius));
      ymax = std::max(ymax, static_cast<double>(s.centre.y + s.radius));
    }
  }
}

}  // namespace

// Corners come in pairs: p[0], p[1] bound the last image row and p[2], p[3] the first. Column 0
// thus lies along p[0]-p[2] and the column count is reached at p[1]-p[3]; row 0 lies along
// p[2]-p[3] and the row count is reached at p[0]-p[1]. An edge of no length gets the direction (1,
// 0).
void imageAxes(const std::array<Point2D, 4>& p, int32_t width, int32_t height, ImageAxis& columns, ImageAxis& rows) {
  columns = ImageAxis{};
  columns.edge1Point = p[0];
  columns.edge1Direction = narrow(normalizedOr(widen(p[2]) - widen(p[0]), 0.0, Vector2D{1.0, 0.0}));
  columns.edge2Point = p[1];
  columns.edge2Direction = narrow(normalizedOr(widen(p[3]) - widen(p[1]), 0.0, Vector2D{1.0, 0.0}));
  columns.count = width;
  Vector2D v;
  // The two edges that run from column 0 to the last column meet only if the image is drawn in
  // perspective along this axis. For a parallelogram they are parallel, and imageCoordinate
  // measures plain proportions instead.
  if (meet(widen(p[0]), widen(p[1]) - widen(p[0]), widen(p[2]), widen(p[3]) - widen(p[2]), v)) {
    columns.hasVanishingPoint = true;
    columns.vanishingPoint = narrow(v);
  }
  rows = ImageAxis{};
  rows.edge1Point = p[2];
  rows.edge1Direction = narrow(normalizedOr(widen(p[3]) - widen(p[2]), 0.0, Vector2D{1.0, 0.0}));
  rows.edge2Point = p[0];
  rows.edge2Direction = narrow(normalizedOr(widen(p[1]) - widen(p[0]), 0.0, Vector2D{1.0, 0.0}));
  rows.count = height;
  if (meet(widen(p[2]), widen(p[0]) - widen(p[2]), widen(p[3]), widen(p[1]) - widen(p[3]), v)) {
    rows.hasVanishingPoint = true;
    rows.vanishingPoint = narrow(v);
  }
}

// The row or column number, with its fraction, of a point in the plane of the corners. A line
// through the point crosses the axis's two edges at q1 (coordinate 0) and q2 (coordinate n), and
// the point's place between them gives the number. Where no such crossing exists the result is 0.
double imageCoordinate(const ImageAxis& axis, Point2D x) {
  const Vector2D X = widen(x);
  const Vector2D e1 = widen(axis.edge1Point);
  const Vector2D d1 = widen(axis.edge1Direction);
  const Vector2D e2 = widen(axis.edge2Point);
  const Vector2D d2 = widen(axis.edge2Direction);
  const double n = axis.count;
  double coordinate = 0.0;
  Vector2D q1;
  Vector2D q2;
  if (axis.hasVanishingPoint) {
    const Vector2D V = widen(axis.vanishingPoint);
    if (!meet(V, X - V, e1, d1, q1) || !meet(V, X - V, e2, d2, q2)) return 0.0;
    const double d = hypotLength(q2 - q1);
    if (d <= 0.0) return 0.0;
    const Vector2D along = (1.0 / d) * (q2 - q1);
    const double v = dot(V - q1, along);
    const double t = dot(X - q1, along);
    // The formula gives 0 at t = 0 and n at t = d, with perspective spacing between. For n = 100,
    // d = 10 and v = 20, w is 100, and the halfway point t = 5 gives 100 * 20 / 15 - 100 = 33.3,
    // not 50.
    const double w = (v / d - 1.0) * n;
    coordinate = (v - t) != 0.0 ? w * v / (v - t) - w : n;
  } else {
    // Without a vanishing point the line through the point runs parallel to the join of the edges'
    // base points, and the coordinate is proportional: for n = 200, a point 10 along a distance of
    // 50 gives 40.
    const Vector2D across = e2 - e1;
    if (!meet(X, across, e1, d1, q1) || !meet(X, across, e2, d2, q2)) return 0.0;
    const double d = hypotLength(q2 - q1);
    coordinate = d > 0.0 ? n * hypotLength(X - q1) / d : 0.0;
    // Points beyond edge 1 lie on the far side of Q1 from Q2.
    if (dot(X - q1, q2 - q1) < 0.0) coordinate = -coordinate;
  }
  // Staying 0.1 below the count keeps the truncated index at n - 1 or less for points on or beyond
  // edge 2.
  coordinate = std::min(coordinate, n - 0.1);
  return coordinate < 0.0 ? 0.0 : coordinate;
}

// The outermost crossings of the row with the loop, as one span. Gaps between them are not seen,
// so this suits convex shapes such as the clip box; outlines go through rowSpansInside. A row that
// touches nothing returns xmin = 1e10 and xmax = -1e10, which callers recognise as empty.
void rowSpan(double y, const std::vector<SegmentGeom>& loop, double& xmin, double& xmax) {
  xmin = 1e10;
  xmax = -1e10;
  for (const SegmentGeom& s : loop) segmentCrossings(s, y, xmin, xmax);
}

// The parts of the row inside the outline: crossings are sorted and taken in pairs, so crossings
// at 2, 5, 7 and 9 give the spans 2-5 and 7-9. Horizontal chords fail the side test below, which
// also keeps the division from meeting equal y values.
std::vector<std::pair<double, double>> rowSpansInside(double y, const std::vector<std::array<Point2D, 2>>& chords) {
  std::vector<double> crossings;
  for (const auto& [p, q] : chords) {
    // Half-open in y, so that a vertex on the row counts once.
    if ((p.y <= y) == (q.y <= y)) continue;
    crossings.push_back(p.x + (y - p.y) * (q.x - p.x) / (static_cast<double>(q.y) - p.y));
  }
  std::sort(crossings.begin(), crossings.end());
  std::vector<std::pair<double, double>> spans;
  for (size_t k = 0; k + 1 < crossings.size(); k += 2) spans.emplace_back(crossings[k], crossings[k + 1]);
  return spans;
}

// Settles how rows and columns of the device relate to plot coordinates, then leaves the drawing
// to rasteriseImage. On the screen the raster mode stays 0 and rows are counted down from
// deviceHeight; on a driver the mode is nonzero and rows grow with y.
void drawImageItem(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                   const ImageItem& image) {
  const PlotGlobals& g = plotGlobals();
  int32_t rasterMode = 0;
  int32_t orientation = 0;
  double pixelWidth = 1.0;
  double pixelHeight = 1.0;
  if (plot->mode == kDeviceModeDriver)
    getDriverRasterSupport(plot->driver.get(), rasterMode, orientation, pixelWidth, pixelHeight);
  // The mode also stays 0 for devices that are neither screen nor driver, so they leave here too.
  // The size test after it matters because rasteriseImage divides by the pixel sizes.
  if (plot->mode != kDeviceModeScreen && rasterMode == 0) return;
  if (plot->mode != kDeviceModeScreen && (pixelWidth <= 0.0 || pixelHeight <= 0.0)) return;
  Transform2D grid = identityTransform();
  int32_t deviceHeight = 0;
  // The placement turns or mirrors the view box and shifts it clear of the grid's origin. With
  // orientation 1, a pixel width of 0.1 and xmax = 200, x = 200 lands at 0.3 and x = 0 at 200.3.
  // Other raster modes and orientations keep the identity.
  if (rasterMode == 1) {
    const BoundingBox& b = plot->viewBox;
    const float mx = static_cast<float>(3.0 * pixelWidth);
    const float my = static_cast<float>(3.0 * pixelHeight);
    if (orientation == 0) {
      grid = Transform2D{mx + b.ymax, my + b.xmax, 0.0f, -1.0f, -1.0f, 0.0f};
    } else if (orientation == 1) {
      grid = Transform2D{mx + b.xmax, my - b.ymin, -1.0f, 0.0f, 0.0f, 1.0f};
    } else if (orientation == 2) {
      grid = Transform2D{my - b.ymin, mx - b.xmin, 0.0f, 1.0f, 1.0f, 0.0f};
    }
  }
  if (plot->mode == kDeviceModeScreen) {
    if (g.plotDevice == kPlotDeviceBitmap) {
      // Row numbers run from 0 to 99 on this 100 by 100 surface: y = 0 falls on row 99 and y = 99
      // on row 0. The size has to agree with deviceRows in rasteriseImage.
      deviceHeight = 99;
      pixelWidth = pixelHeight = 1.0;
    } else if (g.plotDevice < kPlotDeviceJpeg) {
      deviceHeight = view ? view->displayHeight : 0;
      pixelWidth = pixelHeight = 0.29;
    } else {
      deviceHeight = static_cast<int32_t>(plot->viewBox.ymax);
      pixelWidth = pixelHeight = 1.0;
    }
  }
  if (plot->eraseMode) return;
  if (plot->mode == kDeviceModeScreen) {
    plot->surface->Flush();
    plot->surface->InvalidateColour();
  }
  rasteriseImage(workspace, view, plot, rasterMode, grid, pixelWidth, pixelHeight, deviceHeight, clip, image);
}

// Scans the device rows that image and clip shape share and sends the visible spans. Pixel sizes
// must be positive, and deviceHeight is used only when rasterMode is 0. The image pixels are
// sampled at the device's own resolution, so no scaled copy of the image is built.
void rasteriseImage(EngineContext* /*workspace*/, EngineView* view, PlotContext* plot, int32_t rasterMode,
                    const Transform2D& grid, double pixelWidth, double pixelHeight, int32_t deviceHeight,
                    const ClipRecord& clip, const ImageItem& image) {
  const PlotGlobals& g = plotGlobals();
  const bool onSurface = plot->mode == kDeviceModeScreen;
  int32_t deviceWidth = 0;
  int32_t deviceRows = 0;
  if (g.plotDevice == kPlotDeviceBitmap) {
    deviceWidth = deviceRows = 100;
  } else if (g.plotDevice < kPlotDeviceJpeg) {
    deviceWidth = view ? view->displayWidth : 0;
    deviceRows = view ? view->displayHeight : 0;
  } else {
    deviceWidth = static_cast<int32_t>(plot->viewBox.xmax);
    deviceRows = static_cast<int32_t>(plot->viewBox.ymax);
  }

  // The clip outline; one without area clips everything away.
  std::vector<SegmentGeom> clipLoop;
  if (clip.outline) {
    double length = 0.0;
    std::vector<SegmentGeom> outline = outlineSegments(clip.outline, length);
    // Area is weighed against outline length, so a long sliver is dropped although its area may
    // exceed that of a small but solid outline. A kept outline clips even when clip.active is
    // false, and it then takes the place of the clip box.
    if (std::fabs(itemListSignedArea(clip.outline)) >= kTolerance * length) clipLoop = std::move(outline);
  }
  if (clip.active && clipLoop.empty()) return;

  // Corners and clip box, brought through the grid placement off the screen.
  std::array<Point2D, 4> corners = image.corners;
  BoundingBox box = plot->clipBox;
  if (rasterMode != 0) {
    for (Point2D& c : corners) c = applyTransform(grid, c);
    for (SegmentGeom& s : clipLoop) {
      s.start = applyTransform(grid, s.start);
      s.end = applyTransform(grid, s.end);
      s.centre = applyTransform(grid, s.centre);
    }
    const Point2D a = applyTransform(grid, Point2D{box.xmin, box.ymin});
    const Point2D b = applyTransform(grid, Point2D{box.xmax, box.ymax});
    // The placement can swap or negate the axes, so the moved corners are sorted again into lower
    // and upper limits.
    box = BoundingBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
  }
  // An outline clips by the even-odd rule, so that a concave outline or one
  // with holes leaves its gaps undrawn; the clip box is one span a row.
  const bool clipByOutline = !clipLoop.empty();
  const std::vector<std::array<Point2D, 2>> clipChords =
      clipByOutline ? outlineChords(clipLoop) : std::vector<std::array<Point2D, 2>>{};
  if (clipLoop.empty()) {
    const Point2D c0{box.xmin, box.ymin};
    const Point2D c1{box.xmax, box.ymin};
    const Point2D c2{box.xmax, box.ymax};
    const Point2D c3{box.xmin, box.ymax};
    clipLoop = {straightSegment(c0, c1), straightSegment(c1, c2), straightSegment(c2, c3), straightSegment(c3, c0)};
  }

  const int32_t width = image.columns;
  const int32_t height = image.rows;
  ImageAxis columnAxis;
  ImageAxis rowAxis;
  imageAxes(corners, width, height, columnAxis, rowAxis);
  // The corners are stored pair by pair, so the loop runs 0, 1, 3, 2; plain index order would
  // cross over itself.
  const std::vector<SegmentGeom> imageLoop{straightSegment(corners[0], corners[1]),
                                           straightSegment(corners[1], corners[3]),
                                           straightSegment(corners[3], corners[2]),
                                           straightSegment(corners[2], corners[0])};
  if (width <= 0 || height <= 0 || !image.pixels) return;
  const GreyTable greys = buildGreyTable(image);
  const PixelFetcher fetch = getPixelFetcher(*image.pixels);
  if (!fetch) return;

  int32_t repeatX = 1;
  int32_t repeatY = 1;
  double stepX = pixelWidth;
  double stepY = pixelHeight;
  const bool toDriver = !onSurface && plot->driver;
  if (toDriver && g.plotDevice == kPlotDeviceDriver) {
    setDriverIntParameter(plot->driver.get(), 1250, 0);
    int32_t enlarge = 0;
    getDriverIntParameter(plot->driver.get(), 1415, enlarge);
    if (enlarge != 0) {
      const double edge1 = hypotLength(widen(corners[1]) - widen(corners[0]));
      const double edge2 = hypotLength(widen(corners[2]) - widen(corners[0]));
      // The mean edge length of one image pixel in plot units. An image of 100 by 100 with 200 by
      // 200 pixels gives 0.5; at a device pixel of 0.1 each sent pixel is repeated 5 times and the
      // step becomes 0.5, so far fewer samples are computed and sent.
      const double u = std::sqrt(edge1 * edge2 / (static_cast<double>(width) * height));
      repeatX = std::max(1, static_cast<int32_t>(u / pixelWidth + 0.5));
      repeatY = std::max(1, static_cast<int32_t>(u / pixelHeight + 0.5));
      stepX = pixelWidth * repeatX;
      stepY = pixelHeight * repeatY;
    }
  }

  // The rows to scan: where the image and the clip outline overlap.
  double iy0 = 0.0;
  double iy1 = 0.0;
  double cy0 = 0.0;
  double cy1 = 0.0;
  loopBox(imageLoop, iy0, iy1);
  loopBox(clipLoop, cy0, cy1);
  const double ymin = std::max(iy0, cy0);
  const double ymax = std::min(iy1, cy1);
  int32_t first = 0;
  int32_t last = 0;
  // With deviceHeight 600 and a step of 0.29, an overlap from y = 10 to y = 60 gives rows 600 -
  // 206 = 394 to 600 - 34 = 566. The largest y gives the first row here, but the last row on a
  // driver.
  if (rasterMode == 0) {
    first = deviceHeight - static_cast<int32_t>(ymax / stepY);
    last = deviceHeight - static_cast<int32_t>(ymin / stepY);
  } else {
    first = static_cast<int32_t>(ymin / stepY);
    last = static_cast<int32_t>(ymax / stepY);
  }
  if (onSurface) {
    // Rows off the surface would not show.
    first = std::max(first, 0);
    last = std::min(last, deviceRows - 1);
  }
  if (last < first) return;

  // These coefficients live outside drawSpan and so carry over from span to span: when the middle
  // fraction is too small to divide by, the previous span's values stay in use.
  double l = 0.0;
  double m = 1.0;
  std::vector<uint8_t> rgbRow;
  // Indices outside the image give zero bytes instead of reading beyond the pixel data.
  auto fetchPixel = [&](double r, double c, uint8_t* out) {
    const int32_t row = static_cast<int32_t>(r);
    const int32_t column = static_cast<int32_t>(c);
    if (row < 0 || row >= height || column < 0 || column >= width) {
      out[0] = out[1] = out[2] = 0;
      return;
    }
    fetch(*image.pixels, greys, row, column, out);
  };
  auto send = [&](int32_t row, int32_t column, int32_t count) {
    if (toDriver) {
      drawDriverRasterRow(plot->driver.get(), row, column, rgbRow.data(), count, repeatX, repeatY);
    } else {
      plot->surface->DrawRasterRow(row, column, rgbRow.data(), count);
    }
  };
  // Draws one row between x0 and x1. The ends are rounded to the nearest column: at a step of
  // 0.29, 10 to 12 becomes columns 34 to 41, eight pixels. Image coordinates are computed exactly
  // at the ends and, if needed, the middle, and interpolated for the rest, which spares the line
  // intersections for every pixel.
  auto drawSpan = [&](int32_t row, double y, double x0, double x1) {
    int32_t gCol = static_cast<int32_t>(x0 / stepX + 0.5);
    int32_t fCol = static_cast<int32_t>(x1 / stepX + 0.5);
    if (onSurface) {
      fCol = std::min(fCol, deviceWidth - 1);
      gCol = std::max(gCol, 0);
    }
    if (fCol < gCol) return;
    const Point2D startPoint{static_cast<float>(gCol * stepX), static_cast<float>(y)};
    const Point2D endPoint{static_cast<float>(fCol * stepX), static_cast<float>(y)};
    const double r0 = imageCoordinate(rowAxis, startPoint);
    const double r1 = imageCoordinate(rowAxis, endPoint);
    const double c0 = imageCoordinate(columnAxis, startPoint);
    const double c1 = imageCoordinate(columnAxis, endPoint);
    if (fCol == gCol) {
      rgbRow.assign(3, 0);
      fetchPixel(r0, c0, rgbRow.data());
      send(row, gCol, 1);
      return;
    }
    const int32_t n = fCol - gCol + 1;
    rgbRow.assign(static_cast<size_t>(n) * 3, 0);
    const bool rowsChangeMore = std::fabs(r1 - r0) > std::fabs(c1 - c0);
    // When the span covers less than a twentieth of an image pixel, plain interpolation is enough,
    // and the division by r1 - r0 or c1 - c0 in the other branch would be by nearly zero.
    if (std::max(std::fabs(r1 - r0), std::fabs(c1 - c0)) < 0.05) {
      for (int32_t i = 0; i < n; ++i)
        fetchPixel(r0 + i * (r1 - r0) / n, c0 + i * (c1 - c0) / n, rgbRow.data() + 3 * i);
    } else {
      const Point2D middle{static_cast<float>((fCol + gCol) / 2.0 * stepX), static_cast<float>(y)};
      // The fraction of the way reached at the span's middle, taken from the coordinate that
      // changes more, since it gives the larger divisor. It is 0.5 without perspective.
      const double o = rowsChangeMore ? (imageCoordinate(rowAxis, middle) - r0) / (r1 - r0)
                                      : (imageCoordinate(columnAxis, middle) - c0) / (c1 - c0);
      if (std::fabs(o) >= kTolerance) {
        // Chosen so that s = i / (i * m + l) is 0 at i = 0, o at i = n / 2 and 1 at i = n. For o =
        // 1/3 and n = 90, l = 180 and m = -1, so i = 45 gives 45 / 135 = 1/3. With o = 0.5, l = n
        // and m = 0 make it linear.
        l = (1.0 / o - 1.0) * n;
        m = 2.0 - 1.0 / o;
      }
      for (int32_t i = 0; i < n; ++i) {
        const double den = i * m + l;
        const double s = i == 0 ? 0.0 : (den != 0.0 ? i / den : 0.0);
        fetchPixel(r0 + s * (r1 - r0), c0 + s * (c1 - c0), rgbRow.data() + 3 * i);
      }
    }
    send(row, gCol, n);
  };
  // Each row's y is recomputed from its number, not summed up, so rounding errors do not build up
  // over a tall image.
  for (int32_t row = last; row >= first; --row) {
    const double y = rasterMode == 0 ? (deviceHeight - row) * stepY : row * stepY;
    double x0 = 0.0;
    double x1 = 0.0;
    rowSpan(y, imageLoop, x0, x1);
    // This passes over both the inverted span of a row that misses the image and a row that only
    // touches a corner.
    if (x0 >= x1) continue;
    if (!clipByOutline) {
      double c0x = 0.0;
      double c1x = 0.0;
      rowSpan(y, clipLoop, c0x, c1x);
      if (std::max(x0, c0x) < std::min(x1, c1x)) drawSpan(row, y, std::max(x0, c0x), std::min(x1, c1x));
      continue;
    }
    // A concave outline can leave several pieces in one row. Each is drawn as a span of its own,
    // with its own end coordinates and its own perspective fraction.
    for (const auto& [c0x, c1x] : rowSpansInside(y, clipChords))
      if (std::max(x0, c0x) < std::min(x1, c1x)) drawSpan(row, y, std::max(x0, c0x), std::min(x1, c1x));
  }
}

}  // namespace engine
