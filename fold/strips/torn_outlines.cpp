/*
 * Adjusts the outlines of torn pieces to the lines around them and carries mates and names over
 * from the source design. One step marks short cut stretches lying between neighbouring items on a
 * tear; another swaps outline stretches for the exact fold lines that run along them. Both edit
 * the caller's outline in place through its head pointer, which may change as the list is rotated,
 * reversed or rebuilt. They locate things by nearest point and distance along the outline, so its
 * start and direction matter. The mate and name steps stand apart and work on records, not on
 * outline geometry.
 */
#include "fold/strips/torn_outlines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "fold/creases/face_lines.h"
#include "fold/creases/fold_names.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/cut_paths.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kOnOutline = 0.02f;
// A stretch must stay below this share of the whole outline length to be marked: on an outline 200
// long, a gap of 8 qualifies and one of 25 does not.
constexpr float kShortShare = 0.1f;
constexpr float kNearTear = 0.01f;
constexpr int16_t kCutType = 1;
constexpr int16_t kTearType = 205;
constexpr int16_t kBridgeType = 105;

bool isPath(const Item* item) {
  return item && (item->kind == engine::ItemKind::Line || item->kind == engine::ItemKind::Bezier);
}

Point2D midOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

float along(const Item* list, Point2D p, Point2D* foot = nullptr) {
  float a = 0.0f;
  (void)engine::nearestPointOnList(list, p, foot, &a, nullptr);
  return a;
}

Point2D startTangent(const Item& item) {
  const float a = engine::pathTangentAngle(item, 0.0f);
  return {std::cos(a), std::sin(a)};
}

// Compares the directions at the two starts only; a right angle counts as running along, not
// against.
bool runsAgainst(const Item& a, const Item& b) {
  const Point2D s = startTangent(a), t = startTangent(b);
  return dot(s, t) < 0.0f;
}

bool onList(Point2D p, const Item* list, float tolerance) {
  return list && engine::distanceToList(p, list) <= tolerance;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// An item with a start and an end along the outline.
struct Taken {
  // Distances along the outline, with from no larger than to once the ends have been put in order.
  float from = 0.0f;
  float to = 0.0f;
  float middle = 0.0f;
  Point2D start;
  Point2D end;
};

// The outline turned so that the item nearest the point runs like the item.
bool turnToRunWith(const Item& item, Item** outline) {
  Point2D foot;
  float at = 0.0f;
  const Item* nearest = engine::nearestItemInList(*outline, midOf(item), &foot, &at);
  if (!nearest || !runsAgainst(item, *nearest)) return false;
  engine::reverseItemChain(outline);
  return true;
}

// Cuts the item back to its last crossing with the outline lying inside it
// (0.005 from both ends), keeping the part whose end is on the outline.
// False when there is no such crossing.
bool cutAtCrossing(const Item* outline, bool startOn, Item** item) {
  const float length = engine::itemLength(*item);
  bool found = false;
  Point2D at;
  for (const Item* o = outline; o; o = o->next) {
    if (!isPath(o)) continue;
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    engine::intersectItems(**item, *o, count, hits);
    for (int k = 0; k < count; ++k) {
      const float d = hits[k].t1 * length;
      if (d > kTolerance && length - d > kTolerance) {
        // A later hit overwrites an earlier one, so the crossing used is the last one met in the
        // order of the outline's items.
        at = hits[k].point;
        found = true;
      }
    }
  }
  if (!found) return false;
  engine::ItemListPtr rest = engine::cutPathItemAt(**item, at);
  // The cut leaves the first part in the item and returns the remainder. With the start on the
  // outline the first part stays and the remainder is freed on return; otherwise the remainder
  // takes the item's place.
  if (!startOn) {
    engine::freeItem(item);
    *item = rest.release();
  }
  return *item != nullptr;
}

// The outline with its stretch from the item's start to its end replaced
// by the item (consumed).
void replaceStretch(bool closed, Item* item, Item** outline) {
  const Point2D s = engine::pathStart(*item), e = engine::pathEnd(*item);
  Item* stretch = nullptr;
  Item* rebuilt = nullptr;
  if (closed) {
    Item* rest = nullptr;
    splitOutlineCopyAt(*outline, s, e, &stretch, &rest);
    // A closed outline has no fixed beginning, so the rebuilt one simply starts with the new item
    // and continues with the rest.
    rebuilt = item;
    engine::appendItemChain(rest, &rebuilt);
  } else {
    // An open outline keeps its own ends: it is split into the part before the start, the replaced
    // stretch and the part after the end. A split right at an end of the outline can leave lines
    // of no length, which are dropped before joining.
    Item* head = engine::copyItemList(*outline);
    Item* tail = engine::splitListAtPoint(s, &head).release();
    Item* after = engine::splitListAtPoint(e, &tail).release();
    stretch = tail;
    engine::dropZeroLengthLines(&head);
    engine::dropZeroLengthLines(&after);
    rebuilt = head;
    engine::appendItemChain(item, &rebuilt);
    engine::appendItemChain(after, &rebuilt);
  }
  // Side loops of the old stretch go back in after the new item whose end
  // meets their start.
  // A loop right at the stretch's start is found against a lead-in along
  // the new item's start.
  engine::Loop* loops = nullptr;
  if (stretch) {
    const Point2D u = startTangent(*item);
    Item* lead = engine::makeLine(s - u, s);
    lead->next = stretch;
    loops = cutPinchedLoops(&lead, false, true);
    // The lead-in is unhooked before it is freed, so that freeing it does not touch what remains
    // of the stretch.
    stretch = lead->next;
    lead->next = nullptr;
    engine::freeItem(&lead);
  }
  for (engine::Loop* l = loops; l; l = l->next) {
    if (!l->items) continue;
    const Point2D start = engine::itemListStart(l->items);
    Item* best = nullptr;
    float bestDistance = kOnOutline;
    for (Item* i = rebuilt; i; i = i->next) {
      const float d = engine::hypotLength(engine::pathEnd(*i) - start);
      // Among equally near ends the later item wins. A loop with no item end within 0.02 of its
      // start is not put back and is freed with the loop list.
      if (isPath(i) && d <= bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    if (!best) continue;
    Item* loopItems = l->items;
    // The items now belong to the outline; clearing the pointer keeps freeLoopList from freeing
    // them too.
    l->items = nullptr;
    Item* last = lastOf(loopItems);
    last->next = best->next;
    best->next = loopItems;
  }
  engine::freeLoopList(&loops);
  engine::freeItemList(&stretch);
  for (Item* i = rebuilt; i; i = i->next)
    if (i->subtype != 3 && i->subtype != 6) i->subtype = 0;
  engine::freeItemList(outline);
  *outline = rebuilt;
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

}  // namespace

// Takes the items lying on the outline in order along it and looks at the gap between each
// neighbouring pair. A gap turns into a bridge only if it is longer than 0.02, under a tenth of
// the outline, starts with a cut, has its middle clear of the loops and has both ends on one tear
// chain. Fewer than two items leave no gap, hence the early return.
void markShortCutStretches(const SceneDesign* design, const Item* items, const engine::Loop* loops,
                           Item** outline) {
  if (!design || !outline || !*outline || engine::countItems(items) < 2) return;
  Item* longest = nullptr;
  float longestLength = -1.0f;
  for (Item* i = *outline; i; i = i->next) {
    if (!isPath(i) || !isFoldElement(i)) continue;
    const float l = engine::itemLength(i);
    if (l > longestLength) {
      longestLength = l;
      longest = i;
    }
  }
  // Distances count from the start of the list, so the start is moved to the longest fold element.
  // The gap running over that start, from the last item to the first, is not looked at.
  if (longest) engine::rotateListStart(longest, outline);
  const float total = engine::itemListLength(*outline);

  std::vector<Taken> taken;
  for (const Item* i = items; i; i = i->next) {
    if (!isPath(i) || !onList(midOf(*i), *outline, kOnOutline)) continue;
    Taken t;
    t.start = engine::pathStart(*i);
    t.end = engine::pathEnd(*i);
    t.from = along(*outline, t.start);
    t.to = along(*outline, t.end);
    t.middle = along(*outline, midOf(*i));
    // Items may run against the outline. Swapping makes end the point farther along, so that a gap
    // always reaches from one item's end to the next one's start.
    if (t.to < t.from) {
      std::swap(t.from, t.to);
      std::swap(t.start, t.end);
    }
    taken.push_back(t);
  }
  // Sorting by the middles puts neighbours on the outline next to each other, whatever order the
  // items came in.
  std::stable_sort(taken.begin(), taken.end(),
                   [](const Taken& a, const Taken& b) { return a.middle < b.middle; });

  for (size_t k = 0; k + 1 < taken.size(); ++k) {
    const Taken& p = taken[k];
    const Taken& q = taken[k + 1];
    if (!onList(p.end, *outline, kOnOutline) || !onList(q.start, *outline, kOnOutline)) continue;
    Point2D a, b;
    const float from = along(*outline, p.end, &a);
    const float to = along(*outline, q.start, &b);
    if (to - from <= kOnOutline) continue;
    const bool atStart = engine::hypotLength(a - engine::itemListStart(*outline)) <= kTolerance;
    // Both gap ends become item borders, so that whole items can be retyped. The cuts stay in the
    // outline even if a later test rejects the gap.
    Item* before = engine::splitItemAtListPoint(*outline, a);
    Item* last = engine::splitItemAtListPoint(*outline, b);
    if (!before || !last) continue;
    // The gap normally begins after the item that ends at its first point. If that point is the
    // outline's start and the item before it is the last of the list, the gap begins at the head
    // instead.
    Item* first = atStart && before == lastOf(*outline) ? *outline : before->next;
    if (!first || first->typeCode != kCutType || to - from >= kShortShare * total) continue;
    Point2D middle;
    if (!engine::pointAtDistanceOnList(*outline, 0.5f * (from + to), &middle)) continue;
    bool crossed = false;
    for (const engine::Loop* l = loops; l && !crossed; l = l->next)
      crossed = onList(middle, l->items, kTolerance);
    if (crossed) continue;
    bool alongTear = false;
    for (const engine::Chain* c = design->tearChains; c && !alongTear; c = c->next)
      alongTear = c->items && c->items->typeCode == kTearType && onList(a, c->items, kOnOutline) &&
                  onList(b, c->items, kOnOutline);
    if (!alongTear) continue;
    for (Item* i = first; i; i = i->next) {
      i->typeCode = kBridgeType;
      if (i == last) break;
    }
  }
}

// An item of a fold line replaces the outline stretch it covers when its start, end and middle all
// lie on the outline within tolerance. With crossing set, an item with only one end on the outline
// is first cut back to a crossing and tried again, and items along tear chains of type 0 are left
// out.
void followFoldLines(const SceneDesign* design, bool crossing, Item** outline) {
  if (!design || !outline || !*outline) return;
  engine::BoundingBox box;
  engine::itemListBox(*outline, &box);
  box.xmin -= kTolerance;
  box.ymin -= kTolerance;
  box.xmax += kTolerance;
  box.ymax += kTolerance;
  const bool closed =
      engine::hypotLength(engine::itemListStart(*outline) - engine::itemListEnd(*outline)) <= kTolerance;

  Item* tearItems = nullptr;
  if (crossing)
    for (const engine::Chain* c = design->tearChains; c; c = c->next)
      if (c->items && c->items->typeCode == 0)
        engine::appendItemChain(engine::copyItemList(c->items), &tearItems);

  for (const Fold* f = design->folds; f; f = f->nextFold) {
    // The box spans the fold's two end points only and serves as a quick rejection before the
    // distance tests.
    const engine::BoundingBox ends{std::min(f->start.x, f->end.x), std::max(f->start.x, f->end.x),
                                   std::min(f->start.y, f->end.y), std::max(f->start.y, f->end.y)};
    if (!f->lineItems || !boxesMeet(ends, box)) continue;
    bool lastApplied = false;
    for (const Item* it = f->lineItems; it; it = it->next) {
      // Reset for each item, so after the loop it speaks for the last item of the fold line alone.
      lastApplied = false;
      if (!isPath(it)) continue;
      if (tearItems && onList(midOf(*it), tearItems, kNearTear)) continue;
      Item* work = engine::copyItem(it);
      for (;;) {
        const bool startOn = onList(engine::pathStart(*work), *outline, kTolerance);
        const bool endOn = onList(engine::pathEnd(*work), *outline, kTolerance);
        // After a cut both ends are tested afresh. The new end is a crossing with the outline, so
        // the item can now pass the test below.
        if (startOn != endOn && crossing && cutAtCrossing(*outline, startOn, &work)) continue;
        if (startOn && endOn && onList(midOf(*work), *outline, kTolerance)) {
          const bool reversed = turnToRunWith(*work, outline);
          replaceStretch(closed, work, outline);
          work = nullptr;
          // Turning back restores the outline's direction, and the item just put in is reversed
          // with it.
          if (reversed) engine::reverseItemChain(outline);
          lastApplied = true;
        }
        break;
      }
      engine::freeItem(&work);
    }
    // If the last item went in and the whole fold line begins and ends on the outline, the outline
    // is left running like the fold's first item. Unlike the turn inside the loop, this one is
    // kept, so the last such fold decides the final direction.
    if (!lastApplied) continue;
    const Item* firstItem = f->lineItems;
    if (onList(engine::pathStart(*firstItem), *outline, kTolerance) &&
        onList(engine::itemListEnd(f->lineItems), *outline, kTolerance))
      (void)turnToRunWith(*firstItem, outline);
  }
  engine::freeItemList(&tearItems);
}

int copyFaceMatesToPiece(const SceneDesign* source, const Face* sourceFace, SceneDesign* piece, Face* face) {
  if (!source || !sourceFace || !piece || !face || !face->outline) return 0;
  int copied = 0;
  for (const Mate* m = source->mates; m; m = m->nextInDesign) {
    // Mates tied to a fold and named mates are passed over; only plain ones of this face are
    // considered.
    if (m->face != sourceFace || m->foldRef || m->boundFold || m->name[0] != '\0') continue;
    engine::ItemListPtr clipped = engine::copyItemListPtr(m->items);
    if (clipped) engine::splitListByRegionSection(face->outline, true, false, 0, true, kTolerance, clipped.head());
    const float kept = engine::itemListLength(clipped.get());
    clipped.reset();
    // The clipped copy serves only for measuring. A mate that loses more than the tolerance to the
    // outline is skipped whole, never shortened: one of length 10 with 9 left inside is not
    // copied.
    if (kept < engine::itemListLength(m->items) - kTolerance) continue;
    Mate* copy = copyMate(*m);
    // The copy must not point at the source mate's partners, folds or display data, so these links
    // are cleared before it is entered in the piece and its face.
    copy->partner = nullptr;
    copy->partnerDesign = nullptr;
    copy->partnerFlag = 0;
    copy->otherDesign = nullptr;
    copy->partnerSlots.fill(nullptr);
    copy->partnerNumbers.fill(0);
    copy->slotRefs.fill(nullptr);
    copy->slotCount = 0;
    copy->foldGroupLinks.fill(nullptr);
    copy->driven.fill(nullptr);
    copy->tessellation.fill(nullptr);
    copy->displayBuffers.fill(nullptr);
    copy->displaySizes.fill(0);
    copy->foldEntry = nullptr;
    copy->mateFold = nullptr;
    copy->design = piece;
    copy->face = face;
    appendMate(piece, copy);
    addMateToFace(face, copy);
    ++copied;
  }
  return copied;
}

// A line name must be found near the point even when text is given; otherwise the fold keeps its
// old name and the result is false. Text then replaces prefix and label altogether; without it,
// prefix "P" and label "12" give "P12".
bool nameFoldAtPoint(engine::EngineContext* workspace, Point2D point, const char* prefix, const char* text,
                     Fold* fold) {
  if (!workspace || !fold) return false;
  std::string label;
  if (nameOfLineNear(workspace, engine::identityTransform(), point, &label) <= 0) return false;
  // The new name is built before the old one is freed, so text may point at the fold's own name.
  const std::string name = text ? std::string(text) : std::string(prefix ? prefix : "") + label;
  freeBuffer(&fold->name);
  fold->name = copyText(name.c_str());
  return true;
}

}  // namespace fold
