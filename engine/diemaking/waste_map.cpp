/*
 * Divides the sheet around the parts into pieces, each bounded by a cycle of directed edges. The
 * sheet starts as one piece whose boundary also takes in the part outlines, joined to it by
 * bridges; the runs then cut it into separate pieces, and pieces that meet across a plain
 * connector edge can be merged again. An edge with the piece on both sides, or one shared by two
 * pieces, exists twice in opposite directions as twins, and each twin's owner names the piece it
 * bounds. Neighbour searches, merging and chaining rely on those owners, so they are set again
 * after a cycle changes.
 */
#include "engine/diemaking/waste_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/diemaking/connector_runs.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
// How far beyond the tolerance a run's end may miss an edge and still attach, provided its
// extended chord crosses that edge.
constexpr float kAttachReach = 3.0f;
// The search ray begins this far left of the outline's start, so a crossing right at that start
// lies inside the ray and not at its tip.
constexpr float kRayBack = 10.0f;
constexpr float kRunNear = 0.1f;
constexpr int kMostNeighbourEdges = 10;

// Twins walk the same path in opposite directions, so their items are separate copies; the caller
// owns the one returned.
Item* reversedCopy(const Item* list) {
  Item* copy = copyItemList(list);
  reverseItemChain(&copy);
  return copy;
}

// Gives null for the first edge, and the last edge when the edge is not in the list, so it has to
// be a member.
PieceEdge* edgeBefore(PieceEdge* edge, PieceEdge* edges) {
  PieceEdge* previous = nullptr;
  for (PieceEdge* e = edges; e && e != edge; e = e->next) previous = e;
  return previous;
}

// The cycle's last edge becomes its first.
void rotateLastToFront(PieceEdge** edges) {
  // A cycle is stored as a null-ended list whose last edge leads back to the first. Moving the
  // start therefore changes no geometry, and a cycle of one edge has nothing to move.
  if (!*edges || !(*edges)->next) return;
  PieceEdge* previous = *edges;
  while (previous->next->next) previous = previous->next;
  PieceEdge* last = previous->next;
  previous->next = nullptr;
  last->next = *edges;
  *edges = last;
}

// The cycle rotated so that it begins with the edge.
void rotateCycleTo(PieceEdge* first, PieceEdge** edges) {
  if (!first || *edges == first) return;
  PieceEdge* previous = edgeBefore(first, *edges);
  if (!previous) return;
  PieceEdge* last = lastPieceEdge(first);
  // Closes the list into a ring for a moment, and the next line opens it before the new first
  // edge: A B C D rotated to C becomes C D A B.
  last->next = *edges;
  previous->next = nullptr;
  *edges = first;
}

void insertAfter(PieceEdge* at, PieceEdge* edge) {
  edge->next = at->next;
  at->next = edge;
}

// The two parts of an edge split at the item's point, pieces of the item
// included (the list is not changed).
void splitItems(const Item* items, const Item* item, Point2D point, float t, Item** first, Item** second) {
  splitListAtItem(items, point, item, t, first, second);
}

// The closed list rotated to start where it passes the point on the item.
void rotateListAt(Item** list, const Item* item, Point2D point, float t) {
  // The part after the point comes first and the part before it is appended. The old list is
  // freed, so the item passed in and other pointers into that list are dead afterwards.
  Item* first = nullptr;
  Item* second = nullptr;
  splitItems(*list, item, point, t, &first, &second);
  freeItemList(list);
  appendItemChain(first, &second);
  *list = second;
}

// The parameter (0..1 along the item) of the item's point nearest to p.
float parameterOf(const Item& item, Point2D p, Point2D* foot = nullptr) {
  Point2D f;
  float along = 0.0f, distance = 0.0f;
  nearestPointOnPath(item, p, f, along, distance);
  if (foot) *foot = f;
  const float length = itemLength(&item);
  // An item without length answers 0 instead of dividing by zero.
  return length > 0.0f ? along / length : 0.0f;
}

// The point of largest x of a line, arc or Bezier (its ends and extremes).
Point2D rightmostPointOf(const Item& item) {
  Point2D best = pathStart(item);
  auto consider = [&](Point2D p) {
    if (p.x > best.x) best = p;
  };
  consider(pathEnd(item));
  if (const BezierItem* b = asBezier(const_cast<Item*>(&item))) {
    Point2D extremes[4];
    const int n = bezierExtremePoints(*b, extremes);
    for (int k = 0; k < n; ++k) consider(extremes[k]);
  } else if (const LineItem* l = asLine(const_cast<Item*>(&item)); l && !isStraight(l->geometry)) {
    BoundingBox box;
    itemBox(&item, &box);
    // The arc's own rightmost point counts only when its box reaches there. A half circle of
    // radius 2 about the origin bulging right has its ends at x 0 and box edge 2, so (2, 0) is
    // taken; the left half has box edge 0 and keeps an end.
    const Point2D side{l->geometry.centre.x + l->geometry.radius, l->geometry.centre.y};
    if (box.xmax > best.x + 1e-6f && std::fabs(side.x - box.xmax) < kTol) consider(side);
  }
  return best;
}

// The outline rotated to start at its rightmost point.
void startAtRightmost(Item** outline) {
  // Curved and plain outlines are treated differently: with a Bezier the outline starts at its
  // true rightmost point, without one at the middle of a chosen item.
  bool hasBezier = false;
  for (const Item* i = *outline; i; i = i->next) hasBezier = hasBezier || i->kind == ItemKind::Bezier;
  if (hasBezier) {
    const Item* chosen = nullptr;
    Point2D point;
    for (const Item* i = *outline; i; i = i->next) {
      if (!isPathItem(i)) continue;
      const Point2D p = rightmostPointOf(*i);
      if (!chosen || p.x > point.x) {
        chosen = i;
        point = p;
      }
    }
    if (chosen) rotateListAt(outline, chosen, point, parameterOf(*chosen, point));
    return;
  }
  const Item* chosen = nullptr;
  float bestX = -1e30f;
  for (const Item* i = *outline; i; i = i->next)
    if (isPathItem(i)) bestX = std::max(bestX, pathStart(*i).x);
  float bestTangentY = -2.0f;
  for (const Item* i = *outline; i; i = i->next) {
    // Among the items starting at the largest x, the one heading most steeply upwards wins. For a
    // counterclockwise rectangle from (0, 0) to (4, 3) that is the side from (4, 0), not the top
    // side from (4, 3), and the outline then starts at (4, 1.5).
    if (!isPathItem(i) || pathStart(*i).x < bestX - kTol) continue;
    Point2D tangent;
    itemTangentAt(*i, 0.0f, tangent);
    if (!chosen || tangent.y > bestTangentY) {
      chosen = i;
      bestTangentY = tangent.y;
    }
  }
  if (!chosen) return;
  Point2D middle;
  itemMidpoint(*chosen, middle);
  rotateListAt(outline, chosen, middle, 0.5f);
}

// The crossings of the item with the other, sorted along the item.
int crossings(const Item& item, const Item& other, CurveHit hits[kMaxCurveHits]) {
  // The parameter t1 of a hit is used as the place on the first argument, so the item that may be
  // split goes first.
  return intersectPathItems(item, other, kTol, hits);
}

// Ends the piece loop after one piece. The break at the foot of that loop is not enough, because
// the box test can skip past it.
bool onlyFirstPiece(const StripPiece* pieces, bool all) { return !all && pieces; }

}  // namespace

// Afterwards ending is the edge that arrives at the point and starting the one that leaves it. A
// point inside the edge splits it; a point at either end reuses the neighbouring edge, wrapping
// round the cycle.
void splitPieceEdgeAt(PieceEdge* e, const Item* item, Point2D point, float t, PieceEdge** edges,
                      PieceEdge** ending, PieceEdge** starting) {
  Item* first = nullptr;
  Item* second = nullptr;
  splitItems(e->items, item, point, t, &first, &second);
  if (first && second) {
    freeItemList(&e->items);
    e->items = first;
    // The edge itself keeps the first part and a new edge takes the second, so pointers to the
    // edge stay valid while pointers to its items do not.
    PieceEdge* after = newPieceEdgeOf(e->kind, second, e->owner);
    after->part = e->part;
    insertAfter(e, after);
    refreshPieceEdgeBox(e);
    // The twin runs backwards, so its parts swap. For an edge A to B cut at P, the twin B to A
    // becomes B to P and P to A; A to P pairs with P to A, and P to B with B to P. The twin may
    // lie in another piece's cycle, which needs no list head to insert into.
    if (PieceEdge* twin = e->twin) {
      freeItemList(&twin->items);
      twin->items = reversedCopy(second);
      PieceEdge* twinAfter = newPieceEdgeOf(twin->kind, reversedCopy(first), twin->owner);
      twinAfter->part = twin->part;
      insertAfter(twin, twinAfter);
      refreshPieceEdgeBox(twin);
      e->twin = twinAfter;
      twinAfter->twin = e;
      after->twin = twin;
      twin->twin = after;
    }
    *ending = e;
    *starting = after;
    return;
  }
  // Read before the parts are freed: no second part means that the point is the end of the edge.
  const bool atEnd = first && !second;
  freeItemList(&first);
  freeItemList(&second);
  if (atEnd) {
    *ending = e;
    *starting = e->next ? e->next : *edges;
    return;
  }
  // The point is the edge's start.
  if (*edges == e && e->next) rotateLastToFront(edges);
  // After the rotation the edge is still first only when it is the sole one. Its cycle then begins
  // and ends at the point, and no other edge starts there.
  if (*edges == e && !e->next) {
    *ending = e;
    *starting = nullptr;
    return;
  }
  PieceEdge* previous = edgeBefore(e, *edges);
  *ending = previous ? previous : lastPieceEdge(*edges);
  *starting = e;
}

void splitEdgesByItem(const Item& item, PieceEdge** edges) {
  BoundingBox itemArea;
  itemBox(&item, &itemArea);
  growBox(itemArea, kTol, &itemArea);
  // The edges are listed beforehand because splitting adds new ones. A new half is not visited
  // again, so one call cuts an edge at most once.
  std::vector<PieceEdge*> original;
  for (PieceEdge* e = *edges; e; e = e->next) original.push_back(e);
  for (PieceEdge* e : original) {
    BoundingBox area;
    growBox(e->box, kTol, &area);
    if (!boxesOverlap(area, itemArea)) continue;
    const Item* at = nullptr;
    CurveHit hit;
    for (const Item* i = e->items; i; i = i->next) {
      CurveHit hits[kMaxCurveHits];
      if (isPathItem(i) && crossings(*i, item, hits) > 0) {
        at = i;
        // A later crossed item overwrites an earlier one, so the cut lies at the first crossing of
        // the last item that is crossed.
        hit = hits[0];
      }
    }
    if (!at) continue;
    const Point2D start = itemListStart(e->items);
    const Point2D end = itemListEnd(e->items);
    // A crossing at an end needs no split, since a corner is already there. At the start of the
    // first edge, the list is just rotated back by one edge.
    if (pointsWithin(hit.point, start, kTol)) {
      if (*edges == e && e->next) rotateLastToFront(edges);
      continue;
    }
    if (pointsWithin(hit.point, end, kTol)) continue;
    PieceEdge* ending = nullptr;
    PieceEdge* starting = nullptr;
    splitPieceEdgeAt(e, at, hit.point, hit.t1, edges, &ending, &starting);
  }
}

// Finds the edge nearest to a. Within tol the nearest point itself is taken; within the wider
// reach the edge counts only if the line towards b crosses it, and the crossing becomes the
// attachment. Without b only the tight test applies. The search ends at the first piece that gives
// a match.
bool findEdgeAttachment(StripPiece* pieces, Point2D a, const Point2D* b, float tol, bool all, EdgeAttachment* out) {
  *out = EdgeAttachment{};
  const float r = tol + kAttachReach;
  float best = 2.0f * r;
  LineItem* chord = nullptr;
  if (b) {
    Point2D unit;
    float length = 0.0f;
    unitVectorBetween(a, *b, unit, length);
    chord = makeLine(a - unit, *b + unit);
  }
  bool found = false;
  for (StripPiece* piece = pieces; piece && !found; piece = onlyFirstPiece(pieces, all) ? nullptr : piece->next) {
    // A single piece is searched in the middle of splitting, when its box and owners may be out of
    // date, so both are renewed first.
    if (!all) {
      piece->box = pieceEdgesBox(piece->edges);
      setEdgeOwners(piece->edges, piece);
    }
    BoundingBox area;
    growBox(piece->box, r, &area);
    // Both ends must lie near the piece's box, which rules out a run that leaves the piece.
    if (!pointInBox(a, area, 0.0f) || (b && !pointInBox(*b, area, 0.0f))) continue;
    for (PieceEdge* e = piece->edges; e; e = e->next) {
      // Connector bridges merely tie a hole into the cycle, so no run may end on them.
      if (e->kind == kEdgeConnector) continue;
      BoundingBox edgeArea;
      growBox(e->box, r, &edgeArea);
      if (!pointInBox(a, edgeArea, 0.0f)) continue;
      for (Item* i = e->items; i; i = i->next) {
        if (!isPathItem(i)) continue;
        Point2D foot;
        float along = 0.0f, distance = 0.0f;
        nearestPointOnPath(*i, a, foot, along, distance);
        if (distance >= r) continue;
        const float length = itemLength(i);
        float parameter = length > 0.0f ? along / length : 0.0f;
        if (distance > tol) {
          if (!chord) continue;
          CurveHit hits[kMaxCurveHits];
          if (crossings(*i, *chord, hits) == 0) continue;
          foot = hits[0].point;
          parameter = hits[0].t1;
        }
        // A crossing bridge lies in the cycle twice, once each way, at equal distance. With b at
        // or above a, the copy running towards larger x is kept, which has the run on its left;
        // with b below, the other one.
        if (e->kind == kEdgeCrossingBridge && b) {
          Point2D tangent;
          itemTangentAt(*i, parameter, tangent);
          if ((tangent.x > 0.0f) != (a.y <= b->y)) continue;
        }
        if (distance >= best) continue;
        best = distance;
        found = true;
        *out = EdgeAttachment{piece, e, i, foot, parameter};
      }
    }
    if (!all) break;
  }
  if (chord) {
    Item* c = chord;
    freeItem(&c);
  }
  return found;
}

// The caller owns the piece returned. Part outlines are rotated on the way, and a run that already
// links a part to the cycle leaves *runs and becomes part of the piece.
StripPiece* buildSheetPiece(const BoundingBox& bx, StripPiece* pieces, PieceEdge** runs) {
  StripPiece* sheet = newStripPiece();
  sheet->box = bx;
  {
    // The corners run counterclockwise from the lower left, so the sheet lies to the left of its
    // edges.
    const Point2D corners[4] = {{bx.xmin, bx.ymin}, {bx.xmax, bx.ymin}, {bx.xmax, bx.ymax}, {bx.xmin, bx.ymax}};
    Item* sides = nullptr;
    for (int k = 0; k < 4; ++k) {
      LineItem* side = makeLine(corners[k], corners[(k + 1) % 4]);
      side->typeCode = kConstructionLineType;
      appendItem(&sides, side);
    }
    sheet->edges = newPieceEdgeOf(kEdgeSheet, sides, sheet);
  }
  // The sides are cut where the first and last item of a run meet them, so those places are
  // already corners when the runs attach.
  for (PieceEdge* run = *runs; run; run = run->next) {
    if (!run->items) continue;
    splitEdgesByItem(*run->items, &sheet->edges);
    Item* last = run->items;
    while (last->next) last = last->next;
    if (last != run->items) splitEdgesByItem(*last, &sheet->edges);
  }

  for (StripPiece* p = pieces; p; p = p->next) {
    if (!p->outline) continue;
    // The bridge leaves towards the right, so the outline has to start on its right-hand side. The
    // rotation replaces its items, which is why the start is read afterwards.
    startAtRightmost(&p->outline);
    Point2D s = itemListStart(p->outline);

    // The ray to the right: the nearest crossing with the sheet piece's runs.
    LineItem* ray = makeLine(Point2D{s.x - kRayBack, s.y}, Point2D{bx.xmax, s.y});
    PieceEdge* hitEdge = nullptr;
    Item* hitItem = nullptr;
    CurveHit hitAt;
    // The first round wants a crossing truly to the right of the start; the second also admits one
    // up to the tolerance before it. Earlier parts are already in the cycle, so the nearest hit
    // may be another part's outline.
    for (float lower : {s.x, s.x - kTol}) {
      for (PieceEdge* e = sheet->edges; e; e = e->next)
        for (Item* i = e->items; i; i = i->next) {
          if (!isPathItem(i)) continue;
          BoundingBox box;
          itemBox(i, &box);
          if (box.xmax <= s.x || box.ymin > s.y + kTol || box.ymax < s.y - kTol) continue;
          CurveHit hits[kMaxCurveHits];
          const int n = crossings(*i, *ray, hits);
          for (int k = 0; k < n; ++k)
            if (hits[k].point.x > lower && (!hitItem || hits[k].point.x < hitAt.point.x)) {
              hitEdge = e;
              hitItem = i;
              hitAt = hits[k];
            }
        }
      if (hitItem) break;
    }
    {
      Item* r = ray;
      freeItem(&r);
    }
    // With nothing to the right, the part stays out of the cycle and gets no bridge.
    if (!hitItem) continue;  // not joined
    const Point2D h = hitAt.point;

    // A run that already joins the piece towards the right.
    PieceEdge* joining = nullptr;
    {
      // A run counts as joining when it passes within 0.1 of either end of the would-be bridge or
      // crosses it.
      LineItem* segment = makeLine(h, s);
      BoundingBox segmentBox;
      boxFromPoints(h, s, &segmentBox);
      growBox(segmentBox, kTol, &segmentBox);
      for (PieceEdge* run = *runs; run && !joining; run = run->next) {
        if (!boxesOverlap(run->box, segmentBox)) continue;
        for (const Item* i = run->items; i && !joining; i = i->next) {
          CurveHit hits[kMaxCurveHits];
          if (distanceToItem(s, *i) < kRunNear || distanceToItem(h, *i) < kRunNear ||
              (isPathItem(i) && crossings(*i, *segment, hits) > 0))
            joining = run;
        }
      }
      Item* seg = segment;
      freeItem(&seg);
    }

    PieceEdge* bridge = nullptr;
    PieceEdge* splitEdge = hitEdge;
    Item* splitItem = hitItem;
    Point2D splitPoint = h;
    float splitParameter = hitAt.t1;
    if (joining) {
      const Point2D rs = itemListStart(joining->items);
      const Point2D re = itemListEnd(joining->items);
      bool usable = false;
      bool reverse = false;
      // The run can serve as the bridge itself if one of its ends touches this part's outline; a
      // run touching with its last point is turned round to start there.
      if (distanceToList(rs, p->outline) < kTol) {
        usable = true;
      } else if (distanceToList(re, p->outline) < kTol) {
        usable = true;
        reverse = true;
      }
      if (usable) {
        const Point2D f = reverse ? rs : re;
        PieceEdge* nearEdge = nullptr;
        Item* nearItem = nullptr;
        float best = 1e30f;
        for (PieceEdge* e = sheet->edges; e; e = e->next)
          for (Item* i = e->items; i; i = i->next) {
            if (!isPathItem(i)) continue;
            const float d = distanceToItem(f, *i);
            // Edges equally near within the tolerance give way to the later one in the cycle,
            // while best keeps the smallest distance seen.
            if (d <= best + kTol) {
              nearEdge = e;
              nearItem = i;
              best = std::min(best, d);
            }
          }
        if (nearItem && distanceToItem(f, *nearItem) < kTol) {
          // The run becomes the bridge.
          PieceEdge** slot = runs;
          while (*slot != joining) slot = &(*slot)->next;
          *slot = joining->next;
          // The run now belongs to the sheet's cycle, so it must not stay linked in the list of
          // open runs.
          joining->next = nullptr;
          if (reverse) reverseItemChain(&joining->items);
          joining->kind = kEdgeSplit;
          refreshPieceEdgeBox(joining);
          bridge = joining;
          const Point2D start = itemListStart(bridge->items);
          Point2D foot;
          float along = 0.0f;
          // The hole is walked from the bridge's start and back to it, so the outline has to begin
          // exactly where the run touches.
          const Item* on = nearestItemInList(p->outline, start, &foot, &along);
          if (on) rotateListAt(&p->outline, on, foot, parameterOf(*on, foot));
          splitEdge = nearEdge;
          splitItem = nearItem;
          splitParameter = parameterOf(*nearItem, f, &splitPoint);
        }
      }
    }
    if (!bridge) {
      // No run could serve, so a straight line is drawn. If a run lies near it, the line becomes a
      // crossing bridge, which runs may attach to, and the runs are cut where they meet it;
      // otherwise it is a plain connector.
      LineItem* line = makeLine(s, h);
      line->typeCode = kBridgeLineType;
      bridge = newPieceEdgeOf(joining ? kEdgeCrossingBridge : kEdgeConnector, line, nullptr);
      if (joining) splitEdgesByItem(*line, runs);
    }

    PieceEdge* hole = newPieceEdgeOf(kEdgePartOutline, reversedCopy(p->outline), sheet);
    hole->part = p;
    PieceEdge* back = newPieceEdgeOf(bridge->kind, reversedCopy(bridge->items), sheet);
    bridge->owner = sheet;
    bridge->twin = back;
    back->twin = bridge;

    // A split point that is off its item is moved to the nearer end, with parameter 0 or 1, so the
    // split falls on a corner.
    if (distanceToItem(splitPoint, *splitItem) > kTol) {
      const Point2D a = pathStart(*splitItem);
      const Point2D b = pathEnd(*splitItem);
      const bool toStart = pointDistance(splitPoint, a) <= pointDistance(splitPoint, b);
      splitPoint = toStart ? a : b;
      splitParameter = toStart ? 0.0f : 1.0f;
    }
    PieceEdge* ending = nullptr;
    PieceEdge* starting = nullptr;
    // The part enters as a detour: the cycle arrives at the split point, goes back along the
    // bridge, round the hole and out along the bridge. The bridge has to take over ending's old
    // successor before ending is linked to back, or the rest of the cycle would be lost.
    splitPieceEdgeAt(splitEdge, splitItem, splitPoint, splitParameter, &sheet->edges, &ending, &starting);
    // ending, back bridge, hole, bridge, then what followed ending.
    bridge->next = ending->next;
    hole->next = bridge;
    back->next = hole;
    ending->next = back;
  }
  // Splits and new holes have changed the cycle, so box and owners are set once for the finished
  // piece.
  sheet->box = pieceEdgesBox(sheet->edges);
  setEdgeOwners(sheet->edges, sheet);
  return sheet;
}

// Takes one run per round out of the list and either cuts a piece in two with it or frees it. The
// work ends when no remaining run attaches with either end; such runs stay in the list.
void splitPiecesByConnectors(PieceEdge** runs, StripPiece** pieces) {
  for (;;) {
    PieceEdge* chosen = nullptr;
    bool chosenReversed = false;
    StripPiece* chosenPiece = nullptr;
    EdgeAttachment chosenStart;
    PieceEdge* asideRun = nullptr;
    bool asideReversed = false;
    StripPiece* asidePiece = nullptr;
    EdgeAttachment asideStart;
    for (PieceEdge* run = *runs; run && !chosen; run = run->next) {
      // Runs no longer than the tolerance are passed over and left in the list.
      if (!run->items || itemListLength(run->items) <= kTol) continue;
      const Point2D s = itemListStart(run->items);
      const Point2D t = itemListEnd(run->items);
      EdgeAttachment at, atEnd;
      const bool startAttaches = findEdgeAttachment(*pieces, s, &t, kTol, true, &at);
      const bool endAttaches = findEdgeAttachment(*pieces, t, &s, kTol, true, &atEnd);
      if (!startAttaches && !endAttaches) continue;
      // The run is made to start at its attached end. If both ends attach, it starts at the edge
      // of the higher kind, and equal kinds keep its direction.
      bool reversed = false;
      if (startAttaches && endAttaches)
        reversed = at.edge->kind < atEnd.edge->kind;
      else
        reversed = endAttaches;
      const EdgeAttachment& first = reversed ? atEnd : at;
      StripPiece* piece = first.piece;
      // A run with an end at a bridge line of its piece waits.
      bool nearBridge = false;
      BoundingBox runArea;
      growBox(run->box, kTol, &runArea);
      for (PieceEdge* e = piece->edges; e && !nearBridge; e = e->next) {
        if (!boxesOverlap(e->box, runArea)) continue;
        for (const Item* i = e->items; i && !nearBridge; i = i->next)
          if (i->typeCode == kBridgeLineType && (distanceToItem(s, *i) < kTol || distanceToItem(t, *i) < kTol))
            nearBridge = true;
      }
      // Remembered but used only when no other run can be taken in this round; if several wait,
      // the last one found is used.
      if (nearBridge) {
        asideRun = run;
        asideReversed = reversed;
        asidePiece = piece;
        asideStart = first;
        continue;
      }
      chosen = run;
      chosenReversed = reversed;
      chosenPiece = piece;
      chosenStart = first;
    }
    if (!chosen) {
      if (!asideRun) return;
      chosen = asideRun;
      chosenReversed = asideReversed;
      chosenPiece = asidePiece;
      chosenStart = asideStart;
    }
    {
      PieceEdge** slot = runs;
      while (*slot != chosen) slot = &(*slot)->next;
      *slot = chosen->next;
      chosen->next = nullptr;
    }
    if (chosenReversed) reverseItemChain(&chosen->items);
    StripPiece* pc = chosenPiece;
    const Point2D s = itemListStart(chosen->items);
    const Point2D t = itemListEnd(chosen->items);
    EdgeAttachment atT;
    // The far end is looked up in the same piece alone, since a cut must join two places of one
    // cycle.
    const bool tAttaches = findEdgeAttachment(pc, t, &s, kTol, false, &atT);
    const float c = pointDistance(s, t);
    const float apart = tAttaches ? pointDistance(chosenStart.point, atT.point) : 0.0f;
    // The attachments must lie nearly as far apart as the run's ends: for ends 10 apart at least
    // max(5, 9) = 9, for ends 1 apart at least 0.5. This drops runs whose two ends would attach at
    // almost the same place.
    if (!tAttaches || atT.piece != pc || apart < std::max(c / 2.0f, c - 1.0f) || apart < kTol) {
      freePieceEdge(&chosen);
      continue;
    }

    PieceEdge* ending = nullptr;
    PieceEdge* starting = nullptr;
    splitPieceEdgeAt(chosenStart.edge, chosenStart.item, chosenStart.point, chosenStart.parameter, &pc->edges,
                     &ending, &starting);
    // With the cycle beginning at the run's start, the edges up to the second cut form one piece
    // and those after it the other.
    rotateCycleTo(starting ? starting : ending, &pc->edges);
    // The first split may have replaced the items and edges that atT pointed to, so the far end is
    // looked up again.
    if (!findEdgeAttachment(pc, t, &s, kTol, false, &atT)) {
      freePieceEdge(&chosen);
      continue;
    }
    PieceEdge* e1 = nullptr;
    PieceEdge* e2 = nullptr;
    splitPieceEdgeAt(atT.edge, atT.item, atT.point, atT.parameter, &pc->edges, &e1, &e2);
    // No edge after the second cut, or the cycle's own first edge, means that there is no second
    // part to separate.
    if (!e2 || e2 == pc->edges) {
      freePieceEdge(&chosen);
      continue;
    }

    // Other runs crossing this one are cut where they cross.
    for (PieceEdge* other = *runs; other; other = other->next) {
      if (!boxesOverlap(other->box, chosen->box)) continue;
      const Point2D os = itemListStart(other->items);
      const Point2D oe = itemListEnd(other->items);
      const Item* at = nullptr;
      CurveHit hit;
      for (const Item* i = other->items; i; i = i->next)
        for (const Item* j = chosen->items; j; j = j->next) {
          CurveHit hits[kMaxCurveHits];
          const int n = crossings(*i, *j, hits);
          for (int k = 0; k < n; ++k)
            if (!pointsWithin(hits[k].point, os, kTol) && !pointsWithin(hits[k].point, oe, kTol)) {
              at = i;
              hit = hits[k];
            }
        }
      if (!at) continue;
      Item* first = nullptr;
      Item* second = nullptr;
      splitItems(other->items, at, hit.point, hit.t1, &first, &second);
      if (!first || !second) {
        freeItemList(&first);
        freeItemList(&second);
        continue;
      }
      freeItemList(&other->items);
      other->items = first;
      refreshPieceEdgeBox(other);
      PieceEdge* rest = newPieceEdgeOf(other->kind, second, other->owner);
      rest->part = other->part;
      insertAfter(other, rest);
      // Steps past the new half, so it is not tested against this run again. Both halves stay in
      // the list as runs of their own and can attach to the new boundary later.
      other = rest;
    }

    chosen->kind = kEdgeSplit;
    refreshPieceEdgeBox(chosen);
    PieceEdge* back = newPieceEdgeOf(kEdgeSplit, reversedCopy(chosen->items), pc);
    chosen->twin = back;
    back->twin = chosen;

    // pc: start .. e1, then the run backwards; the new piece: e2 .. last, then the run.
    StripPiece* piece = newStripPiece();
    piece->kind = pc->kind;
    piece->edges = e2;
    e1->next = back;
    lastPieceEdge(e2)->next = chosen;
    pc->box = pieceEdgesBox(pc->edges);
    setEdgeOwners(pc->edges, pc);
    piece->box = pieceEdgesBox(piece->edges);
    setEdgeOwners(piece->edges, piece);
    // The new piece goes right behind the old one, so the next round searches it as well.
    piece->next = pc->next;
    pc->next = piece;
  }
}

// Each round joins two pieces and removes one of them, so the loop ends. Twins whose two sides lie
// in the same piece are left in place.
void mergePiecesAcrossTwins(StripPiece** pieces) {
  for (;;) {
    StripPiece* q = nullptr;
    PieceEdge* a = nullptr;
    for (StripPiece* p = *pieces; p && !q; p = p->next)
      for (PieceEdge* e = p->edges; e && !q; e = e->next)
        if (e->kind <= kEdgeConnector && e->twin && e->twin->owner && e->twin->owner != p &&
            stripPieceInList(e->twin->owner, *pieces)) {
          q = p;
          a = e;
        }
    if (!q) return;
    PieceEdge* b = a->twin;
    StripPiece* c = b->owner;
    // With the shared edges in front, both can be taken off as list heads. The rest of the first
    // cycle ends where the rest of the second begins, so joining them gives one closed cycle.
    rotateCycleTo(a, &q->edges);
    rotateCycleTo(b, &c->edges);
    q->edges = a->next;
    a->next = nullptr;
    PieceEdge* restOfC = b->next;
    b->next = nullptr;
    // The edges now belong to the other piece, so they are detached before this one is freed.
    c->edges = nullptr;
    freePieceEdge(&a);
    freePieceEdge(&b);
    if (PieceEdge* last = lastPieceEdge(q->edges))
      last->next = restOfC;
    else
      q->edges = restOfC;
    unlinkStripPiece(c, pieces);
    freeStripPiece(&c);
    q->box = pieceEdgesBox(q->edges);
    // The edges taken over still name the freed piece as owner, and the next round reads the
    // owners.
    setEdgeOwners(q->edges, q);
  }
}

// Walks from neighbour to neighbour, moving pieces from the list into a chain that holds the last
// one visited first. Pieces already taken are no longer in the list, so the walk cannot turn back.
// If the first piece fails the test, the result is null and the list is unchanged.
StripPiece* chainConflictPieces(StripPiece* p, int direction, StripPiece** pieces) {
  uint32_t kind = direction > 0 ? kPieceConflictOther : kPieceConflict;
  StripPiece* chain = nullptr;
  while (p) {
    std::vector<PieceNeighbour> neighbours;
    const int count = pieceNeighbours(p, &neighbours);
    // The count is of shared edges, not of neighbours, so a piece meeting a single neighbour along
    // three edges also ends the walk.
    if ((count != 1 && count != 2) || p->stripped) break;
    if (!unlinkStripPiece(p, pieces)) break;
    p->next = chain;
    chain = p;
    p->kind = kind;
    const PieceNeighbour* next = nullptr;
    for (const PieceNeighbour& n : neighbours)
      if (stripPieceInList(n.piece, *pieces)) next = &n;
    if (!next) break;
    // Crossing an edge of kind 1 or higher switches to the other conflict kind, while kind 0 keeps
    // it. The subtraction swaps the two as long as their values add up to 13.
    if (next->edgeKind >= 1) kind = 13 - kind;
    p = next->piece;
  }
  return chain;
}

// Returns the number of edges shared with other pieces, while out lists each neighbour once with
// the kind of the first shared edge. Three edges along one neighbour return 3 and one entry.
// Counting stops at ten edges, and the owners must be up to date.
int pieceNeighbours(const StripPiece* piece, std::vector<PieceNeighbour>* out) {
  out->clear();
  int count = 0;
  for (const PieceEdge* e = piece->edges; e && count < kMostNeighbourEdges; e = e->next) {
    if (!e->twin || !e->twin->owner || e->twin->owner == piece) continue;
    ++count;
    StripPiece* n = e->twin->owner;
    if (std::none_of(out->begin(), out->end(), [&](const PieceNeighbour& x) { return x.piece == n; }))
      out->push_back({n, e->kind});
  }
  return count;
}

uint32_t stripPieceColour(const StripPiece* piece) {
  // A null piece is looked up as kind 0. Kinds without a case, kPieceConflictOther among them, get
  // the default colour.
  switch (piece ? piece->kind : 0) {
    case kPieceStripped:
    case kPieceEdgeWaste:
      return 0xFFFFBF;
    case kPieceLowerHole:
      return 0xDFBF7F;
    case kPieceUpperTool:
      return 0x7FFF7F;
    case kPieceKept:
      return 0xBFFFFF;
    case kPieceConflict:
      return 0x7F7FFF;
    default:
      return 0x9F9FFF;
  }
}

}  // namespace engine
