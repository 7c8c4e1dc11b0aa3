/*
 * Tidies singly linked item lists: neighbours are fused, short pieces dropped, two lists closed
 * into a loop, arcs cut into chords, and the item nearest a point looked up. The merges rest on
 * three small measurements: the tangents at a joint, the point half way along a pair, and the
 * distance from a point to a segment's unbounded line or circle. An item that goes is unlinked
 * before it is freed, so the rest of the list stays reachable. joinListsIntoLoop repairs its two
 * joints on the true arcs first and cuts the copy's arcs only afterwards.
 */
#include "fold/outlines/list_cleanup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::Point2D;
using engine::SegmentGeom;

// As a dot product of unit tangents, 0.98 allows a turn of about 11.5 degrees at the joint; the
// 0.97 below allows about 14.
constexpr float kMergeDot = 0.98f;
constexpr float kLooseMergeDot = 0.97f;
constexpr int16_t kCrease = 2;
constexpr float kArcPieceAngle = 0.0872665f;  // 5 degrees

engine::LineItem* lineOf(engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}

// Should the call leave t unset, the result is the zero vector, whose dot product of 0 fails the
// merge limits.
Point2D tangentAt(const SegmentGeom& s, Point2D p) {
  Point2D t{};
  engine::segmentTangentAt(s, p, t);
  return t;
}

Point2D pointAt(const SegmentGeom& s, float d) {
  Point2D p = s.start;
  engine::pointAtDistanceOnSegment(s, d, p);
  return p;
}

// How far the point lies from the segment's line or circle.
float offLine(const SegmentGeom& s, Point2D p) {
  // The foot is not clamped to the segment, so a point past an end but on the same line measures
  // zero. nearestStraightRun relies on this for a neighbour's far end.
  Point2D foot{};
  float along = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(p, s, foot, along, offset);
  return engine::hypotLength(foot - p);
}

// The point at half the combined length of the pair.
Point2D pairMiddle(const SegmentGeom& p, const SegmentGeom& q) {
  // With lengths 2 and 6 the half is 4, so the point lies 2 into the second segment.
  const float half = (p.length + q.length) / 2.0f;
  return p.length >= half ? pointAt(p, half) : pointAt(q, half - p.length);
}

// Drops the item after p and links p to the one after it.
void dropNext(engine::Item* p) {
  // Needs a successor: p->next is read without a test. The link of q is cleared before freeing
  // because the rest of the list now belongs to p.
  engine::Item* q = p->next;
  p->next = q->next;
  q->next = nullptr;
  engine::freeItem(&q);
}

void setGeometry(engine::LineItem* line, const SegmentGeom& g) {
  line->geometry = g;
  engine::flattenArcItem(line);
}

// Moves the end of a and the start of b to their crossing within the
// reach; false when they do not cross there.
bool meetAtCrossing(engine::LineItem* a, engine::LineItem* b, float reach) {
  engine::SegmentIntersection record;
  Point2D h1{}, h2{};
  const int count = engine::intersectSegmentsInto(record, a->geometry, b->geometry, reach, h1, h2);
  // Without a hit both lines keep their ends, so the caller still finds the original gap and can
  // bridge it.
  if (count <= 0) return false;
  bool second = false;
  const Point2D at = count == 2 ? pickNearerHit(record, a->geometry, b->geometry, &second) : h1;
  engine::moveItemEnd(engine::kMoveEnd, at, *a);
  engine::moveItemEnd(engine::kMoveStart, at, *b);
  return true;
}

// Starts from a copy so that the new line has the other attributes of its neighbour; only link,
// geometry and type are replaced.
engine::LineItem* cutLine(const engine::LineItem& like, Point2D p, Point2D q) {
  auto* line = static_cast<engine::LineItem*>(engine::copyItem(&like));
  line->next = nullptr;
  engine::segmentFromPoints(p, q, &line->geometry);
  line->typeCode = 1;
  return line;
}

engine::LineItem* lastLine(engine::Item* list) {
  engine::LineItem* last = nullptr;
  for (engine::Item* i = list; i; i = i->next)
    if (engine::LineItem* l = lineOf(i)) last = l;
  return last;
}

}  // namespace

void mergeContinuingPairs(float creaseProfile, engine::Item* list, bool all) {
  for (engine::Item* item = list; item; item = item->next) {
    // After a merge the same item is tried again with its new successor, so a run of short
    // continuing pieces can collapse into one item. Each break moves on to the next item.
    while (engine::LineItem* p = lineOf(item)) {
      engine::LineItem* q = lineOf(p->next);
      if (!q || q->typeCode != p->typeCode) break;
      const SegmentGeom& a = p->geometry;
      const SegmentGeom& b = q->geometry;
      // With a profile value of 3, two creases of 1.5 or longer stay apart, while one of 1.4 may
      // still merge into one of 10.
      if ((p->typeCode == kCrease || all) && a.length >= creaseProfile / 2.0f && b.length >= creaseProfile / 2.0f)
        break;
      const Point2D ta = tangentAt(a, a.end), tb = tangentAt(b, b.start);
      if (dot(ta, tb) <= kMergeDot) break;
      SegmentGeom merged;
      // When both pieces are within the point tolerance, their three points are too close together
      // to define an arc, so a straight segment replaces them without the fit test.
      if (a.length > kPointTolerance || b.length > kPointTolerance) {
        engine::arcThroughThreePoints(a.start, pairMiddle(a, b), b.end, merged);
        if (offLine(merged, a.end) > kPointTolerance) break;
      } else {
        engine::segmentFromPoints(a.start, b.end, &merged);
      }
      setGeometry(p, merged);
      dropNext(p);
    }
  }
}

// Unlike mergeContinuingPairs, an item takes in at most one successor per call, and there is no
// length limit for creases.
void mergeIntoArcs(engine::Item* list) {
  for (engine::Item* item = list; item; item = item->next) {
    engine::LineItem* p = lineOf(item);
    engine::LineItem* q = p ? lineOf(p->next) : nullptr;
    if (!q || q->typeCode != p->typeCode) continue;
    const SegmentGeom& a = p->geometry;
    const SegmentGeom& b = q->geometry;
    if (!engine::pointsCoincide(a.end, b.start)) continue;
    const Point2D ta = tangentAt(a, a.end), tb = tangentAt(b, b.start);
    if (dot(ta, tb) <= kLooseMergeDot) continue;
    SegmentGeom arc;
    engine::arcThroughThreePoints(a.start, pairMiddle(a, b), b.end, arc);
    // For lengths 2 and 8 the allowance is 0.05 x 2 + 0.005 = 0.105, so the shorter piece decides
    // how far the arc may stray.
    const float fit = 0.05f * std::min(a.length, b.length) + kPointTolerance;
    if (offLine(arc, pointAt(a, a.length / 2.0f)) >= fit || offLine(arc, a.end) >= fit ||
        offLine(arc, pointAt(b, b.length / 2.0f)) >= fit)
      continue;
    setGeometry(p, arc);
    dropNext(p);
  }
}

void removeShortItems(float minLength, engine::Item** list) {
  bool removed = false;
  for (engine::Item* item = *list; item && item->next;) {
    engine::LineItem* next = lineOf(item->next);
    // Testing next->next protects the last item, and starting from the successor protects the
    // first, so the head pointer stays the same.
    if (next && next->geometry.length < minLength && next->next) {
      dropNext(item);
      removed = true;
      item = item->next;
    } else {
      item = item->next;
    }
  }
  // Gaps in a list that lost nothing are left alone. Once something was removed, the pass below
  // looks at all neighbouring lines and also closes gaps that were there before.
  if (!removed) return;
  for (engine::Item* item = *list; item && item->next; item = item->next) {
    engine::LineItem* a = lineOf(item);
    engine::LineItem* b = lineOf(item->next);
    if (!a || !b || engine::pointsCoincide(a->geometry.end, b->geometry.start)) continue;
    Point2D hits[2];
    if (engine::intersectSegmentsBounded(a->geometry, b->geometry, 2.0f * minLength, hits) > 0) {
      engine::moveItemEnd(engine::kMoveEnd, hits[0], *a);
      engine::moveItemEnd(engine::kMoveStart, hits[0], *b);
    } else {
      engine::moveItemEnd(engine::kMoveStart, a->geometry.end, *b);
    }
  }
}

void joinListsIntoLoop(bool reverse, const engine::Item* list, engine::Item** target) {
  engine::Item* copy = engine::copyItemList(list);
  if (!copy) return;
  if (reverse) engine::reverseItemList(&copy);
  // The end lines of both lists are looked up before either joint changes. With an empty target t1
  // and t0 are null, both joints are skipped and the copy simply becomes the target.
  engine::LineItem* t1 = lastLine(*target);
  engine::LineItem* c1 = lineOf(copy);
  engine::LineItem* c2 = lastLine(copy);
  engine::LineItem* t0 = lineOf(*target);
  // Lengths 10 and 6 give a reach of 4. Only when the two lines have no crossing within it does a
  // straight line fill the gap.
  if (t1 && c1 && !engine::pointsCoincide(t1->geometry.end, c1->geometry.start) &&
      !meetAtCrossing(t1, c1, (t1->geometry.length + c1->geometry.length) * 0.25f)) {
    engine::LineItem* bridge = cutLine(*t1, t1->geometry.end, c1->geometry.start);
    bridge->next = t1->next;
    t1->next = bridge;
  }
  if (t0 && c2 && !engine::pointsCoincide(c2->geometry.end, t0->geometry.start) &&
      !meetAtCrossing(c2, t0, (c2->geometry.length + t0->geometry.length) * 0.25f)) {
    // This line closes the loop from the copy's end back to the target's start, so it goes in
    // front of the target's head and the head pointer moves to it.
    engine::LineItem* bridge = cutLine(*c2, c2->geometry.end, t0->geometry.start);
    bridge->next = *target;
    *target = bridge;
  }
  // Comes after the joints so that crossings are found on the real arcs and the chords are cut
  // from the moved ends. Arcs already in the target stay arcs.
  tessellateArcs(&copy);
  engine::appendItemChain(copy, target);
}

engine::Point2D pickNearerHit(const engine::SegmentIntersection& record, const SegmentGeom& first,
                              const SegmentGeom& second, bool* secondHit) {
  auto outside = [](const SegmentGeom& s, float t) {
    // Gives how far t lies beyond the nearer end. For length 10, t = 12 gives 7 - 5 = 2, t = -3
    // gives 8 - 5 = 3, and t = 4 gives a negative value that is set to 0.
    float d = std::fabs(t - s.length / 2.0f) - s.length / 2.0f;
    if (d < 0.0f) d = 0.0f;
    if (s.radius > 0.0f && d > s.radius) d *= 1.5f;
    return d;
  };
  const float d1 = outside(first, record.alongA1) + outside(second, record.alongB1);
  const float d2 = outside(first, record.alongA2) + outside(second, record.alongB2);
  const bool takeSecond = record.count == 2 && d2 < d1;
  if (secondHit) *secondHit = takeSecond;
  return takeSecond ? record.hitA2 : record.hitA1;
}

// Once a nearest line is found, the output holds its geometry even if the answer is false, so
// callers have to check the result before treating it as a full run.
bool nearestStraightRun(engine::EngineContext* workspace, const engine::Item* list, engine::Point2D point,
                        SegmentGeom* out) {
  constexpr float kEndReach = 3.0f;
  Point2D near{};
  float along = 0.0f;
  const engine::Item* item = engine::nearestItemInList(list, point, &near, &along);
  const engine::LineItem* line = item && item->kind == engine::ItemKind::Line
                                     ? static_cast<const engine::LineItem*>(item)
                                     : nullptr;
  if (!line) return false;
  *out = line->geometry;
  float d = 0.0f, off = 0.0f;
  Point2D foot{};
  engine::projectPointOnSegment(point, line->geometry, foot, d, off);
  const bool towardsEnd = d > line->geometry.length / 2.0f;
  const Point2D end = towardsEnd ? line->geometry.end : line->geometry.start;
  if (engine::hypotLength(point - end) > kEndReach) return true;
  const engine::Item* neighbour = nullptr;
  if (towardsEnd) {
    neighbour = item->next ? item->next : list;
  } else {
    // The list has no back links, so the predecessor is searched for from the head. The first item
    // has none, and the last item of the list stands in for it.
    for (const engine::Item* i = list; i; i = i->next)
      if (i->next == item) neighbour = i;
    if (!neighbour)
      for (neighbour = list; neighbour && neighbour->next; neighbour = neighbour->next) {
      }
  }
  const engine::LineItem* n = neighbour && neighbour->kind == engine::ItemKind::Line
                                  ? static_cast<const engine::LineItem*>(neighbour)
                                  : nullptr;
  // In a list of one item the wrap leads back to the item itself, which cannot extend its own run.
  if (!n || n == line) return false;
  const int16_t base = engine::itemBaseLineType(workspace, n);
  if (base != 2 && base != 5 && base != 6) return false;
  const Point2D far = towardsEnd ? n->geometry.end : n->geometry.start;
  if (offLine(line->geometry, far) > kPointTolerance) return false;
  if (towardsEnd)
    engine::segmentFromPoints(out->start, far, out);
  else
    engine::segmentFromPoints(far, out->end, out);
  return true;
}

const engine::Item* nearestPointAlongList(const engine::Item* list, engine::Point2D point, engine::Point2D* nearest,
                                          float* along) {
  const engine::Item* best = nullptr;
  float bestDistance = 0.0f;
  float before = 0.0f;
  for (const engine::Item* i = list; i; i = i->next) {
    const engine::LineItem* l = i->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(i) : nullptr;
    if (!l) continue;
    const SegmentGeom& g = l->geometry;
    Point2D foot{};
    float d = 0.0f, off = 0.0f;
    engine::projectPointOnSegment(point, g, foot, d, off);
    Point2D onItem = foot;
    if (d < 0.0f) onItem = g.start;
    if (d > g.length) onItem = g.end;
    const float dist = engine::hypotLength(point - onItem);
    // The strict comparison keeps the earlier of two equally near items, such as at a shared
    // corner.
    if (!best || dist < bestDistance) {
      best = i;
      bestDistance = dist;
      if (nearest) *nearest = onItem;
      // Uses the unclamped d, so the value can overrun the item: after an item of 4, a foot at 7
      // on an item of 6 gives 11, although the nearest point is that item's end at 10.
      if (along) *along = before + d;
    }
    before += g.length;
  }
  return best;
}

void tessellateArcs(engine::Item** list) {
  for (engine::Item** slot = list; *slot;) {
    engine::LineItem* arc = lineOf(*slot);
    // A negative radius marks a straight segment, which is passed over.
    if (!arc || arc->geometry.radius < 0.0f) {
      slot = &(*slot)->next;
      continue;
    }
    const SegmentGeom g = arc->geometry;
    // A sweep of 12 degrees gives 12 / 5 = 2.4, rounded up to 3 pieces of 4 degrees. The absolute
    // value covers both directions, and the minimum of 1 covers a zero sweep.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(g.sweep) / kArcPieceAngle)));
    engine::Item* after = arc->next;
    Point2D from = g.start;
    engine::Item* first = nullptr;
    engine::Item** tail = &first;
    for (int k = 1; k <= pieces; ++k) {
      // The last chord takes the stored end point instead of a computed one, so the joint with the
      // next item does not shift by rounding.
      const Point2D to = k < pieces ? pointAt(g, g.length * static_cast<float>(k) / pieces) : g.end;
      auto* piece = static_cast<engine::LineItem*>(engine::copyItem(arc));
      piece->next = nullptr;
      engine::segmentFromPoints(from, to, &piece->geometry);
      *tail = piece;
      tail = &piece->next;
      from = to;
    }
    *tail = after;
    engine::Item* old = *slot;
    old->next = nullptr;
    engine::freeItem(&old);
    *slot = first;
    // Continues behind the new chords, at the link that holds the old successor.
    slot = tail;
  }
}

void cleanOverlapsAndCrossings(engine::SelfOverlapCheck check, float tolerance, engine::Item** list) {
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(list, 0, &tree);
  if (!tree) return;
  (void)engine::runSelfOverlapCheck(check, tree, tolerance);
  // The tree's items are copied out before the tree is freed, since they go with it. The result of
  // the check is not used: the list is rebuilt either way.
  engine::Item* linked = nullptr;
  engine::collectItemNodes(tree, &linked);
  *list = engine::copyItemList(linked);
  engine::freeItemTree(&tree);
}

}  // namespace fold
