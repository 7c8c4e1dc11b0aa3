/*
 * Cuts the lines of item lists into smaller pieces and puts lists of items, chains and area
 * records in order. The cuts rest on one step that shortens an item and links a copy holding the
 * remainder right behind it; loops that cut while walking count on that position to step over the
 * new pieces. Chains are cut by relinking instead, at corners and where two of them cross.
 * Ordering along a segment or list compares distances along it, and clipping to a reference line
 * ends with such an ordering.
 */
#include "fold/outlines/item_splitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/boxes.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::Point2D;
using engine::SegmentGeom;

constexpr int16_t kSlotLine = 105;
constexpr int16_t kPerforationLine = 103;
constexpr int kLeastPerforations = 30;
constexpr int kTickEvery = 8;

engine::LineItem* lineOf(engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}
const engine::LineItem* lineOf(const engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
}

Point2D pointAt(const SegmentGeom& s, float d) {
  // Preset to the start, which is the answer if the call below leaves p unwritten.
  Point2D p = s.start;
  engine::pointAtDistanceOnSegment(s, d, p);
  return p;
}

// clipItemsToReference relies on this being below 0 for points before the start and above the
// length for points past the end.
float alongSegment(const SegmentGeom& s, Point2D p) {
  Point2D foot{};
  float along = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(p, s, foot, along, offset);
  return along;
}

// The copy carries over the type code and the other attributes of the model line; only its link
// and geometry are new.
engine::LineItem* straight(const engine::LineItem& like, Point2D p, Point2D q) {
  auto* l = static_cast<engine::LineItem*>(engine::copyItem(&like));
  l->next = nullptr;
  engine::segmentFromPoints(p, q, &l->geometry);
  return l;
}

std::vector<engine::Item*> asVector(engine::Item* list) {
  std::vector<engine::Item*> v;
  for (engine::Item* i = list; i; i = i->next) v.push_back(i);
  return v;
}

engine::Item* relink(const std::vector<engine::Item*>& v) {
  // Every link is rewritten, the last one to null, so the order the items had before does not
  // matter.
  for (size_t i = 0; i < v.size(); ++i) v[i]->next = i + 1 < v.size() ? v[i + 1] : nullptr;
  return v.empty() ? nullptr : v.front();
}

// Neighbour swaps until none is needed: swapped when `before(later,
// earlier)` holds.
template <class T, class Before>
void bubbleSort(std::vector<T>& v, Before before) {
  // The comparison must be strict. Equal neighbours then stay as they are, which keeps their
  // order, whereas a test that holds for equals would swap them back and forth without end.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < v.size(); ++i)
      if (before(v[i + 1], v[i])) {
        std::swap(v[i], v[i + 1]);
        swapped = true;
      }
  }
}

Point2D unitTangentAtMiddle(const SegmentGeom& s) {
  Point2D t{};
  engine::segmentTangentAt(s, pointAt(s, s.length / 2.0f), t);
  return t;
}

float chainLength(const engine::Chain& c) {
  float l = 0.0f;
  for (const engine::Item* i = c.items; i; i = i->next)
    if (const engine::LineItem* line = lineOf(i)) l += line->geometry.length;
  return l;
}

float typeWidth(engine::EngineContext* workspace, const engine::Chain& chain, bool* known) {
  // The first item's type stands for the whole chain. Without an entry the width is 0 and known is
  // false, so callers must look at known before using it.
  const engine::LineTypeEntry* entry = chain.items ? engine::findLineType(workspace, chain.items->typeCode) : nullptr;
  *known = entry != nullptr;
  return entry ? std::fabs(entry->width) : 0.0f;
}

// Distance along the chain from the point to the chain's nearer end.
float toNearerEnd(const engine::Chain& chain, Point2D p) {
  float along = 0.0f;
  Point2D near{};
  nearestPointAlongList(chain.items, p, &near, &along);
  // On a chain 12 long, a point 9 along it is 3 from the nearer end.
  return std::min(along, chainLength(chain) - along);
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  // Grown by the tolerance, so that boxes that only touch still go on to the full test.
  return a.xmin <= b.xmax + kPointTolerance && b.xmin <= a.xmax + kPointTolerance &&
         a.ymin <= b.ymax + kPointTolerance && b.ymin <= a.ymax + kPointTolerance;
}

// One pass of splitCrossingChains; true when something was split.
bool splitCrossingPass(engine::EngineContext* workspace, engine::Chain* chains) {
  // Keeps the division by the sine bounded: at flat crossings a width counts at most four times.
  constexpr float kLeastSine = 0.25f;
  constexpr float kMargin = 0.05f;
  constexpr float kUnknownWidth = 0.5f;
  bool split = false;
  for (engine::Chain* a = chains; a; a = a->next)
    for (engine::Chain* b = a->next; b; b = b->next) {
      if (!boxesMeet(a->box, b->box)) continue;
      // At most one split of the pair: splitting frees the items the loops
      // walk, so the walk ends with it.
      [&] {
        for (const engine::Item* ia = a->items; ia; ia = ia->next)
          for (const engine::Item* ib = b->items; ib; ib = ib->next) {
            const engine::LineItem* la = lineOf(ia);
            const engine::LineItem* lb = lineOf(ib);
            if (!la || !lb) continue;
            Point2D h1{}, h2{};
            // Only the first of the two possible hits is used for this pair of items.
            if (engine::intersectSegments(la->geometry, lb->geometry, h1, h2) <= 0) continue;
            Point2D ta{}, tb{};
            engine::segmentTangentAt(la->geometry, h1, ta);
            engine::segmentTangentAt(lb->geometry, h1, tb);
            // The sine of the crossing angle turns a line's width into the distance that the other
            // line runs within it.
            const float s = std::max(kLeastSine, std::fabs(cross(ta, tb)));
            bool knownA = false, knownB = false;
            const float wa = typeWidth(workspace, *a, &knownA);
            const float wb = typeWidth(workspace, *b, &knownB);
            // The limit for one chain comes from the width of the other. A width of 0.7 crossed at
            // 30 degrees gives 0.7 / 0.5 + 0.05 = 1.45: a chain that ends within 1.45 of the
            // crossing is left whole.
            const float limitA = knownB ? wb / s + kMargin : kUnknownWidth;
            const float limitB = knownA ? wa / s + kMargin : kUnknownWidth;
            const float ua = toNearerEnd(*a, h1);
            const float ub = toNearerEnd(*b, h1);
            // Both chains end close to the crossing, as where they meet at a corner, so nothing is
            // cut and the search goes on with the next pair of items.
            if (limitA >= ua && limitB >= ub) continue;
            // The call stands before the || so that it runs even when split is already true.
            if (limitA < ua) split = engine::splitChainAtPointInPlace(h1, a, false) || split;
            if (limitB < ub) split = engine::splitChainAtPointInPlace(h1, b, false) || split;
            return;
          }
      }();
    }
  return split;
}

}  // namespace

void splitItemAtPoint(engine::Item* item, Point2D at) {
  engine::LineItem* line = lineOf(item);
  if (!line) return;
  // The copy is made while the line still has its old end, which becomes the end of the second
  // part. The item itself stays the first part, so pointers to it and the link leading to it
  // remain valid.
  auto* rest = static_cast<engine::LineItem*>(engine::copyItem(line));
  engine::moveItemEnd(engine::kMoveEnd, at, *line);
  engine::moveItemEnd(engine::kMoveStart, at, *rest);
  rest->next = line->next;
  line->next = rest;
}

void splitItemAtMiddle(engine::Item* item) {
  constexpr float kTooShort = 0.001f;
  const engine::LineItem* line = lineOf(item);
  if (!line) return;
  const SegmentGeom& g = line->geometry;
  // Below 0.001 the cut falls on the start: the first part has no length and the second is the
  // whole line.
  splitItemAtPoint(item, g.length < kTooShort ? g.start : pointAt(g, g.length / 2.0f));
}

void splitSlotLines(bool ends, const engine::Item* outline, engine::Item* list) {
  constexpr float kInside = 0.1f;
  constexpr float kEndPiece = 0.02f;
  for (engine::Item* item = list; item; item = item->next) {
    engine::LineItem* slot = lineOf(item);
    if (!slot || slot->typeCode != kSlotLine) continue;
    const SegmentGeom g = slot->geometry;
    Point2D at = pointAt(g, g.length / 2.0f);
    if (outline) {
      Point2D near{};
      float along = 0.0f;
      // With an outline, the cut moves from the middle to the place opposite the midpoint of the
      // nearest outline item, provided this lies more than 0.1 from both ends of the slot line.
      if (const engine::Item* o = engine::nearestItemInList(outline, at, &near, &along)) {
        Point2D m{};
        engine::itemMidpoint(*o, m);
        const float d = alongSegment(g, m);
        if (d > kInside && d < g.length - kInside) at = pointAt(g, d);
      }
    }
    splitItemAtPoint(slot, at);
    engine::LineItem* second = lineOf(slot->next);
    if (ends) {
      splitItemAtPoint(slot, pointAt(slot->geometry, kEndPiece));
      lineOf(slot)->typeCode = 1;
      second = lineOf(slot->next->next);
      splitItemAtPoint(second, pointAt(second->geometry, second->geometry.length - kEndPiece));
      lineOf(second->next)->typeCode = 1;
      second = lineOf(second->next);
    }
    // Goes on from the last piece made. Otherwise the loop would meet the new half, still a slot
    // line, and cut it again without end.
    item = second;
  }
}

bool addPerforationTicks(engine::Item** list) {
  int count = 0;
  for (engine::Item* i = *list; i; i = i->next)
    if (i->typeCode == kPerforationLine || i->typeCode == kSlotLine) ++count;
  // Both line types count together, and a list with too few is returned before anything is
  // changed.
  if (count < kLeastPerforations) return false;
  bool added = false;
  int seen = 0;
  for (engine::Item** slot = list; *slot; slot = &(*slot)->next) {
    engine::LineItem* l = lineOf(*slot);
    if (!l || (l->typeCode != kPerforationLine && l->typeCode != kSlotLine)) continue;
    // With 30 such lines, the 8th, 16th and 24th get a tick.
    if (++seen % kTickEvery != 0) continue;
    const SegmentGeom& g = l->geometry;
    Point2D n{};
    engine::segmentNormalAt(g, g.end, n);
    // The tick is as long as the line itself and points against its normal.
    const Point2D x{g.start.x - g.length * n.x, g.start.y - g.length * n.y};
    engine::LineItem* out = straight(*l, g.start, x);
    engine::LineItem* back = straight(*l, x, g.start);
    // Out, back, then the line: the path returns to the line's start, so the list stays connected.
    out->next = back;
    back->next = l;
    *slot = out;
    // Now the link that leads to l, so the loop's own step goes past l. The tick lines carry l's
    // type and would be counted if the walk met them.
    slot = &back->next;
    added = true;
  }
  return added;
}

void splitFullCircles(engine::Item* list) {
  for (engine::Item* item = list; item; item = item->next)
    if (engine::isFullCircle(item)) {
      Point2D m{};
      engine::itemMidpoint(*item, m);
      // A full circle starts and ends at one point; cut halfway round, it becomes two arcs whose
      // ends are apart.
      splitItemAtPoint(item, m);
      item = item->next;
    }
}

engine::Chain* splitChainsAtCorners(engine::EngineContext* workspace, engine::Item* list, float angle) {
  engine::Chain* chains = engine::collectSectionChains(workspace, list, engine::kChainMatching, 0.0f, kPointTolerance);
  // Needs the workspace, because the limits for crossings come from its line type widths.
  if (workspace) splitCrossingChains(workspace, chains);
  const float limit = std::cos(angle);
  for (engine::Chain* c = chains; c; c = c->next) {
    for (engine::Item* i = c->items; i && i->next; i = i->next) {
      const engine::LineItem* a = lineOf(i);
      const engine::LineItem* b = lineOf(i->next);
      if (!a || !b) continue;
      Point2D ta{}, tb{};
      engine::segmentTangentAt(a->geometry, a->geometry.end, ta);
      engine::segmentTangentAt(b->geometry, b->geometry.start, tb);
      // The angle is in radians: 0.5 gives a limit of about 0.88, so a right-angled corner with
      // dot 0 is cut and a bend of 20 degrees with 0.94 is not.
      if (dot(ta, tb) >= limit) continue;
      engine::Chain* rest = engine::newChain();
      rest->items = i->next;
      i->next = nullptr;
      // The tail goes in directly after c, so the outer loop takes it up next and finds its
      // further corners.
      rest->next = c->next;
      c->next = rest;
      break;
    }
    // The chain may have lost its tail and needs a new box; the tail gets its own when its turn
    // comes.
    engine::refreshChainBox(c);
  }
  return chains;
}

void splitCrossingChains(engine::EngineContext* workspace, engine::Chain* chains) {
  // A pass acts on at most one crossing per pair of chains, so a second one follows when the first
  // has cut something. There is no third.
  if (splitCrossingPass(workspace, chains)) splitCrossingPass(workspace, chains);
}

void sortByAreaDescending(AreaRecord* records, int count) {
  if (count < 2) return;
  std::vector<AreaRecord> v(records, records + count);
  // Records of equal area keep the order they came in.
  bubbleSort(v, [](const AreaRecord& later, const AreaRecord& earlier) { return later.area > earlier.area; });
  std::copy(v.begin(), v.end(), records);
}

void sortItemsAlongSegment(const SegmentGeom& segment, engine::Item** list) {
  std::vector<engine::Item*> v = asVector(*list);
  auto key = [&](const engine::Item* i) {
    Point2D start{};
    engine::itemStartPoint(i, &start);
    return alongSegment(segment, start);
  };
  // The place along the segment is worked out anew for each comparison, from the item's start
  // point alone.
  bubbleSort(v, [&](const engine::Item* later, const engine::Item* earlier) { return key(earlier) > key(later); });
  *list = relink(v);
}

void orientAndSortAlongSegment(const SegmentGeom& segment, engine::Item** list) {
  for (engine::Item* i = *list; i; i = i->next) {
    engine::LineItem* l = lineOf(i);
    if (!l) continue;
    const Point2D own = unitTangentAtMiddle(l->geometry);
    Point2D ref{};
    engine::segmentTangentAt(segment, pointAt(l->geometry, l->geometry.length / 2.0f), ref);
    // Turning comes before sorting because the sort looks at starts. A line from 5 back to 3 sorts
    // as 5 before it is turned and as 3 afterwards, ahead of one that starts at 4.
    if (dot(own, ref) < 0.0f) engine::reverseLineItem(*l);
  }
  if (*list && (*list)->next) sortItemsAlongSegment(segment, list);
}

void sortChainsAlongList(const engine::Item* list, engine::Chain** chains) {
  std::vector<engine::Chain*> v;
  for (engine::Chain* c = *chains; c; c = c->next) v.push_back(c);
  if (v.size() < 2) return;
  auto key = [&](const engine::Chain* c) {
    // A chain is placed by the point halfway along its length. With lines of 4 and 6 the half is
    // 5, so the point lies 1 into the second line.
    const float half = chainLength(*c) / 2.0f;
    float before = 0.0f;
    Point2D middle{};
    for (const engine::Item* i = c->items; i; i = i->next) {
      const engine::LineItem* l = lineOf(i);
      if (!l) continue;
      if (before + l->geometry.length >= half) {
        middle = pointAt(l->geometry, half - before);
        break;
      }
      before += l->geometry.length;
    }
    Point2D near{};
    float along = 0.0f;
    engine::nearestItemInList(list, middle, &near, &along);
    return along;
  };
  std::vector<std::pair<float, engine::Chain*>> keyed;
  // Keys are computed once for each chain and kept beside it, as each takes a walk over the chain
  // and a search of the list.
  for (engine::Chain* c : v) keyed.emplace_back(key(c), c);
  bubbleSort(keyed, [](const auto& later, const auto& earlier) { return earlier.first > later.first; });
  for (size_t i = 0; i < keyed.size(); ++i) keyed[i].second->next = i + 1 < keyed.size() ? keyed[i + 1].second : nullptr;
  *chains = keyed.front().second;
}

void clipItemsToReference(const engine::Item* reference, engine::Item** list) {
  constexpr float kInside = 0.05f;
  constexpr float kReach = 100.0f;
  const engine::LineItem* ref = lineOf(reference);
  if (!ref) return;
  const SegmentGeom& r = ref->geometry;
  // A line reaching 100 to both sides of the point, square to the reference, serves as the cutting
  // edge at its ends.
  auto perpendicular = [&](Point2D at) {
    Point2D n{};
    engine::segmentNormalAt(r, at, n);
    SegmentGeom s;
    engine::segmentFromPoints({at.x - kReach * n.x, at.y - kReach * n.y}, {at.x + kReach * n.x, at.y + kReach * n.y},
                              &s);
    return s;
  };
  for (engine::Item** slot = list; *slot;) {
    engine::LineItem* l = lineOf(*slot);
    if (!l) {
      slot = &(*slot)->next;
      continue;
    }
    const float a = alongSegment(r, l->geometry.start);
    const float b = alongSegment(r, l->geometry.end);
    // Items are expected to run in the reference's direction already: the start is read as the
    // near end. On a reference 10 long, an item from 8 to 12 is kept, and one from 9.97 to 12 goes
    // because it overlaps by less than 0.05.
    if (!(a < r.length - kInside && b > kInside)) {
      // slot stays where it is, so the successor is tested next.
      engine::Item* dropped = *slot;
      *slot = dropped->next;
      dropped->next = nullptr;
      engine::freeItem(&dropped);
      continue;
    }
    Point2D h1{}, h2{};
    // An end that sticks out is moved to where the item meets the cutting edge, or onto the
    // reference's own end point when the two do not meet.
    if (a < 0.0f)
      engine::moveItemEnd(engine::kMoveStart,
                          engine::intersectSegments(l->geometry, perpendicular(r.start), h1, h2) > 0 ? h1 : r.start, *l);
    if (b > r.length)
      engine::moveItemEnd(engine::kMoveEnd,
                          engine::intersectSegments(l->geometry, perpendicular(r.end), h1, h2) > 0 ? h1 : r.end, *l);
    slot = &(*slot)->next;
  }
  // Runs last, so the order follows the starts as they are after clipping.
  orientAndSortAlongSegment(r, list);
}

}  // namespace fold
