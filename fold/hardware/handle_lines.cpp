/*
 * Bends the flat centre lines of a bend handle to given angles and measures along such chains. A
 * HardwareFit goes through fitHandleArcs, which picks the stretches that bend, and then to
 * makeKind23Lines or buildGripAndArcs, which lay them out afresh with radius = length / angle, so
 * that lengths survive while the shape changes. Distance along the chain ties bent and unbent
 * lines together: distanceAlongPath finds a point's place on one, pointOnPath the same place on
 * the other. Angles arrive in degrees and are turned into radians inside. No state is kept here
 * between calls; initialiseBendAngle writes its angles to the design's model.
 */
#include "fold/hardware/handle_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segments.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

// Below this size buildGripAndArcs makes a piece straight, since the radius length / angle grows
// without bound and would divide by zero at 0.
constexpr float kStraightLimit = 0.0017453290522098542f;  // 0.1 degree
constexpr float kRightAngle = 1.5707964f;
constexpr float kSteepThirdAngle = 30.0f;
constexpr float kRadiansToDegrees = 57.29578f;

// The pointers are borrowed from the list's items, in chain order, with items of other kinds left
// out. They hold only as long as the list keeps those items.
std::vector<const SegmentGeom*> segmentsOf(const Item* list) {
  std::vector<const SegmentGeom*> segments;
  for (const Item* item = list; item; item = item->next)
    if (item->kind == engine::ItemKind::Line)
      segments.push_back(&static_cast<const LineItem*>(item)->geometry);
  return segments;
}

Point2D tangentAt(const SegmentGeom& s, Point2D p) {
  Point2D t;
  engine::segmentTangentAt(s, p, t);
  return t;
}

// A negative r gives the point on the opposite side of c, so signed radii can be passed in.
Point2D polar(Point2D c, float r, float angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

// The result is in radians between -pi and pi, so differences of two such angles may need a full
// turn added or taken off.
float angleOf(Point2D from, Point2D to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

float pathLength(const Item* list) {
  float total = 0.0f;
  for (const SegmentGeom* s : segmentsOf(list)) total += s->length;
  return total;
}

engine::ItemListPtr listOf(const std::vector<SegmentGeom>& pieces) {
  engine::ItemListPtr list;
  for (const SegmentGeom& piece : pieces) engine::itemFromSegment(piece, 1, list.head());
  return list;
}

void moveList(Item* list, float dx, float dy) {
  for (Item* item = list; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    SegmentGeom& s = static_cast<LineItem*>(item)->geometry;
    // A shift leaves length, radius and sweep valid, so only points change. The centre has to go
    // along, or an arc would no longer fit its ends.
    for (Point2D* p : {&s.start, &s.end, &s.centre}) *p = {p->x + dx, p->y + dy};
  }
}

// The arc of sweep `sweep` and radius r about c from the polar angle a.
SegmentGeom arcAbout(Point2D c, float r, float a, float sweep) {
  SegmentGeom s;
  s.radius = r;
  s.centre = c;
  s.start = polar(c, r, a);
  s.end = polar(c, r, a + sweep);
  s.sweep = sweep;
  s.length = std::fabs(sweep) * r;
  return s;
}

// The y of the point at distance d along the lines moved half a handle's
// width against the normal there.
float innerHeight(const Item* list, float d, float width) {
  Point2D p, t, n;
  if (!pointOnPath(list, d, &p, &t, &n)) return 0.0f;
  // The normal points to the right of travel, so for lines running in +x the result lies above
  // them: p.y = -12, n.y = -1 and width 4 give -10.
  return p.y - 0.5f * width * n.y;
}

// Crossings of the straight piece a-b with a segment.
void crossings(Point2D a, Point2D b, const SegmentGeom& s, std::vector<Point2D>* out) {
  const Point2D d = b - a;
  if (engine::isStraight(s)) {
    // Solves a + u * d = start + v * e. Both u and v must lie in 0..1, ends included, for the
    // crossing to be on both pieces.
    const Point2D e = s.end - s.start;
    const float den = engine::crossProduct(d, e);
    // Parallel pieces count as not crossing, even where they overlap.
    if (std::fabs(den) < 1e-12f) return;
    const Point2D w = s.start - a;
    const float u = engine::crossProduct(w, e) / den;
    const float v = engine::crossProduct(w, d) / den;
    if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) out->push_back({a.x + u * d.x, a.y + u * d.y});
    return;
  }
  // Putting a + u * d into the circle's equation gives qa * u^2 + qb * u + qc = 0. With a
  // discriminant of 0 the touching point is added twice, which does not matter to a search for the
  // smallest x.
  const Point2D f = a - s.centre;
  const float qa = engine::dotProduct(d, d);
  if (qa <= 0.0f) return;
  const float qb = 2.0f * engine::dotProduct(f, d);
  const float qc = engine::dotProduct(f, f) - s.radius * s.radius;
  const float disc = qb * qb - 4.0f * qa * qc;
  if (disc < 0.0f) return;
  const float a0 = angleOf(s.centre, s.start);
  for (float sign : {-1.0f, 1.0f}) {
    const float u = (-qb + sign * std::sqrt(disc)) / (2.0f * qa);
    if (u < 0.0f || u > 1.0f) continue;
    const Point2D p{a.x + u * d.x, a.y + u * d.y};
    // Within the sweep: the turn from the start to p runs the sweep's way
    // no further than the sweep.
    float turn = angleOf(s.centre, p) - a0;
    // The angles wrap at half a turn, so the raw difference can be off by a full one. With the
    // start at 170 degrees and p at -170 the turn is -340, which becomes 20 and lies within a
    // sweep of 30.
    const float full = 6.2831855f;
    if (s.sweep >= 0.0f) {
      while (turn < 0.0f) turn += full;
      if (turn <= s.sweep + 1e-6f) out->push_back(p);
    } else {
      while (turn > 0.0f) turn -= full;
      if (turn >= s.sweep - 1e-6f) out->push_back(p);
    }
  }
}

// The crossing with the smallest x below the limit of the line a-b with the
// items of the list and with the first item extended 100 back from its
// start.
bool findLeftCrossing(Point2D a, Point2D b, const Item* list, float limit, Point2D* out) {
  const std::vector<const SegmentGeom*> segments = segmentsOf(list);
  if (segments.empty()) return false;
  std::vector<Point2D> points;
  for (const SegmentGeom* s : segments) crossings(a, b, *s, &points);
  // The extension runs against the direction of travel, so the line also meets a handle whose
  // first piece starts just short of it.
  const Point2D t = tangentAt(*segments.front(), segments.front()->start);
  crossings(a, b,
            engine::straightSegment(
                {segments.front()->start.x - 100.0f * t.x, segments.front()->start.y - 100.0f * t.y},
                segments.front()->start),
            &points);
  // The out point is read only after a first crossing has been stored, and it stays untouched when
  // false is returned.
  bool found = false;
  for (const Point2D& p : points) {
    if (p.x >= limit) continue;
    if (!found || p.x < out->x) *out = p;
    found = true;
  }
  return found;
}

engine::ItemListPtr makeKind23Lines(const HardwareFit& fit, float firstAngle) {
  const Item* unbent = fit.handle.handle;
  const float total = pathLength(unbent);
  SegmentGeom arc1, arc2;
  fitHandleArcs(fit, &arc1, &arc2);
  // Only arc 1's length takes part in the bend; what remains of the total is shared equally by the
  // two straight pieces.
  const float s = arc1.length;
  const float alpha = firstAngle * kDegreesToRadians;
  std::vector<SegmentGeom> pieces;
  if (std::fabs(alpha) < 1e-6f || s <= 0.0f) {
    // No arc: the straight handle of the unbent length.
    const float y0 = -fit.backThickness / 2.0f - fit.handleWidth / 2.0f;
    pieces.push_back(engine::straightSegment({-total / 2.0f, y0}, {total / 2.0f, y0}));
  } else {
    // The arc is set by its chord of half-width h and its rise r - r * cos(alpha / 2). A length of
    // 31.4 at 90 degrees gives r = 20, h = 14.1 and a rise of 5.9. A negative angle makes r
    // negative, h stays positive and the arc bends down instead.
    const float r = s / alpha;
    const float h = r * std::sin(alpha / 2.0f);
    const float y0 = -fit.backThickness / 2.0f - (fit.handleWidth / 2.0f) * std::cos(alpha / 2.0f);
    SegmentGeom arc;
    engine::arcThroughThreePoints({-h, y0}, {0.0f, y0 - r * std::cos(alpha / 2.0f) + r}, {h, y0}, arc);
    const float straight = (total - arc.length) / 2.0f;
    // The straight pieces follow the arc's end tangents, so the handle has no kink where they
    // join.
    const Point2D t0 = tangentAt(arc, arc.start);
    const Point2D t1 = tangentAt(arc, arc.end);
    pieces.push_back(
        engine::straightSegment({arc.start.x - straight * t0.x, arc.start.y - straight * t0.y}, arc.start));
    pieces.push_back(arc);
    pieces.push_back(
        engine::straightSegment(arc.end, {arc.end.x + straight * t1.x, arc.end.y + straight * t1.y}));
  }
  engine::ItemListPtr bent = listOf(pieces);
  // The handle meets the back plate where it did unbent.
  const float at = distanceAlongPath(unbent, fit.intPoint2);
  // Both chains have the same total length, so this distance marks the same spot of the handle on
  // each. The shift cancels y0, which is therefore only a provisional height.
  const float dy = innerHeight(unbent, at, fit.handleWidth) - innerHeight(bent.get(), at, fit.handleWidth);
  moveList(bent.get(), 0.0f, dy);
  return bent;
}

// Arc 1 replaced by the arc keeping its end point and end tangent through
// p, its start moved along it so that it keeps its length; the size of its
// sweep in degrees.
float sweepThrough(const SegmentGeom& arc1, Point2D p) {
  const Point2D e = arc1.end;
  const Point2D t = tangentAt(arc1, e);
  const Point2D w = p - e;
  // A point on the tangent line has no finite circle, so 0 (straight) is returned. The test also
  // keeps the divisor below away from zero, as that is this product times -2.
  const float cross = engine::crossProduct(t, w);
  if (std::fabs(cross) < 1e-4f) return 0.0f;
  // The centre lies on the left normal of t at distance rho (signed).
  const Point2D left{-t.y, t.x};
  // Follows from the centre being equally far from e and p. With e = (0, 0), t = (1, 0) and p =
  // (10, 10) it is -200 / (2 * -10) = 10; an arc of length 15.7 then sweeps 90 degrees.
  const float rho = -engine::dotProduct(w, w) / (2.0f * engine::dotProduct(left, e - p));
  const float radius = std::fabs(rho);
  if (radius <= 0.0f) return 0.0f;
  return arc1.length / radius * kRadiansToDegrees;
}

}  // namespace

bool pointOnPath(const Item* list, float d, Point2D* point, Point2D* tangent, Point2D* normal) {
  const std::vector<const SegmentGeom*> segments = segmentsOf(list);
  if (segments.empty()) return false;
  Point2D p, t;
  // Here d is negative, so adding d * t steps back from the start.
  if (d < 0.0f) {
    const SegmentGeom& first = *segments.front();
    t = tangentAt(first, first.start);
    p = {first.start.x + d * t.x, first.start.y + d * t.y};
  } else {
    float run = 0.0f;
    const SegmentGeom* holder = nullptr;
    for (const SegmentGeom* s : segments) {
      // A distance that falls exactly on a joint belongs to the earlier piece, whose tangent is
      // then the one returned. With pieces of 10 and 5, d = 12 lies 2 into the second, and d = 18
      // lies 3 beyond the end.
      if (d <= run + s->length) {
        holder = s;
        break;
      }
      run += s->length;
    }
    if (holder) {
      engine::pointAtDistanceOnSegment(*holder, d - run, p);
      t = tangentAt(*holder, p);
    } else {
      const SegmentGeom& last = *segments.back();
      t = tangentAt(last, last.end);
      p = {last.end.x + (d - run) * t.x, last.end.y + (d - run) * t.y};
    }
  }
  // Each output may be null when the caller has no use for it.
  if (point) *point = p;
  if (tangent) *tangent = t;
  if (normal) *normal = {t.y, -t.x};
  return true;
}

float distanceAlongPath(const Item* list, Point2D q, Point2D* nearest) {
  float best = 1e30f, answer = 0.0f, run = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    Point2D foot;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(q, *item, &foot, &along, &distance);
    // The strict comparison keeps the earliest place when several are equally near.
    if (distance < best) {
      best = distance;
      answer = run + along;
      if (nearest) *nearest = foot;
    }
    run += static_cast<const LineItem*>(item)->geometry.length;
  }
  return answer;
}

// A chain without lines leaves the box inside out (xmin above xmax), which makeSingleHandleLines
// tests for before using it.
void pathBox(const Item* list, float* xmin, float* ymin, float* xmax, float* ymax) {
  *xmin = *ymin = 1e11f;
  *xmax = *ymax = -1e11f;
  auto add = [&](Point2D p) {
    *xmin = std::min(*xmin, p.x);
    *ymin = std::min(*ymin, p.y);
    *xmax = std::max(*xmax, p.x);
    *ymax = std::max(*ymax, p.y);
  };
  for (const SegmentGeom* s : segmentsOf(list)) {
    add(s->start);
    add(s->end);
    if (engine::isStraight(*s)) continue;
    const float a0 = angleOf(s->centre, s->start);
    // An arc reaches beyond its end points only where it passes a multiple of 90 degrees. The
    // start angle is within half a turn, so two turns either way are enough for a sweep of up to a
    // full turn. From 45 degrees with a sweep of 90, k = 1 adds the top of the circle.
    for (int k = -8; k <= 8; ++k) {
      const float axis = float(k) * kRightAngle;
      const float turn = axis - a0;
      if ((s->sweep >= 0.0f && turn > 0.0f && turn < s->sweep) ||
          (s->sweep < 0.0f && turn < 0.0f && turn > s->sweep))
        add(polar(s->centre, s->radius, axis));
    }
  }
}

float fitHandleArcs(const HardwareFit& fit, SegmentGeom* arc1, SegmentGeom* arc2) {
  const Item* lines = fit.handle.handle;
  const float total = pathLength(lines);
  auto at = [&](float d) {
    Point2D p;
    pointOnPath(lines, d, &p, nullptr, nullptr);
    return p;
  };
  if (fit.kind == kSingleBendHandleHardwareKind) {
    float xmin, ymin, xmax, ymax;
    pathBox(lines, &xmin, &ymin, &xmax, &ymax);
    Point2D q;
    const float t = distanceAlongPath(lines, {xmax, ymax}, &q);
    engine::arcThroughThreePoints(q, at((t + total) / 2.0f), at(total), *arc2);
    // With L = 120 and t = 100, arc 2 runs from 100 through 110 to 120, b is 10, and arc 1 runs
    // from 10 through 55 to 100. Both share the point q.
    const float b = (total - t) / 2.0f;
    engine::arcThroughThreePoints(at(b), at((b + t) / 2.0f), q, *arc1);
    return b;
  }
  const float t1 = distanceAlongPath(lines, fit.intPoint1);
  const float t2 = distanceAlongPath(lines, fit.intPoint2);
  // Averages the overhangs before the first and after the second point, which centres the arc on
  // the middle of the handle, then widens it by a hundredth of the length on each side. With L =
  // 120, t1 = 20 and t2 = 100, d is 20 - 1.2 = 18.8 and the arc ends at 101.2.
  const float d = ((total - t2) + t1) / 2.0f - 0.01f * total;
  engine::arcThroughThreePoints(at(d), at(total / 2.0f), at(total - d), *arc1);
  *arc2 = *arc1;
  return d;
}

engine::ItemListPtr buildGripAndArcs(const HardwareFit& fit, const SegmentGeom& arc1, const SegmentGeom& arc2,
                       float firstAngle, float secondAngle, float thirdAngle) {
  const float total = pathLength(fit.handle.handle);
  const float l = arc1.length, h = arc2.length;
  // The grip gets whatever the two arcs leave, so the three pieces add up to the unbent length.
  const float grip = total - l - h;
  const float a1 = firstAngle * kDegreesToRadians;
  const float a2 = secondAngle * kDegreesToRadians;
  const float a3 = thirdAngle * kDegreesToRadians;

  // Arc 2 keeps its end and the direction from its end to its centre.
  const Point2D end = arc2.end;
  // The handle is laid out backwards from this fixed end, each piece ending where the next one
  // starts. Polar angles point from a piece's centre to the handle; a straight arc 2 has no
  // centre, and atan2 of two zeros makes its angle 0.
  const float endPolar = engine::isStraight(arc2) ? angleOf(end, end) : angleOf(arc2.centre, end);
  SegmentGeom bent2;
  float junctionPolar = endPolar;
  if (std::fabs(a3) >= kStraightLimit) {
    // With h = 31.4 and 90 degrees, r is 20. For an end polar angle of 0 the centre lies 20 to the
    // left of the end, and the arc starts 20 left of and 20 above the end, then turns clockwise
    // down to it.
    const float r = h / a3;
    const Point2D centre = polar(end, r, endPolar + 3.1415927f);
    bent2 = arcAbout(centre, std::fabs(r), endPolar + a3, -a3);
    // Restores the exact end after the rounding of cosine and sine, so that the pieces meet.
    bent2.end = end;
    junctionPolar = endPolar + a3;
  } else {
    // A quarter turn on from the polar angle points back along the clockwise direction of travel,
    // so the straight piece arrives in the direction the arc would have had.
    bent2 = engine::straightSegment(polar(end, h, endPolar + kRightAngle), end);
  }
  // Arc 1 turns with arc 2, by the chord difference of the unbent arcs
  // scaled down when the third angle is the smaller.
  float difference = angleOf(arc1.start, arc1.end) - angleOf(arc2.start, arc2.end);
  const float unbentSweep = std::fabs(arc2.sweep);
  // With an unbent sweep of 1.0 and a third angle of 0.25, a difference of 0.2 shrinks to 0.05; at
  // 0 it vanishes and arc 1 joins arc 2 without a kink.
  if (unbentSweep > 0.0f && a3 < unbentSweep) difference *= a3 / unbentSweep;
  const float polarA = junctionPolar + difference;
  const Point2D junction = bent2.start;
  SegmentGeom bent1;
  float freePolar = polarA;
  if (std::fabs(a1) >= kStraightLimit) {
    const float r = l / a1;
    const Point2D centre = polar(junction, r, polarA + 3.1415927f);
    bent1 = arcAbout(centre, std::fabs(r), polarA + a1, -a1);
    bent1.end = junction;
    freePolar = polarA + a1;
  } else {
    bent1 = engine::straightSegment(polar(junction, l, polarA + kRightAngle), junction);
  }
  // The grip piece ends at arc 1's free end, back along its tangent.
  const Point2D free = bent1.start;
  SegmentGeom gripPiece;
  if (std::fabs(a2) >= kStraightLimit) {
    const float r = grip / a2;
    const Point2D centre = polar(free, r, freePolar + 3.1415927f);
    gripPiece = arcAbout(centre, std::fabs(r), freePolar + a2, -a2);
    gripPiece.end = free;
  } else {
    gripPiece = engine::straightSegment(polar(free, grip, freePolar + kRightAngle), free);
  }
  // The order follows the handle towards its fixed end. makeSingleHandleLines relies on it when it
  // takes the second piece as arc 1 and extends the first one backwards.
  return listOf({gripPiece, bent1, bent2});
}

engine::ItemListPtr makeBendHandleLines(const HardwareFit& fit, int bendIndex, float* firstAngle, float secondAngle,
                          float thirdAngle) {
  // Kind 23 reads only the first angle and leaves it unchanged. For both kinds firstAngle must
  // point to a value.
  if (fit.kind == kBendHandleHardwareKind) return makeKind23Lines(fit, *firstAngle);
  if (fit.kind != kSingleBendHandleHardwareKind) return nullptr;
  SegmentGeom arc1, arc2;
  fitHandleArcs(fit, &arc1, &arc2);
  return makeSingleHandleLines(fit, arc1, arc2, bendIndex, firstAngle, secondAngle, thirdAngle);
}

engine::ItemListPtr makeSingleHandleLines(const HardwareFit& fit, const SegmentGeom& arc1, const SegmentGeom& arc2,
                            int bendIndex, float* firstAngle, float secondAngle, float thirdAngle) {
  engine::ItemListPtr lines = buildGripAndArcs(fit, arc1, arc2, *firstAngle, secondAngle, thirdAngle);
  if (!((bendIndex == -1 || bendIndex == 3) && thirdAngle > kSteepThirdAngle)) return lines;

  // A steep end: arc 1 is bent so that the handle clears the top of its
  // back plate.
  const engine::ItemListPtr straightGrip = buildGripAndArcs(fit, arc1, arc2, *firstAngle, 0.0f, thirdAngle);
  float xmin, ymin, xmax, ymax;
  pathBox(fit.handle.back, &xmin, &ymin, &xmax, &ymax);
  Point2D crossing;
  // Looks along the top edge of the back plate, from 100 left of it, for a crossing in its left
  // half. An empty back has no box and leaves the handle uncorrected.
  const bool crosses = xmax >= xmin && findLeftCrossing({xmin - 100.0f, ymax}, {xmax, ymax}, straightGrip.get(),
                                                        (xmin + xmax) / 2.0f, &crossing);
  if (crosses) {
    // The clearance above the plate shrinks as the end gets steeper: 3.5 up to 45 degrees, 1.95 at
    // 55 and 0.4 from 65 on.
    const float t = std::clamp((65.0f - thirdAngle) / 20.0f, 0.0f, 1.0f);
    const Point2D raised{fit.intPoint1.x, ymax + 0.4f + 3.1f * t};
    // These pointers refer to items of straightGrip, which has to outlive them. Arc 1's end is set
    // by arc 2 alone, so it stays put when the handle is rebuilt with the new first angle.
    const std::vector<const SegmentGeom*> pieces = segmentsOf(straightGrip.get());
    if (pieces.size() >= 2) {
      *firstAngle = sweepThrough(*pieces[1], raised);
      lines = buildGripAndArcs(fit, arc1, arc2, *firstAngle, secondAngle, thirdAngle);
    }
  }
  return lines;
}

float getHandleShift(const HardwareFit& fit, float firstAngle, float secondAngle, float thirdAngle) {
  // A copy, because the call takes the angle by pointer. Bend index 0 keeps the steep-end
  // correction out of the shift.
  float first = firstAngle;
  const engine::ItemListPtr bent = makeBendHandleLines(fit, 0, &first, secondAngle, thirdAngle);
  if (!bent) return 0.0f;
  const float y = innerHeight(bent.get(), fit.intPoint3Along, fit.handleWidth);
  float xmin, ymin, xmax, ymax;
  pathBox(fit.handle.back, &xmin, &ymin, &xmax, &ymax);
  // With the plate's bottom at 10, a thickness of 2 and y = 6, the shift is 10 - 1 - 6 = 3.
  return ymin - fit.backThickness / 2.0f - y;
}

void initialiseBendAngle(SceneDesign* design, const HardwareFit& fit) {
  SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!model) return;
  SegmentGeom arc1, arc2;
  fitHandleArcs(fit, &arc1, &arc2);
  // Sweeps are signed by their direction of turn; the model gets only their size.
  model->bendAngles[0] = std::fabs(arc1.sweep) * kRadiansToDegrees;
  model->bendAngles[1] = 0.0f;
  model->bendAngles[2] =
      fit.kind == kSingleBendHandleHardwareKind ? std::fabs(arc2.sweep) * kRadiansToDegrees : 0.0f;
}

engine::ItemListPtr bendHandleLinesFor(engine::EngineContext* workspace, SceneDesign* design, int bendIndex,
                         float* firstAngle, float secondAngle, float thirdAngle) {
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  // The model's kind is tested first, so other designs are turned away before their hardware
  // section is read.
  if (!model || (model->kind != kBendHandleHardwareKind && model->kind != kSingleBendHandleHardwareKind))
    return nullptr;
  HardwareFit fit;
  initHardwareFit(&fit);
  if (!readHardwareKind(workspace, design, &fit) || !readBendHandleData(workspace, design, &fit))
    return nullptr;
  return makeBendHandleLines(fit, bendIndex, firstAngle, secondAngle, thirdAngle);
}

}  // namespace fold
