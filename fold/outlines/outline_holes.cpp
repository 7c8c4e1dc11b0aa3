/*
 * Reduces a face outline to one closed ring and the holes inside it. Spur removal edits the
 * caller's list in place, while the loop search runs on a copy, so the caller's items stay
 * untouched until an outer loop has been chosen. The slot is then refilled with the winner's
 * items, and the other loops are returned as holes or freed. The containment test can go on
 * reading the winner's items after that, because they change owner without being freed.
 */
#include "fold/outlines/outline_holes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"

namespace fold {

using engine::kPointTolerance;

namespace {

constexpr int kLoopMode = 7;

// Compares x and y separately, so the accepted region is a square: points one tolerance apart on
// both axes still match.
bool near(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// Whether b runs straight back over a.
bool runsBack(const engine::Item& a, const engine::Item& b) {
  engine::Point2D as{}, ae{}, bs{}, be{};
  if (!engine::itemEndPoints(&a, &as, &ae) || !engine::itemEndPoints(&b, &bs, &be)) return false;
  if (!near(as, be) || !near(ae, bs)) return false;
  // Swapped ends also fit a line and an arc that enclose an area between them; the midpoints tell
  // such a pair from a true retrace.
  engine::Point2D am{}, bm{};
  engine::itemMidpoint(a, am);
  engine::itemMidpoint(b, bm);
  return near(am, bm);
}

// A hole lies inside the outline when none of its items' midpoints lies
// outside it (a loop that only touches the outline from outside does not).
bool liesInside(const engine::Item* hole, const engine::Item* outline) {
  // Without this check an empty loop would pass, since it has no midpoint to fail on.
  if (!hole) return false;
  for (const engine::Item* i = hole; i; i = i->next) {
    engine::Point2D m{};
    engine::itemMidpoint(*i, m);
    if (engine::classifyPointInList(m, outline, kPointTolerance) == 2) return false;
  }
  return true;
}

}  // namespace

// For out A, out B, back B, back A, the outer pair goes first, then the inner one: two pairs are
// counted and the list ends null.
int removeListSpurs(engine::Item** list, engine::Item** spurs) {
  std::vector<engine::Item*> ring;
  for (engine::Item* i = *list; i; i = i->next) ring.push_back(i);
  int removed = 0;
  bool changed = true;
  while (changed && ring.size() >= 2) {
    changed = false;
    for (size_t k = 0; k < ring.size() && !changed; ++k) {
      for (size_t m = k + 1; m < ring.size(); ++m) {
        if (!runsBack(*ring[k], *ring[m])) continue;
        // The last and the first item: the last is run first.
        const bool wraps = k == 0 && m == ring.size() - 1 && m > 1;
        engine::Item* first = wraps ? ring[m] : ring[k];
        engine::Item* second = wraps ? ring[k] : ring[m];
        // The higher index goes first; erasing k beforehand would shift m by one.
        ring.erase(ring.begin() + long(m));
        ring.erase(ring.begin() + long(k));
        first->next = nullptr;
        second->next = nullptr;
        if (spurs) {
          engine::appendItem(spurs, first);
        } else {
          engine::freeItem(&first);
        }
        engine::freeItem(&second);
        ++removed;
        changed = true;
        break;
      }
    }
  }
  *list = nullptr;
  engine::Item** tail = list;
  for (engine::Item* i : ring) {
    *tail = i;
    tail = &i->next;
  }
  *tail = nullptr;
  return removed;
}

engine::Loop* cleanOutlineWithCaliper(float caliper, engine::Item** outline) {
  (void)caliper;
  removeListSpurs(outline, nullptr);
  if (!*outline) return nullptr;
  engine::Item* work = engine::copyItemList(*outline);
  engine::LoopSearch search;
  engine::findLoops(kLoopMode, kPointTolerance, &work, &search);
  engine::freeItemList(&search.gapLines);
  engine::freeItemList(&work);
  engine::Loop* outer = nullptr;
  double outerArea = 0.0;
  for (engine::Loop* l = search.loops; l; l = l->next) {
    if (l->kind != engine::kLoopOuter) continue;
    // The sign depends on the direction of travel, so magnitudes are compared; on a tie the
    // earlier loop stays.
    const double a = std::fabs(engine::itemListSignedArea(l->items));
    if (!outer || a > outerArea) {
      outer = l;
      outerArea = a;
    }
  }
  if (!outer) {
    engine::freeLoopList(&search.loops);
    return nullptr;
  }
  const engine::Item* outerItems = outer->items;  // moves into the slot below
  engine::Loop* holes = nullptr;
  for (engine::Loop* l = search.loops; l;) {
    // The loop is freed or moved to another list below, so its successor has to be read first.
    engine::Loop* next = l->next;
    l->next = nullptr;
    if (l == outer) {
      engine::freeItemList(outline);
      *outline = l->items;
      // The items now belong to the outline slot; the loop must let go of them before it is freed.
      l->items = nullptr;
      engine::freeLoop(&l);
    } else if (l->kind == engine::kLoopHole && liesInside(l->items, outerItems)) {
      engine::appendLoop(l, &holes);
    } else {
      engine::freeLoopAndContents(&l);
    }
    l = next;
  }
  return holes;
}

}  // namespace fold
