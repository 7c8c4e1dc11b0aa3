// Offsets of single runs with their corners joined.
#include "engine/kernel/run_offsets.h"

#include <cmath>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loop_queries.h"

namespace engine {
namespace {

constexpr float kPointTol = kPointTolerance;
constexpr float kOffsetMinimum = 0.015f;
constexpr float kTwoPi = 6.2831853f;
// Three quarters of a turn (270 degrees); roundCorner bridges a wider sweep with a straight line
// instead of an arc.
constexpr float kMaxJoinSweep = 4.712389f;
constexpr size_t kMaxCollapsedArcs = 20;
constexpr uint8_t kCollapsedMark = kCollapsedArcBridgeMode;

// Clears the caller's pointer as well, because the corner code reads a null offset as "nothing
// left of this item".
void freeLine(LineItem** line) {
  if (!*line) return;
  Item* item = *line;
  freeItem(&item);
  *line = nullptr;
}

// The copy is cut off from the source's list, so it can be placed or freed on its own.
LineItem* copyLine(const LineItem* line) {
  LineItem* out = static_cast<LineItem*>(copyItem(line));
  out->next = nullptr;
  return out;
}

// A copy of the source item made into the straight line p..q with plain
// bridges.
LineItem* straightJoin(const LineItem* source, Point2D p, Point2D q) {
  LineItem* out = copyLine(source);
  out->geometry.radius = -1.0f;
  out->geometry.start = p;
  out->geometry.end = q;
  out->geometry.sweep = 0.0f;
  out->geometry.length = pointDistance(p, q);
  out->bridgeMode = 0;
  setLineBridgesPlain(nullptr, out);
  return out;
}

// Sweep of a join arc: the turn from T1 to T2, clockwise for negative d.
float joinSweep(const CornerState& state) {
  float length = 0.0f;
  float angle = 0.0f;
  vectorToPolar(state.dot, state.cross, length, angle);
  // For a negative distance an angle of 4.712 becomes -1.571, a clockwise quarter turn.
  return state.distance < 0.0f ? angle - kTwoPi : angle;
}

LineItem* joinArc(const LineItem* source, Point2D from, Point2D to, Point2D centre, float radius,
                  float sweep) {
  LineItem* out = copyLine(source);
  SegmentGeom& g = out->geometry;
  g.start = from;
  g.end = to;
  g.centre = centre;
  g.radius = radius;
  g.sweep = sweep;
  // The sign of the sweep holds the direction, so the length needs its absolute value.
  g.length = std::fabs(sweep) * radius;
  out->bridgeMode = 0;
  setLineBridgesPlain(nullptr, out);
  normaliseSegment(g);
  return out;
}

float spanOf(const LineItem* line) { return segmentSpan(line->geometry); }

Point2D startOf(const LineItem* line) { return line->geometry.start; }
Point2D endOf(const LineItem* line) { return line->geometry.end; }

// Sets N's start to the point; frees N when it shrinks to nothing.
void moveStartOrFree(LineItem** n, Point2D p) {
  if (pointsCoincide(p, endOf(*n))) {
    freeLine(n);
    return;
  }
  moveItemEnd(kMoveStart, p, **n);
  normaliseLineSegment(**n);
}

// Mirror of moveStartOrFree for the end of C; the pointer is null afterwards if nothing remains,
// so callers must test it.
void moveEndOrFree(LineItem** c, Point2D p) {
  if (pointsCoincide(startOf(*c), p)) {
    freeLine(c);
    return;
  }
  moveItemEnd(kMoveEnd, p, **c);
  normaliseLineSegment(**c);
}

// Decides whether a hit at ta along C and tb along N is close enough to the corner: at most x past
// C's end and x before N's start. Arcs have a second limit of a fifth of their radius, so one of
// radius 10 is extended by 2 at most. Straight items carry a negative radius and skip it.
bool reachTest(const LineItem* c, const LineItem* n, float ta, float tb, float x) {
  const float lenC = spanOf(c);
  if (!(ta < lenC + x && tb > -x)) return false;
  if (c->geometry.radius > 0.0f && ta - lenC > 0.2f * c->geometry.radius) return false;
  if (n->geometry.radius > 0.0f && -tb > 0.2f * n->geometry.radius) return false;
  return true;
}

void straightOrRound(CornerState& state, bool found) {
  if (found) return;
  // The tolerance test keeps squareCorner away from items too short for a tangent: measureCorner
  // gives those 0.5 and leaves the tangents unset.
  if (state.sharp == kSharpCorners && state.angularTolerance < 0.01f) squareCorner(state);
  else roundCorner(state);
}

// Whether the item is in the output.
bool inOutput(const std::vector<LineItem*>& out, const LineItem* item) {
  for (const LineItem* at : out) {
    if (at == item) return true;
  }
  return false;
}

// Cuts recorded collapsed-arc chords out where their neighbours meet. The
// neighbours of the first and last items wrap around only on a closed run.
void removeCollapsedChords(std::vector<LineItem*>& out, const std::vector<LineItem*>& collapsed, bool closed) {
  for (LineItem* r : collapsed) {
    // A recorded chord may have been trimmed away and freed at a later corner, so it is looked up
    // by address before it is read.
    if (!inOutput(out, r)) continue;
    size_t at = 0;
    while (out[at] != r) ++at;
    if (!closed && (at == 0 || at + 1 == out.size())) continue;
    LineItem* b = out[at == 0 ? out.size() - 1 : at - 1];
    LineItem* a = out[at + 1 == out.size() ? 0 : at + 1];
    // Fewer than three different items are left, so there are no two separate neighbours to join,
    // and the remaining chords would fare no better.
    if (b == r || b == a || r == a) return;
    Point2D h1;
    Point2D h2;
    const int count = intersectSegments(b->geometry, a->geometry, h1, h2);
    // Neighbours that do not meet keep the chord between them, which holds the run together.
    if (count < 1) continue;
    Point2D hit = h1;
    if (count == 2) {
      const Point2D mid = midPoint(startOf(r), endOf(r));
      // Two hits occur when an arc is involved; the one nearer the chord's middle is where the
      // chord stood.
      if (pointDistance(h2, mid) < pointDistance(h1, mid)) hit = h2;
    }
    moveItemEnd(kMoveEnd, hit, *b);
    moveItemEnd(kMoveStart, hit, *a);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
    freeLine(&r);
  }
}

// Moves the finished pieces of a corner to the output. The current offset goes out only when a
// next one will replace it; otherwise it stays in the state to meet the following item, and
// pushing it here would list it twice. The join slots are in path order.
void flushCorner(CornerState& state, std::vector<LineItem*>& out) {
  if (state.currentOffset && state.nextOffset) out.push_back(state.currentOffset);
  for (LineItem*& join : state.joins) {
    if (join) out.push_back(join);
    join = nullptr;
  }
}

Item* linkOutput(const std::vector<LineItem*>& out) {
  Item* head = nullptr;
  Item* tail = nullptr;
  for (LineItem* item : out) {
    item->next = nullptr;
    if (tail) tail->next = item;
    else head = item;
    tail = item;
  }
  return head;
}

}  // namespace

// Records the turn between two source items, from which joinCorner picks its kind of join. The
// tangents come from the sources, not the offsets, as offsets may be trimmed or gone.
void measureCorner(CornerState& state) {
  state.cornerPoint = endOf(state.current);
  if (spanOf(state.current) <= kPointTol || spanOf(state.next) <= kPointTol) {
    // An item this short has no dependable direction, so the corner is posed as straight on: a
    // cross of 0 under a tolerance of 0.5 leads joinCorner into its nearly straight branch.
    state.angularTolerance = 0.5f;
    state.dot = 1.0f;
    state.cross = 0.0f;
    state.outsideCorner = 0;
    return;
  }
  segmentTangentAt(state.current->geometry, endOf(state.current), state.endTangent);
  segmentTangentAt(state.next->geometry, startOf(state.next), state.startTangent);
  state.angularTolerance = segmentTolerance(state.current->geometry) + segmentTolerance(state.next->geometry);
  state.dot = dotProduct(state.endTangent, state.startTangent);
  state.cross = crossProduct(state.endTangent, state.startTangent);
  // The offset lies outside the turn when cross and distance have the same sign: distance 2 with
  // cross 0.7 is outside, distance -2 with cross 0.7 is inside. A cross below the tolerance is
  // neither.
  state.outsideCorner =
      std::fabs(state.cross) >= state.angularTolerance && (state.cross > 0.0f) == (state.distance > 0.0f);
}

// Cuts C's end and N's start back, or extends them, to a common point within reach x. On success
// either pointer may come back null because its item shrank to nothing. On failure both items are
// unchanged, but the hits and flags stay in the state, where joinCorner reads them for the ends of
// open runs.
bool trimAtIntersection(CornerState& state, float x, LineItem** c, LineItem** n) {
  state.hitFlags = {};
  SegmentIntersection& rec = state.hits;
  rec = SegmentIntersection{};
  rec.tolerance = kPointTol;
  rec.segA = (*c)->geometry;
  rec.segB = (*n)->geometry;
  computeSegmentIntersection(rec);
  if (rec.count < 1) return false;
  const float lenC = spanOf(*c);
  const float lenN = spanOf(*n);
  const float ta[2] = {rec.alongA1, rec.alongA2};
  const float tb[2] = {rec.alongB1, rec.alongB2};
  bool ok[2] = {false, false};
  for (int i = 0; i < rec.count && i < 2; ++i) {
    if (!reachTest(*c, *n, ta[i], tb[i], x)) continue;
    // Odd flags say that the hit lies past C's start, even ones that it lies before N's end; a hit
    // is usable with both.
    if (ta[i] > -kPointTol) state.hitFlags[1 + 2 * i] = 1;
    if (tb[i] < lenN + kPointTol) state.hitFlags[2 * i] = 1;
    ok[i] = state.hitFlags[2 * i] && state.hitFlags[1 + 2 * i];
  }
  int chosen = -1;
  if (ok[0] && ok[1]) {
    // Both hits are usable. If both lie beyond C's end, the nearer is taken; a hit at C's very
    // start would erase C and gives way to the other; otherwise the one closest to C's end wins.
    // With C 10 long, hits at 4 and 9.5 choose 9.5.
    if (ta[0] >= lenC && ta[1] >= lenC) chosen = ta[0] < ta[1] ? 0 : 1;
    else if (ta[0] < kPointTol) chosen = 1;
    else if (ta[1] < kPointTol) chosen = 0;
    else chosen = std::fabs(ta[0] - lenC) < std::fabs(ta[1] - lenC) ? 0 : 1;
  } else if (ok[0]) {
    chosen = 0;
  } else if (ok[1]) {
    chosen = 1;
  }
  if (chosen < 0) return false;
  const Point2D p = chosen == 0 ? rec.hitA1 : rec.hitA2;
  if (pointsCoincide(startOf(*c), p)) freeLine(c);
  else moveItemEnd(kMoveEnd, p, **c);
  if (pointsCoincide(p, endOf(*n))) freeLine(n);
  else moveItemEnd(kMoveStart, p, **n);
  return true;
}

// Puts an arc around the source corner, then trims it against both offsets in turn. Where an
// offset is missing, the join takes its slot, so the next corner continues from it.
void roundCorner(CornerState& state) {
  const float sweep = joinSweep(state);
  LineItem* a = nullptr;
  if (std::fabs(sweep) > kMaxJoinSweep) {
    a = straightJoin(state.current, state.offsetEnd, state.offsetStart);
  } else {
    a = joinArc(state.current, state.offsetEnd, state.offsetStart, state.cornerPoint, std::fabs(state.distance),
                sweep);
  }
  if (state.currentOffset) {
    trimAtIntersection(state, kPointTol, &state.currentOffset, &a);
  } else {
    state.currentOffset = a;
    return;
  }
  // The trim against the current offset may have used up the join entirely.
  if (!a) return;
  if (state.nextOffset) trimAtIntersection(state, kPointTol, &a, &state.nextOffset);
  else {
    state.nextOffset = a;
    return;
  }
  if (a) state.joins[1] = a;
}

// Extends both offsets straight by the distance and rounds what remains between them. At distance
// 2 a full reversal gives b = 4 and r = 4, hence an arc of radius 2; a right angle brings x1 and
// x2 together, so two straight pieces suffice.
void squareCorner(CornerState& state) {
  const float a = std::fabs(state.distance);
  const Point2D e = state.offsetEnd;
  const Point2D s = state.offsetStart;
  Point2D x1;
  Point2D x2;
  offsetPoint(e, state.endTangent, a, x1);
  offsetPoint(s, state.startTangent, -a, x2);
  const float b = pointDistance(e, s);
  // Also guards the division by b below.
  if (b <= kPointTol) return;
  const float r = pointDistance(x1, x2);
  const float c = r * state.distance / b;
  // In a slight turn e and s lie close together and r / b exceeds 1; the arc would be wider than
  // the offset distance, so one straight piece closes the gap.
  if (std::fabs(c) > a + kPointTol) {
    state.joins[1] = straightJoin(state.current, e, s);
    return;
  }
  state.joins[0] = straightJoin(state.current, e, x1);
  state.joins[2] = straightJoin(state.current, x2, s);
  const Point2D centre{x1.x - c * state.endTangent.y, x1.y + c * state.endTangent.x};
  const LineItem* source = state.currentOffset ? state.currentOffset : state.current;
  if (pointsCoincide(x1, x2)) return;
  state.joins[1] = joinArc(source, x1, x2, centre, std::fabs(c), joinSweep(state));
}

// Chooses the join from the measured corner: snap a tiny gap, treat nearly straight corners,
// bridge to a missing offset, extend or round an outside corner, trim an inside one. The
// references let a trim clear the state's own pointers.
void joinCorner(CornerState& state) {
  LineItem*& c = state.currentOffset;
  LineItem*& n = state.nextOffset;
  const Point2D e = state.offsetEnd;
  const Point2D s = state.offsetStart;
  if (n && std::fabs(e.x - s.x) < state.snapTolerance && std::fabs(e.y - s.y) < state.snapTolerance) {
    Point2D foot;
    float along = 0.0f;
    float o = 0.0f;
    projectPointOnSegment(e, n->geometry, foot, along, o);
    if (o < kPointTol) {
      // The current offset no longer ends where it was first computed, so its real end is recorded
      // and the normal join goes on; otherwise moving N's start onto it is enough.
      if (c && !pointsCoincide(endOf(c), e)) {
        state.offsetEnd = endOf(c);
      } else {
        n->geometry.start = e;
        normaliseLineSegment(*n);
        return;
      }
    }
  }
  // A reversal also has a cross near 0, which is why a failed trim here still gets a round or
  // square join.
  if (state.angularTolerance > std::fabs(state.cross)) {
    const bool found = n ? trimAtIntersection(state, kPointTol, &c, &n)
                         : pointsCoincide(state.offsetEnd, state.offsetStart);
    straightOrRound(state, found);
    return;
  }
  if (!n) {
    straightOrRound(state, pointsCoincide(state.offsetEnd, state.offsetStart));
    return;
  }
  if (state.outsideCorner) {
    // At distance 2 sharp corners may extend 8 and others 0.5. Between straight items that allows
    // a mitre up to a turn of about 152 degrees, or about 28 degrees when not sharp.
    const float x = state.sharp == kSharpCorners ? state.extensionLong : state.extensionShort;
    if (trimAtIntersection(state, x, &c, &n)) return;
    if (state.sharp == kSharpCorners && state.dot < -0.5f) squareCorner(state);
    else roundCorner(state);
    return;
  }
  if (trimAtIntersection(state, kPointTol, &c, &n) || state.closed) return;
  const Point2D hit1 = state.hits.hitA1;
  const Point2D hit2 = state.hits.hitA2;
  // On an open run the first offset can lie wholly beyond the point where the second one starts to
  // count, so the second is cut at the hit and the first is dropped.
  if (state.firstCorner && (state.hitFlags[0] || state.hitFlags[2])) {
    moveStartOrFree(&n, state.hitFlags[0] ? hit1 : hit2);
    freeLine(&c);
  } else if (state.lastCorner && (state.hitFlags[1] || state.hitFlags[3])) {
    moveEndOrFree(&c, state.hitFlags[1] ? hit1 : hit2);
    if (!c) freeLine(&n);
    else freeLine(&n);
  }
}

// Offsets a run by walking it once, holding a current and a next item with their offsets in the
// state. The run is consumed: source items are freed as they are passed, and the result is
// relinked into the same pointer. Returns 1 only for an open run whose last offset meets its first
// output piece.
int offsetRun(float d, Item** run, uint8_t sharp, uint8_t closed) {
  if (!*run) return 0;
  mergeContinuingItems(*run, kPointTol, 0);
  flattenArcsInList(*run);
  CornerState state;
  state.distance = d;
  state.sharp = sharp;
  state.closed = closed;
  state.extensionLong = 4.0f * std::fabs(d);
  state.extensionShort = std::fabs(d) / 4.0f;
  state.snapTolerance = 0.01f * std::fabs(d) + 0.015f;

  LineItem* first = asLine(*run);
  // The loop frees the first item, yet the corner that closes the run needs its geometry again.
  LineItem* firstCopy = copyLine(first);
  Point2D firstStart;
  state.currentOffset = offsetElement(*first, d, true, kOffsetMinimum, &firstStart, &state.offsetEnd);
  state.current = first;
  Item* rest = first->next;
  first->next = nullptr;
  *run = nullptr;

  std::vector<LineItem*> out;
  std::vector<LineItem*> collapsed;
  while (rest) {
    state.next = asLine(rest);
    rest = rest->next;
    state.next->next = nullptr;
    measureCorner(state);
    Point2D nextEnd;
    state.nextOffset = offsetElement(*state.next, d, true, kOffsetMinimum, &state.offsetStart, &nextEnd);
    state.lastCorner = rest == nullptr;
    // Leading items without an offset have nothing to join; the first offset that exists simply
    // becomes the current one.
    if (state.currentOffset) joinCorner(state);
    state.firstCorner = 0;
    // An arc whose offset came back straight has collapsed; it is remembered so its neighbours can
    // be joined over it later. Chords beyond the limit stay in the output.
    if (state.next->geometry.radius > 0.0f && state.nextOffset && state.nextOffset->geometry.radius < 0.0f &&
        collapsed.size() < kMaxCollapsedArcs) {
      collapsed.push_back(state.nextOffset);
    }
    flushCorner(state, out);
    state.offsetEnd = nextEnd;
    if (state.nextOffset) state.currentOffset = state.nextOffset;
    state.nextOffset = nullptr;
    freeLine(&state.current);
    state.current = state.next;
    state.next = nullptr;
  }

  int result = 0;
  if (out.empty() || !state.currentOffset) {
    if (state.currentOffset) out.push_back(state.currentOffset);
    freeLine(&state.current);
    freeLine(&firstCopy);
    *run = linkOutput(out);
    return 0;
  }
  // The last offset is still held in the state, so this asks for at least four pieces in total.
  if (!closed && out.size() >= 3) {
    Point2D h1;
    Point2D h2;
    if (intersectSegments(state.currentOffset->geometry, out.front()->geometry, h1, h2) >= 1) result = 1;
  }
  // The last offset takes part in the clean-up as the neighbour of the
  // items before it.
  out.push_back(state.currentOffset);
  removeCollapsedChords(out, collapsed, closed);
  // On a closed run the clean-up may have removed and freed the last piece itself, so the pointer
  // is read back from the list.
  state.currentOffset = out.back();
  out.pop_back();
  if (out.empty()) {
    *run = linkOutput({state.currentOffset});
    freeLine(&state.current);
    freeLine(&firstCopy);
    return result;
  }
  // The corner from the last item to the first is joined like the others, with the saved copy as
  // the next item. The first piece leaves the list meanwhile, since the join may free it.
  if (closed) {
    state.next = firstCopy;
    state.nextOffset = out.front();
    out.erase(out.begin());
    state.offsetStart = firstStart;
    measureCorner(state);
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    // Trims and the chord clean-up may have moved these pieces, so both recorded corner points are
    // brought back onto them before joining.
    projectPointOnSegment(state.offsetEnd, state.currentOffset->geometry, foot, along, offset);
    state.offsetEnd = foot;
    projectPointOnSegment(state.offsetStart, state.nextOffset->geometry, foot, along, offset);
    state.offsetStart = foot;
    joinCorner(state);
    if (state.nextOffset) out.insert(out.begin(), state.nextOffset);
    state.nextOffset = nullptr;
    // Cleared because the state only borrowed the copy, which is freed once below.
    state.next = nullptr;
  }
  if (state.currentOffset) out.push_back(state.currentOffset);
  // Joins of the closing corner follow the last piece, which puts them between the end and the
  // start of the run.
  for (LineItem*& join : state.joins) {
    if (join) out.push_back(join);
    join = nullptr;
  }
  freeLine(&state.current);
  freeLine(&firstCopy);
  *run = linkOutput(out);
  return result;
}

}  // namespace engine
