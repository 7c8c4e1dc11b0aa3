/*
 * Edits singly linked item lists in place so that outlines end up with fewer, better fitting
 * pieces. The merging routines walk neighbouring pairs, carry the first item on to the second's
 * end and unlink the second, then stay on the same item so that it can absorb a whole run. The
 * splicing and replacing routines turn points into distances along the list, cut items there and
 * exchange the stretch between the cuts. Both groups see items of other kinds than Line as absent:
 * these break up pairs and add nothing to a position along the list.
 */
#include "fold/outlines/outline_merging.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/outline_repairs.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int kMergePasses = 6;
constexpr float kTurnDot = 0.95f;
constexpr float kShortItem = 0.02f;
constexpr float kShortItemTolerance = 0.003f;
constexpr float kJointShare = 0.4f;
constexpr float kJointReach = 0.35f;
constexpr float kSameTypeReach = 0.2f;
constexpr float kOtherTypeReach = 0.01f;
constexpr float kArcStretch = 1.2f;
constexpr float kShrinkShare = 0.2f;
constexpr float kShrinkLength = 0.3f;
constexpr int16_t kBendLine = 99;

// Straight lines and arcs share the kind Line and differ only in their geometry. Null and all
// other kinds give null, so callers need a single test.
LineItem* lineOrArc(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
}
const LineItem* lineOrArc(const Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}

// A distance below zero gives the start and one past the length gives the end, so callers may pass
// values that are slightly off.
Point2D pointAlong(const SegmentGeom& g, float d) {
  Point2D p;
  engine::pointAtDistanceOnSegment(g, std::clamp(d, 0.0f, g.length), p);
  return p;
}

float offsetFrom(const SegmentGeom& g, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  engine::projectPointOnSegment(p, g, foot, along, offset);
  return std::fabs(offset);
}

// The distance of p from the segment's carrier: its infinite line, or its
// full circle.
float offsetFromCarrier(const SegmentGeom& g, Point2D p) {
  // A circle of radius 5 about the origin passes the point (3, 3), at distance 4.24, by 0.76.
  if (!engine::isStraight(g)) return std::fabs(engine::pointDistance(g.centre, p) - g.radius);
  Point2D u;
  float d = 0.0f;
  engine::unitVectorBetween(g.start, g.end, u, d);
  // A segment without length has no direction, so the distance to its start stands in for the
  // distance to a line.
  if (d <= 0.0f) return engine::pointDistance(g.start, p);
  Point2D v;
  engine::subtractPoints(p, g.start, v);
  // Because u has unit length, the cross product is the perpendicular distance itself; its sign
  // only tells the side.
  return std::fabs(engine::crossProduct(u, v));
}

Point2D tangentAt(const LineItem& line, float t) {
  Point2D tangent;
  engine::itemTangentAt(line, t, tangent);
  return tangent;
}

// The first item carried on to the second's end, or false when the pair
// does not continue each other.
bool continuation(const LineItem& first, const LineItem& second, SegmentGeom& merged) {
  if (!engine::pointsCoincide(first.geometry.end, second.geometry.start)) return false;
  // For unit tangents 0.95 is a turn of about 18 degrees. At the last pair of the list the turn is
  // not tested, and the offsets below decide alone.
  if (second.next && engine::dotProduct(tangentAt(first, 1.0f), tangentAt(second, 0.0f)) <= kTurnDot) return false;
  const float reach = engine::itemLineType(&first) == engine::itemLineType(&second) ? kSameTypeReach : kOtherTypeReach;
  // The middle of the second item shows a bulge that its ends may hide: an arc can start and end
  // on the first item's line and still stand well away from it halfway.
  if (offsetFromCarrier(first.geometry, pointAlong(second.geometry, 0.5f * second.geometry.length)) > reach)
    return false;
  merged = first.geometry;
  const float oldLength = merged.length;
  engine::moveSegmentEnd(engine::kMoveEnd, second.geometry.end, merged);
  // The second must carry the first on, not run back over it.
  if (merged.length < oldLength - kTolerance) return false;
  // An arc of length 1 may grow to 1.205; beyond that the chord takes its place. This happens
  // before the offset tests, so it is the chord that has to pass them.
  if (!engine::isStraight(merged) && merged.length > kArcStretch * oldLength + kTolerance)
    merged = engine::straightSegment(merged.start, merged.end);
  // Near the joint neither item may leave the merged item.
  const float shorter = std::min(first.geometry.length, second.geometry.length);
  // The probes sit at 40 percent of the shorter item, at most 0.35 from the joint: lengths 0.5 and
  // 2 give 0.2, lengths 2 and 3 give 0.35.
  const float near = std::min(kJointShare * shorter, kJointReach);
  const float tolFirst = first.geometry.length <= kShortItem ? kShortItemTolerance : kTolerance;
  const float tolSecond = second.geometry.length <= kShortItem ? kShortItemTolerance : kTolerance;
  // The joint belongs to both items, so the tighter of the two tolerances applies there; each
  // other probe uses the tolerance of the item it lies on.
  return offsetFrom(merged, first.geometry.end) <= std::min(tolFirst, tolSecond) &&
         offsetFrom(merged, pointAlong(first.geometry, first.geometry.length - near)) <= tolFirst &&
         offsetFrom(merged, pointAlong(second.geometry, near)) <= tolSecond &&
         offsetFrom(merged, second.geometry.end) <= tolSecond;
}

// Makes one walk over the list and tells whether anything merged, which decides on a further pass.
// The last item is not paired with the first, so a closed ring keeps the joint at its list start.
bool mergePass(Item* list, Item** removed) {
  bool merged = false;
  for (Item* at = list; at && at->next;) {
    LineItem* first = lineOrArc(at);
    LineItem* second = lineOrArc(at->next);
    SegmentGeom geometry;
    if (!first || !second || !continuation(*first, *second, geometry)) {
      at = at->next;
      continue;
    }
    first->geometry = geometry;
    first->next = second->next;
    // Cuts the link before the item is handed on or freed, since its old successor now follows the
    // first item.
    second->next = nullptr;
    Item* gone = second;
    if (removed)
      engine::appendItem(removed, gone);
    else
      engine::freeItem(&gone);
    // The position stays where it is, so the lengthened item is tried against its new neighbour
    // next.
    merged = true;
  }
  return merged;
}

}  // namespace

void mergeContinuationItems(Item** list, Item** removed) {
  if (!list || !*list) return;
  const float before = engine::itemListLength(*list);
  // The copy is the way back if too much is lost; short lists go without one and keep whatever the
  // passes make of them.
  engine::ItemListPtr kept = before > kShrinkLength ? engine::copyItemListPtr(*list) : nullptr;
  // Merged items wait here instead of going straight to the caller, because a restore has to drop
  // them: the copy that comes back still contains them.
  engine::ItemListPtr taken;
  // Another pass can succeed because lengths, tangents and carriers have changed; the loop ends
  // early at the first pass that merges nothing.
  for (int pass = 0; pass < kMergePasses && mergePass(*list, taken.head()); ++pass) {
  }
  // A list of length 10 that comes out at 1.5 is below the limit of 2 and is restored; at 2.5 the
  // merge stands.
  if (kept && engine::itemListLength(*list) < kShrinkShare * before) {
    // The merge lost too much: the list as it was comes back.
    engine::freeItemList(list);
    *list = kept.release();
    taken.reset();
    engine::checkListOverlaps(kTolerance, list);
  }
  // When the caller gives no list, the items are released together with their holder on return.
  if (removed) engine::appendItemChain(taken.release(), removed);
}

namespace {

bool joinableType(int16_t type) { return isFoldOrBendType(type); }

// Both ends of each item in the chains count, so a joint between two items inside a chain blocks a
// merge just as the chain's outer ends do.
bool isChainEnd(const Chain* chains, Point2D p) {
  for (const Chain* chain = chains; chain; chain = chain->next) {
    for (const Item* item = chain->items; item; item = item->next) {
      Point2D s;
      Point2D e;
      engine::itemEndPoints(item, &s, &e);
      if (engine::pointsCoincide(s, p) || engine::pointsCoincide(e, p)) return true;
    }
  }
  return false;
}

// A bend line between two items of one foldable type moves behind them.
void moveBendLinesBehindPairs(Item** list) {
  // A, bend, B, C becomes A, B, bend, C. The walk goes on from B, so if C has the same type the
  // bend line moves again and ends up behind the whole run.
  for (Item* first = *list; first && first->next && first->next->next; first = first->next) {
    Item* bend = first->next;
    Item* second = bend->next;
    if (engine::itemLineType(bend) != kBendLine) continue;
    const int16_t type = engine::itemLineType(first);
    if (type != engine::itemLineType(second) || !joinableType(type)) continue;
    first->next = second;
    bend->next = second->next;
    second->next = bend;
  }
}

}  // namespace

void joinAcrossBendLines(const Chain* chains, Item** list) {
  if (!list || !*list) return;
  // This has to come first: the walk below only looks at direct neighbours and stops at bend
  // lines, so a pair still parted by one would not be joined.
  moveBendLinesBehindPairs(list);
  for (Item* at = *list; at && at->next;) {
    LineItem* first = lineOrArc(at);
    LineItem* second = lineOrArc(at->next);
    // The line types of the two items need not agree; a merged item keeps the type of the first.
    if (!first || !second || first->typeCode == kBendLine || second->typeCode == kBendLine ||
        !engine::pointsCoincide(first->geometry.end, second->geometry.start) ||
        isChainEnd(chains, first->geometry.end)) {
      at = at->next;
      continue;
    }
    SegmentGeom merged = first->geometry;
    engine::moveSegmentEnd(engine::kMoveEnd, second->geometry.end, merged);
    // Only the joint is measured against the trial segment; unlike in continuation, neither the
    // turn nor the change in length is tested.
    if (offsetFrom(merged, first->geometry.end) > kTolerance) {
      at = at->next;
      continue;
    }
    first->geometry = merged;
    first->next = second->next;
    second->next = nullptr;
    Item* gone = second;
    engine::freeItem(&gone);
  }
}

namespace {

constexpr float kDefaultReach = 5.0f;
constexpr int16_t kConstructionLine = 14;

// The farthest crossing of the line's carrier with the outline beyond its
// start, as a distance from the start (0 without one); items of line type
// 14 left out when `skipConstruction`.
float farthestCrossing(const LineItem& line, const Item* outline, bool skipConstruction) {
  Point2D u;
  float d = 0.0f;
  engine::unitVectorBetween(line.geometry.start, line.geometry.end, u, d);
  float farthest = 0.0f;
  for (const Item* item = outline; item; item = item->next) {
    const LineItem* edge = lineOrArc(item);
    if (!edge || (skipConstruction && edge->typeCode == kConstructionLine)) continue;
    engine::SegmentIntersection record;
    record.segA = line.geometry;
    // The line counts as endless here, so crossings beyond its present end are found too.
    record.unboundedA = 1;
    record.segB = edge->geometry;
    engine::computeSegmentIntersection(record);
    const int count = record.count;
    // The record offers two hit points, enough for a line that crosses an arc twice.
    for (int k = 0; k < count && k < 2; ++k) {
      const Point2D hit = k == 0 ? record.hitB1 : record.hitB2;
      // A hit must lie on the edge itself; crossings with its mere prolongation are dropped.
      if (offsetFrom(edge->geometry, hit) > kTolerance) continue;
      Point2D v;
      engine::subtractPoints(line.geometry.start, hit, v);
      // The projection on u is signed and the maximum starts at zero: hits at -2, 3 and 7 give 7,
      // and hits behind the start alone give 0.
      farthest = std::max(farthest, engine::dotProduct(v, u));
    }
  }
  return farthest;
}

}  // namespace

// The start of a line stays fixed and its end is set to the reach found, which can also shorten
// it: a line of length 12 whose farthest crossing lies at 8 ends at 8.
void extendLinesToOutline(const Item* outline, Item* lines, bool keepOnOutline) {
  engine::ItemListPtr others = keepOnOutline ? engine::copyItemListPtr(outline) : nullptr;
  if (others) engine::deleteLinesOfType(kConstructionLine, others.head());
  for (Item* item = lines; item; item = item->next) {
    LineItem* line = lineOrArc(item);
    // Arcs and lines without length have no single direction to be carried along.
    if (!line || !engine::isStraight(line->geometry) || line->geometry.length <= 0.0f) continue;
    // Both conditions are needed: the first compares distances from the start, the second makes
    // sure that the end really touches one of the items that count.
    if (keepOnOutline && std::fabs(farthestCrossing(*line, outline, true) - line->geometry.length) < kTolerance &&
        engine::distanceToList(line->geometry.end, others.get()) <= kTolerance)
      continue;
    // Items of type 14 count in this second measurement, so a line that was not kept above may run
    // on to one of them.
    float reach = farthestCrossing(*line, outline, false);
    if (reach <= kTolerance) reach = kDefaultReach;
    Point2D u;
    float d = 0.0f;
    engine::unitVectorBetween(line->geometry.start, line->geometry.end, u, d);
    Point2D end;
    engine::offsetPoint(line->geometry.start, u, reach, end);
    engine::moveItemEnd(engine::kMoveEnd, end, *line);
  }
}

namespace {

constexpr float kSpliceStart = 1e10f;
constexpr float kSpliceClose = 0.1f;
constexpr float kSplicePush = 0.2f;
constexpr float kSpliceMerge = 0.01f;

// The distance along the list to its point nearest to p.
float positionAlong(const Item* list, Point2D p) {
  Point2D nearest;
  float along = 0.0f;
  const Item* on = engine::nearestItemInList(list, p, &nearest, &along);
  float before = 0.0f;
  for (const Item* item = list; item && item != on; item = item->next) {
    if (const LineItem* line = lineOrArc(item)) before += line->geometry.length;
  }
  const LineItem* line = lineOrArc(on);
  return before + (line ? std::clamp(engine::pointDistance(line->geometry.start, nearest), 0.0f,
                                     line->geometry.length)
                        : 0.0f);
}

Point2D pointAtPosition(const Item* list, float s) {
  const float total = engine::itemListLength(list);
  // The list is treated as a ring. The inner fmod may be negative, so the total is added and the
  // remainder taken again: with a total of 10, -0.05 becomes 9.95 and 10 becomes 0.
  if (total > 0.0f) s = std::fmod(std::fmod(s, total) + total, total);
  Point2D last;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = lineOrArc(item);
    if (!line) continue;
    if (s <= line->geometry.length) return pointAlong(line->geometry, s);
    s -= line->geometry.length;
    last = line->geometry.end;
  }
  // Reached when rounding leaves a small rest after the last item; the end of that item is the
  // answer then.
  return last;
}

// Splits the item of the list that p falls inside, so that an item starts
// at p; returns that item (the first when none does).
Item* cutAt(Item* list, Point2D p) {
  Point2D nearest;
  float along = 0.0f;
  const Item* on = engine::nearestItemInList(list, p, &nearest, &along);
  LineItem* line = const_cast<LineItem*>(lineOrArc(on));
  if (!line) return list;
  // Points that coincide with an existing joint use that joint, which avoids splitting off a piece
  // of almost no length.
  if (engine::pointsCoincide(line->geometry.start, nearest)) return line;
  // The end of the last item is the start of the first in a ring, so the search wraps to the head
  // of the list. Callers must be ready to get the head for a point at the very end.
  if (engine::pointsCoincide(line->geometry.end, nearest)) return line->next ? line->next : list;
  engine::splitItemAtPoint(*line, nearest);
  // The split leaves the front part in the item and the rest behind it, so the next item is the
  // one that starts at the point.
  return line->next;
}

// Makes the connecting lines of a splice; type 1 matches the type the chain is given before it
// goes in.
Item* typedLine(Point2D p, Point2D q) {
  LineItem* line = engine::makeLine(p, q);
  line->typeCode = 1;
  line->number = 0;
  return line;
}

}  // namespace

bool spliceChainIntoOutline(Item** chain, Item** outline, engine::ItemTreeNode** outlineTree) {
  if (!chain || !*chain || !outline || !*outline) return false;
  // The chain's item nearest to the outline by its midpoint.
  Item* along = nullptr;
  float best = kSpliceStart;
  for (Item* item = *chain; item; item = item->next) {
    const LineItem* line = lineOrArc(item);
    if (!line) continue;
    const float d = engine::distanceToList(pointAlong(line->geometry, 0.5f * line->geometry.length), *outline);
    if (d < best) {
      best = d;
      along = item;
    }
  }
  // A chain without any line or arc ends here, before either list has been touched.
  if (!along) return false;
  // With this item at the front and then taken out, the rest of a closed chain runs from the
  // item's end round to its start, the order in which it is appended below. The two ends must be
  // read before the item is deleted.
  engine::rotateListStart(along, chain);
  engine::setListType(*chain, 1);
  Point2D itemStart;
  Point2D itemEnd;
  engine::itemEndPoints(along, &itemStart, &itemEnd);
  engine::deleteFirstItem(chain);

  float s1 = positionAlong(*outline, itemStart);
  float s2 = positionAlong(*outline, itemEnd);
  Point2D p1 = pointAtPosition(*outline, s1);
  Point2D p2 = pointAtPosition(*outline, s2);
  // Positions 4.00 and 4.04 have their middle at 4.02 and move to 3.92 and 4.12. The sign keeps
  // their order, and a position pushed below zero is wrapped by pointAtPosition.
  if (engine::pointDistance(p1, p2) < kSpliceClose) {
    const float middle = 0.5f * (s1 + s2);
    const float sign = s1 <= s2 ? 1.0f : -1.0f;
    s1 = middle - sign * 0.5f * kSplicePush;
    s2 = middle + sign * 0.5f * kSplicePush;
    p1 = pointAtPosition(*outline, s1);
    p2 = pointAtPosition(*outline, s2);
  }
  // The outline from P1 on to P2 stays; the stretch from P2 on to P1 goes.
  engine::rotateListStart(cutAt(*outline, p1), outline);
  // The second cut is looked up only now, in the rotated list, so everything before it is the part
  // to keep. With items A, B, C from P1 and P2 at the start of C, A and B stay and C goes.
  Item* second = cutAt(*outline, p2);
  Item* gone = nullptr;
  if (second != *outline) {
    Item* before = *outline;
    while (before->next != second) before = before->next;
    before->next = nullptr;
    gone = second;
  } else {
    // The second cut fell on the head, so there is no stretch to keep; the new ring consists of
    // the chain and its two connecting lines.
    gone = *outline;
    *outline = nullptr;
  }
  engine::freeItemList(&gone);
  // The order of the appends closes the ring: kept outline up to P2, line to the item's end, rest
  // of the chain, line from the item's start back to P1.
  engine::appendItem(outline, typedLine(p2, itemEnd));
  engine::appendItemChain(*chain, outline);
  *chain = nullptr;
  engine::appendItem(outline, typedLine(itemStart, p1));
  engine::mergeContinuingItems(*outline, kSpliceMerge, 0);
  if (outlineTree) {
    // The old tree describes the outline before the splice. It is rebuilt last, after the merge,
    // and from a copy, so that the list itself stays with the caller.
    engine::freeItemTree(outlineTree);
    Item* copy = engine::copyItemList(*outline);
    engine::buildItemTree(&copy, 0, outlineTree);
  }
  return true;
}

namespace {

constexpr float kProjectionReach = 0.02f;
constexpr float kProjectionSlack = 0.01f;
constexpr float kLongStretch = 0.05f;
constexpr float kLengthSlack = 0.3f;
constexpr int16_t kGuardedType = 206;

// A true result makes the replacement give up. The exception applies only to the last item of the
// stretch, so the caller has to say whether this is the last one.
bool guardedItem(const Item* item, bool last) {
  if (engine::itemLineType(item) != kGuardedType) return false;
  if (!last) return true;
  const LineItem* line = lineOrArc(item);
  return !(line && line->pointage == 1 && engine::pointsCoincide(line->geometry.start, line->geometry.end));
}

}  // namespace

// A true result does not mean that the list changed; it also covers cases where the stretch is
// left as it was. False comes from unusable input or from projections that do not fit the item's
// length.
bool replaceStretchByItem(const Item* item, Item** list) {
  const LineItem* with = lineOrArc(item);
  if (!with || !list || !*list) return false;
  Point2D s;
  Point2D e;
  engine::itemEndPoints(with, &s, &e);
  const Item* onStart = nearestItemPreferSlot(*list, s);
  const Item* onEnd = nearestItemPreferSlot(*list, e);
  if (!onStart || !onEnd) return false;
  Point2D p1;
  Point2D p2;
  float t = 0.0f;
  float d = 0.0f;
  engine::nearestPointOnItem(s, *onStart, &p1, &t, &d);
  engine::nearestPointOnItem(e, *onEnd, &p2, &t, &d);
  const float apart = engine::pointDistance(p1, p2);
  const float d1 = engine::pointDistance(p1, s);
  const float d2 = engine::pointDistance(p2, e);
  if ((d1 > kProjectionReach && d1 > apart) || (d2 > kProjectionReach && d2 > apart)) return true;
  // For an item of length 2 the projections may lie between 0.99 and 3.01 apart.
  if (std::fabs(apart - with->geometry.length) > 0.5f * with->geometry.length + kProjectionSlack) return false;

  // The stretch between the projections, in list order.
  float a = positionAlong(*list, p1);
  float b = positionAlong(*list, p2);
  const bool reversed = a > b;
  // From here on a is the earlier position; the flag remembers that the item runs against the
  // list, which matters for the retry and for the direction of the copy.
  if (reversed) std::swap(a, b);
  const bool single = !(*list)->next;
  if (!((b - a > kLongStretch && onStart != onEnd) || single)) return true;
  Item* head = *list;
  Item* from = cutAt(head, pointAtPosition(head, a));
  // Splitting an item does not change distances along the list, so b is still valid after the cut
  // at a.
  Item* to = cutAt(head, pointAtPosition(head, b));
  Item* before = nullptr;
  // Finds the item in front of the stretch; it stays null when the stretch starts at the head, and
  // the list slot itself is then relinked.
  for (Item* at = head; at && at != from; at = at->next) before = at;
  float stretch = 0.0f;
  Item* last = nullptr;
  for (Item* at = from; at && at != to; at = at->next) {
    // Giving up from here on leaves the two cuts in place; they divide items without changing the
    // course of the list.
    if (guardedItem(at, at->next == to || !at->next)) return true;
    if (const LineItem* line = lineOrArc(at)) stretch += line->geometry.length;
    last = at;
  }
  // Both cuts fell on the same item, so there is no stretch to replace.
  if (!last) return true;
  if (std::fabs(stretch - with->geometry.length) > kLengthSlack) {
    // Once more from the change of line type farthest from the item's
    // start: the stretch begins there (ends there for a stretch that runs
    // against the item).
    Item* change = nullptr;
    float farthest = -1.0f;
    for (Item* at = from; at != last; at = at->next) {
      if (at->typeCode == at->next->typeCode) continue;
      Point2D joint;
      Point2D ignored;
      engine::itemEndPoints(at, &ignored, &joint);
      const float d = engine::pointDistance(joint, s);
      if (d > farthest) {
        farthest = d;
        change = at;
      }
    }
    if (!change) return true;
    // For an item of length 2 and a stretch of 3.5, dropping the 1.4 in front of the change leaves
    // 2.1, which is within 0.3. The item before the stretch has to move along, or the dropped part
    // would be lost from the list.
    if (!reversed) {
      before = change;
      from = change->next;
    } else {
      last = change;
      to = change->next;
    }
    stretch = 0.0f;
    for (Item* at = from; at != to; at = at->next)
      if (const LineItem* line = lineOrArc(at)) stretch += line->geometry.length;
    if (std::fabs(stretch - with->geometry.length) > kLengthSlack) return true;
  }
  // The caller keeps its item; the copy is turned round when needed so that it runs in the
  // direction of the list.
  Item* copy = engine::copyItem(with);
  copy->next = nullptr;
  if (reversed) engine::reverseItem(*copy);
  // Ends the old stretch at its last item, so that freeing it stops short of the items that stay.
  last->next = nullptr;
  Item* gone = from;
  // The head is returned for a cut at the very end of the list; linking to it would turn the list
  // into an endless cycle.
  copy->next = to == head ? nullptr : to;
  if (before)
    before->next = copy;
  else
    *list = copy;
  engine::freeItemList(&gone);
  return true;
}

namespace {

constexpr float kCreaseJoin = 0.01f;
constexpr float kFoldReach = 0.02f;
constexpr float kSplitInside = 0.02f;

bool endsAt(const Item* list, Point2D p) {
  for (const Item* item = list; item; item = item->next) {
    Point2D s;
    Point2D e;
    engine::itemEndPoints(item, &s, &e);
    if (engine::pointsCoincide(s, p) || engine::pointsCoincide(e, p)) return true;
  }
  return false;
}

bool onFaceOf(const Fold& fold, const Face* face) { return fold.face1 == face || fold.face2 == face; }

// The joint is an end of an element or a side loop of a fold of the face.
bool isFoldJoint(const SceneDesign* design, const Face* face, Point2D joint) {
  // Without a design there are no folds, so no joint is held back and straightness alone decides
  // on a merge.
  for (const Fold* fold = design ? design->folds : nullptr; fold; fold = fold->nextFold) {
    if (!onFaceOf(*fold, face)) continue;
    if (endsAt(fold->lineItems, joint)) return true;
    for (const engine::Loop* loops : {fold->loops, fold->moreLoops})
      for (const engine::Loop* loop = loops; loop; loop = loop->next)
        if (endsAt(loop->items, joint)) return true;
  }
  return false;
}

const Fold* nearestFoldAlong(const SceneDesign* design, const Face* face, Point2D middle) {
  const Fold* nearest = nullptr;
  // The limit serves as the first best value. Since the comparison below includes equality, a fold
  // at exactly 0.02 is accepted, and of two equally near folds the later one wins.
  float best = kFoldReach;
  for (const Fold* fold = design ? design->folds : nullptr; fold; fold = fold->nextFold) {
    if (!onFaceOf(*fold, face)) continue;
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    const SegmentGeom line = engine::straightSegment(fold->start, fold->end);
    engine::projectPointOnSegment(middle, line, foot, along, offset);
    // The middle must lie beside the fold, not merely on its prolongation; 0.02 of overrun is
    // allowed at each end.
    if (along < -kFoldReach || along > line.length + kFoldReach) continue;
    const float d = std::fabs(offset);
    if (d <= best) {
      best = d;
      nearest = fold;
    }
  }
  return nearest;
}

}  // namespace

// Merging comes before splitting: done the other way round, the first loop could join again what
// the second had just divided.
void mergeFaceCreases(const SceneDesign* design, const Face* face, Item** outline) {
  if (!outline || !*outline) return;
  for (Item* at = *outline; at && at->next;) {
    LineItem* a = lineOrArc(at);
    LineItem* b = lineOrArc(at->next);
    const bool candidates = a && b && engine::isStraight(a->geometry) && engine::isStraight(b->geometry) &&
                            a->typeCode == b->typeCode && engine::isFoldableLineType(a->typeCode) &&
                            engine::pointsCoincide(a->geometry.end, b->geometry.start);
    if (!candidates ||
        offsetFrom(engine::straightSegment(a->geometry.start, b->geometry.end), a->geometry.end) > kCreaseJoin ||
        isFoldJoint(design, face, a->geometry.end)) {
      at = at->next;
      continue;
    }
    // The position is not advanced, so a run of several short pieces collapses into one item.
    engine::moveItemEnd(engine::kMoveEnd, b->geometry.end, *a);
    a->next = b->next;
    b->next = nullptr;
    Item* gone = b;
    engine::freeItem(&gone);
  }
  for (Item* at = *outline; at; at = at->next) {
    LineItem* item = lineOrArc(at);
    if (!item || !engine::isStraight(item->geometry)) continue;
    const Fold* fold = nearestFoldAlong(design, face, pointAlong(item->geometry, 0.5f * item->geometry.length));
    if (!fold) continue;
    // For an item from 0 to 10 and a piece from 2 to 7, the cut at 2 leaves the item as 0 to 2,
    // which 7 no longer falls inside. The remainder from 2 to 10 is the next item of the outer
    // walk and is cut at 7 there.
    for (const Item* piece = fold->splitItems; piece; piece = piece->next) {
      Point2D ends[2];
      engine::itemEndPoints(piece, &ends[0], &ends[1]);
      for (const Point2D p : ends) {
        if (offsetFrom(item->geometry, p) > kTolerance) continue;
        const float along = engine::pointDistance(item->geometry.start, p);
        // Keeps cuts away from the item's own ends, so no piece of 0.02 or shorter is split off.
        if (along <= kSplitInside || along >= item->geometry.length - kSplitInside) continue;
        // The distance from the start has no sign, so a point 3 before the start of an item of
        // length 10 would pass as 3 along it; its distance of 13 from the end rules it out.
        if (engine::pointDistance(item->geometry.end, p) >= item->geometry.length) continue;
        engine::splitItemAtPoint(*item, p);
      }
    }
  }
}

}  // namespace fold
