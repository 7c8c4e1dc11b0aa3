// Angle candidates at a point, and circles and arcs touching two straight
// segments.
#include "frontend/constraint_entries.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/item_walk.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-9;

// A straight segment as a line: a point on it, its unit normal and offset
// (signed distance d(X) = n.X - c).
struct Line {
  Vector2D n;
  double c = 0;
  double distance(Vector2D p) const { return dot(n, p) - c; }
  Vector2D foot(Vector2D p) const { return p - n * distance(p); }
};

std::optional<Line> lineOf(const SegmentGeom& s) {
  if (s.radius >= 0.0f) return std::nullopt;  // an arc: not solved here
  const Vector2D d = widen(s.end) - widen(s.start);
  const double length = hypotLength(d);
  if (length < kEps) return std::nullopt;
  Line line;
  line.n = Vector2D{-d.y / length, d.x / length};
  line.c = dot(line.n, widen(s.start));
  return line;
}

// The line turned so that the point lies on its positive side (side +1) or
// its negative side (-1).
Line oriented(Line line, int side) {
  if (side < 0) {
    line.n = line.n * -1.0;
    line.c = -line.c;
  }
  return line;
}

int sideOf(const Line& line, Vector2D p) {
  return line.distance(p) >= 0 ? 1 : -1;
}

// The centres of the circles through p that touch both lines on their
// positive sides (where p lies).
std::vector<std::pair<Vector2D, double>> circlesThrough(const Line& a, const Line& b, Vector2D p) {
  std::vector<std::pair<Vector2D, double>> out;
  const Vector2D m = a.n - b.n;
  const double mm = dot(m, m);
  if (mm < kEps) return out;  // parallel lines with p on the same side of both
  const Vector2D x0 = m * ((a.c - b.c) / mm);
  const double ml = std::sqrt(mm);
  const Vector2D v{-m.y / ml, m.x / ml};
  const Vector2D d = x0 - p;
  const double a1 = dot(a.n, v), b1 = a.distance(x0);
  const double qa = 1.0 - a1 * a1, qb = 2.0 * (dot(d, v) - a1 * b1), qc = dot(d, d) - b1 * b1;
  std::vector<double> roots;
  if (std::fabs(qa) < kEps) {
    if (std::fabs(qb) > kEps) roots.push_back(-qc / qb);
  } else {
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
      const double s = std::sqrt(disc);
      roots.push_back((-qb - s) / (2 * qa));
      roots.push_back((-qb + s) / (2 * qa));
    }
  }
  for (double t : roots) {
    const Vector2D c = x0 + v * t;
    const double r = a.distance(c);
    if (r > kEps) out.emplace_back(c, r);
  }
  return out;
}

// The centre at distance r on the positive sides of both lines.
std::optional<Vector2D> centreAtRadius(const Line& a, const Line& b, double r) {
  const double det = cross(a.n, b.n);
  if (std::fabs(det) < kEps) return std::nullopt;
  const double ra = a.c + r, rb = b.c + r;
  return Vector2D{(ra * b.n.y - a.n.y * rb) / det, (a.n.x * rb - ra * b.n.x) / det};
}

struct Touching {
  Vector2D centre;
  double radius = 0;
  Line a, b;
};

// The circle through p that touches both segments, the one whose touching
// points lie nearest the picks.
std::optional<Touching> touchingCircle(const SegmentGeom& sa, Vector2D pickA, const SegmentGeom& sb,
                                       Vector2D pickB, Vector2D p) {
  const std::optional<Line> la = lineOf(sa), lb = lineOf(sb);
  if (!la || !lb) return std::nullopt;
  const Line a = oriented(*la, sideOf(*la, p)), b = oriented(*lb, sideOf(*lb, p));
  std::optional<Touching> best;
  double bestScore = 0;
  for (const auto& [centre, radius] : circlesThrough(a, b, p)) {
    const double score = hypotLength(a.foot(centre) - pickA) + hypotLength(b.foot(centre) - pickB);
    if (!best || score < bestScore) {
      best = Touching{centre, radius, a, b};
      bestScore = score;
    }
  }
  return best;
}

double wrapHalfTurn(double angle) {
  while (angle > kPi) angle -= 2 * kPi;
  while (angle <= -kPi) angle += 2 * kPi;
  return angle;
}

// The arc of the circle from its touching point on a to the one on b, the
// short way round; with a sign asked for (+1 counter-clockwise, -1
// clockwise) that the short way does not give, it runs from b to a.
SegmentGeom arcBetween(const Line& a, const Line& b, Vector2D centre, double radius, int sign) {
  Vector2D start = a.foot(centre), end = b.foot(centre);
  double sweep = wrapHalfTurn(std::atan2(end.y - centre.y, end.x - centre.x) -
                              std::atan2(start.y - centre.y, start.x - centre.x));
  if (sign != 0 && (sweep < 0) != (sign < 0)) {
    std::swap(start, end);
    sweep = -sweep;
  }
  SegmentGeom arc;
  arc.radius = static_cast<float>(radius);
  arc.start = narrow(start);
  arc.end = narrow(end);
  arc.centre = narrow(centre);
  arc.sweep = static_cast<float>(sweep);
  arc.length = static_cast<float>(std::fabs(sweep) * radius);
  return arc;
}

std::optional<SegmentGeom> segmentOf(const Item* item) {
  const LineItem* line = asLine(item);
  if (!line) return std::nullopt;
  return line->geometry;
}

// The choice: the sides of both lines the circle lies on.
int choiceOf(const Line& a, const Line& b, const Line& rawA, const Line& rawB) {
  return (dot(a.n, rawA.n) > 0 ? 0 : 1) | (dot(b.n, rawB.n) > 0 ? 0 : 2);
}

template <typename Visit>
void walkItems(EngineContext* workspace, Visit&& visit) {
  if (!workspace || !workspace->root) return;
  SectionCursor start;
  setSectionCursor(workspace, workspace->root, &start);
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, nullptr, false, identityTransform(), true, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    item->next = nullptr;
    visit(*item);
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
}

void addCandidate(AngleCandidate* entries, int capacity, int& count, double angle, int16_t tag) {
  if (count >= capacity) return;
  angle = std::fmod(angle, 2 * kPi);
  if (angle < 0) angle += 2 * kPi;
  AngleCandidate& entry = entries[count++];
  entry.angle = static_cast<float>(angle);
  std::snprintf(entry.label, sizeof entry.label, "%g", std::round(angle * 180.0 / kPi * 100.0) / 100.0);
  entry.tag = tag;
}

}  // namespace

int engineAngleCandidates(EngineContext* workspace, EngineView* view, Point2D at, AngleCandidate* entries,
                          int capacity, const std::string& reference) {
  (void)reference;
  if (!entries || capacity <= 0) return 0;
  EntryFrame frame(kLocked, workspace, view);
  const double tolerance = workspace && workspace->tolerance > 0.0f ? workspace->tolerance : kPointToleranceD;
  int count = 0;
  walkItems(workspace, [&](const Item& item) {
    const LineItem* line = asLine(&item);
    if (!line) return;
    const SegmentGeom& s = line->geometry;
    const Vector2D p = widen(at);
    // The direction of travel away from the point: from the start along
    // the segment, or from the end back along it.
    if (hypotLength(widen(s.start) - p) <= tolerance)
      addCandidate(entries, capacity, count, segmentStartTangentAngle(s), item.number);
    if (hypotLength(widen(s.end) - p) <= tolerance)
      addCandidate(entries, capacity, count, segmentEndTangentAngle(s) + kPi, item.number);
  });
  return count;
}

float engineTangentCircleThroughPoint(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB,
                                      Point2D through, Point2D* centre) {
  const std::optional<Touching> circle = touchingCircle(a, widen(pickA), b, widen(pickB), widen(through));
  if (!circle) return 0.0f;
  if (centre) *centre = narrow(circle->centre);
  return static_cast<float>(circle->radius);
}

int16_t engineTangentCircleCentre(const SegmentGeom& a, const SegmentGeom& b, float radiusFound, float newRadius,
                                  Point2D* centre) {
  (void)radiusFound;
  const std::optional<Line> la = lineOf(a), lb = lineOf(b);
  if (!la || !lb || !centre) return 0;
  const Vector2D old = widen(*centre);
  const std::optional<Vector2D> found =
      centreAtRadius(oriented(*la, sideOf(*la, old)), oriented(*lb, sideOf(*lb, old)), newRadius);
  if (!found) return 0;
  *centre = narrow(*found);
  return 1;
}

bool engineTangentArcThroughPoint(const Item* a, const Item* b, Point2D pickA, Point2D pickB, Point2D through,
                                  SegmentGeom* arc, int* choice, int* flag) {
  const std::optional<SegmentGeom> sa = segmentOf(a), sb = segmentOf(b);
  if (!sa || !sb) return false;
  const std::optional<Touching> circle = touchingCircle(*sa, widen(pickA), *sb, widen(pickB), widen(through));
  if (!circle) return false;
  const SegmentGeom result = arcBetween(circle->a, circle->b, circle->centre, circle->radius, 0);
  if (arc) *arc = result;
  if (choice) *choice = choiceOf(circle->a, circle->b, *lineOf(*sa), *lineOf(*sb));
  if (flag) *flag = result.sweep < 0 ? 1 : 0;
  return true;
}

bool engineTangentArcWithRadius(const Item* a, const Item* b, float radius, int choice, SegmentGeom* arc) {
  const std::optional<SegmentGeom> sa = segmentOf(a), sb = segmentOf(b);
  if (!sa || !sb || std::fabs(radius) < kEps) return false;
  const std::optional<Line> la = lineOf(*sa), lb = lineOf(*sb);
  if (!la || !lb) return false;
  const Line oa = oriented(*la, (choice & 1) ? -1 : 1), ob = oriented(*lb, (choice & 2) ? -1 : 1);
  const std::optional<Vector2D> centre = centreAtRadius(oa, ob, std::fabs(radius));
  if (!centre) return false;
  if (arc) *arc = arcBetween(oa, ob, *centre, std::fabs(radius), radius < 0 ? -1 : 1);
  return true;
}

}  // namespace engine
