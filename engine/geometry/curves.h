#pragma once
// One parametric view of the path-forming items (straight line, circular arc,
// cubic Bezier) over t in [0, 1], and the measures built on it: points,
// tangents and speeds at a parameter, pieces between two parameters and
// lengths of items and lists. Items of other kinds have length 0 here.
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// Kinds of a curve form.
constexpr int16_t kCurveLine = 0;
constexpr int16_t kCurveArc = 1;
constexpr int16_t kCurveCubic = 2;

// A kind and eight floats whose meaning depends on it:
//   line:  start x, y; dx; dy; length; (unused); unit direction x, y ((0, 0)
//          for a length of 1e-8 or less)
//   arc:   centre x, y; start angle in [0, 2 pi); radius; signed sweep
//   cubic: P0 x, y; a.x; a.y; b.x; b.y; c.x, c.y  with
//          point(t) = a t^3 + b t^2 + c t + P0
struct CurveForm {
  int16_t kind = kCurveLine;
  std::array<float, 8> w{};
};

// The curve at one parameter: point, unit tangent and speed (the length of
// the derivative with respect to t).
struct CurveFrame {
  float t = 0.0f;
  Point2D point;
  Point2D tangent;
  float speed = 0.0f;
};

// Derivatives of a cubic at one parameter.
struct CubicDerivatives {
  double dx = 0.0, dy = 0.0;    // first derivative
  double ddx = 0.0, ddy = 0.0;  // second derivative
  double cross = 0.0;           // abs(x'' y' - y'' x')
  double dot = 0.0;             // abs(y'' y' + x'' x')
  double speed2 = 0.0;
  double speed = 0.0;
};

// A BEZIER item gives a cubic; a LINE item with a positive radius an arc;
// any other item a line (from its start and end where it has them).
void itemToCurve(const Item& item, CurveForm& out);
void evalCurvePoint(const CurveForm& form, float t, Point2D& out);
void evalCurveFrame(const CurveForm& form, float t, CurveFrame& out);
void cubicDerivatives(double t, const CurveForm& form, CubicDerivatives& out);
// Writes the part of the curve between t0 and t1 into the item: the four
// control points of the sub-curve for a cubic (the item must be a BEZIER),
// the end points and, for an arc, the radius, centre, sweep and length
// otherwise (the item must be a LINE).
void curvePieceToItem(const CurveForm& form, float t0, float t1, Item& item);

// A LINE's stored length, a BEZIER's measured length, 0 for other kinds.
float itemLength(const Item* item);
// Sum over the list: stored lengths of LINE items, itemLength otherwise.
float itemListLength(const Item* list);
// The point at t = 0.5 of the item's curve.
void itemMidpoint(const Item& item, Point2D& out);
// Start and end of a BEZIER (its first and last control points) or of a
// LINE (its segment's).
Point2D curveItemStart(const Item& item);
Point2D curveItemEnd(const Item& item);

}  // namespace engine
