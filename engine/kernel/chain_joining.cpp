/*
 * Connects loose chains of items by comparing their ends, turning chains round and spanning
 * remaining gaps with straight lines. A join hands the second chain's items to the first,
 * recomputes the first's box and then unlinks and releases the emptied record, after which a scan
 * ends or starts again from the head. Chains that are closed or hold no items take no part in
 * these joins. Extending ends works in two passes, first against chain ends and bodies with
 * splitting, then against bodies alone, and both passes rely on the stored boxes being current.
 * Jog removal works on one closed item list instead of chains.
 */
#include "engine/kernel/chain_joining.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;

// Moves one end of a line, arc or Bezier onto p; an arc keeps its sweep.
void movePathEnd(Item& item, bool atStart, Point2D p) {
  if (LineItem* line = asLine(&item)) {
    SegmentGeom& g = line->geometry;
    const Point2D a = atStart ? p : g.start;
    const Point2D b = atStart ? g.end : p;
    // The straight case copies only start, end and length from the rebuilt segment, while the arc
    // case replaces the whole geometry from the two ends and the old sweep.
    if (isStraight(g)) {
      const SegmentGeom s = straightSegment(a, b);
      g.start = s.start;
      g.end = s.end;
      g.length = s.length;
    } else {
      g = segmentWithSweep(a, b, g.sweep);
    }
  } else if (BezierItem* curve = asBezier(&item)) {
    Point2D& end = atStart ? curve->start : curve->end;
    Point2D& control = atStart ? curve->control1 : curve->control2;
    // The neighbouring control point shifts by the same amount as the end, which keeps the tangent
    // there. This has to happen before the end is overwritten, because the shift is measured from
    // the old end.
    control = Point2D{control.x + p.x - end.x, control.y + p.y - end.y};
    end = p;
  }
}

// Both end helpers dereference the first item, so callers test items before they ask for an end.
Point2D chainStart(const Chain& c) { return pathStart(*c.items); }
Point2D chainEnd(const Chain& c) { return pathEnd(*lastItemOf(c.items)); }

// A chain without items counts as not closed, which is why the scans test for items separately.
bool chainClosed(const Chain& c) { return c.items && pointsCoincide(chainStart(c), chainEnd(c)); }

// Only the items are turned. The end counters in userInts stay as they are, so a caller that uses
// them has to account for the turn itself.
void reverseChain(Chain* c) { reverseItemList(&c->items); }

// A straight line from -> to with the number, pointage and marker of the
// model (no bridges) and the given line type.
LineItem* straightLineLike(const Item* model, Point2D from, Point2D to, int16_t lineType) {
  LineItem* line = makeLine(from, to);
  line->number = model->number;
  if (const LineItem* source = asLine(model)) {
    line->pointage = source->pointage;
    line->marker = source->marker;
  } else if (const BezierItem* curve = asBezier(model)) {
    line->pointage = curve->pointage;
  }
  line->typeCode = lineType;
  return line;
}

}  // namespace

// Makes at most one join per call and returns at once, since the loop variables no longer describe
// the list after a record is released. Callers repeat the call until it gives 0.
int joinNearestChains(float tolerance, bool bridge, bool plainBridge, bool endCountMode, Chain** chains) {
  for (Chain* a = chains ? *chains : nullptr; a; a = a->next) {
    if (!a->items || chainClosed(*a)) continue;
    const Point2D as = chainStart(*a), ae = chainEnd(*a);
    for (Chain* b = a->next; b; b = b->next) {
      // The line types compared are those of the first items as the chains lie now, before any
      // turning.
      if (!b->items || chainClosed(*b) || b->items->typeCode != a->items->typeCode) continue;
      const Point2D bs = chainStart(*b), be = chainEnd(*b);
      const float d1 = preciseDistance(as, bs), d2 = preciseDistance(as, be), d3 = preciseDistance(ae, bs),
                  d4 = preciseDistance(ae, be);
      // m1 is the best gap at A's start and m2 the best at A's end. With d1 = 0.3, d2 = 0.1, d3 =
      // 0.2 and d4 = 0.5, m1 = 0.1 is below m2 = 0.2, so A is turned; d1 > d2 turns B as well, and
      // A's old start meets B's old end. When m1 equals m2, A stays as it is.
      const float m1 = std::min(d1, d2), m2 = std::min(d3, d4);
      if (!(tolerance > m1 || tolerance > m2)) continue;
      const bool reverseA = m1 < m2;
      const bool reverseB = m1 < m2 ? d1 > d2 : d3 > d4;
      if (endCountMode) {
        // The counters are read before any turning, so a chain about to be reversed has its
        // joining end at the opposite index.
        const int aEnd = reverseA ? a->userInts[0] : a->userInts[1];
        const int bEnd = reverseB ? b->userInts[1] : b->userInts[0];
        if (aEnd > 1 || bEnd > 1) continue;
      }
      const int aStartCount = reverseA ? a->userInts[1] : a->userInts[0];
      const int bOtherCount = reverseA ? b->userInts[0] : b->userInts[1];
      if (reverseA) reverseChain(a);
      if (reverseB) reverseChain(b);
      const Point2D from = chainEnd(*a), to = chainStart(*b);
      if (bridge && !pointsCoincide(from, to)) {
        LineItem* line = straightLineLike(b->items, from, to, plainBridge ? int16_t(0) : b->items->typeCode);
        // The bridge goes in front of B's items, so the append below carries it over to A together
        // with them.
        line->next = b->items;
        b->items = line;
      }
      appendItemChain(b->items, &a->items);
      // The items belong to A from here on, so B lets go of them before its record is released.
      b->items = nullptr;
      // When both chains were turned, the result is turned back, so the items of both run in their
      // original direction, B's before A's.
      if (reverseA && reverseB) reverseChain(a);
      refreshChainBox(a);
      if (endCountMode) {
        a->userInts[0] = aStartCount;
        a->userInts[1] = bOtherCount;
      }
      // Unlinking comes before the release, because a released record's next is reused as the link
      // of the free list.
      unlinkChainFrom(b, chains);
      freeChain(&b);
      return 1;
    }
  }
  return 0;
}

// The item's end moves while the next item's start stays fixed, so joints settled earlier in the
// walk are not disturbed. A list of one item is left alone, as its successor would be itself.
void snapChainJoints(Item* items, float tolerance) {
  for (Item* item = items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Item* next = item->next ? item->next : items;
    if (next == item || !isPathItem(next)) continue;
    const Point2D end = pathEnd(*item), start = pathStart(*next);
    const float d = preciseDistance(end, start);
    if (d > 0.0f && d < tolerance) movePathEnd(*item, false, start);
  }
}

bool joinOpenChains(float tolerance, int mode, Chain** chains) {
  // Each successful call removes one chain from the list, so the loop ends.
  bool changed = false;
  while (joinNearestChains(tolerance, mode > 0, mode > 2, false, chains)) changed = true;
  if (mode <= 0) return changed;
  for (Chain* c = *chains; c; c = c->next) {
    if (!c->items) continue;
    float g = preciseDistance(chainStart(*c), chainEnd(*c));
    const float length = itemListLength(c->items);
    // With tolerance 1, a gap of 0.4 and a length of 3, mode 4 closes the chain (3 > 1 and 3 >
    // 0.8), while the other modes leave it open because 3 is not above 10.
    const bool close = mode == 4 ? tolerance > g && length > tolerance && length > 2.0f * g
                                 : tolerance > g && length > 10.0f * tolerance;
    if (close && g > kTol) {
      Item* first = c->items;
      Item* last = lastItemOf(c->items);
      Point2D fb, fc;
      float along = 0.0f, b = 0.0f, cd = 0.0f;
      nearestPointOnPath(*first, chainEnd(*c), fb, along, b);
      nearestPointOnPath(*last, chainStart(*c), fc, along, cd);
      // If the nearest point of the end item is its own tip, the distance equals the gap and
      // nothing is cut. A clearly smaller distance means the foot lies inside the item. With a gap
      // of 0.4 and distances b = 0.1 and cd = 0.3, b is below 0.38 and the smaller, so the first
      // item's start moves to its foot and a gap of about 0.1 is left for the closing line.
      if (b < 0.95f * g || cd < 0.95f * g) {
        // The ends overlap: one is cut back onto the other.
        if (b < cd) movePathEnd(*first, true, fb);
        else movePathEnd(*last, false, fc);
        // The gap is measured again, since the cut may already have brought the ends within 0.005
        // and made a closing line needless.
        g = preciseDistance(chainStart(*c), chainEnd(*c));
      }
      if (g > kTol) {
        const int16_t type = mode == 3 || mode == 4 ? int16_t(0) : first->typeCode;
        appendItemChain(straightLineLike(first, chainEnd(*c), chainStart(*c), type), &c->items);
      }
      refreshChainBox(c);
      changed = true;
    }
    // This also runs on chains that were not closed above. Their last and first items are pulled
    // together only if they lie within 0.005.
    if (mode == 2 || mode == 4) snapChainJoints(c->items, kTol);
  }
  return changed;
}

// A false result does not mean an unchanged chain. With tolerance 5, ratio 0.1 and a length of 30,
// a gap of 2 is closed and gives true, a gap of 0.3 is closed but gives false, and a gap of 4
// stays open because it is not below 3.
bool closeChainGap(float tolerance, float ratio, Chain* chain) {
  if (!chain || !chain->items) return false;
  const Point2D s = chainStart(*chain), e = chainEnd(*chain);
  const float gap = preciseDistance(s, e);
  if (!(tolerance > gap && gap > kTol && gap < ratio * itemListLength(chain->items))) return false;
  LineItem* line = makeLine(e, s);
  line->typeCode = 1;
  appendItemChain(line, &chain->items);
  refreshChainBox(chain);
  return gap > 0.5f;
}

bool joinClosestChains(float tolerance, Chain** chains) {
  constexpr float kSingleChainTolerance = 10.0f;
  constexpr float kGapRatio = 0.1f;
  Chain* bestA = nullptr;
  Chain* bestB = nullptr;
  float best = 0.0f;
  // The whole list is searched before anything changes, unlike joinNearestChains, which takes the
  // first pair that fits. At most one pair is joined per call.
  for (Chain* a = chains ? *chains : nullptr; a; a = a->next) {
    if (!a->items || chainClosed(*a)) continue;
    for (Chain* b = a->next; b; b = b->next) {
      if (!b->items || chainClosed(*b)) continue;
      const Point2D as = chainStart(*a), ae = chainEnd(*a), bs = chainStart(*b), be = chainEnd(*b);
      const float d = std::min({preciseDistance(as, bs), preciseDistance(as, be), preciseDistance(ae, bs),
                                preciseDistance(ae, be)});
      if (!bestA || d < best) {
        bestA = a;
        bestB = b;
        best = d;
      }
    }
  }
  bool joined = false;
  if (bestA && best < tolerance) {
    Chain* a = bestA;
    Chain* b = bestB;
    const Point2D as = chainStart(*a), ae = chainEnd(*a), bs = chainStart(*b), be = chainEnd(*b);
    const float d1 = preciseDistance(as, bs), d2 = preciseDistance(as, be), d3 = preciseDistance(ae, bs),
                d4 = preciseDistance(ae, be);
    const float m1 = std::min(d1, d2), m2 = std::min(d3, d4);
    // All four distances were taken before this turn, so the choice for B below still refers to
    // the chains as they were found.
    if (m1 < m2) reverseChain(a);
    if (m1 < m2 ? d1 > d2 : d3 > d4) reverseChain(b);
    const Point2D from = chainEnd(*a), to = chainStart(*b);
    // The bridge follows A's last item and takes its number, pointage and marker from it, whereas
    // joinNearestChains models its bridge on B.
    if (!pointsCoincide(from, to)) appendItem(&a->items, straightLineLike(lastItemOf(a->items), from, to, 1));
    appendItemChain(b->items, &a->items);
    b->items = nullptr;
    refreshChainBox(a);
    unlinkChainFrom(b, chains);
    freeChain(&b);
    joined = true;
  }
  // A tolerance of 5 tries the gap of each chain, while one of 12 does so only if a single chain
  // is left. Closing a gap here does not affect the returned value.
  if (tolerance < kSingleChainTolerance) {
    for (Chain* c = chains ? *chains : nullptr; c; c = c->next)
      if (c->items) closeChainGap(tolerance, kGapRatio, c);
  } else if (chains && *chains && !(*chains)->next && (*chains)->items) {
    closeChainGap(tolerance, kGapRatio, *chains);
  }
  return joined;
}

namespace {

float lineLength(const Item* item) {
  const LineItem* l = asLine(item);
  return l ? l->geometry.length : 0.0f;
}

}  // namespace

// Slides a window of four consecutive lines p, q, r, s round the closed list, with q and r as the
// short pair. One item that is not a line makes the whole list unsuitable.
bool findNearEndPoints(float tolerance, bool flag, Item** list) {
  constexpr size_t kLeastItems = 6;
  constexpr int16_t kCut = 1;
  constexpr int16_t kFlagType = 14;
  std::vector<Item*> items;
  for (Item* i = *list; i; i = i->next) items.push_back(i);
  if (items.size() < kLeastItems) return false;
  for (Item* i : items)
    if (!asLine(i)) return false;
  // Without the flag, a tolerance of 0.5 gives 0.83, while 0.4 gives 0.665 and is raised to 0.7.
  const float shortLimit = flag ? 0.5f : std::max(1.65f * tolerance + kTol, 0.7f);
  const float longLimit = flag ? 3.0f : 0.1f;
  const float hitTolerance = flag ? 0.5f : 0.082f;
  const float reach = flag ? 0.5f : 0.025f;
  bool removed = false;
  // The size is tested again in each round because a removal takes two items: a list of 8 drops to
  // 6 and is searched further, a list of 6 drops to 4 and the search ends.
  for (size_t i = 0; i < items.size() && items.size() >= kLeastItems;) {
    const size_t n = items.size();
    const size_t iq = (i + 1) % n, ir = (i + 2) % n, is = (i + 3) % n;
    LineItem* p = asLine(items[i]);
    LineItem* q = asLine(items[iq]);
    LineItem* r = asLine(items[ir]);
    LineItem* s = asLine(items[is]);
    const bool types = flag ? p->typeCode == kFlagType && s->typeCode == kFlagType
                            : (p->typeCode == kCut) != (s->typeCode == kCut);
    if (!types || lineLength(q) >= shortLimit || lineLength(r) >= shortLimit || lineLength(p) <= longLimit ||
        lineLength(s) <= longLimit) {
      ++i;
      continue;
    }
    Point2D hits[2];
    Point2D joint{};
    if (intersectSegmentsBounded(p->geometry, s->geometry, hitTolerance, hits) <= 0) {
      // Without a crossing and without the flag, the joint is the tip of the long item that is not
      // the cut, so only the cut moves. With the flag it is p's end.
      joint = !flag && p->typeCode != kCut ? p->geometry.end : (flag ? p->geometry.end : s->geometry.start);
      if (preciseDistance(p->geometry.end, s->geometry.start) >= reach) {
        ++i;
        continue;
      }
    } else {
      joint = hits[0];
      // A crossing counts only if it lies close to one of the joints of the jog; otherwise the
      // long items would be drawn to a point away from it.
      if (preciseDistance(joint, q->geometry.end) >= reach &&
          preciseDistance(joint, p->geometry.end) >= reach &&
          preciseDistance(joint, r->geometry.end) >= reach) {
        ++i;
        continue;
      }
    }
    movePathEnd(*p, false, joint);
    movePathEnd(*s, true, joint);
    // The window ran past the end of the list, so the erasures below shift or remove items at the
    // front. The search then ends after this one removal.
    const bool wrapped = iq < i || ir < i || is < i;
    // The two short items leave the list.
    for (size_t k : {std::max(iq, ir), std::min(iq, ir)}) {
      // The larger index is handled first, so the smaller one still names its item after the
      // erase.
      Item* gone = items[k];
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
      gone->next = nullptr;
      freeItem(&gone);
    }
    removed = true;
    // The links are rebuilt from the vector, since the removed items may include the head of the
    // list.
    for (size_t k = 0; k < items.size(); ++k) items[k]->next = k + 1 < items.size() ? items[k + 1] : nullptr;
    *list = items.empty() ? nullptr : items.front();
    if (wrapped) return true;
    // The search resumes at s, which may itself be the first long item of the next jog.
    i = std::find(items.begin(), items.end(), s) - items.begin();
  }
  return removed;
}

namespace {

// Chains nearer to each other than the margin pass this test, so it only saves work, provided the
// boxes are current.
bool boxesOverlap(const BoundingBox& a, const BoundingBox& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

// Whether an end of a chain of the list other than the two lies nearer to p
// than the limit.
bool endNear(const Chain* list, const Chain* a, const Chain* b, Point2D p, float limit) {
  // With null for both a and b no chain is left out, which is how the guard chains are tested. A
  // null list gives false.
  for (const Chain* c = list; c; c = c->next) {
    if (c == a || c == b || !c->items) continue;
    if (preciseDistance(chainStart(*c), p) < limit || preciseDistance(chainEnd(*c), p) < limit) return true;
  }
  return false;
}

// Adds a straight piece from the end of the chain to p (at the front for
// its start).
void bridgeEndTo(Chain* chain, bool atStart, Point2D p) {
  if (atStart) {
    Item* first = chain->items;
    // The piece runs from p to the old start, so the chain keeps its direction. The pen is copied
    // separately because straightLineLike does not set it.
    LineItem* piece = straightLineLike(first, p, chainStart(*chain), first->typeCode);
    piece->pen = first->pen;
    piece->next = first;
    chain->items = piece;
  } else {
    Item* last = lastItemOf(chain->items);
    LineItem* piece = straightLineLike(last, chainEnd(*chain), p, last->typeCode);
    piece->pen = last->pen;
    last->next = piece;
  }
  refreshChainBox(chain);
}

uint8_t firstMarker(const Chain& c) {
  const LineItem* line = asLine(c.items);
  return line ? line->marker : 0;
}

// splitChainAtPointInPlace writes this value on items beside a cut when it is asked to mark them.
constexpr uint8_t kNoSplitMarker = 2;

// The join of one end of A with B: the point on B, A's end and the gap.
struct EndJoin {
  bool found = false;
  bool atStart = false;
  // Set when the point is a foot along B and not one of its ends; only such a join can split B.
  bool onBody = false;
  Point2D point;
  float gap = 0.0f;
};

// Ends take precedence over the body even if the body is nearer. With tolerance 1, an end of A
// lying 0.9 from B's end and 0.1 from its body joins B's end with a gap of 0.9.
EndJoin findEndJoin(const Chain& a, const Chain& b, float tolerance, float guard) {
  EndJoin best;
  float nearest = tolerance;
  for (bool atStart : {true, false}) {
    const Point2D end = atStart ? chainStart(a) : chainEnd(a);
    for (Point2D other : {chainStart(b), chainEnd(b)}) {
      const float d = preciseDistance(end, other);
      if (d < nearest) {
        nearest = d;
        best = {true, atStart, false, other, d};
      }
    }
  }
  if (best.found) return best;
  nearest = tolerance;
  for (bool atStart : {true, false}) {
    const Point2D end = atStart ? chainStart(a) : chainEnd(a);
    Point2D foot{};
    const float d = nearestPointOnList(b.items, end, &foot, nullptr, nullptr);
    if (d >= nearest) continue;
    // A foot this close to one of B's ends is passed over, as a split there would leave a piece
    // whose ends lie within the guard of each other.
    if (preciseDistance(foot, chainStart(b)) <= guard || preciseDistance(foot, chainEnd(b)) <= guard)
      continue;
    if (firstMarker(b) == kNoSplitMarker && d <= kTol) continue;
    nearest = d;
    best = {true, atStart, true, foot, d};
  }
  return best;
}

// The first pass over A: true when A was joined to the end of a chain (the
// scan goes on with the next A).
bool extendAgainstOthers(Chain* a, const Chain* guards, Chain** chains, float tolerance, float guard) {
  for (Chain* b = *chains; b; b = b->next) {
    if (b == a || !b->items || !a->items) continue;
    if (!boxesOverlap(a->box, b->box, tolerance)) continue;
    // Cutting at the crossings changes the items of both chains, so both boxes are refreshed
    // before ends are compared.
    splitItemsAtCrossings(&b->items, &a->items, kTol);
    refreshChainBox(a);
    refreshChainBox(b);
    const EndJoin join = findEndJoin(*a, *b, tolerance, guard);
    if (!join.found) continue;
    const Point2D end = join.atStart ? chainStart(*a) : chainEnd(*a);
    if (join.gap > kTol &&
        (endNear(*chains, a, b, join.point, join.gap) || endNear(*chains, a, b, end, join.gap)))
      continue;
    if (endNear(guards, nullptr, nullptr, join.point, guard) || endNear(guards, nullptr, nullptr, end, guard))
      continue;
    if (join.gap > kTol) bridgeEndTo(a, join.atStart, join.point);
    // An end-to-end join finishes A's scan even when the gap was too small to need a bridge. The
    // two chains stay separate records; after a body join the scan goes on.
    if (!join.onBody) return true;
    if (firstMarker(*b) == kNoSplitMarker) continue;
    if (Item* second = splitListAtPoint(join.point, &b->items).release()) {
      Chain* after = newChain();
      after->items = second;
      after->next = b->next;
      b->next = after;
      refreshChainBox(b);
      refreshChainBox(after);
      // Stepping onto the new second half keeps the loop from comparing A with it straight away.
      b = after;
    }
  }
  return false;
}

// The second pass: an end reaching the body of a nearer chain.
void reachNearestBodies(Chain* chains, const Chain* guards, float tolerance, float guard) {
  for (Chain* a = chains; a; a = a->next) {
    if (!a->items || firstMarker(*a) == kNoSplitMarker) continue;
    for (bool atStart : {true, false}) {
      const Point2D end = atStart ? chainStart(*a) : chainEnd(*a);
      float toEnd = 1e30f, toBody = 1e30f;
      Point2D body{};
      for (const Chain* b = chains; b; b = b->next) {
        if (b == a || !b->items || !boxesOverlap(a->box, b->box, tolerance)) continue;
        // Both minima run over all chains with overlapping boxes, so the end and the body found
        // may belong to different chains.
        toEnd = std::min({toEnd, preciseDistance(end, chainStart(*b)), preciseDistance(end, chainEnd(*b))});
        Point2D foot{};
        const float d = nearestPointOnList(b->items, end, &foot, nullptr, nullptr);
        if (d < toBody) {
          toBody = d;
          body = foot;
        }
      }
      // An end already touching another chain's end is left alone. If the nearest point of a body
      // is its tip, both distances agree and nothing is added. With tolerance 1, a nearest end at
      // 0.8 and a nearest body at 0.3 give a piece 0.3 long, and the chain reached is not split.
      if (!(toEnd > kTol && toEnd > toBody && toBody < tolerance)) continue;
      if (endNear(guards, nullptr, nullptr, end, guard) || endNear(guards, nullptr, nullptr, body, guard)) continue;
      bridgeEndTo(a, atStart, body);
    }
  }
}

}  // namespace

void extendChainEnds(float tolerance, const Chain* guards, Chain** chains) {
  constexpr float kGuardShare = 0.4f;
  if (!chains) return;
  const float guard = kGuardShare * tolerance;
  // The overlap tests read the stored boxes, which may be out of date when the chains arrive.
  for (Chain* c = *chains; c; c = c->next) refreshChainBox(c);
  // Halves split off behind A's place in the list get their own turn as A, because next is read
  // only after A is done.
  for (Chain* a = *chains; a; a = a->next)
    if (a->items) extendAgainstOthers(a, guards, chains, tolerance, guard);
  reachNearestBodies(*chains, guards, tolerance, guard);
}

}  // namespace engine
