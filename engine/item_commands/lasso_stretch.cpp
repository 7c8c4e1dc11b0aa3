#include "engine/item_commands/lasso_stretch.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/transform.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kPointLength = 0.005f;
constexpr int kKeepArcShape = 2;
constexpr float kSquareDot = 0.01f;
constexpr int kFollowPasses = 8;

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

Point2D unitBetween(Point2D p, Point2D q, float* length) {
  Point2D u{0, 0};
  float d = 0.0f;
  unitVectorBetween(p, q, u, d);
  if (length) *length = d;
  return u;
}

// Where the moving point p of the item goes when the transform takes it to
// t: along the item's own direction u, or onto the arc's circle across the
// move; slid tells whether it went along the item.
Point2D slidePoint(const Item& item, int keep, Point2D p, Point2D t, Point2D u, bool* slid) {
  float d = 0.0f;
  const Point2D m = unitBetween(p, t, &d);
  const LineItem* line = asLine(&item);
  const bool arc = line && line->geometry.radius > 0.0f;
  *slid = false;
  if (keep == 1 || !arc || d < kPointLength) {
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
  const float along = (t.x - centre.x) * m.x + (t.y - centre.y) * m.y;
  const float h2 = r * r - along * along;
  if (h2 < 0.0f) return Point2D{centre.x + m.x * r, centre.y + m.y * r};
  const float h = std::sqrt(h2);
  const float across = (t.x - centre.x) * n.x + (t.y - centre.y) * n.y;
  const float side = across >= 0.0f ? h : -h;
  return Point2D{centre.x + m.x * along + n.x * side, centre.y + m.y * along + n.y * side};
}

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
  const SegmentGeom before = line ? line->geometry : SegmentGeom{};
  if (mode == kStretchWhole) {
    transformItem(transform, item);
    if (line && line->geometry.length < kPointLength) {
      line->geometry.start = record.newStart;
      line->geometry.end = record.newStart;
      line->geometry.length = 0.0f;
      return;
    }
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
  if (std::fabs(g.sweep - before.sweep) > kHalfTurn) {
    g.sweep += g.sweep < before.sweep ? kFullTurn : -kFullTurn;
    refitArc(g);
  }
}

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
            const Point2D u = unitBetween(start, end, nullptr);
            bool slid = false;
            const Point2D to = slidePoint(*stored, keep, p, moved(transform, p), u, &slid);
            (mode == kStretchStart ? record.newStart : record.newEnd) = to;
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
    if (!item || isDimensionKind(item->kind) != dimensionPass) continue;
    if (item->kind == ItemKind::Text) {
      transformItem(transform, item);
    } else if (ArrowItem* arrow = asArrow(item)) {
      if (mode == kStretchWhole) transformItem(transform, item);
      if (mode != kStretchEnd) arrow->start = record.newStart;
      if (mode != kStretchStart) arrow->end = record.newEnd;
    } else if (!dimensionPass) {
      stretchItemToPoints(workspace, transform, mode, keep, record, item);
    }
    record.item = nullptr;
    if (!writeBack || !record.section) {
      appendItem(&collected, item);
      continue;
    }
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
  std::vector<StretchRecord> starts = collectStretchRecords(workspace, startItems, keep, kStretchStart, transform, &points);
  std::vector<StretchRecord> ends = collectStretchRecords(workspace, endItems, keep, kStretchEnd, transform, &points);
  std::vector<StretchRecord> inside = collectStretchRecords(workspace, insideItems, keep, kStretchWhole, transform, &points);

  // Wholly moved items that met a moved end follow it, link by link.
  const Point2D v{transform.ox, transform.oy};
  float size = 0.0f;
  const Point2D vu = unitBetween(Point2D{0, 0}, v, &size);
  for (int pass = 0; pass < kFollowPasses; ++pass) {
    bool changed = false;
    for (StretchRecord& record : inside) {
      Point2D start, end;
      if (!record.item || !itemPoints(*record.item, &start, &end)) continue;
      const StretchPoint* s = findPoint(&points, start);
      const StretchPoint* e = findPoint(&points, end);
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
      const Point2D u = unitBetween(start, end, nullptr);
      if (size > 0.0f && std::fabs(dotProduct(u, vu)) > kSquareDot) {
        const Point2D follow{other.x + (to.x - from.x), other.y + (to.y - from.y)};
        (s ? record.newEnd : record.newStart) = follow;
        points.push_back({other, follow});
      }
      changed = true;
    }
    if (!changed) break;
  }
  // Dimensions held wholly by the lasso move with it.
  for (StretchRecord& record : inside)
    if (record.item && isDimensionKind(record.item->kind)) transformItem(transform, record.item);

  const bool writeBack = insideItems || startItems || endItems;
  Item* collected = nullptr;
  for (bool dimensionPass : {false, true}) {
    appendItemChain(applyStretchRecords(workspace, writeBack, dimensionPass, keep, kStretchWhole, transform, &inside), &collected);
    appendItemChain(applyStretchRecords(workspace, writeBack, dimensionPass, keep, kStretchStart, transform, &starts), &collected);
    appendItemChain(applyStretchRecords(workspace, writeBack, dimensionPass, keep, kStretchEnd, transform, &ends), &collected);
  }
  for (auto* list : {&inside, &starts, &ends})
    for (StretchRecord& record : *list) freeItem(&record.item);
  return collected;
}

}  // namespace engine
