/*
 * Replaces the arcs and Béziers of an item list by chains of straight lines, in the list itself or
 * in a copy of it. The copying calls end in tessellateArcsTol, which measures the list once, asks
 * pieceCountFor for a count per element and splices in the chain that piecesOf builds. The sign of
 * a picks one of three counting rules, and these hand a Bézier to its control-point count. No
 * state is kept between calls.
 */
#include "fold/outlines/arc_tessellation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemKind;
using engine::Point2D;

constexpr float kUsualFactor = 0.5f;
constexpr float kEmptyListExtent = 100.0f;
constexpr int kCopyItemLimit = 800;

// The cross product divided by the length gives the distance to the endless line, not to the
// segment. With a and b equal there is no line, so the distance to a is taken instead of dividing
// by 0.
float distanceToLineOf(Point2D p, Point2D a, Point2D b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return engine::hypotLength(p - a);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

float listExtent(const Item* list) {
  if (!list) return kEmptyListExtent;
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  if (box.xmin > box.xmax) return kEmptyListExtent;
  return std::max(box.xmax - box.xmin, box.ymax - box.ymin);
}

// For a negative a just the sign counts, not its size; for a positive a, b is ignored.
int32_t pieceCountFor(const Item* item, float a, float b, float extent) {
  if (a < 0.0f) return arcPieceCount(true, b, item);
  if (a > 0.0f) return arcPieceCountByStep(a, item);
  return arcPieceCountForExtent(b, extent, item);
}

// The replacement pieces of one element, linked in order; *last gets the
// final piece.
Item* piecesOf(const Item* item, int32_t n, Item** last) {
  engine::CurveForm form;
  engine::itemToCurve(*item, form);
  const Point2D end = engine::curveItemEnd(*item);
  Point2D previous = engine::curveItemStart(*item);
  Item* first = nullptr;
  Item* tail = nullptr;
  // n must be at least 1: with 0 no piece is made and *last becomes null, which the caller
  // dereferences.
  for (int32_t i = 1; i <= n; ++i) {
    Point2D next = end;
    // The last piece takes the element's own end point instead of an evaluated one, so rounding
    // cannot open a gap to the next element.
    if (i < n) engine::evalCurvePoint(form, static_cast<float>(i) / static_cast<float>(n), next);
    engine::LineItem* piece = engine::makeLine(previous, next);
    piece->typeCode = item->typeCode;
    piece->subtype = item->subtype;
    piece->pen = item->pen;  // the fold engine's layer
    engine::appendWithTail(piece, &first, &tail);
    previous = next;
  }
  *last = tail;
  return first;
}

}  // namespace

int32_t bezierPieceCountFor(const engine::BezierItem& curve, float factor) {
  // A tolerance of 0 (or a lost value) would count without end.
  foldCheck(!(factor > 0.0f), "divtol");
  const Point2D p0 = curve.start;
  const Point2D p3 = curve.end;
  const float chord = engine::hypotLength(p3 - p0);
  float t = 0.0f;
  float u = 0.0f;
  // Ends this close give no dependable chord direction, so the lengths of the control arms are
  // used instead.
  if (chord > 1.0f) {
    t = distanceToLineOf(curve.control1, p0, p3);
    u = distanceToLineOf(curve.control2, p0, p3);
  } else {
    t = engine::hypotLength(curve.control1 - p0);
    u = engine::hypotLength(p3 - curve.control2);
  }
  // A chord of 100 with both control points 20 away gives 20 + 50 + 20 = 90; with factor 0.25 that
  // is 0.5 x sqrt(360) = 9.49, so 10 pieces.
  const float sum = std::fabs(t) + chord / 2.0f + std::fabs(u);
  return 1 + static_cast<int32_t>(std::floor(0.5f * std::sqrt(sum / factor)));
}

int32_t arcPieceCount(bool fine, float factor, const Item* item) {
  if (item && item->kind == ItemKind::Bezier)
    return bezierPieceCountFor(*static_cast<const engine::BezierItem*>(item), 0.25f);
  const engine::LineItem* line = engine::asLine(item);
  if (!line) return 1;
  const float radius = line->geometry.radius;
  if (radius <= 0.1f) return 1;
  float root = std::sqrt(radius);
  // Both forms give 10 at root 10, and c below meets 4 at radius 75 and 1.3 at 200, so the count
  // does not jump at these limits.
  if (root > 10.0f) root = 0.4f * root + 6.0f;
  float c = 1.3f;
  if (fine && radius < 75.0f)
    c = 4.0f;
  else if (fine && radius <= 200.0f)
    c = (200.0f - radius) * 0.0216f + 1.3f;
  // Radius 100, sweep 1.57 and factor 0.5 give 1.57 x 1 x (10 x 3.46 + 2) = 57.5, so 58 pieces
  // when fine, and 1.57 x 15 = 23.6, so 24, when not.
  const float count = std::fabs(line->geometry.sweep) * (2.0f * factor * factor + 0.5f) * (root * c + 2.0f);
  return static_cast<int32_t>(count) + 1;
}

int32_t arcPieceCountByStep(float step, const Item* item) {
  if (item && item->kind == ItemKind::Bezier)
    return bezierPieceCountFor(*static_cast<const engine::BezierItem*>(item), step);
  const engine::LineItem* line = engine::asLine(item);
  if (!line || line->geometry.radius <= 0.0f) return 1;
  foldCheck(!(step > 0.0f), "divtol");
  const float q = line->geometry.radius / step;
  if (q > 60.0f) {
    const float byLength = std::fabs(line->geometry.length / (60.0f * step)) * (std::sqrt(60.0f) + 0.3f);
    return std::min(arcPieceCount(true, kUsualFactor, item), static_cast<int32_t>(byLength) + 1);
  }
  return static_cast<int32_t>(std::fabs(line->geometry.sweep) * (std::sqrt(q) + 0.3f)) + 1;
}

int32_t arcPieceCountForExtent(float factor, float extent, const Item* item) {
  const int32_t n = arcPieceCount(false, factor, item);
  const float length = engine::itemLength(item);
  if (n < 2 || length < extent / 2.0f) return n;
  const float scale = std::min({2.0f, length / 50.0f, 2.01f * length / extent});
  const int32_t m = static_cast<int32_t>(scale * static_cast<float>(n));
  // A raised count of 15 or more is dropped, not clamped: at scale 1.6, n = 6 becomes 9, but n =
  // 10 would give 16 and stays 10.
  return (n < m && m < 15) ? m : n;
}

void tessellateArcsTol(Item** head, float a, float b) {
  if (!head) return;
  const float extent = listExtent(*head);
  Item** link = head;
  while (Item* item = *link) {
    const bool isLine = item->kind == ItemKind::Line;
    if (!isLine && item->kind != ItemKind::Bezier) {
      link = &item->next;
      continue;
    }
    const int32_t n = pieceCountFor(item, a, b, extent);
    if (isLine) {
      auto* line = static_cast<engine::LineItem*>(item);
      const bool arc = line->geometry.radius > 0.0f;
      if (arc) engine::normaliseLineSegment(*line);
      // The counting rules give 1 for a radius of 0 or less, so a straight line keeps its own
      // item.
      if (!arc && n <= 1) {
        link = &item->next;
        continue;
      }
    }
    Item* last = nullptr;
    Item* pieces = piecesOf(item, std::max(n, 1), &last);
    last->next = item->next;
    // The rest of the list already hangs on the last piece, so the item is detached before it is
    // freed; the walk then goes on behind the new pieces.
    item->next = nullptr;
    *link = pieces;
    engine::freeItem(&item);
    link = &last->next;
  }
}

void tessellateArcs(Item** head, float a) {
  tessellateArcsTol(head, a, kUsualFactor);
}

engine::ItemListPtr tessellateCopyStep(float a, float b, const Item* list) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  tessellateArcsTol(copy.head(), a, b);
  // Each retry copies the source list again, because the arcs of the previous copy are already
  // lines and could not be cut more coarsely.
  for (float retry : {0.3f, 0.8f}) {
    if (engine::countItems(copy.get()) <= kCopyItemLimit) break;
    copy = engine::copyItemListPtr(list);
    tessellateArcsTol(copy.head(), retry, kUsualFactor);
  }
  return copy;
}

engine::ItemListPtr tessellateCopy(float tolerance, const Item* list) {
  return tessellateCopyStep(tolerance, kUsualFactor, list);
}

}  // namespace fold
