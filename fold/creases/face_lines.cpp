/*
 * Turns the loose lines of a flat design into closed outlines, loops and section trees, and edits
 * the item lists these are made of. For a section, buildFaceLineTree scans, filters and splits the
 * lines, and faceLineLoops copies them out of that tree and finds their loops; buildFaceOutline
 * does the like for one face's list, closing gaps first and folding touching holes into the outer
 * loop. Lists are singly linked and owned by whoever holds the head, so functions that take a
 * pointer to the head may replace or free what it points to. A negative radius marks a straight
 * segment throughout.
 */
#include "fold/creases/face_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

using engine::kPointTolerance;

namespace {

// The gap widths buildFaceOutline tries in turn; the wider one comes into play only when the
// narrower one yields no loop.
constexpr float kFirstGap = 0.025f;
constexpr float kSecondGap = 0.1f;
constexpr int kFaceLoopMode = 7;
constexpr int kMaxFaceLoops = 101;
constexpr int16_t kConstructionLineType = 99;
constexpr int16_t kCutLineType = 1;

engine::LineItem* lineOf(engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}

// The loops of a copy of the list with gaps up to `gap` closed (outer
// loops counterclockwise, holes clockwise).
engine::Loop* findFaceLoops(const engine::Item* outline, float gap) {
  // Closing gaps moves item ends and the construction lines are deleted, so the search runs on a
  // copy. The caller's list stays as it was for a second try with a wider gap.
  engine::ItemListPtr work = engine::copyItemListPtr(outline);
  engine::deleteLinesOfType(kConstructionLineType, work.head());
  closeListGaps(work.get(), gap);  // what stays open the loop finder may still bridge
  engine::LoopSearch search;
  engine::findLoops(kFaceLoopMode, kPointTolerance, work.head(), &search);
  engine::freeItemList(&search.gapLines);
  work.reset();
  return search.loops;
}

// Unlinks the loop from the list and frees it with its items.
void dropLoop(engine::Loop** head, engine::Loop* loop) {
  for (engine::Loop** slot = head; *slot; slot = &(*slot)->next)
    if (*slot == loop) {
      *slot = loop->next;
      // Detached from its successors before it is freed, so that the loop handed over stands
      // alone.
      loop->next = nullptr;
      engine::freeLoopAndContents(&loop);
      return;
    }
}

// While more than kMaxFaceLoops loops remain, drops every loop whose area
// is at most 1.3 times the smallest.
void dropSmallestLoops(engine::Loop** head) {
  // The smallest loop itself meets the limit, so each pass drops at least one loop and the
  // repetition ends. With 102 loops of areas 2, 2.5, 3 and larger, the limit is 2.6: the first two
  // go, 100 remain and no second pass is made.
  while (engine::countLoops(*head) > kMaxFaceLoops) {
    double smallest = 1e30;
    for (engine::Loop* l = *head; l; l = l->next)
      smallest = std::min(smallest, std::fabs(engine::itemListSignedArea(l->items)));
    for (engine::Loop* l = *head; l;) {
      engine::Loop* next = l->next;
      if (std::fabs(engine::itemListSignedArea(l->items)) <= 1.3 * smallest) dropLoop(head, l);
      l = next;
    }
  }
}

// Width plus height of the box around the items: a box of 3 by 4 gives 7. Unlike an area, this
// stays above zero for a long, flat loop.
float boxSpan(const engine::Item* items) {
  engine::BoundingBox box;
  engine::itemListBox(items, &box);
  return (box.xmax - box.xmin) + (box.ymax - box.ymin);
}

// Keeps the largest loop (by box width plus height; any within 0.9999 of
// it stays too).
void keepLargestLoops(engine::Loop** head) {
  float largest = 0.0f;
  for (engine::Loop* l = *head; l; l = l->next) largest = std::max(largest, boxSpan(l->items));
  for (engine::Loop* l = *head; l;) {
    // Read before dropLoop may free the loop. With a largest span of 100, loops from 99.99 up
    // survive.
    engine::Loop* next = l->next;
    if (boxSpan(l->items) < 0.9999f * largest) dropLoop(head, l);
    l = next;
  }
}

// Rotates the closed list to start at the point, which lies within the
// tolerance of one of its items (split there when it lies inside it); the
// construction lines are dropped first. False when no item passes there.
bool rotateLoopTo(engine::Item** list, engine::Point2D at) {
  engine::deleteLinesOfType(kConstructionLineType, list);
  engine::Item* before = nullptr;
  // The first item that passes within the tolerance decides; before trails one item behind,
  // because the list has to be cut just ahead of the new first item.
  for (engine::Item* item = *list; item; before = item, item = item->next) {
    engine::LineItem* line = lineOf(item);
    if (!line) continue;
    engine::Point2D near{};
    float along = 0.0f, d = 0.0f;
    engine::nearestPointOnItem(at, *line, &near, &along, &d);
    if (d > kPointTolerance) continue;
    engine::Item* first = item;
    // At an item's end the loop starts with the next item. When that item is the last one there is
    // no next, and the closed list already starts at the point, which the null test further down
    // catches.
    if (engine::hypotLength(near - line->geometry.end) <= kPointTolerance) {
      before = item;
      first = item->next;
    } else if (engine::hypotLength(near - line->geometry.start) > kPointTolerance) {
      // The point lies inside the item: its second part starts the loop.
      auto* rest = static_cast<engine::LineItem*>(engine::copyItem(line));
      // The copy loses its first part and the original its last, so the two meet at near, the
      // point on the item itself, and not at the given point, which may lie a little off it.
      engine::moveItemEnd(engine::kMoveStart, near, *rest);
      engine::moveItemEnd(engine::kMoveEnd, near, *line);
      rest->next = line->next;
      line->next = rest;
      before = line;
      first = rest;
    }
    if (!first || first == *list) return true;
    // The list is turned by tying its last item to the old head and cutting it after before: A B C
    // D turned to C becomes C D A B.
    engine::Item* last = first;
    while (last->next) last = last->next;
    last->next = *list;
    before->next = nullptr;
    *list = first;
    return true;
  }
  return false;
}

// The point where an outer loop ends (its last item's end).
bool loopEnd(const engine::Item* items, engine::Point2D* at) {
  // Construction lines are not skipped here, only items of a kind other than Line. A list without
  // a line has no end and gives false.
  const engine::Item* last = nullptr;
  for (const engine::Item* i = items; i; i = i->next)
    if (i->kind == engine::ItemKind::Line) last = i;
  if (!last) return false;
  *at = static_cast<const engine::LineItem*>(last)->geometry.end;
  return true;
}

// Whether the hole passes within the tolerance of the point at an item
// that is not a construction line.
bool holeTouches(const engine::Item* hole, engine::Point2D at) {
  for (const engine::Item* i = hole; i; i = i->next)
    if (i->kind == engine::ItemKind::Line && i->typeCode != kConstructionLineType &&
        engine::distanceToItem(at, *i) <= kPointTolerance)
      return true;
  return false;
}

// Each hole that touches the end point of an outer loop is taken into
// that loop: turned to start at the point and appended to its items.
void joinTouchingHoles(engine::Loop** head) {
  for (engine::Loop* outer = *head; outer; outer = outer->next) {
    if (outer->kind != engine::kLoopOuter) continue;
    engine::Point2D end{};
    // Taken once for all holes of this loop: a hole appended below is closed and turned to start
    // here, so it also ends here, and the loop's end does not move.
    if (!loopEnd(outer->items, &end)) continue;
    for (engine::Loop* hole = *head; hole;) {
      engine::Loop* next = hole->next;
      if (hole->kind == engine::kLoopHole && holeTouches(hole->items, end)) {
        // The items are taken out of the hole before anything else, so that dropLoop later frees
        // an empty loop and not the items that by then belong to the outer one.
        engine::releaseItemTree(&hole->tree);
        engine::Item* items = hole->items;
        hole->items = nullptr;
        if (rotateLoopTo(&items, end)) {
          engine::releaseItemTree(&outer->tree);
          engine::appendItemChain(items, &outer->items);
          dropLoop(head, hole);
        } else {
          // No item passes at the point after all; the hole gets its items back, by now without
          // construction lines, and stays a loop of its own.
          hole->items = items;
        }
      }
      hole = next;
    }
  }
}

// Signed area of the face's outline by its item chords.
float outlineArea(const Face* face) {
  // Sum of cross products over the chords, halved; positive for a counterclockwise outline. The
  // unit square from (0,0) gives 0 + 1 + 1 + 0 = 2 and so area 1. Bulges of arcs are not counted.
  float area = 0.0f;
  for (engine::Item* item = face->outline; item; item = item->next)
    if (const engine::LineItem* line = lineOf(item)) {
      const engine::Point2D& p = line->geometry.start;
      const engine::Point2D& q = line->geometry.end;
      area += p.x * q.y - q.x * p.y;
    }
  return area / 2.0f;
}

}  // namespace

// Treats the lines as a ring, so the last one is also checked against the first. Returns 1 when at
// least one gap wider than the tolerance was left open, else 0; a list with a single line is not
// examined and gives 0.
int closeListGaps(engine::Item* items, float tolerance) {
  std::vector<engine::LineItem*> lines;
  for (engine::Item* item = items; item; item = item->next)
    if (engine::LineItem* line = lineOf(item)) lines.push_back(line);
  const size_t n = lines.size();
  int open = 0;
  for (size_t i = 0; n > 1 && i < n; ++i) {
    engine::LineItem* a = lines[i];
    engine::LineItem* b = lines[(i + 1) % n];
    const engine::Point2D p = a->geometry.end;
    const engine::Point2D q = b->geometry.start;
    // Ends this close, on both axes, count as joined and are left where they are.
    if (std::fabs(p.x - q.x) < kPointTolerance && std::fabs(p.y - q.y) < kPointTolerance) continue;
    if (engine::hypotLength(p - q) > tolerance) {
      open = 1;
      continue;
    }
    // The shorter of the two items is stretched to the other's end and the longer one keeps its
    // geometry; at equal length the first one moves.
    if (a->geometry.length <= b->geometry.length)
      engine::moveItemEnd(engine::kMoveEnd, q, *a);
    else
      engine::moveItemEnd(engine::kMoveStart, p, *b);
  }
  return open;
}

// Replaces the list in the slot with one joined outline, which the caller then owns. The old list
// is freed even when no outline is found; in that case the fold fault "faceout" is raised.
void buildFaceOutline(engine::Item** slot, bool largestOnly) {
  engine::Loop* loops = findFaceLoops(*slot, kFirstGap);
  if (!loops) loops = findFaceLoops(*slot, kSecondGap);
  dropSmallestLoops(&loops);
  engine::ItemListPtr joined;
  if (loops) {
    // Runs before holes are joined, so that with largestOnly a hole with a smaller box is gone and
    // cannot be taken into the outline.
    if (largestOnly) keepLargestLoops(&loops);
    joinTouchingHoles(&loops);
    for (engine::Loop* l = loops; l; l = l->next) engine::releaseItemTree(&l->tree);
    joined = engine::collectLoopItems(&loops);
  }
  engine::freeItemList(slot);
  foldCheck(!joined, "faceout");
  mergeContinuingPairs(0.0f, joined.get(), false);
  *slot = joined.release();
}

// Works from each item to its successor and does not close the last item back to the first. Pairs
// in which either item is not a line are left alone.
void bridgeItemGaps(engine::Item* items) {
  for (engine::Item* item = items; item && item->next; item = item->next) {
    engine::LineItem* a = lineOf(item);
    engine::LineItem* b = lineOf(item->next);
    if (!a || !b) continue;
    engine::Point2D from = a->geometry.end;
    engine::Point2D to = b->geometry.start;
    if (std::fabs(from.x - to.x) <= kPointTolerance && std::fabs(from.y - to.y) <= kPointTolerance) continue;
    // Looks for a shorter way across than from end to start. If a ends at (0,0) and b runs down
    // from (0.2,3) past y = 0, the gap is about 3.007 but b is only 0.2 away, so b is cut to start
    // at (0.2,0) and the bridge is 0.2 long.
    float reference = engine::hypotLength(from - to);
    engine::Point2D onB{};
    float along = 0.0f;
    float d = 0.0f;
    engine::nearestPointOnItem(from, *b, &onB, &along, &d);
    if (d < reference / 2.0f) {
      to = onB;
      reference = d;
    }
    engine::Point2D onA{};
    // The same test from the other side, against the distance already gained: the end of a moves
    // back only if that halves the bridge once more.
    engine::nearestPointOnItem(to, *a, &onA, &along, &d);
    if (d < reference / 2.0f) from = onA;
    engine::moveItemEnd(engine::kMoveEnd, from, *a);
    engine::moveItemEnd(engine::kMoveStart, to, *b);
    auto* bridge = static_cast<engine::LineItem*>(engine::copyItem(a));
    // The copy of a supplies the item's other attributes; the geometry is replaced by a straight
    // segment, marked by radius -1.
    bridge->geometry = engine::SegmentGeom{engine::hypotLength(from - to), -1.0f, from, to, {}, 0.0f};
    bridge->typeCode = a->typeCode == kCutLineType && b->typeCode == kCutLineType ? kCutBridgeLineType
                                                                                  : kLineBridgeLineType;
    bridge->next = b;
    a->next = bridge;
    // Steps onto the bridge, so the loop's advance lands on b and the new joints are not examined.
    item = bridge;
  }
}

// The slot is the link that points to the current loop. It moves on only past a loop that stays,
// so that after a removal the successor is tested too, and a removed first loop updates the
// caller's head.
void dropEmptyLoops(engine::Loop** slot) {
  while (*slot) {
    engine::Loop* loop = *slot;
    if (loop->items) {
      slot = &loop->next;
      continue;
    }
    *slot = loop->next;
    engine::freeLoop(&loop);
  }
}

// Finds runs of items that leave the end of an item and come back to it, and takes them out of the
// list. Runs enclosing next to nothing are freed; others are returned as loops, owned by the
// caller, if keepLoops is set, and otherwise stay in the list. The result is null when no loop was
// taken out.
engine::Loop* cutPinchedLoops(engine::Item** items, bool keep99, bool keepLoops) {
  constexpr float kReturnDistance = 0.035f;
  constexpr float kLengthPassed = 0.2f;
  constexpr float kContinuing = 0.92f;
  constexpr float kAreaShare = 0.01f;
  std::vector<engine::Item*> list;
  for (engine::Item* i = *items; i; i = i->next) list.push_back(i);
  auto lengthOf = [](const engine::Item* i) {
    const engine::LineItem* l = engine::asLine(i);
    return l ? l->geometry.length : 0.0f;
  };
  auto tangent = [](const engine::Item* i, float t) {
    engine::Point2D d{};
    engine::itemTangentAt(*i, t, d);
    return d;
  };
  engine::Loop* result = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::LineItem* a = engine::asLine(list[i]);
    if (!a) continue;
    // Zero can stand for "no return found", because a run starts at index i + 1 or later.
    size_t back = 0;
    float passed = 0.0f;
    for (size_t j = i + 1; j < list.size(); ++j) {
      passed += lengthOf(list[j]);
      const engine::LineItem* b = engine::asLine(list[j]);
      // Only a return after more than 0.2 of travel counts, or short items next to the joint would
      // pass for a loop. The scan does not stop at the first return, so the last one wins and the
      // run is as long as possible.
      if (b && passed > kLengthPassed &&
          engine::hypotLength(b->geometry.end - a->geometry.end) <= kReturnDistance)
        back = j;
    }
    if (!back) continue;
    if (!keep99 && list[back]->typeCode == kConstructionLineType) continue;
    // Without the run, the item before it must lead on into the item after it: a dot product above
    // 0.92 allows a bend of about 23 degrees. A run that reaches the end of the list has no
    // follower and skips the test.
    if (back + 1 < list.size()) {
      const engine::Point2D u = tangent(list[i], 1.0f);
      const engine::Point2D v = tangent(list[back + 1], 0.0f);
      if (dot(u, v) <= kContinuing) continue;
    }
    float length = 0.0f;
    double area = 0.0;
    for (size_t k = i + 1; k <= back; ++k) {
      length += lengthOf(list[k]);
      if (const engine::LineItem* l = engine::asLine(list[k]))
        area += double(l->geometry.start.x) * l->geometry.end.y - double(l->geometry.end.x) * l->geometry.start.y;
    }
    // Compares the enclosed area with the run's length. Going 10 out and 10 back at 0.01 apart
    // encloses 0.1 against a limit of about 0.2, so it is a sliver; a square of side 5 has 25
    // against 0.2 and is not.
    const bool sliver = std::fabs(area / 2.0) < kAreaShare * length;
    if (!sliver && !keepLoops) {
      i = back;  // they stay; the scan goes on after them
      continue;
    }
    engine::Item* run = nullptr;
    engine::Item** tail = &run;
    for (size_t k = i + 1; k <= back; ++k) {
      *tail = list[k];
      tail = &list[k]->next;
    }
    *tail = nullptr;
    // The run is gone from the vector while i stays, so the next item examined is the one that
    // followed the run.
    list.erase(list.begin() + long(i + 1), list.begin() + long(back + 1));
    if (sliver) {
      engine::freeItemList(&run);
    } else {
      engine::Loop* loop = engine::newLoop();
      loop->items = run;
      engine::appendLoop(loop, &result);
    }
  }
  *items = nullptr;
  // The links between the remaining items still follow the old order, so the list is strung
  // together again from the vector.
  engine::Item** tail = items;
  for (engine::Item* i : list) {
    *tail = i;
    tail = &i->next;
  }
  *tail = nullptr;
  return result;
}

namespace {

engine::Point2D midpointOf(const engine::LineItem& line) {
  engine::Point2D m = line.geometry.start;
  engine::pointAtDistanceOnSegment(line.geometry, line.geometry.length / 2.0f, m);
  return m;
}

// A zero tangent is handed back as it is instead of being divided by its length; in a dot product
// it gives 0 and so never counts as parallel.
engine::Point2D unitTangentAt(const engine::Item& item, engine::Point2D at) {
  engine::Point2D t{};
  engine::itemTangentAtPoint(item, at, t);
  const float n = engine::hypotLength(t);
  return n > 0.0f ? engine::Point2D{t.x / n, t.y / n} : t;
}

// The item of the list nearest the point, and its distance.
const engine::Item* nearestItem(const engine::Item* list, engine::Point2D p, float* best) {
  // Of equally near items the first is kept. A list without lines gives null and leaves the
  // distance at 1e30, beyond every limit the callers test.
  const engine::Item* found = nullptr;
  *best = 1e30f;
  for (const engine::Item* i = list; i; i = i->next) {
    if (!engine::asLine(i)) continue;
    engine::Point2D foot{};
    float along = 0.0f;
    float d = 0.0f;
    engine::nearestPointOnItem(p, *i, &foot, &along, &d);
    if (d < *best) {
      *best = d;
      found = i;
    }
  }
  return found;
}

}  // namespace

bool dropLinesAlongOutline(const SceneDesign* design, const engine::Item* outline, engine::Item** slot) {
  constexpr float kThickCaliper = 6.5f;
  constexpr float kParallel = 0.99f;
  // The reach grows with the caliper up to 6.5 and is constant from there: 0.4 at caliper 3, 0.75
  // at 6.5 and above. The two branches meet at 6.5, so there is no jump.
  const float limit = design->caliper > kThickCaliper ? 0.75f : 0.1f * design->caliper + 0.1f;
  bool removed = false;
  while (*slot) {
    engine::Item* item = *slot;
    const engine::LineItem* line = engine::asLine(item);
    bool drop = false;
    if (line) {
      // The midpoint alone stands for the line. One that crosses the outline there has distance 0
      // but is kept, since its direction must also agree with the outline's to within about 8
      // degrees, either way round.
      const engine::Point2D m = midpointOf(*line);
      float d = 0.0f;
      if (const engine::Item* near = nearestItem(outline, m, &d); near && d < limit) {
        const engine::Point2D u = unitTangentAt(*item, m);
        const engine::Point2D v = unitTangentAt(*near, m);
        drop = std::fabs(dot(u, v)) > kParallel;
      }
    }
    if (!drop) {
      slot = &item->next;
      continue;
    }
    *slot = item->next;
    engine::freeItem(&item);
    removed = true;
  }
  return removed;
}

// Removes the lines whose midpoint lies on an item of one of the loops, and lets that loop item
// stand for them. Returns whether something was removed.
bool dropItemsOnLoops(engine::Loop* loops, engine::Item** slot) {
  constexpr int16_t kCrease = 2;
  constexpr int16_t kKeptMark = 103;
  bool removed = false;
  while (*slot) {
    engine::Item* item = *slot;
    const engine::LineItem* line = engine::asLine(item);
    engine::Item* on = nullptr;
    if (line) {
      const engine::Point2D m = midpointOf(*line);
      for (engine::Loop* loop = loops; loop && !on; loop = loop->next) {
        // The box, widened by the tolerance, rules out distant loops before their items are
        // measured one by one.
        const engine::BoundingBox box = engine::loopBox(*loop);
        if (m.x < box.xmin - kPointTolerance || m.x > box.xmax + kPointTolerance ||
            m.y < box.ymin - kPointTolerance || m.y > box.ymax + kPointTolerance)
          continue;
        float d = 0.0f;
        const engine::Item* near = nearestItem(loop->items, m, &d);
        if (near && d <= kPointTolerance) on = const_cast<engine::Item*>(near);
      }
    }
    if (!on) {
      slot = &item->next;
      continue;
    }
    // The loop item takes over as a cut line, unless its type is one of the two that must survive.
    if (on->typeCode != kCrease && on->typeCode != kKeptMark) on->typeCode = kCutLineType;
    *slot = item->next;
    engine::freeItem(&item);
    removed = true;
  }
  return removed;
}

// Uses the chains up: their items move into the loops and the chain records are freed, so the
// caller's chain pointer is no longer valid afterwards. An empty chain still gives a loop, unlike
// in copyChainsToLoops.
engine::Loop* moveChainsIntoLoops(engine::Chain* chains, bool withTrees) {
  engine::Loop* first = nullptr;
  engine::Loop** tail = &first;
  while (engine::Chain* chain = chains) {
    chains = chain->next;
    engine::Loop* loop = engine::newLoop();
    loop->items = chain->items;
    // Cleared before freeChain, because the items now belong to the loop.
    chain->items = nullptr;
    if (withTrees && loop->items) {
      engine::Item* items = loop->items;
      // The tree is built through a local head, and loop->items is then filled from the finished
      // tree, so that tree and list refer to the same items.
      engine::buildItemTree(&items, 0, &loop->tree);
      engine::collectItemNodes(loop->tree, &loop->items);
    }
    engine::freeChain(&chain);
    *tail = loop;
    tail = &loop->next;
  }
  return first;
}

// Leaves the chains untouched and merges only in the copies. Chains without items are passed over,
// so there can be fewer loops than chains.
engine::Loop* copyChainsToLoops(const engine::Chain* chains) {
  constexpr float kMergeTolerance = 0.01f;
  engine::Loop* first = nullptr;
  engine::Loop** tail = &first;
  for (const engine::Chain* chain = chains; chain; chain = chain->next) {
    if (!chain->items) continue;
    engine::Loop* loop = engine::newLoop();
    loop->items = engine::copyItemList(chain->items);
    engine::mergeContinuingItems(loop->items, kMergeTolerance, 0);
    *tail = loop;
    tail = &loop->next;
  }
  return first;
}

// Copies the stretch of the list that runs from q to r in list direction. If r lies before q, the
// stretch goes through the end and on from the start, as on a closed outline: with a total length
// of 40, q at 35 and r at 5, it is 35 to 40 followed by 0 to 5. Null for a list without lines.
engine::ItemListPtr sublistBetweenPoints(const engine::Item* items, engine::Point2D q, engine::Point2D r) {
  if (!items) return nullptr;
  // Positions along the list: lengths before each item.
  std::vector<const engine::LineItem*> lines;
  for (const engine::Item* i = items; i; i = i->next)
    if (const engine::LineItem* l = engine::asLine(i)) lines.push_back(l);
  if (lines.empty()) return nullptr;
  float total = 0.0f;
  for (const engine::LineItem* l : lines) total += l->geometry.length;
  auto locate = [&](engine::Point2D p) {
    float best = 1e30f;
    float at = 0.0f;
    float before = 0.0f;
    for (const engine::LineItem* l : lines) {
      engine::Point2D foot{};
      float along = 0.0f;
      float d = 0.0f;
      engine::nearestPointOnItem(p, *l, &foot, &along, &d);
      // Strictly less, so at the joint of a closed list, where the first and last items are
      // equally near, the position comes out as 0 and not as the total.
      if (d < best) {
        best = d;
        at = before + along;
      }
      before += l->geometry.length;
    }
    return at;
  };
  const engine::Point2D end = lines.back()->geometry.end;
  const engine::Point2D start = lines.front()->geometry.start;
  float from = locate(q);
  // The end is tested before the start, so a q at the joint of a closed list counts as the total
  // length. The first stretch is then empty and the copy begins with the first item.
  if (engine::hypotLength(q - end) < kPointTolerance)
    from = total;
  else if (engine::hypotLength(q - start) < kPointTolerance)
    from = 0.0f;
  const float to = locate(r);
  // The pieces of [a, b] along the list, as copies cut at both ends.
  engine::Item* out = nullptr;
  engine::Item** tail = &out;
  auto take = [&](float a, float b) {
    float before = 0.0f;
    for (const engine::LineItem* l : lines) {
      const float s = before;
      const float e = before + l->geometry.length;
      before = e;
      const float lo = std::max(a, s);
      const float hi = std::min(b, e);
      // Skips items outside the stretch, where hi is below lo, and also remnants too short to
      // keep.
      if (hi - lo < kPointTolerance) continue;
      auto* piece = static_cast<engine::LineItem*>(engine::copyItem(l));
      piece->next = nullptr;
      engine::Point2D p = l->geometry.start;
      engine::Point2D pe = l->geometry.end;
      // Both cuts are measured on the untouched item l, so cutting one end of the piece does not
      // shift the other. For an item from 10 to 20 and a stretch from 12 to 17, the piece is cut
      // at 7 and at 2 along the item.
      if (hi < e - kPointTolerance) {
        engine::pointAtDistanceOnSegment(l->geometry, hi - s, pe);
        engine::moveItemEnd(engine::kMoveEnd, pe, *piece);
      }
      if (lo > s + kPointTolerance) {
        engine::pointAtDistanceOnSegment(l->geometry, lo - s, p);
        engine::moveItemEnd(engine::kMoveStart, p, *piece);
      }
      *tail = piece;
      tail = &piece->next;
    }
  };
  if (to >= from) {
    take(from, to);
  } else {
    take(from, total);
    take(0.0f, to);
  }
  return engine::ItemListPtr(out);
}

// Groups the faces that are connected through folds, keeps the group with the greatest area and
// frees the other faces, together with the folds that have no face left. Folds marked vNotch do
// not connect. A design with fewer than two faces, or with one group, is left unchanged.
void keepLargestFaceGroup(SceneDesign* design) {
  std::vector<Face*> faces;
  for (Face* f = design->faces; f; f = f->nextFace) faces.push_back(f);
  if (faces.size() < 2) return;
  auto indexOf = [&](const Face* face) -> int {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i] == face) return static_cast<int>(i);
    return -1;
  };
  std::vector<int> label(faces.size());
  // Every face starts as its own group; each fold between two groups then merges them.
  for (size_t i = 0; i < faces.size(); ++i) label[i] = static_cast<int>(i);
  for (bool changed = true; changed;) {
    changed = false;
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
      const int a = indexOf(fold->face1);
      const int b = indexOf(fold->face2);
      if (a < 0 || b < 0 || fold->vNotch || label[a] == label[b]) continue;
      const int keep = std::min(label[a], label[b]);
      const int gone = std::max(label[a], label[b]);
      // Numbers above the vanished one move down, so the labels stay 0, 1, 2 and so on without
      // holes. From 0 1 2 3, merging the first two gives 0 0 1 2. This is what lets the highest
      // label plus one serve as the group count.
      for (int& l : label) l = l == gone ? keep : (l > gone ? l - 1 : l);
      changed = true;
    }
  }
  int groups = 0;
  for (int l : label) groups = std::max(groups, l + 1);
  if (groups < 2) return;
  std::vector<float> total(size_t(groups), 0.0f);
  for (size_t i = 0; i < faces.size(); ++i) total[size_t(label[i])] += outlineArea(faces[i]);
  int winner = 0;
  for (int g = 1; g < groups; ++g)
    if (total[size_t(g)] > total[size_t(winner)]) winner = g;

  // Expects a face from the design's list, as the label is looked up by its index there; null is
  // not lost.
  auto lost = [&](const Face* face) { return face && label[size_t(indexOf(face))] != winner; };
  for (Fold** slot = &design->folds; *slot;) {
    Fold* fold = *slot;
    // A missing face counts as lost here, so a fold with one lost side and one empty side is freed
    // as well.
    const bool lost1 = !fold->face1 || lost(fold->face1);
    const bool lost2 = !fold->face2 || lost(fold->face2);
    if (lost1 && lost2) {
      *slot = fold->nextFold;
      freeFold(&fold);
      design->foldStack = nullptr;  // rebuilt by the face finder
      continue;
    }
    // A fold at the rim of the winning group stays with one side empty. These pointers are cleared
    // before the faces they point to are freed further down.
    if (lost1) fold->face1 = nullptr;
    if (lost2) fold->face2 = nullptr;
    if (lost(fold->nearFace)) fold->nearFace = nullptr;
    if (lost(fold->farFace)) fold->farFace = nullptr;
    slot = &fold->nextFold;
  }
  if (lost(design->baseFace)) design->baseFace = nullptr;
  // The list is strung together anew from the vector, which keeps the remaining faces in their
  // former order.
  design->faces = nullptr;
  Face** tail = &design->faces;
  for (size_t i = 0; i < faces.size(); ++i) {
    faces[i]->nextFace = nullptr;
    if (label[i] == winner) {
      *tail = faces[i];
      tail = &faces[i]->nextFace;
    } else {
      freeFace(&faces[i]);
    }
  }
  resetFoldOrder(design);
  // Counts the entries that are still set, and so depends on freeFace nulling the pointer it is
  // given.
  design->faceCount = static_cast<int16_t>(std::count_if(faces.begin(), faces.end(), [](Face* f) { return f; }));
}

}  // namespace fold

namespace fold {

namespace {

// A point of the outline at a distance along it, with the outline's unit
// normal there (clamped to the outline's ends).
struct OutlinePlace {
  engine::Point2D at;
  engine::Point2D normal;
};

// Walks the items and takes their lengths off the distance. With items of 10 and 5, a distance of
// 12 is 2 into the second item and 20 is held at its end; a negative distance gives the start of
// the first.
OutlinePlace placeAlong(const engine::Item* outline, float along) {
  OutlinePlace place{};
  const engine::LineItem* last = nullptr;
  for (const engine::Item* i = outline; i; i = i->next) {
    const engine::LineItem* line = engine::asLine(i);
    if (!line) continue;
    last = line;
    if (along <= line->geometry.length || !i->next) break;
    along -= line->geometry.length;
  }
  if (!last) return place;
  const float d = std::clamp(along, 0.0f, last->geometry.length);
  engine::pointAtDistanceOnSegment(last->geometry, d, place.at);
  engine::segmentNormalAt(last->geometry, place.at, place.normal);
  return place;
}

// Where the straight line crosses the segment from a to b (within it);
// false for an arc, parallel lines or no crossing.
bool crossSegment(const engine::LineItem& line, engine::Point2D a, engine::Point2D b, engine::Point2D* at) {
  // Only the position t on a..b is limited. The line itself is treated as endless, so the crossing
  // may lie beyond its ends, and a caller can lengthen the line to it as well as trim it.
  const engine::SegmentGeom& g = line.geometry;
  if (g.radius >= 0.0f) return false;
  const float ux = g.end.x - g.start.x, uy = g.end.y - g.start.y;
  const float vx = b.x - a.x, vy = b.y - a.y;
  const float den = ux * vy - uy * vx;
  if (std::fabs(den) < 1e-9f) return false;
  const float wx = a.x - g.start.x, wy = a.y - g.start.y;
  // For the line (0,0)-(10,0) and the segment (3,-5)-(3,5), den is 100 and t is 50 / 100, which
  // gives the point (3,0).
  const float t = (wx * uy - wy * ux) / den;
  if (t < 0.0f || t > 1.0f) return false;
  *at = engine::Point2D{a.x + t * vx, a.y + t * vy};
  return true;
}

engine::LineItem* straightPiece(const engine::LineItem& like, engine::Point2D p, engine::Point2D q, int16_t type) {
  auto* piece = static_cast<engine::LineItem*>(engine::copyItem(&like));
  piece->next = nullptr;
  piece->geometry = engine::SegmentGeom{engine::hypotLength(p - q), -1.0f, p, q, {}, 0.0f};
  piece->typeCode = type;
  return piece;
}

}  // namespace

// Fills each gap in the list, in place, with a line parallel to the outline and cut lines leading
// to and from it, or with one straight cut line if the outline's first item has pen 3. The
// returned list holds copies of the bridging lines in lineType, owned by the caller; it is null
// unless at least two gaps were bridged, all at one offset.
engine::ItemListPtr bridgeGapsAlongOutline(engine::Item* items, const engine::Item* outline, int16_t lineType) {
  constexpr float kLeastSpan = 1.0f;
  constexpr float kNormalReach = 50.0f;  // half the cutting normal's length
  engine::ItemListPtr pieces;
  int made = 0;
  bool offsetsAgree = true;
  float firstOffset = 0.0f;
  const bool straightOnly = outline && outline->pen == 3;
  for (engine::Item* item = items; item && item->next; item = item->next) {
    engine::LineItem* a = lineOf(item);
    engine::LineItem* b = lineOf(item->next);
    if (!a || !b || !outline) continue;
    engine::Point2D p = a->geometry.end;
    engine::Point2D q = b->geometry.start;
    if (std::fabs(p.x - q.x) <= kPointTolerance && std::fabs(p.y - q.y) <= kPointTolerance) continue;
    std::vector<engine::LineItem*> inserted;
    if (straightOnly) {
      inserted.push_back(straightPiece(*a, p, q, kCutLineType));
      engine::appendItem(pieces.head(), straightPiece(*a, p, q, lineType));
    } else {
      engine::Point2D near{};
      float dp = 0.0f, dq = 0.0f;
      // Here dp and dq are positions along the outline, and near is not used.
      engine::nearestItemInList(outline, p, &near, &dp);
      engine::nearestItemInList(outline, q, &near, &dq);
      OutlinePlace pp = placeAlong(outline, dp);
      OutlinePlace qq = placeAlong(outline, dq);
      // The mean of how far the two gap ends stand off the outline along its normals, with sign:
      // 0.3 and 0.5 give 0.4. It is taken before the places are moved apart, so widening does not
      // change it.
      const float h = ((p.x - pp.at.x) * pp.normal.x + (p.y - pp.at.y) * pp.normal.y +
                       (q.x - qq.at.x) * qq.normal.x + (q.y - qq.at.y) * qq.normal.y) /
                      2.0f;
      // A gap shorter than 1 along the outline is widened equally on both sides: from 10 and 10.4,
      // the push is 0.3 and the places become 9.7 and 10.7. The neighbouring lines are then cut
      // back to the normals there; one that is an arc keeps its end.
      if (dq - dp < kLeastSpan) {
        const float push = (kLeastSpan - (dq - dp)) / 2.0f;
        pp = placeAlong(outline, dp - push);
        qq = placeAlong(outline, dq + push);
        engine::Point2D cut{};
        const engine::Point2D pn{pp.normal.x * kNormalReach, pp.normal.y * kNormalReach};
        const engine::Point2D qn{qq.normal.x * kNormalReach, qq.normal.y * kNormalReach};
        if (crossSegment(*a, pp.at - pn, pp.at + pn, &cut)) {
          engine::moveItemEnd(engine::kMoveEnd, cut, *a);
          p = cut;
        }
        if (crossSegment(*b, qq.at - qn, qq.at + qn, &cut)) {
          engine::moveItemEnd(engine::kMoveStart, cut, *b);
          q = cut;
        }
      }
      const engine::Point2D l{pp.at.x + h * pp.normal.x, pp.at.y + h * pp.normal.y};
      const engine::Point2D m{qq.at.x + h * qq.normal.x, qq.at.y + h * qq.normal.y};
      if (made == 0) firstOffset = h;
      if (std::fabs(h - firstOffset) > kPointTolerance) offsetsAgree = false;
      // One parallel goes into the item list and a copy of it into the result, since an item can
      // be linked in only one list.
      engine::LineItem* parallel = straightPiece(*a, l, m, lineType);
      engine::appendItem(pieces.head(), engine::copyItem(parallel));
      for (engine::LineItem* piece : {straightPiece(*a, p, l, kCutLineType), parallel,
                                      straightPiece(*a, m, q, kCutLineType)}) {
        // A gap end that already lies on the parallel needs no connecting line, and the piece
        // would have no length.
        if (piece->geometry.length < kPointTolerance) {
          engine::Item* dropped = piece;
          engine::freeItem(&dropped);
          continue;
        }
        inserted.push_back(piece);
      }
    }
    ++made;
    // The old successor is remembered, and item moves to the last inserted piece, so the loop goes
    // on with b and does not examine the new joints.
    engine::Item* after = item->next;
    for (engine::LineItem* piece : inserted) {
      item->next = piece;
      item = piece;
    }
    item->next = after;
  }
  // A lone bridge, or bridges at different offsets, give no result, although the item list keeps
  // its new pieces.
  if (made < 2 || !offsetsAgree) pieces.reset();
  return pieces;
}

}  // namespace fold

namespace fold {

namespace {

constexpr float kCreaseReferenceLength = 0.015f;
constexpr float kSnapReach = 0.015f;
constexpr float kSnapLeastLength = 1.0f;
constexpr float kSnapLeastRadius = 4.0f;
constexpr float kFlatArcRadius = 100.0f;
constexpr float kFlatArcLength = 10.0f;
constexpr float kFlatArcEnd = 3.0f;
constexpr float kFullTurn = 6.2831853f;

bool isFoldType(int16_t t) {
  return engine::isFoldableLineType(t);
}

// The line types of the lines that bound faces.
bool boundsFaces(int16_t t, bool cutOnly) {
  // With cutOnly set, only type 1 bounds a face; otherwise the types listed here do, and
  // buildFaceLineTree discards everything else.
  if (cutOnly) return t == 1;
  return (t >= 1 && t <= 6) || t == 8 || t == 9 || t == 15 || t == 100 || t == 108 || t == 109 || t == 205 ||
         t == 206 || t == 223 || t == 224 || (t >= 251 && t <= 256) || t == 261 || (t >= 267 && t <= 270);
}

bool isFullCircle(const engine::SegmentGeom& g) {
  return g.radius > 0.0f && std::fabs(std::fabs(g.sweep) - kFullTurn) < 1e-4f;
}

engine::LineItem* pieceOf(const engine::LineItem& like, const engine::SegmentGeom& g) {
  auto* piece = static_cast<engine::LineItem*>(engine::copyItem(&like));
  piece->next = nullptr;
  piece->geometry = g;
  return piece;
}

engine::Point2D pointAt(const engine::SegmentGeom& g, float d) {
  engine::Point2D p = g.start;
  engine::pointAtDistanceOnSegment(g, d, p);
  return p;
}

// The pieces a long flat crease arc or a full circle is cut into; empty
// when the item stays whole.
std::vector<engine::LineItem*> splitForLoops(const engine::LineItem& item) {
  const engine::SegmentGeom& g = item.geometry;
  std::vector<engine::LineItem*> pieces;
  // A full circle starts and ends at one point. Two halves give it two distinct joints; for length
  // 8 they go through 0, 2, 4 and 4, 6, 8.
  if (isFullCircle(g)) {
    const float l = g.length;
    engine::SegmentGeom a, b;
    engine::arcThroughThreePoints(g.start, pointAt(g, l / 4.0f), pointAt(g, l / 2.0f), a);
    engine::arcThroughThreePoints(pointAt(g, l / 2.0f), pointAt(g, 3.0f * l / 4.0f), g.end, b);
    pieces = {pieceOf(item, a), pieceOf(item, b)};
  } else if ((isFoldType(item.typeCode) || item.typeCode == 108 || item.typeCode == 109) &&
             g.radius > kFlatArcRadius && g.length > kFlatArcLength) {
    // The first and last 3 units become straight and the rest stays an arc: a length of 50 is cut
    // at 3 and 47, with the middle arc drawn through 25. At radius 100, a chord of 3 departs from
    // the arc by about 0.011.
    const engine::Point2D p = pointAt(g, kFlatArcEnd);
    const engine::Point2D q = pointAt(g, g.length - kFlatArcEnd);
    engine::SegmentGeom first, middle, last;
    engine::segmentFromPoints(g.start, p, &first);
    engine::arcThroughThreePoints(p, pointAt(g, g.length / 2.0f), q, middle);
    engine::segmentFromPoints(q, g.end, &last);
    pieces = {pieceOf(item, first), pieceOf(item, middle), pieceOf(item, last)};
  }
  return pieces;
}

// Moves the nearer end of each long cut-side line or gentle arc that ends
// within reach of a crease end onto that end. True when one moved.
bool snapOntoCreaseEnds(engine::Item* items, const engine::Item* creases) {
  bool moved = false;
  for (const engine::Item* c = creases; c; c = c->next) {
    // No null test is needed, because buildFaceLineTree puts nothing but lines into this list.
    const engine::SegmentGeom& cg = engine::asLine(c)->geometry;
    for (const engine::Point2D end : {cg.start, cg.end})
      for (engine::Item* i = items; i; i = i->next) {
        engine::LineItem* l = lineOf(i);
        if (!l || isFoldType(l->typeCode) || l->geometry.length <= kSnapLeastLength) continue;
        // Straight lines have a negative radius and pass; arcs of radius 4 or less are too tight
        // to have an end shifted.
        if (l->geometry.radius >= 0.0f && l->geometry.radius <= kSnapLeastRadius) continue;
        const float ds = engine::hypotLength(l->geometry.start - end);
        const float de = engine::hypotLength(l->geometry.end - end);
        // An end that already sits on the crease end is left out, so that the result tells of real
        // moves only.
        if (std::min(ds, de) > kSnapReach || std::min(ds, de) < 1e-6f) continue;
        engine::moveItemEnd(ds <= de ? engine::kMoveStart : engine::kMoveEnd, end, *l);
        moved = true;
      }
  }
  return moved;
}

}  // namespace

// Returns a tree of copies of the section's face-bounding lines, or null when it has none; callers
// free it with freeItemTree. Curves become arcs, and long flat creases and circles are cut up on
// the way.
engine::ItemTreeNode* buildFaceLineTree(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                        bool cutOnly) {
  engine::ItemScan* scan = nullptr;
  engine::startItemScan(section, nullptr, nullptr, true, engine::identityTransform(), 0, &scan);
  engine::ItemListPtr held;
  engine::Item** tail = held.head();
  engine::ItemListPtr creases;
  while (scan) {
    engine::Item* copy = nullptr;
    engine::nextScanItem(&scan, &copy);
    if (!copy) break;
    copy->next = nullptr;
    const bool path = copy->kind == engine::ItemKind::Line || copy->kind == engine::ItemKind::Bezier;
    if (!path || !boundsFaces(copy->typeCode, cutOnly)) {
      engine::freeItem(&copy);
      continue;
    }
    engine::LineItem* line = lineOf(copy);
    // The crease is noted whole, before it is split, so that lines snap to its true ends and not
    // to the joints made by the split.
    if (line && (isFoldType(line->typeCode) || line->typeCode == 108 || line->typeCode == 109) &&
        line->geometry.length > kCreaseReferenceLength)
      engine::appendItem(creases.head(), engine::copyItem(line));
    std::vector<engine::LineItem*> pieces = line ? splitForLoops(*line) : std::vector<engine::LineItem*>{};
    if (pieces.empty()) {
      *tail = copy;
      tail = &copy->next;
      continue;
    }
    engine::freeItem(&copy);
    for (engine::LineItem* p : pieces) {
      *tail = p;
      tail = &p->next;
    }
  }
  engine::endItemScan(&scan);
  // Has to come before the snapping, which looks at line items only and would pass over a curve.
  engine::approximateBeziers(workspace, held.head());
  if (snapOntoCreaseEnds(held.get(), creases.get())) {
    // Clears out straight items shorter than the tolerance, and only if something was snapped;
    // short arcs stay.
    for (engine::Item** slot = held.head(); *slot;) {
      engine::LineItem* l = lineOf(*slot);
      if (l && l->geometry.radius < 0.0f && l->geometry.length < kPointTolerance) {
        engine::Item* dropped = *slot;
        *slot = dropped->next;
        dropped->next = nullptr;
        engine::freeItem(&dropped);
      } else {
        slot = &(*slot)->next;
      }
    }
  }
  creases.reset();
  engine::ItemTreeNode* tree = nullptr;
  if (held) engine::buildItemTreeIn(workspace, held.head(), 0, &tree);
  return tree;
}

}  // namespace fold

namespace fold {

namespace {

constexpr float kOverlapMargin = engine::kPointTolerance;
// Added to a face section's running number: F1 gets 100, which reads as 1.00, and F2 gets 101.
constexpr int16_t kFaceSectionNumberBase = 99;

// The margin makes boxes that merely touch, or stand apart by no more than the tolerance, count as
// overlapping.
bool overlapsWithin(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin - kOverlapMargin <= b.xmax && b.xmin - kOverlapMargin <= a.xmax && a.ymin - kOverlapMargin <= b.ymax &&
         b.ymin - kOverlapMargin <= a.ymax;
}

std::string trimmedName(const engine::ItemTreeNode* section) {
  std::string name(section->record->name.begin(), section->record->name.end());
  // A name of blanks only becomes empty: nothing is found, and the position found plus one wraps
  // to 0.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// Copies into `to` the entries of `from` that overlap the box: items one by
// one, sub-sections recursively; the face sections ("F<n>") renumbered in
// order as F1, F2, ... at 1.00, 1.01, ...
void copyOverlapping(const engine::ItemTreeNode* from, const engine::BoundingBox& box, engine::ItemTreeNode* to) {
  // Counted anew at each level, since the recursion has its own counter.
  int faces = 0;
  engine::forEachEntry(from, [&](const engine::SectionEntry& entry) {
    if (entry.item) {
      engine::BoundingBox b;
      engine::itemBox(entry.item, &b);
      if (!overlapsWithin(b, box)) return;
      engine::Item* copy = engine::copyItem(entry.item);
      copy->next = nullptr;
      engine::ItemTreeNode* at = nullptr;
      engine::addItemToSection(copy, to, &at);
      return;
    }
    if (!entry.section->record || !overlapsWithin(entry.section->box, box)) return;
    engine::ItemTreeNode* child = engine::newNamedSectionNode("");
    copyOverlapping(entry.section, box, child);
    std::string name = trimmedName(entry.section);
    int16_t number = entry.number();
    int n = 0;
    char rest = 0;
    // The extra character in the pattern makes sure nothing follows the number: "F12" reads one
    // value and matches, "F12A" reads two and keeps its name. If F1 and F3 overlap the box, they
    // come out as F1 and F2.
    if (std::sscanf(name.c_str(), "F%d%c", &n, &rest) == 1) {
      ++faces;
      name = "F" + std::to_string(faces);
      number = static_cast<int16_t>(faces + kFaceSectionNumberBase);
    }
    engine::defineSection(child, name.c_str(), number, to);
  });
}

}  // namespace

// The top section is copied without being tested against the box itself, so the result can be an
// empty section. It is null only for a null section, and the caller owns it.
engine::ItemTreeNode* copyOverlappingSections(const engine::ItemTreeNode* section, const engine::BoundingBox& box) {
  if (!section) return nullptr;
  engine::ItemTreeNode* copy = engine::newNamedSectionNode(section->record ? trimmedName(section).c_str() : "");
  copyOverlapping(section, box, copy);
  return copy;
}

// Returns the loops of the section's face-bounding lines, owned by the caller, or null when there
// are no such lines. Unlike buildFaceOutline, it closes no gaps beforehand.
engine::Loop* faceLineLoops(engine::EngineContext* workspace, const engine::SectionCursor& section, bool cutOnly) {
  engine::ItemTreeNode* tree = buildFaceLineTree(workspace, section, cutOnly);
  if (!tree) return nullptr;
  engine::ItemListPtr items;
  // The loop search wants a plain list, so the items are copied out and the tree can be freed
  // before the search starts.
  engine::forEachItemBelow(tree, [&](engine::Item* item) { engine::appendItem(items.head(), engine::copyItem(item)); });
  engine::freeItemTree(&tree);
  engine::LoopSearch search;
  constexpr int kNestedLoops = 7;
  engine::findLoops(kNestedLoops, engine::kPointTolerance, items.head(), &search);
  items.reset();
  engine::freeItemList(&search.gapLines);
  return search.loops;
}

}  // namespace fold
