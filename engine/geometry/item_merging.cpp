/*
 * Shortens a linked item list by replacing neighbouring lines and arcs with one segment where the
 * geometry allows it. The mode number is first turned into flags. For two neighbours a candidate
 * segment is built and measured against the old items, the joint is checked, and the bridge
 * layouts are joined as copies; the items themselves are written only when nothing can refuse any
 * more. A merged item then meets its new neighbour, so a run collapses into its first item.
 * Closing a list runs the same pass on copies of the last and first items and swaps them in only
 * if they became one.
 */
#include "engine/geometry/item_merging.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kShort = kPointTolerance;       // an item this short is absorbed
constexpr float kWidthMatch = kPointTolerance;  // bridge and nick widths that count as equal
constexpr float kModeFiveLength = 0.5f;   // mode 5 merges only items up to this long
constexpr float kJointDot = 0.3f;         // the joint tangents must point the same way
constexpr float kJointCross = 0.1f;       // ...and, in the strict modes, along each other
constexpr float kFlatSweep = 0.2f;        // candidates below this sweep may be made straight
constexpr double kFullTurnSweep = 6.283185307179586;

// What a merge mode asks for.
struct ModeRules {
  bool bridgesMerge;   // items with bridges may merge (their layouts joined)
  bool matchAttrs;     // line type and pointage must match
  bool matchMarker;    // marker bytes must match
  bool lengthLimit;    // neither item longer than 0.5
  bool arcAlways;      // every pair is tried as an arc
  bool tight;          // tighter arc tolerance for large sweeps
  bool flatArcs;       // nearly straight arc candidates become lines
  bool jointPoint;     // the joint point must lie on the candidate too
  bool looseJoint;     // the joint tangents need only point the same way
  bool longerType;     // the merged item takes the longer item's line type
};

// The flags depend on the mode number alone. Mode 6, for example, joins bridges, compares markers,
// and uses the tight arc tolerance and the loose joint, but neither flattens arcs nor tests the
// joint point. A negative mode gives the same rules as 0.
ModeRules rulesOf(int mode) {
  ModeRules r{};
  r.bridgesMerge = mode > 0 && mode != 5;
  r.matchAttrs = mode != 2;
  r.matchMarker = mode == 4 || mode > 5;
  r.lengthLimit = mode == 5;
  r.arcAlways = mode == 2 || mode == 3;
  r.tight = mode >= 2 && mode != 5;
  r.flatArcs = mode >= 1 && mode <= 3;
  r.jointPoint = mode == 2 || mode == 3;
  r.looseJoint = mode == 2 || mode == 3 || mode > 5;
  r.longerType = mode == 2 || mode == 3;
  return r;
}

float offsetOf(Point2D q, const SegmentGeom& s) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(q, s, foot, along, offset);
  return std::fabs(offset);
}

Point2D pointAt(const SegmentGeom& s, float d) {
  Point2D p;
  pointAtDistanceOnSegment(s, d, p);
  return p;
}

// A width of 0 or less counts as not given and goes with any other, so only two positive widths
// can clash.
bool widthsCompatible(const BridgeLayout& a, const BridgeLayout& b) {
  if (a.bridgeWidth > 0.0f && b.bridgeWidth > 0.0f && std::fabs(a.bridgeWidth - b.bridgeWidth) > kWidthMatch)
    return false;
  return !(a.nickWidth > 0.0f && b.nickWidth > 0.0f && std::fabs(a.nickWidth - b.nickWidth) > kWidthMatch);
}

// The pair as one arc through A's start, the middle of the combined path
// and B's end, kept when both items' midpoints lie on it.
bool arcCandidate(const SegmentGeom& a, const SegmentGeom& b, float tolerance, const ModeRules& rules,
                  SegmentGeom& out) {
  const float la = a.length, lb = b.length;
  // The middle is measured along both items together: with lengths 6 and 2 it lies 4 along A, with
  // 2 and 6 it lies 2 along B.
  const float half = (la + lb) / 2.0f;
  const Point2D middle = la >= lb ? pointAt(a, half) : pointAt(b, half - la);
  arcThroughThreePoints(a.start, middle, b.end, out);
  // When the path closes on itself, the three points no longer tell which way round it runs, so
  // the turn takes its sign from A's sweep; a straight A counts as positive.
  if (pointsCoincide(a.start, b.end) && out.radius > 0.0f) {
    out.sweep = float(a.sweep < 0.0f ? -kFullTurnSweep : kFullTurnSweep);
    out.end = out.start;
    out.length = float(kFullTurnSweep) * out.radius;
  }
  const bool straight = isStraight(out);
  // The tight tolerance shrinks as the sweep grows: at a sweep of 1.5 it is half the given one, at
  // a full turn about a fifth.
  const float k = straight || !rules.tight ? tolerance : float(tolerance * 1.5 / (std::fabs(out.sweep) + 1.5));
  if (rules.flatArcs && !straight && std::fabs(out.sweep) < kFlatSweep) {
    const SegmentGeom chord = straightSegment(out.start, out.end);
    // Floats just above 1e6 are 0.0625 apart, so the centre of so large an arc may be too coarse
    // to be equally far from both ends. A difference above kShort is then reason enough to take
    // the chord.
    const bool unequal = out.radius > 1e6f &&
                         std::fabs(pointDistance(out.centre, a.start) - pointDistance(out.centre, b.end)) > kShort;
    if (offsetOf(middle, chord) < k || out.length * out.length / (8.0f * out.radius) < out.radius * 1.25e-5f + kShort ||
        unequal)
      out = chord;
  }
  if (offsetOf(pointAt(a, la / 2.0f), out) >= k || offsetOf(pointAt(b, lb / 2.0f), out) >= k) return false;
  return !rules.jointPoint || offsetOf(a.end, out) < k;
}

// Two lines as one: the other item's far end and midpoint lie on the longer
// one's line.
bool straightCandidate(const SegmentGeom& a, const SegmentGeom& b, float tolerance, SegmentGeom& out) {
  // Equal lengths make A the base. The joint is already known to be shared, so only the other
  // item's far end and middle need testing.
  const bool baseA = a.length >= b.length;
  const SegmentGeom& base = baseA ? a : b;
  const SegmentGeom& other = baseA ? b : a;
  const float d = offsetOf(baseA ? b.end : a.start, base);
  if (d >= tolerance) return false;
  // A long base gets a stricter limit than the tolerance. With tolerance 0.1 and a base of 10, an
  // offset of 0.02 gives 0.15 against 0.1 and is refused; with a base of 1 it gives 0.015 and
  // passes.
  if (d > kShort && tolerance > kShort && (d - kShort) * base.length >= 10.0f * tolerance * tolerance) return false;
  if (offsetOf(pointAt(other, other.length / 2.0f), base) >= tolerance) return false;
  out = straightSegment(a.start, b.end);
  return true;
}

bool jointAllows(const SegmentGeom& a, const SegmentGeom& b, const BridgeLayout& la, const BridgeLayout& lb,
                 float tolerance, bool absorbed, const ModeRules& rules) {
  // This refusal comes before the absorbed test, so it holds for tiny neighbours too. If A was the
  // tiny one, la already holds B's layout here.
  if ((la.bridgeCount > 1 && la.perWidth) || (lb.bridgeCount > 1 && lb.perWidth)) return false;
  if (absorbed) return true;
  const Point2D ta = segmentTangentAt(a, a.length);
  const Point2D tb = segmentTangentAt(b, 0.0f);
  // For unit tangents this refuses a bend of about 72 degrees or more; the strict cross product
  // test below allows less than about 6 degrees.
  if (dotProduct(ta, tb) <= kJointDot) return false;
  if (std::min(a.length, b.length) <= tolerance || rules.looseJoint) return true;
  return std::fabs(crossProduct(ta, tb)) < kJointCross;
}

void appendBridges(BridgeLayout& a, const BridgeLayout& b, float lengthA, float lengthB, int take, bool explicitAt) {
  const int from = a.bridgeCount;
  if (explicitAt) {
    for (int i = 0; i < from; ++i) a.bridgePositions[size_t(i)] = bridgeCentre(a, i + 1, lengthA);
    // B's centres are measured from its own start, so they move on by A's length: a centre at 3 on
    // B behind an A of 10 lands at 13.
    for (int i = 0; i < take; ++i) a.bridgePositions[size_t(from + i)] = bridgeCentre(b, i + 1, lengthB) + lengthA;
    a.mode = 3;
  }
  for (int i = 0; i < take; ++i) a.bridgeWidths[size_t(from + i)] = b.bridgeWidths[size_t(i)];
  a.bridgeCount = static_cast<int16_t>(from + take);
  a.bridgeWidth = std::max(a.bridgeWidth, b.bridgeWidth);
  if (!explicitAt && a.mode <= 1) a.mode = 1;
}

// B comes by value because its width table may be filled in here without touching the caller's
// layout. Shared widths are written out nick by nick first, since the shared width of A is
// replaced below.
void appendNicks(BridgeLayout& a, BridgeLayout b, float lengthA) {
  if (b.nickCount <= 0) return;
  if (!a.perWidth) std::fill(a.nickWidths.begin(), a.nickWidths.begin() + a.nickCount, a.nickWidth);
  if (!b.perWidth) std::fill(b.nickWidths.begin(), b.nickWidths.begin() + b.nickCount, b.nickWidth);
  if (b.perWidth || (a.nickCount > 0 && b.nickCount > 2 && std::fabs(a.nickWidth - b.nickWidth) > kWidthMatch))
    a.perWidth = 1;
  a.nickWidth = b.nickWidth;
  // Nicks of B that no longer fit into the fixed table are left out.
  const int take = std::min<int>(b.nickCount, kMaxLayoutNicks - a.nickCount);
  for (int i = 0; i < take; ++i) {
    a.nickPositions[size_t(a.nickCount + i)] = b.nickPositions[size_t(i)] + lengthA;
    a.nickWidths[size_t(a.nickCount + i)] = b.nickWidths[size_t(i)];
  }
  a.nickCount = static_cast<int16_t>(a.nickCount + take);
}

// Joins B's layout into A's; lengthA is A's length before the merge.
void joinLayouts(BridgeLayout& a, const BridgeLayout& b, float lengthA, float lengthB, bool absorbed) {
  if (a.mode == 4 && b.mode != 4) a.mode = 0;
  // If either item is in mode 2 or 3, the bridges of both are written out as explicit positions.
  // An absorbed item never forces this.
  const bool explicitAt = !absorbed && (a.mode == 2 || a.mode == 3 || b.mode == 2 || b.mode == 3);
  const bool joinCounts = explicitAt || a.mode < 2;
  // This has to come before the counts are joined, because afterwards A no longer shows that it
  // had no bridges. An A with bridges keeps its own side code.
  if (a.bridgeCount == 0 && b.bridgeCount > 0) {
    a.sideCode = b.sideCode;
    if (b.sideCode >= 30) a.nickWidth = b.nickWidth;
  }
  if (joinCounts) {
    const int take = std::min<int>(b.bridgeCount, kMaxLayoutBridges - a.bridgeCount);
    appendBridges(a, b, lengthA, lengthB, take, explicitAt);
  }
  appendNicks(a, b, lengthA);
}

bool attributesMatch(const LineItem& a, const LineItem& b, const ModeRules& rules) {
  if (!rules.matchAttrs) return true;
  if (a.pointage != b.pointage || a.typeCode != b.typeCode) return false;
  if (rules.lengthLimit && (a.geometry.length > kModeFiveLength || b.geometry.length > kModeFiveLength))
    return false;
  return !rules.matchMarker || a.marker == b.marker;
}

// Merges B into A when they continue each other; true when it did.
bool mergePair(LineItem& a, LineItem& b, float tolerance, const ModeRules& rules) {
  BridgeLayout la, lb;
  lineBridgeLayout(&a, la);
  lineBridgeLayout(&b, lb);
  if (!rules.bridgesMerge && (la.bridgeCount > 0 || lb.bridgeCount > 0)) return false;
  const SegmentGeom& ga = a.geometry;
  const SegmentGeom& gb = b.geometry;
  if (!pointsCoincide(ga.end, gb.start)) return false;
  SegmentGeom merged;
  int16_t lineType = a.typeCode;
  bool absorbed = true;
  if (ga.length < kShort) {
    // B's geometry takes over with its start pulled back to A's, and B's layout becomes the one
    // kept. Emptying lb stops the same bridges from being added twice.
    merged = gb;
    merged.start = ga.start;
    la = lb;
    lb = BridgeLayout{};
  } else if (gb.length < kShort) {
    merged = ga;
    merged.end = gb.end;
  } else {
    absorbed = false;
    // Only two items of real length are compared here; a tiny one is absorbed whatever its line
    // type, pointage or widths.
    if (!attributesMatch(a, b, rules) || !widthsCompatible(la, lb)) return false;
    if (ga.length < gb.length) lineType = b.typeCode;
    const bool found = (!isStraight(ga) || !isStraight(gb) || rules.arcAlways)
                           ? arcCandidate(ga, gb, tolerance, rules, merged)
                           : straightCandidate(ga, gb, tolerance, merged);
    if (!found) return false;
  }
  if (!jointAllows(ga, gb, la, lb, tolerance, absorbed, rules)) return false;
  // Absorbing only moved one end, so the remaining fields have to be brought back into line with
  // it.
  if (absorbed) normaliseSegment(merged);
  // ga refers to A's own geometry, so the layouts must be joined before the next line overwrites
  // it; otherwise B's positions would be moved on by the merged length.
  joinLayouts(la, lb, ga.length, gb.length, absorbed);
  a.geometry = merged;
  if (rules.longerType) a.typeCode = lineType;
  a.next = b.next;
  b.next = nullptr;
  Item* gone = &b;
  freeItem(&gone);
  setLineBridgesPlain(&la, &a);
  return true;
}

}  // namespace

void mergeContinuingItems(Item* list, float tolerance, int mode) {
  if (!list || !list->next) return;
  const ModeRules rules = rulesOf(mode);
  Item* a = list;
  while (a && a->next) {
    LineItem* la = asLine(a);
    LineItem* lb = asLine(a->next);
    // After a merge a stays where it is and is tried with its new neighbour. Each merge removes
    // one item, so the loop ends, and the head of the list is never the one freed.
    if (la && lb && mergePair(*la, *lb, tolerance, rules)) continue;
    a = a->next;
  }
}

void mergeContinuingItemsFlag(Item* list, float tolerance, int flag) {
  mergeContinuingItems(list, tolerance, flag != 0 ? 1 : 0);
}

void mergeAndCloseList(Item** list, float tolerance, int mode) {
  mergeContinuingItems(*list, tolerance, mode);
  flattenArcsInList(*list);
  Item* first = *list;
  if (!first || !first->next) return;
  Item* beforeLast = first;
  while (beforeLast->next->next) beforeLast = beforeLast->next;
  Item* last = beforeLast->next;
  const Point2D start = curveItemStart(*first);
  // mergePair refuses ends that do not coincide, so a small gap has to be closed before the trial
  // below.
  if (pointDistance(start, curveItemEnd(*last)) < tolerance) moveItemEnd(kMoveEnd, start, *last);
  // The trial runs on copies because a merge changes its first item and frees its second.
  Item* scratch = copyItem(last);
  scratch->next = copyItem(first);
  mergeContinuingItems(scratch, tolerance, mode);
  // Two items left over mean that they did not merge: the copies are freed and the list keeps its
  // own items.
  if (scratch->next) {
    Item* rest = scratch;
    while (rest) {
      Item* next = rest->next;
      freeItem(&rest);
      rest = next;
    }
    return;
  }
  // The merged copy replaces the first and the last item.
  beforeLast->next = nullptr;
  // In a list of two, beforeLast is first itself, so after the cut second is null and the merged
  // item stands alone. It has to be read before first is freed.
  Item* second = first->next;
  freeItem(&last);
  freeItem(&first);
  scratch->next = second;
  *list = scratch;
}

void flattenArcsThenMerge(float tolerance, Item* list) {
  for (Item* item = list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || line->geometry.radius <= 0.0f) continue;
    SegmentGeom& g = line->geometry;
    // With tolerance 0.01, an arc of length 2 and radius 100 rises 0.005 against a limit of 0.0155
    // and becomes a line. The half turn limit keeps out full circles, whose chord would have no
    // length.
    if (std::fabs(g.sweep) < kHalfTurn &&
        g.length * g.length / (8.0f * g.radius) < tolerance + kShort + g.radius * 5e-6f)
      g = straightSegment(g.start, g.end);
  }
  mergeContinuingItems(list, tolerance, 1);
}

}  // namespace engine
