// The snap: candidates near the pointer, the item it is on, the point
// searches and the choice between their answers.
#include "engine/snap/snap_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

// Angles below are float radians. A negative radius marks a straight segment throughout this code,
// a positive one an arc.
constexpr float kPi = std::numbers::pi_v<float>;
// Arcs swept by 162 degrees or more get no tangent corner. The end tangents meet at radius /
// cos(sweep / 2) from the centre, about 6.4 radii at this limit and without bound towards 180
// degrees.
constexpr float kCornerSweepLimit = 0.9f * kPi;  // 2.8274335

// Kinds other than lines and Beziers carry no marker and read as 0, which the searches take as
// bounded.
uint8_t markOf(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->marker;
  if (const BezierItem* curve = asBezier(item)) return curve->marker;
  return 0;
}

bool isArc(const Item* item) {
  const LineItem* line = asLine(item);
  return line && line->geometry.radius > 0.0f;
}

// A closed circle has no usable start and end directions, so callers must ask this before testing
// a point against the sweep. The arc length may differ from the circumference by less than
// kPointTolerance.
bool isFullCircle(const SegmentGeom& s) {
  return s.radius > 0.0f && std::fabs(s.length - 2.0f * kPi * s.radius) < kPointTolerance;
}

// Past either end the nearest point is that end itself; between them the perpendicular offset
// counts, whichever side the point is on.
float distanceToSegment(const SegmentGeom& s, Point2D q) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(q, s, foot, along, offset);
  if (along < 0.0f) return pointDistance(q, s.start);
  if (along > s.length) return pointDistance(q, s.end);
  return std::fabs(offset);
}

float distanceToArc(const SegmentGeom& s, Point2D q) {
  if (!isFullCircle(s)) {
    Point2D u = s.start - s.centre, v = s.end - s.centre;
    const Point2D w = q - s.centre;
    // Swapping the rays for a negative sweep lets the tests below assume a positive sweep from u
    // to v.
    if (s.sweep < 0.0f) std::swap(u, v);
    const float a = cross(u, w), b = cross(v, w);
    // Below 180 degrees a point is outside the sweep when it is beyond either ray; from 180
    // degrees on it must be beyond both. With u = (1, 0), v = (0, 1) and 90 degrees, w = (-1, 1)
    // gives a = 1, b = 1 and is outside, while w = (1, 1) gives a = 1, b = -1 and is inside.
    const bool outside = std::sin(std::fabs(s.sweep)) > 0.0f ? (a <= 0.0f || b >= 0.0f) : (a <= 0.0f && b >= 0.0f);
    // Outside the sweep the rim is not part of the arc, so only the ends can be nearest.
    if (outside) return std::min(pointDistance(q, s.start), pointDistance(q, s.end));
  }
  return std::fabs(pointDistance(q, s.centre) - s.radius);
}

// Form 0 is an endless line through the point, and the cross product is a distance only if the
// vector has unit length. In other forms the vector's length is the radius of a circle.
float distanceToCon(const ConItem& con, Point2D q) {
  if (con.form == 0) return std::fabs(cross(q - con.point, con.vector));
  return std::fabs(pointDistance(q, con.point) - length(con.vector));
}

// Distance to a turned rectangle, 0 inside it. For width 2, length 4 and direction (1, 0) at the
// origin, the point (5, 5) gives p = 5 - 1 = 4 and r = 5 - 2 = 3, so the distance is 5. The
// direction must have unit length.
float distanceToMask(const MaskItem& mask, Point2D q) {
  const Point2D v = q - mask.position;
  const float p = std::max(std::fabs(cross(v, mask.direction)) - mask.width / 2.0f, 0.0f);
  const float r = std::max(std::fabs(dot(v, mask.direction)) - mask.length / 2.0f, 0.0f);
  return std::sqrt(p * p + r * r);
}

SegmentGeom arrowSegment(const ArrowItem& arrow) {
  SegmentGeom s;
  segmentFromSweep(arrow.start, arrow.end, arrow.sweep, &s);
  return s;
}

float segmentDistance(const SegmentGeom& s, Point2D q) {
  return s.radius < 0.0f ? distanceToSegment(s, q) : distanceToArc(s, q);
}

// The restricted distance of a point in the axis mode.
float axisDistance(Point2D a, Point2D b, int axisMode) {
  if (axisMode == kSnapAxisX) return std::fabs(a.x - b.x);
  if (axisMode == kSnapAxisY) return std::fabs(a.y - b.y);
  return pointDistance(a, b);
}

// The point at an angle from the centre at the radius.
Point2D radialPoint(const SegmentGeom& s, int quadrant) {
  // Quadrants 0 to 3 are right, top, left and bottom with y upwards. The float cosine of a right
  // angle is not exactly 0, so compare these points with a tolerance.
  const float angle = static_cast<float>(quadrant) * kPi / 2.0f;
  return s.centre + Point2D{std::cos(angle), std::sin(angle)} * s.radius;
}

// Returns false and leaves both outputs untouched for kinds without ends.
bool itemEnds(const Item* item, Point2D* start, Point2D* end) {
  if (const LineItem* line = asLine(item)) return *start = line->geometry.start, *end = line->geometry.end, true;
  if (const BezierItem* curve = asBezier(item)) return *start = curve->start, *end = curve->end, true;
  if (item && item->kind == ItemKind::Arrow) {
    const auto* arrow = static_cast<const ArrowItem*>(item);
    return *start = arrow->start, *end = arrow->end, true;
  }
  return false;
}

// The best point of a search so far.
struct Best {
  Point2D point;
  float full = kSnapFar;
  int kind = 0;
  const SnapCandidate* first = nullptr;
  const SnapCandidate* second = nullptr;

  // Takes the point when strictly nearer and, in an axis mode, within the
  // aperture in that axis.
  bool offer(Point2D p, Point2D q, float aperture, int axisMode, int k, const SnapCandidate* c) {
    const float d = pointDistance(p, q);
    // Ranking uses the full distance even in an axis mode, and a tie keeps the earlier offer, so
    // the order in which points are offered matters. In the full mode no aperture is tested here;
    // chooseSnapPoint does that on the answer.
    if (d >= full) return false;
    if (axisMode != kSnapAxisFull && axisDistance(p, q, axisMode) >= aperture) return false;
    point = p, full = d, kind = k, first = c, second = nullptr;
    return true;
  }
};

SnapSearchAnswer answerOf(const EngineContext* workspace, const Best& best, Point2D q, int axisMode, bool vNotch) {
  SnapSearchAnswer answer;
  // An untouched search still holds kSnapFar (1e10). It returns the default answer, whose far
  // distances fail the aperture test in chooseSnapPoint.
  if (best.full > 1e9f) return answer;
  answer.point = best.point;
  answer.full = best.full;
  answer.restricted = axisDistance(best.point, q, axisMode);
  answer.text = writePointReference(workspace, best.point, best.first, best.second, best.kind, vNotch);
  return answer;
}

// True for items treated as endless: construction items, and lines with a marker unless 0x100000
// switches the marks off. Markers on Beziers do not count here.
bool extendedOrMarked(const SnapCandidate& c, int searchFlags) {
  if (c.item->kind == ItemKind::Con) return true;
  return !(searchFlags & 0x100000) && asLine(c.item.get()) && markOf(c.item.get()) != 0;
}

void insertByDistance(SnapCandidateList* list, SnapCandidate candidate) {
  const float d = candidate.distance;
  // upper_bound lands behind equal distances, which keeps them in the order met.
  auto at = std::upper_bound(list->begin(), list->end(), d,
                             [](float value, const SnapCandidate& c) { return value < c.distance; });
  list->insert(at, std::move(candidate));
}

}  // namespace

float snapDistanceToItem(const Item* item, Point2D q, int axisMode) {
  if (!item) return kSnapFar;
  // In an axis mode only the item's extent along that axis counts, so an item far away in the
  // other direction can still be at distance 0.
  if (axisMode == kSnapAxisX || axisMode == kSnapAxisY) {
    switch (item->kind) {
      case ItemKind::Line:
      case ItemKind::Text:
      case ItemKind::Arrow:
      case ItemKind::Bezier:
      case ItemKind::Image: break;
      default: return kSnapFar;
    }
    BoundingBox box;
    itemBox(item, &box);
    // The centre of an arc and its tangent corner can lie outside the box of the curve. Widening
    // the box keeps an arc in reach when only one of those points lines up with the pointer.
    if (const LineItem* line = asLine(item); line && line->geometry.radius > kPointTolerance) {
      Point2D corner;
      arcTangentCorner(line->geometry, corner);
      for (Point2D p : {line->geometry.centre, corner}) {
        box.xmin = std::min(box.xmin, p.x), box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y), box.ymax = std::max(box.ymax, p.y);
      }
    }
    const float v = axisMode == kSnapAxisX ? q.x : q.y;
    const float low = axisMode == kSnapAxisX ? box.xmin : box.ymin;
    const float high = axisMode == kSnapAxisX ? box.xmax : box.ymax;
    // For an extent from 10 to 20, v = 7 gives -3 and returns 3, v = 23 passes this test and
    // returns 3 from the one below, and v = 15 returns 0.
    float d = v - low;
    if (d < kPointTolerance) return std::fabs(d);
    d = high - v;
    if (d < kPointTolerance) return std::fabs(d);
    return 0.0f;
  }
  switch (item->kind) {
    case ItemKind::Line: return segmentDistance(asLine(item)->geometry, q);
    case ItemKind::Arrow: return segmentDistance(arrowSegment(*static_cast<const ArrowItem*>(item)), q);
    case ItemKind::Con: return distanceToCon(*asCon(item), q);
    case ItemKind::Mask: return distanceToMask(*static_cast<const MaskItem*>(item), q);
    case ItemKind::Bezier: {
      const BezierItem* curve = asBezier(item);
      const Point2D control[4] = {curve->start, curve->control1, curve->control2, curve->end};
      float t = 0.0f;
      Point2D nearest;
      // The helper's result is a squared distance, so the root is needed before it can be compared
      // with an aperture.
      return static_cast<float>(std::sqrt(nearestPointOnBezier(q, 0.02f, control, &t, &nearest)));
    }
    default: return kSnapFar;  // texts, dimensions, images and file windows: not measured here
  }
}

SnapCandidateList hintCandidates(const EngineView* view) {
  SnapCandidateList list;
  if (!view) return list;
  for (const ConstructionMark& mark : view->constructionLines) {
    SnapCandidate c;
    LineItem* line = newItemOf<LineItem>();
    // Radius -1 makes the hint a straight segment. Its markers and distance are set later, when
    // collectSnapCandidates takes it over.
    line->geometry = SegmentGeom{pointDistance(mark.first, mark.second), -1.0f, mark.first, mark.second, {}, 0.0f};
    c.item.reset(line);
    c.fromHint = true;
    c.hintText = mark.text;
    // Inserting at the front puts the newest hint first.
    list.insert(list.begin(), std::move(c));
  }
  return list;
}

// Gathers in two passes: the items walked from the cursor's section, then the hints. Both are
// inserted by distance into the same list, so a near hint can stand before a farther item. Without
// a section only the hints are considered.
SnapCandidateList collectSnapCandidates(EngineView* view, Point2D q, float aperture, const SectionCursor& cursor,
                                        SnapCandidateList* hints, int searchFlags, bool arcCentres, int axisMode) {
  (void)view;
  SnapCandidateList list;
  if (cursor.section) {
    MaskItem window;
    window.kind = ItemKind::Mask;
    window.position = q;
    window.direction = {1.0f, 0.0f};
    // A square around the point; for the alignment searches a band through
    // the whole design across the axis they measure along.
    constexpr float kBand = 1e7f;
    // The extra tolerance keeps items just at the aperture inside the window; aperture 1 gives a
    // side of 2.01 at a tolerance of 0.005. The window is only a coarse filter, and the distance
    // test below decides.
    const float side = 2.0f * aperture + 2.0f * kPointTolerance;
    window.width = axisMode == kSnapAxisY ? kBand : side;   // the walk's window: width in x
    window.length = axisMode == kSnapAxisX ? kBand : side;  // and length in y
    // Arcs whose centre alone is near lie outside the window: with the
    // arc-centre flag the whole section is scanned.
    const Item* limit = arcCentres ? nullptr : &window;
    ItemWalk* walk = nullptr;
    const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
    startItemWalk(cursor, limit, kPointTolerance, nullptr, false, t, true, &walk);
    // The walk pointer is passed by address and may be cleared by the call, so it is tested before
    // each step and again after the loop.
    while (Item* raw = walk ? nextWalkItem(&walk) : nullptr) {
      // Unlinks the item before the candidate takes ownership, so that it stands alone and not as
      // the head of a chain.
      raw->next = nullptr;
      ItemPtr item(raw);
      float d = snapDistanceToItem(item.get(), q, axisMode);
      // Lines of type code 99 are put beyond any usual aperture, so the distance test does not
      // take them.
      if (const LineItem* line = asLine(item.get()); line && line->typeCode == 99) d = 1e20f;
      bool take = d < aperture;
      if (!take && arcCentres && isArc(item.get()))
        take = axisDistance(asLine(item.get())->geometry.centre, q, axisMode) < aperture;
      if (!take) continue;
      // Marker 0 means a bounded line to the searches. The hints get marker 1 below, so together
      // the two assignments tell real lines from extended ones.
      if (LineItem* line = asLine(item.get()); line && !(searchFlags & 0x100000)) line->marker = 0;
      SnapCandidate c;
      c.cursor = walk ? walk->cursor : cursor;
      // The full distance is stored even when the item was taken by its axis distance, so the list
      // order reflects true nearness.
      c.distance = snapDistanceToItem(item.get(), q, kSnapAxisFull);
      c.item = std::move(item);
      insertByDistance(&list, std::move(c));
    }
    if (walk) endItemWalk(&walk);
  }
  if (hints) {
    for (SnapCandidate& h : *hints) {
      const LineItem* line = asLine(h.item.get());
      if (!line) continue;
      const SegmentGeom& s = line->geometry;
      float d;
      if (s.radius < 0.0f) {
        // A hint of zero length has no direction; the x axis stands in and avoids a division by
        // zero.
        const Point2D direction = s.length > 0.0f ? (s.end - s.start) / s.length : Point2D{1.0f, 0.0f};
        // Measures to the endless line, not to the segment. A hint from (0, 0) to (10, 0) is 0.2
        // away from the point (50, 0.2), so the pointer can follow it past its end.
        d = std::fabs(cross(q - s.start, direction));
      } else {
        d = std::fabs(pointDistance(q, s.centre) - s.radius);
      }
      if (d >= aperture) continue;
      if (!(searchFlags & 0x100000)) asLine(h.item.get())->marker = 1;
      SnapCandidate c;
      c.cursor = h.cursor;
      // The item leaves the caller's list here, so a hint taken once cannot be collected again
      // from the same list.
      c.item = std::move(h.item);
      c.fromHint = true;
      c.hintText = h.hintText;
      c.distance = d;
      insertByDistance(&list, std::move(c));
    }
  }
  return list;
}

Point2D nearestFeaturePoint(const SnapCandidate& candidate, Point2D q, int* kind) {
  const Item* item = candidate.item.get();
  *kind = kSnapNone;
  if (!item) return q;
  if (const LineItem* line = asLine(item)) {
    Point2D middle;
    itemMidpoint(*item, middle);
    // Straight lines offer only their midpoint here; their ends belong to nearestEndPoint.
    if (line->geometry.radius < 0.0f) return *kind = kSnapMiddle, middle;
    const SegmentGeom& s = line->geometry;
    Point2D best = s.centre;
    float d = pointDistance(q, best);
    *kind = kSnapCentre;
    auto offer = [&](Point2D p, int k) {
      // Only a strictly nearer point replaces the best so far, so the centre wins ties with
      // everything offered after it.
      if (pointDistance(q, p) < d) best = p, d = pointDistance(q, p), *kind = k;
    };
    if (std::fabs(s.sweep) < kCornerSweepLimit) {
      Point2D corner;
      arcTangentCorner(s, corner);
      offer(corner, kSnapCorner);
    }
    offer(middle, kSnapMiddle);
    // Relies on the four radial kinds following kSnapRadialRight in the same order as the
    // quadrants of radialPoint.
    for (int i = 0; i < 4; ++i) offer(radialPoint(s, i), kSnapRadialRight + i);
    return best;
  }
  if (item->kind == ItemKind::Arrow || item->kind == ItemKind::Bezier) {
    Point2D a, b;
    if (const BezierItem* curve = asBezier(item))
      a = curve->control1, b = curve->control2;
    else
      itemEnds(item, &a, &b);
    // On equal distances the second point is taken.
    const bool first = pointDistance(q, a) < pointDistance(q, b);
    const Point2D end = first ? a : b;
    *kind = item->kind == ItemKind::Bezier ? (first ? kSnapControl1 : kSnapControl2) : (first ? kSnapStart : kSnapEnd);
    Point2D middle;
    if (item->kind == ItemKind::Bezier) {
      itemMidpoint(*item, middle);
    } else {
      // A temporary line carries the arrow's shaft, straight or curved, so that itemMidpoint can
      // measure it like any other line.
      LineItem shaft;
      shaft.kind = ItemKind::Line;
      shaft.geometry = arrowSegment(*static_cast<const ArrowItem*>(item));
      itemMidpoint(shaft, middle);
    }
    if (pointDistance(q, middle) < pointDistance(q, end)) return *kind = kSnapMiddle, middle;
    return end;
  }
  if (item->kind == ItemKind::End || item->kind == ItemKind::Con || item->kind == ItemKind::Mask) return q;
  // Sections, texts, dimensions, images, file windows: the nine handles of
  // the item's frame in reading order.
  BoundingBox box;
  itemBox(item, &box);
  // A box with xmin above xmax is empty and has no handles; the point itself comes back with kind
  // kSnapNone.
  if (box.xmin > box.xmax) return q;
  Point2D best = q;
  float d = kSnapFar;
  for (int i = 0; i < 9; ++i) {
    const Point2D h = frameHandlePoint(box, i);
    // The handle kinds must be consecutive from kSnapHandle1, in the order of frameHandlePoint.
    if (pointDistance(q, h) < d) best = h, d = pointDistance(q, best), *kind = kSnapHandle1 + i;
  }
  return best;
}

// The remainder by 3 picks the column and the quotient the row, from ymax downwards. Index 5 gives
// column 2 and row 1, the middle of the right side.
Point2D frameHandlePoint(const BoundingBox& box, int index) {
  const float x = index % 3 == 0 ? box.xmin : index % 3 == 1 ? (box.xmin + box.xmax) / 2.0f : box.xmax;
  const float y = index / 3 == 0 ? box.ymax : index / 3 == 1 ? (box.ymin + box.ymax) / 2.0f : box.ymin;
  return {x, y};
}

// The bits tested are search flags (S). Kind flags (K) use some of the same values, such as 0x20
// and 0x40, with other meanings, so the two sets must not be mixed.
bool isSnapKindOn(const SnapCandidate& candidate, int flags) {
  const Item* item = candidate.item.get();
  if (!item) return false;
  switch (item->kind) {
    // A line with radius exactly 0 is switched by the arc bit; only a negative radius uses the
    // straight-line bit.
    case ItemKind::Line: return (flags & (isArc(item) || asLine(item)->geometry.radius == 0.0f ? 0x4000 : 0x8000)) != 0;
    case ItemKind::Text: return (flags & 0x80) != 0;
    case ItemKind::Arrow: return (flags & 0x20) != 0;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: return (flags & 0x40) != 0;
    case ItemKind::Con: return (flags & (asCon(item)->form > 0 ? 0x1000 : 0x2000)) != 0;
    case ItemKind::Bezier: return (flags & 0x800) != 0;
    case ItemKind::Image: return (flags & 0x10) != 0;
    case ItemKind::FileWin: return (flags & 0x20000) != 0;
    default: return false;
  }
}

// Takes the first candidate whose kind is switched on and compares it once with the next bounded
// one that is also switched on. Because the list is sorted by distance, the later one is normally
// no nearer and wins only by the near-tie rules below.
int chooseSnapItem(const SnapCandidateList& list, Point2D q, float aperture, int flags, bool* found) {
  int fallback = -1, cur = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const SnapCandidate& c = list[static_cast<size_t>(i)];
    if (c.fromHint) continue;
    // The fallback is the first item that is not a hint. While it is an extended one it gives way
    // to the next item, until the loop ends.
    if (fallback < 0 || extendedOrMarked(list[static_cast<size_t>(fallback)], flags)) fallback = i;
    if (cur < 0) {
      if (isSnapKindOn(c, flags)) cur = i;
      continue;
    }
    if (!isSnapKindOn(c, flags) || extendedOrMarked(c, flags)) continue;
    const SnapCandidate& chosen = list[static_cast<size_t>(cur)];
    const float dp = snapDistanceToItem(c.item.get(), q, kSnapAxisFull);
    const float dc = snapDistanceToItem(chosen.item.get(), q, kSnapAxisFull);
    const LineItem* curLine = asLine(chosen.item.get());
    if (chosen.item->kind == ItemKind::Con) {
      // A construction item yields to a bounded item that is less than a tenth of the aperture
      // farther away. With aperture 2 the margin is 0.2, so a line at 0.20 beats a construction
      // line at 0.05.
      if (dp - dc < 0.1f * aperture) cur = i;
    } else if (!curLine) {
    } else if (!(flags & 0x100000) && curLine->marker != 0 && dp - dc < 0.1f * aperture) {
      cur = i;
    } else if (const LineItem* line = asLine(c.item.get()); line && dp - dc < kPointTolerance) {
      // Of two lines practically equally near, the shorter wins, and with equal lengths the later
      // one. This lets a short line be picked where it lies on a longer one.
      if (line->geometry.length <= curLine->geometry.length) cur = i;
    }
    break;  // the comparison ends at the first candidate compared
  }
  *found = cur >= 0;
  // The fallback index is returned with found clear, so callers must test found before treating
  // the item as snapped.
  return cur >= 0 ? cur : fallback;
}

SnapSearchAnswer nearestEndPoint(const EngineContext* workspace, const SnapCandidateList& list, Point2D q,
                                 float aperture, int searchFlags, int kindFlags, int axisMode) {
  if (!(searchFlags & 0x400)) return {};
  Best best;
  for (const SnapCandidate& c : list) {
    const Item* item = c.item.get();
    // Arrows follow kind flag 0x40, not the ends flag 0x4. An arrow with 0x40 off is dropped by
    // the next test, since it is neither a line nor a Bezier.
    if (item->kind == ItemKind::Arrow && (kindFlags & 0x40)) {
      Point2D a, b;
      itemEnds(item, &a, &b);
      best.offer(a, q, aperture, axisMode, kSnapStart, &c);
      best.offer(b, q, aperture, axisMode, kSnapEnd, &c);
      continue;
    }
    // Midpoints are reached only past this test, so flag 0x8 has no effect without 0x4.
    if (c.fromHint || !(kindFlags & 0x4) || !(asLine(item) || asBezier(item))) continue;
    Point2D a, b;
    itemEnds(item, &a, &b);
    best.offer(a, q, aperture, axisMode, kSnapStart, &c);
    best.offer(b, q, aperture, axisMode, kSnapEnd, &c);
    if (asLine(item) && (kindFlags & 0x8)) {
      Point2D middle;
      itemMidpoint(*item, middle);
      // In an axis mode a midpoint must be more than three apertures from both ends along the
      // axis, or it could not be told from them. With aperture 1, a line over x from 0 to 10
      // offers its middle (5 > 3), one from 0 to 4 does not (2 < 3).
      const bool clear = axisMode == kSnapAxisFull ||
                         (axisDistance(middle, a, axisMode) > 3.0f * aperture &&
                          axisDistance(middle, b, axisMode) > 3.0f * aperture);
      if (clear) best.offer(middle, q, aperture, axisMode, kSnapMiddle, &c);
    }
  }
  return answerOf(workspace, best, q, axisMode, true);
}

bool preferIntersection(Point2D hit, Point2D best, const SnapCandidate* const newPair[2],
                        const SnapCandidate* const bestPair[2], int searchFlags) {
  // The rule applies only when there is a best pair and both hits coincide within the tolerance;
  // otherwise plain distance decides.
  if (!bestPair[0] || pointDistance(hit, best) > kPointTolerance) return false;
  auto bounded = [&](const SnapCandidate* c) {
    const Item* item = c->item.get();
    return item->kind != ItemKind::Con && ((searchFlags & 0x100000) || !asLine(item) || markOf(item) == 0);
  };
  // Two bounded lines count 2 and a line with a construction line counts 1, so the former replaces
  // the latter. Equal counts keep the pair found first.
  return bounded(bestPair[0]) + bounded(bestPair[1]) < bounded(newPair[0]) + bounded(newPair[1]);
}

// Tests each pair of lines and construction items once and keeps the nearest hit, with
// preferIntersection settling coincident ones. The answer's lineOwner points into the list, so the
// list must stay alive and unchanged while the answer is used.
SnapSearchAnswer nearestIntersection(const EngineContext* workspace, const SnapCandidateList& list, Point2D q,
                                     float aperture, int searchFlags, int kindFlags, int axisMode) {
  if (!(kindFlags & 0x2) || !(searchFlags & 0x200)) return {};
  Best best;
  const SnapCandidate* bestPair[2] = {nullptr, nullptr};
  auto segmentOf = [&](const SnapCandidate& c, SegmentGeom* s) {
    if (const ConItem* con = asCon(c.item.get())) return conToSegment(*con, s), true;
    *s = asLine(c.item.get())->geometry;
    // The returned flag says whether the segment is unbounded: construction items always are,
    // lines only with marker 1 and marks in use.
    return !(searchFlags & 0x100000) && markOf(c.item.get()) == 1;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    const SnapCandidate& p = list[i];
    if (!asLine(p.item.get()) && !asCon(p.item.get())) continue;
    for (size_t j = i + 1; j < list.size(); ++j) {
      const SnapCandidate& r = list[j];
      if (!asLine(r.item.get()) && !asCon(r.item.get())) continue;
      SegmentIntersection record;
      record.unboundedA = segmentOf(p, &record.segA);
      record.unboundedB = segmentOf(r, &record.segB);
      record.tolerance = kPointTolerance;
      const int n = intersectBoundedSegments(record);
      if (n < 1) continue;
      // The same pair is intersected again without the limits set above. The count and order of
      // those hits tell which of two crossings a single remaining hit is.
      SegmentIntersection open;
      open.segA = record.segA, open.segB = record.segB;
      computeSegmentIntersection(open);
      const Point2D hits[2] = {record.hitA1, record.hitA2};
      // A hit on the start of a hint's line is where the hint began.
      auto onHintStart = [&](const SnapCandidate& c, Point2D h) {
        if (!c.fromHint || c.hintText.empty()) return false;
        const Point2D s = asLine(c.item.get())->geometry.start;
        return std::fabs(h.x - s.x) <= kPointTolerance && std::fabs(h.y - s.y) <= kPointTolerance;
      };
      // Two plain straight lines cross at one point at most, so kSnapCrossing identifies it. Other
      // pairs need a side to tell two crossings apart.
      const bool straight = record.segA.radius <= 0.0f && record.segB.radius <= 0.0f && !asCon(p.item.get()) &&
                            !asCon(r.item.get()) &&
                            ((searchFlags & 0x100000) || (markOf(p.item.get()) == 0 && markOf(r.item.get()) == 0));
      const SnapCandidate* pair[2] = {&p, &r};
      for (int h = 0; h < std::min(n, 2); ++h) {
        if (onHintStart(p, hits[h]) || onHintStart(r, hits[h])) continue;
        const bool nearer = pointDistance(hits[h], q) < best.full || preferIntersection(hits[h], best.point, pair, bestPair, searchFlags);
        if (!nearer) continue;
        if (axisMode != kSnapAxisFull && axisDistance(hits[h], q, axisMode) >= aperture) continue;
        int kind = kSnapCrossing;
        if (!straight || h == 1) {
          // True for the second crossing: either the second hit in hand, or a lone hit that
          // differs from the first unlimited one.
          const bool a = h == 1 || (n == 1 && open.count == 2 &&
                                    (std::fabs(hits[0].x - open.hitA1.x) > kPointTolerance ||
                                     std::fabs(hits[0].y - open.hitA1.y) > kPointTolerance));
          const bool arc1 = record.segA.radius > 0.0f, arc2 = record.segB.radius > 0.0f;
          bool left = true;
          // Comparing the positions along the line makes the side independent of the order in
          // which the hits were reported. For a positive sweep with alongA1 = 2 and alongA2 = 8,
          // the first hit gives right and the second left; with the positions exchanged, the hit
          // at 8 is still left. When the arc is the first member the sides are the other way
          // round, so the pair's order must match the one written to the reference.
          if (!arc1 && arc2) left = (record.segB.sweep < 0.0f) == (a == (open.alongA1 > open.alongA2));
          else if (arc1 && !arc2) left = (record.segA.sweep > 0.0f) == (a == (open.alongB1 > open.alongB2));
          else if (arc1 && arc2) left = ((record.segB.sweep > 0.0f) == (record.segA.sweep > 0.0f)) == a;
          kind = left ? kSnapCrossingLeft : kSnapCrossingRight;
        }
        best.point = hits[h], best.full = pointDistance(hits[h], q), best.kind = kind;
        best.first = &p, best.second = &r;
        bestPair[0] = &p, bestPair[1] = &r;
      }
    }
  }
  SnapSearchAnswer answer = answerOf(workspace, best, q, axisMode, true);
  // The owner is the line of a mixed pair, or the nearer of two lines with a tie going to the
  // first. Two construction items have no owner.
  if (bestPair[0]) {
    const SnapCandidate *p = bestPair[0], *r = bestPair[1];
    if (p->item->kind == r->item->kind) {
      if (asLine(p->item.get()))
        answer.lineOwner = snapDistanceToItem(r->item.get(), q, 0) < snapDistanceToItem(p->item.get(), q, 0) ? r : p;
    } else {
      answer.lineOwner = asLine(r->item.get()) ? r : asLine(p->item.get()) ? p : nullptr;
    }
  }
  return answer;
}

// Offers centres first, then corners, then quadrant points, so a centre wins ties within the same
// arc.
SnapSearchAnswer nearestCentre(const EngineContext* workspace, const SnapCandidateList& list, Point2D q,
                               float aperture, bool centres, bool corners, bool quadrants, int axisMode) {
  Best best;
  for (const SnapCandidate& c : list) {
    if (!isArc(c.item.get())) continue;
    const SegmentGeom& s = asLine(c.item.get())->geometry;
    if (centres) best.offer(s.centre, q, aperture, axisMode, kSnapCentre, &c);
    if (corners && std::fabs(s.sweep) < kCornerSweepLimit) {
      Point2D corner;
      arcTangentCorner(s, corner);
      best.offer(corner, q, aperture, axisMode, kSnapCorner, &c);
    }
    if (!quadrants) continue;
    for (int i = 0; i < 4; ++i) {
      const Point2D p = radialPoint(s, i);
      // With corners off, an x search keeps only the left and right points and a y search only the
      // top and bottom ones. The others share that coordinate with the centre and would add
      // nothing. The tolerance absorbs the float error of sine and cosine.
      if (!corners && axisMode == kSnapAxisX && std::fabs(std::sin(i * kPi / 2.0f)) >= kPointTolerance) continue;
      if (!corners && axisMode == kSnapAxisY && std::fabs(std::cos(i * kPi / 2.0f)) >= kPointTolerance) continue;
      if (!isFullCircle(s)) {
        Point2D foot;
        float along = 0.0f, offset = 0.0f;
        projectPointOnSegment(p, s, foot, along, offset);
        // On an open arc a quadrant point must be more than an aperture from both ends and from
        // the middle. With length 10 and aperture 1, a point at 3 passes, while those at 0.5 and
        // 4.5 are left out.
        if (!(aperture < std::fabs(along - s.length / 2.0f) && aperture < along && along < s.length - aperture))
          continue;
      }
      best.offer(p, q, aperture, axisMode, kSnapRadialRight + i, &c);
    }
  }
  return answerOf(workspace, best, q, axisMode, false);
}

// Runs the three searches and picks by distance, with near-ties going to ends. It sets the item
// only for a crossing that has an owner; otherwise an item already in the result stays.
void chooseSnapPoint(const EngineContext* workspace, const SnapCandidateList& candidates, Point2D q, int S, int K,
                     float e, SnapResult* result, int axisMode) {
  const SnapSearchAnswer end = nearestEndPoint(workspace, candidates, q, e, S, K, axisMode);
  const SnapSearchAnswer cross = nearestIntersection(workspace, candidates, q, e, S, K, axisMode);
  const bool points = (S & 0x200) != 0;
  const SnapSearchAnswer centre =
      nearestCentre(workspace, candidates, q, e, points, false, points && (K & 0x20), axisMode);
  float B = end.full, G = cross.full, m = centre.full;
  // Ends win near-ties.
  if (end.restricted < e || centre.restricted < e) {
    // Lifting the other distance to that of the end makes the comparisons below pick the end. With
    // B = 0.103 and G = 0.100, G becomes 0.103 and B <= G holds.
    if (G < B && B - G < kPointTolerance) G = B;
    if (m < B && B - m < kPointTolerance) m = B;
  }
  const SnapSearchAnswer* chosen = nullptr;
  if (end.restricted < e && B <= G && B <= m)
    chosen = &end;
  else if (cross.restricted < e && G <= m)
    chosen = &cross;
  else if (centre.restricted < e)
    chosen = &centre;
  if (chosen) {
    result->expression = chosen->text;
    result->x = chosen->point.x, result->y = chosen->point.y;
    result->hasExpression = 1;
    result->warningKind = chosen->toolLayer;
    if (chosen == &cross && cross.lineOwner) {
      // The result gets its own copy, since the candidate belongs to the caller's list.
      result->item.reset(copyItem(cross.lineOwner->item.get()));
      result->sectionCursor = cross.lineOwner->cursor;
      result->hasItem = 1;
    }
    return;
  }
  result->warningKind = 0;
  result->expression = coordinateExpression(workspace, q);
  // Free coordinates count as found only when both flag sets allow them. Otherwise the expression
  // is still filled in, but hasExpression is 0 and x and y keep what the caller put there.
  if ((K & 0x1) && (S & 0x100)) {
    result->x = q.x, result->y = q.y;
    result->hasExpression = 1;
  } else {
    result->hasExpression = 0;
  }
}

void removeTemporaryHints(EngineView* view) {
  if (view) view->constructionLines.clear();
}

void addAlignmentHints(EngineView* view, const SectionCursor& cursor, Point2D q, float e, int S, int K) {
  if (!view) return;
  for (int axis : {kSnapAxisX, kSnapAxisY}) {
    // View flag 0x200 switches off the x alignment and 0x400 the y alignment.
    if (view->snapFlags & (axis == kSnapAxisX ? 0x200 : 0x400)) continue;
    SnapCandidateList candidates = collectSnapCandidates(view, q, e, cursor, nullptr, S, false, axis);
    SnapResult r;
    // A quarter of the aperture is tried first so that a close alignment beats a looser one that
    // is nearer in full distance. Only if that finds nothing is the whole aperture used, on the
    // same candidates.
    chooseSnapPoint(cursor.workspace, candidates, q, S, K, e / 4.0f, &r, axis);
    if (!r.hasExpression || r.expression.rfind("COORD(", 0) == 0) {
      r = SnapResult{};
      chooseSnapPoint(cursor.workspace, candidates, q, S, K, e, &r, axis);
    }
    // An expression starting with COORD( is only the pointer's own coordinates, which line up with
    // nothing.
    if (!r.hasExpression || r.expression.rfind("COORD(", 0) == 0) continue;
    ConstructionMark mark;
    // The mark runs from the pointer's aligned position to the snap point. For q = (10.1, 4) and a
    // snap at (10, 20) in x it goes from (10, 4) to (10, 20), a vertical line.
    mark.first = axis == kSnapAxisX ? Point2D{r.x, q.y} : Point2D{q.x, r.y};
    mark.second = Point2D{r.x, r.y};
    mark.text = (axis == kSnapAxisX ? "CONX(" : "CONY(") + r.expression + ")";
    if (mark.text.size() > kSnapExpressionLimit) mark.text.resize(kSnapExpressionLimit);
    view->constructionLines.push_back(std::move(mark));
  }
}

// Determines the item first and the point second, because a chosen crossing replaces the item with
// its own line. The coordinates start as the pointer's, so they are valid even when nothing is
// found.
SnapResult snapPoint(EngineView* view, const SectionCursor& cursor, Point2D q, float e, int S, int K) {
  SnapResult result;
  result.x = q.x, result.y = q.y;
  result.sectionCursor.workspace = cursor.workspace;
  removeTemporaryHints(view);
  SnapCandidateList hints = hintCandidates(view);
  SnapCandidateList candidates = collectSnapCandidates(view, q, e, cursor, &hints, S, false, kSnapAxisFull);
  bool found = false;
  // Flag 0x10000 replaces the whole flag set with the straight-line bit, so no other kind can be
  // chosen, whatever else is set.
  const int chosen = chooseSnapItem(candidates, q, e, (S & 0x10000) ? 0x8000 : S, &found);
  // The fallback item is not reported: without found the result carries no item from this step.
  if (chosen >= 0 && found) {
    const SnapCandidate& c = candidates[static_cast<size_t>(chosen)];
    result.hasItem = 1;
    result.itemReference = writeCandidateReference(c, false);
    // Copied because the candidates are destroyed when the function returns.
    result.item.reset(copyItem(c.item.get()));
    result.sectionCursor = c.cursor;
  }
  chooseSnapPoint(cursor.workspace, candidates, q, S, K, e, &result, kSnapAxisFull);
  // Both view bits are required. The hints go into the view and leave this result unchanged.
  if (view && (view->snapFlags & 0x100) && (view->snapFlags & 0x1) &&
      (!result.hasExpression || result.expression.rfind("COORD(", 0) == 0))
    addAlignmentHints(view, cursor, q, e, S, K);
  return result;
}

}  // namespace engine
