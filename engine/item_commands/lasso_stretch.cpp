/*
 * Moves a lasso selection so that the geometry around it stays joined. Copies of the selected
 * items are collected as records with their new end points, and the old and new places of moved
 * ends go into a shared point map. Wholly selected items that touch such a point then follow it,
 * and dimensions are adjusted to the map. The records are applied last and written back to their
 * sections. Until then the copies keep their old geometry, and both the following and the
 * dimension step rely on that, so the order of the stages must stay.
 */
#include "engine/item_commands/lasso_stretch.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kPointLength = kPointTolerance;
// The keep value with which an arc whose end moved gets its old radius, centre and sweep back
// before it is refitted.
constexpr int kKeepArcShape = 2;
// Limit on the cosine between two directions: below 0.01, within about 0.6 degrees of a right
// angle, they count as square and no sliding is tried.
constexpr float kSquareDot = 0.01f;
// Bounds the passes of the following loop, which an item square to the move could otherwise keep
// going.
constexpr int kFollowPasses = 8;

// Items of other kinds get no record, so the stretching move leaves them where they are.
bool keptKind(const Item& item) {
  switch (item.kind) {
    case ItemKind::Line:
    case ItemKind::Bezier:
    case ItemKind::Text:
    case ItemKind::Arrow:
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      return true;
    default:
      return false;
  }
}

bool hasEnds(const Item& item) {
  return item.kind == ItemKind::Line || item.kind == ItemKind::Bezier || item.kind == ItemKind::Arrow;
}

Point2D moved(const Transform2D& t, Point2D p) {
  Point2D out;
  transformPoint(p, t, out);
  return out;
}

// Where the moving point p of the item goes when the transform takes it to
// t: along the item's own direction u, or onto the arc's circle across the
// move; slid tells whether it went along the item.
Point2D slidePoint(const Item& item, int keep, Point2D p, Point2D t, Point2D u, bool* slid) {
  float d = 0.0f;
  Point2D m;
  unitVectorBetween(p, t, m, d);
  const LineItem* line = asLine(&item);
  const bool arc = line && line->geometry.radius > 0.0f;
  *slid = false;
  if (keep == 1 || !arc || d < kPointLength) {
    // Dividing by the cosine gives the point on the item's line that has gone as far along the
    // move as t. With u = (0.6, 0.8) and a move of (3, 0), d = 3 and c = 0.6, so p shifts by 5
    // along u, which is (3, 4): the item keeps its direction. An item square to the move can't do
    // this, and its point goes to t.
    const float c = dotProduct(u, m);
    if (std::fabs(c) > kSquareDot) {
      *slid = true;
      return Point2D{p.x + u.x * (d / c), p.y + u.y * (d / c)};
    }
    return t;
  }
  // The circle met by the line through t across the move.
  const Point2D centre = line->geometry.centre;
  const float r = line->geometry.radius;
  const Point2D n{-m.y, m.x};
  // Centre (0, 0), radius 5, t = (3, 1) and a move along x give along = 3 and h = 4; t lies on the
  // positive side, so the result is (3, 4).
  const float along = (t.x - centre.x) * m.x + (t.y - centre.y) * m.y;
  const float h2 = r * r - along * along;
  if (h2 < 0.0f) return Point2D{centre.x + m.x * r, centre.y + m.y * r};
  const float h = std::sqrt(h2);
  const float across = (t.x - centre.x) * n.x + (t.y - centre.y) * n.y;
  const float side = across >= 0.0f ? h : -h;
  return Point2D{centre.x + m.x * along + n.x * side, centre.y + m.y * along + n.y * side};
}

// The pointer leads into the vector and is lost when a pair is added. The first pair with a
// coinciding old point wins.
StretchPoint* findPoint(StretchPointMap* points, Point2D p) {
  for (StretchPoint& pair : *points)
    if (pointsCoincide(pair.from, p)) return &pair;
  return nullptr;
}

// The item's two points: the ends of a line, arc or curve, an arrow's two
// stored points.
bool itemPoints(const Item& item, Point2D* start, Point2D* end) {
  if (!hasEnds(item)) return false;
  return itemEndPoints(&item, start, end) != 0;
}

}  // namespace

void stretchItemToPoints(EngineContext* workspace, const Transform2D& transform, int mode, int keep,
                         const StretchRecord& record, Item* item) {
  (void)workspace;
  if (!item) return;
  LineItem* line = asLine(item);
  const bool isArc = line && line->geometry.radius > 0.0f;
  // Kept because the end moves below change the arc's geometry, while the last step needs its old
  // shape.
  const SegmentGeom before = line ? line->geometry : SegmentGeom{};
  if (mode == kStretchWhole) {
    transformItem(transform, item);
    // A line shrunk to a point is set directly, with both ends on the new start, instead of going
    // through the end moves below.
    if (line && line->geometry.length < kPointLength) {
      line->geometry.start = record.newStart;
      line->geometry.end = record.newStart;
      line->geometry.length = 0.0f;
      return;
    }
    // The record's ends may differ from the plain transform when the item followed a neighbour, so
    // they are set after it.
    moveItemEnd(kMoveStart, record.newStart, *item);
    moveItemEnd(kMoveEnd, record.newEnd, *item);
    return;
  }
  if (mode == kStretchEnd) moveItemEnd(kMoveEnd, record.newEnd, *item);
  else if (mode == kStretchStart) moveItemEnd(kMoveStart, record.newStart, *item);
  else return;
  if (!isArc || keep != kKeepArcShape) return;
  SegmentGeom& g = line->geometry;
  g.radius = before.radius;
  g.centre = before.centre;
  g.sweep = before.sweep;
  refitArc(g);
  // The refit can settle on a sweep a full turn away from the old one. With an old sweep of 350
  // degrees and a refit to -5, the difference is over half a turn, so 360 is added and the arc is
  // refitted with 355.
  if (std::fabs(g.sweep - before.sweep) > kHalfTurn) {
    g.sweep += g.sweep < before.sweep ? kFullTurn : -kFullTurn;
    refitArc(g);
  }
}

namespace {

constexpr float kRayOffset = 0.01f;

// The pair whose old point lies on the ray from b pointing away from a
// (within 0.01 of it, ahead of b), the nearest along it; null when none.
const StretchPoint* nearestNodeOnRay(Point2D a, Point2D b, const StretchPointMap& points) {
  // From a = (0, 0) and b = (0, 10), old points at (0.005, 14) and (0, 20) both count, at 4 and 10
  // along the ray, and the first is taken. A point at b itself is not ahead of it and is passed
  // over.
  const Point2D d = unitBetween(a, b);
  const StretchPoint* best = nullptr;
  float nearest = 0.0f;
  for (const StretchPoint& pair : points) {
    const Point2D v = pair.from - b;
    const float along = dotProduct(d, v);
    if (std::fabs(crossProduct(d, v)) >= kRayOffset || along <= 0.0f) continue;
    if (!best || along < nearest) {
      best = &pair;
      nearest = along;
    }
  }
  return best;
}

Point2D shiftOf(const StretchPoint& pair) {
  return pair.to - pair.from;
}

void translateDimension(DimensionItem* dim, Point2D shift) {
  // The first two values are the offset, the other four the identity, so the dimension is shifted
  // without turning or scaling.
  transformItem(Transform2D{shift.x, shift.y, 1, 0, 0, 1}, dim);
}

// Whether the point lies on one of the lines among the records.
bool onRecordedLine(const std::vector<StretchRecord>& records, Point2D p) {
  for (const StretchRecord& r : records) {
    const LineItem* line = asLine(r.item);
    if (line && distanceToItem(p, *line) < kPointLength) return true;
  }
  return false;
}

void followDistance(EngineContext* workspace, DimensionItem* dim, const StretchPointMap& points,
                    const Transform2D& transform, bool inside, int mode) {
  auto& P = dim->points;
  const StretchPoint* first = nearestNodeOnRay(P[0], P[2], points);
  const StretchPoint* second = nearestNodeOnRay(P[1], P[3], points);
  // Both targets are worked out before the dimension is transformed, because the transform
  // overwrites the points they are taken from. An end with no node on its ray takes the plain
  // transform.
  const Point2D p1 = first ? first->to : moved(transform, P[0]);
  const Point2D p2 = second ? second->to : moved(transform, P[1]);
  if (inside) transformItem(transform, dim);
  // A wholly selected dimension gets both ends set, one from the start list its first, one from
  // the end list its second.
  if (inside || mode == kStretchStart) P[0] = p1;
  if (inside || mode == kStretchEnd) P[1] = p2;
  if (first) {
    const Point2D s = shiftOf(*first);
    P[2] = P[2] + s;
  }
  if (second) {
    const Point2D s = shiftOf(*second);
    P[3] = P[3] + s;
  }
  layoutDimension(workspace, *dim, kLayoutTransformed, true, false, false);
}

void followAngle(DimensionItem* dim, const StretchPointMap& points, const Transform2D& transform,
                 const std::vector<StretchRecord>& insideRecords, bool inside) {
  auto& P = dim->points;
  const StretchPoint* first = nearestNodeOnRay(P[0], P[2], points);
  const StretchPoint* second = nearestNodeOnRay(P[1], P[3], points);
  // When both legs lead to nodes that moved by the same amount, the angle is unchanged and the
  // dimension just shifts with them, whichever list it came from.
  if (first && second && pointsCoincide(shiftOf(*first), shiftOf(*second))) {
    translateDimension(dim, shiftOf(*first));
    return;
  }
  if (!inside) return;
  const Point2D corners[4] = {P[0], P[1], P[2], P[3]};
  Point2D vertex;
  lineLineIntersection(corners, vertex);
  // Otherwise a wholly selected dimension moves when its third or fourth point, or the computed
  // vertex, lies on a wholly selected line in its old place; if none does, it stays.
  if (onRecordedLine(insideRecords, P[2]) || onRecordedLine(insideRecords, P[3]) ||
      onRecordedLine(insideRecords, vertex))
    transformItem(transform, dim);
}

void followRadius(EngineContext* workspace, DimensionItem* dim, const Transform2D& transform, int keep,
                  const std::vector<StretchRecord>* lists[3], const int modes[3]) {
  auto& P = dim->points;
  const StretchRecord* arcRecord = nullptr;
  int arcMode = 0;
  float along = 0.0f;
  for (int l = 0; l < 3; ++l)
    for (const StretchRecord& r : *lists[l]) {
      const LineItem* line = asLine(r.item);
      // The measured arc is the one centred on P[3] that passes through P[1] within its length.
      // The search runs on through the three lists, so a later match replaces an earlier one, and
      // its list decides how the arc is stretched.
      if (!line || line->geometry.radius <= 0.0f || !pointsCoincide(line->geometry.centre, P[3])) continue;
      Point2D nearest;
      float a = 0.0f, d = 0.0f;
      nearestPointOnItem(P[1], *line, &nearest, &a, &d);
      if (d >= kPointLength || a < -kPointLength || a > line->geometry.length + kPointLength) continue;
      arcRecord = &r;
      arcMode = modes[l];
      along = a;
    }
  if (!arcRecord) return;
  const LineItem* arc = asLine(arcRecord->item);
  // The arrow keeps its share of the arc's length: at 3 on an arc of 12 the share is 0.25, and on
  // the stretched arc of 16 it lands at 4.
  const float f = arc->geometry.length > 0.0f ? along / arc->geometry.length : 0.0f;
  // The stretch is tried on a copy, since the record's own item must keep its old geometry until
  // the records are applied.
  Item* copy = copyItem(arc);
  stretchItemToPoints(workspace, transform, arcMode, keep, *arcRecord, copy);
  const SegmentGeom& g = asLine(copy)->geometry;
  const Point2D oldCentre = P[3], oldArrow = P[1];
  // Tested before P[3] is overwritten. If the two points coincide they stay together on the new
  // centre; otherwise P[0] shifts with the arrow and P[2] with the centre.
  const bool textAtCentre = pointsCoincide(P[2], P[3]);
  Point2D arrow;
  pointAtDistanceOnSegment(g, f * g.length, arrow);
  P[3] = g.centre;
  P[1] = arrow;
  if (textAtCentre) {
    P[0] = P[2] = P[3];
  } else {
    P[0] = Point2D{P[0].x + arrow.x - oldArrow.x, P[0].y + arrow.y - oldArrow.y};
    P[2] = Point2D{P[2].x + g.centre.x - oldCentre.x, P[2].y + g.centre.y - oldCentre.y};
  }
  // The stored value is measured again, as the stretch may have changed the radius.
  dim->value = pointDistance(P[3], P[1]);
  freeItem(&copy);
  layoutDimension(workspace, *dim, kLayoutTransformed, true, false, false);
}

}  // namespace

// Needs the records before they are applied: it looks for lines and arcs at their old places and
// reads their new ends from the records. The lists and modes arrays run in step, index 0 being the
// whole items.
void followLassoDimensions(EngineContext* workspace, const StretchPointMap& points, const Transform2D& transform,
                           int keep, std::vector<StretchRecord>* inside, std::vector<StretchRecord>* starts,
                           std::vector<StretchRecord>* ends) {
  const std::vector<StretchRecord>* lists[3] = {inside, starts, ends};
  const int modes[3] = {kStretchWhole, kStretchStart, kStretchEnd};
  for (int l = 0; l < 3; ++l) {
    for (const StretchRecord& record : *lists[l]) {
      DimensionItem* dim = asDimension(record.item);
      if (!dim) continue;
      switch (dim->kind) {
        case ItemKind::Distance: followDistance(workspace, dim, points, transform, l == 0, modes[l]); break;
        case ItemKind::Angle: followAngle(dim, points, transform, *inside, l == 0); break;
        case ItemKind::Radius: followRadius(workspace, dim, transform, keep, lists, modes); break;
        default: break;
      }
    }
  }
  // A status left by laying out a dimension must not make the whole move fail.
  engineStatus().statusCode.clear();
}

// Returns copies owned by the records; the stored items are not touched here. Numbers in a range
// that have no item are skipped. The point map gets pairs from the start and end modes only, as
// whole items follow the map and don't fill it.
std::vector<StretchRecord> collectStretchRecords(EngineContext* workspace, const ItemListEntry* items, int keep,
                                                 int mode, const Transform2D& transform, StretchPointMap* points) {
  (void)workspace;
  std::vector<StretchRecord> records;
  for (const ItemListEntry* entry = items; entry; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    if (!section) continue;
    for (const NumberRange* range = entry->ranges; range; range = range->next) {
      for (int n = range->first; n <= range->last; ++n) {
        const Item* stored = findItem(section, int16_t(n));
        if (!stored || !keptKind(*stored)) continue;
        StretchRecord record{copyItem(stored), section, {}, {}};
        Point2D start, end;
        if (isDimensionKind(stored->kind)) {
          const auto* dim = asDimension(stored);
          // A dimension's new ends begin as its old ones; its real change is made in
          // followLassoDimensions.
          record.newStart = dim->points[0];
          record.newEnd = dim->points[1];
        } else if (itemPoints(*stored, &start, &end)) {
          record.newStart = start;
          record.newEnd = end;
          if (mode == kStretchWhole) {
            record.newStart = moved(transform, start);
            record.newEnd = moved(transform, end);
          } else {
            const Point2D p = mode == kStretchStart ? start : end;
            // For an arc or a curve this is the direction of the chord, which is what sliding
            // along the item then means.
            const Point2D u = unitBetween(start, end);
            bool slid = false;
            const Point2D to = slidePoint(*stored, keep, p, moved(transform, p), u, &slid);
            (mode == kStretchStart ? record.newStart : record.newEnd) = to;
            // Items meeting at a corner share one pair. The first of them sets the target, and a
            // later one replaces it only if it slid along its own direction.
            StretchPoint* pair = findPoint(points, p);
            if (!pair) points->push_back({p, to});
            else if (slid) pair->to = to;
          }
        }
        records.push_back(record);
      }
    }
  }
  return records;
}

Item* applyStretchRecords(EngineContext* workspace, bool writeBack, bool dimensionPass, int keep, int mode,
                          const Transform2D& transform, std::vector<StretchRecord>* records) {
  Item* collected = nullptr;
  for (StretchRecord& record : *records) {
    Item* item = record.item;
    // Handles one sort of item per call, dimensions or the rest, and leaves the other records for
    // the other pass. Dimensions were already adjusted and are just written back.
    if (!item || isDimensionKind(item->kind) != dimensionPass) continue;
    if (item->kind == ItemKind::Text) {
      transformItem(transform, item);
    } else if (ArrowItem* arrow = asArrow(item)) {
      if (mode == kStretchWhole) transformItem(transform, item);
      // The unselected end of an arrow keeps its place: the start mode sets the start, the end
      // mode the end, the whole mode both.
      if (mode != kStretchEnd) arrow->start = record.newStart;
      if (mode != kStretchStart) arrow->end = record.newEnd;
    } else if (!dimensionPass) {
      stretchItemToPoints(workspace, transform, mode, keep, record, item);
    }
    // The item leaves the record before it is handed on, so the caller's final clean-up can't free
    // it a second time.
    record.item = nullptr;
    if (!writeBack || !record.section) {
      appendItem(&collected, item);
      continue;
    }
    // Read before the replacement, after which the item belongs to the section and is no longer
    // used here.
    const int16_t number = item->number;
    if (replaceItemEntry(workspace, record.section, item)) refreshItemEntry(record.section, number);
    else freeItem(&item);
  }
  return collected;
}

Item* lassoMoveWithStretch(EngineContext* workspace, int keep, const ItemListEntry* insideItems,
                           const ItemListEntry* startItems, const ItemListEntry* endItems,
                           const Transform2D& transform) {
  StretchPointMap points;
  // Starts and ends must be collected before the loop below, which finds the moved corners in the
  // map they fill.
  std::vector<StretchRecord> starts = collectStretchRecords(workspace, startItems, keep, kStretchStart, transform, &points);
  std::vector<StretchRecord> ends = collectStretchRecords(workspace, endItems, keep, kStretchEnd, transform, &points);
  std::vector<StretchRecord> inside = collectStretchRecords(workspace, insideItems, keep, kStretchWhole, transform, &points);

  // Wholly moved items that met a moved end follow it, link by link.
  const Point2D v{transform.ox, transform.oy};
  float size = 0.0f;
  Point2D vu;
  unitVectorBetween(Point2D{0, 0}, v, vu, size);
  // New pairs are seen at once by the records after them, so a chain listed in order is followed
  // in one pass; listed backwards it gains one link per pass.
  for (int pass = 0; pass < kFollowPasses; ++pass) {
    bool changed = false;
    for (StretchRecord& record : inside) {
      Point2D start, end;
      if (!record.item || !itemPoints(*record.item, &start, &end)) continue;
      const StretchPoint* s = findPoint(&points, start);
      const StretchPoint* e = findPoint(&points, end);
      // Both ends are tied to moved points, so the item just spans them and passes nothing on.
      if (s && e) {
        record.newStart = s->to;
        record.newEnd = e->to;
        continue;
      }
      if (!s && !e) continue;
      const Point2D from = s ? start : end;
      const Point2D to = s ? s->to : e->to;
      const Point2D other = s ? end : start;
      (s ? record.newStart : record.newEnd) = to;
      const Point2D u = unitBetween(start, end);
      // The far end takes the same shift as the near one, and its pair lets the next item follow.
      // If a line from (0, 0) to (10, 0) has its start taken to (5, 0), its end goes to (15, 0).
      // An item square to the move keeps the far end the transform gave it and adds no pair.
      if (size > 0.0f && std::fabs(dotProduct(u, vu)) > kSquareDot) {
        const Point2D follow{other.x + (to.x - from.x), other.y + (to.y - from.y)};
        (s ? record.newEnd : record.newStart) = follow;
        points.push_back({other, follow});
      }
      changed = true;
    }
    if (!changed) break;
  }
  followLassoDimensions(workspace, points, transform, keep, &inside, &starts, &ends);

  // With no list given there are no records either, and the result is null.
  const bool writeBack = insideItems || startItems || endItems;
  Item* collected = nullptr;
  // Lines, arcs, texts and arrows are written back first, the dimensions that refer to them
  // afterwards.
  for (bool dimensionPass : {false, true}) {
    appendItemChain(applyStretchRecords(workspace, writeBack, dimensionPass, keep, kStretchWhole, transform, &inside), &collected);
    appendItemChain(applyStretchRecords(workspace, writeBack, dimensionPass, keep, kStretchStart, transform, &starts), &collected);
    appendItemChain(applyStretchRecords(workspace, writeBack, dimensionPass, keep, kStretchEnd, transform, &ends), &collected);
  }
  // Frees copies still held by a record; those written back or collected have left theirs.
  for (auto* list : {&inside, &starts, &ends})
    for (StretchRecord& record : *list) freeItem(&record.item);
  return collected;
}

}  // namespace engine
