// Loop records and the loop finder.
#include "engine/kernel/loops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry/vertex_grid.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_graph.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

constexpr float kTol = kLoopPointTolerance;
// Self-crossings at which the crossing-splitting modes give up.
constexpr int kCrossingLimit = 10000;

Point2D startOf(const Item& item) { return curveItemStart(item); }
Point2D endOf(const Item& item) { return curveItemEnd(item); }

// Reverses the order of a plain list and the direction of each item.
Item* reverseList(Item* list) {
  Item* out = nullptr;
  while (list) {
    Item* next = list->next;
    reversePathItem(*list);
    list->next = out;
    out = list;
    list = next;
  }
  return out;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Polar angle in [0, 2 pi) of the item's direction of travel at t.
float tangentAngle(const Item& item, float t) {
  CurveForm form;
  itemToCurve(item, form);
  CurveFrame frame;
  evalCurveFrame(form, t, frame);
  float length = 0.0f, angle = 0.0f;
  vectorToPolar(frame.tangent.x, frame.tangent.y, length, angle);
  return angle;
}

// Nearest point of a line, arc or Bezier to p (clamped to the item), its
// distance along the item and its distance from p.
void nearestOnItem(const Item& item, Point2D p, Point2D& foot, float& along, float& distance) {
  nearestPointOnItem(p, item, &foot, &along, &distance);
}

// The item is cut at the point: the item keeps the part up to it and the
// returned copy the part from it on.
Item* cutItemAt(Item& item, Point2D p) {
  Item* rest = copyItem(&item);
  if (LineItem* line = asLine(&item)) {
    LineItem* tail = asLine(rest);
    float along = 0.0f, offset = 0.0f;
    Point2D foot;
    projectPointOnSegment(p, line->geometry, foot, along, offset);
    along = std::clamp(along, 0.0f, line->geometry.length);
    const CurveForm form = [&] {
      CurveForm f;
      itemToCurve(item, f);
      return f;
    }();
    const float t = line->geometry.length > 0.0f ? along / line->geometry.length : 0.0f;
    curvePieceToItem(form, t, 1.0f, *tail);
    curvePieceToItem(form, 0.0f, t, *line);
    line->geometry.end = p;
    tail->geometry.start = p;
    if (isStraight(line->geometry)) {
      line->geometry.length = pointDistance(line->geometry.start, p);
      tail->geometry.length = pointDistance(p, tail->geometry.end);
    }
    return rest;
  }
  CurveForm form;
  itemToCurve(item, form);
  Point2D foot;
  float along = 0.0f, distance = 0.0f;
  nearestOnItem(item, p, foot, along, distance);
  const float length = itemLength(&item);
  const float t = length > 0.0f ? along / length : 0.0f;
  curvePieceToItem(form, t, 1.0f, *rest);
  curvePieceToItem(form, 0.0f, t, item);
  return rest;
}

}  // namespace

Point2D pathStart(const Item& item) { return startOf(item); }
Point2D pathEnd(const Item& item) { return endOf(item); }
void nearestPointOnPath(const Item& item, Point2D p, Point2D& foot, float& along, float& distance) {
  nearestOnItem(item, p, foot, along, distance);
}
float nearestPointOnList(const Item* list, Point2D p, Point2D* foot, float* along, const Item** nearest) {
  float best = 1e30f, before = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Point2D f;
    float a = 0.0f, d = 0.0f;
    nearestOnItem(*item, p, f, a, d);
    if (d < best) {
      best = d;
      if (foot) *foot = f;
      if (along) *along = before + a;
      if (nearest) *nearest = item;
    }
    if (along) before += itemLength(item);
  }
  return best;
}
ItemListPtr cutPathItemAt(Item& item, Point2D p) { return ItemListPtr(cutItemAt(item, p)); }
float pathTangentAngle(const Item& item, float t) { return tangentAngle(item, t); }

// ----------------------------------------------------------------- loops

Loop* newLoop() { return new Loop(); }

void freeLoop(Loop** loop) {
  if (!loop || !*loop) return;
  delete *loop;
  *loop = nullptr;
}

void freeLoopAndContents(Loop** loop) {
  if (!loop || !*loop) return;
  if ((*loop)->tree) {
    freeItemTree(&(*loop)->tree);
  } else {
    freeItemList(&(*loop)->items);
  }
  freeLoop(loop);
}

void freeLoopList(Loop** head) {
  Loop* loop = *head;
  while (loop) {
    Loop* next = loop->next;
    freeLoopAndContents(&loop);
    loop = next;
  }
  *head = nullptr;
}

void releaseLoopRecords(Loop** head) {
  Loop* loop = *head;
  while (loop) {
    Loop* next = loop->next;
    delete loop;
    loop = next;
  }
  *head = nullptr;
}

void releaseLoopTreesAndItems(Loop** head) {
  Loop* loop = *head;
  while (loop) {
    Loop* next = loop->next;
    if (loop->tree) releaseItemTree(&loop->tree);
    freeItemList(&loop->items);
    delete loop;
    loop = next;
  }
  *head = nullptr;
}

Loop* copyLoopsBelowPen99(const Loop* first) {
  Loop* out = nullptr;
  Loop** tail = &out;
  for (; first; first = first->next) {
    if (!first->items || first->items->pen >= 99) continue;
    Loop* copy = newLoop();
    copy->items = copyItemList(first->items);
    copy->kind = first->kind;
    *tail = copy;
    tail = &copy->next;
  }
  return out;
}

int countLoops(const Loop* first) {
  int n = 0;
  for (; first; first = first->next) ++n;
  return n;
}

void unlinkLoop(Loop* loop, Loop** head) {
  for (Loop** slot = head; *slot; slot = &(*slot)->next) {
    if (*slot == loop) {
      *slot = loop->next;
      loop->next = nullptr;
      return;
    }
  }
}

void unlinkAndFreeLoop(Loop* loop, Loop** head) {
  unlinkLoop(loop, head);
  delete loop;
}

void appendLoop(Loop* loops, Loop** head) {
  Loop** slot = head;
  while (*slot) slot = &(*slot)->next;
  *slot = loops;
}

ItemListPtr collectLoopItemCopies(const Loop* first) {
  ItemListPtr out;
  for (; first; first = first->next) appendItemChain(copyItemList(first->items), out.head());
  return out;
}

BoundingBox loopBox(const Loop& loop) {
  if (loop.tree) return loop.tree->box;
  BoundingBox box;
  itemListBox(loop.items, &box);
  return box;
}

namespace {
float boxSize(const BoundingBox& box) {
  if (boxIsVoid(box)) return 0.0f;
  return (box.xmax - box.xmin) + (box.ymax - box.ymin);
}
}  // namespace

Loop* largestLoop(Loop* first) {
  Loop* best = nullptr;
  float bestSize = 0.0f;
  for (Loop* loop = first; loop; loop = loop->next) {
    const float size = boxSize(loopBox(*loop));
    if (size > bestSize) {
      best = loop;
      bestSize = size;
    }
  }
  return best;
}

void keepLargestLoop(Loop** head) {
  if (!*head || !(*head)->next) return;
  Loop* keep = largestLoop(*head);
  if (!keep) keep = *head;  // every loop degenerate: the first stays
  Loop* loop = *head;
  while (loop) {
    Loop* next = loop->next;
    if (loop != keep) freeLoopAndContents(&loop);
    loop = next;
  }
  keep->next = nullptr;
  *head = keep;
}

void mergeFollowingLoops(Loop* first) {
  Loop* keeper = first;
  while (keeper) {
    if (keeper->tree) releaseItemTree(&keeper->tree);
    while (keeper->next && keeper->next->rank < kLoopTopRank) {
      Loop* member = keeper->next;
      if (member->tree) releaseItemTree(&member->tree);
      appendItemChain(member->items, &keeper->items);
      keeper->next = member->next;
      delete member;
    }
    keeper = keeper->next;
  }
}

void dropThinLoops(Loop** head, float factor) {
  Loop** slot = head;
  while (*slot) {
    Loop* loop = *slot;
    if ((loop->kind == kLoopOuter || loop->kind == kLoopHole) &&
        std::fabs(itemListSignedArea(loop->items)) < static_cast<double>(factor) * itemListLength(loop->items)) {
      *slot = loop->next;
      freeLoopAndContents(&loop);
      continue;
    }
    slot = &loop->next;
  }
}

namespace {

// A split's new loop takes the data of the loop it came from (leading
// pointer, name, kind, rank, order, mark); its items and link are its own.
void copyLoopData(const Loop& from, Loop& to) {
  to.source = from.source;
  to.name = from.name;
  to.kind = from.kind;
  to.rank = from.rank;
  to.order = from.order;
  to.mark = from.mark;
}

}  // namespace

int16_t splitAndRejoinLoops(Loop** head) {
  // Splitting: a run ends where it returns to its start or where the next
  // item does not start at its end.
  for (Loop* loop = *head; loop; loop = loop->next) {
    if (loop->tree) releaseItemTree(&loop->tree);
    Item* item = loop->items;
    if (!item) continue;
    Point2D runStart = startOf(*item);
    while (item && item->next) {
      const bool closed = pointsCoincide(endOf(*item), runStart);
      const bool gap = !pointsCoincide(endOf(*item), startOf(*item->next));
      if (closed || gap) {
        Loop* rest = newLoop();
        copyLoopData(*loop, *rest);
        rest->items = item->next;
        item->next = nullptr;
        rest->next = loop->next;
        loop->next = rest;
        break;  // the walk goes on in the new loop
      }
      item = item->next;
    }
    (void)runStart;
  }
  // Joining open runs whose ends meet.
  for (Loop* loop = *head; loop; loop = loop->next) {
    while (loop->items) {
      const Point2D s = startOf(*loop->items);
      const Point2D e = endOf(*lastOf(loop->items));
      if (pointsCoincide(s, e)) break;
      Loop* partner = nullptr;
      bool append = false;
      for (Loop* other = loop->next; other; other = other->next) {
        if (!other->items) continue;
        if (pointsCoincide(startOf(*other->items), e)) {
          partner = other;
          append = true;
          break;
        }
        if (pointsCoincide(endOf(*lastOf(other->items)), s)) {
          partner = other;
          break;
        }
      }
      if (!partner) break;
      if (append) {
        appendItemChain(partner->items, &loop->items);
      } else {
        Item* mine = loop->items;
        loop->items = partner->items;
        appendItemChain(mine, &loop->items);
      }
      partner->items = nullptr;
    }
  }
  int16_t count = 0;
  Loop** slot = head;
  while (*slot) {
    if (!(*slot)->items) {
      Loop* empty = *slot;
      *slot = empty->next;
      delete empty;
      continue;
    }
    ++count;
    slot = &(*slot)->next;
  }
  return count;
}

bool loopInsideLoop(const Loop& inner, const Loop& outer) {
  const BoundingBox a = loopBox(inner);
  const BoundingBox b = loopBox(outer);
  if (a.xmin <= b.xmin - kTol || a.xmax >= b.xmax + kTol || a.ymin <= b.ymin - kTol || a.ymax >= b.ymax + kTol) {
    return false;
  }
  if (!inner.items) return false;
  const int first = classifyPointInOutlines(startOf(*inner.items), outer.items, kTol);
  if (first >= 2) return false;
  // The rightmost point of the inner loop.
  Point2D rightmost = startOf(*inner.items);
  for (const Item* item = inner.items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    CurveForm form;
    itemToCurve(*item, form);
    const int steps = form.kind == kCurveLine ? 1 : 32;
    for (int k = 0; k <= steps; ++k) {
      Point2D q;
      evalCurvePoint(form, static_cast<float>(k) / static_cast<float>(steps), q);
      if (q.x > rightmost.x) rightmost = q;
    }
  }
  const int right = classifyPointInOutlines(rightmost, outer.items, kTol);
  if (right > 0) return right == 1;
  for (const Item* item = inner.items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    const int cls = classifyPointInOutlines(endOf(*item), outer.items, kTol);
    if (cls != 0) return cls == 1;
  }
  return false;
}

namespace {

// True when a point inside `candidate` lies inside `container`.
bool interiorPointInside(const Loop& candidate, const Loop& container) {
  Point2D p;
  if (!candidate.items || !interiorPointOfList(candidate.items, &p)) return false;
  return classifyPointInOutlines(p, container.items, kTol) == 1;
}

constexpr int16_t kLoopMarkedForRemoval = 99;

}  // namespace

void repairLoopKinds(Loop** head) {
  dropThinLoops(head, 0.1f);
  std::vector<Loop*> loops;
  for (Loop* loop = *head; loop; loop = loop->next) loops.push_back(loop);
  for (size_t i = 0; i < loops.size(); ++i) {
    Loop& hole = *loops[i];
    if (hole.kind != kLoopHole) continue;
    const BoundingBox hb = loopBox(hole);
    bool placed = false;
    for (size_t j = i + 1; j < loops.size(); ++j) {
      Loop& other = *loops[j];
      if (other.kind >= kLoopOpen) continue;
      const BoundingBox ob = loopBox(other);
      if (!boxesOverlap(hb, ob)) continue;
      const float hw = hb.xmax - hb.xmin, hh = hb.ymax - hb.ymin;
      const float ow = ob.xmax - ob.xmin, oh = ob.ymax - ob.ymin;
      Loop* container = nullptr;
      Loop* candidate = nullptr;
      if (hw > ow && hh > oh) {
        container = &hole;
        candidate = &other;
      } else if (ow > hw && oh > hh) {
        container = &other;
        candidate = &hole;
      } else {
        continue;
      }
      if (!interiorPointInside(*candidate, *container)) continue;
      placed = true;
      if (container->kind == kLoopHole && candidate->kind == kLoopHole) {
        container->kind = kLoopOuter;
      } else if (container->kind == kLoopHole && candidate->kind == kLoopOuter) {
        candidate->kind = kLoopMarkedForRemoval;
      }
    }
    if (!placed && hole.kind == kLoopHole) hole.kind = kLoopOuter;
  }
  dropThinLoops(head, 0.1f);
  for (Loop** slot = head; *slot;) {
    Loop* loop = *slot;
    if (loop->kind == kLoopMarkedForRemoval) {
      *slot = loop->next;
      freeLoopAndContents(&loop);
      continue;
    }
    slot = &loop->next;
  }
  bool anyOuter = false;
  for (const Loop* loop = *head; loop; loop = loop->next) anyOuter = anyOuter || loop->kind == kLoopOuter;
  if (!anyOuter) {
    for (Loop* loop = *head; loop; loop = loop->next) {
      if (loop->kind == kLoopHole) loop->kind = kLoopOuter;
    }
  }
  for (Loop* a = *head; a; a = a->next) {
    if (a->kind != kLoopOuter) continue;
    for (Loop* b = a->next; b; b = b->next) {
      if (b->kind != kLoopOuter || a->kind != kLoopOuter) continue;
      const BoundingBox ab = loopBox(*a), bb = loopBox(*b);
      if (!boxesOverlap(ab, bb)) continue;
      const float aw = ab.xmax - ab.xmin, ah = ab.ymax - ab.ymin;
      const float bw = bb.xmax - bb.xmin, bh = bb.ymax - bb.ymin;
      if (aw < bw && ah < bh) {
        if (interiorPointInside(*a, *b)) a->kind = kLoopHole;
      } else if (bw < aw && bh < ah) {
        if (interiorPointInside(*b, *a)) b->kind = kLoopHole;
      }
    }
  }
}

Loop* addLoopFromList(Item* list, int mode, Loop** loops, int16_t* count) {
  if (mode == 1) {
    for (Item** slot = &list; *slot;) {
      if ((*slot)->pen == 32767) {
        Item* dropped = *slot;
        *slot = dropped->next;
        freeItem(&dropped);
      } else {
        slot = &(*slot)->next;
      }
    }
  }
  if (!list) return nullptr;
  if (count && *count < 32767) ++*count;
  Loop* loop = newLoop();
  loop->items = list;
  loop->rank = mode == 1 ? 0 : kLoopTopRank;
  appendLoop(loop, loops);
  return loop;
}

int16_t chainsToLoops(bool orient, bool splitAtClosure, Item** items, Loop** loops) {
  *loops = nullptr;
  Loop** slot = loops;
  int16_t count = 0;
  for (const Item* item = *items; item;) {
    // One run: copies of the connected items.
    Item* run = nullptr;
    Item* tail = nullptr;
    const Point2D runStart = isPathItem(item) ? startOf(*item) : Point2D{};
    while (item) {
      appendWithTail(copyItem(item), &run, &tail);
      const Item* next = item->next;
      if (!next || !isPathItem(item) || !isPathItem(next)) {
        item = next;
        break;
      }
      const bool joined = pointsCoincide(endOf(*item), startOf(*next));
      const bool closes = splitAtClosure && pointsCoincide(endOf(*item), runStart);
      item = next;
      if (!joined || closes) break;
    }
    Loop* loop = newLoop();
    loop->items = run;
    loop->rank = kLoopTopRank;
    *slot = loop;
    slot = &loop->next;
    ++count;
  }
  freeItemList(items);
  if (count >= 2) {
    // Runs whose ends meet are joined (the split step finds nothing more
    // to cut in runs that are already connected).
    count = splitAndRejoinLoops(loops);
  }
  if (!orient || !*loops) return count;
  if (count == 1) {
    if (itemListSignedArea((*loops)->items) < 0.0) (*loops)->items = reverseList((*loops)->items);
    (*loops)->kind = kLoopOuter;
    return count;
  }
  int16_t counter = 0;
  nestLoops(loops, &counter);
  return count;
}

int16_t chainsToLoops(bool mergeHoles, bool orient, bool splitAtClosure, Item** items, Loop** loops) {
  if (!mergeHoles || !orient) return chainsToLoops(orient, splitAtClosure, items, loops);
  const int16_t count = chainsToLoops(false, splitAtClosure, items, loops);
  int16_t counter = 0;
  nestLoops(kNestAndBridge, loops, &counter);
  return count;
}

void snapListEnds(Item* items) {
  for (Item* item = items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    const Item* following = item->next ? item->next : items;
    if (!isPathItem(following)) continue;
    LineItem* line = asLine(item);
    if (line && line->geometry.radius > 0.0f && std::fabs(line->geometry.sweep) > 6.2831755f) continue;
    const Point2D p = startOf(*following);
    const float d = pointDistance(endOf(*item), p);
    if (d <= 0.0f || d >= 0.01f) continue;
    if (line) {
      SegmentGeom& g = line->geometry;
      g.end = p;
      if (isStraight(g)) {
        g.length = pointDistance(g.start, g.end);
      } else {
        arcSweepFromPoints(g.sweep < 0.0f ? -1.0f : 1.0f, g);
        g.length = std::fabs(g.sweep) * g.radius;
      }
    } else if (BezierItem* curve = asBezier(item)) {
      curve->control2.x += p.x - curve->end.x;
      curve->control2.y += p.y - curve->end.y;
      curve->end = p;
    }
  }
}

void cancelPairedBridges(Item* items) {
  std::vector<LineItem*> bridges;
  for (Item* item = items; item; item = item->next) {
    if (LineItem* line = asLine(item); line && line->typeCode == 99) bridges.push_back(line);
  }
  for (size_t i = 0; i < bridges.size(); ++i) {
    if (bridges[i]->typeCode != 99) continue;
    for (size_t j = i + 1; j < bridges.size(); ++j) {
      if (bridges[j]->typeCode != 99) continue;
      const SegmentGeom& a = bridges[i]->geometry;
      const SegmentGeom& b = bridges[j]->geometry;
      if (pointsCoincide(a.start, b.end) && pointsCoincide(a.end, b.start)) {
        bridges[i]->typeCode = 32767;
        bridges[j]->typeCode = 32767;
        break;
      }
    }
  }
}

void clearLineTypeMarks(Item* items) {
  for (Item* item = items; item; item = item->next) {
    // 32767 is the marker of paired bridges and dealt-with items, not a mark.
    if (item->typeCode > 29999 && item->typeCode != 32767) item->typeCode = static_cast<int16_t>(item->typeCode - 30000);
  }
}

ItemListPtr collectLoopItems(Loop** head) {
  Item* out = nullptr;
  Item* tail = nullptr;
  for (Loop* loop = *head; loop;) {
    Loop* next = loop->next;
    if (loop->tree) releaseItemTree(&loop->tree);
    if (loop->items) {
      (tail ? tail->next : out) = loop->items;
      tail = lastOf(loop->items);
    }
    delete loop;
    loop = next;
  }
  *head = nullptr;
  return ItemListPtr(out);
}

void keepContinuousLoops(Loop** head) {
  Loop** slot = head;
  while (*slot) {
    Loop* loop = *slot;
    bool continuous = loop->items != nullptr;
    for (const Item* item = loop->items; continuous && item; item = item->next) {
      const Item* following = item->next ? item->next : loop->items;
      if (!isPathItem(item) || !pointsCoincide(endOf(*item), startOf(*following))) continuous = false;
      // A run that closes before the last item makes two runs.
      if (continuous && item->next && pointsCoincide(endOf(*item), startOf(*loop->items))) continuous = false;
    }
    if (continuous) {
      slot = &loop->next;
      continue;
    }
    *slot = loop->next;
    freeLoopAndContents(&loop);
  }
}

namespace {

void reverseLoop(Loop& loop) {
  if (loop.tree) releaseItemTree(&loop.tree);
  loop.items = reverseList(loop.items);
}

}  // namespace

namespace {

// Unlinks the loop reaching farthest right (within 0.005 of the best, an
// overlapping loop of strictly larger signed area wins) and the loops lying
// inside it, which go to *inside in list order.
Loop* takeRightmostWithInside(Loop** input, std::vector<Loop*>* inside) {
  Loop* pick = *input;
  BoundingBox pickBox = loopBox(*pick);
  double pickArea = itemListSignedArea(pick->items);
  for (Loop* loop = pick->next; loop; loop = loop->next) {
    const BoundingBox box = loopBox(*loop);
    const double area = itemListSignedArea(loop->items);
    if (box.xmax > pickBox.xmax + kTol ||
        (std::fabs(box.xmax - pickBox.xmax) <= kTol && boxesOverlap(box, pickBox) && area > pickArea)) {
      pick = loop;
      pickBox = box;
      pickArea = area;
    }
  }
  unlinkLoop(pick, input);
  for (Loop* loop = *input; loop;) {
    Loop* next = loop->next;
    if (loopInsideLoop(*loop, *pick)) {
      unlinkLoop(loop, input);
      inside->push_back(loop);
    }
    loop = next;
  }
  return pick;
}

}  // namespace

void nestLoops(Loop** head, int16_t* counter) {
  if (!*head) return;
  for (Loop* loop = *head; loop; loop = loop->next) {
    loop->kind = itemListSignedArea(loop->items) >= 0.0 ? kLoopOuter : kLoopHole;
  }
  Loop* outers = nullptr;
  Loop* holesOut = nullptr;
  Loop* input = *head;
  *head = nullptr;
  while (input) {
    std::vector<Loop*> children;
    Loop* pick = takeRightmostWithInside(&input, &children);
    std::vector<Loop*> holes, returned;
    for (Loop* child : children) {
      bool back = child->rank > 0 && pick->rank > 0 && child->rank != pick->rank;
      for (Loop* other : children) {
        if (back) break;
        if (other != child && loopInsideLoop(*child, *other)) back = true;
      }
      (back ? returned : holes).push_back(child);
    }
    for (Loop* hole : holes) hole->order = 1000 * ++*counter;
    for (Loop* loop : returned) loop->order = 1000 * ++*counter;
    if (pick->kind == kLoopHole) {
      reverseLoop(*pick);
      pick->kind = kLoopOuter;
    }
    pick->next = outers;
    outers = pick;
    for (Loop* hole : holes) {
      if (hole->kind == kLoopOuter) {
        reverseLoop(*hole);
        hole->kind = kLoopHole;
      }
      appendLoop(hole, &holesOut);
    }
    for (auto it = returned.rbegin(); it != returned.rend(); ++it) {
      (*it)->next = input;
      input = *it;
    }
  }
  appendLoop(holesOut, &outers);
  *head = outers;
}

// ---------------------------------------------------------- hole merging

namespace {

constexpr int16_t kBridgeLineType = 99;

// The rightmost point of the list: the item with the largest box xmax and
// its end, or the curve's extreme, with the largest x.
Item* rightmostPoint(Item* list, Point2D* out) {
  Item* best = nullptr;
  float bestX = -1e30f;
  for (Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    BoundingBox box;
    itemBox(item, &box);
    if (box.xmax > bestX) {
      bestX = box.xmax;
      best = item;
    }
  }
  if (!best) return nullptr;
  const Point2D s = startOf(*best), e = endOf(*best);
  *out = s.x >= e.x ? s : e;
  if (bestX > out->x + kTol) {
    // The extreme lies inside the item: the point of it farthest right.
    CurveForm form;
    itemToCurve(*best, form);
    float x = -1e30f;
    for (int k = 0; k <= 256; ++k) {
      Point2D q;
      evalCurvePoint(form, k / 256.0f, q);
      if (q.x > x) {
        x = q.x;
        *out = q;
      }
    }
  }
  return best;
}

// Splits the list at p on the item: the list keeps the items up to p, the
// rest is returned (null when p is the list's end).
Item* splitListAt(Item** list, Item* item, Point2D p) {
  if (pointsCoincide(p, startOf(*item))) {
    if (item == *list) return nullptr;
    Item* before = *list;
    while (before->next != item) before = before->next;
    before->next = nullptr;
    return item;
  }
  if (!pointsCoincide(p, endOf(*item))) {
    Item* rest = cutItemAt(*item, p);
    rest->next = item->next;
    item->next = rest;
  }
  Item* rest = item->next;
  item->next = nullptr;
  return rest;
}

struct RayHit {
  Loop* loop = nullptr;
  Item* item = nullptr;
  Point2D point;
  float x = 1e30f;
};

void rayHitOnLoop(Loop* loop, Point2D from, RayHit* hit) {
  const BoundingBox box = loopBox(*loop);
  if (box.xmax < from.x - kTol || from.y < box.ymin - kTol || from.y > box.ymax + kTol) return;
  const SegmentGeom ray = straightSegment(from, Point2D{box.xmax + 1.0f, from.y});
  for (Item* item = loop->items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    for (const SegmentGeom& piece : segmentsOfPathItem(*item)) {
      Point2D points[2];
      const int n = intersectSegmentsBounded(ray, piece, kTol, points);
      for (int k = 0; k < n; ++k) {
        if (points[k].x > from.x - kTol && points[k].x < hit->x) {
          *hit = RayHit{loop, item, points[k], points[k].x};
        }
      }
    }
  }
}

// A new loop holding the items split off the loop: its leading pointer,
// name, kind and sequence number, and its rank below 1000, so that it
// follows the loop it came from.
Loop* pieceOfLoop(const Loop& from, Item* items) {
  Loop* piece = newLoop();
  piece->source = from.source;
  piece->name = from.name;
  piece->kind = from.kind;
  piece->order = from.order;
  piece->rank = static_cast<int16_t>(from.rank % kLoopTopRank);
  piece->items = items;
  return piece;
}

bool isBridge(const Item* item) { return item && item->kind == ItemKind::Line && item->typeCode == kBridgeLineType; }

void setStraight(SegmentGeom& g, Point2D a, Point2D b) {
  g.start = a;
  g.end = b;
  g.radius = -1.0f;
  g.length = pointDistance(a, b);
}

}  // namespace

void adjustHoleCutPoint(const Loop* output, Loop* hole, Point2D* cut, Item** cutItem) {
  BoundingBox holeBox;
  itemListBox(hole->items, &holeBox);
  const Point2D p = *cut;
  float d = 1e10f, e = 1e10f;
  const Item* rising = nullptr;
  for (const Loop* loop = output; loop; loop = loop->next) {
    const BoundingBox box = loopBox(*loop);
    if (box.xmax < p.x) continue;  // entirely left of the cut point
    for (const Item* item = loop->items; item; item = item->next) {
      if (!isPathItem(item)) continue;
      const Point2D s = startOf(*item), t = endOf(*item);
      if (!(t.y > s.y + kTol)) continue;
      const float x = std::min(s.x, t.x);
      if (s.y <= p.y + kTol && t.y >= p.y - kTol && x < d) d = x;
      if (s.y <= holeBox.ymax + kTol && t.y >= holeBox.ymin - kTol && x < e) {
        e = x;
        rising = item;
      }
    }
  }
  if (!rising || !(d - 0.02f > e)) return;
  const Point2D rs = startOf(*rising), re = endOf(*rising);
  const Point2D target = (re.y <= holeBox.ymax + kTol && (rs.y < holeBox.ymin - kTol || rs.x > re.x)) ? re : rs;
  for (const Loop* loop = output; loop; loop = loop->next) {
    for (const Item* item = loop->items; item; item = item->next) {
      if (isBridge(item) && (pointsCoincide(startOf(*item), target) || pointsCoincide(endOf(*item), target))) return;
    }
  }
  // The hit farthest right of a level line through the target on the
  // descending items of the hole.
  const SegmentGeom level = straightSegment({holeBox.xmin, target.y}, target);
  Item* hitItem = nullptr;
  Point2D hit{-1e30f, target.y};
  for (Item* item = hole->items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    const Point2D s = startOf(*item), t = endOf(*item);
    if (!(s.y > t.y) || s.y < target.y - kTol || t.y > target.y + kTol) continue;
    for (const SegmentGeom& piece : segmentsOfPathItem(*item)) {
      Point2D points[2];
      const int n = intersectSegmentsBounded(level, piece, kTol, points);
      for (int k = 0; k < n; ++k) {
        if (points[k].x > hit.x) {
          hit = points[k];
          hitItem = item;
        }
      }
    }
  }
  if (!hitItem || !(hit.x > holeBox.xmin + kTol)) return;
  if (!pointsCoincide(hit, startOf(*hitItem)) && !pointsCoincide(hit, endOf(*hitItem))) {
    Item* rest = cutItemAt(*hitItem, hit);
    rest->next = hitItem->next;
    hitItem->next = rest;
  }
  *cut = hit;
  *cutItem = hitItem;
}

void reconnectBridgeLines(Loop** head) {
  for (const Loop* loop = *head; loop; loop = loop->next) {
    for (const Item* item = loop->items; item; item = item->next) {
      if (item->kind == ItemKind::Bezier) return;
    }
  }
  bool changed = false;
  for (int guard = 0; guard < 10000; ++guard) {
    bool found = false;
    for (Loop* loop = *head, *following = nullptr; loop; loop = following) {
      following = loop->next;
      if (!loop->items) continue;
      LineItem* first = asLine(loop->items);
      LineItem* last = asLine(lastOf(loop->items));
      SegmentGeom probe;
      bool useFirst = false;
      if (isBridge(first) && !isBridge(last)) {
        probe = first->geometry;
        reverseSegment(probe);
        useFirst = true;
      } else if (isBridge(last)) {
        probe = last->geometry;
      } else {
        continue;
      }
      const float length = pointDistance(probe.start, probe.end);
      BoundingBox probeBox{std::min(probe.start.x, probe.end.x), std::max(probe.start.x, probe.end.x),
                           std::min(probe.start.y, probe.end.y), std::max(probe.start.y, probe.end.y)};
      Loop* hitLoop = nullptr;
      Item* hitItem = nullptr;
      Point2D hit;
      float best = 1e30f;
      for (Loop* other = *head; other; other = other->next) {
        if (other == loop || !boxesOverlap(loopBox(*other), probeBox)) continue;
        for (Item* item = other->items; item; item = item->next) {
          if (!isPathItem(item)) continue;
          for (const SegmentGeom& piece : segmentsOfPathItem(*item)) {
            Point2D points[2];
            const int n = intersectSegmentsBounded(probe, piece, kTol, points);
            for (int k = 0; k < n; ++k) {
              const float along = pointDistance(probe.start, points[k]);
              if (along > 0.01f && along < length - 0.01f && along < best) {
                best = along;
                hitLoop = other;
                hitItem = item;
                hit = points[k];
              }
            }
          }
        }
      }
      if (!hitLoop) continue;
      found = true;
      changed = true;
      // The bridge is shortened to end where it meets the other loop.
      if (useFirst) {
        setStraight(first->geometry, hit, first->geometry.end);
      } else {
        const Point2D farEnd = last->geometry.end;
        setStraight(last->geometry, last->geometry.start, hit);
        if (first != last && isBridge(first) && pointsCoincide(first->geometry.start, farEnd)) {
          setStraight(first->geometry, hit, first->geometry.end);
        }
      }
      unlinkLoop(loop, head);
      if (loop->tree) releaseItemTree(&loop->tree);
      if (hitLoop->tree) releaseItemTree(&hitLoop->tree);
      Item* rest = nullptr;
      if (hitItem == hitLoop->items && pointsCoincide(hit, startOf(*hitItem))) {
        rest = hitLoop->items;
        hitLoop->items = nullptr;
      } else {
        rest = splitListAt(&hitLoop->items, hitItem, hit);
      }
      appendItemChain(loop->items, &hitLoop->items);
      loop->items = nullptr;
      Loop* probing = loop;
      freeLoop(&probing);
      if (rest) {
        Loop* piece = pieceOfLoop(*hitLoop, rest);
        piece->next = hitLoop->next;
        hitLoop->next = piece;
      }
    }
    if (!found) break;
  }
  if (!changed || !*head) return;
  // Each loop is followed by the one starting nearest to where it ends, a
  // loop starting with a bridge line first unless a plain one is at least
  // 0.005 nearer.
  Loop* ordered = *head;
  Loop* rest = ordered->next;
  ordered->next = nullptr;
  Loop* tail = ordered;
  while (rest) {
    const Point2D end = tail->items ? endOf(*lastOf(tail->items)) : Point2D{};
    Loop* bestBridge = nullptr;
    Loop* bestPlain = nullptr;
    float bridgeDistance = 1e30f, plainDistance = 1e30f;
    for (Loop* loop = rest; loop; loop = loop->next) {
      const float distance = loop->items ? pointDistance(end, startOf(*loop->items)) : 1e30f;
      if (isBridge(loop->items)) {
        if (distance < bridgeDistance) {
          bridgeDistance = distance;
          bestBridge = loop;
        }
      } else if (distance < plainDistance) {
        plainDistance = distance;
        bestPlain = loop;
      }
    }
    Loop* pick = bestBridge && !(bestPlain && plainDistance <= bridgeDistance - kTol) ? bestBridge : bestPlain;
    if (!pick) pick = rest;
    unlinkLoop(pick, &rest);
    tail->next = pick;
    tail = pick;
  }
  *head = ordered;
}

void mergeHolesIntoOuter(Loop* outer, Loop** holes, Loop** output) {
  if (outer->kind == kLoopHole) {
    reverseLoop(*outer);
    outer->kind = kLoopOuter;
  }
  outer->next = nullptr;
  appendLoop(outer, output);
  while (*holes) {
    Loop* hole = *holes;
    *holes = hole->next;
    hole->next = nullptr;
    if (hole->kind == kLoopOuter || itemListSignedArea(hole->items) > 0.0) reverseLoop(*hole);
    hole->kind = kLoopHole;
    hole->rank = static_cast<int16_t>(hole->rank % kLoopTopRank);
    if (hole->tree) releaseItemTree(&hole->tree);
    Point2D cut;
    Item* cutItem = rightmostPoint(hole->items, &cut);
    if (!cutItem) {
      freeLoopAndContents(&hole);
      continue;
    }
    adjustHoleCutPoint(outer, hole, &cut, &cutItem);
    Item* second = splitListAt(&hole->items, cutItem, cut);
    if (second) {
      Item* last = second;
      while (last->next) last = last->next;
      last->next = hole->items;
      hole->items = second;
    }
    // The nearest hit of a ray to the right on the outer loop or a loop
    // already placed after it.
    RayHit hit;
    for (Loop* loop = outer; loop; loop = loop->next) rayHitOnLoop(loop, cut, &hit);
    if (!hit.loop) {
      // No outline to the right: the hole is left out of the result and
      // released with its items.
      freeLoopAndContents(&hole);
      continue;
    }
    Loop* target = hit.loop;
    if (target->tree) releaseItemTree(&target->tree);
    if (hit.item == target->items && pointsCoincide(hit.point, startOf(*hit.item))) {
      const float length = itemLength(hit.item);
      const float move = std::min(length * 0.5f, 0.1f);
      CurveForm form;
      itemToCurve(*hit.item, form);
      evalCurvePoint(form, length > 0.0f ? move / length : 0.0f, hit.point);
    }
    Item* partB = splitListAt(&target->items, hit.item, hit.point);
    if (!partB && target->items && target->items->next && itemLength(target->items) < 0.03f) {
      partB = target->items->next;
      target->items->next = nullptr;
    }
    straightenBeziersInList(&target->items);
    straightenBeziersInList(&partB);
    Loop* after = target->next;
    if (partB) {
      Loop* rest = pieceOfLoop(*target, partB);
      rest->next = after;
      after = rest;
    }
    // The hole runs from the hit to the cut point, around, and back.
    LineItem* in = makeLine(hit.point, cut);
    in->typeCode = kBridgeLineType;
    LineItem* out = makeLine(cut, hit.point);
    out->typeCode = kBridgeLineType;
    in->next = hole->items;
    hole->items = in;
    appendItem(&hole->items, out);
    hole->next = after;
    target->next = hole;
  }
}

// -------------------------------------------------------------- finding

namespace {

// Boxes binned into cells, for the searches near a point.
class BoxGrid {
 public:
  BoxGrid(std::vector<BoundingBox> boxes, float cell) : cell_(std::max(cell, 0.01f)) {
    for (const BoundingBox& box : boxes) add(box);
  }
  // Adds a box; its index is the number of boxes before it.
  void add(const BoundingBox& box) {
    const size_t k = boxes_.size();
    boxes_.push_back(box);
    {
      const int64_t i0 = index(box.xmin), i1 = index(box.xmax);
      const int64_t j0 = index(box.ymin), j1 = index(box.ymax);
      if ((i1 - i0 + 1) * (j1 - j0 + 1) > 4096) {
        large_.push_back(static_cast<int>(k));
        return;
      }
      for (int64_t i = i0; i <= i1; ++i) {
        for (int64_t j = j0; j <= j1; ++j) cells_[gridCellKey(i, j)].push_back(static_cast<int>(k));
      }
    }
  }
  // Items whose box comes within r of p (each once, in item order).
  std::vector<int> near(Point2D p, float r) const {
    std::vector<int> out = large_;
    for (int64_t i = index(p.x - r); i <= index(p.x + r); ++i) {
      for (int64_t j = index(p.y - r); j <= index(p.y + r); ++j) {
        const auto found = cells_.find(gridCellKey(i, j));
        if (found != cells_.end()) out.insert(out.end(), found->second.begin(), found->second.end());
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::vector<int> hits;
    for (const int k : out) {
      const BoundingBox& b = boxes_[k];
      if (p.x >= b.xmin - r && p.x <= b.xmax + r && p.y >= b.ymin - r && p.y <= b.ymax + r) hits.push_back(k);
    }
    return hits;
  }

 private:
  float cell_;
  std::vector<BoundingBox> boxes_;
  std::vector<int> large_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
  int64_t index(float v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
};

bool gapLineExists(const Item* lines, Point2D a, Point2D b) {
  for (const Item* line = lines; line; line = line->next) {
    const Point2D s = startOf(*line), e = endOf(*line);
    if ((pointsCoincide(s, a) && pointsCoincide(e, b)) || (pointsCoincide(s, b) && pointsCoincide(e, a))) return true;
  }
  return false;
}

// The gap line joining the two points in either direction, or null.
Item* gapLineFrom(Item* lines, Point2D a, Point2D b) {
  for (Item* line = lines; line; line = line->next) {
    const Point2D s = startOf(*line), e = endOf(*line);
    if ((pointsCoincide(s, a) && pointsCoincide(e, b)) || (pointsCoincide(s, b) && pointsCoincide(e, a))) return line;
  }
  return nullptr;
}

// Distance of p from the item and how far p's foot lies beyond the item's
// ends, measured along it (0 inside).
void distanceAndOverhang(const Item& item, Point2D p, float* distance, float* overhang) {
  Point2D foot;
  float along = 0.0f;
  nearestOnItem(item, p, foot, along, *distance);
  *overhang = 0.0f;
  if (item.kind != ItemKind::Line) return;
  const SegmentGeom& g = asLine(const_cast<Item*>(&item))->geometry;
  if (g.radius >= 0.0f || g.length <= 0.0f) return;
  const float t = ((p.x - g.start.x) * (g.end.x - g.start.x) + (p.y - g.start.y) * (g.end.y - g.start.y)) / g.length;
  *overhang = t < 0.0f ? -t : (t > g.length ? t - g.length : 0.0f);
}

// True when the chain lies along the item: both its ends within `reach` of
// it and no more than 0.1 beyond its ends, and the middle and end of every
// item of the chain within `reach` too.
bool stubAlongItem(const std::vector<Item*>& chain, const Item& item, float reach) {
  if (chain.empty()) return false;
  float distance = 0.0f, overhang = 0.0f;
  for (const Point2D end : {startOf(*chain.front()), endOf(*chain.back())}) {
    distanceAndOverhang(item, end, &distance, &overhang);
    if (distance > reach || overhang > 0.1f) return false;
  }
  for (const Item* piece : chain) {
    Point2D middle;
    itemMidpoint(*piece, middle);
    for (const Point2D p : {middle, endOf(*piece)}) {
      distanceAndOverhang(item, p, &distance, &overhang);
      if (distance > reach) return false;
    }
  }
  return true;
}

// Joins each dangling chain end to the nearest item within the gap, cutting
// items where the join lands in their middle. Returns true when anything
// changed (the graph must then be built again from `items`).
bool closeLoopGaps(int mode, float gap, LoopGraph& graph, std::vector<Item*>& items, Item** gapLines) {
  if (gap <= kTol) return false;
  // Where each item lies: its chain and the length along the chain before it
  // from the chain's stored start.
  std::unordered_map<const Item*, std::pair<int, float>> where;
  for (size_t c = 0; c < graph.chains.size(); ++c) {
    float along = 0.0f;
    for (const Item* item : graph.chains[c]) {
      where[item] = {static_cast<int>(c), along};
      along += itemLength(item);
    }
  }
  std::vector<Item*> all;
  for (const auto& chain : graph.chains) all.insert(all.end(), chain.begin(), chain.end());
  std::vector<BoundingBox> itemBoxes(all.size());
  for (size_t k = 0; k < all.size(); ++k) itemBox(all[k], &itemBoxes[k]);
  BoxGrid grid(std::move(itemBoxes), gap);
  std::vector<Item*> pieces;
  Item* added = nullptr;
  bool changed = false;
  for (size_t v = 0; v < graph.vertices.size(); ++v) {
    if (graph.vertices[v].degree != 1 || graph.vertices[v].out.empty()) continue;
    const Point2D e = graph.vertices[v].p;
    const int h = graph.vertices[v].out.front();
    const int chain = graph.edges[h].chain;
    const float chainLength = [&] {
      float sum = 0.0f;
      for (const Item* item : graph.chains[chain]) sum += itemLength(item);
      return sum;
    }();
    const bool fromStoredStart = !graph.edges[h].reversed;
    // The chain's other end, and whether it dangles too.
    const int farVertex = graph.edges[h].to;
    const Point2D otherEnd = graph.vertices[farVertex].p;
    const bool otherDangles = farVertex != static_cast<int>(v) && graph.vertices[farVertex].degree == 1;
    Item* target = nullptr;
    float targetAlong = 0.0f;
    Point2D targetPoint;
    bool atEnd = false;
    float best = gap;
    bool found = false;
    for (const int k : grid.near(e, gap)) {
      Item* item = all[k];
      if (itemLength(item) < kTol) continue;
      Point2D foot;
      float along = 0.0f, t = 0.0f;
      nearestOnItem(*item, e, foot, along, t);
      if (t > gap || (found && t >= best)) continue;
      const auto [itemChain, before] = where[item];
      if (itemChain == chain) {
        // Along the own chain from the dangling end.
        const float fromEnd = fromStoredStart ? before + along : chainLength - before - along;
        if (fromEnd <= 5.0f * gap) continue;
      }
      Point2D snapped = foot;
      bool snappedToEnd = false;
      float snappedDistance = t;
      for (const Point2D end : {endOf(*item), startOf(*item)}) {
        const float d = pointDistance(e, end);
        if (d <= 1.5f * t + kTol && (!found || d <= best)) {
          snapped = end;
          snappedToEnd = true;
          snappedDistance = d;
          break;
        }
      }
      if (found && snappedDistance > best) continue;
      found = true;
      best = snappedDistance;
      target = item;
      targetAlong = along;
      targetPoint = snapped;
      atEnd = snappedToEnd;
    }
    if (!found || best > gap) continue;
    if (mode == 12 && !atEnd) continue;
    if (atEnd && pointsCoincide(e, targetPoint)) continue;
    if (!atEnd && mode != 4) {
      // Cut the target item at the join; the piece beyond it can be found by
      // the ends that follow.
      Item* rest = cutItemAt(*target, targetPoint);
      pieces.push_back(rest);
      const auto [cutChain, before] = where[target];
      where[rest] = {cutChain, before + targetAlong};
      all.push_back(rest);
      BoundingBox box;
      itemBox(rest, &box);
      grid.add(box);
      changed = true;
    }
    // A chain shorter than the gap whose dangling end lies close to the
    // target item is a stub on it: no gap line. When the whole chain lies
    // along the item it is marked (line type 0, pen 99) and the graph is
    // built again.
    if (chainLength < gap) {
      const float reach = 0.3f * chainLength + kTol;
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      nearestOnItem(*target, e, foot, along, distance);
      if (distance <= reach) {
        if (stubAlongItem(graph.chains[chain], *target, reach)) {
          for (Item* item : graph.chains[chain]) {
            item->typeCode = 0;
            item->pen = 99;
          }
          changed = true;
        }
        continue;
      }
    }
    if (pointsCoincide(e, targetPoint) || gapLineExists(added, e, targetPoint)) continue;
    if (otherDangles) {
      // The chain's other end already reaches the target: one gap line, from
      // the nearer end.
      if (Item* from = gapLineFrom(added, otherEnd, targetPoint)) {
        if (pointDistance(e, targetPoint) < pointDistance(otherEnd, targetPoint)) {
          setStraight(asLine(from)->geometry, e, targetPoint);
        }
        continue;
      }
    }
    LineItem* line = makeLine(e, targetPoint);
    line->typeCode = 0;
    appendItem(&added, line);
    changed = true;
  }
  if (mode == 4) {
    // Gap lines only: the items stay as they are.
    appendItemChain(added, gapLines);
    return false;
  }
  if (!changed) return false;
  items = graph.takeItems();
  items.insert(items.end(), pieces.begin(), pieces.end());
  for (Item* line = added; line; line = line->next) items.push_back(copyItem(line));
  appendItemChain(added, gapLines);
  return changed;
}

// Copies of a half-edge's items in its direction of travel.
Item* halfEdgeCopy(const LoopGraph& graph, int h) {
  Item* out = nullptr;
  for (const Item* item : graph.chains[graph.edges[h].chain]) appendItem(&out, copyItem(item));
  return graph.edges[h].reversed ? reverseList(out) : out;
}

// True when two items of the closed list that do not follow each other
// cross: a hit inside both items where their directions differ (items
// running along each other do not count).
bool crossesItself(const Item* loop) {
  std::vector<const Item*> items;
  for (const Item* item = loop; item; item = item->next) items.push_back(item);
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      intersectItems(*items[i], *items[j], count, hits);
      for (int k = 0; k < count; ++k) {
        const CurveHit& hit = hits[k];
        if (hit.t1 <= 0.001f || hit.t1 >= 0.999f || hit.t2 <= 0.001f || hit.t2 >= 0.999f) continue;
        const float turn = normalizeAngle(static_cast<double>(tangentAngle(*items[i], hit.t1)) -
                                          tangentAngle(*items[j], hit.t2));
        if (std::fabs(std::sin(turn)) > 0.01f) return true;
      }
    }
  }
  return false;
}

// Of two edges between the same two vertices that run along each other
// (lengths within 0.005, enclosing less than 0.005 times their length
// without crossing each other, boxes within 0.005) the second is taken out
// of the graph. Returns how many.
int removeDuplicateEdges(LoopGraph& graph) {
  int removed = 0;
  for (auto& vertex : graph.vertices) {
    const std::vector<int> out = vertex.out;
    for (size_t i = 0; i < out.size(); ++i) {
      for (size_t j = i + 1; j < out.size(); ++j) {
        const int a = out[i], b = out[j];
        if (!graph.edges[a].alive || !graph.edges[b].alive) continue;
        if (graph.edges[a].to != graph.edges[b].to || graph.edges[a].from == graph.edges[a].to) continue;
        const float la = graph.length(a), lb = graph.length(b);
        if (std::fabs(la - lb) >= kTol) continue;
        Item* first = halfEdgeCopy(graph, a);
        Item* second = halfEdgeCopy(graph, b);
        BoundingBox boxA, boxB;
        itemListBox(first, &boxA);
        itemListBox(second, &boxB);
        const bool sameBox = std::fabs(boxA.xmin - boxB.xmin) < kTol && std::fabs(boxA.xmax - boxB.xmax) < kTol &&
                             std::fabs(boxA.ymin - boxB.ymin) < kTol && std::fabs(boxA.ymax - boxB.ymax) < kTol;
        appendItemChain(reverseList(second), &first);
        const bool sliver = std::fabs(itemListSignedArea(first)) < static_cast<double>(kTol) * la &&
                            !(sameBox && crossesItself(first));
        freeItemList(&first);
        if (!sameBox || !sliver) continue;
        graph.removeEdge(b);
        ++removed;
      }
    }
  }
  return removed;
}

struct Run {
  std::vector<int> edges;  // half-edges in order
  bool closed = false;
};

// The items of a run of half-edges in travel order, as one list (the graph's
// chains give up their items).
Item* runItems(LoopGraph& graph, const std::vector<int>& run) {
  Item* out = nullptr;
  Item* outTail = nullptr;
  for (const int h : run) {
    auto& chain = graph.chains[graph.edges[h].chain];
    if (chain.empty()) continue;
    for (size_t i = 0; i < chain.size(); ++i) chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    Item* list = chain.front();
    Item* tail = chain.back();
    if (graph.edges[h].reversed) {
      tail = list;
      list = reverseList(list);
    }
    chain.clear();
    if (outTail) {
      outTail->next = list;
    } else {
      out = list;
    }
    outTail = tail;
  }
  return out;
}

// Peels the cycles off the graph from the outside in.
std::vector<Run> traceRuns(LoopGraph& graph) {
  std::vector<Run> runs;
  // Start candidates: edges by the largest xmax of their items.
  struct Start {
    float xmax;
    int edge;
    int item;
  };
  auto cmp = [](const Start& a, const Start& b) {
    if (a.xmax != b.xmax) return a.xmax < b.xmax;
    return a.edge > b.edge;
  };
  std::priority_queue<Start, std::vector<Start>, decltype(cmp)> starts(cmp);
  for (size_t e = 0; e < graph.edges.size(); e += 2) {
    const auto& chain = graph.chains[graph.edges[e].chain];
    float xmax = -1e30f;
    int best = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
      BoundingBox box;
      itemBox(chain[i], &box);
      if (box.xmax > xmax) {
        xmax = box.xmax;
        best = static_cast<int>(i);
      }
    }
    starts.push({xmax, static_cast<int>(e), best});
  }
  std::vector<int> position(graph.vertices.size(), -1);  // of a vertex's leaving edge in the path
  std::vector<int> path;
  float incoming = 0.0f;
  auto leave = [&](int v) -> int {
    int bestEdge = -1;
    float bestTurn = 1e30f;
    for (const int h : graph.vertices[v].out) {
      if (!graph.edges[h].alive) continue;
      const float turn = normalizeAngle(static_cast<double>(graph.leavingAngle(h)) - incoming);
      if (turn < bestTurn) {
        bestTurn = turn;
        bestEdge = h;
      }
    }
    return bestEdge;
  };
  auto upKey = [](float angle) {
    float k = angle - (kQuarterTurn - kQuarterTurn / 2.0f);
    while (k < 0.0f) k += kFullTurn;
    while (k >= kFullTurn) k -= kFullTurn;
    return k;
  };
  int next = -1;
  while (true) {
    if (path.empty()) {
      // Step 1: the start edge and its direction at the rightmost item.
      while (!starts.empty() && !graph.edges[starts.top().edge].alive) starts.pop();
      if (starts.empty()) break;
      const Start s = starts.top();
      const auto& chain = graph.chains[graph.edges[s.edge].chain];
      const Item& item = *chain[s.item];
      const Point2D a = startOf(item), b = endOf(item);
      int chosen = s.edge;
      if (a.x < s.xmax - kTol && b.x < s.xmax - kTol) {
        // The item bulges right: travel upward at its rightmost point.
        CurveForm form;
        itemToCurve(item, form);
        float bestT = 0.5f, bestX = -1e30f;
        for (int i = 0; i <= 64; ++i) {
          Point2D q;
          const float t = static_cast<float>(i) / 64.0f;
          evalCurvePoint(form, t, q);
          if (q.x > bestX) {
            bestX = q.x;
            bestT = t;
          }
        }
        CurveFrame frame;
        evalCurveFrame(form, bestT, frame);
        if (frame.tangent.y < 0.0f) chosen = s.edge + 1;
      } else {
        // Directions leaving the rightmost end; the one turned most upward
        // runs counterclockwise round the outside.
        const bool atStart = a.x >= b.x;
        std::vector<std::pair<float, int>> leaving;
        const int last = static_cast<int>(chain.size()) - 1;
        if (atStart) {
          leaving.push_back({upKey(tangentAngle(item, 0.001f)), s.edge});
          if (s.item > 0) {
            leaving.push_back({upKey(std::fmod(tangentAngle(*chain[s.item - 1], 0.999f) + kHalfTurn, kFullTurn)),
                               s.edge + 1});
          } else {
            for (const int h : graph.vertices[graph.edges[s.edge].from].out) {
              if (graph.edges[h].alive && h != s.edge) leaving.push_back({upKey(graph.leavingAngle(h)), h});
            }
          }
        } else {
          leaving.push_back({upKey(std::fmod(tangentAngle(item, 0.999f) + kHalfTurn, kFullTurn)), s.edge + 1});
          if (s.item < last) {
            leaving.push_back({upKey(tangentAngle(*chain[s.item + 1], 0.001f)), s.edge});
          } else {
            for (const int h : graph.vertices[graph.edges[s.edge].to].out) {
              if (graph.edges[h].alive && h != s.edge + 1) leaving.push_back({upKey(graph.leavingAngle(h)), h});
            }
          }
        }
        float bestKey = 1e30f;
        for (const auto& [key, h] : leaving) {
          if (key < bestKey) {
            bestKey = key;
            chosen = h;
          }
        }
      }
      next = chosen;
    }
    // Steps 3 and 4: take the edge, then look for a closed cycle.
    const int h = next;
    graph.removeEdge(h);
    position[graph.edges[h].from] = static_cast<int>(path.size());
    path.push_back(h);
    incoming = graph.arrivingAngle(h);
    const int end = graph.edges[h].to;
    if (position[end] >= 0) {
      Run cycle;
      cycle.closed = true;
      cycle.edges.assign(path.begin() + position[end], path.end());
      for (const int e : cycle.edges) position[graph.edges[e].from] = -1;
      path.resize(path.size() - cycle.edges.size());
      float length = 0.0f;
      for (const int e : cycle.edges) length += graph.length(e);
      if (length > kTol) runs.push_back(std::move(cycle));
    }
    // Step 5: back out of dead ends as open runs.
    while (!path.empty() && graph.vertices[graph.edges[path.back()].to].alive == 0) {
      const int popped = path.back();
      path.pop_back();
      position[graph.edges[popped].from] = -1;
      incoming = graph.arrivingAngle(popped);
      runs.push_back({{popped}, false});
    }
    if (path.empty()) {
      // A cycle that closed at the path's start leaves the walk at `end`.
      continue;
    }
    next = leave(graph.edges[path.back()].to);
    if (next < 0) break;  // cannot happen: the vertex has edges left
  }
  // Whatever is left on the path (never after the loop above) is open.
  for (const int h : path) runs.push_back({{h}, false});
  return runs;
}

// One loop per connected component of the closed runs, then one per
// component of the open runs: all items of a group in one list, rank 1000,
// kind 0, no tree.
Loop* groupRunsByComponent(LoopGraph& graph, const std::vector<Run>& runs) {
  std::vector<int> parent(graph.vertices.size());
  for (size_t v = 0; v < parent.size(); ++v) parent[v] = static_cast<int>(v);
  auto root = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (size_t e = 0; e < graph.edges.size(); e += 2) parent[root(graph.edges[e].from)] = root(graph.edges[e].to);
  Loop* loops = nullptr;
  Loop* tail = nullptr;
  for (const bool closed : {true, false}) {
    std::unordered_map<int, Loop*> byComponent;
    for (const Run& run : runs) {
      if (run.closed != closed || run.edges.empty()) continue;
      const int component = root(graph.edges[run.edges.front()].from);
      Loop*& loop = byComponent[component];
      if (!loop) {
        loop = newLoop();
        loop->rank = kLoopTopRank;
        (tail ? tail->next : loops) = loop;
        tail = loop;
      }
      appendItemChain(runItems(graph, run.edges), &loop->items);
    }
  }
  return loops;
}

void sortByKind(Loop** head) {
  std::vector<Loop*> all;
  for (Loop* loop = *head; loop; loop = loop->next) all.push_back(loop);
  auto rank = [](const Loop* loop) { return loop->kind == kLoopHole ? 0 : loop->kind == kLoopOpen ? 1 : 2; };
  std::stable_sort(all.begin(), all.end(), [&](const Loop* a, const Loop* b) { return rank(a) < rank(b); });
  *head = nullptr;
  Loop** slot = head;
  for (Loop* loop : all) {
    loop->next = nullptr;
    *slot = loop;
    slot = &loop->next;
  }
}

// Nesting by levels: a loop inside another of its level moves one level
// deeper until nothing changes; odd levels are outer loops run
// counterclockwise, even levels holes run clockwise.
void nestByLevels(Loop* first) {
  std::vector<Loop*> loops;
  for (Loop* loop = first; loop; loop = loop->next) loops.push_back(loop);
  std::vector<BoundingBox> boxes;
  for (const Loop* loop : loops) boxes.push_back(loopBox(*loop));
  // Containers of each loop, found once among the loops whose box holds the
  // loop's first point (a grid of cells as large as the typical loop).
  std::vector<float> sizes;
  for (const BoundingBox& box : boxes) sizes.push_back(std::max(box.xmax - box.xmin, box.ymax - box.ymin));
  float cell = 1.0f;
  if (!sizes.empty()) {
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    cell = std::max(sizes[sizes.size() / 2], 0.01f);
  }
  const BoxGrid grid(boxes, cell);
  std::vector<std::vector<int>> containers(loops.size());
  for (size_t a = 0; a < loops.size(); ++a) {
    if (!loops[a]->items) continue;
    const BoundingBox& A = boxes[a];
    for (const int b : grid.near(startOf(*loops[a]->items), kTol)) {
      if (static_cast<size_t>(b) == a) continue;
      const BoundingBox& B = boxes[b];
      if (A.xmin < B.xmin - kTol || A.xmax > B.xmax + kTol || A.ymin < B.ymin - kTol || A.ymax > B.ymax + kTol) continue;
      if (loopInsideLoop(*loops[a], *loops[b])) containers[a].push_back(b);
    }
  }
  std::vector<int> level(loops.size(), 1);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t a = 0; a < loops.size(); ++a) {
      for (const int b : containers[a]) {
        if (level[b] == level[a]) {
          ++level[a];
          changed = true;
          break;
        }
      }
    }
  }
  for (size_t i = 0; i < loops.size(); ++i) {
    Loop& loop = *loops[i];
    loop.order = level[i];
    const double area = itemListSignedArea(loop.items);
    if (level[i] % 2 == 1) {
      loop.kind = kLoopOuter;
      if (area <= 0.0) reverseLoop(loop);
    } else {
      loop.kind = kLoopHole;
      if (area > 0.0) reverseLoop(loop);
    }
  }
}

// The largest-loop test of the modes that keep open runs.
void largestLoopTest(Loop* first, int* openFlag) {
  if (!first) {
    *openFlag = 1;
    return;
  }
  Loop* largest = largestLoop(first);
  if (!largest || !largest->items) return;
  ItemListPtr region = copyItemListPtr(largest->items);
  const Point2D s = startOf(*region), e = endOf(*lastOf(region.get()));
  const bool open = !pointsCoincide(s, e);
  if (open) appendItem(region.head(), makeLine(e, s));
  int inside = 0, outside = 0;
  for (Loop* loop = first; loop; loop = loop->next) {
    if (loop == largest || !loop->items) continue;
    int cls = classifyPointInOutlines(startOf(*loop->items), region.get(), kTol);
    if (cls == 0 && loop->kind == kLoopOpen) cls = classifyPointInOutlines(endOf(*lastOf(loop->items)), region.get(), kTol);
    if (cls == 1) {
      ++inside;
    } else {
      ++outside;
    }
  }
  region.reset();
  int h = (outside >= inside && outside > 0) ? 2 : 0;
  if (open) h += 1;
  if (h == 0) return;
  *openFlag = 1;
  largest->kind = static_cast<int16_t>(h);
  for (Loop* loop = first; loop; loop = loop->next) {
    if (loop != largest && loop->kind < kLoopOpen) loop->kind = kLoopHole;
  }
}


// Mode 0: every loop is oriented by its area; the loop reaching farthest
// right takes the loops inside it as holes (those inside another hole, or of
// another non-zero rank, go back), and the holes are spliced into it by
// bridge lines.
void mergeNestedLoops(Loop** head, int16_t* counter) {
  if (countLoops(*head) < 2) return;
  for (Loop* loop = *head; loop; loop = loop->next) {
    loop->kind = itemListSignedArea(loop->items) >= 0.0 ? kLoopOuter : kLoopHole;
  }
  Loop* input = *head;
  Loop* result = nullptr;
  while (input) {
    std::vector<Loop*> inside;
    Loop* pick = takeRightmostWithInside(&input, &inside);
    Loop* holes = nullptr;
    std::vector<Loop*> back;
    for (Loop* child : inside) {
      bool returned = child->rank >= 1 && pick->rank >= 1 && child->rank != pick->rank;
      for (Loop* other : inside) {
        if (returned) break;
        if (other != child && loopInsideLoop(*child, *other)) returned = true;
      }
      if (returned) {
        back.push_back(child);
      } else {
        child->order = 1000 * ++*counter;
        appendLoop(child, &holes);
      }
    }
    for (Loop* loop : back) loop->order = 1000 * ++*counter;
    for (auto it = back.rbegin(); it != back.rend(); ++it) {
      (*it)->next = input;
      input = *it;
    }
    // Holes reaching farther right are merged first, so that a bridge going
    // right meets holes already in place rather than crossing them.
    std::vector<Loop*> ordered;
    for (Loop* hole = holes; hole; hole = hole->next) ordered.push_back(hole);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Loop* a, const Loop* b) { return loopBox(*a).xmax > loopBox(*b).xmax; });
    holes = nullptr;
    for (Loop* hole : ordered) {
      hole->next = nullptr;
      appendLoop(hole, &holes);
    }
    Loop* group = nullptr;
    mergeHolesIntoOuter(pick, &holes, &group);
    reconnectBridgeLines(&group);
    appendLoop(group, &result);
  }
  *head = result;
}

// Where the list lies against the closed outline: the first of its item
// starts (or, on the outline, item middles) that is not on the outline
// decides; 0 when the whole list lies along the outline, 1 inside, 2 outside.
int classifyListAgainst(const Item* list, const Item* outline) {
  for (const Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    int c = classifyPointInOutlines(startOf(*item), outline, kTol);
    if (c == 0) {
      Point2D middle;
      itemMidpoint(*item, middle);
      c = classifyPointInOutlines(middle, outline, kTol);
    }
    if (c == 3) c = 2;
    if (c != 0) return c;
  }
  return 0;
}

// True when every item of the list lies on the outline (start and middle).
bool listAlongOutline(const Item* list, const Item* outline) {
  for (const Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Point2D middle;
    itemMidpoint(*item, middle);
    if (classifyPointInOutlines(startOf(*item), outline, kTol) != 0 ||
        classifyPointInOutlines(middle, outline, kTol) != 0) {
      return false;
    }
  }
  return true;
}

// Counterclockwise angle in [0, 2 pi) from a to b.
float turnFrom(float a, float b) {
  float d = std::fmod(b - a, kFullTurn);
  if (d < 0.0f) d += kFullTurn;
  return d;
}

Item* reversedCopy(const Item* list) { return reverseList(copyItemList(list)); }

// Cuts the path at half its length: the path keeps the first half, the
// second half is returned.
Item* cutPathAtHalf(Item* path) {
  const float half = itemListLength(path) * 0.5f;
  float before = 0.0f;
  for (Item* item = path; item; item = item->next) {
    const float length = itemLength(item);
    if (before + length < half - kTol) {
      before += length;
      continue;
    }
    if (before + length <= half + kTol) {
      Item* rest = item->next;
      item->next = nullptr;
      return rest;
    }
    CurveForm form;
    itemToCurve(*item, form);
    Point2D p;
    evalCurvePoint(form, length > 0.0f ? (half - before) / length : 0.0f, p);
    Item* rest = cutItemAt(*item, p);
    rest->next = item->next;
    item->next = nullptr;
    return rest;
  }
  return nullptr;
}

// Links the list in before the cycle's item at position `at` (the item whose
// start is the vertex).
void insertBefore(Item** cycle, Item* at, Item* list) {
  if (!list) return;
  Item* last = lastOf(list);
  Item** slot = cycle;
  while (*slot && *slot != at) slot = &(*slot)->next;
  last->next = *slot;
  *slot = list;
}

// The cycle's item starting at p (the first found), and the one before it
// (the cycle's last item for the first); null when p is no item start.
Item* cycleItemStartingAt(Item* cycle, Point2D p, Item** incoming) {
  Item* previous = lastOf(cycle);
  for (Item* item = cycle; item; item = item->next) {
    if (isPathItem(item) && pointsCoincide(startOf(*item), p)) {
      *incoming = previous;
      return item;
    }
    previous = item;
  }
  return nullptr;
}

// Hangs the open path (consumed when it returns true) on a vertex of the
// cycle where one of its ends lies and from which it leaves into the sector
// on the left of the cycle. Mode 2 runs out along the path and back; a path
// whose other end lies on the cycle too is cut at half its length and each
// half hangs off its own vertex.
bool hangPathOnCycle(int mode, Item** cycle, Item** path) {
  // Items shorter than 0.005 have no direction.
  for (Item** slot = path; *slot;) {
    if (itemLength(*slot) < kTol && ((*slot)->next || slot != path)) {
      Item* dropped = *slot;
      *slot = dropped->next;
      freeItem(&dropped);
    } else {
      slot = &(*slot)->next;
    }
  }
  if (!*path) return false;
  for (Item* at = *cycle; at; at = at->next) {
    if (!isPathItem(at)) continue;
    const Point2D vertex = startOf(*at);
    Item* incoming = lastOf(*cycle);
    if (at != *cycle) {
      incoming = *cycle;
      while (incoming->next != at) incoming = incoming->next;
    }
    const float back = std::fmod(tangentAngle(*incoming, 0.999f) + kHalfTurn, kFullTurn);
    const float n = turnFrom(back, tangentAngle(*at, 0.001f));
    for (const bool atStart : {true, false}) {
      const Point2D end = atStart ? startOf(**path) : endOf(*lastOf(*path));
      if (!pointsCoincide(end, vertex)) continue;
      Item* leaving = atStart ? *path : reverseList(*path);
      const float m = turnFrom(back, tangentAngle(*leaving, 0.001f));
      if (!(m > n)) {
        *path = atStart ? leaving : reverseList(leaving);
        continue;
      }
      *path = nullptr;
      if (mode != 2) {
        insertBefore(cycle, at, leaving);
        return true;
      }
      const Point2D far = endOf(*lastOf(leaving));
      Item* farIncoming = nullptr;
      Item* farAt = pointsCoincide(far, vertex) ? nullptr : cycleItemStartingAt(*cycle, far, &farIncoming);
      if (farAt) {
        Item* second = cutPathAtHalf(leaving);
        Item* fromFar = reverseList(second);
        Item* farRun = fromFar;
        appendItemChain(reversedCopy(fromFar), &farRun);
        insertBefore(cycle, farAt, farRun);
      }
      Item* run = leaving;
      appendItemChain(reversedCopy(leaving), &run);
      insertBefore(cycle, at, run);
      return true;
    }
  }
  return false;
}

// Splices a clockwise child into the cycle where one of its item starts lies
// on the cycle (mode 2). True when spliced (the child is consumed).
bool spliceChildIntoCycle(Item** cycle, Item** child) {
  for (Item* c = *child; c; c = c->next) {
    if (!isPathItem(c)) continue;
    const Point2D p = startOf(*c);
    for (Item* item = *cycle; item; item = item->next) {
      if (!isPathItem(item)) continue;
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      nearestOnItem(*item, p, foot, along, distance);
      if (distance > kTol) continue;
      // The child rotated to start at c.
      if (c != *child) {
        Item* before = *child;
        while (before->next != c) before = before->next;
        before->next = nullptr;
        appendItemChain(*child, &c);
        *child = c;
      }
      Item* rotated = *child;
      *child = nullptr;
      if (pointsCoincide(p, startOf(*item))) {
        insertBefore(cycle, item, rotated);
      } else {
        if (!pointsCoincide(p, endOf(*item))) {
          Item* rest = cutItemAt(*item, p);
          rest->next = item->next;
          item->next = rest;
        }
        lastOf(rotated)->next = item->next;
        item->next = rotated;
      }
      return true;
    }
  }
  return false;
}

// The last stage of loop finding in modes 1, 2, 3, 5 and 6: the cycles are
// nested one level, open paths inside a cycle are hung on it (modes 1 and 2)
// or dropped (3, 5, 6), and the result becomes loops or area totals.
void combineCycles(int mode, std::vector<Item*> closed, std::vector<Item*> open, LoopSearch* out) {
  struct Cycle {
    Item* items = nullptr;
    std::vector<Item*> children;
    std::vector<Item*> innerOpen;
  };
  const bool joins = mode == 1 || mode == 2;
  std::vector<Cycle> tops;  // new ones at the front
  std::vector<bool> taken(closed.size(), false);
  for (size_t round = 0; round < closed.size(); ++round) {
    int pick = -1;
    float best = -1e30f;
    for (size_t k = 0; k < closed.size(); ++k) {
      if (taken[k]) continue;
      BoundingBox box;
      itemListBox(closed[k], &box);
      if (pick < 0 || box.xmax > best) {
        pick = static_cast<int>(k);
        best = box.xmax;
      }
    }
    taken[pick] = true;
    Item* run = closed[pick];
    bool placed = false;
    for (Cycle& top : tops) {
      if (classifyListAgainst(run, top.items) != 1) continue;
      if (mode == 3) freeItemList(&run);
      else top.children.insert(top.children.begin(), run);
      placed = true;
      break;
    }
    if (!placed) tops.insert(tops.begin(), Cycle{run, {}, {}});
  }
  // Open paths, cycle by cycle.
  double droppedLength = 0.0;
  bool droppedAny = false;
  for (Cycle& top : tops) {
    std::vector<Item*> waiting;
    for (Item*& path : open) {
      if (!path || classifyListAgainst(path, top.items) == 2) continue;
      waiting.push_back(path);
      path = nullptr;
    }
    if (!joins) {
      // Dropped: in mode 3 still open geometry for the open flag; in the
      // area modes lines inside a cycle (creases) leave the outline closed.
      for (Item*& path : waiting) {
        if (mode == 3) {
          droppedLength += itemListLength(path);
          droppedAny = true;
        }
        freeItemList(&path);
      }
      continue;
    }
    for (bool first = true;; first = false) {
      bool inserted = false;
      for (Item*& path : waiting) {
        if (!path) continue;
        if (hangPathOnCycle(mode, &top.items, &path)) {
          inserted = true;
          continue;
        }
        if (first) {
          for (Item* child : top.children) {
            if (listAlongOutline(path, child)) {
              freeItemList(&path);
              break;
            }
          }
        }
      }
      if (!inserted) break;
      // The cycle's list moves on by one item.
      Item* head = top.items;
      if (head && !head->next) {
        const float length = itemLength(head);
        CurveForm form;
        itemToCurve(*head, form);
        Point2D middle;
        evalCurvePoint(form, 0.5f, middle);
        if (length > 2.0f * kTol) head->next = cutItemAt(*head, middle);
      }
      if (head && head->next) {
        Item* second = head->next;
        head->next = nullptr;
        top.items = second;
        appendItemChain(head, &top.items);
      }
    }
    for (Item*& path : waiting) {
      if (path) top.innerOpen.push_back(path);
    }
  }
  double outerArea = 0.0, holeArea = 0.0, loopLength = 0.0;
  Loop* loops = nullptr;
  int16_t count = 0;
  auto addLoop = [&](Item* list, int16_t kind) {
    if (Loop* loop = addLoopFromList(list, mode, &loops, &count)) loop->kind = kind;
  };
  auto kindOf = [](const Item* list) { return itemListSignedArea(list) >= 0.0 ? kLoopOuter : kLoopHole; };
  auto openLoop = [&](Item* path) {
    if (mode == 2) appendItemChain(reversedCopy(path), &path);
    addLoop(path, kLoopOpen);
  };
  if (mode == 2) {
    for (Cycle& top : tops) {
      for (Item*& child : top.children) {
        if (itemListSignedArea(child) > 0.0) child = reverseList(child);
        if (spliceChildIntoCycle(&top.items, &child)) child = nullptr;
      }
    }
  }
  for (Cycle& top : tops) {
    for (Item*& child : top.children) {
      if (!child) continue;
      if (mode == 5 || mode == 6) holeArea += std::fabs(itemListSignedArea(child));
      if (mode == 5) freeItemList(&child);
      else addLoop(child, kindOf(child));
    }
    if (mode == 5 || mode == 6) {
      outerArea += std::fabs(itemListSignedArea(top.items));
      loopLength += itemListLength(top.items);
    }
    if (mode >= 1 && mode <= 3) {
      for (Item* path : top.innerOpen) openLoop(path);
      if (mode != 1 && itemListSignedArea(top.items) < 0.0) top.items = reverseList(top.items);
    }
    if (mode == 5) freeItemList(&top.items);
    else addLoop(top.items, kindOf(top.items));
  }
  double leftover = droppedLength;
  bool anyLeft = droppedAny;
  for (Item*& path : open) {
    if (!path) continue;
    anyLeft = true;
    leftover += itemListLength(path);
    if (joins) {
      openLoop(path);
      path = nullptr;
    } else {
      freeItemList(&path);
    }
  }
  if (anyLeft) {
    out->openFlag = 1;
    if ((mode == 5 || mode == 6) && 0.02 * loopLength + kPointToleranceD > leftover) out->openFlag = 0;
  }
  out->outerArea += static_cast<float>(outerArea);
  out->netArea += static_cast<float>(holeArea);
  out->loops = loops;
}

}  // namespace

void bridgeNestedLoops(Loop** head) {
  if (!*head) return;
  if (!(*head)->next) {
    Loop* only = *head;
    if (itemListSignedArea(only->items) < 0.0) reverseLoop(*only);
    only->kind = kLoopOuter;
    return;
  }
  int16_t counter = 0;
  mergeNestedLoops(head, &counter);
}

void nestLoops(int mode, Loop** head, int16_t* counter) {
  if (mode == kNestLoops) {
    nestLoops(head, counter);
    return;
  }
  if (!*head) return;
  if ((*head)->next) {
    mergeNestedLoops(head, counter);
    return;
  }
  Loop* only = *head;
  if (itemListSignedArea(only->items) < 0.0) reverseLoop(*only);
  only->kind = kLoopOuter;
}

void nestAndMergeLoops(Loop** head, int16_t* counter) {
  nestLoops(kNestAndBridge, head, counter);
  mergeFollowingLoops(*head);
}

namespace {

// The items (line type 1 by now) checked against one another through an
// item tree; what the check leaves comes back in tree order.
void checkAreaItemOverlaps(SelfOverlapCheck check, std::vector<Item*>& usable) {
  if (!check || usable.size() < 2) return;
  Item* list = nullptr;
  Item* tail = nullptr;
  for (Item* item : usable) appendWithTail(item, &list, &tail);
  usable.clear();
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  check(tree, kTol);
  collectItemNodes(tree, &list);
  releaseItemTree(&tree);
  for (Item* item = list; item;) {
    Item* nextItem = item->next;
    item->next = nullptr;
    if (itemLength(item) > kTol) {
      usable.push_back(item);
    } else {
      freeItem(&item);
    }
    item = nextItem;
  }
}

}  // namespace

bool runSelfOverlapCheck(SelfOverlapCheck check, ItemTreeNode* tree, float tolerance) {
  if (!check) return false;
  if (tree) check(tree, tolerance);
  return true;
}

namespace {

// The items cut where they cross one another (they stay in `items`).
void splitListCrossings(std::vector<Item*>& items) {
  Item* list = nullptr;
  Item* tail = nullptr;
  for (Item* item : items) {
    item->next = nullptr;
    appendWithTail(item, &list, &tail);
  }
  items.clear();
  (void)splitAtSelfCrossings(&list, kCrossingLimit);
  for (Item* item = list; item;) {
    Item* nextItem = item->next;
    item->next = nullptr;
    if (itemLength(item) > kTol) {
      items.push_back(item);
    } else {
      freeItem(&item);
    }
    item = nextItem;
  }
}

}  // namespace

bool findLoops(int mode, float gap, Item** items, LoopSearch* out, SelfOverlapCheck overlapCheck) {
  return findLoopsRanked(mode, gap, kLoopTopRank, items, out, overlapCheck);
}

bool findLoopsRanked(int mode, float gap, int16_t rank, Item** items, LoopSearch* out,
                     SelfOverlapCheck overlapCheck) {
  *out = LoopSearch{};
  const bool built = mode >= 0 && mode <= 12;
  if (!built) {
    freeItemList(items);
    return false;
  }
  // The usable items: lines, arcs and Beziers longer than 0.005.
  std::vector<Item*> usable;
  Item* kept = nullptr;
  Item* keptTail = nullptr;
  for (Item* item = *items; item;) {
    Item* nextItem = item->next;
    item->next = nullptr;
    if ((mode == 5 || mode == 6) && item->kind == ItemKind::Line) item->typeCode = 1;
    if (isPathItem(item) && itemLength(item) > kTol) {
      usable.push_back(item);
    } else if (mode == 4) {
      appendWithTail(item, &kept, &keptTail);
    } else {
      freeItem(&item);
    }
    item = nextItem;
  }
  *items = nullptr;
  if (mode == 5 || mode == 6) checkAreaItemOverlaps(overlapCheck, usable);
  if (mode == 3 || mode == 5 || mode == 6) {
    // Items are split where they cross; a section that crosses itself
    // 10,000 times or more gives no loops.
    Item* list = nullptr;
    Item* tail = nullptr;
    for (Item* item : usable) appendWithTail(item, &list, &tail);
    usable.clear();
    if (splitAtSelfCrossings(&list, kCrossingLimit) >= kCrossingLimit) {
      freeItemList(&list);
      return true;
    }
    for (Item* item = list; item;) {
      Item* nextItem = item->next;
      item->next = nullptr;
      usable.push_back(item);
      item = nextItem;
    }
  }
  LoopGraph graph(kTol, VertexGrid::Match::EachAxis);
  graph.build(usable, mode == 1);
  if (!graph.edges.empty() && mode != 11) {
    std::vector<Item*> rebuilt;
    if (closeLoopGaps(mode, gap, graph, rebuilt, &out->gapLines)) {
      // Gap lines and moved ends may cross other items: they are cut there
      // (except in mode 12, which keeps items whole).
      if (mode != 12) splitListCrossings(rebuilt);
      graph.build(rebuilt, mode == 1);
    }
  }
  // Edges drawn twice between the same two vertices count once (their
  // items are freed with what the tracing leaves).
  if (mode != 4) removeDuplicateEdges(graph);
  if (mode == 4) {
    // Gap lines only: the items go back to the caller.
    for (Item* item : graph.takeItems()) {
      item->next = nullptr;
      appendWithTail(item, &kept, &keptTail);
    }
    *items = kept;
    return true;
  }
  std::vector<Run> runs = traceRuns(graph);
  if ((mode >= 1 && mode <= 3) || mode == 5 || mode == 6) {
    std::vector<Item*> closed, open;
    for (const Run& run : runs) {
      Item* list = runItems(graph, run.edges);
      if (run.closed && itemListLength(list) <= kPointTolerance) {
        freeItemList(&list);
        continue;
      }
      (run.closed ? closed : open).push_back(list);
    }
    for (Item* item : graph.takeItems()) freeItem(&item);
    combineCycles(mode, std::move(closed), std::move(open), out);
    if (mode <= 3) sortByKind(&out->loops);
    out->netArea = out->outerArea - out->netArea;
    freeItemList(&out->gapLines);
    if (mode == 6) out->gapLines = collectLoopItems(&out->loops).release();
    out->loopCount = static_cast<int16_t>(std::min(countLoops(out->loops), 32767));
    return true;
  }
  if (mode == 11) {
    out->loops = groupRunsByComponent(graph, runs);
    out->loopCount = static_cast<int16_t>(std::min(countLoops(out->loops), 32767));
    for (Item* item : graph.takeItems()) freeItem(&item);
    return true;
  }
  Loop* loops = nullptr;
  Loop* open = nullptr;
  Loop* openTail = nullptr;
  for (const Run& run : runs) {
    Item* list = runItems(graph, run.edges);
    if (!run.closed) {
      if (mode == 7 || mode == 0) {
        freeItemList(&list);
        continue;
      }
      Loop* loop = newLoop();
      loop->items = list;
      loop->kind = kLoopOpen;
      (openTail ? openTail->next : open) = loop;
      openTail = loop;
      continue;
    }
    if (mode == 10 || itemListLength(list) <= 0.01f) {
      freeItemList(&list);
      continue;
    }
    Loop* loop = newLoop();
    loop->items = list;
    loop->kind = kLoopOuter;
    if (mode == 0) {
      loop->rank = rank;
      if (rank != 0 && rank != kLoopTopRank) loop->mark = 10;
    }
    loop->next = loops;
    loops = loop;
  }
  // Whatever the tracing left in the graph (nothing, normally) is freed.
  for (Item* item : graph.takeItems()) freeItem(&item);
  if (mode == 0) {
    int16_t counter = 0;
    mergeNestedLoops(&loops, &counter);
    out->loops = loops;
    out->loopCount = static_cast<int16_t>(std::min(countLoops(loops), 32767));
    out->levelCode = 10;
    return true;
  }
  if (mode != 10) nestByLevels(loops);
  if (mode == 8 || mode == 9 || mode == 12) {
    appendLoop(open, &loops);
    open = nullptr;
    largestLoopTest(loops, &out->openFlag);
  } else if (mode == 10) {
    loops = open;
    open = nullptr;
  }
  sortByKind(&loops);
  out->loops = loops;
  out->loopCount = static_cast<int16_t>(std::min(countLoops(loops), 32767));
  return true;
}

}  // namespace engine

namespace engine {

// ------------------------------------------------------- loop list upkeep

void resetLoopItems(Loop* first) {
  for (Loop* loop = first; loop; loop = loop->next) {
    for (Item* item = loop->items; item; item = item->next) {
      if (item->typeCode != kHoleBridgeLineType) item->typeCode = 14;
      item->pen = 0;
      if (LineItem* line = asLine(item)) {
        line->marker = 0;
        setLineBridgesPlain(nullptr, item);
      } else if (BezierItem* curve = asBezier(item)) {
        curve->marker = 0;
      }
    }
  }
}

namespace {

// The crossings of a loop's items with the horizontal segment from a to b.
template <typename Visit>
void crossingsWithSegment(const Loop& loop, Point2D a, Point2D b, Visit visit) {
  LineItem* probe = makeLine(a, b);
  CurveHit hits[kMaxCurveHits];
  for (const Item* item = loop.items; item; item = item->next) {
    int16_t count = 0;
    intersectItems(*item, *probe, count, hits);
    for (int k = 0; k < count; ++k) visit(hits[k].point);
  }
  Item* p = probe;
  freeItem(&p);
}

BoundingBox treeOrItemsBox(const Loop& loop) { return loopBox(loop); }

}  // namespace

Loop* findSeparatingLoop(Point2D v, const Loop& l) {
  const BoundingBox lb = treeOrItemsBox(l);
  float crossing = -1e30f;
  bool found = false;
  crossingsWithSegment(l, {lb.xmin, v.y}, v, [&](Point2D q) {
    if (q.x > crossing) crossing = q.x;
    found = true;
  });
  if (!found) return nullptr;
  Loop* separating = nullptr;
  for (Loop* m = l.next; m; m = m->next) {
    const BoundingBox b = treeOrItemsBox(*m);
    if (!(v.x > b.xmin && crossing < b.xmax && v.y > b.ymin && v.y < b.ymax)) continue;
    const float lo = std::min(crossing, v.x);
    const float hi = std::max(crossing, v.x);
    bool between = false;
    crossingsWithSegment(*m, {lb.xmin, v.y}, v, [&](Point2D q) {
      if (q.x > lo && q.x < hi) between = true;
    });
    if (between) separating = m;
  }
  return separating;
}

void orderLoopsForNesting(Loop** head, bool releaseTrees) {
  for (Loop* loop = *head; loop; loop = loop->next) {
    if (!loop->tree) {
      Item* list = loop->items;
      buildItemTree(&list, 0, &loop->tree);
    }
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (Loop** slot = head; *slot && (*slot)->next; slot = &(*slot)->next) {
      Loop* a = *slot;
      Loop* b = a->next;
      if (b->tree->box.xmax > a->tree->box.xmax) {
        a->next = b->next;
        b->next = a;
        *slot = b;
        swapped = true;
      }
    }
  }
  std::vector<Loop*> before;
  for (Loop* l = *head; l;) {
    Loop* following = l->next;
    if (!before.empty()) {
      const BoundingBox& lb = l->tree->box;
      float best = 1e10f;
      bool haveV = false;
      Point2D v;
      for (auto it = before.rbegin(); it != before.rend(); ++it) {
        const BoundingBox& b = (*it)->tree->box;
        if (!(lb.ymax > b.ymin && b.ymax > lb.ymin) || b.xmin >= best) continue;
        for (const Item* item = (*it)->items; item; item = item->next) {
          const Point2D e = lineEndPointValue(item);
          if (e.y > lb.ymin && e.y < lb.ymax && e.x < best) {
            best = e.x;
            v = e;
            haveV = true;
          }
        }
      }
      if (haveV) {
        Loop* m = findSeparatingLoop(v, *l);
        if (m) {
          unlinkLoop(m, head);
          Loop** slot = head;
          while (*slot != l) slot = &(*slot)->next;
          m->next = l;
          *slot = m;
          before.push_back(m);
        }
      }
    }
    before.push_back(l);
    l = following;
  }
  if (!releaseTrees) return;
  for (Loop* loop = *head; loop; loop = loop->next) {
    if (!loop->tree) continue;
    collectItemNodes(loop->tree, &loop->items);
    releaseItemTree(&loop->tree);
  }
}

}  // namespace engine
