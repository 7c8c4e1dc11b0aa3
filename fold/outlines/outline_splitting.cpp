// Cutting and tidying outline lists before they are triangulated or drawn.
#include "fold/outlines/outline_splitting.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kTouching = 0.02f;
constexpr float kInsideEnds = engine::kPointTolerance;
constexpr float kOnReference = 0.07f;
constexpr float kCorner = 0.9f;
constexpr float kMuchLonger = 4.0f;
constexpr int16_t kCutType = 1;
constexpr int16_t kSlitType = 99;
constexpr float kBeyondLeftEdge = 1.0f;

engine::LineItem* pathItem(Item* item) {
  return engine::asLine(item);
}

// Items that are not lines count as zero long, so the test for a point well inside an item fails
// for them and they are not split.
float itemLength(const Item* item) {
  const engine::LineItem* line = engine::asLine(item);
  return line ? line->geometry.length : 0.0f;
}

Point2D endOf(const Item* item) {
  return engine::lineEndPointValue(item);
}

Point2D startOf(const Item* item) {
  return engine::itemStartPointValue(item);
}

// The reference item nearest to the point, with the nearest point on it,
// its distance along that item and from the point.
const Item* nearestReference(const Item* reference, Point2D p, Point2D* at, float* along, float* distance) {
  // The distance along from the list search is discarded. A second query on the chosen item alone
  // gives the value that callers compare with that item's length.
  Point2D unused;
  float listAlong = 0.0f;
  const Item* s = engine::nearestItemInList(reference, p, &unused, &listAlong);
  if (!s) return nullptr;
  engine::nearestPointOnItem(p, *s, at, along, distance);
  return s;
}

float distanceToItem(const Item& item, Point2D p) {
  Point2D at;
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnItem(p, item, &at, &along, &distance);
  return distance;
}

// Splits the item at the point: a copy goes right after it, the item ends
// and the copy starts there.
void splitItemAt(Item* item, Point2D p) {
  // The copy has to be made while the item is still whole, because it needs the original end point
  // that the item is about to give up.
  Item* copy = engine::copyItem(item);
  copy->next = item->next;
  item->next = copy;
  engine::moveItemEnd(engine::kMoveEnd, p, *item);
  engine::moveItemEnd(engine::kMoveStart, p, *copy);
}

Point2D midpointOf(const Item* item) {
  const engine::LineItem* line = engine::asLine(item);
  Point2D mid = startOf(item);
  if (line) engine::pointAtDistanceOnSegment(line->geometry, line->geometry.length / 2.0f, mid);
  return mid;
}

Point2D endTangent(const Item* item) {
  Point2D tangent;
  (void)engine::itemTangentAt(*item, 1.0f, tangent);
  return tangent;
}

}  // namespace

void splitLongElements(float step, Item* list) {
  // Written as a negation so that a step that is not a number is turned away along with zero and
  // negative ones.
  if (!(step > 0.0f)) return;
  for (Item* item = list; item;) {
    // Remembered before the item is cut, so that the new pieces are not visited and cut again.
    Item* following = item->next;
    engine::LineItem* line = pathItem(item);
    if (line) {
      const engine::SegmentGeom kept = line->geometry;
      // Adding one keeps each piece shorter than the step: length 10 with step 4 gives three
      // pieces of 3.33, and length 8 also gives three, of 2.67.
      const int64_t n = static_cast<int64_t>(std::floor(kept.length / step)) + 1;
      engine::LineItem* current = line;
      for (int64_t i = 1; i < n; ++i) {
        auto* copy = static_cast<engine::LineItem*>(engine::copyItem(current));
        copy->next = current->next;
        current->next = copy;
        Point2D p;
        // Points are measured on the saved geometry, because the current piece shrinks with each
        // cut while the copy carries the remainder up to the original end.
        engine::pointAtDistanceOnSegment(kept, static_cast<float>(i) * kept.length / static_cast<float>(n), p);
        engine::moveSegmentEnd(engine::kMoveEnd, p, current->geometry);
        engine::moveSegmentEnd(engine::kMoveStart, p, copy->geometry);
        current = copy;
      }
    }
    item = following;
  }
}

int32_t splitItemsAtTouchingEnds(Item* list, Item* reference) {
  int32_t split = 0;
  // The walk stops before the last item, so only the inner joints of the list are tested and its
  // two outer ends are not.
  for (Item* item = list; item && item->next; item = item->next) {
    Point2D at;
    float along = 0.0f, distance = 0.0f;
    const Item* s = nearestReference(reference, endOf(item), &at, &along, &distance);
    if (!s || !(distance < kTouching)) continue;
    // A split too near an end would leave a sliver. On an item of length 2 a point at 1.2 is
    // accepted, while one at 1.997 exceeds the limit of 1.995.
    if (!(along > kInsideEnds && along < itemLength(s) - kInsideEnds)) continue;
    splitItemAt(const_cast<Item*>(s), at);
    // The result is a flag, 0 or 1, not the number of splits.
    split = 1;
  }
  return split;
}

void tidyFoldLinePieces(Item** list, const Item* reference) {
  if (!list || !*list) return;
  // 1. Pieces meeting on one reference item are merged.
  for (Item* q = *list; q && q->next;) {
    Item* r = q->next;
    Point2D at;
    float along = 0.0f, distance = 0.0f;
    const Item* s = nearestReference(reference, endOf(q), &at, &along, &distance);
    // The joint may stray up to 0.07 from the reference item, but the outer ends of both pieces
    // must lie within 0.005 of that same item, so stretching q to the end of r removes only the
    // stray joint.
    if (s && distance < kOnReference && along > kInsideEnds && along < itemLength(s) - kInsideEnds &&
        distanceToItem(*s, startOf(q)) < engine::kPointTolerance &&
        distanceToItem(*s, endOf(r)) < engine::kPointTolerance) {
      const Point2D end = endOf(r);
      q->next = r->next;
      r->next = nullptr;
      // Takes ownership of the unlinked piece and frees it when the block is left; its end point
      // was copied beforehand.
      engine::ItemListPtr merged(r);
      engine::moveItemEnd(engine::kMoveEnd, end, *q);
      continue;  // q again, with its new successor
    }
    q = r;
  }
  // 2. Cut pieces lying on a reference item take its line type.
  for (Item* item = *list; item; item = item->next) {
    // This pass must come before the corner pass, since a cut that takes over a fold type here can
    // then form a corner there.
    if (item->typeCode != kCutType) continue;
    Point2D at;
    float along = 0.0f, distance = 0.0f;
    const Item* s = nearestReference(reference, midpointOf(item), &at, &along, &distance);
    if (s && distance < kOnReference) item->typeCode = s->typeCode;
  }
  // 3. Corners between fold-type pieces: one side becomes a cut.
  Point2D first, last;
  engine::itemListEndPoints(*list, &first, &last);
  const Point2D d = engine::normalized(last - first, 0.0f);
  for (Item* q = *list; q && q->next; q = q->next) {
    Item* r = q->next;
    if (!engine::isFoldableLineType(q->typeCode) || !engine::isFoldableLineType(r->typeCode)) continue;
    const Point2D tq = endTangent(q), tr = endTangent(r);
    // For unit tangents 0.9 corresponds to a turn of about 26 degrees; gentler bends keep both
    // line types.
    if (!(engine::dot(tq, tr) < kCorner)) continue;
    const float lq = itemLength(q), lr = itemLength(r);
    // Lengths 5 and 1 make the shorter piece the cut. Lengths 3 and 1 are too close for that, so
    // the piece that follows the direction from the list's first to last point less well becomes
    // the cut, and q does on a tie.
    if (lq > kMuchLonger * lr) {
      r->typeCode = kCutType;
    } else if (lr > kMuchLonger * lq) {
      q->typeCode = kCutType;
    } else if (engine::dot(tr, d) < engine::dot(tq, d)) {
      r->typeCode = kCutType;
    } else {
      q->typeCode = kCutType;
    }
  }
}

void splitOutlineAtHoleLevel(Item* list) {
  if (!list) return;
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  const float xmin = box.xmin;
  // Looks for a hole tied into the outline by two slit items, h leading in and t returning to
  // where h starts. A level line is then drawn from the hole's leftmost point to the left edge,
  // and the nearest outer line it crosses gets a vertex there.
  for (Item* h = list; h; h = h->next) {
    if (h->typeCode != kSlitType) continue;
    Item* t = h->next;
    while (t && !(t->typeCode == kSlitType && engine::pointsCoincide(endOf(t), startOf(h)))) t = t->next;
    if (!t) continue;
    // The hole's leftmost end point.
    bool haveLeft = false;
    Point2D left;
    for (Item* item = h->next; item != t; item = item->next) {
      const Point2D e = endOf(item);
      if (!haveLeft || e.x < left.x) {
        left = e;
        haveLeft = true;
      }
    }
    // Nothing lies between the slits when t directly follows h, so there is no level to work with.
    if (!haveLeft) continue;
    engine::SegmentGeom ray;
    (void)engine::segmentFromPoints(left, {xmin, left.y}, &ray);
    Item* crossed = nullptr;
    Point2D crossing;
    bool inRun = false;
    for (Item* item = list; item; item = item->next) {
      if (item == h) inRun = true;
      const bool outside = !inRun;
      if (item == t) inRun = false;
      // The flag is already cleared when t is reached, so t needs its own test to be left out
      // together with h and the hole.
      if (!outside || item == t) continue;
      const engine::LineItem* line = engine::asLine(item);
      // Only lines running downwards strictly through the level count; level lines and lines that
      // merely end on it are passed over.
      if (!line || !(startOf(item).y > left.y) || !(endOf(item).y < left.y)) continue;
      Point2D hit1, hit2;
      if (engine::intersectSegments(ray, line->geometry, hit1, hit2) < 1) continue;
      if (!(hit1.x < left.x) || !(hit1.x > xmin - kBeyondLeftEdge)) continue;
      // The largest x to the left of the hole is the nearest crossing, so no other accepted line
      // lies between it and the hole.
      if (!crossed || hit1.x > crossing.x) {
        crossed = item;
        crossing = hit1;
      }
    }
    if (!crossed) continue;
    Point2D at;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(crossing, *crossed, &at, &along, &distance);
    // A crossing within 0.005 of an end is left alone, as the outline already has a vertex there.
    if (along > kInsideEnds && along < itemLength(crossed) - kInsideEnds) splitItemAt(crossed, at);
  }
}

void splitChainsAtHoleLevel(engine::Chain* chains) {
  for (engine::Chain* chain = chains; chain; chain = chain->next)
    if (chain->mark == 0) splitOutlineAtHoleLevel(chain->items);
}

}  // namespace fold
