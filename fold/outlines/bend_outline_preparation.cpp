/*
 * Edits a face's outline, its inside lines and the chains cut from it, in place, so that later
 * cuts find vertices where they need them. The functions work on singly linked item lists and
 * chain lists, and new chains are linked in directly behind the one they were split from.
 * splitHolesToLeft returns zero-length marker lines in the form that splitChainsAtMarkers reads,
 * so a split made on the outer loops can be repeated on chains running through the same points.
 * Most of the splitting goes through nearestOf and splitInside, which refuses cuts too close to an
 * existing end.
 */
#include "fold/outlines/bend_outline_preparation.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/outlines/face_copy_sync.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemListPtr;
using engine::LineItem;
using engine::Point2D;

constexpr float kStraightDot = 0.9f;
constexpr float kJointReach = 0.01f;
constexpr float kChainEndMargin = 0.1f;
constexpr float kRayLength = 30.0f;
constexpr float kRayStart = 0.04f;
constexpr int kMouthPasses = 10;
constexpr float kSameWay = 0.98f;
constexpr int16_t kNumberLimit = 29900;

Point2D startOf(const Item* i) { return engine::curveItemStart(*i); }
Point2D endOf(const Item* i) { return engine::curveItemEnd(*i); }
// An item that is not a line gives the zero vector, whose dot product passes none of the direction
// thresholds used here, so such items are never merged or taken for a slot mouth.
Point2D startTangent(const Item* item) {
  Point2D t{};
  if (const LineItem* line = engine::asLine(item)) engine::segmentStartTangent(line->geometry, t);
  return t;
}
Point2D endTangent(const Item* item) {
  Point2D t{};
  if (const LineItem* line = engine::asLine(item)) engine::segmentEndTangent(line->geometry, t);
  return t;
}
Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Every type other than 2 and 3 falls into class 103, so a line of type 1 beside one of type 103
// is no change of class.
int16_t typeClass(int16_t type) { return type == 2 || type == 3 ? type : int16_t(103); }
bool hasType(const Item* list, int16_t type) {
  for (const Item* i = list; i; i = i->next)
    if (i->typeCode == type) return true;
  return false;
}

// Splits the item at the point unless it lies within the margin of an end.
bool splitInside(Item* item, Point2D p, float margin) {
  LineItem* line = engine::asLine(item);
  if (!line) return false;
  // A cut within the margin of an end would leave a sliver, so it is refused and the caller learns
  // that nothing was split.
  if (engine::hypotLength(p - startOf(line)) <= margin || engine::hypotLength(p - endOf(line)) <= margin) return false;
  engine::splitItemAtPoint(*line, p);
  return true;
}

// The nearest item of the list to p and the foot on it.
Item* nearestOf(Item* list, Point2D p, Point2D* foot) {
  // The first of equally near items wins. An empty list gives null and leaves *foot untouched.
  Item* best = nullptr;
  float bestDistance = 0.0f;
  for (Item* i = list; i; i = i->next) {
    Point2D nearest{};
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(p, *i, &nearest, &along, &distance);
    if (!best || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      *foot = nearest;
    }
  }
  return best;
}

}  // namespace

void mergeStraightTypeRuns(Face* face, Item** outline) {
  if (!face || !outline || !hasType(face->displayOutline ? face->displayOutline : face->outline, 103)) return;
  bool merged = false;
  for (Item* item = *outline; item; item = item->next) {
    // The item's class, after a merge that of the line it took in.
    int16_t own = typeClass(item->typeCode);
    // Types 2, 103, 3 in one straight run end as a single line of type 3: the 2 takes in the 103
    // and keeps its type, its class becomes 103, and so the following 3 is taken in too and passes
    // on its type.
    while (Item* next = item->next) {
      const int16_t type = next->typeCode;
      if (!(type == 2 || type == 3 || type == 103) || type == own || !engine::asLine(item) || !engine::asLine(next) ||
          !(engine::dot(endTangent(item), startTangent(next)) > kStraightDot))
        break;
      const engine::ItemPtrOf<LineItem> chord(engine::makeLine(startOf(item), endOf(next)));
      // Similar tangents alone would accept a slight kink; the joint must also lie almost on the
      // chord that replaces both items.
      if (!(engine::distanceToItem(endOf(item), *chord) < kJointReach)) break;
      engine::asLine(item)->geometry = chord->geometry;
      if (own == 103) item->typeCode = type;
      engine::unlinkItem(next, outline);
      // The geometry has been copied and the item unlinked, so its owner here can free it at the
      // end of this round.
      const engine::ItemPtr gone(next);
      merged = true;
      own = typeClass(type);
    }
  }
  if (merged && !face->displayOutline) face->displayOutline = engine::copyItemList(face->outline);
}

void setFaceInsideLines(engine::EngineContext* workspace, const SceneDesign* design, Face* face, ItemListPtr list) {
  // Without a face the list is simply freed, since the parameter owns it.
  if (!face) return;
  if (face->insideSection) {
    // The section is emptied before the new lines are numbered into it, and the face's list
    // pointer is reset because it is collected again from the section.
    engine::clearItemNode(face->insideSection);
    face->insideItems = nullptr;
    if (engine::insertNumberedItems(workspace, std::move(list), face->insideSection, kNumberLimit))
      engine::collectItemNodes(face->insideSection, &face->insideItems);
    else
      face->insideItems = list.release();
    syncFaceInnerListToCopies(workspace, design, face);
    return;
  }
  // Takes over the former lines and frees them on return, once the new list is in place.
  const ItemListPtr old(face->insideItems);
  face->insideItems = list.release();
}

void splitOutlineAtChainEnds(const engine::Chain* chains, Item* outline) {
  for (const engine::Chain* chain = chains; chain; chain = chain->next) {
    if (!chain->items) continue;
    const Item* last = chain->items;
    while (last->next) last = last->next;
    for (const Point2D end : {endOf(chain->items), startOf(last)}) {
      Point2D foot{};
      // The nearest item is looked up afresh for the second point, because the first split may
      // have cut the same item. A chain of one item has both its ends handled this way.
      if (Item* near = nearestOf(outline, end, &foot)) (void)splitInside(near, foot, kChainEndMargin);
    }
  }
}

ItemListPtr splitHolesToLeft(const engine::Loop* holes, engine::Loop* outer) {
  ItemListPtr markers;
  for (const engine::Loop* hole = holes; hole; hole = hole->next) {
    const Item* leftmost = nullptr;
    // Start points alone are compared, so an arc bulging further left than its ends does not move
    // the ray's origin.
    for (const Item* i = hole->items; i; i = i->next)
      if (!leftmost || startOf(i).x < startOf(leftmost).x) leftmost = i;
    if (!leftmost) continue;
    const Point2D l = startOf(leftmost);
    const engine::ItemPtrOf<LineItem> ray(engine::makeLine(l, {l.x - kRayLength, l.y}));
    Item* hitItem = nullptr;
    Point2D hit{};
    float nearest = 0.0f;
    for (engine::Loop* loop = outer; loop; loop = loop->next) {
      engine::BoundingBox box;
      engine::itemListBox(loop->items, &box);
      const float t = engine::kPointTolerance;
      // Cheap rejection by box. For a hole point (50, 20) the ray ends at x = 20: a loop spanning
      // x 0 to 100 and y 0 to 60 is searched, one ending at x = 15 is not.
      if (!(box.xmin < l.x - kRayStart && box.ymin <= l.y + t && box.ymax >= l.y - t && box.xmax >= l.x - kRayLength))
        continue;
      for (Item* i = loop->items; i; i = i->next) {
        const LineItem* line = engine::asLine(i);
        if (!line) continue;
        Point2D h[2];
        const int n = engine::intersectSegments(ray->geometry, line->geometry, h[0], h[1]);
        for (int k = 0; k < n; ++k) {
          const float d = l.x - h[k].x;
          // Crossings at the ray's own origin are passed over, so a loop touching the hole there
          // does not count as the hit.
          if (d > t && (!hitItem || d < nearest)) {
            hitItem = i;
            hit = h[k];
            nearest = d;
          }
        }
      }
    }
    // The split waits until all loops are searched, so the lists do not change under the walk. A
    // hit on an existing vertex splits nothing and yields no marker.
    if (hitItem && splitInside(hitItem, hit, engine::kPointTolerance))
      engine::appendItem(markers.head(), engine::makeLine(hit, hit));
  }
  return markers;
}

void splitChainsAtMarkers(const Item* markers, engine::Chain* chains) {
  const float t = engine::kPointTolerance;
  for (const Item* m = markers; m; m = m->next) {
    const Point2D p = startOf(m);
    // The walk goes on after a split, since a marker on a border shared by two chains has to cut
    // both.
    for (engine::Chain* chain = chains; chain; chain = chain->next) {
      const engine::BoundingBox& b = chain->box;
      if (p.x < b.xmin - t || p.x > b.xmax + t || p.y < b.ymin - t || p.y > b.ymax + t) continue;
      Point2D foot{};
      Item* near = nearestOf(chain->items, p, &foot);
      if (near && engine::pointsCoincide(foot, p)) (void)splitInside(near, foot, t);
    }
  }
}

void splitSlotStrips(engine::Chain* chains, Item** lines) {
  constexpr int16_t kSlotStrip = 5;
  constexpr int kFewestItems = 5;
  const float t = engine::kPointTolerance;
  for (engine::Chain* chain = chains; chain; chain = chain->next) {
    if (chain->code != kSlotStrip || engine::countItems(chain->items) < kFewestItems) continue;
    const bool anyPosition = hasType(chain->items, 105);
    // The half-ends.
    std::vector<Item*> ends;
    for (Item* s = chain->items; s; s = s->next) {
      const LineItem* line = engine::asLine(s);
      if (!line || line->geometry.radius > 0.0f) continue;
      // The chain is treated as closed: the last item is followed by the first.
      const Item* after = s->next ? s->next : chain->items;
      const Point2D p = endOf(after);
      const Point2D a = startOf(s);
      const Point2D u = endOf(s) - a;
      const float length = engine::hypotLength(u);
      if (!(length > t)) continue;
      const Point2D dir = u * (1.0f / length);
      const float sideways = std::fabs(engine::cross(dir, p - a));
      const float along = engine::dot(dir, p - a);
      // A half-end from (0, 0) to (2, 0) whose next item ends at (4, 0) has sideways 0 and along 4
      // = 2 x 2, so it is accepted.
      if (sideways < t && (anyPosition || std::fabs(along - 2.0f * length) < t)) ends.push_back(s);
    }
    if (ends.size() != 2) continue;
    Item* r = ends[0];
    Item* q = ends[1];
    if (engine::pointsCoincide(endOf(r), endOf(q))) continue;
    // Rotate to start after r; q and what follows it split off.
    Item* head = r->next ? r->next : chain->items;
    // The list is closed to a ring and opened behind r. From a, r, b, q, c comes b, q, c, a, r,
    // and the cut behind q then leaves b, q as head and c, a, r as rest.
    if (head != chain->items) {
      lastOf(chain->items)->next = chain->items;
      r->next = nullptr;
    }
    Item* rest = q->next;
    q->next = nullptr;
    if (!rest) {
      chain->items = head;
      continue;
    }
    // The centre line from r's end to q's end.
    ItemListPtr centre;
    Item* between = head->next;  // the second item after r
    if (between && between != q) {
      Item* copy = nullptr;
      for (const Item* i = between; i && i != q; i = i->next) engine::appendItem(&copy, engine::copyItem(i));
      // The shorter half-end sets the shift: with halves of 2 and 3 the copy moves by 2. Its two
      // outer ends are then moved onto the ends of r and q, so both parts close exactly.
      const float shift = std::min(engine::itemLength(r), engine::itemLength(q));
      if (engine::offsetOpenList(-shift, 0, 0, &copy) == engine::kOffsetDone && copy) {
        engine::moveItemEnd(engine::kMoveStart, endOf(r), *copy);
        engine::moveItemEnd(engine::kMoveEnd, endOf(q), *lastOf(copy));
        centre.reset(copy);
      } else {
        // A failed offset may leave a list behind; it is freed here and the straight line below
        // serves instead.
        const ItemListPtr failed(copy);
      }
    }
    if (!centre) centre.reset(engine::makeLine(endOf(r), endOf(q)));
    // This runs before the centre line is joined to head, otherwise the nearest item would be the
    // centre line itself. A foot at (0, 0) and a start at (0, 2) give a line to (0, 4), right
    // across the strip.
    for (const Item* c = centre.get() ? centre.get()->next : nullptr; c; c = c->next) {
      const Point2D start = startOf(c);
      Point2D foot{};
      if (!nearestOf(head, start, &foot)) continue;
      engine::appendItem(lines, engine::makeLine(foot, start * 2.0f - foot));
    }
    // head ends at q's end and needs the way back to r's end, hence the reversed copy; rest ends
    // with r and takes the centre line as it runs.
    Item* reversed = engine::copyItemList(centre.get());
    engine::reverseItemList(&reversed);
    engine::appendItemChain(reversed, &head);
    engine::appendItemChain(centre.release(), &rest);
    chain->items = head;
    engine::Chain* added = engine::newChain();
    added->items = rest;
    added->code = kSlotStrip;
    added->box = chain->box;
    added->next = chain->next;
    chain->next = added;
    // Steps over the new chain, which has the same code and would otherwise be examined for
    // another cut.
    chain = added;
  }
}

void splitAtSlotMouths(engine::Chain* chains) {
  for (int pass = 0; pass < kMouthPasses; ++pass) {
    bool changed = false;
    for (engine::Chain* chain = chains; chain; chain = chain->next) {
      if (chain->code > 0 || !chain->items) continue;
      for (Item* c = chain->items; c && c->next; c = c->next) {
        Item* n = c->next;
        if (c->typeCode != 1 || n->typeCode != 105) continue;
        const float lc = engine::itemLength(c);
        const float ln = engine::itemLength(n);
        // With c 10 long and n 20 long, 10 > 8 and 20 > 1 hold, and the type 14 line must then end
        // within 7 of c's end.
        if (!(lc > 0.4f * ln && ln > 0.1f * lc) || !(engine::dot(endTangent(c), startTangent(n)) > kSameWay)) continue;
        Item* mouth = nullptr;
        float best = 0.0f;
        for (Item* i = chain->items; i; i = i->next) {
          if (i->typeCode != 14) continue;
          const float d = engine::hypotLength(endOf(i) - endOf(c));
          if (!mouth || d < best) {
            mouth = i;
            best = d;
          }
        }
        if (!mouth || !(best < 0.35f * ln) || !(engine::dot(endTangent(mouth), endTangent(c)) < -kSameWay)) continue;
        // Rotate the closed list to start at n: c is then its last item.
        Item* head = chain->items;
        // From a, c, n, b, mouth, d comes n, b, mouth, d, a, c. Cutting behind the mouth line
        // gives n, b, mouth and d, a, c, which the two opposite lines between the same points
        // close.
        if (head != n) {
          lastOf(head)->next = head;
          c->next = nullptr;
          head = n;
        }
        Item* rest = mouth->next;
        if (!rest) break;
        mouth->next = nullptr;
        const Point2D cEnd = endOf(c);
        const Point2D mouthEnd = endOf(mouth);
        engine::appendItem(&head, engine::makeLine(mouthEnd, cEnd));
        engine::appendItem(&rest, engine::makeLine(cEnd, mouthEnd));
        chain->items = head;
        // Both boxes are measured again because each part covers less than before, and
        // splitChainsAtMarkers relies on the box to skip chains.
        engine::refreshChainBox(chain);
        engine::Chain* added = engine::newChain();
        added->items = rest;
        added->code = chain->code;
        engine::refreshChainBox(added);
        added->next = chain->next;
        chain->next = added;
        changed = true;
        // The items have been regrouped, so the walk over this chain stops. The new chain comes
        // next in the same pass; the old one is looked at again in the following pass.
        break;
      }
    }
    if (!changed) break;
  }
}

}  // namespace fold
