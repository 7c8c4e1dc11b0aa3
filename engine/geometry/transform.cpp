/*
 * Builds, applies and classifies 2D affine maps held as a 2 by 2 part plus an offset. Points take
 * the whole map, while angles see only the 2 by 2 part. Segments go point by point through one
 * shared helper, which then rebuilds radius, sweep and length from the mapped points. The
 * determinant carries two facts used throughout: its sign tells a mirror, the root of its size the
 * scale. One identity value is the only state kept between calls.
 */
#include "engine/geometry/transform.h"

#include <cmath>
#include <utility>

#include "engine/geometry/points.h"

namespace engine {

namespace {

Transform2D gIdentity = identityTransform();

bool belowPointTolerance(float value) {
  return std::fabs(static_cast<double>(value)) < static_cast<double>(kPointTolerance);
}

// Serves both directions through the map argument. A mirror's inverse is a mirror too, so testing
// t itself gives the right sweep sign either way. A negative radius marks a straight line, whose
// centre and sweep stay untouched.
void mapSegment(SegmentGeom& s, const Transform2D& t,
                void (*map)(Point2D, const Transform2D&, Point2D&)) {
  map(s.start, t, s.start);
  map(s.end, t, s.end);
  if (s.radius < 0.0f) {
    s.length = pointDistance(s.start, s.end);
    return;
  }
  map(s.centre, t, s.centre);
  // Measured to the start point alone, so the arc fits its mapped end only when t scales equally
  // in all directions.
  s.radius = pointDistance(s.centre, s.start);
  if (transformMirrors(t)) s.sweep = -s.sweep;
  s.length = std::fabs(s.sweep) * s.radius;
}

}  // namespace

void initIdentityTransform() { gIdentity = Transform2D{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}; }

const Transform2D& sharedIdentityTransform() { return gIdentity; }

void rotationTransform(double angle, Transform2D& out) {
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  out = {0.0f, 0.0f, c, -s, s, c};
}

void rotationTransformF(float angle, Transform2D& out) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out = {0.0f, 0.0f, c, -s, s, c};
}

void rotationAboutPoint(float angle, float s, Point2D p, Transform2D& out) {
  const float c = s * static_cast<float>(std::cos(static_cast<double>(angle)));
  const float n = s * static_cast<float>(std::sin(static_cast<double>(angle)));
  out.a = c;
  out.b = -n;
  out.c = n;
  out.d = c;
  // The offset makes p its own image. For a quarter turn with s = 1 about (2, 0), the 2 by 2 part
  // sends p to (0, 2), so the offset is (2, -2).
  out.ox = p.x - (out.a * p.x + out.b * p.y);
  out.oy = p.y - (out.c * p.x + out.d * p.y);
}

void mirrorTransform(int mode, Transform2D& out) {
  out = identityTransform();
  // Mode 3 negates both axes, so the determinant stays +1 and transformMirrors reports no mirror.
  if (mode == 1 || mode == 3) out.a = -1.0f;
  if (mode == 2 || mode == 3) out.d = -1.0f;
}

void mirrorXTransform(Transform2D& out) { mirrorTransform(1, out); }

void mirrorYTransform(Transform2D& out) { mirrorTransform(2, out); }

void scaleTransform(float k, Transform2D& t) {
  t.a *= k;
  t.b *= k;
  t.c *= k;
  t.d *= k;
}

void composeTransform(const Transform2D& inner, const Transform2D& outer, Transform2D& out) {
  // Filled as a local because out may be inner or outer, whose fields are still read on the later
  // lines.
  Transform2D r;
  r.ox = outer.a * inner.ox + outer.b * inner.oy + outer.ox;
  r.oy = outer.c * inner.ox + outer.d * inner.oy + outer.oy;
  r.a = outer.a * inner.a + outer.b * inner.c;
  r.b = outer.a * inner.b + outer.b * inner.d;
  r.c = outer.c * inner.a + outer.d * inner.c;
  r.d = outer.c * inner.b + outer.d * inner.d;
  out = r;
}

void invertTransform(const Transform2D& t, Transform2D& out) {
  const float det = t.d * t.a - t.c * t.b;
  // The determinant goes with the square of the scale: an equal scale of 0.00005 gives 2.5e-9 and
  // so falls back to the identity.
  if (std::fabs(det) < 1e-8f) {
    out = identityTransform();
    return;
  }
  Transform2D r;
  r.a = t.d / det;
  r.b = -t.b / det;
  r.c = -t.c / det;
  r.d = t.a / det;
  // The inverse offset is the old offset sent through the inverted 2 by 2 part and negated.
  r.ox = (t.b * t.oy - t.d * t.ox) / det;
  r.oy = (t.c * t.ox - t.a * t.oy) / det;
  out = r;
}

void transformPoint(Point2D p, const Transform2D& t, Point2D& out) {
  out = {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

void untransformPoint(Point2D p, const Transform2D& t, Point2D& out) {
  const float det = transformDeterminant(t);
  const float dx = p.x - t.ox;
  const float dy = p.y - t.oy;
  out = {(t.d * dx - t.b * dy) / det, (t.a * dy - t.c * dx) / det};
}

void transformAngle(const Transform2D& t, float& angle) {
  if (angle >= 1e10f) return;
  // Sends the unit vector at this angle through the 2 by 2 part and reads the angle back, so under
  // unequal scales the turn depends on the starting angle.
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  float length = 0.0f;
  vectorToPolar(t.a * c + t.b * s, t.c * c + t.d * s, length, angle);
}

float transformSegment(const Transform2D& t, SegmentGeom& s) {
  mapSegment(s, t, transformPoint);
  return s.length;
}

float untransformSegment(const Transform2D& t, SegmentGeom& s) {
  mapSegment(s, t, untransformPoint);
  return s.length;
}

void reverseSegment(SegmentGeom& s) {
  std::swap(s.start, s.end);
  if (s.radius >= 0.0f) s.sweep = -s.sweep;
}

float transformDeterminant(const Transform2D& t) { return t.a * t.d - t.b * t.c; }

float transformScale(const Transform2D& t) {
  return static_cast<float>(std::sqrt(std::fabs(static_cast<double>(transformDeterminant(t)))));
}

double transformScaleD(const Transform2D& t) {
  const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
  return std::sqrt(std::fabs(det));
}

bool transformMirrors(const Transform2D& t) { return transformDeterminant(t) < 0.0f; }

void transformAngleAndMirror(const Transform2D& t, bool& mirrored, float& degrees) {
  mirrored = transformMirrors(t);
  float length = 0.0f;
  float angle = 0.0f;
  vectorToPolar(t.a, t.c, length, angle);
  // Undoes the mirrored form of scaledRotationTransform: 30 degrees mirrored puts the x axis at
  // 150, and 180 - 150 gives 30 again.
  if (mirrored) angle = kHalfTurn - angle;
  degrees = normalizeAngle(angle) / 0.01745329f;
}

bool isIdentityTransform(const Transform2D& t) {
  return belowPointTolerance(t.ox) && belowPointTolerance(t.oy) && t.a == 1.0f && t.d == 1.0f &&
         t.c == 0.0f;
}

bool isNearIdentity(const Transform2D& t) {
  return belowPointTolerance(t.ox) && belowPointTolerance(t.oy) && std::fabs(t.a - 1.0f) < 1e-4f &&
         std::fabs(t.d - 1.0f) < 1e-4f && std::fabs(t.b) < 1e-4f;
}

bool isPureMirrorX(const Transform2D& t) {
  return std::fabs(t.a + 1.0f) < 1e-5f && std::fabs(t.b) < 1e-5f && std::fabs(t.c) < 1e-5f &&
         std::fabs(t.d - 1.0f) < 1e-5f;
}

// Sizes are compared without sign, so a plain mirror with a = -1 and d = 1 does not count as
// unequal.
bool isAxisAlignedUnequal(const Transform2D& t) {
  return std::fabs(t.b) < 1e-5f && std::fabs(t.c) < 1e-5f &&
         std::fabs(std::fabs(t.a) - std::fabs(t.d)) > 1e-4f;
}

// Compares the absolute column sums, which a pure turn keeps equal. Scales 2 and 1 give 1 / 3. An
// all-zero 2 by 2 part gives NaN, which compares false.
bool isUnequalScale(const Transform2D& t) {
  const float u = std::fabs(t.a) + std::fabs(t.c);
  const float v = std::fabs(t.b) + std::fabs(t.d);
  return std::fabs(u - v) / (u + v) > 1e-5f;
}

void analyseTransform(const Transform2D& t, TransformAnalysis& out) {
  const double a = t.a, b = t.b, c = t.c, d = t.d;
  double e = a * a + b * b + c * c + d * d;
  const double f = d * a - c * b;
  // With singular values p and q, e is p² + q² and f is their signed product, so g is (p² - q²)².
  // For a = 3, d = 2 and b = c = 0: e = 13, f = 6, g = 25, e becomes 18, and the scales are 3 and
  // 2.
  const double g = e * e - 4.0 * f * f;
  if (g > 0.0) e += std::sqrt(g);
  out.transform = t;
  out.fixedValue = 0.0508f;
  out.majorScale = static_cast<float>(std::sqrt(e / 2.0));
  // A zero 2 by 2 part has no scale at all: it is degenerate.
  out.minorScale = out.majorScale > 0.0f ? static_cast<float>(f / out.majorScale) : 0.0f;
  const float r = out.majorScale > 0.0f ? std::fabs(out.minorScale / out.majorScale) : 0.0f;
  if (r < 1e-4f) {
    out.classCode = 2;
    // 1e20 stands for a vertical direction and survives when a and b are both within 1e-5 of zero,
    // giving (0, 1).
    double s = 1e20;
    if (std::fabs(b) > 1e-5) {
      s = -(c / b);
    } else if (std::fabs(a) > 1e-5) {
      s = -(d / a);
    }
    if (s >= 1e20) {
      out.directionX = 0.0f;
      out.directionY = 1.0f;
    } else {
      const double n = std::sqrt(s * s + 1.0);
      out.directionX = static_cast<float>(1.0 / n);
      out.directionY = static_cast<float>(s / n);
    }
  } else {
    out.classCode = r < 0.9999f ? 1 : 0;
  }
}

void scaledRotationTransform(float k, float angle, bool mirror, Transform2D& out) {
  const float c = k * static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = k * static_cast<float>(std::sin(static_cast<double>(angle)));
  out = mirror ? Transform2D{0.0f, 0.0f, -c, s, s, c} : Transform2D{0.0f, 0.0f, c, -s, s, c};
}

}  // namespace engine
