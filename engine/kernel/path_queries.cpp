/*
 * Answers geometric questions about items held in a section tree and traces outlines through them.
 * Several queries give a search window to a tree visitor and keep a running best in captured
 * variables, so ties depend on the comparison used and on visiting order. The tracing entry points
 * turn a point, an item or a list into a start, a heading and a gap and pass them through one
 * wrapper to the path follower, some retrying with wider gaps; the line outline trace walks piece
 * by piece with its own turning rule. A list is first built into a temporary tree, which is freed
 * once the trace is done. Traces return an owning list pointer, null on failure.
 */
#include "engine/kernel/path_queries.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_follow.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// The parameter (0..1) of the arc's rightmost point, or -1 when the arc does
// not reach it.
float arcRightmostParameter(const SegmentGeom& g) {
  if (isStraight(g) || g.radius <= 0.0f || g.sweep == 0.0f) return -1.0f;
  const double from = std::atan2(double(g.start.y) - g.centre.y, double(g.start.x) - g.centre.x);
  // The rightmost point lies at angle 0, so this is the angle travelled from the start to reach it
  // in the sweep's own direction. A start at -0.785 with sweep +1.571 gives 0.785 and so parameter
  // 0.5; a start at +0.785 with sweep -1.571 gives the same.
  double along = g.sweep > 0 ? -from : from;
  while (along < 0) along += kTwoPi;
  while (along >= kTwoPi) along -= kTwoPi;
  if (along > std::fabs(g.sweep)) return -1.0f;
  return static_cast<float>(along / std::fabs(g.sweep));
}

float pathLength(const Item* list) { return itemListLength(list); }

// Compares the enclosed area with a strip of width factor along the whole length, whichever way
// the list runs. With factor 0.005 a 100 x 0.004 rectangle has area 0.4 against about 1.0 and is a
// sliver; a 10 x 10 square has 100 against 0.2 and is not.
bool sliver(const Item* list, float factor) {
  return std::fabs(itemListSignedArea(list)) <= double(factor) * pathLength(list);
}

// When the piece `after` continues `before` on the same line or circle (the
// same way round), the two as one segment.
bool joinedPieces(const SegmentGeom& before, const SegmentGeom& after, SegmentGeom& joined) {
  if (!pointsCoincide(before.end, after.start) || std::fabs(before.radius - after.radius) > kTol) return false;
  if (isStraight(before)) {
    if (!isStraight(after)) return false;
    Point2D u, v;
    segmentStartTangent(before, u);
    segmentStartTangent(after, v);
    // The cross product rejects a bend, and the dot product rejects a piece that doubles back
    // along the same line, which would pass the cross test alone.
    if (std::fabs(crossProduct(u, v)) > 1e-4f || dotProduct(u, v) <= 0.0f) return false;
    joined = straightSegment(before.start, after.end);
    return true;
  }
  if (!pointsCoincide(before.centre, after.centre) || (before.sweep > 0) != (after.sweep > 0)) return false;
  // Two half circles add up to a full turn, whose start and end coincide, so they stay two pieces.
  if (std::fabs(before.sweep) + std::fabs(after.sweep) >= kTwoPi - 1e-4f) return false;  // closed on itself
  // The sweeps are added rather than derived from the end points, because the ends alone do not
  // tell a short arc from the long one: 2.0 and 2.5 radians must give 4.5.
  joined = segmentWithSweep(before.start, after.end, before.sweep + after.sweep);
  return true;
}

// Shared body of the two gap ladder functions. The tree is built once and traced again for each
// gap, narrowest first, so a wide gap that may jump between separate items is tried after the
// tighter ones have failed.
ItemListPtr ladder(ItemListPtr&& list, Point2D point, bool counterclockwiseOnly) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(list.head(), 0, &tree);
  ItemListPtr result;
  for (float gap : {kPointTolerance, 0.0127f, 0.127f, 0.79375f, 1.5875f, 2.0f, 2.5f, 3.0f}) {
    // Fresh copies for each try, since the follower wrapper takes both points by non-const
    // reference and a failed try must not shift the next one.
    Point2D from = point, to = point;
    result = followPathInTree(tree, from, kHalfPi, to, 0, 1, gap);
    // A rejected outline is reset to null, so the loop goes on to the next gap, and null is what
    // remains when the widest gap fails too.
    if (result && (sliver(result.get(), kTol) || (counterclockwiseOnly && itemListSignedArea(result.get()) < 0)))
      result.reset();
    if (result) break;
  }
  freeItemTree(&tree);
  return result;
}

}  // namespace

void foldStartingItem(Item** list) {
  Item* first = *list;
  if (!first || !first->next) return;
  Item* last = nullptr;
  lastItem(first, &last);
  LineItem* a = asLine(first);
  LineItem* b = asLine(last);
  SegmentGeom joined;
  // The last item is passed as the earlier piece because the trace ran round into its own
  // beginning. A trace begun at x = 4 on a line from 0 to 10 has 4..10 first and 0..4 last, which
  // join to 0..10.
  if (!a || !b || !joinedPieces(b->geometry, a->geometry, joined)) return;
  // The first item survives with its other fields as they were; just its geometry grows to cover
  // the last item, which is then deleted.
  a->geometry = joined;
  deleteLastItem(list);
}

const Item* nearestItemToPoint(const ItemTreeNode* section, Point2D p, float tolerance, float& distance,
                               Point2D& nearest) {
  distance = 1e10f;
  const Item* best = nullptr;
  const BoundingBox window{p.x - tolerance, p.x + tolerance, p.y - tolerance, p.y + tolerance};
  forEachItemMeeting(section, window, [&](const Item* item) {
    Point2D foot;
    float d = 0.0f;
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) {
      float along = 0.0f;
      nearestPointOnPath(*item, p, foot, along, d);
    } else {
      BoundingBox box;
      itemBoxOf(nullptr, item, false, &box);
      if (isBoxEmpty(box)) return;
      // Clamping gives the point itself when it lies inside the box, so the distance is then 0.
      foot = Point2D{std::clamp(p.x, box.xmin, box.xmax), std::clamp(p.y, box.ymin, box.ymax)};
      d = preciseDistance(foot, p);
    }
    // The window is a square whose corners lie about 1.41 tolerances away, so the distance still
    // has to be tested. The strict comparison keeps the item visited first among equals, and
    // nearest is left untouched when nothing qualifies.
    if (d <= tolerance && d < distance) {
      distance = d;
      nearest = foot;
      best = item;
    }
  });
  return best;
}

void trimSegmentFromPoint(bool fullCircle, bool reverse, Point2D p, float length, LineItem& item) {
  SegmentGeom& g = item.geometry;
  if (reverse) reverseSegment(g);
  // Reads the old length before it is overwritten. With a segment of length 10 and a given length
  // of 3, the reversed case leaves 3 and the forward case 7: the two parts on either side of a
  // point 3 from the original start.
  const float newLength = fullCircle ? kTwoPi * g.radius : reverse ? length : g.length - length;
  if (isStraight(g)) {
    Point2D t;
    // The direction has to be taken before the start is moved, as the tangent comes from the
    // segment's current geometry.
    segmentStartTangent(g, t);
    g.start = p;
    g.end = Point2D{p.x + t.x * newLength, p.y + t.y * newLength};
    g.length = newLength;
    return;
  }
  const float sign = g.sweep < 0 ? -1.0f : 1.0f;
  g.start = p;
  g.sweep = sign * newLength / g.radius;
  g.length = newLength;
  if (fullCircle) {
    g.end = p;
    return;
  }
  // The new end is found by turning from the point's angle about the unchanged centre, so the
  // sweep must already hold its new signed value.
  const double a = std::atan2(double(p.y) - g.centre.y, double(p.x) - g.centre.x) + g.sweep;
  g.end = Point2D{static_cast<float>(g.centre.x + g.radius * std::cos(a)),
                  static_cast<float>(g.centre.y + g.radius * std::sin(a))};
}

void refreshLeafItem(ItemTreeNode* leaf, int index) {
  if (!leaf || index < 0 || index >= leafCount(leaf)) return;
  LineItem* line = asLine(leafItem(leaf, index));
  if (!line) return;
  // This copy serves both to restore the geometry and to give the bridge layout the length from
  // before normalising.
  const SegmentGeom old = line->geometry;
  normaliseSegment(line->geometry);
  // For radius 2 and old length 1 the limit is 7, so an arc that comes out as nearly a whole
  // circle, about 12.5 long, is undone. Straight lines are exempt.
  if (!isStraight(line->geometry) && line->geometry.length > 3.0f * line->geometry.radius + old.length)
    line->geometry = old;
  distributeBridges(1, old.length, *line);
  // A leaf with a single item uses the node's own box as the item's box, so that box is written
  // directly. Either way the leaf must be right before the path above it is refreshed.
  if (leaf->count == 1) {
    itemBoxOf(nullptr, line, false, &leaf->box);
  } else {
    refreshLeafBox(leaf);
  }
  refreshNodePath(leaf);
}

void setViewPositionFromItem(const Item& item) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  const LineItem* line = asLine(&item);
  if (!workspace || !view || !view->active || !line || line->typeCode >= 32764) return;
  view->currentPoint = line->geometry.end;
  view->currentAngle = segmentEndTangentAngle(line->geometry);
}

namespace {

// The largest x where the ray crosses the items (below -1e10: none).
float rayCrossing(const Item* items, const SegmentGeom& ray, float py, float below) {
  // The starting value lies below the -1e10 that the caller tests against, so a result with no hit
  // cannot be taken for a real crossing.
  float best = -1e11f;
  for (const Item* item = items; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    BoundingBox box;
    segmentBox(line->geometry, &box);
    // A cheap height test, widened by the tolerance so that an item just touching the ray is still
    // intersected.
    if (box.ymax < py - kTol || box.ymin > py + kTol) continue;
    Point2D hits[2];
    const int count = intersectSegmentsBounded(ray, line->geometry, kTol, hits);
    for (int k = 0; k < count; ++k)
      if (hits[k].x > best && hits[k].x < below) best = hits[k].x;
  }
  return best;
}

}  // namespace

const Loop* loopBetweenPointAndBoundary(Point2D p, const Loop& loop) {
  const BoundingBox own = loopBox(loop);
  if (isBoxEmpty(own) || own.xmin >= p.x) return nullptr;
  const SegmentGeom ray = straightSegment(Point2D{own.xmin, p.y}, p);
  // The limit of 1e30 leaves the loop's own crossing unbounded; the ray itself ends at the point.
  const float c = rayCrossing(loop.items, ray, p.y, 1e30f);
  if (c < -1e10f) return nullptr;
  const Loop* answer = nullptr;
  for (const Loop* m = loop.next; m; m = m->next) {
    const BoundingBox box = loopBox(*m);
    if (!(box.xmin < p.x && box.xmax > c && box.ymin < p.y && p.y < box.ymax)) continue;
    const float hit = rayCrossing(m->items, ray, p.y, p.x);
    // Later matches overwrite earlier ones, so list order decides, not closeness. With c = 2 and
    // the point at x = 10, loops crossing at 7 and then at 5 give the one at 5.
    if (hit > c && hit < p.x) answer = m;
  }
  return answer;
}

namespace {
// A box merely touching the height range from above or below does not count, while one touching
// the point's x does. There is no limit to the right: the box has to extend to p.x or beyond.
bool boxReaches(const BoundingBox& box, float yLow, float yHigh, Point2D p) {
  return !(box.xmax < p.x || box.ymax <= yLow || box.ymin >= yHigh);
}
}  // namespace

Item* leftmostUpwardItem(float yLow, float yHigh, Point2D p, ItemTreeNode* tree, float& bestX) {
  if (!tree || tree->kind == kExternalNode || !boxReaches(tree->box, yLow, yHigh, p)) return nullptr;
  if (tree->kind == kLeafNode) {
    Item* found = nullptr;
    for (int i = 0; i < leafCount(tree); ++i) {
      Item* item = leafItem(tree, i);
      if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) continue;
      // With a single item the node's box, already tested above, is the item's box, so the test is
      // needed just for fuller leaves.
      if (tree->count > 1 && !boxReaches(leafItemBox(tree, i), yLow, yHigh, p)) continue;
      const Point2D s = pathStart(*item), e = pathEnd(*item);
      if (e.y - s.y <= kTol || e.y <= yLow || s.y >= yHigh) continue;
      // Takes the lesser x of the two ends; an arc or curve bulging farther left is still ranked
      // by its ends.
      const float x = std::min(s.x, e.x);
      if (x >= bestX) continue;
      bestX = x;
      found = item;
    }
    return found;
  }
  // Both calls share bestX, so the second returns an item just when it beats what the first found.
  // If the first lowers bestX from 100 to 40, the second needs an x below 40, which is why its
  // result takes precedence.
  Item* a = leftmostUpwardItem(yLow, yHigh, p, tree->first, bestX);
  Item* b = leftmostUpwardItem(yLow, yHigh, p, tree->second, bestX);
  return b ? b : a;
}

const Item* findOverlappingItem(const Item& item, const BoundingBox& box, const ItemTreeNode* tree, float tolerance) {
  const Item* found = nullptr;
  const BoundingBox window{box.xmin - tolerance, box.xmax + tolerance, box.ymin - tolerance, box.ymax + tolerance};
  const float length = itemLength(&item);
  forEachItemMeeting(tree, window, [&](const Item* other) {
    // The visitor cannot stop the walk, so once an item is found the remaining visits return at
    // once. The item itself is excluded by address, not by geometry.
    if (found || other == &item) return;
    if (other->kind != ItemKind::Line && other->kind != ItemKind::Bezier) return;
    const bool shorter = length <= itemLength(other);
    if (shorter ? pointWithinItem(item, *other, tolerance) : pointWithinItem(*other, item, tolerance)) found = other;
  });
  return found;
}

namespace {

// Bounds the outline trace; reaching it ends the trace with null.
constexpr int kMostTraceSteps = 100000;

// Makes a new line with the source's number, type code, pointage and marker. The geometry is
// assigned after construction because makeLine receives just the two ends, which would lose an
// arc. The caller must put the result into a list.
LineItem* pieceLike(const LineItem& source, const SegmentGeom& g) {
  LineItem* piece = makeLine(g.start, g.end);
  piece->geometry = g;
  piece->number = source.number;
  piece->typeCode = source.typeCode;
  piece->pointage = source.pointage;
  piece->marker = source.marker;
  return piece;
}

SegmentGeom cutAt(const SegmentGeom& g, float from, float to) {
  from = std::clamp(from, 0.0f, g.length);
  to = std::clamp(to, from, g.length);
  return segmentPiece(g, from, to);
}

// Starts are compared with starts, so the same piece run the other way counts as different. The
// sweep is needed because arcs with equal ends and radius can still go round differently.
bool sameGeometry(const SegmentGeom& a, const SegmentGeom& b) {
  return pointsCoincide(a.start, b.start) && pointsCoincide(a.end, b.end) && std::fabs(a.radius - b.radius) < kTol &&
         (isStraight(a) || std::fabs(a.sweep - b.sweep) < 1e-5f);
}

}  // namespace

ItemListPtr traceLineOutline(EngineContext* workspace, const ItemTreeNode* section, Point2D start, float angle, int side,
                       float w) {
  (void)workspace;
  // The first piece: the nearest line or arc, from the nearest point on.
  const LineItem* first = nullptr;
  float bestDistance = 1e10f;
  Point2D foot{};
  const BoundingBox near{start.x - w, start.x + w, start.y - w, start.y + w};
  forEachItemMeeting(section, near, [&](const Item* item) {
    const LineItem* line = asLine(item);
    if (!line || line->geometry.length <= kTol) return;
    Point2D f;
    float along = 0.0f, d = 0.0f;
    nearestPointOnPath(*item, start, f, along, d);
    if (d <= w && d < bestDistance) {
      bestDistance = d;
      first = line;
      foot = f;
    }
  });
  if (!first) return nullptr;
  SegmentGeom g = first->geometry;
  const Point2D heading{std::cos(angle), std::sin(angle)};
  {
    Point2D f;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(foot, g, f, along, offset);
    Point2D t;
    tangentAtDistance(g, along, t);
    // Turns the segment to run with the heading and measures the distance from its new start: 3
    // along a length of 10 becomes 7. What lies behind the foot point is then cut off.
    if (dotProduct(t, heading) < 0.0f) {
      reverseSegment(g);
      along = g.length - along;
    }
    g = cutAt(g, along, g.length);
  }
  const LineItem* source = first;
  SegmentGeom current = g;
  ItemListPtr traced;
  Item* tail = nullptr;
  // Reads source when called, not when defined, so a connector takes the attributes of whichever
  // item is current at that moment.
  auto connect = [&](Point2D from, Point2D to) {
    if (pointsCoincide(from, to)) return;
    appendWithTail(pieceLike(*source, straightSegment(from, to)), traced.head(), &tail);
  };
  std::vector<std::pair<const LineItem*, SegmentGeom>> pieces;
  for (int step = 0; step < kMostTraceSteps; ++step) {
    // Back at the start: the outline is complete.
    {
      Point2D f;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(start, current, f, along, offset);
      // The first piece begins at or near the start, so closing is allowed just after a piece has
      // been stored; otherwise the trace would end at once.
      if (traced && std::fabs(offset) < w && along > kTol && along <= current.length + w) {
        const SegmentGeom last = cutAt(current, 0.0f, along);
        appendWithTail(pieceLike(*source, last), traced.head(), &tail);
        connect(last.end, start);
        return traced;
      }
    }
    // A piece begun before on the same item, from the same point the same
    // way: the trace repeats itself.
    for (const auto& [item, begun] : pieces)
      if (item == source && sameGeometry(begun, current)) return nullptr;
    // Remembered after the repeat check, since a piece stored before it would match itself.
    pieces.push_back({source, current});
    // The places where other items meet the current piece.
    struct Candidate {
      const LineItem* item = nullptr;
      SegmentGeom rest;
      float at = 0.0f;
      float turn = 0.0f;
    };
    std::vector<std::pair<const LineItem*, Point2D>> places;
    std::vector<std::pair<const LineItem*, Point2D>> ends;
    BoundingBox window;
    segmentBox(current, &window);
    growBox(window, w, &window);
    forEachItemMeeting(section, window, [&](const Item* item) {
      const LineItem* line = asLine(item);
      if (!line || line == source || line->geometry.length <= kTol) return;
      Point2D hits[2];
      const int count = intersectSegmentsBounded(current, line->geometry, w, hits);
      for (int k = 0; k < count; ++k) places.push_back({line, hits[k]});
      for (Point2D e : {line->geometry.start, line->geometry.end}) {
        Point2D f;
        float along = 0.0f, offset = 0.0f;
        projectPointOnSegment(e, current, f, along, offset);
        if (std::fabs(offset) < w && along > -w && along < current.length + w) ends.push_back({line, e});
      }
    });
    // Nearby ends stand in just when no crossing at all was found; they are not mixed with
    // crossings, even if those are rejected below.
    if (places.empty()) places = ends;
    Candidate best;
    bool found = false;
    float bestAt = 1e30f;
    for (const auto& [line, p] : places) {
      Point2D f;
      float d = 0.0f, offset = 0.0f;
      projectPointOnSegment(p, current, f, d, offset);
      // Places within w of the piece's beginning are skipped, as the trace has just turned there
      // and would otherwise turn back at the same junction.
      if (!(d > w && d < current.length + w)) continue;
      Point2D t;
      tangentAtDistance(current, std::min(d, current.length), t);
      // An item can be left in either direction, so both are tried as separate candidates.
      for (bool reversed : {false, true}) {
        SegmentGeom other = line->geometry;
        if (reversed) reverseSegment(other);
        float e = 0.0f;
        projectPointOnSegment(p, other, f, e, offset);
        // Requires more than w of the item to remain ahead. With w = 0.1, a place at 4.95 on an
        // item of length 5 rules out going on forwards, but reversed it lies at 0.05 and is
        // accepted.
        if (!(e > -w && e < other.length - w)) continue;
        Point2D u;
        tangentAtDistance(other, std::max(e, 0.0f), u);
        const float dot = dotProduct(t, u);
        float cross = crossProduct(t, u);
        // Mirrors the turn for side 1, so that from here on a negative turn means the wanted side
        // for either setting.
        if (side == 1) cross = -cross;
        // Near a full reversal the sign of the cross product depends on rounding, so the turn is
        // fixed at minus pi, the strongest turn to the wanted side.
        const float turn = dot < -0.999f ? -3.1415927f : std::atan2(cross, dot);
        const bool wanted = turn < 0.0f;
        bool take = false;
        if (wanted) {
          // A place earlier by more than w wins whatever its turn; within w the sharper turn wins.
          // With w = 0.1 and a best at 4.0 turning -0.5, a place at 3.5 replaces it, while one at
          // 4.05 must turn below -0.5.
          take = !found || (d <= bestAt + w && (d < bestAt - w || turn < best.turn));
        } else {
          const bool atEnd = d > current.length - w;
          const bool bestAtEnd = !found || bestAt > current.length - w;
          // Going straight on or turning the other way is accepted just at the end of the piece,
          // and not over a wanted turn found earlier. Among such places the least unwanted turn
          // wins.
          take = atEnd && bestAtEnd && (!found || turn < best.turn);
        }
        if (!take) continue;
        found = true;
        bestAt = d;
        best = Candidate{line, cutAt(other, std::max(e, 0.0f), other.length), d, turn};
      }
    }
    if (!found) return nullptr;
    // The finished part is stored while source still names its item; the switch comes next, so the
    // connector carries the attributes of the item being entered.
    const SegmentGeom done = cutAt(current, 0.0f, best.at);
    appendWithTail(pieceLike(*source, done), traced.head(), &tail);
    source = best.item;
    connect(done.end, best.rest.start);
    current = best.rest;
  }
  return nullptr;
}

bool rightmostTreePoint(const ItemTreeNode* tree, Point2D& point, const Item** item, float& parameter) {
  const ItemTreeNode* node = tree;
  while (node && node->kind != kLeafNode) {
    if (node->kind == kExternalNode) return false;
    const ItemTreeNode* a = node->first;
    const ItemTreeNode* b = node->second;
    if (!a && !b) {
      engineStatus().statusCode.set(status::WILNON);
      return false;
    }
    // A missing child leaves no choice. With both present the box's right edge decides, so whole
    // branches are passed over without looking at their items.
    if (!a) node = b;
    else if (!b) node = a;
    else node = a->box.xmax > b->box.xmax ? a : b;
  }
  if (leafCount(node) == 0) return false;
  // In the leaf: the item reaching farthest right (the later on ties).
  int best = 0;
  for (int i = 1; i < node->count; ++i)
    if (leafItemBox(node, i).xmax >= leafItemBox(node, best).xmax) best = i;
  const Item* found = leafItem(node, best);
  if (item) *item = found;
  point = pathStart(*found);
  parameter = 0.0f;
  const Point2D end = pathEnd(*found);
  if (end.x > point.x) {
    point = end;
    parameter = 1.0f;
  }
  if (const LineItem* line = asLine(found)) {
    const float t = arcRightmostParameter(line->geometry);
    // Computed for straight lines too, but used just when the parameter shows that the arc really
    // passes through this point.
    const Point2D extreme{line->geometry.centre.x + line->geometry.radius, line->geometry.centre.y};
    if (t >= 0.0f && extreme.x > point.x) {
      point = extreme;
      parameter = t;
    }
  } else if (const BezierItem* curve = asBezier(found)) {
    const float xs[4] = {curve->start.x, curve->control1.x, curve->control2.x, curve->end.x};
    // The value -1 keeps the curve's interior out unless a parameter strictly between the ends is
    // delivered; the ends themselves were compared above.
    float t = -1.0f;
    bezierMaxXParam(xs, &t);
    if (t > 0.0f && t < 1.0f) {
      const float u = 1.0f - t;
      // The cubic evaluated at t. With x values 0, 4, 4, 0 and t = 0.5 it gives 1.5 + 1.5 = 3,
      // beyond both ends though short of the control points.
      const Point2D p{u * u * u * curve->start.x + 3 * u * u * t * curve->control1.x +
                          3 * u * t * t * curve->control2.x + t * t * t * curve->end.x,
                      u * u * u * curve->start.y + 3 * u * u * t * curve->control1.y +
                          3 * u * t * t * curve->control2.y + t * t * t * curve->end.y};
      if (p.x > point.x) {
        point = p;
        parameter = t;
      }
    }
  }
  return true;
}

void rayHitOnTree(const ItemTreeNode* tree, Point2D start, bool& found, Point2D& hit, const Item** item,
                  float& parameter) {
  found = false;
  parameter = 0.0f;
  if (item) *item = nullptr;
  if (!tree || isBoxEmpty(tree->box)) return;
  // Ending the ray 1 beyond the right edge lets it cross items lying on that edge instead of
  // stopping on them.
  const SegmentGeom ray = straightSegment(start, Point2D{tree->box.xmax + 1.0f, start.y});
  BoundingBox window{start.x - kTol, tree->box.xmax + 1.0f, start.y - kTol, start.y + kTol};
  const Item* best = nullptr;
  float bestBoxMin = 0.0f;
  forEachItemMeeting(tree, window, [&](const Item* candidate) {
    const LineItem* line = asLine(candidate);
    // Beziers and other kinds are passed over, and a zero length would make the division for the
    // parameter fail.
    if (!line || line->geometry.length <= 0.0f) return;
    Point2D hits[2];
    const int count = intersectSegmentsBounded(ray, line->geometry, 0.01f, hits);
    BoundingBox box;
    segmentBox(line->geometry, &box);
    for (int k = 0; k < count; ++k) {
      const Point2D p = hits[k];
      if (p.x <= start.x - kTol) continue;
      // Hits at x = 5.000 and 5.003 count as equal, and the item whose box begins farther left is
      // preferred. The box edge is compared just after a first hit has set bestBoxMin.
      const bool better =
          !found || p.x < hit.x - kTol || (std::fabs(p.x - hit.x) <= kTol && box.xmin < bestBoxMin);
      if (!better) continue;
      found = true;
      hit = p;
      best = candidate;
      bestBoxMin = box.xmin;
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(p, line->geometry, foot, along, offset);
      parameter = std::clamp(along / line->geometry.length, 0.0f, 1.0f);
    }
  });
  if (item) *item = best;
}

ItemListPtr followPathInTree(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                             int mode, float gap) {
  if (!tree || mode < 0 || mode > 4) return nullptr;
  // The follower takes gap before mode, the reverse of this function's order. Both are numbers
  // that convert silently, so a swap would still compile.
  return ItemListPtr(followPathFromSectionMode(tree, start, angle, end, turnSide, gap, mode));
}

ItemListPtr followPathBetween(const ItemTreeNode* tree, Point2D p, Point2D q, float angle) {
  // Coinciding points define no direction, hence the given angle. From (0, 0) to (3, 3) the
  // heading is about 0.785.
  const float direction = pointsWithin(p, q, kTol) ? angle : std::atan2(q.y - p.y, q.x - p.x);
  for (float gap : {0.001f, 0.01f}) {
    Point2D from = p, to = q;
    if (ItemListPtr traced = followPathInTree(tree, from, direction, to, 0, 0, gap)) return traced;
  }
  return nullptr;
}

namespace {

// Line type of cutting-rule items whose traced copies keep their bridges.
constexpr int16_t kBridgedRuleType = 174;

// Each traced line takes over the bridge layout of the tree's line with the
// same ends (either way round; a reversed copy is turned to match and back).
void takeOverBridgeLayouts(const ItemTreeNode* tree, Item* traced) {
  // Searches the whole tree again for each traced line, and the first source whose ends match is
  // kept.
  for (Item* i = traced; i; i = i->next) {
    LineItem* line = asLine(i);
    if (!line) continue;
    const LineItem* source = nullptr;
    bool reversed = false;
    forEachItemBelow(tree, [&](const Item* candidate) {
      const LineItem* c = asLine(candidate);
      if (source || !c) return;
      if (pointsCoincide(c->geometry.start, line->geometry.start) &&
          pointsCoincide(c->geometry.end, line->geometry.end)) {
        source = c;
      } else if (pointsCoincide(c->geometry.start, line->geometry.end) &&
                 pointsCoincide(c->geometry.end, line->geometry.start)) {
        source = c;
        reversed = true;
      }
    });
    if (!source) continue;
    // The line is turned to run like its source before the layout is attached, so turning it back
    // afterwards carries the layout along with it.
    if (reversed) reverseLineItem(*line);
    // Retained before the old set is released, because both may be the same set and releasing
    // first could drop its last reference.
    retainBridgeSet(source->bridges);
    releaseBridgeSet(line->bridges);
    line->bridges = source->bridges;
    line->bridgeMode = source->bridgeMode;
    if (reversed) reverseLineItem(*line);
  }
}

}  // namespace

ItemListPtr followPathAlongItem(const ItemTreeNode* tree, const Item& item, int turnSide, bool merge) {
  const LineItem* line = asLine(&item);
  if (!line || line->geometry.length <= kTol) return nullptr;
  Point2D middle, tangent;
  // Starting in the middle makes the trace cut this item in two: its second half comes first and
  // its first half last, which the steps below undo.
  pointAtDistanceOnSegment(line->geometry, line->geometry.length / 2.0f, middle);
  tangentAtDistance(line->geometry, line->geometry.length / 2.0f, tangent);
  const float direction = std::atan2(tangent.y, tangent.x);
  ItemListPtr traced;
  for (float gap : {0.001f, 0.01f, 0.03f, 0.1f}) {
    Point2D from = middle, to = middle;
    traced = followPathInTree(tree, from, direction, to, turnSide, 4, gap);
    if (traced) break;
  }
  if (!traced) return nullptr;
  // The first piece, the item's second half, goes to the end after its
  // first half.
  Item** list = traced.head();
  // Moves the head to the tail, so second half, A, B, first half becomes A, B, first half, second
  // half, and the halves stand next to each other in running order.
  if ((*list)->next) {
    Item* head = *list;
    *list = head->next;
    // The link must be cleared before the piece is appended, or the list would run in a circle.
    head->next = nullptr;
    Item* last = nullptr;
    lastItem(*list, &last);
    last->next = head;
  }
  if (merge) {
    mergeContinuingItems(list);
  } else {
    // Only the two halves of the item become one again.
    Item* beforeLast = *list;
    while (beforeLast->next && beforeLast->next->next) beforeLast = beforeLast->next;
    LineItem* a = asLine(beforeLast);
    LineItem* b = asLine(beforeLast->next);
    SegmentGeom joined;
    if (a && b && joinedPieces(a->geometry, b->geometry, joined)) {
      a->geometry = joined;
      deleteLastItem(list);
    }
  }
  // Done after merging, since layouts are looked up by the lines' end points and merging changes
  // those.
  if (merge && item.typeCode == kBridgedRuleType) takeOverBridgeLayouts(tree, *list);
  return traced;
}

ItemListPtr followPathWithGapLadder(EngineContext* workspace, ItemListPtr&& list, Point2D point) {
  (void)workspace;
  // Accepts outlines running either way round; the loop variant below differs just in the last
  // argument.
  return ladder(std::move(list), point, false);
}

ItemListPtr followLoopWithGapLadder(EngineContext* workspace, ItemListPtr&& list, Point2D point) {
  (void)workspace;
  return ladder(std::move(list), point, true);
}

ItemListPtr followLoopAroundList(ItemListPtr&& list) {
  if (!list) return nullptr;
  BoundingBox box;
  itemListBox(list.get(), &box);
  ItemTreeNode* tree = nullptr;
  buildItemTree(list.head(), 0, &tree);
  // From 1 left of the box at mid height, the ray to the right first meets the items from outside,
  // so the trace follows the outer boundary and not an inner one.
  Point2D from{box.xmin - 1.0f, (box.ymin + box.ymax) / 2.0f};
  Point2D to = from;
  ItemListPtr result = followPathInTree(tree, from, kHalfPi, to, 0, 1, kTol);
  if (result && sliver(result.get(), kTol)) result.reset();
  freeItemTree(&tree);
  // Heading up on the left side goes round clockwise: for a square from 0 to 10, up the left edge
  // and then right along the top. Reversing gives the counterclockwise order.
  if (result) reverseItemList(result.head());
  return result;
}

}  // namespace engine
