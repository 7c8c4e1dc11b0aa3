/*
 * Turns three picked points into one segment, chosen by the turn between the two legs: an arc, a
 * straight line, or a full circle when the path returns to its start.
 */
#include "engine/geometry/rubber_band_arc.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

constexpr float kSineTolerance = 1e-5f;

}  // namespace

void rubberBandArcSegment(Point2D first, Point2D through, Point2D last, SegmentGeom& out) {
  const float l1 = hypotLength(through - first), l2 = hypotLength(last - through),
              chord = hypotLength(last - first);
  const Point2D d1 = l1 < kPointTolerance ? Point2D{} : (through - first) / l1;
  const Point2D d2 = l2 < kPointTolerance ? Point2D{} : (last - through) / l2;
  const Point2D c = chord < kPointTolerance ? Point2D{} : (last - first) / chord;
  float cosine = 1.0f, sine = 0.0f, turn = 0.0f;
  // A leg shorter than the tolerance has no direction, so cosine 1 and sine 0 stand and the
  // straight branch below takes over.
  if (l1 >= kPointTolerance && l2 >= kPointTolerance) {
    cosine = dot(d1, d2);
    sine = cross(d1, d2);
    turn = static_cast<float>(std::atan2(static_cast<double>(sine), static_cast<double>(cosine)));
  }
  out.start = first;
  out.end = last;
  if (std::fabs(sine) >= kSineTolerance) {
    out.sweep = 2.0f * turn;
    // Points (0,0), (1,1), (2,0) turn by -pi/2, giving sweep -pi, radius 1 and centre (1,0).
    out.radius = (chord / 2.0f) / std::fabs(sine);
    out.length = std::fabs(out.sweep) * out.radius;
    const Point2D n = turn > 0.0f ? Point2D{-c.y, c.x} : Point2D{c.y, -c.x};
    // Past a quarter turn the cosine is negative, which carries the centre across the chord, as an
    // arc longer than a half circle needs.
    const float k = out.radius * cosine;
    out.centre = Point2D{(first.x + last.x) / 2.0f + k * n.x, (first.y + last.y) / 2.0f + k * n.y};
    return;
  }
  if (cosine > 0.0f || chord > kPointTolerance) {
    out.length = chord;
    out.radius = -1.0f;
    out.sweep = 0.0f;
    out.centre = Point2D{0.0f, 0.0f};
    return;
  }
  out.radius = l1 / 2.0f;
  out.centre = Point2D{first.x + out.radius * d1.x, first.y + out.radius * d1.y};
  out.sweep = kFullTurn;
  out.length = out.radius * kFullTurn;
}

}  // namespace engine
