/*
 * Turns lines, curves, texts and symbols into strokes on a plot's screen surface or driver. A pen
 * code is decoded by selectPen; its selector or last digit then picks a dash pattern, whose pieces
 * pass through outputSegment to deviceSegmentOutput, where the plot's mode decides the device.
 * Screen segments go on as they are, while for the other modes the plot's transform is applied
 * first. During an optimised plot, lines and texts wait in the plot order buffer with their pen
 * codes still undecoded, so flushSegmentBuffer has to run at the end to draw what is left.
 */
#include "engine/plot_output/plot_output.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/drivers/driver_calls.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/text_outlines.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_order_buffer.h"
#include "engine/plot_output/screen_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/sections/boxes.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kTiny = kPointTolerance;
constexpr double kPi = 3.14159265358979323846;

Point2D applyTransform(const Transform2D& t, Point2D p) {
  return Point2D{t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

Point2D tangentAt(const SegmentGeom& s, float x) {
  Point2D u;
  tangentAtDistance(s, x, u);
  return u;
}

Point2D pointAt(const SegmentGeom& s, float x) {
  Point2D p;
  pointAtDistanceOnSegment(s, x, p);
  return p;
}

void stroke(Point2D a, Point2D b, int32_t pen, const SegmentSink& out) { out(straightSegment(a, b), pen); }

// A straight stroke between the path points at distances a and b.
void pathStroke(const SegmentGeom& s, float a, float b, int32_t pen, const SegmentSink& out) {
  stroke(pointAt(s, a), pointAt(s, b), pen, out);
}

// Centres the symbol on the path point at distance x. Strokes made with pathStroke take both ends
// from the path and so follow an arc; the others are laid in a rigid frame of the tangent u and
// the normal n to its left.
void drawSymbol(const SegmentGeom& s, PatternSymbol symbol, float size, float x, int32_t pen,
                const SegmentSink& out) {
  const Point2D p = pointAt(s, x);
  const Point2D u = tangentAt(s, x);
  const Point2D n{-u.y, u.x};
  const float h2 = size / 2.0f;
  auto at = [&](float du, float dn) { return Point2D{p.x + du * u.x + dn * n.x, p.y + du * u.y + dn * n.y}; };
  switch (symbol) {
    case PatternSymbol::TwoTicks: {
      // A size of 6 gives h = 0.5: two strokes of 1.5 with a space of 1 between them.
      const float h = size / 12.0f;
      pathStroke(s, x - 4 * h, x - h, pen, out);
      pathStroke(s, x + h, x + 4 * h, pen, out);
      break;
    }
    case PatternSymbol::Cross:
      stroke(at(-h2, h2), at(h2, -h2), pen, out);
      stroke(at(-h2, -h2), at(h2, h2), pen, out);
      break;
    case PatternSymbol::SquareTick:
      stroke(at(0, h2), at(0, -h2), pen, out);
      break;
    case PatternSymbol::Zigzag:
      stroke(at(-h2, 0), at(-size / 4, h2), pen, out);
      stroke(at(-size / 4, h2), at(size / 4, -h2), pen, out);
      stroke(at(size / 4, -h2), at(h2, 0), pen, out);
      break;
    case PatternSymbol::ThreeDashes: {
      // A size of 17 gives h = 1: three dashes of 3 with spaces of 2 between them, 13 from end to
      // end.
      const float h = size / 17.0f;
      pathStroke(s, x - 6.5f * h, x - 3.5f * h, pen, out);
      pathStroke(s, x - 1.5f * h, x + 1.5f * h, pen, out);
      pathStroke(s, x + 3.5f * h, x + 6.5f * h, pen, out);
      break;
    }
    case PatternSymbol::Dot:
      pathStroke(s, x - h2, x + h2, pen, out);
      break;
    case PatternSymbol::None:
      break;
  }
}

bool hasDriver(const PlotContext* plot) { return plot->mode == kDeviceModeDriver && plot->driver != nullptr; }

// How far beyond the clip box a pattern's pieces are still laid, besides
// the size of its symbols: they stand off the path by half their size, and
// pens are a few units wide.
constexpr float kPatternReachMargin = 2.0f;

}  // namespace

// Finds the parts of a segment on which a pattern has to be laid. A single default stretch stands
// for the whole segment; an empty result means that nothing lies in reach, and the caller's loop
// then draws nothing.
std::vector<PatternStretch> stretchesInReach(const PlotContext* plot, const SegmentGeom& segment, float reach) {
  if (!plot || !plot->windowWalk || boxIsVoid(plot->clipBox)) return {PatternStretch{}};
  BoundingBox box;
  growBox(plot->clipBox, reach, &box);
  std::vector<PatternStretch> stretches;
  for (const SegmentSpan& span : segmentSpansInBox(segment, box)) {
    if (span.from <= 0.0f && span.to >= segment.length) return {PatternStretch{}};
    // The flag is true for the first stretch only, as empty() is read before the push. It keeps
    // composeStyledLine from drawing a solid line once per stretch.
    stretches.push_back(PatternStretch{span.from, span.to, stretches.empty()});
  }
  return stretches;
}

namespace {

void unsupportedDevice() { engineStatus().statusCode.set(status::ADVPLT); }

}  // namespace

PenSelection selectPen(int32_t penCode) {
  const PlotGlobals& g = plotGlobals();
  // A locked colour drops pattern and dash kind as well: colour 3 becomes pen 30, whose last digit
  // 0 also rules out a software line style.
  if (g.penColourLocked && g.lockedColourNumber > 0) return PenSelection{g.lockedColourNumber * 10, 0, 0};
  const DecodedPen d = decodePenCode(penCode);
  return PenSelection{d.pen, d.second, d.third};
}

CompositePattern compositePattern(int32_t selector) {
  using D = DashDrawing;
  using S = PatternSymbol;
  switch (selector) {
    case 1: return {5.0f, 5.0f, 12.0f, D::ByKind, S::TwoTicks};
    case 2: return {1.5f, 2.4f, 12.0f, D::ByKind, S::Cross};
    case 3: return {1.5f, 0.0f, 12.0f, D::Solid, S::SquareTick};
    case 4: return {1.5f, 0.0f, 12.0f, D::Solid, S::Cross};
    case 5: return {1.5f, 2.4f, 12.0f, D::ByKind, S::Zigzag};
    case 6: return {7.0833333f, 7.0833333f, 12.0f, D::ByKind, S::ThreeDashes};
    case 7: return {0.0f, 0.75f, 3.0f, D::ByKind, S::None};
    // Taken for a selector outside 1 to 7; drawStyledLine never asks with selector 0.
    default: return {1.5f, 1.5f, 12.0f, D::ByKind, S::Zigzag};
  }
}

CompositePattern softwareStylePattern(int32_t digit) {
  switch (digit) {
    case 1: return {0.0f, 1.5f, 3.0f, DashDrawing::Plain, PatternSymbol::None};
    case 2: return {1.0f, 3.0f, 2.8f, DashDrawing::Plain, PatternSymbol::Dot};
    case 3: return {0.0f, 1.1f, 1.1f, DashDrawing::Plain, PatternSymbol::None};
    default: return {0.0f, 0.0f, 12.0f, DashDrawing::Solid, PatternSymbol::None};
  }
}

// Cuts the part from a to b into drawn pieces by dash kind: 0 and 3 leave it whole, 1 gives
// dashes, and any other value gives long and short dashes in turn. Both ends are distances along
// s, and a part shorter than one period is drawn whole.
void dashPartPieces(const SegmentGeom& s, float a, float b, int32_t dashKind, int32_t pen, const SegmentSink& out) {
  // Counted in double precision: far along a long segment a float step of
  // a few units would not move on.
  auto piece = [&](double from, double to) { out(segmentPiece(s, float(from), float(to)), pen); };
  if (dashKind == 0 || dashKind == 3) {
    piece(a, b);
    return;
  }
  const double length = double(b) - a;
  if (dashKind == 1) {
    const int k = static_cast<int>(length / 8.0);
    if (k == 0) {
      piece(a, b);
      return;
    }
    // The first piece takes up half of what whole periods of 8 leave over. For a length of 20, k
    // is 2 and f lies 4 from a, so the pieces are 0 to 4, 8 to 12 and 16 to 20.
    const double f = a + (length + 4.0 - 8.0 * k) / 2.0;
    piece(a, f);
    for (double start = f + 4.0; start < double(b) - kTiny; start += 8.0) piece(start, std::min(start + 4.0, double(b)));
    return;
  }
  const int k = static_cast<int>(length / 9.5);
  if (k == 0) {
    piece(a, b);
    return;
  }
  // One period is a blank of 1.5, a short dash of 1.5, another blank and a long dash of 5. For a
  // length of 19, k is 2 and the first piece 2.5 long; then come 4 to 5.5, 7 to 12, 13.5 to 15 and
  // 16.5 to 19, the last cut off at b.
  double pos = a + (length + 5.0 - 9.5 * k) / 2.0;
  piece(a, pos);
  for (;;) {
    double start = pos + 1.5;
    if (start >= double(b) - kTiny) break;
    piece(start, std::min(start + 1.5, double(b)));
    start += 3.0;
    if (start >= double(b) - kTiny) break;
    pos = std::min(start + 5.0, double(b));
    piece(start, pos);
  }
}

void composeStyledLine(const SegmentGeom& s, const CompositePattern& p, int32_t dashKind, int32_t pen,
                       const SegmentSink& out, PatternStretch stretch) {
  const float length = s.length;
  const double period = double(p.gap) + p.dash;
  // With h left at the full length, a segment too short for a symbol is one single dash: both
  // loops below end at their first test.
  float h = length;
  if (length >= 1.2f * p.symbolSize + p.gap) {
    const int n = std::max(1, static_cast<int>(length / period));
    // h is the length of the end dashes, chosen so that both ends match. With gap 2, dash 12 and
    // length 40, n is 2 and h is 12: dashes 0 to 12, 14 to 26 and 28 to 40.
    h = static_cast<float>((length - n * period + p.dash) / 2.0);
    // End dashes longer than a normal dash give up half a period each, which makes room for one
    // more gap. Length 41 first gives 12.5, then 5.5: the dashes are 0 to 5.5, 7.5 to 19.5, 21.5
    // to 33.5 and 35.5 to 41.
    if (p.dash < h) h = static_cast<float>(h - period / 2.0);
  }
  // Periods are counted from the first dash's end, each placed from its own
  // number (not by adding up lengths), so that the periods before the
  // stretch are passed over without being stepped through; the pieces of a
  // stretch far along the segment are laid on the segment's part from there
  // on, where distances stay small.
  const double from = double(stretch.from) - p.symbolSize - period;
  const double to = double(stretch.to) + p.symbolSize + period;
  // The base moves off 0 only when the first dash lies wholly before the stretch, as that dash is
  // laid from distance 0. From here on, distances along s have to go through at() before they are
  // used on local.
  const double base = from > h ? from : 0.0;
  const SegmentGeom local = base > 0.0 ? segmentPiece(s, static_cast<float>(base), length) : s;
  auto at = [&](double x) { return static_cast<float>(x - base); };
  auto dash = [&](double a, double b) {
    if (p.dashes == DashDrawing::ByKind) {
      dashPartPieces(local, at(a), at(b), dashKind, pen, out);
    } else {
      out(segmentPiece(local, at(a), at(b)), pen);
    }
  };
  if (p.gap != 0.0f) {
    if (from <= h) dash(0.0, h);
    // The last period that starts at or before `from`, but not below number 0. With h 12, period
    // 14 and `from` 100 this is number 6, which starts at 96.
    const double first = std::max(0.0, std::floor((from - h) / period));
    for (double k = first;; ++k) {
      const double start = h + k * period;
      // The negated comparison also ends the loop when start is not a number.
      if (!(start < length - kTiny) || start > to) break;
      drawSymbol(local, p.symbol, p.symbolSize, at(start + p.gap / 2.0), pen, out);
      const double dashStart = start + p.gap;
      dash(dashStart, std::min(dashStart + p.dash, double(length)));
    }
    return;
  }
  // A solid line with a symbol every `dash`, counted back from the end.
  if (stretch.first) out(s, pen);
  // Counting back from the end, the stretch's far side is met first, so the first symbol number
  // comes from `to` and the loop stops once it has passed `from`.
  const double first = std::max(0.0, std::floor((double(length) - to - h) / p.dash));
  for (double k = first;; ++k) {
    const double back = h + k * p.dash;
    if (!(back < length - kTiny) || length - back < from) break;
    drawSymbol(local, p.symbol, p.symbolSize, at(length - back), pen, out);
  }
}

// Appends the transformed segment to out, which is not cleared first. A straight segment or an
// evenly scaled arc gives one result; an unevenly scaled arc becomes part of an ellipse and is
// replaced by a chain of circular arcs.
void transformSegment(const Transform2D& t, const SegmentGeom& s, std::vector<SegmentGeom>& out) {
  const float a = t.a;
  const float d = t.d;
  // The difference in scale is weighed over the segment's length, so a slight mismatch passes on a
  // short segment but splits a long arc.
  if (std::fabs(a - d) * s.length < kTiny) {
    SegmentGeom r = s;
    r.start = applyTransform(t, s.start);
    r.end = applyTransform(t, s.end);
    r.length = s.length * (a + d) / 2.0f;
    if (!isStraight(s)) {
      r.centre = applyTransform(t, s.centre);
      r.radius = s.radius * (a + d) / 2.0f;
    }
    out.push_back(r);
    return;
  }
  if (isStraight(s)) {
    out.push_back(straightSegment(applyTransform(t, s.start), applyTransform(t, s.end)));
    return;
  }
  const double small = std::min(std::fabs(a), std::fabs(d));
  const double large = std::max(std::fabs(a), std::fabs(d));
  const double q = small / large;
  const bool xSmaller = std::fabs(a) < std::fabs(d);
  // The flatter the ellipse, the more pieces. A half circle with a = 2 and d = 1 has q = 0.5, and
  // 2 * 3.1416 / 0.5 + 0.5 = 13.07 gives 14 pieces.
  const int pieces = static_cast<int>(2.0 * std::fabs(s.sweep) / q + 0.5) + 1;
  const double r = s.radius;
  const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
  const double step = s.sweep / pieces;
  // Returns the ellipse's radius of curvature, not its inverse, where the untransformed offset
  // from the centre is (u, v). For radius 10 with a = 2 and d = 1, the offset (10, 0) has g = 0.25
  // and gives 2 * 10 * 0.125 / 0.5 = 5.
  auto curvature = [&](double u, double v) {
    const double g = xSmaller ? (u * u + (q * v) * (q * v)) / (r * r) : ((q * u) * (q * u) + v * v) / (r * r);
    return large * r * std::pow(g, 1.5) / q;
  };
  double u0 = s.start.x - s.centre.x;
  double v0 = s.start.y - s.centre.y;
  Point2D previous = applyTransform(t, s.start);
  double rho0 = curvature(u0, v0);
  for (int i = 1; i <= pieces; ++i) {
    const double angle = a0 + step * i;
    const double u = r * std::cos(angle);
    const double v = r * std::sin(angle);
    // The last piece takes the segment's own end instead of a computed point, so rounding cannot
    // open a gap to whatever joins on there.
    const Point2D local = i == pieces ? s.end
                                      : Point2D{static_cast<float>(s.centre.x + u), static_cast<float>(s.centre.y + v)};
    const Point2D next = applyTransform(t, local);
    const double rho1 = curvature(u, v);
    // Each piece is a circular arc whose radius is the mean of the curvature radii at its two
    // ends.
    const double rho = (rho0 + rho1) / 2.0;
    const double cx = next.x - previous.x;
    const double cy = next.y - previous.y;
    const double chord = std::hypot(cx, cy);
    SegmentGeom piece;
    piece.start = previous;
    piece.end = next;
    piece.radius = static_cast<float>(rho);
    // By Pythagoras, the centre's distance from the middle of the chord. A chord longer than the
    // diameter would make the root negative, and the centre then falls on the middle itself.
    const double rest = rho * rho - chord * chord / 4.0;
    const double along = rest > 0.0 ? std::sqrt(rest) : 0.0;
    // The normal (-cy, cx) points to the left of the chord, where the centre of an arc with
    // positive sweep lies; a negative sweep puts it on the right.
    const double side = s.sweep < 0.0f ? -1.0 : 1.0;
    const double nx = chord > 0.0 ? -cy / chord : 0.0;
    const double ny = chord > 0.0 ? cx / chord : 0.0;
    piece.centre = Point2D{static_cast<float>((previous.x + next.x) / 2.0 + side * along * nx),
                           static_cast<float>((previous.y + next.y) / 2.0 + side * along * ny)};
    arcSweepFromPoints(s.sweep < 0.0f ? -1.0f : 1.0f, piece);
    // Taken from the sweep, so this has to follow arcSweepFromPoints.
    piece.length = static_cast<float>(std::fabs(piece.sweep * rho));
    out.push_back(piece);
    previous = next;
    rho0 = rho1;
  }
}

// The count grows with the chord c and with how far the two inner control points stand off it. A
// chord of 100 with both points 30 away gives 2 * sqrt(30 + 50 + 30) = 20.98, hence 21 pieces.
int32_t bezierPieceCount(const std::array<Point2D, 4>& p) {
  const double cx = p[3].x - p[0].x;
  const double cy = p[3].y - p[0].y;
  const double c = std::hypot(cx, cy);
  double h = 0.0;
  double l = 0.0;
  if (c > kTiny) {
    h = ((p[1].x - p[0].x) * cy - (p[1].y - p[0].y) * cx) / c;
    l = ((p[2].x - p[0].x) * cy - (p[2].y - p[0].y) * cx) / c;
  } else {
    // With the ends together there is no chord to measure from, so each inner control point's
    // distance from its own end is used. A closed loop thus still gets enough pieces.
    h = hypotLength(p[1] - p[0]);
    l = hypotLength(p[2] - p[3]);
  }
  const double pieces = 2.0 * std::sqrt(std::fabs(h) + c / 2.0 + std::fabs(l));
  // A curve spanning more than any device (control points read from a file)
  // is drawn with the most pieces, not with a count that wraps; one whose
  // points are not numbers with one.
  if (std::isnan(pieces)) return 1;
  if (!(pieces < kMostBezierPieces)) return kMostBezierPieces;
  return 1 + static_cast<int32_t>(pieces);
}

Point2D bezierPoint(const std::array<Point2D, 4>& p, double t) {
  auto axis = [&](float Point2D::*m) {
    // The curve is rewritten as p0 + a t + b t^2 + c t^3 for one coordinate and evaluated in
    // double precision, with a single rounding to float at the end.
    const double p0 = p[0].*m;
    const double a = 3.0 * (p[1].*m - p0);
    const double b = 3.0 * (p[2].*m - p[1].*m) - a;
    const double c = p[3].*m - p0 - a - b;
    return static_cast<float>(((c * t + b) * t + a) * t + p0);
  };
  return Point2D{axis(&Point2D::x), axis(&Point2D::y)};
}

// --- device operations ---

void beginAreaFill(PlotContext* plot) {
  // Needs a matching endAreaFill. In driver mode without a driver, as in any other mode, nothing
  // happens and no status is set.
  if (plot->mode == kDeviceModeScreen) {
    plot->surface->BeginFill();
  } else if (hasDriver(plot)) {
    beginDriverFilledPath(plot->driver.get());
  }
}

void endAreaFill(PlotContext* plot) {
  if (plot->mode == kDeviceModeScreen) {
    plot->surface->EndFill();
  } else if (hasDriver(plot)) {
    endDriverFilledPath(plot->driver.get());
  }
}

void beginStyledStroke(PlotContext* plot, int32_t join, int32_t end, float widthMm) {
  if (plot->mode == kDeviceModeScreen) {
    // For plot devices above 3 the width is rounded as it stands, otherwise it is first turned
    // into screen pixels. Rounding is to the nearest whole number, so anything under 0.5 gives 0.
    const int width = plotGlobals().plotDevice > 3 ? static_cast<int>(widthMm + 0.5f)
                                                   : static_cast<int>(widthMm / kScreenPixelMm + 0.5f);
    plot->surface->SetGeometricPen(join, end, width);
  } else if (hasDriver(plot)) {
    beginDriverStrokedPath(plot->driver.get(), end, join);
    setDriverLineWidth(*plot->driver, widthMm);
  }
}

void endStyledStroke(PlotContext* plot) {
  if (plot->mode == kDeviceModeScreen) {
    plot->surface->ResetLineStyle();
  } else if (hasDriver(plot)) {
    endDriverStrokedPath(plot->driver.get());
  }
}

void setPlotColourCmyk(PlotContext* plot, float c, float m, float y, float k) {
  // Only a driver takes these colours, given in percent and passed on as fractions: 25 becomes
  // 0.25. A screen plot ignores the call.
  if (!hasDriver(plot)) return;
  setDriverColour(*plot->driver, c / 100.0, m / 100.0, y / 100.0, k / 100.0);
}

void resetPlotColour(PlotContext* plot) {
  if (plot->mode == kDeviceModeScreen) {
    plot->surface->InvalidateColour();
  } else if (hasDriver(plot)) {
    setDriverFloatParameter(*plot->driver, 1018, 0.0);
  }
}

// The last step before the device. A driver expects the plot's transform to have been applied
// already, as outputSegment does. Driver mode without a driver ends as an unsupported device.
void deviceSegmentOutput(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t pen) {
  if (plot->mode == kDeviceModeDriver && plot->driver) {
    plotDriverVector(*plot->driver, segment, pen, engineStatus().statusCode);
    return;
  }
  if (plot->mode != kDeviceModeScreen) {
    unsupportedDevice();
    return;
  }
  // A negative pen tells the surface to erase. A view in XOR mode keeps the pen positive, because
  // there drawing the same thing again is what wipes it.
  if (plot->eraseMode && !(view && view->xorDrawing)) pen = -pen;
  drawSegmentOnSurface(*plot->surface, view, segment, pen);
}

void drawPlotText(EngineView* view, PlotContext* plot, std::string_view text, Point2D position,
                  const PlotTextStyle& style, int32_t penCode) {
  if (!plot || text.empty()) return;
  // Only the pen number is used; the selector and dash kind of the code mean nothing for text.
  int32_t pen = selectPen(penCode).pen;
  if (plot->mode == kDeviceModeDriver && plot->driver) {
    // The driver gets its text already transformed: the position by the full transform, the size
    // by the mean of a and d, so size 3 with a = d = 2 becomes 6. Angle and slant are passed
    // unchanged.
    const Transform2D& t = plot->transform;
    const float x = t.a * position.x + t.b * position.y + t.ox;
    const float y = t.c * position.x + t.d * position.y + t.oy;
    drawDriverText(*plot->driver, std::string(text), x, y, style.size * (t.a + t.d) / 2.0f, style.angle, style.slant,
                   pen, engineStatus().statusCode);
    return;
  }
  if (plot->mode != kDeviceModeScreen || !plot->surface) {
    unsupportedDevice();
    return;
  }
  if (plot->eraseMode && !(view && view->xorDrawing)) pen = -pen;
  drawTextOnSurface(*plot->surface, view, text, position, style.size, style.angle, style.slant, pen);
}

void outputSegment(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t pen) {
  if (plot->mode == kDeviceModeScreen) {
    deviceSegmentOutput(view, plot, segment, pen);
    return;
  }
  std::vector<SegmentGeom> pieces;
  transformSegment(plot->transform, segment, pieces);
  for (const SegmentGeom& piece : pieces) deviceSegmentOutput(view, plot, piece, pen);
}

void drawStyledLine(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t penCode) {
  PenSelection sel = selectPen(penCode);
  const int digit = sel.pen % 10;
  // The pen's last digit counts as a line style only when the plot asks for software styles and
  // the code has no selector of its own; a selector takes precedence.
  const bool software = plot->softwareLineStyles && sel.selector == 0 && digit != 0;
  if (sel.selector == 0 && !software) {
    if (plot->mode == kDeviceModeScreen) {
      deviceSegmentOutput(view, plot, segment, sel.pen);
    } else {
      outputSegment(view, plot, segment, sel.pen);
    }
    return;
  }
  // A segment of next to no length has no room for a pattern and goes out whole.
  if (segment.length < kTiny) {
    outputSegment(view, plot, segment, sel.pen);
    return;
  }
  CompositePattern pattern;
  if (software) {
    pattern = softwareStylePattern(digit);
    // The pieces now carry the style, so the digit is taken off: pen 42 goes out as 40, and the
    // device does not apply a style of its own on top. Digits above 3 are drawn solid and stay on
    // the pen.
    if (digit >= 1 && digit <= 3) sel.pen -= digit;
  } else {
    pattern = compositePattern(sel.selector);
  }
  // Patterns are laid out before the plot's transform, which outputSegment applies to each piece,
  // so on a driver the dashes scale with the plot.
  for (const PatternStretch& stretch : stretchesInReach(plot, segment, pattern.symbolSize + kPatternReachMargin))
    composeStyledLine(segment, pattern, sel.dashKind, sel.pen,
                      [&](const SegmentGeom& piece, int32_t pen) { outputSegment(view, plot, piece, pen); }, stretch);
}

namespace {

// The element is already on the free list, so it has to be drawn before anything else is buffered.
// Its pen is an undecoded code, which the two drawing functions decode.
void drawBufferedElement(EngineView* view, PlotContext* plot, const PlotOrderElement& e) {
  if (e.kind == 0) {
    drawPlotText(view, plot, std::string_view(e.text.data(), static_cast<size_t>(e.textLength)), e.position,
                 e.placement, e.pen);
  } else {
    drawStyledLine(view, plot, e.segment, e.pen);
  }
}

// Draws the element the full buffer gives up, so that the new one finds room.
void makeRoom(EngineView* view, PlotContext* plot) {
  if (const PlotOrderElement* due = takeNearestPlotElement(false)) drawBufferedElement(view, plot, *due);
}

}  // namespace

void drawLineBuffered(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t penCode) {
  // makeRoom draws one element if the buffer is full and nothing otherwise, so the new segment
  // finds a free element afterwards. Were it refused all the same, it would be drawn directly.
  if (optimisedPlot()) {
    makeRoom(view, plot);
    if (bufferPlotSegment(segment, penCode)) return;
  }
  drawStyledLine(view, plot, segment, penCode);
}

void drawPlotTextBuffered(EngineView* view, PlotContext* plot, std::string_view text, Point2D position,
                          const PlotTextStyle& style, int32_t penCode) {
  if (optimisedPlot()) {
    makeRoom(view, plot);
    // A text longer than an element holds goes out at once, whole.
    if (bufferPlotText(text, position, style, penCode)) return;
  }
  drawPlotText(view, plot, text, position, style, penCode);
}

void flushSegmentBuffer(EngineView* view, PlotContext* plot) {
  // Without a plot the elements are still taken out and dropped, so the buffer is empty afterwards
  // either way.
  while (const PlotOrderElement* e = takeNearestPlotElement(true)) {
    if (plot) drawBufferedElement(view, plot, *e);
  }
}

// Builds a temporary text item, has it turned into outlines, and draws these as ordinary lines and
// curves. The strokes therefore take part in the ordering of an optimised plot like any other
// line.
void drawStrokeFontText(EngineView* view, PlotContext* plot, Point2D position, const PlotTextStyle& style,
                        float widthFactor, std::string_view text, int32_t penCode) {
  if (!plot || text.empty()) return;
  auto* item = newItemOf<TextItem>();
  item->typeCode = 1;
  item->placement.position = position;
  item->placement.size = style.size;
  item->placement.angle = style.angle;
  item->placement.slant = style.slant;
  item->widthScale = widthFactor;
  packStdString(std::string(text), &item->text);
  Item* outlines = nullptr;
  drawTextItem(nullptr, true, item, &outlines);
  // From here the outline list is owned and is freed when the function ends; the loop only looks
  // at its items.
  ItemListPtr owned(outlines);
  for (const Item* it = outlines; it; it = it->next) {
    if (const LineItem* line = asLine(it)) drawLineBuffered(view, plot, line->geometry, penCode);
    if (it->kind == ItemKind::Bezier) {
      const auto* b = static_cast<const BezierItem*>(it);
      drawBezierSegments(view, plot, {b->start, b->control1, b->control2, b->end}, penCode);
    }
  }
}

void drawSegmentClipped(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t penCode) {
  EngineStatus& st = engineStatus();
  // Clipping is done here only for a window plot on something other than a screen; otherwise the
  // segment goes on whole.
  if (plot->mode == kDeviceModeScreen || !plot->windowWalk) {
    drawLineBuffered(view, plot, segment, penCode);
    deferStatus(st);
    return;
  }
  ItemPtrOf<LineItem> line(newItemOf<LineItem>());
  line->geometry = segment;
  Item* pieces = nullptr;
  clipItemToBox(*line, plot->clipBox, &pieces);
  while (pieces) {
    // The successor is read and the piece cut loose before it is freed, as its next pointer cannot
    // be read afterwards. Pieces other than lines are freed without being drawn.
    Item* next = pieces->next;
    pieces->next = nullptr;
    if (pieces->kind == ItemKind::Line) {
      drawLineBuffered(view, plot, static_cast<LineItem*>(pieces)->geometry, penCode);
      deferStatus(st);
    }
    freeItem(&pieces);
    pieces = next;
  }
}

void drawLineBetween(EngineView* view, PlotContext* plot, int32_t penCode, Point2D start, Point2D end) {
  drawSegmentClipped(view, plot, straightSegment(start, end), penCode);
}

void drawBezierSegments(EngineView* view, PlotContext* plot, const std::array<Point2D, 4>& controls,
                        int32_t penCode) {
  const PenSelection sel = selectPen(penCode);
  const int32_t n = bezierPieceCount(controls);
  Point2D previous = controls[0];
  for (int32_t i = 1; i <= n; ++i) {
    // Each point is computed from its own number, so errors do not add up, and the last one has t
    // exactly 1.
    const Point2D next = bezierPoint(controls, static_cast<double>(i) / n);
    if (optimisedPlot()) {
      // The buffer takes the undecoded code, since decoding follows when the element is drawn; the
      // direct way below needs the decoded pen.
      drawLineBuffered(view, plot, straightSegment(previous, next), penCode);
    } else {
      outputSegment(view, plot, straightSegment(previous, next), sel.pen);
    }
    previous = next;
  }
}

// The placement moves the point and turns the arrow's direction but does not scale the symbol,
// whose size comes from f alone.
void drawPlotSymbol(EngineView* view, PlotContext* plot, int32_t type, Point2D point, float angle,
                    const Transform2D& placement, float f) {
  const Point2D p = applyTransform(placement, point);
  if (plot->mode != kDeviceModeScreen) {
    const BoundingBox& box = plot->clipBox;
    // A symbol whose point lies outside the clip box is left out entirely, even if part of it
    // would reach inside. For a point inside, lines and circles are still passed through
    // drawSegmentClipped.
    if (p.x < box.xmin - kTiny || p.x > box.xmax + kTiny || p.y < box.ymin - kTiny || p.y > box.ymax + kTiny) return;
  }
  const float x = p.x;
  const float y = p.y;
  auto line = [&](float x1, float y1, float x2, float y2, int32_t pen) {
    drawSegmentClipped(view, plot, straightSegment(Point2D{x1, y1}, Point2D{x2, y2}), pen);
  };
  auto circle = [&](float r, int32_t pen) {
    SegmentGeom c;
    c.radius = r;
    c.centre = p;
    // Start and end coincide at the lowest point, so only the sweep of 2 pi and the length tell a
    // full circle from an empty arc.
    c.start = c.end = Point2D{x, y - r};
    c.sweep = static_cast<float>(2.0 * kPi);
    c.length = static_cast<float>(2.0 * kPi * r);
    drawSegmentClipped(view, plot, c, pen);
  };
  switch (type) {
    case 0:
      circle(0.9f * f, 1);
      circle(0.55f * f, 1);
      break;
    case 1:
      // An angle this large stands for no direction: a diamond is drawn instead of an arrowhead.
      if (angle >= 1e10f) {
        const float e = 0.6f * f;
        line(x, y - e, x - e, y, 1);
        line(x + e, y, x, y - e, 1);
        line(x, y + e, x + e, y, 1);
        line(x - e, y, x, y + e, 1);
      } else {
        // The direction of the angle through the placement's linear part.
        const float dx = placement.a * std::cos(angle) + placement.b * std::sin(angle);
        const float dy = placement.c * std::cos(angle) + placement.d * std::sin(angle);
        const float len = std::hypot(dx, dy);
        // If the placement squeezes the direction to nothing, the arrow points along positive x
        // instead of dividing by zero.
        const float ux = len > 0.0f ? dx / len : 1.0f;
        const float uy = len > 0.0f ? dy / len : 0.0f;
        // The tip is at the point, t lies 1.6 f behind it, and k is the way from t to the tip
        // turned a quarter to the left. With f = 10 the two strokes start and end 16 behind the
        // tip and 4.8 to either side.
        const Point2D t{x - 1.6f * f * ux, y - 1.6f * f * uy};
        const Point2D k{-(y - t.y), x - t.x};
        line(t.x + 0.3f * k.x, t.y + 0.3f * k.y, x, y, 1);
        line(x, y, t.x - 0.3f * k.x, t.y - 0.3f * k.y, 1);
      }
      break;
    case 2:
      line(x, y + 0.7f * f, x, y - 0.7f * f, 1);
      line(x + 0.7f * f, y, x - 0.7f * f, y, 1);
      break;
    case 3:
      circle(0.65f * f, 7);
      break;
    case 4:
      circle(0.8f * f, 7);
      circle(0.55f * f, 7);
      break;
    case 5:
      circle(0.85f * f, 7);
      drawStrokeFontText(view, plot, Point2D{x - 0.3f * f, y - 0.45f * f}, PlotTextStyle{f, 0.0f, 0.0f}, 1.0f, "D", 7);
      break;
    default:
      break;
  }
}

// A fixed pixel size of 0.29 mm whatever the device: 100 pixels give 29 mm.
Point2D pixelsToMillimetres(float x, float y) { return Point2D{x * 0.29f, y * 0.29f}; }

}  // namespace engine
