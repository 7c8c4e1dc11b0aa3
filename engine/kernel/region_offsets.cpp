// Offsets of closed outlines by the union of offset bands.
#include "engine/kernel/region_offsets.h"

#include <cmath>

#include "engine/base/bridge_codes.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/base/engine_status.h"
#include "engine/kernel/cp_channels.h"
#include "engine/kernel/cp_crease_ends.h"
#include "engine/kernel/cp_regions.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_slot_shapes.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {

// Closed outlines are offset by walking their items in order, collecting offset pieces and corner
// joins as a pending run, and turning each finished run into a region called a band. Inner corners
// are not trimmed: the run is broken there, the bands overlap, and the union of the bands settles
// the outline. RegionOffsetState carries the loop, the pending chain and the finished bands
// between offsetLoop, makeJoin and closeOffsetBand. Plain mode then gives join pieces their final
// line types. Counter-plate mode wraps the same walk in channel, crease-end and insert-loop work
// and uses up lists held in the shared cpSettings().
constexpr float kTol = kPointTolerance;
constexpr float kPieceMinimum = kPointTolerance;
constexpr float kTwoPi = 6.2831853f;
constexpr float kThinShare = kPointTolerance;
// A cosine of 0.995 is an angle of about 5.7 degrees, so directions that differ by less count as
// tangent.
constexpr float kTangentDot = 0.995f;
// Counter-plate mode: the line type of the straight items that fill the gaps
// of an offset chain, the gap below which the ends of a run close it, and
// the loop search that finds the cycles of an offset chain.
constexpr int16_t kCpGapLineType = 14;
constexpr float kCloseGap = 0.79375f;
constexpr int kCpLoopMode = 3;

// Gives null for a null item or another kind, so callers that do not test the result must know
// that the list holds only line items.
LineItem* lineOf(Item* item) { return item && item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr; }
const LineItem* lineOf(const Item* item) {
  return item && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}

LineItem* copyLine(const LineItem* line) {
  LineItem* out = static_cast<LineItem*>(copyItem(line));
  // The link is cleared so that the copy can be appended alone, without leading on into the
  // source's neighbours.
  out->next = nullptr;
  return out;
}

// A copy of the item made into the straight line p..q.
LineItem* straightCopy(const LineItem* source, Point2D p, Point2D q) {
  LineItem* out = copyLine(source);
  SegmentGeom& g = out->geometry;
  // A negative radius marks a straight item; the arc tests in this code ask for radius > 0. Line
  // type, pen and marker stay those of the source.
  g.radius = -1.0f;
  g.sweep = 0.0f;
  g.start = p;
  g.end = q;
  g.length = pointDistance(p, q);
  return out;
}

Point2D normalAt(const LineItem* line, Point2D p) {
  Point2D n;
  segmentNormalAt(line->geometry, p, n);
  return n;
}

Point2D moved(Point2D p, Point2D v, float t) { return {p.x + v.x * t, p.y + v.y * t}; }

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The list must not be empty and its first item must be a line item, as nothing is tested here;
// listEnd asks the same of the last item.
Point2D listStart(const Item* list) { return lineOf(list)->geometry.start; }
Point2D listEnd(const Item* list) { return lineOf(lastOf(const_cast<Item*>(list)))->geometry.end; }

void appendAll(Item* chain, Item** list) {
  if (chain) appendItemChain(chain, list);
}

// Appends the chain to the pending offsets of the run.
void appendPending(RegionOffsetState& state, Item* chain) {
  for (Item* at = chain; at;) {
    // The successor is read first because appending puts the item into another list.
    Item* next = at->next;
    appendWithTail(at, &state.pending, &state.pendingTail);
    at = next;
  }
}

// The join items at the corner before w: P (end of the previous offset) to
// S (start of w's offset), turning by the angle of (D, Z).
Item* makeJoin(RegionOffsetState& state, const LineItem* w, Point2D nPrev, Point2D nW, float dot, float cross,
               Point2D p, Point2D s) {
  const float d = state.distance;
  const float abs = std::fabs(d);
  float length = 0.0f;
  float theta = 0.0f;
  vectorToPolar(dot, cross, length, theta);
  // For a distance of zero or less the join must sweep clockwise. A quarter turn given as 3/2 pi
  // becomes -1/2 pi; an angle that is already negative stays.
  if (d <= 0.0f && theta > 0.0f) theta -= kTwoPi;
  LineItem* k = copyLine(w);
  k->bridgeMode = 0;
  setLineBridgesPlain(nullptr, k);
  if (!state.cpMode) {
    // The copied line type is remembered for retypeJoinPieces, which falls back on it when no
    // tangent neighbour exists. A later join overwrites it, so the last one counts.
    state.joinLineType = k->typeCode;
    k->typeCode = kJoinPieceLineType;
  }
  if (!state.mitre) {
    // The round join is an arc about the corner itself with radius |d|. With d = 2 and a quarter
    // turn its length is 1.571 * 2 = 3.14.
    SegmentGeom& g = k->geometry;
    g.start = p;
    g.end = s;
    g.centre = w->geometry.start;
    g.radius = abs;
    g.sweep = theta;
    g.length = std::fabs(theta) * abs;
    if (state.cpMode) cpFitJoin(state.loop.front(), *k);
    return k;
  }
  const float h = theta / 2.0f;
  // Each mitre arm is |d| times the tangent of half the turn, held to 2. A 90 degree turn gives
  // tan 45 = 1, so the arms are |d| long and meet. A 150 degree turn gives 3.73, cut to 2, so they
  // end apart and a bevel joins them. Near a half turn the cosine is under 0.1 and the division is
  // skipped.
  float g = 2.0f;
  if (std::fabs(std::cos(h)) >= 0.1f) {
    g = std::sin(h) / std::cos(h);
    if (std::fabs(g) > 2.0f) g = 2.0f;
  }
  const float l = std::fabs(g * d);
  const Point2D a = moved(p, {-nPrev.y, nPrev.x}, l);
  Point2D b = moved(s, {nW.y, -nW.x}, l);
  const bool bevel = pointDistance(a, b) > kTol;
  // Ends within the tolerance are made identical, so that the two arms share one exact corner
  // point.
  if (!bevel) b = a;
  LineItem* m = straightCopy(k, b, s);
  LineItem* first = straightCopy(k, p, a);
  // From here k was only the pattern for the straight pieces, which are copies of their own.
  Item* copy = k;
  freeItem(&copy);
  Item* out = first;
  if (bevel) appendItem(&out, straightCopy(first, a, b));
  appendItem(&out, m);
  return out;
}

// Signed distance of q from w: positive to the left of w.
float leftDistance(Point2D q, const LineItem* w) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(q, w->geometry, foot, along, offset);
  // The projection's offset changes sense on arcs with positive sweep, so it is negated there to
  // keep left positive.
  return w->geometry.radius > 0.0f && w->geometry.sweep > 0.0f ? -offset : offset;
}

// Cuts a closed run's offset chain back to its first self-crossing, or
// closes it with a straight line.
void closeChain(Item** q) {
  if (pointsCoincide(listStart(*q), listEnd(*q))) return;
  Item* a = nullptr;
  Item* b = nullptr;
  Point2D x{};
  Item* lastItem = lastOf(*q);
  // The outer scan stops at the first item that has a crossing, but the inner one runs to the
  // chain's end, so a later partner replaces an earlier one and the longest stretch between
  // crossings is kept.
  for (Item* i = *q; i && !a; i = i->next) {
    for (Item* j = i->next; j; j = j->next) {
      Point2D h[2];
      const int count = intersectSegments(lineOf(i)->geometry, lineOf(j)->geometry, h[0], h[1]);
      for (int k = 0; k < count && k < 2; ++k) {
        // Neighbours always touch at their shared joint, which is no crossing; the next test does
        // the same for the last item's end on the first item.
        if (j == i->next && pointsCoincide(h[k], lineOf(j)->geometry.start)) continue;
        if (j == lastItem && i == *q && pointsCoincide(h[k], lineOf(j)->geometry.end)) continue;
        a = i;
        b = j;
        x = h[k];
        break;
      }
    }
  }
  if (a) {
    // The last crossing partner of a along the chain.
    for (Item* j = b->next; j; j = j->next) {
      Point2D h[2];
      const int count = intersectSegments(lineOf(a)->geometry, lineOf(j)->geometry, h[0], h[1]);
      for (int k = 0; k < count && k < 2; ++k) {
        if (j == lastItem && a == *q && pointsCoincide(h[k], lineOf(j)->geometry.end)) continue;
        b = j;
        x = h[k];
        break;
      }
    }
    // Cutting destroys the chain, so a full copy is kept to fall back on if the cut loop turns out
    // too thin.
    Item* kept = copyItemList(*q);
    Item* before = *q;
    if (before != a) {
      while (before->next != a) before = before->next;
      before->next = nullptr;
      freeItemList(q);
    }
    Item* after = b->next;
    b->next = nullptr;
    freeItemList(&after);
    // Both cut ends are moved to the crossing point, which closes the stretch from a to b exactly.
    moveItemEnd(kMoveStart, x, *a);
    moveItemEnd(kMoveEnd, x, *b);
    *q = a;
    // The loop is accepted only when its area exceeds its length times the thin share; a sliver is
    // thrown away and the whole chain is restored and closed by a straight line instead.
    if (itemListLength(*q) * kThinShare < std::fabs(itemListSignedArea(*q))) {
      freeItemList(&kept);
      return;
    }
    freeItemList(q);
    *q = kept;
  }
  appendItem(q, straightCopy(lineOf(*q), listEnd(*q), listStart(*q)));
}

// Takes out every pair of items where the second goes back along the first.
void removeTurnBacks(Item** x) {
  // The scan starts again after each removal because taking out a pair can bring another together:
  // in A, B, B back, A back the inner pair goes first and only then do the outer two meet.
  bool again = true;
  while (again) {
    again = false;
    Item* before = nullptr;
    for (Item* a = *x; a && a->next; before = a, a = a->next) {
      Item* b = a->next;
      Point2D ma;
      Point2D mb;
      itemMidpoint(*a, ma);
      itemMidpoint(*b, mb);
      // Comparing the midpoints as well tells a true return along the same path from two half
      // circles, which also end where they began.
      if (!pointsCoincide(lineOf(b)->geometry.end, lineOf(a)->geometry.start) || !pointsCoincide(ma, mb)) continue;
      if (!before && !b->next) {
        // When the pair is the whole list, an item of length zero takes its place, since the
        // caller still reads the list's start and end.
        LineItem* point = straightCopy(lineOf(a), lineOf(a)->geometry.start, lineOf(a)->geometry.start);
        freeItemList(x);
        *x = point;
        return;
      }
      Item* after = b->next;
      // The pair is cut off from its follower first, so that freeing the list at a removes exactly
      // these two items.
      b->next = nullptr;
      if (before) before->next = after;
      else *x = after;
      Item* pair = a;
      freeItemList(&pair);
      again = true;
      break;
    }
  }
}

// Counter-plate mode marks the source side with line type 82 and pen 0:
// it stays in the outline.
void markSourceSide(Item* list, bool cpMode) {
  for (Item* i = list; i; i = i->next) {
    i->typeCode = cpMode ? kSetAsideLineType : 0;
    i->pen = cpMode ? 0 : kSourceSidePen;
    if (LineItem* line = lineOf(i)) line->marker = 0;
  }
}

// Join pieces take the line type and pen of a tangent neighbour, else the
// remembered line type.
void retypeJoinPieces(Item* result, int16_t remembered) {
  Item* first = result;
  // The list is read as a ring, so a join piece at its head is compared with the last item. Where
  // the list holds several loops, the coincidence tests below keep neighbours of different loops
  // apart.
  auto after = [&](Item* i) { return i->next ? i->next : first; };
  for (Item* j = result; j; j = j->next) {
    Item* k = after(j);
    if (k->typeCode != kJoinPieceLineType) continue;
    Item* m = after(k);
    const LineItem* jl = lineOf(j);
    const LineItem* kl = lineOf(k);
    const LineItem* ml = lineOf(m);
    auto tangentAt = [](const LineItem* line, bool end) {
      Point2D t;
      segmentTangentAt(line->geometry, end ? line->geometry.end : line->geometry.start, t);
      return t;
    };
    // A join piece retyped earlier in this pass already counts as a typed neighbour, so a type can
    // pass along several join pieces in a row.
    const bool fromJ = j->typeCode != kJoinPieceLineType && pointsCoincide(jl->geometry.end, kl->geometry.start) &&
                       dotProduct(tangentAt(jl, true), tangentAt(kl, false)) > kTangentDot;
    const bool fromM = m->typeCode != kJoinPieceLineType && pointsCoincide(kl->geometry.end, ml->geometry.start) &&
                       dotProduct(tangentAt(kl, true), tangentAt(ml, false)) > kTangentDot;
    const Item* winner = nullptr;
    // When both neighbours are tangent the longer one decides; at equal length it is the following
    // one.
    if (fromJ && fromM) winner = jl->geometry.length > ml->geometry.length ? j : m;
    else if (fromJ) winner = j;
    else if (fromM) winner = m;
    if (winner) {
      k->typeCode = winner->typeCode;
      k->pen = winner->pen;
    } else {
      k->typeCode = remembered;
    }
  }
}

void offsetLoop(RegionOffsetState& state) {
  const float d = state.distance;
  std::vector<LineItem*>& loop = state.loop;
  if (loop.empty()) return;
  const LineItem* f = loop.front();
  const LineItem* p = nullptr;
  Point2D nPrev;
  Point2D at;
  if (state.closed) {
    // On a closed loop the last item serves as the one before the first, so the corner at the
    // loop's start can get its join too.
    p = loop.back();
    nPrev = normalAt(p, p->geometry.end);
    at = moved(p->geometry.end, nPrev, d);
    if (state.cpMode) {
      CpToolPoint start;
      cpToolPoint(f, *p, p->geometry.length, &start);
      at = start.toolPoint;
    }
    state.previous = loop.size() - 1;
    state.hasPrevious = true;
  } else {
    // An open chain has no corner at its start: using the first item's own normal makes the cross
    // product 0 and the dot product 1, so no join arises.
    nPrev = normalAt(f, f->geometry.start);
    at = moved(f->geometry.start, nPrev, d);
    state.hasPrevious = false;
  }
  state.runFirst = 0;
  state.pending = nullptr;
  state.pendingTail = nullptr;
  bool noPiece = false;
  bool previousStep = false;
  state.forcedBreaks = 0;
  const bool closedInItself = pointsCoincide(f->geometry.start, loop.back()->geometry.end);
  for (size_t i = 0; i < loop.size(); ++i) {
    LineItem* w = loop[i];
    state.current = i;
    const Point2D nW = normalAt(w, w->geometry.start);
    const float z = crossProduct(nPrev, nW);
    const float dot = dotProduct(nPrev, nW);
    const float t = z * d;
    // A run ends when the item before gave no piece or a step, or when the path is back at the
    // run's starting point. The last test also holds for the first item, where nothing is pending
    // and closing does nothing.
    bool brk = noPiece || previousStep || pointsCoincide(w->geometry.start, loop[state.runFirst]->geometry.start);
    bool join = false;
    bool turnBackTest = true;
    bool forced = false;
    // Counter-plate mode breaks a self-closed loop at most once at a nearly smooth joint between
    // two items longer than 15, at least one of them an arc. Since t is z * d, the limit of 0.05
    // |d| means a turn of less than about 2.9 degrees.
    if (state.cpMode && !brk && state.forcedBreaks == 0 && closedInItself && p && w->geometry.length > 15.0f &&
        p->geometry.length > 15.0f && (w->geometry.radius > 0.0f || p->geometry.radius > 0.0f) &&
        std::fabs(t) < 0.05f * std::fabs(d)) {
      ++state.forcedBreaks;
      forced = true;
    }
    // The sign of t tells how the two offsets lie. With d = 2 and a right-angle turn t is 2 or -2:
    // at -2 they overlap, so the run is broken and the union sorts it out; at 2 they part and need
    // a join.
    if (t < -kTol || forced) {
      brk = true;
    } else if (t > kTol) {
      join = true;
    } else {
      // A cross product near zero means either straight on or straight back; the dot product tells
      // them apart, and going back needs a join round the tip.
      join = dot < -0.5f;
      if (!join) {
        turnBackTest = false;
        if (!state.cpMode && p && p->geometry.radius > 0.0f && w->geometry.radius > 0.0f &&
            (p->geometry.sweep > 0.0f) != (w->geometry.sweep > 0.0f)) {
          brk = true;
        }
      }
    }
    // At an almost complete reversal the sign of the cross product says little, so a point a
    // quarter of the way along the previous item shows on which side of w it lies. The join stays
    // only when that point is left of w for a positive distance or right of it for a negative one.
    if (turnBackTest && join && dot < -0.99f && p) {
      Point2D quarter;
      pointAtDistanceOnSegment(p->geometry, p->geometry.length / 4.0f, quarter);
      if ((leftDistance(quarter, w) < 0.0f) != (d < 0.0f)) {
        brk = true;
        join = false;
      }
    }
    Point2D s;
    Point2D e;
    Item* piece = nullptr;
    bool step = false;
    if (state.cpMode) cpOffsetItem(f, *w, &step, &piece, &s, &e);
    else piece = offsetElement(*w, d, false, kPieceMinimum, &s, &e);
    // The old run is closed before anything is appended, because the join and the piece belong to
    // the run that begins with this item.
    if (!piece || step || brk) closeOffsetBand(state);
    if (join && !pointsCoincide(at, s)) appendPending(state, makeJoin(state, w, nPrev, nW, dot, z, at, s));
    if (piece) appendPending(state, piece);
    at = e;
    nPrev = normalAt(w, w->geometry.end);
    noPiece = piece == nullptr;
    previousStep = step;
    p = w;
    state.previous = i;
    state.hasPrevious = true;
  }
  // The index past the end makes the final close cover the run up to the last item.
  state.current = loop.size();
  closeOffsetBand(state);
}

}  // namespace

// Turns the pending offsets into one band and starts the next run at the current item. With
// nothing pending it returns before moving the run's start, so source items that gave no piece
// stay at the head of the next run. A run whose source closes on itself becomes a band by its
// offset chain alone; otherwise the band is the source side, the chain and two connectors.
void closeOffsetBand(RegionOffsetState& state) {
  if (!state.pending) return;
  Item* q = state.pending;
  state.pending = nullptr;
  state.pendingTail = nullptr;
  const size_t first = state.runFirst;
  const size_t last = state.hasPrevious && state.previous >= first ? state.previous : first;
  state.runFirst = state.current;
  const Point2D runStart = state.loop[first]->geometry.start;
  const Point2D runEnd = state.loop[last]->geometry.end;
  bool closedRun = pointsCoincide(runStart, runEnd) && state.hasPrevious;
  bool byArea = false;
  if (state.cpMode) {
    fillListGaps(kCpGapLineType, q);
    closedRun = closedRun && pointsCoincide(listStart(q), listEnd(q));
    const float offset = cpSettings().offset;
    const float gap = pointDistance(runStart, runEnd);
    const float length = itemListLength(q);
    // The rescue by loop search is for runs whose source ends lie closer than the offset and whose
    // chain is long against its own gap: a chain of length 40 must have its ends less than 10
    // apart.
    if (!closedRun && gap < offset && length > 4.0f * pointDistance(listStart(q), listEnd(q)) && countItems(q) > 2) {
      // A run whose ends nearly meet: the loops its offset chain makes
      // stand for it when they hold enough of it.
      Item* copy = copyItemList(q);
      LoopSearch search;
      (void)findLoops(kCpLoopMode, kTol, &copy, &search);
      freeItemList(&search.gapLines);
      Item* found = nullptr;
      for (Loop* loop = search.loops; loop; loop = loop->next) {
        releaseItemTree(&loop->tree);
        Item* items = loop->items;
        // The items are taken out of the loop before the loop list is freed, as they now belong to
        // the found list.
        loop->items = nullptr;
        appendAll(items, &found);
      }
      freeLoopList(&search.loops);
      if (found && itemListLength(found) > 0.4f * length) {
        freeItemList(&q);
        q = found;
        closedRun = true;
        byArea = true;
      } else {
        // Without usable loops the run still counts as closed when nothing was found and the gap
        // is under 0.79375, or when the gap is under a tenth of the chain's length: 3 on a length
        // of 40 passes, 5 does not.
        closedRun = (!found && gap < kCloseGap) || (gap < 0.1f * length && gap < offset);
        freeItemList(&found);
      }
    }
  }
  Item* band = nullptr;
  if (closedRun) {
    closeChain(&q);
    // Loops from the search may run either way, so their signed area decides the reversal; a chain
    // straight from the walk is turned by the sign of the distance.
    if (byArea ? itemListSignedArea(q) < 0.0 : state.distance <= 0.0f) reverseItemList(&q);
    if (state.cpMode) {
      for (Item* i = q; i; i = i->next) {
        if (i->typeCode == kCreaseEndToolType) continue;
        i->typeCode = kPeripheryToolType;
        i->pen = kFreePen;
        if (LineItem* line = lineOf(i)) line->marker = 0;
      }
    }
    band = q;
  } else {
    Item* x = nullptr;
    Item* xTail = nullptr;
    for (size_t i = first; i <= last && i < state.loop.size(); ++i) appendWithTail(copyLine(state.loop[i]), &x, &xTail);
    removeTurnBacks(&x);
    // Exactly one side is reversed so that the band goes round in one sense. For a source from
    // (0,0) to (10,0) with its chain from (0,-2) to (10,-2) and a positive distance, it runs
    // (10,0), (0,0), (0,-2), (10,-2) and back, counterclockwise.
    if (state.distance > 0.0f) reverseItemList(&x);
    else reverseItemList(&q);
    markSourceSide(x, state.cpMode != 0);
    LineItem* c1 = straightCopy(lineOf(x), listEnd(x), listStart(q));
    LineItem* c2 = straightCopy(c1, listEnd(q), listStart(x));
    bool crossed = false;
    if (state.cpMode) {
      const CpSettings& cp = cpSettings();
      for (LineItem* c : {c1, c2}) {
        c->typeCode = cp.connectorLineType;
        if (c->geometry.length > cp.minimumOffset) bowConnector(c->geometry);
      }
      Point2D h[2];
      const int count = intersectSegments(c1->geometry, c2->geometry, h[0], h[1]);
      for (int k = 0; k < count && k < 2; ++k) {
        const Point2D at = h[k];
        // Meeting at an end point is allowed; a crossing anywhere else means the band would cut
        // through itself, and it is dropped as a whole.
        if (!pointsCoincide(at, c1->geometry.start) && !pointsCoincide(at, c1->geometry.end) &&
            !pointsCoincide(at, c2->geometry.start) && !pointsCoincide(at, c2->geometry.end))
          crossed = true;
      }
    }
    band = x;
    appendItem(&band, c1);
    appendItemChain(q, &band);
    appendItem(&band, c2);
    if (crossed) freeItemList(&band);
  }
  int16_t count = 0;
  // Removing tiny lines can empty the list, so the band is tested again before it is stored.
  removeTinyLines(&band, &count);
  if (band) state.bands.push_back(band);
}

namespace {

// Offsets every loop into the state's bands and frees the loops.
void offsetLoops(RegionOffsetState& state, Loop** loops) {
  for (Loop* loop = *loops; loop; loop = loop->next) {
    state.loop.clear();
    for (Item* i = loop->items; i; i = i->next) {
      // The state only borrows these pointers: they are valid until the loops are released below.
      // The bands hold copies and new pieces, so they outlive the loops.
      if (LineItem* line = lineOf(i)) state.loop.push_back(line);
    }
    offsetLoop(state);
  }
  releaseLoopTreesAndItems(loops);
}

// Hands the item list of every loop of the regions' union to take, in order.
template <typename Take>
void takeUnitedLoops(std::vector<Item*> regions, Take&& take) {
  if (regions.empty()) return;
  UniteRegionsOptions options;
  options.penInside = true;
  Loop* united = nullptr;
  (void)uniteRegions(std::move(regions), options, &united);
  for (Loop* loop = united; loop; loop = loop->next) {
    releaseItemTree(&loop->tree);
    Item* items = loop->items;
    // Clearing the pointer hands ownership to take; otherwise freeLoopList would free the items as
    // well.
    loop->items = nullptr;
    take(items);
  }
  freeLoopList(&united);
}

// A list of copies of the items with the item tree over it.
Item* copyWithTree(const Item* items, ItemTreeNode** tree) {
  Item* copy = copyItemList(items);
  *tree = nullptr;
  if (copy) {
    // The list is read back from the tree, so it may come in another order. The tree refers to
    // these same items: callers release the tree first and then free the list.
    buildItemTree(&copy, 0, tree);
    collectItemNodes(*tree, &copy);
  }
  return copy;
}

// The source in the order of its loops: the loops found with their gaps
// closed up to 0.79375 are stored under a tree over it and the items taken
// back in tree order.
void threadInLoopOrder(Item** source) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(source, 0, &tree);
  if (!tree) return;
  LoopSearch search;
  bool found = false;
  (void)findAndStoreLoops(2, kCloseGap, tree, &search, &found);
  freeItemList(&search.gapLines);
  freeLoopList(&search.loops);
  Item* ordered = nullptr;
  collectItemNodes(tree, &ordered);
  Item* lines = nullptr;
  Item* tail = nullptr;
  for (const Item* i = ordered; i; i = i->next) {
    if (!lineOf(i)) continue;
    // The ordered items go away with the tree below, so the result is made of copies. Items of
    // other kinds are left out here, which lets later steps rely on line items.
    Item* copy = copyItem(i);
    copy->next = nullptr;
    appendWithTail(copy, &lines, &tail);
  }
  freeItemTree(&tree);
  *source = lines;
}

// Every item of line type 0 takes the line type, pen and flag byte of the
// nearest item before it with a line type.
void completeLineTypes(Item* source) {
  bool retyped = false;
  const Item* typed = nullptr;
  for (Item* i = source; i; i = i->next) {
    if (i->typeCode != 0) {
      typed = i;
      continue;
    }
    // Items before the first typed one keep type 0: the types 0, 5, 0, 0, 7 become 0, 5, 5, 5, 7.
    if (!typed) continue;
    i->typeCode = typed->typeCode;
    i->pen = typed->pen;
    if (LineItem* line = lineOf(i)) line->marker = lineOf(typed) ? lineOf(typed)->marker : 0;
    retyped = true;
  }
  if (retyped) mergeContinuingItemsFlag(source, kTol, 1);
}

// The crease-end paths of every loop, typed 102 with pen 3, without tiny
// arcs and with their gaps filled.
CreaseEndPath* creaseEndPathsOf(const Loop* loops, const ItemTreeNode* t1, const ItemTreeNode* tc) {
  CreaseEndPath* paths = nullptr;
  CreaseEndPath** tail = &paths;
  for (const Loop* loop = loops; loop; loop = loop->next) {
    creaseEndPaths(t1, tc, loop->items, tail);
    // The status a loop leaves behind is cleared so that it does not carry over to the next loop
    // or to the caller.
    engineStatus().statusCode.clear();
    while (*tail) tail = &(*tail)->next;
  }
  for (CreaseEndPath* path = paths; path; path = path->next) {
    cpSetListType(path->items, kHeldAtMinimumPen, kCreaseEndToolType);
    for (Item** link = &path->items; *link;) {
      const LineItem* line = lineOf(*link);
      // Straight items have a negative radius and are never taken here. After a removal the link
      // stays where it is, so the item that moved up is tested too.
      if (line && line->geometry.radius > 0.0f && line->geometry.radius < 0.2f) {
        Item* gone = *link;
        *link = gone->next;
        gone->next = nullptr;
        freeItem(&gone);
      } else {
        link = &(*link)->next;
      }
    }
    if (path->items) fillListGaps(path->items->typeCode, path->items);
  }
  return paths;
}

// The counter-plate frame: tool paths inside the loops at the CP distance.
void offsetByRegionsCp(uint8_t mitre, uint8_t closed, const Item* design, Item** result) {
  CpSettings& cp = cpSettings();
  ItemListPtr source = copyItemListPtr(design);
  mergeContinuingItemsFlag(source.get(), kTol, 1);
  // The order matters: completeLineTypes fills a missing type from the item before, which only
  // makes sense once the items follow their loops.
  threadInLoopOrder(source.head());
  completeLineTypes(source.get());
  Item* channelItems = nullptr;
  buildChannelOutlines(source.head(), &channelItems);
  RegionOffsetState state;
  // The setting is negated, so a positive offset takes the negative-distance branches of the walk.
  state.distance = -cp.offset;
  state.cpMode = 1;
  state.mitre = mitre;
  state.closed = closed;
  // The design copy with the extra items, and the trees the steps search.
  CpFrame frame;
  frame.distance = state.distance;
  frame.channelItems = channelItems;
  ItemListPtr u0 = copyItemListPtr(source.get());
  appendAll(copyItemList(cp.extraItems), u0.head());
  frame.designCopy = copyWithTree(u0.get(), &frame.t1);
  u0.reset();
  ItemTreeNode* tc = nullptr;
  Item* channelCopy = copyWithTree(channelItems, &tc);
  Loop* loops = nullptr;
  if (source.get()) chainsToLoops(closed != 0, true, source.head(), &loops);
  source.reset();
  for (Loop* loop = loops; loop; loop = loop->next) releaseItemTree(&loop->tree);
  frame.paths = creaseEndPathsOf(loops, frame.t1, tc);
  Loop** tail = &loops;
  while (*tail) tail = &(*tail)->next;
  for (Item* extra = cp.extraItems; extra; extra = extra->next) {
    const LineItem* line = lineOf(extra);
    if (!line || extra->typeCode == 0) continue;
    Loop* loop = newLoop();
    // An extra line becomes a loop that runs along it and back, so the walk offsets it on both
    // sides although it encloses nothing.
    LineItem* there = copyLine(line);
    LineItem* back = copyLine(line);
    reverseLineItem(*back);
    there->next = back;
    loop->items = there;
    *tail = loop;
    tail = &loop->next;
  }
  // Type 0 lines are deleted only now, after the design copy above has taken them in; the loop
  // just before skipped them.
  deleteLinesOfType(0, &cp.extraItems);
  // The design with the loops, when the insert loops or slot shapes need it.
  frame.tu = frame.t1;
  if (cp.insertLoops || cp.slotItems) {
    Item* u = nullptr;
    // The loops are copied here because offsetLoops below frees them.
    for (const Loop* loop = loops; loop; loop = loop->next) appendAll(copyItemList(loop->items), &u);
    for (Loop* insert = cp.insertLoops; insert; insert = insert->next) {
      cpSetListType(insert->items, 0, kInsertLoopLineType);
      appendAll(copyItemList(insert->items), &u);
      // The finishing and the smoothing search the insert loops by tree.
      releaseItemTree(&insert->tree);
      if (insert->items) {
        buildItemTree(&insert->items, 0, &insert->tree);
        collectItemNodes(insert->tree, &insert->items);
      }
    }
    frame.u = copyWithTree(u, &frame.tu);
    freeItemList(&u);
    frame.uLast = lastOf(frame.u);
  }
  offsetLoops(state, &loops);
  // The channel outlines must be united before the channel records are freed near the end.
  const ItemListPtr v = channelOutlineUnion();
  Loop* regions = nullptr;
  Loop** regionTail = &regions;
  takeUnitedLoops(std::move(state.bands), [&](Item* items) {
    int16_t count = 0;
    removeTinyLines(&items, &count);
    if (!items) return;
    Loop* region = newLoop();
    region->items = items;
    *regionTail = region;
    regionTail = &region->next;
  });
  Loop* outer = nullptr;
  Loop* inner = nullptr;
  cpFinishRegions(frame, &regions, &outer, &inner);
  freeCreaseEndPaths(&frame.paths);
  cpAssembleResult(channelItems, frame.t1, frame.tu, v.get(), &inner, &outer, result);
  cpJoinHeldRuns(result);
  freeChannelRecords(&cp.channels);
  for (Loop* insert = cp.insertLoops; insert; insert = insert->next) releaseItemTree(&insert->tree);
  freeLoopList(&cp.insertLoops);
  // A separate tree exists only together with frame.u. Otherwise tu is the same pointer as t1,
  // which is released just below and must not be released twice.
  if (frame.u) {
    releaseItemTree(&frame.tu);
    freeItemList(&frame.u);
  }
  releaseItemTree(&frame.t1);
  freeItemList(&frame.designCopy);
  releaseItemTree(&tc);
  freeItemList(&channelCopy);
  freeItemList(&channelItems);
}

}  // namespace

ItemListPtr channelOutlineUnion() {
  const CpSettings& cp = cpSettings();
  if (cp.skipChannelOutlines || !cp.channels) return nullptr;
  std::vector<Item*> outlines;
  for (const ChannelRecord* r = cp.channels; r; r = r->next) {
    if (!r->rounded) continue;
    Item* outline = copyItemList(r->rounded);
    if (r->item && isWithGrainLine(cp, *r->item) == 1) {
      // The outline of a with-grain channel is offset by -0.03 before the union, in plain mode, so
      // this call does not come back here. If nothing is left, the channel adds no region.
      Item* shrunk = nullptr;
      offsetByRegions(-0.03f, 0, 0, 1, outline, &shrunk);
      freeItemList(&outline);
      outline = shrunk;
      // Counterclockwise again, as the union takes its regions.
      if (outline && itemListSignedArea(outline) < 0.0) reverseItemList(&outline);
    }
    if (outline) outlines.push_back(outline);
  }
  ItemListPtr v;
  // Each loop counterclockwise round its channels, as the region loops run.
  takeUnitedLoops(std::move(outlines), [&](Item* items) {
    reverseItemList(&items);
    appendAll(items, v.head());
  });
  return v;
}

// The result is overwritten without being freed, so the caller must not pass a list it still
// needs. The source is only copied, and the new list belongs to the caller; it stays null for an
// empty source or an empty union.
void offsetByRegions(float distance, uint8_t cpMode, uint8_t mitre, uint8_t closed, const Item* source, Item** result) {
  *result = nullptr;
  if (!source) return;
  if (cpMode) {
    offsetByRegionsCp(mitre, closed, source, result);
    return;
  }
  RegionOffsetState state;
  state.distance = distance;
  state.mitre = mitre;
  state.closed = closed;
  ItemListPtr copy = copyItemListPtr(source);
  Loop* loops = nullptr;
  chainsToLoops(closed != 0, false, copy.head(), &loops);
  copy.reset();
  offsetLoops(state, &loops);
  takeUnitedLoops(std::move(state.bands), [&](Item* items) {
    reverseItemList(&items);
    appendAll(items, result);
  });
  if (!*result) return;
  int16_t count = 0;
  removeTinyLines(result, &count);
  if (!*result) return;
  // Join pieces always give up their mark: with the last join's item of
  // line type 0 they take 0 where no tangent neighbour gives them a type.
  retypeJoinPieces(*result, state.joinLineType);
  mergeContinuingItemsFlag(*result, kTol, 1);
}

}  // namespace engine
