/*
 * Turns a ring of outline points into a chain of straight lines and arcs. fitChain drives the
 * work: fitWindows slides half-overlapping windows over the points, and each window gets a line
 * fit and then an arc fit that builds on it. Neighbouring windows are reduced to junction points,
 * and new segments are drawn between those junctions. Segments that fit badly carry a mark, first
 * as a flag and later as the item's type code, which decides what is refitted with shorter windows
 * or merged into a neighbour. Gaps between consecutive segments are closed last, because merging
 * can open new ones.
 */
#include "engine/geometry/outline_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFitQuarterTurn = 1.5707964f;
constexpr float kFitFullTurn = 6.2831855f;
// Stands for "no arc" as a deviation: it is so large that the final comparison with the line's
// deviation picks the line.
constexpr float kFitNoArc = 1e10f;
constexpr float kCovarianceFloor = 1e-8f;

// Brings an angle into -pi .. pi by whole turns, so a difference of two directions becomes the
// shorter way round: 3.0 - (-3.0) = 6.0 turns into about -0.283.
float reduceAngle(float a) {
  while (a > kPi) a -= kFitFullTurn;
  while (a < -kPi) a += kFitFullTurn;
  return a;
}

// Into -pi/4 .. pi/4 by quarter turns.
float reduceToEighth(float a) {
  while (a > kPi / 4.0f) a -= kFitQuarterTurn;
  while (a < -kPi / 4.0f) a += kFitQuarterTurn;
  // Quarter turns are allowed here because the angle names a pair of perpendicular axes, not a
  // direction: 1.0 becomes about -0.571, the other axis of the same pair.
  return a;
}

float angleOf(Point2D v) { return static_cast<float>(std::atan2(static_cast<double>(v.y), static_cast<double>(v.x))); }

// The principal-axis angle of a cloud from its means; 0 when the covariance
// is too small to tell.
float principalAngle(double meanX, double meanY, double meanXX, double meanXY, double meanYY) {
  // Mean of products minus product of means; the sums are kept in double because the two terms can
  // be large and nearly equal.
  const double cov = meanXY - meanX * meanY;
  if (std::fabs(2.0 * cov) < kCovarianceFloor) return 0.0f;
  const double q = ((meanXX - meanX * meanX) - (meanYY - meanY * meanY)) / (2.0 * cov);
  // The root taken is positive, so the angle lies between 0 and pi/2 and may belong to the minor
  // axis. Points along y = x and along y = -x both give q = 0 and pi/4. Callers settle which axis
  // is meant with reduceToEighth.
  return static_cast<float>(std::atan(std::sqrt(q * q + 1.0) - q));
}

// Relates the largest distance to the chord's share per point: 13 points, a distance of 0.5 and a
// chord of 13 give 0.5. When the ends nearly meet the division is left out, which avoids dividing
// by about zero.
float chordRatio(int32_t n, float largest, float chord) {
  return chord > kPointTolerance ? static_cast<float>(n) * largest / chord : static_cast<float>(n) * largest;
}

float arcDeviationOf(const Point2D* points, int32_t n, Point2D centre, float radius, float chord) {
  float largest = 0.0f;
  for (int32_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(hypotLength(points[i] - centre) - radius));
  return chordRatio(n, largest, chord);
}

// Projects the window's first and last points radially onto the circle and derives the sweep
// between them. The side flag sets the direction: with end angles 3.0 and -3.0 the sweep is about
// 0.283 counterclockwise, or about -6.0 when negativeSide is set. Must be called again whenever
// the centre or radius changes.
void arcEndsFromCentre(WindowFit& fit) {
  const float a0 = angleOf(fit.first - fit.centre), a1 = angleOf(fit.last - fit.centre);
  float sweep = reduceAngle(a1 - a0);
  if (!fit.negativeSide && sweep < 0.0f) sweep += kFitFullTurn;
  if (fit.negativeSide && sweep > 0.0f) sweep -= kFitFullTurn;
  fit.sweep = sweep;
  fit.arcStart = fit.centre + fit.radius * angleToUnitVector(a0);
  fit.arcEnd = fit.centre + fit.radius * angleToUnitVector(a1);
}

SegmentGeom arcOf(const WindowFit& fit) {
  SegmentGeom s;
  s.start = fit.arcStart;
  s.end = fit.arcEnd;
  s.centre = fit.centre;
  s.radius = fit.radius;
  s.sweep = fit.sweep;
  s.length = std::fabs(fit.sweep) * fit.radius;
  return s;
}

float segmentLength(const SegmentGeom& s) { return isStraight(s) ? pointDistance(s.start, s.end) : s.length; }

Point2D midpointOf(const SegmentGeom& s) {
  Point2D m;
  pointAtDistanceOnSegment(s, segmentLength(s) / 2.0f, m);
  return m;
}

// The distance of a point from the segment's line or circle.
float offsetFrom(const SegmentGeom& s, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  return std::fabs(offset);
}

// The tangent of the segment at the point of it nearest p.
Point2D tangentNear(const SegmentGeom& s, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  return segmentTangentAt(s, along);
}

// Moves the end to p, which for an arc must lie on its circle, since centre and radius stay as
// they are. The sweep changes by the shorter angle from the old end, so a sweep of -1.0 extended
// 0.2 further clockwise becomes -1.2.
void moveEnd(SegmentGeom& s, Point2D p) {
  if (isStraight(s)) {
    s = straightSegment(s.start, p);
    return;
  }
  s.sweep += reduceAngle(angleOf(p - s.centre) - angleOf(s.end - s.centre));
  s.end = p;
  s.length = std::fabs(s.sweep) * s.radius;
}

void moveStart(SegmentGeom& s, Point2D p) {
  if (isStraight(s)) {
    s = straightSegment(p, s.end);
    return;
  }
  // Subtracted, unlike in moveEnd: moving the start forward along the sweep shortens the arc.
  s.sweep -= reduceAngle(angleOf(p - s.centre) - angleOf(s.start - s.centre));
  s.start = p;
  s.length = std::fabs(s.sweep) * s.radius;
}

// Distance along an arc from its start, taken backwards past the start when
// that is nearer.
float signedAlong(const SegmentGeom& s, float along) {
  if (isStraight(s) || s.radius <= 0.0f) return along;
  const float circle = kFitFullTurn * s.radius;
  // The limit is the middle of the part of the circle the arc leaves open. With radius 1 and
  // length 1 it is about 3.64, so a distance of 6.0 becomes about -0.283, just before the start,
  // while 2.0 stays as a point past the end.
  return along > (s.length + circle) / 2.0f ? along - circle : along;
}

std::vector<Point2D> windowPoints(const std::vector<Point2D>& points, int32_t start, int32_t size) {
  std::vector<Point2D> out;
  const int32_t n = static_cast<int32_t>(points.size());
  out.reserve(static_cast<size_t>(size));
  // The double remainder also wraps negative indices: -1 in a ring of 10 gives -1 + 10 = 9. The
  // ring must not be empty.
  for (int32_t i = 0; i < size; ++i) out.push_back(points[static_cast<size_t>(((start + i) % n + n) % n)]);
  return out;
}

bool isMarked(const Item* item) { return item->typeCode == kPoorlyFittedType; }
// The cast is unchecked, so the item must be a line item; mergeMarkedSegments filters by kind
// before using it.
SegmentGeom& geometryOf(Item* item) { return static_cast<LineItem*>(item)->geometry; }

}  // namespace

// Fits the principal axis through the mean of the points and measures how far they stray from it.
// It also fills the mean, axis, chord and line deviation that fitWindowArc reads, so it has to run
// first on the same points.
void fitWindowLine(const Point2D* points, int32_t n, WindowFit& fit) {
  fit.n = n;
  double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = points[i].x, y = points[i].y;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
  }
  const double k = n > 0 ? 1.0 / n : 0.0;
  const double mx = sx * k, my = sy * k;
  fit.mean = Point2D{static_cast<float>(mx), static_cast<float>(my)};
  fit.meanXX = static_cast<float>(sxx * k);
  fit.meanXY = static_cast<float>(sxy * k);
  fit.meanYY = static_cast<float>(syy * k);
  float theta = principalAngle(mx, my, sxx * k, sxy * k, syy * k);
  fit.first = n > 0 ? points[0] : Point2D{};
  fit.last = n > 0 ? points[n - 1] : Point2D{};
  fit.chordLength = pointDistance(fit.first, fit.last);
  fit.chordAngle = angleOf(fit.last - fit.first);
  // Picks the axis within an eighth turn of the chord, which also makes it point from first to
  // last. For points running down y = -x the raw angle is pi/4 and the chord angle -pi/4; the
  // difference pi/2 reduces to 0, leaving -pi/4.
  theta = reduceToEighth(theta - fit.chordAngle) + fit.chordAngle;
  fit.theta = theta;
  fit.sinTheta = std::sin(theta);
  fit.cosTheta = std::cos(theta);
  float largest = 0.0f;
  for (int32_t i = 0; i < n; ++i)
    largest = std::max(largest, std::fabs((fit.mean.x - points[i].x) * fit.sinTheta +
                                          (points[i].y - fit.mean.y) * fit.cosTheta));
  fit.lineDeviation = chordRatio(n, largest, fit.chordLength);
  const Point2D axis{fit.cosTheta, fit.sinTheta};
  // The line's ends are the first and last points dropped perpendicularly onto the axis, so they
  // need not coincide with outline points.
  fit.lineStart = fit.mean + dot(fit.first - fit.mean, axis) * axis;
  fit.lineEnd = fit.mean + dot(fit.last - fit.mean, axis) * axis;
  fit.deviation = fit.lineDeviation;
  fit.arcChosen = false;
}

// Tries a circle on the window and chooses it when it deviates no more than the line. The line is
// set as the result first, so each early return leaves a valid line fit.
void fitWindowArc(const Point2D* points, int32_t n, WindowFit& fit) {
  fit.arcDeviation = kFitNoArc;
  fit.arcChosen = false;
  fit.deviation = fit.lineDeviation;
  // Points are measured in a frame at the mean, u along the fitted axis and w across it.
  const Point2D axis{fit.cosTheta, fit.sinTheta}, normal{-fit.sinTheta, fit.cosTheta};
  double suu = 0, suuw = 0, sww = 0, swww = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Point2D d = points[i] - fit.mean;
    const double u = dot(d, axis), w = dot(d, normal);
    suu += u * u;
    suuw += u * u * w;
    sww += w * w;
    swww += w * w * w;
  }
  if (n < 4) return;
  const double a = sww / n;
  // With no spread across the axis the points are straight, and the division below would be by
  // about zero.
  if (2.0 * a <= kCovarianceFloor) return;
  // Least-squares circle with its centre held on the normal through the mean: k is the signed
  // distance of the centre from the mean, and the radius follows from k squared plus the mean
  // squares of u and w.
  const double k = (swww / n + suuw / n) / (2.0 * a);
  float radius = static_cast<float>(std::sqrt(k * k + a + suu / n));
  // Rejects a chord that is short for the radius. With 13 points the ratio must exceed about
  // 0.369, so a radius of 10 needs a chord longer than about 3.69.
  if (fit.chordLength <= kPointTolerance || radius <= 0.0f || fit.chordLength / radius <= 4.8f / static_cast<float>(n))
    return;
  Point2D centre = fit.mean + static_cast<float>(k) * normal;
  // The axis runs with the points, so a centre on its left (positive k) means a counterclockwise
  // arc and one on its right a clockwise arc.
  fit.negativeSide = k < 0.0;

  // Correction of the centre by the principal axis of the residuals.
  const float psi0 = angleOf(fit.mean - centre);
  // The points are unrolled along the circle: t is the arc length from the direction of the mean,
  // d how far the point falls inside the circle. A tilt of this cloud shows that the centre sits
  // too far to one side.
  double st = 0, sd = 0, stt = 0, std_ = 0, sdd = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Point2D v = points[i] - centre;
    const double t = radius * reduceAngle(angleOf(v) - psi0);
    const double d = radius - hypotLength(v);
    st += t;
    sd += d;
    stt += t * t;
    std_ += t * d;
    sdd += d * d;
  }
  const float gamma = reduceToEighth(principalAngle(st / n, sd / n, stt / n, std_ / n, sdd / n));
  const float rho = static_cast<float>(std::fabs(k)) / radius;
  // Two straight pieces that meet at 0.8914 when rho is 0.9, so the factor has no jump there.
  const float g = rho >= 0.9f ? 0.8914f - (rho - 0.9f) * 2.54f : 0.8914f + (0.9f - rho) * 0.197f;
  const float beta = fit.negativeSide ? fit.theta - kFitQuarterTurn : fit.theta + kFitQuarterTurn;
  const float reach = ((1.0f - rho) * g + 1.0f) * radius;
  // The pivot lies on the arc's side, at or beyond the circle: with rho 0.9 and radius 10 the
  // reach is about 10.89 from the centre. Turning the centre about it by gamma moves it mainly
  // sideways and leaves the radius as it was.
  const Point2D pivot = centre - reach * angleToUnitVector(beta);
  centre = pivot + rotateVector(centre - pivot, gamma);

  fit.centre = centre;
  fit.radius = radius;
  fit.arcDeviation = arcDeviationOf(points, n, centre, radius, fit.chordLength);
  arcEndsFromCentre(fit);
  if (n <= 14 && n > 2) {
    const float both = fit.lineDeviation + fit.arcDeviation;
    // A score for short windows, made of 0.6 times a term that grows with chord over radius and
    // 0.4 times the line's share of both deviations. It stays below 1; under 0.3 the arc is
    // dropped.
    const float q = (1.0f - 7.2f * radius / (static_cast<float>(n - 2) * fit.chordLength)) * 0.6f +
                    (both > 0.0f ? fit.lineDeviation / both : 0.0f) * 0.4f;
    if (q < 0.3f) {
      fit.arcDeviation = kFitNoArc;
    } else {
      const float mid = angleOf(fit.arcStart - fit.centre) + fit.sweep / 2.0f;
      // As q is below 1 the factor is negative and the centre moves away from the arc's middle, by
      // one old radius when q is 0.5. The next line measures from this new centre to the old arc
      // end, so the ends are recomputed after both.
      fit.centre = fit.centre + (1.0f - 1.0f / q) * fit.radius * angleToUnitVector(mid);
      fit.radius = 0.6f * fit.radius / q + 0.4f * hypotLength(fit.arcEnd - fit.centre);
      arcEndsFromCentre(fit);
      fit.arcDeviation = arcDeviationOf(points, n, fit.centre, fit.radius, fit.chordLength);
    }
  }
  // Equal deviations go to the arc.
  if (fit.arcDeviation <= fit.lineDeviation) {
    fit.arcChosen = true;
    fit.deviation = fit.arcDeviation;
  }
}

// Fits windows of a points that advance by half their size, then joins them through junctions. A
// closed run treats the points as a ring and returns lines and arcs; an open run returns straight
// pieces, all marked. Empty input, or too few points for one window, gives an empty result.
std::vector<FittedSegment> fitWindows(const std::vector<Point2D>& points, float scale, int32_t start, int32_t count,
                                      bool closed, int32_t a) {
  std::vector<FittedSegment> windows;
  const int32_t total = static_cast<int32_t>(points.size());
  const int32_t c = a / 2;
  if (total == 0 || c <= 0 || count <= 0) return windows;
  const float nf = static_cast<float>(total);
  // Smallest arc radius that escapes the mark in a closed run. It grows with the number of points
  // and levels off: 100 points give 5.7 times the scale, 300 or more give 12 times.
  const float e = total < 300 ? (std::sqrt(nf) * 0.4f + nf * 0.017f) * scale : 12.0f * scale;
  // An open run keeps its windows inside the range: 13 points with windows of 5 give 5 windows,
  // the last covering points 8 to 12. A closed run lets windows wrap past the end of the ring.
  const int32_t h = closed ? count / c : (count - c - 1) / c;
  const int32_t remainder = closed ? count % c : 0;
  int32_t sum = h / 2;
  int32_t position = start;
  for (int32_t w = 0; w < h; ++w) {
    int32_t size = a, advance = c;
    if (closed) {
      // Spreads the remainder evenly so the advances add up to the whole ring. For 100 points and
      // windows of 13 there are 16 steps of 6 with 4 left over, so 4 of the windows hold 14 points
      // and advance by 7.
      sum += remainder;
      if (sum >= h) {
        size = a + 1;
        advance = c + 1;
        sum -= h;
      }
    }
    const std::vector<Point2D> window = windowPoints(points, position, size);
    WindowFit fit;
    fitWindowLine(window.data(), size, fit);
    fitWindowArc(window.data(), size, fit);
    FittedSegment segment;
    segment.firstPoint = ((position % total) + total) % total;
    segment.windowSize = size;
    segment.geometry = fit.arcChosen ? arcOf(fit) : straightSegment(fit.lineStart, fit.lineEnd);
    if (closed) {
      if (fit.arcChosen) {
        const float d = 1.83f * scale;
        // Tightens the limit for small radii by the square of the ratio: half of d gives 1.4 *
        // 0.25 = 0.35. It matters when e is below d, which happens for rings of 15 points or
        // fewer.
        const float limit = fit.radius < d ? 1.4f * (fit.radius / d) * (fit.radius / d) : 1.4f;
        segment.marked = fit.radius < e || fit.deviation > limit;
      } else {
        segment.marked = fit.deviation > 1.4f;
      }
    }
    if (segmentLength(segment.geometry) >= kPointTolerance) windows.push_back(segment);
    position += advance;
  }
  const size_t n = windows.size();
  if (n == 0) return {};

  // Junctions, one for each window between its neighbours.
  const auto junctionOf = [&](const FittedSegment& A, const FittedSegment& B, const FittedSegment& C) {
    // The junction for window B comes from the end of the window before and the start of the one
    // after, which meet near B's middle because windows overlap by half. If one of those two is
    // marked, the other alone sets the point.
    Point2D j = midPoint(A.geometry.end, C.geometry.start);
    if (A.marked != C.marked) j = A.marked ? C.geometry.start : A.geometry.end;
    if (segmentLength(B.geometry) > scale && !(!A.marked && !C.marked && B.marked)) {
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(j, B.geometry, foot, along, offset);
      j = midPoint(j, foot);
    }
    return j;
  };

  std::vector<FittedSegment> out;
  if (!closed) {
    // The open run is pinned to outline points: it starts at the first point of the range and ends
    // at the point just after it.
    std::vector<Point2D> junctions{points[static_cast<size_t>(((start % total) + total) % total)]};
    for (size_t k = 1; k + 1 < n; ++k) junctions.push_back(junctionOf(windows[k - 1], windows[k], windows[k + 1]));
    junctions.push_back(points[static_cast<size_t>(((start + count) % total + total) % total)]);
    for (size_t k = 1; k < junctions.size(); ++k) {
      FittedSegment s = windows[std::min(k - 1, n - 1)];
      s.geometry = straightSegment(junctions[k - 1], junctions[k]);
      s.marked = true;
      if (segmentLength(s.geometry) >= kPointTolerance) out.push_back(s);
    }
    return out;
  }

  std::vector<Point2D> junctions(n);
  std::vector<FittedSegment> owners = windows;
  for (size_t k = 0; k < n; ++k) junctions[k] = junctionOf(windows[(k + n - 1) % n], windows[k], windows[(k + 1) % n]);
  // The arc of each junction, through its neighbours; junctions whose arc
  // has no length go.
  std::vector<SegmentGeom> arcs;
  // Dropping a junction gives its neighbours new neighbours, so their arcs must be built again. A
  // second round of drops rebuilds the arcs once more without another test, keeping arcs,
  // junctions and owners in step.
  for (int pass = 0; pass < 2; ++pass) {
    const size_t m = junctions.size();
    arcs.assign(m, SegmentGeom{});
    std::vector<Point2D> keptJunctions;
    std::vector<FittedSegment> keptOwners;
    for (size_t k = 0; k < m; ++k) {
      arcs[k] = arcFromThreePoints(junctions[(k + m - 1) % m], junctions[k], junctions[(k + 1) % m], 0.0f);
      if (segmentLength(arcs[k]) >= kPointTolerance) {
        keptJunctions.push_back(junctions[k]);
        keptOwners.push_back(owners[k]);
      }
    }
    if (keptJunctions.size() == m) break;
    junctions = std::move(keptJunctions);
    owners = std::move(keptOwners);
    if (pass == 1) {
      const size_t kept = junctions.size();
      arcs.assign(kept, SegmentGeom{});
      for (size_t k = 0; k < kept; ++k)
        arcs[k] = arcFromThreePoints(junctions[(k + kept - 1) % kept], junctions[k], junctions[(k + 1) % kept], 0.0f);
    }
  }
  const size_t m = junctions.size();
  if (m == 0) return {};
  if (m == 1) {
    FittedSegment s = owners[0];
    s.geometry = arcs[0];
    out.push_back(s);
    return out;
  }
  // Arriving and leaving directions at each junction, blended from the arc
  // that ends there, the arc centred there and the arc that starts there.
  std::vector<Point2D> arriving(m), leaving(m);
  for (size_t k = 0; k < m; ++k) {
    const SegmentGeom& before = arcs[(k + m - 1) % m];
    const SegmentGeom& own = arcs[k];
    const SegmentGeom& after = arcs[(k + 1) % m];
    const Point2D tA = segmentTangentAt(before, segmentLength(before));
    const Point2D tB = tangentNear(own, junctions[k]);
    const Point2D tC = segmentTangentAt(after, 0.0f);
    // The weights add up to 1, and the arc on the side being described counts more: the one before
    // for arriving, the one after for leaving.
    arriving[k] = 0.5f * tB + 0.35f * tA + 0.15f * tC;
    leaving[k] = 0.5f * tB + 0.15f * tA + 0.35f * tC;
  }
  for (size_t k = 0; k < m; ++k) {
    const size_t prev = (k + m - 1) % m;
    const Point2D from = junctions[prev], to = junctions[k];
    Point2D u;
    float chord = 0.0f;
    unitVectorBetween(from, to, u, chord);
    const float startSize = hypotLength(leaving[prev]), endSize = hypotLength(arriving[k]);
    // Sine of the turn from the leaving direction to the chord; nEnd is the same from the chord to
    // the arriving direction. On a true circular arc both equal the sine of half the sweep, so
    // their blend b defines the arc.
    const float mStart = startSize < kPointTolerance ? 0.0f : cross(leaving[prev], u) / startSize;
    const float nEnd = endSize < kPointTolerance ? 0.0f : cross(u, arriving[k]) / endSize;
    const bool aMarked = owners[prev].marked, bMarked = owners[k].marked;
    const float w = aMarked == bMarked ? 0.5f : (bMarked ? 0.1f : 0.9f);
    // The clamp keeps the square root of 1 - b * b below real.
    const float b = std::clamp((1.0f - w) * nEnd + w * mStart, -1.0f, 1.0f);
    FittedSegment s = owners[k];
    s.marked = aMarked || bMarked;
    if (std::fabs(b) < 0.01f || chord < kPointTolerance) {
      s.geometry = straightSegment(from, to);
    } else {
      const float across = std::sqrt(1.0f - b * b);
      // Arc from chord and half angle: a chord of 10 with b = 0.5 gives radius 10, half angle
      // about 0.524, sweep about 1.047 and length about 10.47. A negative b makes the radius
      // negative here, which puts the centre on the right of the chord and the sweep clockwise.
      const float radius = chord / (2.0f * b);
      float half = angleOf(Point2D{across, b});
      if (half > kPi) half -= kFitFullTurn;
      SegmentGeom g;
      g.start = from;
      g.end = to;
      g.centre = midPoint(from, to) + (across * radius) * Point2D{-u.y, u.x};
      g.radius = std::fabs(radius);
      g.sweep = 2.0f * half;
      g.length = std::fabs(2.0f * half) * std::fabs(radius);
      s.geometry = g;
    }
    if (segmentLength(s.geometry) >= kPointTolerance) out.push_back(s);
  }
  return out;
}

// Makes the end of first and the start of second the same point. Where their lines or circles
// cross close by, both are extended or trimmed to the crossing and keep their shape; otherwise
// both are bent to a point between the two ends.
void joinSegments(const FitContext& context, SegmentGeom& first, SegmentGeom& second, Point2D* meeting) {
  const float s = context.scale;
  const float lf = segmentLength(first), ls = segmentLength(second);
  if (lf >= kPointTolerance && ls >= kPointTolerance) {
    SegmentIntersection record;
    record.segA = first;
    record.segB = second;
    computeSegmentIntersection(record);
    const int hits = record.count > 0 ? record.count : 0;
    float best = 0.0f, bestPast = 0.0f, bestBefore = 0.0f;
    Point2D corner;
    bool found = false;
    for (int h = 0; h < hits; ++h) {
      const Point2D p = h == 0 ? record.hitA1 : record.hitA2;
      // Positive values mean the segment has to be extended to reach the crossing, negative ones
      // that it is trimmed. The crossing with the smallest total change wins.
      const float past = signedAlong(first, h == 0 ? record.alongA1 : record.alongA2) - lf;
      const float before = -signedAlong(second, h == 0 ? record.alongB1 : record.alongB2);
      const float cost = std::fabs(past) + std::fabs(before);
      if (!found || cost < best) {
        found = true;
        best = cost;
        bestPast = past;
        bestBefore = before;
        corner = p;
      }
    }
    const auto within = [&](float d, float length, const SegmentGeom& g) {
      // The change must stay inside the context's scaled limits, trim less than a quarter of the
      // segment (2 for a length of 8) and extend an arc by no more than its radius.
      return d > context.cornerLow * s && d < context.cornerHigh * s && d > -0.25f * length &&
             (isStraight(g) || d <= g.radius);
    };
    if (found && within(bestPast, lf, first) && within(bestBefore, ls, second)) {
      moveEnd(first, corner);
      moveStart(second, corner);
      if (meeting) *meeting = corner;
      return;
    }
  }
  const float m = std::min(lf, 16.0f * s), n = std::min(ls, 16.0f * s);
  // The longer segment holds its end more firmly: weights 16 and 4 put the point a fifth of the
  // way from the first's end to the second's start. The cap of 16 scales stops very long segments
  // from dominating.
  const Point2D q = m + n > 0.0f ? (1.0f / (m + n)) * (n * second.start + m * first.end) : midPoint(first.end, second.start);
  // Both middles are taken before either segment is replaced; each new arc passes through its old
  // middle and keeps its outer end.
  const Point2D firstMiddle = lf <= kPointTolerance ? first.end : midpointOf(first);
  const Point2D secondMiddle = ls <= kPointTolerance ? second.start : midpointOf(second);
  first = arcFromThreePoints(first.start, firstMiddle, q, 0.0f);
  second = arcFromThreePoints(q, secondMiddle, second.end, 0.0f);
  straightenIfFlat(s, 0.1f, first);
  straightenIfFlat(s, 0.1f, second);
  if (meeting) *meeting = q;
}

void fitChain(const std::vector<Point2D>& points, FitContext& context) {
  freeItemList(&context.result);
  const int32_t n = static_cast<int32_t>(points.size());
  // Up to 50 points use windows of 5 at once; longer outlines use 13 and go back to 5 just where a
  // segment is marked.
  std::vector<FittedSegment> segments = fitWindows(points, context.scale, 0, n, true, n <= 50 ? 5 : 13);
  if (n > 50) {
    std::vector<FittedSegment> refined;
    for (const FittedSegment& s : segments) {
      if (!s.marked) {
        refined.push_back(s);
        continue;
      }
      // The window's points refitted, kept between the segment's own ends:
      // from the piece end nearest its start to the one nearest its end.
      std::vector<FittedSegment> pieces = fitWindows(points, context.scale, s.firstPoint, s.windowSize, false, 5);
      if (!pieces.empty()) {
        // Corner k is where piece k starts and corner k + 1 where it ends, so the corners from ..
        // to enclose pieces from .. to - 1.
        std::vector<Point2D> corners{pieces.front().geometry.start};
        for (const FittedSegment& piece : pieces) corners.push_back(piece.geometry.end);
        const auto nearest = [&](Point2D target) {
          size_t best = 0;
          for (size_t k = 1; k < corners.size(); ++k)
            if (hypotLength(corners[k] - target) < hypotLength(corners[best] - target)) best = k;
          return best;
        };
        const size_t from = nearest(s.geometry.start), to = nearest(s.geometry.end);
        std::vector<FittedSegment> kept;
        for (size_t k = from; k < to; ++k) kept.push_back(pieces[k]);
        // When both ends pick the same corner, or the order is reversed, no piece is left; the
        // first one is then stretched over the whole segment.
        if (kept.empty()) kept.push_back(pieces.front());
        // Fixing the outer ends to the segment's own ends keeps the refined pieces connected to
        // the neighbouring segments.
        kept.front().geometry = straightSegment(s.geometry.start, kept.front().geometry.end);
        kept.back().geometry = straightSegment(kept.back().geometry.start, s.geometry.end);
        pieces.clear();
        for (const FittedSegment& piece : kept)
          if (segmentLength(piece.geometry) >= kPointTolerance) pieces.push_back(piece);
      }
      if (pieces.empty()) {
        refined.push_back(s);
        continue;
      }
      for (FittedSegment& piece : pieces) {
        // Refitted pieces lose the mark, so the merging below targets segments that could not be
        // refitted.
        piece.marked = false;
        refined.push_back(piece);
      }
    }
    segments = std::move(refined);
  }
  freeItemList(&context.chain);
  if (segments.empty()) return;
  Item* tail = nullptr;
  for (const FittedSegment& s : segments) {
    LineItem* line = newItemOf<LineItem>();
    line->typeCode = s.marked ? kPoorlyFittedType : kFittedType;
    line->geometry = s.geometry;
    appendWithTail(line, &context.chain, &tail);
  }
  if (n > 50) mergeMarkedSegments(context, 1);
  for (Item* item = context.chain; item; item = item->next) {
    // The last item is joined to the first, closing the ring; a single item has no partner and
    // ends the loop.
    Item* next = item->next ? item->next : context.chain;
    if (next == item) break;
    SegmentGeom& a = geometryOf(item);
    SegmentGeom& b = geometryOf(next);
    if (!pointsCoincide(a.end, b.start)) joinSegments(context, a, b);
  }
  dropZeroLengthLines(&context.chain);
  context.result = context.chain;
}

// Absorbs a marked or zero-length line into the unmarked line beside it and adjusts the neighbour
// on the other side. Returns the number of merges. Mode 0 also demands that the new meeting point
// stays near the neighbour's old course.
int mergeMarkedSegments(FitContext& context, int mode) {
  const float s = context.scale;
  int merges = 0;
  // The vector mirrors the list for indexed access, so a removed line must leave both.
  std::vector<Item*> chain;
  for (Item* item = context.chain; item; item = item->next)
    if (item->kind == ItemKind::Line) chain.push_back(item);
  size_t i = 0;
  while (chain.size() > 2 && i + 1 < chain.size()) {
    Item* p = chain[i];
    Item* q = chain[i + 1];
    const SegmentGeom& ps = geometryOf(p);
    const SegmentGeom& qs = geometryOf(q);
    const float lp = segmentLength(ps), lq = segmentLength(qs);
    bool pMarked = false, qMarked = false;
    if (lp < kPointTolerance) pMarked = true;
    else if (lq < kPointTolerance) qMarked = true;
    else {
      pMarked = isMarked(p);
      qMarked = isMarked(q);
    }
    if (pMarked == qMarked) {
      ++i;
      continue;
    }
    const SegmentGeom& kept = pMarked ? qs : ps;
    const float keptLength = pMarked ? lq : lp;
    if (keptLength < kPointTolerance) {
      ++i;
      continue;
    }
    const float ratio = (pMarked ? lp : lq) / keptLength;
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(pMarked ? ps.start : qs.end, kept, foot, along, offset);
    bool acceptable = false;
    // A piece shorter than 1/500 of the kept line is accepted wherever it lies, with its offset
    // treated as zero.
    if (ratio < 0.002f) {
      acceptable = true;
      offset = 0.0f;
    } else {
      // The marked piece's far end must project close to the kept segment's matching end or beyond
      // it, so a piece that folds back over it is refused.
      acceptable = pMarked ? along < 0.12f * s : along >= lp - 0.12f * s;
    }
    // The neighbour lies on the outer side of the marked piece: before p when p is marked, after q
    // when q is, wrapping round the ring.
    const size_t neighbourIndex = pMarked ? (i + chain.size() - 1) % chain.size() : (i + 2) % chain.size();
    Item* neighbour = chain[neighbourIndex];
    if (!acceptable || std::fabs(offset) >= 1.2f * s || neighbour == p || neighbour == q) {
      ++i;
      continue;
    }
    const SegmentGeom& ns = geometryOf(neighbour);
    if (qMarked) {
      Point2D f2;
      float along2 = 0.0f, offset2 = 0.0f;
      projectPointOnSegment(ps.end, ns, f2, along2, offset2);
      // The marked piece's start lies closer to the neighbour than its end does to p, so it is not
      // merged into p.
      if (std::fabs(offset2) < std::fabs(offset) && along2 >= 0.12f * s) {
        ++i;
        continue;
      }
    }
    const Point2D far = pMarked ? ps.start : qs.end;
    // The kept segment is pulled towards the absorbed piece in proportion to their lengths: at a
    // ratio of 0.1 its end moves a tenth of the way from the foot to the far point, and its middle
    // a quarter of that.
    const Point2D v = ratio * (far - foot);
    SegmentGeom merged;
    if (pMarked) arcThroughThreePoints(foot + v, midpointOf(qs) + 0.25f * v, qs.end, merged);
    else arcThroughThreePoints(ps.start, midpointOf(ps) + 0.25f * v, foot + v, merged);
    if (!isStraight(merged) && merged.radius < 11.0f * s) {
      ++i;
      continue;
    }
    straightenIfFlat(s, 0.6f, merged);
    // Joining works on copies, so a refusal below leaves the chain unchanged.
    SegmentGeom joined = ns;
    Point2D meeting;
    if (pMarked) joinSegments(context, joined, merged, &meeting);
    else joinSegments(context, merged, joined, &meeting);
    if (mode == 0 && offsetFrom(ns, meeting) >= 0.5f * s) {
      ++i;
      continue;
    }
    geometryOf(p) = merged;
    p->typeCode = kFittedType;
    // In mode 1 a marked neighbour keeps its geometry, which can leave a gap; fitChain closes it
    // in its joining loop.
    if (mode == 0 || !isMarked(neighbour)) geometryOf(neighbour) = joined;
    unlinkItem(q, &context.chain);
    freeItem(&q);
    // The index stays where it is, so the merged line, now unmarked, is tried against its new
    // successor.
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i + 1));
    ++merges;
  }
  return merges;
}

}  // namespace engine
