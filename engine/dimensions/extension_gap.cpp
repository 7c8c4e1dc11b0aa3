/*
 * Finds how far an extension line can run before it meets other geometry, and moves its end to
 * stop short of it. A probe runs from the measured point through the movable end; lookAlong walks
 * the current section's items near it, examineItem sorts each line or arc into the nearest
 * distances of one Look, and extensionLineGap turns these into a new end and the room found.
 * Distances in a Look count from the measured point, so the length up to the old end and the gap
 * come off afterwards.
 */
#include "engine/dimensions/extension_gap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr double kNone = 1e10;
// Lies below kNone so that a missing distance still counts as missing after the end's distance and
// the gap are subtracted.
constexpr double kFound = 9e9;
constexpr double kNear = 0.05;
constexpr double kPi = 3.14159265358979323846;

// The look line: from p along the unit direction d for the given length.
struct Probe {
  // d must be a unit vector: only then are along and across true lengths, and lineCircle depends
  // on it too.
  Vector2D p, d;
  double length = 0.0;
  double along(Vector2D q) const { return dot(q - p, d); }
  double across(Vector2D q) const { return std::fabs(cross(d, q - p)); }
  // Beyond either end of the probe this measures to that end, while across measures to the endless
  // line.
  double distance(Vector2D q) const {
    const double s = std::clamp(along(q), 0.0, length);
    return hypotLength(q - (p + (s * d)));
  }
  Vector2D at(double s) const { return p + (s * d); }
};

double distanceToSegment(Vector2D q, Vector2D a, Vector2D b) {
  const Vector2D ab = b - a;
  const double l2 = dot(ab, ab);
  const double s = l2 > 0.0 ? std::clamp(dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
  return hypotLength(q - (a + (s * ab)));
}

// Probe parameters where the probe's line meets the circle.
int lineCircle(const Probe& probe, Vector2D c, double r, double out[2]) {
  const Vector2D f = probe.p - c;
  // Solves s*s + 2*b*s + f*f - r*r = 0. A centre 10 ahead on the line with r 3 gives b -10, disc 9
  // and the roots 7 and 13, the smaller first.
  const double b = dot(f, probe.d);
  const double disc = b * b - (dot(f, f) - r * r);
  // firstOutlineCrossing passes radius minus k, which can be zero or negative and then means no
  // circle. A touching line gives the same root twice.
  if (disc < 0.0 || r <= 0.0) return 0;
  const double root = std::sqrt(disc);
  out[0] = -b - root;
  out[1] = -b + root;
  return 2;
}

// Probe parameter and segment fraction where the probe's line meets the line
// through a and b; false when parallel.
bool lineLine(const Probe& probe, Vector2D a, Vector2D b, double& s, double& u) {
  const Vector2D ab = b - a;
  const double den = cross(probe.d, ab);
  if (std::fabs(den) < 1e-12) return false;
  const Vector2D ap = a - probe.p;
  // Neither value is limited here; callers check s against the probe and u against 0 to 1.
  s = cross(ap, ab) / den;
  u = cross(ap, probe.d) / den;
  return true;
}

// Whether the direction from the centre to x lies within the arc's sweep,
// widened by the angle slack.
bool withinSweep(const SegmentGeom& g, Vector2D x, double slack) {
  const Vector2D c = widen(g.centre);
  const double a0 = std::atan2(g.start.y - c.y, g.start.x - c.x);
  double a = std::atan2(x.y - c.y, x.x - c.x) - a0;
  const double sweep = g.sweep;
  // The difference is wrapped into one turn on the side the sweep runs to. An arc from 170 degrees
  // with sweep 40 and a point at -170 gives -340, wrapped to 20, which is inside.
  if (sweep >= 0.0) {
    while (a < -slack) a += 2.0 * kPi;
    while (a > 2.0 * kPi - slack) a -= 2.0 * kPi;
    return a >= -slack && a <= sweep + slack;
  }
  while (a > slack) a -= 2.0 * kPi;
  while (a < -2.0 * kPi + slack) a += 2.0 * kPi;
  return a <= slack && a >= sweep - slack;
}

// A negative radius marks a straight segment; the search window in lookAlong is given -1 to match.
bool straight(const SegmentGeom& g) { return g.radius < 0.0f; }

// First probe parameter (0..length) at which the probe meets the outline
// kept at distance k around the item; kNone when it does not.
double firstOutlineCrossing(const Probe& probe, const SegmentGeom& g, double k) {
  double first = kNone;
  auto take = [&](double s) {
    if (s >= 0.0 && s <= probe.length) first = std::min(first, s);
  };
  const Vector2D a = widen(g.start), b = widen(g.end);
  double roots[2];
  if (straight(g)) {
    // The outline of a line is its two parallels at distance k, closed by half circles round the
    // ends. A line crossed squarely 10 ahead with k 0.4 gives 9.6.
    const Vector2D ab = b - a;
    const double l = hypotLength(ab);
    if (l > 0.0) {
      const Vector2D n{-ab.y / l * k, ab.x / l * k};
      for (int side = -1; side <= 1; side += 2) {
        double s = 0.0, u = 0.0;
        if (lineLine(probe, a + (side * n), b + (side * n), s, u) && u >= 0.0 && u <= 1.0) take(s);
      }
    }
    for (int end = 0; end < 2; ++end) {
      const Vector2D c = end == 0 ? a : b;
      const Vector2D inward = end == 0 ? ab : ((-1.0) * ab);
      const int count = lineCircle(probe, c, k, roots);
      // Only the half of an end circle facing away from the line belongs to the outline; a line of
      // no length keeps the full circle.
      for (int i = 0; i < count; ++i)
        if (l == 0.0 || dot(probe.at(roots[i]) - c, inward) <= 0.0) take(roots[i]);
    }
    return first;
  }
  const Vector2D c = widen(g.centre);
  // An arc's outline is two concentric arcs at radius plus and minus k, closed by the parts of the
  // end circles outside its sweep.
  for (double r : {static_cast<double>(g.radius) + k, static_cast<double>(g.radius) - k}) {
    const int count = lineCircle(probe, c, r, roots);
    for (int i = 0; i < count; ++i)
      if (withinSweep(g, probe.at(roots[i]), 0.0)) take(roots[i]);
  }
  for (const Vector2D& end : {a, b}) {
    const int count = lineCircle(probe, end, k, roots);
    for (int i = 0; i < count; ++i)
      if (!withinSweep(g, probe.at(roots[i]), 0.0)) take(roots[i]);
  }
  return first;
}

// Where the probe meets the item (within the tolerance), with the item's unit
// tangent there; false when they do not meet.
bool probeCrossing(const Probe& probe, const SegmentGeom& g, double tolerance, double& s, Vector2D& tangent) {
  const Vector2D a = widen(g.start), b = widen(g.end);
  if (straight(g)) {
    const Vector2D ab = b - a;
    const double l = hypotLength(ab);
    double u = 0.0;
    if (l == 0.0 || !lineLine(probe, a, b, s, u)) return false;
    // The tolerance is a length but u a fraction, hence the division: 0.5 on a line of 10 lets u
    // run from -0.05 to 1.05.
    const double slack = tolerance / l;
    if (s < -tolerance || s > probe.length + tolerance || u < -slack || u > 1.0 + slack) return false;
    tangent = (1.0 / l) * ab;
    return true;
  }
  double roots[2];
  const int count = lineCircle(probe, widen(g.centre), g.radius, roots);
  const double slack = g.radius > 0.0f ? tolerance / g.radius : 0.0;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const double r = roots[i];
    if (r < -tolerance || r > probe.length + tolerance) continue;
    const Vector2D x = probe.at(r);
    if (!withinSweep(g, x, slack)) continue;
    if (found && r >= s) continue;
    s = r;
    const Vector2D radial = (1.0 / g.radius) * (x - widen(g.centre));
    // The radius turned by a quarter turn; its sign does not matter because examineItem uses the
    // absolute dot product.
    tangent = {-radial.y, radial.x};
    found = true;
  }
  return found;
}

// Nearest distances found along the probe.
struct Look {
  double collinear = kNone;   // l: lines along the probe
  double nearLine = kNone;    // o: outlines of lines almost along it
  double shallow = kNone;     // m: outlines of items crossing it at a shallow angle
  double endPoint = kNone;    // t: end, middle and corner points near it
  bool onCollinearLine = false;
  // nearLine does not count here, so a first look that finds nothing else is still followed by one
  // to the other side, which replaces it.
  bool found() const { return collinear < kFound || endPoint < kFound || shallow < kFound; }
};

void examineItem(const Probe& probe, const SegmentGeom& g, Vector2D p, double e, double gap, double size,
                 bool noGap, Look& look) {
  const double k = 0.4 * e;
  if (straight(g)) {
    const Vector2D a = widen(g.start), b = widen(g.end);
    const double l = hypotLength(b - a);
    // 0.999 allows about 2.6 degrees off the probe. If the end farther along it also lies within
    // e, the line is dealt with here and adds no crossing or end points.
    if (l > 0.0 && std::fabs(dot((1.0 / l) * (b - a), probe.d)) > 0.999) {
      const Vector2D far = probe.along(a) > probe.along(b) ? a : b;
      const double h = probe.across(far);
      if (h < e) {
        // The line passes through the measured point itself, which outweighs every other find.
        if (distanceToSegment(p, a, b) <= kNear) {
          look.onCollinearLine = true;
        } else if (h < kNear && probe.across(a) <= kNear && probe.across(b) <= kNear) {
          look.collinear = std::min({look.collinear, probe.along(a), probe.along(b)});
        } else {
          look.nearLine = std::min(look.nearLine, firstOutlineCrossing(probe, g, k));
        }
        return;
      }
    }
  }
  double s = 0.0;
  Vector2D tangent;
  // 0.866 admits crossings at up to about 30 degrees. The distance kept is that of the outline,
  // which the probe may meet before the item.
  if (probeCrossing(probe, g, gap, s, tangent) && std::fabs(dot(tangent, probe.d)) > 0.866)
    look.shallow = std::min(look.shallow, firstOutlineCrossing(probe, g, k));
  if (noGap) return;
  auto point = [&](Vector2D x) {
    if (probe.distance(x) > kNear) return;
    const double d = probe.along(x);
    // An item ending at the measured point would otherwise be the nearest find at distance 0.
    if (d > kPointToleranceD) look.endPoint = std::min(look.endPoint, d);
  };
  point(widen(g.start));
  point(widen(g.end));
  if (g.length > 0.2f) {
    Point2D middle;
    pointAtDistanceOnSegment(g, g.length * 0.5f, middle);
    point(widen(middle));
  }
  // The end tangents of a half circle are parallel and have no corner, so the sweep must stay
  // below 162 degrees.
  if (!straight(g) && std::fabs(g.sweep) < 0.9 * kPi && g.radius < 2.0 * size) {
    Point2D corner;
    arcTangentCorner(g, corner);
    point(widen(corner));
  }
}

// One look along the probe through the workspace's items near it.
Look lookAlong(EngineContext* workspace, const ItemFilter* filter, const Probe& probe, double e,
               double gap, double size) {
  Look look;
  LineItem window;
  window.kind = ItemKind::Line;
  window.geometry.start = {static_cast<float>(probe.p.x), static_cast<float>(probe.p.y)};
  const Vector2D far = probe.at(probe.length);
  window.geometry.end = {static_cast<float>(far.x), static_cast<float>(far.y)};
  window.geometry.radius = -1.0f;
  window.geometry.length = static_cast<float>(probe.length);
  ItemWalk* walk = nullptr;
  startItemWalk(workspace->currentSection, &window, static_cast<float>(e), filter, false,
                identityTransform(), true, &walk);
  const bool noGap = workspace->fixedExtensionSearch != 0;
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    if (const LineItem* line = asLine(item))
      examineItem(probe, line->geometry, probe.p, e, gap, size, noGap, look);
    freeItem(&item);
    // Such a line decides the result alone, so the walk stops early and has to be ended here; the
    // item is already freed.
    if (look.onCollinearLine) {
      endItemWalk(&walk);
      break;
    }
  }
  return look;
}

}  // namespace

// The room returned is worked out before the length limit applies. With size 4, gap 2, the end 10
// from p and a point found at 30, the end goes to 28 and 20 is returned; a limit of 25 puts the
// end at 25 but still returns 20.
float extensionLineGap(EngineContext* workspace, const ItemFilter* filter, int mode, float size,
                       float gap, int flip, Point2D p, Point2D& q, float maximumLength) {
  const double x = size, b = gap;
  const Vector2D pv = widen(p);
  Vector2D qv = widen(q);
  Vector2D dir;
  double u = 0.0;
  auto measure = [&] {
    const Vector2D pq = qv - pv;
    u = hypotLength(pq);
    dir = u > 0.0 ? ((1.0 / u) * pq) : Vector2D{1.0, 0.0};
  };
  measure();
  if ((mode == 1 || mode == 2) && flip == 1) {
    qv = pv - (x * dir);
    measure();
  }
  // Taken after a flip but before the second pass, so a search without a find goes back to the
  // side it began on.
  const Vector2D rememberedQ = qv;
  const Vector2D rememberedDir = dir;
  // e is the gap capped at 0.325 text sizes: size 4 with gap 2 gives 1.3.
  double e = b > 0.325 * x ? 0.325 * x : b;
  if (workspace->fixedExtensionSearch != 0) e = 0.01;
  // Mode 2 looks just one gap past the end; the others look 500 past it, or 50 text sizes when
  // that is more.
  const double lookAhead = mode == 2 ? b : std::max(500.0, 50.0 * x);

  Look look;
  for (int pass = 0; pass < 2; ++pass) {
    const Probe probe{pv, dir, u + lookAhead};
    look = lookAlong(workspace, filter, probe, e, b, x);
    if (look.onCollinearLine || look.found() || mode == 3) break;
    // Nothing found on this side: the end is put one text size beyond the measured point on the
    // opposite side for the second look.
    if (pass == 0) {
      qv = pv - (x * dir);
      measure();
    }
  }
  auto store = [&](Vector2D v) { q = {static_cast<float>(v.x), static_cast<float>(v.y)}; };
  if (look.onCollinearLine) {
    if (mode != 3) store(pv + (e * dir));
    return 0.0f;
  }
  // Each candidate is the shift of the end that leaves the gap b before the find; negative values
  // pull the end back.
  const double w = std::min({look.collinear - u - b, look.endPoint - u - b, look.nearLine + e - u - b});
  const double shallow = look.shallow - u - b;
  // A shallow crossing wins only when it is nearer by less than two text sizes: with size 4 and w
  // 30, a shift of 25 is taken and 20 is not.
  const double d0 = (shallow > w - 2.0 * x && shallow < w) ? shallow : w;
  if (d0 > kFound) {
    store(rememberedQ - (b * rememberedDir));
    return static_cast<float>(b);
  }
  if (d0 >= lookAhead + u) {
    store(qv);
    return static_cast<float>(x / 2.0);
  }
  const float result = static_cast<float>(d0 + b);
  double d = d0;
  const double f = u + d;
  const double limit = maximumLength >= 0.0f ? maximumLength : workspace->extensionLength;
  // f is the new distance from p. A limit no larger than the tolerance means no limit.
  if (limit > kPointToleranceD && limit < f) d -= f - limit;
  // A find nearer than the gap would put the end behind p, so it goes 2e in front instead: size 4,
  // gap 2 and a point at 1.5 give f -0.5 and an end at 2.6.
  if (f < 0.0) d -= f - 2.0 * e;
  store(qv + (d * dir));
  return result;
}

}  // namespace engine
