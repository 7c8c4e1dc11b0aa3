// Element lists along folds: turns, detours, stretches.
#include "fold/outlines/fold_side_lists.h"

#include <algorithm>
#include <cmath>

#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_split.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

// As angles, a turn of more than about 53 degrees is sharp, and one of less than about 37 runs on.
constexpr float kSharpTurn = 0.6f;
constexpr float kRunsOn = 0.8f;
constexpr float kOnTheLine = 0.2f;
constexpr int16_t kCutType = 1;

Point2D startTangent(const Item* item) {
  Point2D t;
  (void)engine::itemTangentAt(*item, 0.0f, t);
  return t;
}

Point2D endTangent(const Item* item) {
  Point2D t;
  (void)engine::itemTangentAt(*item, 1.0f, t);
  return t;
}

float angleBetween(Point2D u, Point2D v) {
  const float c = engine::dot(u, v);
  // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos gives no
  // number, so both sides are capped.
  return c >= 1.0f ? 0.0f : std::acos(std::max(-1.0f, c));
}

const Item* lastOf(const Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

float distanceToList(const Item* list, Point2D p) {
  return engine::distanceToList(p, list);
}

bool runsBetween(const Item* list, Point2D start, Point2D end) {
  if (!list) return false;
  // Start is held against start and end against end, so a list that runs along the fold backwards
  // does not count.
  return engine::pointsCoincide(engine::itemStartPointValue(list), start) &&
         engine::pointsCoincide(engine::lineEndPointValue(lastOf(list)), end);
}

// The list's distance along to its point nearest to p.
float alongList(const Item* list, Point2D p) {
  Point2D nearest;
  float along = 0.0f;
  (void)engine::nearestItemInList(list, p, &nearest, &along);
  return along;
}

// *list cut to the part from a to b (a before b along it).
void keepBetween(Item** list, Point2D a, Point2D b) {
  float total = 0.0f;
  for (const Item* item = *list; item; item = item->next) total += engine::asLine(item) ? engine::asLine(item)->geometry.length : 0.0f;
  // b is cut first because that leaves the distances from the list's start, and so a's, as they
  // were. With a length of 10, a at 2 and b at 7, the first cut keeps 0 to 7 and the second 2 to
  // 7.
  if (alongList(*list, b) < total - engine::kPointTolerance) {
    engine::ItemListPtr after = engine::splitListAtPoint(b, list);  // freed here
  }
  if (alongList(*list, a) > engine::kPointTolerance) {
    engine::ItemListPtr rest = engine::splitListAtPoint(a, list);
    // Takes over the part before a and frees it at the end of the block; this has to happen before
    // *list is pointed at the rest.
    engine::ItemListPtr before(*list);
    *list = rest.release();
  }
}

}  // namespace

float chordTurnAngle(const Item* list) {
  if (!list) return 0.0f;
  const Point2D a = engine::itemStartPointValue(list);
  const Point2D b = engine::lineEndPointValue(lastOf(list));
  if (engine::pointsCoincide(a, b)) return 0.0f;
  const Point2D chord = engine::normalized(b - a, 0.0f);
  // Both angles are unsigned, so the two bends of an S add up instead of cancelling. An arc
  // sweeping 60 degrees gives 30 + 30.
  return angleBetween(chord, startTangent(list)) + angleBetween(chord, endTangent(lastOf(list)));
}

void mergeShallowBends(Item* list) {
  for (Item* a = list; a && a->next; a = a->next) {
    Item* b = a->next;
    if (a->typeCode == kCutType || b->typeCode == kCutType) continue;
    const Point2D ta = endTangent(a);
    if (!(engine::dot(ta, startTangent(b)) < kSharpTurn)) continue;
    const Point2D from = engine::lineEndPointValue(a);
    Item* c = b->next;
    for (; c; c = c->next) {
      if (!(engine::dot(ta, startTangent(c)) > kRunsOn)) continue;
      const Point2D off = engine::itemStartPointValue(c) - from;
      const float along = engine::dot(off, ta);
      // c must start ahead of a's end and inside a narrow wedge: 10 ahead and 1 aside gives 0.1
      // and passes, 4 ahead and 1 aside gives 0.25 and does not.
      if (along > 0.0f && std::fabs(engine::cross(off, ta)) / along < kOnTheLine) break;
    }
    if (!c) continue;
    // The detour goes: b runs straight from a's end to c's start.
    Item* detour = b->next;
    // b is linked to c before the freeing starts. When c already follows b, the loop below has
    // nothing to free and only b's geometry changes.
    b->next = c;
    while (detour != c) {
      Item* next = detour->next;
      // Unlinked first, because the owning pointer frees a whole list and would take c and what
      // follows along.
      detour->next = nullptr;
      engine::ItemListPtr gone(detour);
      detour = next;
    }
    if (engine::LineItem* line = engine::asLine(b))
      (void)engine::segmentFromPoints(from, engine::itemStartPointValue(c), &line->geometry);
  }
}

void alignFoldSideLists(const Fold* fold, Item** first, Item** second) {
  if (!fold || !first || !second || !*first || !*second) return;
  const bool firstRuns = runsBetween(*first, fold->start, fold->end);
  const bool secondRuns = runsBetween(*second, fold->start, fold->end);
  // With both lists or neither spanning the fold, there is no longer side to cut down to the
  // other.
  if (firstRuns == secondRuns) return;
  Item** runner = firstRuns ? first : second;
  const Item* other = firstRuns ? *second : *first;
  const Item* from = nullptr;
  const Item* to = nullptr;
  for (const Item* item = other; item; item = item->next) {
    if (!from && distanceToList(*runner, engine::itemStartPointValue(item)) < engine::kPointTolerance) from = item;
    if (distanceToList(*runner, engine::lineEndPointValue(item)) < engine::kPointTolerance) to = item;
  }
  if (!from || !to) return;
  Point2D a = engine::itemStartPointValue(from), b = engine::lineEndPointValue(to);
  // The other list may run the opposite way. If its points lie at 8 and 3 along the runner, they
  // are swapped, since keepBetween needs the nearer one first.
  if (alongList(*runner, a) > alongList(*runner, b)) std::swap(a, b);
  keepBetween(runner, a, b);
}

engine::ItemListPtr foldElementsBetween(const Item* elements, Point2D a, Point2D b) {
  // The cuts are made on a copy, so the elements passed in stay whole; the caller owns the result,
  // which is empty when there was nothing to copy.
  Item* copy = engine::copyItemList(elements);
  if (!copy) return engine::ItemListPtr();
  if (alongList(copy, a) > alongList(copy, b)) std::swap(a, b);
  keepBetween(&copy, a, b);
  return engine::ItemListPtr(copy);
}

}  // namespace fold
