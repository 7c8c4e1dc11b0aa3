/*
 * Turns lines, arcs and cubic Beziers into one eight-float form and evaluates, cuts and measures
 * them through it. itemToCurve writes the floats and the evaluators index them by kind, so a
 * change of layout has to be made in all of them together. Midpoints and Bezier lengths convert
 * the item first and then evaluate; curvePieceToItem goes the other way, from a form back to an
 * item. Cubics and arcs are evaluated in double and rounded to float when stored.
 */
#include "engine/geometry/curves.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

// Start and end of the items that have them as their first two points.
void curveEnds(const Item& item, Point2D& start, Point2D& end) {
  start = end = Point2D{};
  if (isPathItem(&item) || item.kind == ItemKind::Arrow) {
    itemStartPoint(&item, &start);
    lineEndPoint(&item, &end);
  }
}

double cubicCoordinate(const CurveForm& f, int k, double t) {
  // k = 0 for x, 1 for y: a at w[2 + k], b at w[4 + k], c at w[6 + k].
  return ((double(f.w[2 + k]) * t + f.w[4 + k]) * t + f.w[6 + k]) * t + f.w[k];
}

}  // namespace

void itemToCurve(const Item& item, CurveForm& out) {
  // The reset matters: a line too short to have a direction leaves w[6] and w[7] at this zero.
  out = CurveForm{};
  if (const BezierItem* z = asBezier(&item)) {
    out.kind = kCurveCubic;
    const Point2D p[4] = {z->start, z->control1, z->control2, z->end};
    for (int k = 0; k < 2; ++k) {
      auto v = [&](int i) { return k == 0 ? p[i].x : p[i].y; };
      // Chosen so that a + b + c + P0 gives P3 at t = 1. For the coordinates 0, 0, 3, 3: c = 0, b
      // = 9, a = -6, and t = 0.5 gives -0.75 + 2.25 = 1.5.
      float c = 3.0f * (v(1) - v(0));
      float b = 3.0f * (v(2) - v(1)) - c;
      float a = v(3) - v(0) - c - b;
      out.w[k] = v(0);
      out.w[2 + k] = a;
      out.w[4 + k] = b;
      out.w[6 + k] = c;
    }
    return;
  }
  const LineItem* line = asLine(&item);
  if (line && line->geometry.radius > 0.0f) {
    const SegmentGeom& s = line->geometry;
    out.kind = kCurveArc;
    float length = 0.0f, angle = 0.0f;
    polarBetween(s.centre, s.start, length, angle);
    out.w[0] = s.centre.x;
    out.w[1] = s.centre.y;
    out.w[2] = angle;
    out.w[3] = s.radius;
    out.w[4] = s.sweep;
    return;
  }
  Point2D start, end;
  curveEnds(item, start, end);
  out.kind = kCurveLine;
  const float dx = end.x - start.x, dy = end.y - start.y;
  const float length = float(std::sqrt(double(dx) * dx + double(dy) * dy));
  out.w[0] = start.x;
  out.w[1] = start.y;
  out.w[2] = dx;
  out.w[3] = dy;
  out.w[4] = length;
  if (length > 1e-8f) {
    out.w[6] = dx / length;
    out.w[7] = dy / length;
  }
}

void evalCurvePoint(const CurveForm& f, float t, Point2D& out) {
  switch (f.kind) {
    case kCurveCubic:
      out = Point2D{float(cubicCoordinate(f, 0, t)), float(cubicCoordinate(f, 1, t))};
      return;
    case kCurveArc: {
      const double a = double(f.w[2]) + double(t) * f.w[4];
      out = Point2D{float(f.w[0] + f.w[3] * std::cos(a)), float(f.w[1] + f.w[3] * std::sin(a))};
      return;
    }
    default:
      out = Point2D{f.w[0] + t * f.w[2], f.w[1] + t * f.w[3]};
  }
}

void cubicDerivatives(double t, const CurveForm& f, CubicDerivatives& out) {
  auto d1 = [&](int k) { return (3.0 * f.w[2 + k] * t + 2.0 * f.w[4 + k]) * t + f.w[6 + k]; };
  auto d2 = [&](int k) { return 6.0 * f.w[2 + k] * t + 2.0 * f.w[4 + k]; };
  out.dx = d1(0);
  out.dy = d1(1);
  out.ddx = d2(0);
  out.ddy = d2(1);
  out.cross = std::fabs(out.ddx * out.dy - out.ddy * out.dx);
  out.dot = std::fabs(out.ddy * out.dy + out.ddx * out.dx);
  out.speed2 = out.dx * out.dx + out.dy * out.dy;
  out.speed = std::sqrt(out.speed2);
}

void evalCurveFrame(const CurveForm& f, float t, CurveFrame& out) {
  out.t = t;
  evalCurvePoint(f, t, out.point);
  switch (f.kind) {
    case kCurveCubic: {
      CubicDerivatives d;
      cubicDerivatives(t, f, d);
      out.speed = float(d.speed);
      // The speed vanishes at t = 0 when the first control point lies on the start, for example;
      // the tangent is then (0, 0), not a unit vector.
      out.tangent = d.speed > 1e-7 ? Point2D{float(d.dx / d.speed), float(d.dy / d.speed)} : Point2D{};
      return;
    }
    case kCurveArc: {
      const double a = double(f.w[2]) + double(t) * f.w[4];
      const float s = float(std::sin(a)), c = float(std::cos(a));
      out.tangent = f.w[4] > 0.0f ? Point2D{-s, c} : Point2D{s, -c};
      out.speed = std::fabs(f.w[4] * f.w[3]);
      return;
    }
    default:
      out.tangent = Point2D{f.w[6], f.w[7]};
      out.speed = f.w[4];
  }
}

void curvePieceToItem(const CurveForm& f, float t0, float t1, Item& item) {
  if (f.kind == kCurveCubic) {
    BezierItem* z = asBezier(&item);
    if (!z) return;
    const double h = double(t1) - t0;
    Point2D q[4];
    for (int k = 0; k < 2; ++k) {
      const double a = f.w[2 + k], b = f.w[4 + k], c = f.w[6 + k];
      const double q0 = cubicCoordinate(f, k, t0);
      // With t = t0 + u h, the values d, e and a h^3 are the piece's coefficients in u, from which
      // its control points are read back. For x = 3t from 0.5 to 1: h = 0.5, q0 = 1.5, d = 1.5, e
      // = 0, so the points are 1.5, 2, 2.5, 3.
      const double d = (3.0 * a * t0 * t0 + 2.0 * b * t0 + c) * h;
      const double e = (b + 3.0 * a * t0) * h * h;
      const double q1 = q0 + d / 3.0;
      const double q3 = q0 + d + e + a * h * h * h;
      const double q2 = q1 + (d + e) / 3.0;
      const double v[4] = {q0, q1, q2, q3};
      for (int i = 0; i < 4; ++i) (k == 0 ? q[i].x : q[i].y) = float(v[i]);
    }
    z->start = q[0];
    z->control1 = q[1];
    z->control2 = q[2];
    z->end = q[3];
    return;
  }
  LineItem* line = asLine(&item);
  if (!line) return;
  SegmentGeom& s = line->geometry;
  evalCurvePoint(f, t0, s.start);
  evalCurvePoint(f, t1, s.end);
  if (f.kind == kCurveArc) {
    s.radius = f.w[3];
    s.centre = Point2D{f.w[0], f.w[1]};
    // With t1 below t0 the piece runs backwards: the sweep changes sign, while the length stays
    // positive.
    s.sweep = (t1 - t0) * f.w[4];
    s.length = std::fabs((t1 - t0) * f.w[4]) * s.radius;
  } else {
    s.radius = -1.0f;
    s.length = pointDistance(s.start, s.end);
  }
}

namespace {

// A Bezier's length: chords of n equal parameter steps, each corrected by the
// arc-over-chord ratio of a circular piece; n follows the sharpest bend.
double bezierLength(const BezierItem& z) {
  CurveForm f;
  itemToCurve(z, f);
  CubicDerivatives d;
  double smallest = 1.0;
  for (int i = 0; i <= 5; ++i) {
    cubicDerivatives(i * 0.2, f, d);
    // The test keeps straight or stationary spots out of the division; a fully straight curve
    // leaves smallest at 1.
    if (d.cross > 1e-10) smallest = std::min(smallest, std::pow(0.254 * d.speed2 / (d.cross * d.speed), 0.25));
  }
  // n stays within 5 to 20: a smallest of 0.3 gives int(4.23) = 4, raised to 5; 0.15 gives
  // int(7.57) = 7.
  const int n = smallest < 0.05 ? 20 : std::max(5, int(1.0 / smallest + 0.9));
  const double h = 1.0 / n;
  double total = 0.0;
  Point2D previous = z.start;
  for (int j = 1; j <= n; ++j) {
    Point2D point;
    evalCurvePoint(f, float(double(j) / n), point);
    const double chord = pointDistance(previous, point);
    previous = point;
    cubicDerivatives((j - 0.5) / n, f, d);
    // o is half the angle the curve turns through in this step, judged at its middle; arc over
    // chord is o / sin o, about 1 + o^2 / 6. For o = 0.3 that is 1.015.
    const double o = d.speed > 1e-10 ? d.cross * (h * 0.5) / d.speed2 : 0.0;
    total += chord * (1.0 + o * o / 6.0);
  }
  return total;
}

}  // namespace

Point2D curveItemStart(const Item& item) { return itemStartPointValue(&item); }

Point2D curveItemEnd(const Item& item) { return lineEndPointValue(&item); }

float itemLength(const Item* item) {
  // A line or arc answers with its stored length, so code that moves its ends must update that
  // too; a Bezier is measured afresh on each call.
  if (const LineItem* line = asLine(item)) return line->geometry.length;
  if (const BezierItem* curve = asBezier(item)) return float(bezierLength(*curve));
  return 0.0f;
}

float itemListLength(const Item* list) {
  double total = 0.0;
  for (const Item* item = list; item; item = item->next) total += itemLength(item);
  return float(total);
}

void itemMidpoint(const Item& item, Point2D& out) {
  CurveForm f;
  itemToCurve(item, f);
  evalCurvePoint(f, 0.5f, out);
}

}  // namespace engine
