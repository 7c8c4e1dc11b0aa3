/*
 * Snaps the vertices of one list onto nearby outline starts, and cuts slits into a reference line
 * beside the elements of another list. Snapping writes each target to both items that meet at the
 * vertex, so they stay joined, and cleans up short leftovers only after the last move. Slitting
 * relinks the reference list as it goes but takes its side from geometry saved beforehand.
 */
#include "fold/outlines/outline_snapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "fold/outlines/outline_repairs.h"

namespace fold {

namespace {

constexpr float kReachBase = 0.01f;
constexpr float kReachScale = 5e-6f;
constexpr float kShortestReference = engine::kPointTolerance;

// The nearest outline start strictly within reach of p in x and in y (the
// first of equal distances); false when there is none.
bool nearestOutlineStart(const std::vector<engine::Point2D>& starts, engine::Point2D p, float reach,
                         engine::Point2D* found, float* distance) {
  bool any = false;
  for (const engine::Point2D& s : starts) {
    // This tests a square, so a start near its corner can be up to about 1.4 times the reach away.
    // The caller therefore compares the true distance with the reach again.
    if (!(std::fabs(s.x - p.x) < reach && std::fabs(s.y - p.y) < reach)) continue;
    const float d = engine::hypotLength(s - p);
    if (!any || d < *distance) {
      *found = s;
      *distance = d;
      any = true;
    }
  }
  return any;
}

}  // namespace

void splitAtOutline(engine::Item** list, const engine::Item* outline) {
  if (!list || !*list) return;
  engine::BoundingBox box;
  engine::itemListBox(*list, &box);
  const float largest =
      std::max({std::fabs(box.xmin), std::fabs(box.xmax), std::fabs(box.ymin), std::fabs(box.ymax)});
  // The reach grows with the coordinates: a largest magnitude of 1000 gives 0.01 + 0.005 = 0.015.
  const float reach = kReachBase + kReachScale * largest;
  std::vector<engine::Point2D> starts;
  for (const engine::Item* o = outline; o; o = o->next) starts.push_back(engine::itemStartPointValue(o));

  bool moved = false;
  // Vertex 0 is the first element's start; vertex k + 1 the end of element
  // k, where element k + 1 (when there is one) starts.
  engine::Item* before = nullptr;
  engine::Item* after = *list;
  // Runs once more than there are items: the first pass has no item before the vertex and the last
  // has none after it.
  while (before || after) {
    engine::Point2D vertex;
    if (before)
      vertex = engine::lineEndPointValue(before);
    else
      vertex = engine::itemStartPointValue(after);
    engine::Point2D target;
    float d = 0.0f;
    if (nearestOutlineStart(starts, vertex, reach, &target, &d) && d > kOutlineSnapLeast && d < reach) {
      if (before) engine::moveItemEnd(engine::kMoveEnd, target, *before);
      if (after) engine::moveItemEnd(engine::kMoveStart, target, *after);
      moved = true;
    }
    before = after;
    after = after ? after->next : nullptr;
  }
  if (moved) engine::dropZeroLengthLines(list);
  mergeShortFirstItem(list);
  // Reversing puts the last item at the head, so the same merge serves the other end; the second
  // reversal restores the order.
  engine::reverseItemList(list);
  mergeShortFirstItem(list);
  engine::reverseItemList(list);
}

void notchLineAtItems(const engine::Item* list, engine::Item* reference) {
  if (!reference || reference->kind != engine::ItemKind::Line) return;
  // Kept by value, because the first slit can shorten this very item and the side must stay the
  // same for all slits.
  const engine::SegmentGeom noted = static_cast<const engine::LineItem*>(reference)->geometry;
  if (noted.length < kShortestReference) return;
  for (const engine::Item* e = list; e; e = e->next) {
    engine::Point2D at;
    float along = 0.0f;
    // The search covers the list as it has grown, so a later element can land on a piece made by
    // an earlier split.
    const engine::Item* nearest =
        engine::nearestItemInList(reference, engine::itemStartPointValue(e), &at, &along);
    if (!nearest) continue;
    engine::Item* q = const_cast<engine::Item*>(nearest);
    engine::Point2D normal;
    engine::segmentNormalAt(noted, at, normal);
    const engine::Point2D inner{at.x - kNotchDepth * normal.x, at.y - kNotchDepth * normal.y};
    engine::Item* rest = engine::copyItem(q);
    engine::LineItem* in = engine::makeLine(at, inner);
    engine::LineItem* out = engine::makeLine(inner, at);
    in->pen = out->pen = 0;
    // The remainder must take over the old successor before q is relinked. The order becomes q,
    // the way in, the way out, the remainder.
    rest->next = q->next;
    out->next = rest;
    in->next = out;
    q->next = in;
    engine::moveItemEnd(engine::kMoveEnd, at, *q);
    engine::moveItemEnd(engine::kMoveStart, at, *rest);
  }
}

}  // namespace fold
