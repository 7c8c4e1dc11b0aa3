/*
 * Finds where a probe, a bounded line or arc or an unbounded Con, meets the items around it. One
 * shared cache holds copies of the candidates: setPathCandidateSource names the section and
 * filter, loadPathCandidates fills the cache for a probe, and rayPathCrossings then tests the
 * probe against what is cached, so they have to run in that order. Each pair is solved in one work
 * record, from shared ends through true intersections to ends that merely touch, giving at most
 * two hits. The hits point into the cache and last only until it is reloaded or released.
 */
#include "engine/design_geometry/probe_crossings.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/walks/item_walk.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kWindowGrowth = 4.0f;
constexpr float kTwoPi = 6.2831855f;

PathCandidateCache cache;

// Direction counts: the same segment run backwards does not match. Arcs also compare sweeps,
// because equal ends and radius still leave more than one possible arc.
bool sameSegment(const SegmentGeom& a, const SegmentGeom& b) {
  if (!pointsCoincide(a.start, b.start) || !pointsCoincide(a.end, b.end)) return false;
  if (std::fabs(a.radius - b.radius) >= kTol) return false;
  return isStraight(a) || std::fabs(a.sweep - b.sweep) < 1e-5f;
}

float alongOn(const SegmentGeom& g, Point2D p, float* offset = nullptr) {
  Point2D foot;
  float along = 0.0f, off = 0.0f;
  projectPointOnSegment(p, g, foot, along, off);
  if (offset) *offset = off;
  return along;
}

// An unbounded operand as a bounded one reaching far enough: a straight line
// stretched both ways by the reach, an arc as its full circle.
SegmentGeom stretched(const SegmentGeom& g, float reach) {
  // The circle begins and ends at the arc's start and keeps its turning direction.
  if (!isStraight(g)) {
    SegmentGeom circle = g;
    circle.end = g.start;
    circle.sweep = g.sweep >= 0 ? kTwoPi : -kTwoPi;
    circle.length = kTwoPi * g.radius;
    return circle;
  }
  // The floor keeps the division finite for a segment of almost no length.
  const float length = std::max(g.length, kTol);
  const Point2D d{(g.end.x - g.start.x) / length, (g.end.y - g.start.y) / length};
  return straightSegment(Point2D{g.start.x - d.x * reach, g.start.y - d.y * reach},
                         Point2D{g.start.x + d.x * reach, g.start.y + d.y * reach});
}

// Along values are measured on the original operands, not the stretched ones, so on an unbounded
// operand they may be negative or exceed its length. A third hit is ignored.
void addHit(ProbeIntersection& w, Point2D p) {
  if (w.count >= 2) return;
  w.hitA[w.count] = p;
  w.hitB[w.count] = p;
  w.alongA[w.count] = alongOn(w.segA, p);
  w.alongB[w.count] = alongOn(w.segB, p);
  ++w.count;
}

void boundedHits(ProbeIntersection& w) {
  // No point of a bounded operand is farther from the other's start than the distance between the
  // starts plus its own length. With starts 10 apart and lengths 2 and 3 the reach is 16.
  const float reach = pointDistance(w.segA.start, w.segB.start) + w.segA.length + w.segB.length + 1.0f;
  const SegmentGeom a = w.unboundedA ? stretched(w.segA, reach) : w.segA;
  const SegmentGeom b = w.unboundedB ? stretched(w.segB, reach) : w.segB;
  Point2D hits[2];
  const int count = intersectSegmentsBounded(a, b, w.tolerance, hits);
  for (int k = 0; k < count; ++k) addHit(w, hits[k]);
}

bool segmentNearBox(const SegmentGeom& g, const BoundingBox& box, float margin) {
  // An empty box means no restriction, not that nothing is near.
  if (isBoxEmpty(box)) return true;
  BoundingBox own;
  segmentBox(g, &own);
  return own.xmin <= box.xmax + margin && own.xmax >= box.xmin - margin && own.ymin <= box.ymax + margin &&
         own.ymax >= box.ymin - margin;
}

// End points of the bounded operands lying on the other segment become the
// hits: the first and the last along the probe, one when they coincide.
void touchPoints(ProbeIntersection& w) {
  struct Candidate {
    Point2D a, b;
    float alongA, alongB;
  };
  // Hits already found compete with the end points. For a probe of length 10 and a collinear
  // segment covering 3 to 6 of it, the outermost candidates are 3 and 6, and these become the two
  // hits.
  std::vector<Candidate> candidates;
  for (int k = 0; k < w.count; ++k) candidates.push_back({w.hitA[k], w.hitB[k], w.alongA[k], w.alongB[k]});
  auto consider = [&](Point2D p, const SegmentGeom& other, bool onA) {
    float offset = 0.0f;
    const float along = alongOn(other, p, &offset);
    if (std::fabs(offset) >= w.tolerance || along < -w.tolerance || along > other.length + w.tolerance) return;
    Point2D foot;
    float a2 = 0.0f, o2 = 0.0f;
    projectPointOnSegment(p, other, foot, a2, o2);
    if (onA) candidates.push_back({foot, p, along, alongOn(w.segB, p)});  // an end of B on A
    else candidates.push_back({p, foot, alongOn(w.segA, p), along});      // an end of A on B
  };
  if (!w.unboundedB) {
    consider(w.segB.start, w.segA, true);
    consider(w.segB.end, w.segA, true);
  }
  if (!w.unboundedA) {
    consider(w.segA.start, w.segB, false);
    consider(w.segA.end, w.segB, false);
  }
  if (candidates.empty()) return;
  // The sort is stable, so among equal positions an intersection found earlier stays ahead of an
  // end point.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.alongA < y.alongA; });
  const Candidate& first = candidates.front();
  const Candidate& last = candidates.back();
  w.count = 0;
  auto put = [&](const Candidate& c) {
    w.hitA[w.count] = c.a;
    w.hitB[w.count] = c.b;
    w.alongA[w.count] = c.alongA;
    w.alongB[w.count] = c.alongB;
    ++w.count;
  };
  put(first);
  // A second hit is kept only when it differs from the first along both segments; candidates
  // between the two are dropped.
  if (&first != &last && !(std::fabs(first.alongA - last.alongA) < w.tolerance ||
                           std::fabs(first.alongB - last.alongB) < w.tolerance))
    put(last);
}

// An along value outside 0..length goes to the nearer end, the point with it.
void clampHit(const SegmentGeom& g, float& along, Point2D& point) {
  // End points are accepted up to the tolerance outside a segment; this brings both the value and
  // the point back onto it.
  if (along < 0.0f) {
    along = 0.0f;
    point = g.start;
  } else if (along > g.length) {
    along = g.length;
    point = g.end;
  }
}

void clampHits(ProbeIntersection& w) {
  for (int k = 0; k < w.count; ++k) {
    if (!w.unboundedA) clampHit(w.segA, w.alongA[k], w.hitA[k]);
    if (!w.unboundedB) clampHit(w.segB, w.alongB[k], w.hitB[k]);
  }
}

bool itemBoxMeets(const Item* item, const BoundingBox& window) {
  BoundingBox box;
  itemBoxOf(nullptr, item, false, &box);
  return !(box.xmax < window.xmin || box.xmin > window.xmax || box.ymax < window.ymin || box.ymin > window.ymax);
}

}  // namespace

PathCandidateCache& pathCandidateCache() { return cache; }

// The old candidates belong to the previous section, so they go first. The filter is kept by
// pointer and must outlive every load made with it.
void setPathCandidateSource(const SectionCursor& cursor, const ItemFilter* filter) {
  releasePathCandidates();
  cache.cursor = cursor;
  cache.filter = filter;
  cache.bezierGroup = 0;
  cache.followedBezier = 0;
}

void releasePathCandidates() {
  freeItemList(&cache.items);
  // The window is emptied with the list so that no later probe is taken as covered by it.
  cache.window = BoundingBox{};
}

BoundingBox loadPathCandidates(const Item& probe, float margin) {
  BoundingBox grown;
  const bool construction = probe.kind == ItemKind::Con;
  if (!construction) {
    BoundingBox own;
    itemBoxOf(nullptr, &probe, false, &own);
    growBox(own, margin, &grown);
    const BoundingBox& w = cache.window;
    // Reuse needs items as well as a covering window, so an area that held no candidates is walked
    // again each time.
    if (cache.items && !isBoxEmpty(w) && grown.xmin >= w.xmin && grown.xmax <= w.xmax && grown.ymin >= w.ymin &&
        grown.ymax <= w.ymax)
      return grown;
  }
  freeItemList(&cache.items);
  BoundingBox window;
  if (construction) {
    // The probe reaches across everything: the whole section is taken.
    cache.window = BoundingBox{};
  } else {
    growBox(grown, kWindowGrowth, &window);
    cache.window = window;
  }
  if (!cache.cursor.section) return grown;
  ItemWalk* walk = nullptr;
  const Transform2D t = cache.cursor.hasTransform ? cache.cursor.transform : identityTransform();
  startItemWalk(cache.cursor, nullptr, kTol, cache.filter, false, t, true, &walk);
  // A status left by starting the walk is dropped; if no walk was started, the list simply stays
  // empty.
  engineStatus().statusCode.clear();
  // Each yielded item is owned here: it goes into the cache or is freed.
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    const bool inside = construction || itemBoxMeets(item, window);
    if (inside && item->kind == ItemKind::Line && asLine(item)->geometry.length > kTol) {
      item->number = 0;
      prependItem(&cache.items, item);
    } else if (inside && item->kind == ItemKind::Con) {
      item->number = 0;
      prependItem(&cache.items, item);
    } else if (inside && item->kind == ItemKind::Bezier) {
      // All pieces of one Bezier share a number above 0, while lines and Cons carry 0. The
      // numbering runs on across reloads and restarts when the source is set.
      const int16_t group = ++cache.bezierGroup;
      approximateBeziersTol(nullptr, kBezierToleranceFixed, kBezierArcTolerance, &item);
      engineStatus().statusCode.clear();
      for (Item* piece = item; piece; piece = piece->next) piece->number = group;
      // The existing list is hung behind the new pieces before the head moves to them; the other
      // way round it would be lost.
      appendItemChain(cache.items, &item);
      cache.items = item;
    } else {
      freeItem(&item);
    }
  }
  if (walk) endItemWalk(&walk);
  return grown;
}

// The flag is only ever cleared, so the caller sets it first. It goes when B's far end lies ahead
// of A's direction at the junction: A from (0,0) to (10,0) and a far end at (12,5) give 20, while
// (8,3) gives -20 and keeps it. A sweep of 2.45 or more keeps it too, as the chord then says
// little about where the arc sets off.
void clearFoldBackFlag(const SegmentGeom& a, const SegmentGeom& b, bool aStart, bool bEnd, bool& foldBack) {
  if (!isStraight(b) && std::fabs(b.sweep) >= 2.45f) return;
  const Point2D j = aStart ? a.start : a.end;
  const Point2D other = aStart ? a.end : a.start;
  const Point2D p = bEnd ? b.end : b.start;
  const float dot = (j.x - other.x) * (p.x - j.x) + (j.y - other.y) * (p.y - j.y);
  if (dot > 0.0f) foldBack = false;
}

// The caller provides segA and unboundedA; the other fields used are rewritten here, so one record
// can serve a whole loop. Items other than lines and Cons give no hits.
void intersectProbeWithItem(ProbeIntersection& work, bool pairedBridge, float tolerance, const BoundingBox& box,
                            const Item& item) {
  (void)pairedBridge;
  work.count = 0;
  work.tolerance = tolerance;
  if (const LineItem* line = asLine(&item)) {
    work.segB = line->geometry;
    work.unboundedB = false;
    if (!work.unboundedA && sameSegment(work.segA, work.segB)) {
      work.count = 2;
      work.hitA[0] = work.hitB[0] = work.segA.start;
      work.hitA[1] = work.hitB[1] = work.segA.end;
      work.alongA[0] = work.alongB[0] = 0.0f;
      work.alongA[1] = work.segA.length;
      work.alongB[1] = work.segB.length;
      return;
    }
  } else if (const ConItem* con = asCon(&item)) {
    conToSegment(*con, &work.segB);
    work.unboundedB = true;
  } else {
    return;
  }
  if (work.segA.length < kTol || work.segB.length < kTol) return;
  // Two straight segments cross at most once; as soon as one is an arc there may be two crossings.
  const int most = isStraight(work.segA) && isStraight(work.segB) ? 1 : 2;
  if (work.unboundedA || work.unboundedB) {
    boundedHits(work);
  } else {
    // Shared end points first.
    const SegmentGeom& a = work.segA;
    const SegmentGeom& b = work.segB;
    struct Shared {
      Point2D bPoint, aPoint;
      float alongA, alongB;
    };
    // The probe's end is tried before its start, and the first match wins.
    const Shared order[4] = {{b.start, a.end, a.length, 0.0f},
                             {b.end, a.end, a.length, b.length},
                             {b.start, a.start, 0.0f, 0.0f},
                             {b.end, a.start, 0.0f, b.length}};
    for (const Shared& s : order) {
      if (!pointsCoincide(s.bPoint, s.aPoint)) continue;
      if (most == 2) {
        // An arc folding back over the junction: no shared-end shortcut.
        bool foldBack = true;
        // A junction at along 0 of B passes true, which selects B's end, the point away from the
        // junction.
        clearFoldBackFlag(a, b, s.alongA == 0.0f, s.alongB == 0.0f, foldBack);
        if (foldBack) break;
      }
      work.count = 1;
      work.hitA[0] = s.aPoint;
      work.hitB[0] = s.bPoint;
      work.alongA[0] = s.alongA;
      work.alongB[0] = s.alongB;
      break;
    }
    // With a probe from (0,0) to (4,0) and an item from (0,0) to (10,0), the hit moves from the
    // shared start to (4,0), at 4 along both. An item leaving the other way has a negative along
    // value and keeps the shared start.
    if (work.count == 1 && most == 1 && pointsCoincide(a.start, b.start) && b.length > a.length &&
        std::fabs(a.radius - b.radius) < kTol) {
      // Collinear overlap from a shared start: the hit is the probe's end.
      float offset = 0.0f;
      const float along = alongOn(b, a.end, &offset);
      if (std::fabs(offset) < kTol && along > kTol) {
        work.hitA[0] = work.hitB[0] = a.end;
        work.alongA[0] = a.length;
        work.alongB[0] = along;
        return;
      }
    }
    if (work.count < most) {
      // The box spares only the full intersection; shared ends and touching ends are looked for
      // regardless.
      if (segmentNearBox(b, box, tolerance)) {
        const int shared = work.count;
        if (shared == 0) boundedHits(work);
        else {
          // The search runs in a copy with an empty count, so finding the shared point again does
          // not use up the one free slot.
          ProbeIntersection more = work;
          more.count = 0;
          boundedHits(more);
          for (int k = 0; k < more.count; ++k)
            if (!pointsCoincide(more.hitA[k], work.hitA[0])) addHit(work, more.hitA[k]);
        }
      }
    }
  }
  if (work.count < most || (most == 2 && !work.unboundedA && !work.unboundedB)) touchPoints(work);
  if (work.count == 2 && std::fabs(work.alongA[0] - work.alongA[1]) < tolerance) {
    // Of two hits that coincide along the probe, the one inside both segments is preferred. This
    // needs the raw along values, so clamping has to wait until after it.
    const bool firstOutside = work.alongA[0] < -kTol || work.alongA[0] > work.segA.length + kTol ||
                              work.alongB[0] < -kTol || work.alongB[0] > work.segB.length + kTol;
    if (firstOutside) {
      work.hitA[0] = work.hitA[1];
      work.hitB[0] = work.hitB[1];
      work.alongA[0] = work.alongA[1];
      work.alongB[0] = work.alongB[1];
    }
    work.count = 1;
  }
  clampHits(work);
}

// Only the cache is searched, so it must already be loaded for this probe. On equal distances the
// item met first stays the nearest.
ProbeCrossings rayPathCrossings(const Item& probe, const BoundingBox& box, float tolerance) {
  ProbeCrossings out;
  ProbeIntersection work;
  bool paired = false;
  if (const LineItem* line = asLine(&probe)) {
    work.segA = line->geometry;
    work.unboundedA = false;
    paired = line->typeCode == 32767;
  } else if (const ConItem* con = asCon(&probe)) {
    conToSegment(*con, &work.segA);
    work.unboundedA = true;
  } else {
    return out;
  }
  for (const Item* item = cache.items; item; item = item->next) {
    intersectProbeWithItem(work, paired, tolerance, box, *item);
    for (int k = 0; k < work.count; ++k) {
      const ProbeHit hit{work.hitA[k], work.hitB[k], work.alongA[k], work.alongB[k], item};
      out.hits.push_back(hit);
      if (hit.alongProbe < out.bestDistance) {
        out.bestDistance = hit.alongProbe;
        out.nearest = hit;
      }
    }
  }
  // A miss is flagged only while followedBezier is above 0; otherwise the empty hit list is the
  // only sign of it.
  out.noHit = cache.followedBezier > 0 && out.hits.empty();
  return out;
}

}  // namespace engine
