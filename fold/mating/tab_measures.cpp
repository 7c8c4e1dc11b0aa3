// Tab measures of the snap candidate finders.
#include "fold/mating/tab_measures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/model/scene_design.h"

namespace fold {

using engine::BoundingBox;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

namespace {

// Gives null for an item that is not a line element. The loops below skip such items, so they add
// neither length nor box.
const SegmentGeom* geometryOf(const Item* item) {
  const LineItem* line = engine::asLine(item);
  return line ? &line->geometry : nullptr;
}

// The point at distance s along the list's elements (clamped to its ends).
Point2D pointAlongList(const Item* list, float s) {
  Point2D last;
  for (const Item* item = list; item; item = item->next) {
    const SegmentGeom* g = geometryOf(item);
    if (!g) continue;
    // s counts down to the distance left. With elements of 3 and 5, s = 4 lands 1 along the second
    // one.
    if (s <= g->length) {
      Point2D p;
      engine::pointAtDistanceOnSegment(*g, std::max(s, 0.0f), p);
      return p;
    }
    s -= g->length;
    last = g->end;
  }
  return last;
}

float listLength(const Item* list) {
  float total = 0.0f;
  for (const Item* item = list; item; item = item->next)
    if (const SegmentGeom* g = geometryOf(item)) total += g->length;
  return total;
}

// Leaves start and end untouched when the list holds no line element, so the result must be tested
// before they are used.
bool listEnds(const Item* list, Point2D* start, Point2D* end) {
  bool any = false;
  for (const Item* item = list; item; item = item->next) {
    const SegmentGeom* g = geometryOf(item);
    if (!g) continue;
    if (!any) *start = g->start;
    *end = g->end;
    any = true;
  }
  return any;
}

void addPoint(BoundingBox* box, Point2D p) {
  box->xmin = std::min(box->xmin, p.x);
  box->xmax = std::max(box->xmax, p.x);
  box->ymin = std::min(box->ymin, p.y);
  box->ymax = std::max(box->ymax, p.y);
}

void addBox(BoundingBox* box, const BoundingBox& b) {
  box->xmin = std::min(box->xmin, b.xmin);
  box->xmax = std::max(box->xmax, b.xmax);
  box->ymin = std::min(box->ymin, b.ymin);
  box->ymax = std::max(box->ymax, b.ymax);
}

}  // namespace

bool measureTabOutline(const SceneDesign* design, Item** tab, Point2D d, bool foldBase, int selector,
                       float sideLimit, float minDepth, TabMeasure* out) {
  Point2D start, end;
  if (!tab || !*tab || !listEnds(*tab, &start, &end)) {
    if (tab) engine::freeItemList(tab);
    return false;
  }
  // Into the tab frame: the end at the origin, d along -x.
  engine::Transform2D t;
  // A point p maps to (a p.x + b p.y + ox, c p.x + d p.y + oy). With d = (1, 0) and the end at
  // (10, 5), a start at (0, 5) lands on (10, 0).
  t.a = -d.x;
  t.b = -d.y;
  t.c = d.y;
  t.d = -d.x;
  t.ox = dot(d, end);
  t.oy = -d.y * end.x + d.x * end.y;
  engine::transformItemList(t, *tab);

  Point2D s, e;
  listEnds(*tab, &s, &e);
  BoundingBox box;
  for (const Item* item = *tab; item; item = item->next) {
    if (!geometryOf(item)) continue;
    BoundingBox b;
    engine::itemBox(item, &b);
    addBox(&box, b);
  }
  const float chord = engine::hypotLength(s - e);
  // The end is now the origin, so the x of the start is the base width.
  out->width = out->width2 = s.x;
  out->overhangBefore = box.xmax - s.x;
  out->overhangAfter = -box.xmin;

  float baseOffset = 0.0f;
  if (foldBase && design) {
    // With caliper 3 and liner 0.5 the offset is 2.5, or -0.5 for selector 2. A selector 0 top at
    // 12.5 then gives depth 10.
    baseOffset = design->caliper - design->linerThickness;
    if (selector == 2) baseOffset -= design->caliper;
  }
  float height = baseOffset;
  if (selector == 0) {
    out->depth = box.ymax - baseOffset;
  } else {
    out->depth = -baseOffset - box.ymin;
    // Halfway between the base at -baseOffset and the tip: offset 2.5 and ymin -12.5 give -7.5.
    height = (box.ymin - baseOffset) / 2.0f;
  }
  bool isTab = out->depth > minDepth;

  if (isTab) {
    // The outline is open, so a line from its end to its start closes it while the area is taken.
    // It must be unlinked before it is freed, or the tab would keep a dangling tail.
    LineItem* closing = engine::makeLine(e, s);
    Item* last = nullptr;
    engine::lastItem(*tab, &last);
    last->next = closing;
    const double area = engine::itemListSignedArea(*tab);
    last->next = nullptr;
    engine::freeItemList(reinterpret_cast<Item**>(&closing));
    if (selector == 0) {
      isTab = area > out->width * minDepth;
      // The span of the element starts that lie at the top height gives width2. A 40 wide base
      // tapering to a top from x = 35 to x = 5 gives 30; a pointed top leaves width2 at the base
      // width.
      float lo = 1e30f, hi = -1e30f;
      for (const Item* item = *tab; item; item = item->next) {
        const SegmentGeom* g = geometryOf(item);
        if (!g || std::fabs(g->start.y - box.ymax) >= engine::kPointTolerance) continue;
        lo = std::min(lo, g->start.x);
        hi = std::max(hi, g->start.x);
      }
      if (hi >= lo && hi - lo > 0.1f * out->width) out->width2 = hi - lo;
    } else {
      isTab = area < -(out->width * minDepth);
    }
  }
  if (isTab) {
    // A 40 wide base with sideLimit 1 may reach less than 5 beyond either corner.
    const float margin = 0.1f * out->width + sideLimit;
    isTab = box.xmin > -margin && box.xmax < out->width + margin;
  }
  if (isTab) {
    const float length = listLength(*tab);
    // Compares the heights a tenth of the chord in from both ends, measured along the outline. For
    // a chord of 40 that is 4 along, and the heights may differ by 0.9.
    const Point2D a = pointAlongList(*tab, 0.1f * chord);
    const Point2D b = pointAlongList(*tab, length - 0.1f * chord);
    isTab = std::fabs(a.y - b.y) <= 0.02f * chord + 0.1f;
  }
  if (!isTab) {
    engine::freeItemList(tab);
    return false;
  }
  // The base middle carried back out of the tab frame.
  const float px = out->width / 2.0f - t.ox, py = height - t.oy;
  out->position = Point2D{-d.x * px + d.y * py, -d.y * px - d.x * py};
  out->direction = d;
  return true;
}

void boxOfItemsAbove(float h, const Item* first, const Item* end, BoundingBox* out) {
  *out = BoundingBox{};
  BoundingBox all;
  for (const Item* item = first; item; item = item->next) {
    if (!geometryOf(item)) continue;
    BoundingBox b;
    engine::itemBox(item, &b);
    addBox(&all, b);
  }
  // Still inverted, so no line element was added and the result stays empty.
  if (all.xmax < all.xmin) return;
  // The level reaches 0.02 past the box on both sides so that crossings at its outermost x are
  // still hit.
  const SegmentGeom level =
      engine::straightSegment(Point2D{all.xmin - 0.02f, h}, Point2D{all.xmax + 0.02f, h});
  for (const Item* item = first; item && item != end; item = item->next) {
    const SegmentGeom* g = geometryOf(item);
    if (!g) continue;
    BoundingBox b;
    engine::itemBox(item, &b);
    if (b.ymax <= h + 0.02f) continue;
    if (b.ymin > h - 0.02f) {
      addBox(out, b);
      continue;
    }
    Point2D hits[2];
    const int n = engine::intersectSegments(*g, level, hits[0], hits[1]);
    // Only the crossings go in, not the end above: an upright line from y = 0 to y = 10 with h = 4
    // adds its point at 4.
    for (int i = 0; i < n && i < 2; ++i) addPoint(out, hits[i]);
  }
}

}  // namespace fold
