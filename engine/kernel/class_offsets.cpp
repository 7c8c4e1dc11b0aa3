/*
 * Splits a closed outline into runs of items that owe the same further offset, offsets each run as
 * an open list and joins the runs end to start into a loop again. offsetByLineClass drives this:
 * it picks a start item, builds the runs, keeps a copy of them and calls joinRuns, with one more
 * try on a simplified set. Each corner goes through joinOffsetChains, which tries a crossing, then
 * an extension, then a straight bridge. The searches report distances along a list, and
 * cutListAfter and cutListBefore trim at those distances. squareSmallCorners is separate and edits
 * small arcs in place.
 */
#include "engine/kernel/class_offsets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"

namespace engine {
namespace {

constexpr float kNear = kPointTolerance;
constexpr float kTwoPi = 6.28318531f;
constexpr int16_t kCutLineType = 1;
constexpr int16_t kOutsideCoatingLineType = 85;

// Items that are not lines count as unmarked, so classOffsetOf gives them 0.
bool isMarked(const Item& item) {
  const LineItem* line = asLine(&item);
  return line && line->pointage != 0;
}

LineItem* lastLine(Item* list) {
  Item* last = nullptr;
  lastItem(list, &last);
  return asLine(last);
}

Point2D chainStart(const Item* list) {
  return itemListStart(list);
}
Point2D chainEnd(const Item* list) {
  return itemListEnd(list);
}

// Angle turned from u to v about the centre in the arc's own sense, in
// [0, 2 pi).
float turnBetween(const SegmentGeom& s, Point2D from, Point2D to) {
  const float a0 = std::atan2(from.y - s.centre.y, from.x - s.centre.x);
  const float a1 = std::atan2(to.y - s.centre.y, to.x - s.centre.x);
  // A clockwise arc measures the turn the other way: from 90 to 0 degrees is 270 for a
  // counterclockwise arc and 90 for a clockwise one.
  float turn = s.sweep >= 0.0f ? a1 - a0 : a0 - a1;
  while (turn < 0.0f) turn += kTwoPi;
  while (turn >= kTwoPi) turn -= kTwoPi;
  return turn;
}

// How far p lies beyond the segment's end along its line or circle (negative
// behind it for a line).
float forwardExtension(const SegmentGeom& s, Point2D p) {
  if (isStraight(s)) {
    // Without length there is no direction; -1 makes extensionHits pass over the segment.
    if (s.length <= 0.0f) return -1.0f;
    const Point2D dir{(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length};
    return dot((p - s.end), dir);
  }
  // An arc gives no negative result, since a point behind the end is reached by going on round the
  // circle. With radius 10, a point a quarter turn past the end gives about 15.7, one a quarter
  // turn behind it about 47.1.
  return turnBetween(s, s.end, p) * s.radius;
}

// How far p lies before the segment's start along its line or circle.
float backwardExtension(const SegmentGeom& s, Point2D p) {
  if (isStraight(s)) {
    if (s.length <= 0.0f) return -1.0f;
    const Point2D dir{(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length};
    return dot((s.start - p), dir);
  }
  return turnBetween(s, p, s.start) * s.radius;
}

// Keeps the part of the list up to distance s along it.
void cutListAfter(Item** list, float s) {
  float before = 0.0f;
  Item** link = list;
  while (*link) {
    LineItem* line = asLine(*link);
    const float length = line ? line->geometry.length : 0.0f;
    // An s at the end of an item belongs to that item, with 1e-6 of slack for rounding in the sum.
    // With items of 10 and 10 and s = 13 the second is cut at into = 3; an s beyond the list's
    // length cuts nothing.
    if (before + length >= s - 1e-6f) {
      const float into = s - before;
      Item* rest = nullptr;
      // A cut this close to the item's start would leave a sliver, so the whole item goes; on the
      // first item this empties the list.
      if (into < kNear) {
        rest = *link;
        *link = nullptr;
      } else {
        rest = (*link)->next;
        (*link)->next = nullptr;
        // An item cut within kNear of its end stays whole.
        if (line && length - into >= kNear) {
          LineItem* piece = linePieceOf(*line, segmentPiece(line->geometry, 0.0f, into));
          Item* old = *link;
          *link = piece;
          freeItem(&old);
        }
      }
      freeItemList(&rest);
      return;
    }
    before += length;
    link = &(*link)->next;
  }
}

// Drops the part of the list before distance s along it.
void cutListBefore(Item** list, float s) {
  float before = 0.0f;
  while (*list) {
    LineItem* line = asLine(*list);
    const float length = line ? line->geometry.length : 0.0f;
    // The sum includes the items already deleted, so s stays measured from the original start.
    // With items of 10 and 10 and s = 13 the first is deleted and the second keeps its part from 3
    // to 10.
    if (before + length > s + 1e-6f) {
      const float into = s - before;
      if (line && into >= kNear) {
        // Less than kNear would remain of the item, so all of it goes.
        if (length - into < kNear) {
          deleteFirstItem(list);
        } else {
          LineItem* piece = linePieceOf(*line, segmentPiece(line->geometry, into, length));
          piece->next = line->next;
          // The rest of the list now hangs on the piece, so the old item is unlinked before it is
          // freed.
          line->next = nullptr;
          Item* old = line;
          freeItem(&old);
          *list = piece;
        }
      }
      return;
    }
    before += length;
    deleteFirstItem(list);
  }
}

// A straight item from p to q with the attributes of the model line.
LineItem* straightLike(const LineItem& model, Point2D p, Point2D q) {
  return linePieceOf(model, straightSegment(p, q));
}

void emptyChains(Chain* a, Chain* b) {
  freeItemList(&a->items);
  freeItemList(&b->items);
  refreshChainBox(a);
  refreshChainBox(b);
}

// The pointers refer into the list and hold only until it is cut. Leaving out other items agrees
// with the cut functions, which count those with length 0.
std::vector<LineItem*> linesOf(Item* list) {
  std::vector<LineItem*> out;
  for (Item* at = list; at; at = at->next) {
    if (LineItem* line = asLine(at)) out.push_back(line);
  }
  return out;
}

// Step 1: the crossing of A and B with the least trimmed length, A's
// crossing more than a fifth along A and B's less than four fifths along B.
bool joinAtCrossing(Chain* a, Chain* b) {
  const float lengthA = itemListLength(a->items);
  const float lengthB = itemListLength(b->items);
  bool found = false;
  float bestCost = 0.0f, bestA = 0.0f, bestB = 0.0f;
  float beforeA = 0.0f;
  for (LineItem* itemA : linesOf(a->items)) {
    float beforeB = 0.0f;
    for (LineItem* itemB : linesOf(b->items)) {
      SegmentIntersection record;
      Point2D h1, h2;
      const int count = intersectSegmentsInto(record, itemA->geometry, itemB->geometry, kNear, h1, h2);
      for (int k = 0; k < count && k < 2; ++k) {
        const float alongA =
            beforeA + std::clamp(k == 0 ? record.alongA1 : record.alongA2, 0.0f, itemA->geometry.length);
        const float alongB =
            beforeB + std::clamp(k == 0 ? record.alongB1 : record.alongB2, 0.0f, itemB->geometry.length);
        // In a loop of two runs A's start also meets B's end; these bounds keep that far corner
        // from being taken for this one.
        if (alongA <= 0.2f * lengthA || alongB >= 0.8f * lengthB) continue;
        // The cost is what both cuts remove: with A 50 long, a crossing at 47 along A and 2 along
        // B costs 3 + 2 = 5.
        const float cost = lengthA - alongA + alongB;
        if (!found || cost < bestCost) {
          found = true;
          bestCost = cost;
          bestA = alongA;
          bestB = alongB;
        }
      }
      beforeB += itemB->geometry.length;
    }
    beforeA += itemA->geometry.length;
  }
  if (!found) return false;
  // The cuts wait until the search is over, because they free items the loops above still point
  // to.
  cutListAfter(&a->items, bestA);
  cutListBefore(&b->items, bestB);
  return true;
}

struct ExtensionHit {
  bool found = false;
  float cost = 0.0f;
  Point2D point;
};

// Where the extension of one item (forward from its end or backward from
// its start) meets the items of the other chain, cheapest first.
void extensionHits(const SegmentGeom& extended, bool forward, Item* other, float limit, ExtensionHit& best) {
  const std::vector<LineItem*> lines = linesOf(other);
  for (size_t j = 0; j < lines.size(); ++j) {
    const SegmentGeom& met = lines[j]->geometry;
    SegmentIntersection record;
    record.segA = extended;
    record.segB = met;
    // Both segments are taken beyond their ends, so hits can lie anywhere on their lines or
    // circles; the tests below sort out the usable ones.
    record.unboundedA = 1;
    record.unboundedB = 1;
    computeSegmentIntersection(record);
    for (int k = 0; k < record.count && k < 2; ++k) {
      const Point2D p = k == 0 ? record.hitA1 : record.hitA2;
      const float extension = forward ? forwardExtension(extended, p) : backwardExtension(extended, p);
      if (!(extension > kNear)) continue;
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(p, met, foot, along, offset);
      const bool first = j == 0, last = j + 1 == lines.size();
      if (std::fabs(offset) > 0.01f && isStraight(met)) continue;
      // Only the first item may be met before its start and only the last beyond its end; in
      // between the chain continues with a neighbour, so a prolonged item is not part of its path.
      if (along < -kNear && !first) continue;
      if (along > met.length + kNear && !last) continue;
      const float overshoot = std::max(0.0f, -along) + std::max(0.0f, along - met.length);
      const float cost = extension + overshoot;
      if (cost < limit && (!best.found || cost < best.cost)) {
        best.found = true;
        best.cost = cost;
        best.point = p;
      }
    }
  }
}

// Step 2: one chain's end item extended to meet the other chain. Returns
// 1 joined, 0 no extension found, -1 failed.
int joinByExtension(Chain* a, Chain* b) {
  LineItem* endA = lastLine(a->items);
  LineItem* startB = asLine(b->items);
  if (!endA || !startB) return 0;
  const float gap = hypotLength(chainEnd(a->items) - chainStart(b->items));
  // The extension may cost up to three times the gap: for a gap of 2 the cost must stay below
  // 6.005. A sharper corner is left to the bridge.
  const float limit = 3.0f * gap + kNear;
  ExtensionHit best;
  extensionHits(endA->geometry, true, b->items, limit, best);
  // best carries over from the call before, so B's extension wins only when it is cheaper than
  // A's.
  extensionHits(startB->geometry, false, a->items, limit, best);
  if (!best.found) return 0;

  const Point2D p = best.point;
  Point2D nearA, nearB;
  float alongA = 0.0f, alongB = 0.0f;
  nearestItemInList(a->items, p, &nearA, &alongA);
  nearestItemInList(b->items, p, &nearB, &alongB);
  const float lengthB = itemListLength(b->items);
  // Cutting here would leave nothing of A or of B. The -1 also keeps joinOffsetChains from trying
  // the bridge.
  if (alongA <= kNear || alongB >= lengthB - kNear) return -1;

  // If p lies on A, A is cut there; otherwise a straight item leads from A's end to p, even where
  // p was found on the circle of an arc.
  if (hypotLength(nearA - p) <= kNear) {
    cutListAfter(&a->items, alongA);
  } else {
    appendItem(&a->items, straightLike(*endA, chainEnd(a->items), p));
  }
  if (hypotLength(nearB - p) <= kNear) {
    cutListBefore(&b->items, alongB);
  } else {
    prependItem(&b->items, straightLike(*startB, p, chainStart(b->items)));
  }
  return 1;
}

// The crossings of the bridge e..s with the list's items, between 0.005 and
// the bridge's length - 0.005 along it: the one farthest (or nearest) along
// the bridge and its distance along the list.
bool bridgeCrossing(Point2D e, Point2D s, Item* list, bool farthest, Point2D* point, float* alongList) {
  const SegmentGeom bridge = straightSegment(e, s);
  bool found = false;
  float bestAlong = 0.0f;
  float before = 0.0f;
  for (LineItem* line : linesOf(list)) {
    SegmentIntersection record;
    Point2D h1, h2;
    const int count = intersectSegmentsInto(record, bridge, line->geometry, kNear, h1, h2);
    for (int k = 0; k < count && k < 2; ++k) {
      const float alongBridge = k == 0 ? record.alongA1 : record.alongA2;
      if (alongBridge <= kNear || alongBridge >= bridge.length - kNear) continue;
      if (!found || (farthest ? alongBridge > bestAlong : alongBridge < bestAlong)) {
        found = true;
        bestAlong = alongBridge;
        *point = k == 0 ? record.hitA1 : record.hitA2;
        *alongList =
            before + std::clamp(k == 0 ? record.alongB1 : record.alongB2, 0.0f, line->geometry.length);
      }
    }
    before += line->geometry.length;
  }
  return found;
}

// Step 3: a straight bridge from A's end to B's start.
bool joinByBridge(Chain* a, Chain* b) {
  Point2D e = chainEnd(a->items);
  Point2D s = chainStart(b->items);
  Point2D hit;
  float along = 0.0f;
  // Taking A's farthest crossing leaves no crossing with A on the rest of the bridge; for B the
  // nearest one does the same from the other side. The second search already starts from the
  // shortened A.
  if (bridgeCrossing(e, s, a->items, true, &hit, &along)) {
    cutListAfter(&a->items, along);
    e = chainEnd(a->items);
  }
  if (bridgeCrossing(e, s, b->items, false, &hit, &along)) {
    cutListBefore(&b->items, along);
    s = chainStart(b->items);
  }
  for (;;) {
    LineItem* endA = lastLine(a->items);
    LineItem* startB = asLine(b->items);
    if (!endA || !startB) return false;
    Point2D foot;
    float alongEnd = 0.0f, offset = 0.0f;
    projectPointOnSegment(s, endA->geometry, foot, alongEnd, offset);
    // s lies behind the start of A's last item, so the bridge would run back past that whole item.
    // The item is dropped if its start is within 0.02 of the bridge and it is not A's only one;
    // otherwise the join fails. Each repeat removes an item, so the loop ends.
    if (alongEnd < -kNear) {
      if (countItems(a->items) > 1 && segmentDistance(endA->geometry.start, e, s) <= 0.02f) {
        deleteLastItem(&a->items);
        e = chainEnd(a->items);
        continue;
      }
      return false;
    }
    float alongStart = 0.0f;
    projectPointOnSegment(e, startB->geometry, foot, alongStart, offset);
    // The mirror case: e lies beyond the end of B's first item.
    if (alongStart > startB->geometry.length + kNear) {
      if (countItems(b->items) > 1 && segmentDistance(startB->geometry.end, e, s) <= 0.02f) {
        deleteFirstItem(&b->items);
        s = chainStart(b->items);
        continue;
      }
      return false;
    }
    break;
  }
  if (hypotLength(e - s) > kNear) appendItem(&a->items, straightLike(*lastLine(a->items), e, s));
  return true;
}

// A run owns its chain, but copying a Run copies only the pointer; copyRuns makes real copies.
// target is the offset still owed, and marked is set once one of its items is marked.
struct Run {
  Chain* chain = nullptr;
  float target = 0.0f;
  bool marked = false;
  float sourceLength = 0.0f;
};

void freeRuns(std::vector<Run>& runs) {
  for (Run& run : runs) {
    // Runs whose chain was already released have a null pointer here. freeChain leaves the items
    // alone, so they are freed first.
    if (!run.chain) continue;
    freeItemList(&run.chain->items);
    freeChain(&run.chain);
  }
  runs.clear();
}

std::vector<Run> copyRuns(const std::vector<Run>& runs) {
  std::vector<Run> out;
  for (const Run& run : runs) {
    Run copy = run;
    copy.chain = newChain();
    copy.chain->items = copyItemList(run.chain->items);
    refreshChainBox(copy.chain);
    out.push_back(copy);
  }
  return out;
}

// Joins every run to the next and the last to the first; false at the
// first join that fails.
bool joinRuns(std::vector<Run>& runs) {
  if (runs.empty()) return false;
  // A single run can remain when the second try drops the unmarked ones; its own ends are then
  // closed by a straight item.
  if (runs.size() == 1) {
    Item*& items = runs[0].chain->items;
    if (!items) return false;
    const Point2D e = chainEnd(items), s = chainStart(items);
    if (hypotLength(e - s) > kNear) appendItem(&items, straightLike(*lastLine(items), e, s));
    return true;
  }
  // Pass i trims the end of run i and the start of the next, so the last pass closes the loop at
  // the start of run 0.
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!joinOffsetChains(runs[i].chain, runs[(i + 1) % runs.size()].chain)) return false;
  }
  return true;
}

Item* gatherRuns(std::vector<Run>& runs) {
  Item* out = nullptr;
  for (Run& run : runs) {
    appendItemChain(run.chain->items, &out);
    // The items now belong to the gathered list; clearing the pointer makes freeRuns release only
    // the records.
    run.chain->items = nullptr;
  }
  freeRuns(runs);
  return out;
}

// Runs shorter than both neighbours and than the limit, whose ends stand
// off from a neighbour by more than their own length while the neighbours
// come within the limit of each other, become one straight item between the
// neighbours.
void bridgeShortRuns(std::vector<Run>& runs, float limit) {
  // With two runs the previous and the next would be the same run.
  if (runs.size() < 3) return;
  for (size_t i = 0; i < runs.size(); ++i) {
    Run& run = runs[i];
    const Run& previous = runs[(i + runs.size() - 1) % runs.size()];
    const Run& next = runs[(i + 1) % runs.size()];
    if (!run.chain->items || !previous.chain->items || !next.chain->items) continue;
    const float length = itemListLength(run.chain->items);
    const float lengthPrevious = itemListLength(previous.chain->items);
    const float lengthNext = itemListLength(next.chain->items);
    const Point2D previousEnd = chainEnd(previous.chain->items);
    const Point2D nextStart = chainStart(next.chain->items);
    const float gapBefore = hypotLength(previousEnd - chainStart(run.chain->items));
    const float gapAfter = hypotLength(chainEnd(run.chain->items) - nextStart);
    // For example, a run of length 1 between runs of 20 and 30, with a gap of 1.5 before it,
    // neighbours 2 apart and a limit of 3.6, is replaced.
    if (length < lengthPrevious && length < lengthNext && length < limit &&
        (length < gapBefore || length < gapAfter) && hypotLength(previousEnd - nextStart) < limit) {
      LineItem* model = asLine(run.chain->items);
      LineItem* bridge = straightLike(*model, previousEnd, nextStart);
      freeItemList(&run.chain->items);
      run.chain->items = bridge;
      refreshChainBox(run.chain);
    }
  }
}

}  // namespace

float classOffsetOf(const Item& item, const ClassDistances& distances) {
  if (!isMarked(item)) return 0.0f;
  const float own = item.typeCode == kCutLineType              ? distances.cut
                    : item.typeCode == kOutsideCoatingLineType ? distances.coating
                                                               : distances.other;
  // With 3 applied, a cut distance of 5 gives 2 (grow) and a coating distance of 1 gives -2
  // (shrink).
  return own - distances.applied;
}

bool joinOffsetChains(Chain* a, Chain* b) {
  if (!a || !b) return false;
  bool joined = false;
  if (a->items && b->items) {
    joined = joinAtCrossing(a, b);
    if (!joined) {
      const int extended = joinByExtension(a, b);
      joined = extended > 0 || (extended == 0 && joinByBridge(a, b));
    }
  }
  // A join that succeeded can still have cut a chain down to nothing, so both are checked again.
  if (!joined || !a->items || !b->items) {
    emptyChains(a, b);
    return false;
  }
  refreshChainBox(a);
  refreshChainBox(b);
  return true;
}

void offsetByLineClass(const ClassDistances& distances, Item** loop) {
  if (!loop || !*loop) return;
  // Targets of every item, and the longest marked and unmarked items.
  Item* longestMarked = nullptr;
  Item* longestUnmarked = nullptr;
  float t = 0.0f, m = 0.0f;
  bool anyOffset = false;
  for (Item* at = *loop; at; at = at->next) {
    if (std::fabs(classOffsetOf(*at, distances)) > 1e-6f) anyOffset = true;
    const float length = itemLength(at);
    if (isMarked(*at)) {
      if (!longestMarked || length > t) longestMarked = at, t = length;
    } else if (!longestUnmarked || length > m) {
      longestUnmarked = at, m = length;
    }
  }
  // This comes before the rotation, so a loop that owes nothing even keeps its start item.
  if (!anyOffset) return;
  const float l =
      std::max(std::fabs(distances.other - distances.applied), std::fabs(distances.cut - distances.applied));
  // The longest unmarked item is the start unless the longest marked one exceeds it by more than l
  // + kNear. With l = 3 and m = 10, t = 20 starts at the marked item and t = 12 at the unmarked
  // one. An offset is owed here, so a marked item exists and start is not null.
  Item* start = longestUnmarked && !(l + m + kNear < t) ? longestUnmarked : longestMarked;
  rotateListStart(start, loop);

  // Runs of equal target offset; a last run of the same target as the first
  // continues it across the start.
  std::vector<Run> runs;
  Item* rest = *loop;
  *loop = nullptr;
  while (rest) {
    Item* item = rest;
    rest = rest->next;
    item->next = nullptr;
    const float target = classOffsetOf(*item, distances);
    if (runs.empty() || std::fabs(runs.back().target - target) > 1e-6f) {
      Run run;
      run.chain = newChain();
      run.target = target;
      runs.push_back(run);
    }
    // A marked item whose class distance equals the applied one owes 0 and shares a run with
    // unmarked items; the whole run then counts as marked.
    runs.back().marked = runs.back().marked || isMarked(*item);
    appendItem(&runs.back().chain->items, item);
  }
  if (runs.size() > 1 && std::fabs(runs.back().target - runs.front().target) <= 1e-6f) {
    // The last run's items come first in travel order, so the first run's items are appended to
    // them and the joined list moves to the front run.
    appendItemChain(runs.front().chain->items, &runs.back().chain->items);
    runs.front().chain->items = runs.back().chain->items;
    runs.front().marked = runs.front().marked || runs.back().marked;
    runs.back().chain->items = nullptr;
    freeChain(&runs.back().chain);
    runs.pop_back();
  }

  // A loop of a single class is offset whole.
  if (runs.size() == 1) {
    Item* whole = runs[0].chain->items;
    const float target = runs[0].target;
    runs[0].chain->items = nullptr;
    freeRuns(runs);
    const float length = itemListLength(whole);
    Item* offset = copyItemList(whole);
    offsetClosedList(target, kOffsetSharpCorners, &offset);
    // An offset that collapses the loop is refused: from a length of 100 more than 20.1 must
    // remain, or the loop stays at the common distance.
    if (offset && itemListLength(offset) > 0.2f * length + 0.1f) {
      freeItemList(&whole);
      *loop = offset;
    } else {
      freeItemList(&offset);
      *loop = whole;
    }
    return;
  }

  for (Run& run : runs) {
    run.sourceLength = itemListLength(run.chain->items);
    if (std::fabs(run.target) > kNear) {
      Item* offset = copyItemList(run.chain->items);
      const int code = offsetOpenList(run.target, kOffsetSharpCorners, 0, &offset);
      // A run whose offset fails or shrinks too far goes into the joining with its items as they
      // were.
      if (code == kOffsetDone && offset && itemListLength(offset) > 0.2f * run.sourceLength + 0.1f) {
        freeItemList(&run.chain->items);
        run.chain->items = offset;
      } else {
        freeItemList(&offset);
      }
    }
    refreshChainBox(run.chain);
  }

  // A failed join empties the chains it worked on, so the second try needs copies made beforehand.
  std::vector<Run> kept = copyRuns(runs);
  if (joinRuns(runs)) {
    freeRuns(kept);
    *loop = gatherRuns(runs);
    return;
  }
  freeRuns(runs);

  // Second try: without the unmarked runs when the marked edges dominate,
  // and with short runs between two others bridged straight.
  if (3.0f * m < t) {
    std::vector<Run> marked;
    for (Run& run : kept) {
      if (run.marked) {
        marked.push_back(run);
      } else {
        freeItemList(&run.chain->items);
        freeChain(&run.chain);
      }
    }
    // The chains pass to kept by pointer; the unmarked ones were released above.
    kept = marked;
  }
  bridgeShortRuns(kept, 1.2f * l + kNear);
  if (joinRuns(kept)) {
    *loop = gatherRuns(kept);
    return;
  }
  // *loop has been null since the runs were built, so the caller gets an empty loop.
  freeRuns(kept);
}

void squareSmallCorners(float radiusLimit, Item** loop) {
  if (!loop || !*loop) return;
  mergeContinuingItems(*loop, kNear, 0);
  const float total = itemListLength(*loop);
  for (Item* at = *loop; at; at = at->next) {
    LineItem* line = asLine(at);
    if (!line || isStraight(line->geometry)) continue;
    const SegmentGeom& g = line->geometry;
    // Clockwise arcs stay. In a loop of length 100 a quarter arc of radius 3 is 4.71 long, below
    // 20, and is straightened if the radius limit allows; total is not updated, so the order of
    // the arcs does not matter.
    if (g.sweep > 0.0f && g.radius <= radiusLimit + kNear && g.length < 0.2f * total) {
      line->geometry = straightSegment(g.start, g.end);
    }
  }
}

}  // namespace engine
