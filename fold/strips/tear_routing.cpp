/*
 * Replaces long items of an outline by the cuts of tear chains that lie along them, and closes the
 * corners of the ring that results. routeOutlineAlongTearChains first joins the pieces lying on a
 * perforation, so that a stretch is met as one long item, then walks the outline and splices in
 * copies of the matching chain's cuts. A chain's flag marks it as used during the walk and is
 * cleared at the end. closeRingCorners comes last, once the bridges have their final line types,
 * and also works on a ring by itself.
 */
#include "fold/strips/tear_routing.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "fold/creases/face_lines.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_repairs.h"
#include "fold/outlines/item_splitting.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kOnChain = 0.02f;
constexpr float kLongItem = 5.0f;
constexpr float kUsedShare = 0.3f;
constexpr float kNearFoldLine = 0.1f;
// The cosine of about 14 degrees: directions closer than that count as running along the gap.
constexpr float kTurnDot = 0.97f;

// False for null too. The casts to LineItem further down rely on this test having been made.
bool isPath(const Item* item) {
  return item && item->kind == engine::ItemKind::Line;
}

Point2D midOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

Point2D tangentAt(const Item& item, float t) {
  const float a = engine::pathTangentAngle(item, t);
  return {std::cos(a), std::sin(a)};
}

float distanceTo(Point2D p, const Item& item) {
  return engine::distanceToItem(p, item);
}

// Both ends and the middle of a within the tolerance of b.
bool liesOn(const Item& a, const Item& b, float tolerance) {
  return distanceTo(engine::pathStart(a), b) <= tolerance && distanceTo(engine::pathEnd(a), b) <= tolerance &&
         distanceTo(midOf(a), b) <= tolerance;
}

// Null when the item is the first one; callers then change the list head instead.
Item* previousOf(Item* list, const Item* item) {
  Item* p = nullptr;
  for (Item* i = list; i && i != item; i = i->next) p = i;
  return p;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Runs of consecutive items lying on the perforation become one item.
void mergeRunsOnPerforation(const Item& perforation, Item** outline) {
  Item* prev = nullptr;
  Item* item = *outline;
  while (item) {
    if (!isPath(item) || !liesOn(*item, perforation, kOnChain)) {
      prev = item;
      item = item->next;
      continue;
    }
    Item* last = item;
    while (last->next && isPath(last->next) && liesOn(*last->next, perforation, kOnChain)) last = last->next;
    Item* after = last->next;
    if (last != item) {
      // The run is cut off from the list so that merging cannot reach into the items after it. Its
      // tail is looked up again afterwards, because the merge may have removed the old last item.
      last->next = nullptr;
      engine::mergeContinuingItems(item, kTolerance, 0);
      Item* tail = lastOf(item);
      tail->next = after;
      if (prev)
        prev->next = item;
      else
        *outline = item;
      prev = tail;
    } else {
      prev = item;
    }
    item = after;
  }
}

// The line type of the design's fold line nearest the point within 0.1, or
// 0 when none is that near.
int16_t nearFoldLineType(const SceneDesign* design, Point2D p) {
  if (!design) return 0;
  float best = kNearFoldLine;
  int16_t type = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold)
    for (const Item* i = f->lineItems; i; i = i->next) {
      if (!isPath(i)) continue;
      const float d = distanceTo(p, *i);
      // With equal distances the later line wins, and a line exactly 0.1 away still counts.
      if (d <= best) {
        best = d;
        type = i->typeCode;
      }
    }
  return type;
}

// The crossing of the two items nearest the point, within the tolerance of
// their extents.
bool meetWithin(const Item& a, const Item& b, float tolerance, Point2D near, Point2D* at) {
  engine::CurveHit hits[engine::kMaxCurveHits];
  int16_t count = 0;
  engine::intersectCurves(a, b, std::max(tolerance, kTolerance * 1.01f), count, hits);
  bool found = false;
  float best = 0.0f;
  for (int k = 0; k < count; ++k) {
    const Point2D p = hits[k].point;
    // The intersection may report points beyond the items' ends; those too far from either item
    // are dropped here.
    if (distanceTo(p, a) > tolerance + kTolerance || distanceTo(p, b) > tolerance + kTolerance) continue;
    const float d = engine::hypotLength(p - near);
    if (!found || d < best) {
      found = true;
      best = d;
      *at = p;
    }
  }
  return found;
}

// Distance of the point from the item's line (its unbounded carrier for a
// straight item).
float offLine(Point2D p, const Item& item) {
  const auto& line = static_cast<const engine::LineItem&>(item);
  // A negative radius marks a straight item. Other items are measured by their real extent.
  if (line.geometry.radius >= 0.0f) return distanceTo(p, item);
  const Point2D s = line.geometry.start, e = line.geometry.end;
  const float l = engine::hypotLength(s - e);
  if (l < 1e-9f) return engine::hypotLength(p - s);
  // Twice the triangle's area over the base. For a line from (0, 0) to (10, 0), the point (15, 2)
  // gives 20 / 10 = 2, although it lies past the end.
  return std::fabs((e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x)) / l;
}

}  // namespace

// Goes round the ring and treats each gap by size: nothing below the tolerance, then a crossing
// close by, then pulling the ends together below 1, and for larger gaps a crossing within the
// gap's length or a new straight item.
void closeRingCorners(const SceneDesign* design, Item** ring) {
  if (!ring || !*ring) return;
  int guard = 4 * engine::countItems(*ring) + 8;
  for (Item* item = *ring; item && guard-- > 0;) {
    // The last item is paired with the first, which closes the ring.
    Item* next = item->next ? item->next : *ring;
    if (!isPath(item) || !isPath(next) || next == item) {
      item = item->next;
      continue;
    }
    const Point2D e = engine::pathEnd(*item), s = engine::pathStart(*next);
    const float g = engine::hypotLength(e - s);
    if (g < kTolerance) {
      item = item->next;
      continue;
    }
    Point2D at;
    if (meetWithin(*item, *next, 0.2f * g, engine::midPoint(e, s), &at)) {
      engine::moveItemEnd(engine::kMoveEnd, at, *item);
      engine::moveItemEnd(engine::kMoveStart, at, *next);
    } else if (g < 1.0f) {
      // Moves the corner to the end that bends the other item less. If s is 0.3 off the item's
      // line and e is 0.1 off the next one's, e is taken.
      const Point2D p = offLine(s, *item) > offLine(e, *next) ? e : s;
      engine::moveItemEnd(engine::kMoveEnd, p, *item);
      engine::moveItemEnd(engine::kMoveStart, p, *next);
    } else {
      const Point2D d{(s.x - e.x) / g, (s.y - e.y) / g};
      // Extending to a crossing is tried when both items turn away from the gap's direction. If
      // one already runs along the gap, a straight bridge continues it.
      const bool turning =
          dot(tangentAt(*item, 1.0f), d) < kTurnDot && dot(tangentAt(*next, 0.0f), d) < kTurnDot;
      if (turning && meetWithin(*item, *next, g, engine::midPoint(e, s), &at)) {
        engine::moveItemEnd(engine::kMoveEnd, at, *item);
        engine::moveItemEnd(engine::kMoveStart, at, *next);
      } else {
        // Copying the item lets the bridge inherit its other fields; geometry, type and link are
        // set anew below.
        Item* bridge = engine::copyItem(item);
        auto* line = static_cast<engine::LineItem*>(bridge);
        line->geometry = engine::SegmentGeom{};
        line->geometry.start = e;
        line->geometry.end = s;
        line->geometry.radius = -1.0f;
        line->geometry.length = g;
        int16_t type = 1;
        if (item->typeCode == 1 && next->typeCode == 1) {
          type = kCutBridgeLineType;
        } else if (const int16_t f = nearFoldLineType(design, engine::midPoint(e, s))) {
          type = f;
        }
        bridge->typeCode = type;
        bridge->next = item->next;
        item->next = bridge;
        // Stepping onto the bridge makes the loop go on with the item after it, so the new item is
        // not examined as a corner.
        item = bridge;
      }
    }
    item = item->next;
  }
  engine::mergeContinuingItemsFlag(*ring, kTolerance, 0);
}

// Returns 1 when at least one item was replaced; corners closed at the end do not count. The
// chains keep their items, since the outline gets copies.
int routeOutlineAlongTearChains(const SceneDesign* design, Chain* chains, Item** outline) {
  if (!outline || !*outline) return 0;
  for (Chain* c = chains; c; c = c->next)
    if (c->items && c->items->typeCode == 3 && isPath(c->items)) mergeRunsOnPerforation(*c->items, outline);

  int changed = 0;
  int guard = 4 * engine::countItems(*outline) + 64;
  Item* item = *outline;
  while (item && guard-- > 0) {
    Item* prev = previousOf(*outline, item);
    Item* before = prev ? prev : lastOf(*outline);
    Item* after = item->next ? item->next : *outline;
    // An item with bridges of type 102 or 105 on both sides is left as it is.
    const bool bridged = [](const Item* i) { return i->typeCode == 102 || i->typeCode == 105; }(before) &&
                         (after->typeCode == 102 || after->typeCode == 105);
    const float length = engine::itemLength(item);
    if (!isPath(item) || (item->typeCode != 1 && item->typeCode != 3) || length <= kLongItem || bridged) {
      item = item->next;
      continue;
    }
    Chain* found = nullptr;
    bool opposite = false;
    for (Chain* c = chains; c && !found; c = c->next) {
      const Item* first = c->items;
      if (c->flag || !isPath(first) || !first->next || first->typeCode <= 0) continue;
      if (!(first->subtype > 2 || first->typeCode == 205)) continue;
      const bool endOn = distanceTo(engine::pathStart(*first), *item) <= kOnChain ||
                         distanceTo(engine::pathEnd(*first), *item) <= kOnChain;
      // Two ways to match: the chain's first item has an end and its middle on the outline item,
      // or the outline item is the shorter one and lies wholly on the chain's first item.
      const bool along = (endOn && distanceTo(midOf(*first), *item) <= kOnChain) ||
                         (length < engine::itemLength(first) && liesOn(*item, *first, kOnChain));
      if (!along) continue;
      found = c;
      opposite = dot(tangentAt(*item, 0.0f), tangentAt(*first, 0.0f)) < 0.0f;
    }
    if (!found) {
      item = item->next;
      continue;
    }
    const float firstLength = engine::itemLength(found->items);
    Item* cuts = nullptr;
    for (const Item* i = found->items; i; i = i->next)
      if (isPath(i) && i->typeCode == 1) engine::appendItem(&cuts, engine::copyItem(i));
    // The cuts must run the same way as the outline item before they are clipped and spliced
    // between its two halves.
    if (cuts && opposite) engine::reverseItemChain(&cuts);
    if (cuts) clipItemsToReference(item, &cuts);
    // A single cut with the item's own ends would replace the item by its like, so it counts as no
    // cuts.
    if (cuts && !cuts->next &&
        engine::hypotLength(engine::pathStart(*cuts) - engine::pathStart(*item)) < kTolerance &&
        engine::hypotLength(engine::pathEnd(*cuts) - engine::pathEnd(*item)) < kTolerance)
      engine::freeItemList(&cuts);
    if (!cuts) {
      item = item->next;
      continue;
    }
    // The item up to where the chain comes onto it, the chain's cuts, and
    // the item from where the chain leaves it.
    Point2D entry, exit;
    float along = 0.0f, d = 0.0f;
    // For an item from 0 to 100 and cuts that start beside 30 and end beside 70, head keeps 0 to
    // 30 and tail 70 to 100. When the cuts start right at the item's start, head has no length and
    // is dropped below.
    engine::nearestPointOnPath(*item, engine::pathStart(*cuts), entry, along, d);
    engine::nearestPointOnPath(*item, engine::pathEnd(*lastOf(cuts)), exit, along, d);
    Item* head = engine::copyItem(item);
    engine::moveItemEnd(engine::kMoveEnd, entry, *head);
    Item* tail = engine::copyItem(item);
    engine::moveItemEnd(engine::kMoveStart, exit, *tail);
    Item* run = head;
    head->next = cuts;
    lastOf(cuts)->next = tail;
    engine::dropZeroLengthLines(&run);
    bridgeItemGaps(run);
    engine::dropZeroLengthLines(&run);
    // An item longer than 0.3 of the chain's first item uses the chain up. With a first item of
    // 100, an item of 40 does so, while one of 20 leaves the chain open to later items.
    if (length > kUsedShare * firstLength) found->flag = 1;
    // Read before the item is freed; it is how the walk finds its place again.
    const Point2D resume = engine::pathEnd(*item);
    Item* rest = item->next;
    item->next = nullptr;
    Item* dead = item;
    engine::freeItem(&dead);
    Item* runTail = lastOf(run);
    if (runTail) runTail->next = rest;
    if (prev)
      prev->next = run ? run : rest;
    else
      *outline = run ? run : rest;
    changed = 1;

    bridgeItemGaps(*outline);
    engine::mergeContinuingItemsFlag(*outline, kTolerance, 0);
    const int16_t count = engine::countItems(*outline);
    removeSpikes(outline);
    // When removing spikes has shortened the outline the walk ends here, and later items stay as
    // they are.
    if (engine::countItems(*outline) < count) break;
    // Go on after the replaced stretch.
    item = nullptr;
    // Bridging and merging may have replaced items, so the old pointers are not used to go on. The
    // walk resumes behind the item that ends at the saved point, and stops if there is none.
    for (Item* i = *outline; i; i = i->next)
      if (isPath(i) && engine::hypotLength(engine::pathEnd(*i) - resume) < kTolerance) {
        item = i->next;
        break;
      }
  }
  for (Chain* c = chains; c; c = c->next) c->flag = 0;
  // Done before the corners are closed, because closeRingCorners picks the type of a new bridge by
  // whether both neighbours have type 1.
  for (Item* i = *outline; i; i = i->next)
    if (i->typeCode == kLineBridgeLineType) i->typeCode = 1;
  closeRingCorners(design, outline);
  return changed;
}

}  // namespace fold
