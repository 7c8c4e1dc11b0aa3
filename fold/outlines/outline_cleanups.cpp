/*
 * Corrects loops, outlines and item lists: drops doubled loops and tiny or kinked items, retypes
 * outline stretches under cuts, adds notches, flattens corners and closes open loops. Several
 * functions copy the links into a vector, treat it as a ring by index, move item ends and write
 * the links back with relink. The items of a loop with a tree belong to that tree, so replacing
 * them frees the tree in place of the list. mergeOpenPieceLoops passes pieces near a loop to
 * absorbLoop; the other entry points work independently. No state is kept between calls.
 */
#include "fold/outlines/outline_cleanups.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/board/board_look.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/face_outlines.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kOnTolerance = engine::kPointTolerance;
constexpr float kTinyItem = 0.007f;
constexpr float kLongCut = 25.0f;
// More than this many pieces must have their middle on a long line before any is marked, so
// exactly 20 is still too few.
constexpr int kOverlaidPieces = 20;
constexpr int16_t kCutType = 1;
constexpr int16_t kOverlaidType = 99;
// Compared with the dot of two tangents: below 0.7, a turn of more than about 45 degrees, the
// joint counts as sharp.
constexpr float kSharpTurn = 0.7f;
constexpr float kKinkLimit = 5.0f;
constexpr float kStubLength = 0.07f;

engine::LineItem* lineOf(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}
const engine::LineItem* lineOf(const Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
}

Point2D startTangent(const Item& item) {
  Point2D t;
  engine::itemTangentAt(item, 0.0f, t);
  return t;
}
Point2D endTangent(const Item& item) {
  Point2D t;
  engine::itemTangentAt(item, 1.0f, t);
  return t;
}
Point2D midpoint(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

float foldTypeLength(const engine::Loop* loop) {
  float length = 0.0f;
  for (const Item* i = loop->items; i; i = i->next)
    if (engine::isFoldableLineType(engine::itemLineType(i))) length += engine::itemLength(i);
  return length;
}

// A one-way test on start points: each item of a must start within 0.005 of the list of b, while
// the stretches between are not measured. An empty a gives false.
bool startsLieOn(const engine::Loop* a, const engine::Loop* b) {
  for (const Item* i = a->items; i; i = i->next)
    if (engine::distanceToList(engine::pathStart(*i), b->items) > kOnTolerance) return false;
  return a->items != nullptr;
}

// A single item measured alone (its list link ignored).
float distanceToOne(Point2D p, const Item& item) {
  return engine::distanceToItem(p, item);
}

// The middle alone would also accept a piece that merely crosses the line there, so both ends are
// asked for as well.
bool liesOn(const Item& piece, const Item& line) {
  return distanceToOne(midpoint(piece), line) <= kOnTolerance &&
         distanceToOne(engine::pathStart(piece), line) <= kOnTolerance &&
         distanceToOne(engine::pathEnd(piece), line) <= kOnTolerance;
}

// The long line itself (or a copy of it in the section) is not a piece on it.
bool isSameLine(const Item& piece, const engine::LineItem& line) {
  if (&piece == &line) return true;
  // Both directions are compared, as a copy may run the other way.
  const Point2D a = engine::pathStart(piece), b = engine::pathEnd(piece);
  const auto near = [](Point2D p, Point2D q) { return engine::pointDistance(p, q) <= kOnTolerance; };
  return (near(a, line.geometry.start) && near(b, line.geometry.end)) ||
         (near(a, line.geometry.end) && near(b, line.geometry.start));
}

std::vector<Item*> listItems(Item* list) {
  std::vector<Item*> items;
  for (Item* i = list; i; i = i->next) items.push_back(i);
  return items;
}

// Each link is rewritten, so pointers to items freed in the meantime disappear; an empty vector
// clears the list.
void relink(const std::vector<Item*>& items, Item** list) {
  *list = items.empty() ? nullptr : items.front();
  for (size_t i = 0; i < items.size(); ++i) items[i]->next = i + 1 < items.size() ? items[i + 1] : nullptr;
}

// One pass of trimCutStubs over the ring in its present direction; true when
// a stub went.
bool trimOneStub(std::vector<Item*>* ring) {
  const size_t n = ring->size();
  if (n < 3) return false;
  for (size_t k = 0; k < n; ++k) {
    // Looks for the order fold line, stub, cut. The opposite order is found when the caller has
    // turned the ring.
    engine::LineItem* fold = lineOf((*ring)[k]);
    engine::LineItem* stub = lineOf((*ring)[(k + 1) % n]);
    engine::LineItem* cut = lineOf((*ring)[(k + 2) % n]);
    if (!fold || !stub || !cut || fold == cut) continue;
    if (!engine::isFoldableLineType(fold->typeCode) || stub->typeCode != kCutType ||
        cut->typeCode != kCutType)
      continue;
    if (stub->geometry.length >= kStubLength) continue;
    Point2D hit1, hit2;
    if (engine::intersectSegmentsEx(fold->geometry, cut->geometry, kOnTolerance, kStubLength, false, hit1,
                                    hit2) < 1)
      continue;
    Point2D foot;
    float along = 0.0f, across = 0.0f;
    engine::projectPointOnSegment(hit1, fold->geometry, foot, along, across);
    const float length = fold->geometry.length;
    // The meeting point has to be near the fold line's end: on a line of 10 it may lie from 9.975
    // to 10.005 along it and at most 0.005 beside it.
    if (std::fabs(across) > kOnTolerance || along < length - 0.025f || along > length + kOnTolerance)
      continue;
    engine::moveItemEnd(engine::kMoveEnd, hit1, *fold);
    engine::moveItemEnd(engine::kMoveStart, hit1, *cut);
    // Erasing shifts the indices, so the function returns after one stub and is called again until
    // it finds none.
    ring->erase(ring->begin() + static_cast<long>((k + 1) % n));
    Item* gone = stub;
    gone->next = nullptr;
    engine::freeItem(&gone);
    return true;
  }
  return false;
}

// The order and each item's own direction are both reversed, so neighbours still meet end to
// start. A second call restores the ring.
void reverseRing(std::vector<Item*>* ring) {
  std::reverse(ring->begin(), ring->end());
  for (Item* item : *ring) engine::reverseItem(*item);
}

}  // namespace

void dropDuplicateLoops(engine::Loop** loops) {
  std::vector<engine::Loop*> list;
  for (engine::Loop* l = *loops; l; l = l->next) list.push_back(l);
  std::vector<engine::BoundingBox> boxes(list.size());
  for (size_t i = 0; i < list.size(); ++i) engine::itemListBox(list[i]->items, &boxes[i]);
  std::vector<char> marked(list.size(), 0);
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      // A loop already marked is not compared again, so it cannot cause another one to be dropped.
      if (marked[i] || marked[j]) continue;
      engine::BoundingBox grown;
      // The boxes are a cheap test ahead of the point distances; they are grown so that loops
      // within the tolerance of each other are not ruled out.
      engine::growBox(boxes[i], kOnTolerance, &grown);
      if (!engine::boxesOverlap(grown, boxes[j]) || !startsLieOn(list[i], list[j])) continue;
      // The loop with less fold-type length goes: with 3 against 5 it is the first, and at equal
      // lengths the later one.
      marked[foldTypeLength(list[i]) < foldTypeLength(list[j]) ? i : j] = 1;
    }
  // Links the kept loops in their old order while the marked ones are cut off and freed one at a
  // time.
  engine::Loop** slot = loops;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!marked[i]) {
      *slot = list[i];
      slot = &list[i]->next;
      continue;
    }
    list[i]->next = nullptr;
    engine::freeLoopAndContents(&list[i]);
  }
  *slot = nullptr;
}

void closeSmallGaps(Item** list, float gap) {
  for (Item** slot = list; *slot;) {
    Item* item = *slot;
    // Tiny items go first, because removing them opens small gaps that the second walk can then
    // close.
    if (engine::itemLength(item) >= kTinyItem) {
      slot = &item->next;
      continue;
    }
    *slot = item->next;
    item->next = nullptr;
    engine::freeItem(&item);
  }
  for (Item* item = *list; item; item = item->next) {
    if (engine::isFullCircle(item)) continue;
    // The last item is measured against the first, so the list is treated as a closed ring.
    const Item* next = item->next ? item->next : *list;
    const Point2D start = engine::pathStart(*next);
    const float d = engine::pointDistance(engine::pathEnd(*item), start);
    // Ends move and starts stay, so each target is still where it was when its turn comes.
    // Distances of gap or more are left open.
    if (d > 0.0f && d < gap) engine::moveItemEnd(engine::kMoveEnd, start, *item);
  }
  engine::flattenArcsInList(*list);
}

// The result has one flag per entry of items, in the same order, which markOverlaidCuts relies on.
std::vector<bool> findOverlaidPieces(const Item* list, const std::vector<const Item*>& items) {
  std::vector<bool> marks(items.size(), false);
  for (const Item* i = list; i; i = i->next) {
    const engine::LineItem* line = lineOf(i);
    if (!line || line->geometry.length <= kLongCut) continue;
    // Middles are enough for counting; marking asks for the ends too. Among 21 pieces with their
    // middle on the line, one that crosses it is counted but not marked.
    std::vector<size_t> near;
    for (size_t k = 0; k < items.size(); ++k)
      if (!isSameLine(*items[k], *line) && distanceToOne(midpoint(*items[k]), *line) <= kOnTolerance)
        near.push_back(k);
    if (int(near.size()) <= kOverlaidPieces) continue;
    for (size_t k : near)
      if (liesOn(*items[k], *line) &&
          (items[k]->kind == engine::ItemKind::Line || items[k]->kind == engine::ItemKind::Bezier))
        marks[k] = true;
  }
  return marks;
}

bool markOverlaidCuts(const Item* list, Item** sectionItems) {
  std::vector<const Item*> items;
  for (const Item* s = *sectionItems; s; s = s->next) items.push_back(s);
  const std::vector<bool> marks = findOverlaidPieces(list, items);
  bool marked = false;
  size_t k = 0;
  // k keeps step with the list because the vector was filled from it in this order.
  for (Item* s = *sectionItems; s; s = s->next, ++k)
    if (marks[k]) {
      s->typeCode = kOverlaidType;
      marked = true;
    }
  if (!marked) return false;
  // Once anything is marked, the section list keeps its items of line type 1 and frees the others,
  // including those that were of another type before.
  for (Item** slot = sectionItems; *slot;) {
    Item* s = *slot;
    if (engine::itemLineType(s) == kCutType) {
      slot = &s->next;
      continue;
    }
    *slot = s->next;
    s->next = nullptr;
    engine::freeItem(&s);
  }
  return true;
}

void removeKinksFromList(Item** list) {
  std::vector<Item*> items = listItems(*list);
  const size_t n = items.size();
  std::vector<char> marked(n, 0);
  // The marks are set before any item is changed, so they rest on the lengths and tangents of the
  // list as it came. The last item has no follower and is not marked.
  for (size_t k = 0; k + 1 < n; ++k) {
    if (dot(endTangent(*items[k]), startTangent(*items[k + 1])) >= kSharpTurn) continue;
    const float b = engine::itemLength(items[k]);
    const float c = engine::itemLength(items[k + 1]);
    // Lengths 1 and 10 are marked, as 3 is within 5; so are 4 and 12, as 0.4 times 12 is 4.8.
    // Lengths 5 and 20 are not, since 15 and 8 both exceed 5.
    if (std::min(3.0f * b, 0.4f * c) <= kKinkLimit && 3.0f * b <= c) marked[k] = 1;
  }
  std::vector<Item*> kept;
  for (size_t k = 0; k < n; ++k) {
    // The first item is kept even when marked, as nothing before it could take over its length.
    if (k == 0 || !marked[k]) {
      kept.push_back(items[k]);
      continue;
    }
    Item* previous = kept.back();
    if (k + 1 < n) {
      // Both neighbours are brought to the middle of the removed item. If the next one is marked
      // too, its middle is taken after this move and the previous item is moved once more.
      const Point2D middle = midpoint(*items[k]);
      engine::moveItemEnd(engine::kMoveEnd, middle, *previous);
      engine::moveItemEnd(engine::kMoveStart, middle, *items[k + 1]);
    } else {
      engine::moveItemEnd(engine::kMoveEnd, engine::pathEnd(*items[k]), *previous);
    }
    items[k]->next = nullptr;
    engine::freeItem(&items[k]);
  }
  relink(kept, list);
}

void removeFoldKinks(SceneDesign* design) {
  if (!design) return;
  for (Fold* f = design->folds; f; f = f->nextFold) removeKinksFromList(&f->lineItems);
}

void trimCutStubs(Item** list) {
  std::vector<Item*> ring = listItems(*list);
  // trimOneStub sees only stubs that follow a fold line, so the ring is turned to find those that
  // come before one. The second turn restores the direction before the remaining stubs are sought.
  reverseRing(&ring);
  while (trimOneStub(&ring)) {
  }
  reverseRing(&ring);
  while (trimOneStub(&ring)) {
  }
  relink(ring, list);
}

namespace {

constexpr float kSplitClear = 0.03f;
constexpr float kShorterBy = 0.03f;
constexpr int16_t kPlainLineType = 14;
constexpr int16_t kNotchType = 102;
constexpr float kNotchProbe = 0.02f;
constexpr float kNotchClear = 0.01f;

float distanceAlong(const Item& item, Point2D p, Point2D* foot) {
  Point2D at;
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnPath(item, p, at, along, distance);
  if (foot) *foot = at;
  return distance;
}

// Splits q once where the cut's start (else its end) falls on it clear of
// its ends; returns the piece nearest the middle.
Item* splitUnderCut(engine::LineItem* q, const Item& cut, Point2D middle) {
  const float length = engine::itemLength(q);
  for (const Point2D end : {engine::pathStart(cut), engine::pathEnd(cut)}) {
    Point2D foot;
    (void)distanceAlong(*q, end, &foot);
    // A split closer than 0.03 to an end of q would leave a sliver, so that foot is passed over
    // and the cut's other end is tried.
    if (engine::pointDistance(foot, engine::pathStart(*q)) <= kSplitClear ||
        engine::pointDistance(foot, engine::pathEnd(*q)) <= kSplitClear || length <= 2.0f * kSplitClear)
      continue;
    // The split is made inside the outline list: q keeps the front part and the rest follows it.
    // With q from 0 to 10 and a cut from 4 to 10, the split at 4 returns the part from 4 to 10.
    engine::splitItemAtPoint(*q, foot);
    Item* second = q->next;
    return distanceToOne(middle, *second) < distanceToOne(middle, *q) ? second : q;
  }
  return q;
}

}  // namespace

void typeCutsOnOutline(engine::Loop* loops, Item* outline) {
  for (engine::Loop* loop = loops; loop; loop = loop->next)
    for (const Item* cut = loop->items; cut; cut = cut->next) {
      if (!engine::isPathItem(cut) || engine::itemLineType(cut) != kCutType) continue;
      const Point2D middle = midpoint(*cut);
      const Item* nearest = nullptr;
      if (engine::nearestPointOnList(outline, middle, nullptr, nullptr, &nearest) > kOnTolerance || !nearest)
        continue;
      engine::LineItem* q = lineOf(const_cast<Item*>(nearest));
      if (!q || engine::itemLineType(q) == kCutType) continue;
      const float c = engine::itemLength(cut);
      const float d = engine::itemLength(q);
      // Keeps a short cut from retyping a long line: a cut of 2 affects a line only if it is
      // shorter than 6.
      if (!(3.0f * c > d)) continue;
      Item* covered = q;
      // A line longer than the cut is split and one part retyped. For one shorter by more than
      // 0.03, other outline items with both ends on the cut are retyped too. In between, the line
      // is taken whole.
      if (d > c + kOnTolerance) {
        covered = splitUnderCut(q, *cut, middle);
      } else if (d < c - kShorterBy) {
        for (Item* o = outline; o; o = o->next)
          if (engine::isPathItem(o) && engine::itemLineType(o) != kCutType &&
              distanceToOne(engine::pathStart(*o), *cut) <= kOnTolerance &&
              distanceToOne(engine::pathEnd(*o), *cut) <= kOnTolerance)
            o->typeCode = kCutType;
      }
      covered->typeCode = kCutType;
    }
}

namespace {

Point2D lineStart(const Item& item) {
  return engine::pathStart(item);
}
Point2D lineEnd(const Item& item) {
  return engine::pathEnd(item);
}

Item* makeTypedLine(Point2D a, Point2D b, int16_t type) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = type;
  return line;
}

// The outline made to run from `from` round to `to` (cut at both), then on
// over `over` back to `from`.
bool notchOutline(Item** outline, Point2D from, Point2D to, Point2D over) {
  engine::splitListAtNearestPoint(from, outline);
  (void)engine::splitListAtPoint(to, outline);  // the part after to goes
  // An empty outline here makes addCutNotches stop altogether, not just skip the one item.
  if (!*outline) return false;
  // The two slits run out to the far point and back to the start, so the outline is a closed ring
  // again.
  engine::appendItem(outline, makeTypedLine(to, over, kNotchType));
  engine::appendItem(outline, makeTypedLine(over, from, kNotchType));
  return true;
}

}  // namespace

void addCutNotches(float x, Item** list, Item** outline) {
  if (!list || !*list || !outline || !*outline) return;
  std::vector<Item*> ring = listItems(*list);
  const size_t n = ring.size();
  if (n < 3) return;
  for (size_t i = 0; i < n; ++i) {
    Item* l = ring[i];
    if (!lineOf(l) || engine::itemLineType(l) != kPlainLineType) continue;
    const float length = engine::itemLength(l);
    // For x = 3 the line must be longer than 2.995 and shorter than 6.
    if (!(length > x - kOnTolerance && length < 2.0f * x)) continue;
    Item* before = ring[(i + n - 1) % n];
    Item* after = ring[(i + 1) % n];
    const int16_t tb = engine::itemLineType(before), ta = engine::itemLineType(after);
    // One neighbour has to be a cut and the other of type 0; their order tells at which end of the
    // line the notch is made.
    const bool cutFirst = tb == kCutType && ta == 0;
    if (!cutFirst && !(tb == 0 && ta == kCutType)) continue;
    // s is the end at the cut and t the far end, whichever way the line runs, so the steps below
    // need no further case for them.
    const Point2D s = cutFirst ? lineStart(*l) : lineEnd(*l);
    const Point2D t = cutFirst ? lineEnd(*l) : lineStart(*l);
    const Point2D tangent = cutFirst ? startTangent(*l) : endTangent(*l);
    // Lies 0.02 to the left of the line's direction: with s at (5,0) and tangent (1,0) the probe
    // is (5,0.02).
    const Point2D probe{s.x - kNotchProbe * tangent.y, s.y + kNotchProbe * tangent.x};
    Point2D q;
    if (engine::nearestPointOnList(*outline, probe, &q, nullptr, nullptr) >= 1e29f) continue;
    // When the nearest outline point is practically s itself, the notch would have no width.
    if (engine::pointDistance(q, s) <= kNotchClear) continue;
    if (cutFirst) {
      // The order of the points picks the stretch that is kept: from s round to q here, from q
      // round to s in the other case.
      if (!notchOutline(outline, s, q, t)) return;
      // The cut and the line now meet at q instead of s, so the list stays joined where the
      // outline was notched.
      engine::setItemEnds(lineStart(*before), q, *before);
      engine::setItemEnds(q, lineEnd(*l), *l);
    } else {
      if (!notchOutline(outline, q, s, t)) return;
      engine::setItemEnds(lineStart(*l), q, *l);
      engine::setItemEnds(q, lineEnd(*after), *after);
    }
  }
}

namespace {

constexpr float kCornerClassify = 0.03f;
constexpr int kBoundaryRoom = 10;
constexpr float kCornerStep = 0.015f;
constexpr int16_t kHoleSlitType = 102;
constexpr int16_t kSpecialCreaseType = 206;

// The slit test comes first and settles the factor at 0.2. Without a design the kind stays solid
// and the result is 0.78.
float thinLoopFactor(const SceneDesign* design, const engine::Loop& loop) {
  for (const Item* i = loop.items; i; i = i->next)
    if (engine::isPathItem(i) && engine::itemLineType(i) == kHoleSlitType) return 0.2f;
  int32_t kind = kBoardSolid;
  const bool thick = design && getBoardKind(design, &kind);
  return kind == kBoardFluted || thick ? 0.5f : 0.78f;
}

// The point d from the item's end back along it, or from its start on.
Point2D pointFromEnd(const Item& item, float d) {
  // A lone copy is measured, so the distance cannot run on into the following items. An item
  // shorter than d gives its start.
  Item* copy = engine::copyItem(&item);
  copy->next = nullptr;
  engine::ItemListPtr owned(copy);
  const float length = engine::itemLength(copy);
  Point2D out = engine::pathEnd(item);
  (void)engine::pointAtDistanceOnList(copy, std::max(0.0f, length - d), &out);
  return out;
}
// The counterpart of pointFromEnd: a distance beyond the item's length gives its end.
Point2D pointFromStart(const Item& item, float d) {
  Item* copy = engine::copyItem(&item);
  copy->next = nullptr;
  engine::ItemListPtr owned(copy);
  Point2D out = engine::pathStart(item);
  (void)engine::pointAtDistanceOnList(copy, std::min(d, engine::itemLength(copy)), &out);
  return out;
}

}  // namespace

bool flattenHoleCorner(const SceneDesign* design, const engine::ItemTreeNode* section, engine::Loop* loop) {
  // True stands for a loop that can stay as it is. False covers starts outside the section, no
  // start on its boundary, a crease that forbids the change and also a corner just flattened, so
  // it does not tell whether the loop was altered.
  if (!section || !loop || !loop->items) return true;
  int inside = 0, outside = 0;
  std::vector<Point2D> boundary;
  for (const Item* i = loop->items; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    const Point2D p = engine::pathStart(*i);
    // The answer is read as 1 for inside, 2 for outside and 0 for the boundary; boundary starts
    // after the tenth are not collected.
    const int16_t where = engine::classifyPointInSectionTol(p, section, kCornerClassify);
    if (where == 1)
      ++inside;
    else if (where == 2)
      ++outside;
    else if (where == 0 && int(boundary.size()) < kBoundaryRoom)
      boundary.push_back(p);
  }
  if (inside == 0) return true;
  if (outside > 0 || boundary.empty()) return false;
  const float length = engine::itemListLength(loop->items);
  const float caliper = design ? design->caliper : 0.0f;
  // A loop with little area for its length is left alone: length 40, caliper 0.5 and factor 0.5
  // give 10, so an area of 8 returns true and one of 12 goes on.
  if (thinLoopFactor(design, *loop) * length * caliper >
      std::fabs(float(engine::itemListSignedArea(loop->items))))
    return true;

  // The boundary start nearest the section's items, and that item.
  std::vector<const Item*> sectionItems;
  engine::forEachItemBelow(section, [&](Item* item) {
    if (engine::isPathItem(item)) sectionItems.push_back(item);
  });
  Point2D p = boundary.front();
  const Item* nearest = nullptr;
  float best = 1e30f;
  for (const Point2D b : boundary)
    for (const Item* item : sectionItems) {
      const float d = engine::distanceToItem(b, *item);
      if (d < best) best = d, p = b, nearest = item;
    }
  // The changes are made on a copy, so the early returns below leave the loop as it was.
  engine::ItemListPtr copy(engine::copyItemList(loop->items));
  std::vector<Item*> ring = listItems(copy.get());
  size_t at = ring.size();
  // Finds the item that ends at the chosen corner; the item after it in the ring then starts
  // there.
  for (size_t k = 0; k < ring.size() && at == ring.size(); ++k)
    if (engine::pointDistance(engine::pathEnd(*ring[k]), p) <= kOnTolerance) at = k;
  if (at == ring.size() || !nearest) return true;
  if (engine::itemLineType(nearest) == kSpecialCreaseType && nearest->subtype == 1) return false;

  Item* ending = ring[at];
  Item* next = ring[(at + 1) % ring.size()];
  Point2D t;
  engine::itemTangentAtPoint(*nearest, p, t);
  const Point2D before = pointFromEnd(*ending, kCornerStep);
  const Point2D after = pointFromStart(*next, kCornerStep);
  // The tangent may point either way along the section item. The points just before and after the
  // corner show how the loop runs, and the sign of g puts a before b in that direction.
  const float g = dot(t, after - before) < 0.0f ? -kCornerStep : kCornerStep;
  // For p (2,0), t (1,0) and a loop running to the right, a is (1.985,0) and b (2.015,0): a flat
  // piece of 0.03 along the section.
  const Point2D a{p.x - g * t.x, p.y - g * t.y};
  const Point2D b{p.x + g * t.x, p.y + g * t.y};
  // Copied from the item that ends at the corner, so the flat piece starts out with that item's
  // attributes before its ends are set.
  Item* flat = engine::copyItem(ending);
  engine::setItemEnds(engine::pathStart(*ending), a, *ending);
  engine::setItemEnds(a, b, *flat);
  engine::setItemEnds(b, engine::pathEnd(*next), *next);
  flat->next = ending->next;
  ending->next = flat;

  // Noted before the tree is freed, so that a loop that had one gets a new tree over the new
  // items.
  const bool hadTree = loop->tree != nullptr;
  if (hadTree) {
    engine::freeItemTree(&loop->tree);  // with the items it held
  } else {
    engine::freeItemList(&loop->items);
  }
  loop->items = copy.release();
  if (hadTree) {
    Item* list = loop->items;
    engine::buildItemTree(&list, 0, &loop->tree);
  }
  return false;
}

namespace {

constexpr float kShortFoldPiece = 0.3f;
constexpr float kStraightOn = 0.999f;
constexpr int16_t kCutTypeB = 261;
constexpr int kRenumberLimit = 29900;
constexpr int kRenumberRoom = kRenumberLimit - 100;

bool isStraightCut(const Item* item) {
  const engine::LineItem* line = lineOf(item);
  if (!line || line->geometry.radius > 0.0f) return false;
  const int16_t t = engine::itemLineType(item);
  return t == kCutType || t == kCutTypeB;
}

// The piece of the ring taken into a cut (stretched over it), or -1.
int absorbOnePiece(const std::vector<Item*>& ring) {
  const size_t n = ring.size();
  // A single item would be its own neighbour.
  if (n < 2) return -1;
  for (size_t k = 0; k < n; ++k) {
    Item* piece = ring[k];
    if (!engine::isPathItem(piece) || !engine::isFoldableLineType(engine::itemLineType(piece))) continue;
    if (!(engine::itemLength(piece) < kShortFoldPiece)) continue;
    Item* next = ring[(k + 1) % n];
    Item* before = ring[(k + n - 1) % n];
    // The following cut is tried before the preceding one. A piece from 0 to 0.2 ahead of a cut
    // from 0.2 to 5 gives a cut from 0 to 5; the limit of 0.999 allows a bend of about 2.5
    // degrees.
    if (isStraightCut(next) && dot(endTangent(*piece), startTangent(*next)) > kStraightOn) {
      engine::setItemEnds(engine::pathStart(*piece), engine::pathEnd(*next), *next);
      return int(k);
    }
    if (isStraightCut(before) && dot(endTangent(*before), startTangent(*piece)) > kStraightOn) {
      engine::setItemEnds(engine::pathStart(*before), engine::pathEnd(*piece), *before);
      return int(k);
    }
  }
  return -1;
}

// Takes the pieces into their cuts; true when any was.
bool absorbPieces(Item** list) {
  std::vector<Item*> ring = listItems(*list);
  bool changed = false;
  // Searched from the start each time, since erasing shifts the indices and a stretched cut may
  // now touch another short piece. Each round removes one item, so the loop ends.
  for (int k = absorbOnePiece(ring); k >= 0; k = absorbOnePiece(ring)) {
    changed = true;
    Item* gone = ring[size_t(k)];
    ring.erase(ring.begin() + k);
    gone->next = nullptr;
    engine::freeItem(&gone);
  }
  relink(ring, list);
  return changed;
}

}  // namespace

bool absorbShortFoldPieces(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!face || !face->outline) return false;
  // Taken before the edit, which can free or replace the head item; it is needed at the end to
  // name the outline that was there before.
  const Item* oldOutline = face->outline;
  if (!face->outlineSection) {
    if (!absorbPieces(&face->outline)) return false;
  } else {
    // The outline belongs to its section's tree: a copy is edited and
    // numbered there again.
    engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
    // With more than 29800 items the face keeps its outline unchanged, since the pieces were
    // absorbed in the copy alone.
    if (!absorbPieces(copy.head()) || engine::countItems(copy.get()) > kRenumberRoom) {
      copy.reset();
      return false;
    }
    renumberFaceOutline(workspace, face, copy.release());
  }
  // The copies' faces share the outline.
  repointCopyOutlines(workspace, design, face, oldOutline);
  return true;
}

namespace {

constexpr float kSpanMargin = 0.06f;

float positionOn(const Item* outline, Point2D p, Point2D* foot = nullptr) {
  float along = 0.0f;
  engine::nearestPointOnList(outline, p, foot, &along, nullptr);
  return along;
}

// A copy of the outline's stretch from the point nearest p to the point
// nearest q (q after p along it); null for a stretch of no length.
engine::ItemListPtr outlineStretch(const Item* outline, Point2D p, Point2D q) {
  if (engine::pointDistance(p, q) <= kOnTolerance) return nullptr;
  // Cutting is done on a copy. With p at 4 and q at 9 of an outline of 20, the first split leaves
  // 4 to 20 and the second 4 to 9.
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  engine::ItemListPtr from = engine::splitListAtPoint(p, copy.head());  // null when p is the outline's end
  if (from) (void)engine::splitListAtPoint(q, from.head());  // the part after q goes
  return from;
}

bool loopIsOpen(const engine::Loop& loop) {
  if (!loop.items) return false;
  Point2D first, last;
  engine::itemListEndPoints(loop.items, &first, &last);
  return engine::pointDistance(first, last) > kOnTolerance;
}

// Where a loop begins and ends, as positions along the outline and as its own end points. The loop
// is referred to, not owned.
struct Placed {
  engine::Loop* loop;
  float start, end;
  Point2D first, last;
};

Placed placeOn(const Item* outline, engine::Loop* loop) {
  Placed p{loop, 0.0f, 0.0f, {}, {}};
  engine::itemListEndPoints(loop->items, &p.first, &p.last);
  p.start = positionOn(outline, p.first);
  p.end = positionOn(outline, p.last);
  return p;
}

void closeOneStretch(const engine::Loop& open, const Item* outline, engine::Loop** b) {
  Point2D s0, e0;
  engine::itemListEndPoints(open.items, &s0, &e0);
  Point2D sFoot, eFoot;
  const float s = positionOn(outline, s0, &sFoot);
  const float e = positionOn(outline, e0, &eFoot);
  // A stretch that would run over the outline's start point is not closed.
  if (e < s) return;
  std::vector<Placed> taken;
  for (engine::Loop* l = *b; l; l = l->next) {
    if (!l->items) return;
    const Placed p = placeOn(outline, l);
    // A loop that already spans the stretch leaves nothing to do: for s 10 and e 20, one from
    // 10.03 to 19.98 is enough if its ends lie within 0.06 of the feet. The list has not been
    // changed up to here.
    if (p.start < s + kSpanMargin && p.end > e - kSpanMargin &&
        engine::pointDistance(p.first, sFoot) <= kSpanMargin &&
        engine::pointDistance(p.last, eFoot) <= kSpanMargin)
      return;
    if (p.start >= s - kOnTolerance && p.end <= e + kOnTolerance) taken.push_back(p);
  }
  // The pieces are joined in their order along the outline, not in list order.
  std::stable_sort(taken.begin(), taken.end(),
                   [](const Placed& x, const Placed& y) { return x.start < y.start; });
  for (const Placed& p : taken) {
    for (engine::Loop** slot = b; *slot; slot = &(*slot)->next)
      if (*slot == p.loop) {
        *slot = p.loop->next;
        p.loop->next = nullptr;
        break;
      }
  }
  Item* items = nullptr;
  Point2D at = s0;
  // With s 10, e 20 and one loop from 12 to 14, the result is the outline from 10 to 12, the
  // loop's items and the outline from 14 to 20. With no loop taken it is the whole stretch of
  // outline.
  for (const Placed& p : taken) {
    engine::appendItemChain(outlineStretch(outline, at, p.first).release(), &items);
    engine::appendItemChain(engine::copyItemList(p.loop->items), &items);
    at = p.last;
  }
  engine::appendItemChain(outlineStretch(outline, at, e0).release(), &items);
  engine::flattenArcsInList(items);
  // The first loop taken goes on as the record of the result. Its old items and the other loops
  // are freed below, which is why copies were joined above.
  engine::Loop* record = taken.empty() ? engine::newLoop() : taken.front().loop;
  for (size_t k = 1; k < taken.size(); ++k) {
    engine::Loop* gone = taken[k].loop;
    engine::freeLoopAndContents(&gone);
  }
  if (record->tree) {
    engine::freeItemTree(&record->tree);  // with its items
  } else {
    engine::freeItemList(&record->items);
  }
  record->items = items;
  engine::Loop** tail = b;
  while (*tail) tail = &(*tail)->next;
  *tail = record;
}

}  // namespace

void closeLoopsAlongOutline(const engine::Loop* a, const Item* outline, engine::Loop** b) {
  if (!outline || !b) return;
  // Each open loop finds b as the one before it left it, so a stretch closed earlier can be built
  // into a later one.
  for (const engine::Loop* open = a; open; open = open->next)
    if (loopIsOpen(*open)) closeOneStretch(*open, outline, b);
}

namespace {

constexpr int16_t kOpenPieceType = 80;
constexpr float kNoLoop = 1e10f;

// The loop's items as a list of their own (a loop with a tree gives a copy).
engine::ItemListPtr loopItemsCopy(const engine::Loop& loop) {
  // Both branches give a copy, so the result can be cut up and freed without touching the loop.
  if (!loop.tree) return engine::copyItemListPtr(loop.items);
  Item* linked = nullptr;
  engine::collectItemNodes(loop.tree, &linked);
  return engine::copyItemListPtr(linked);
}

void setLoopItems(engine::Loop* loop, engine::ItemListPtr&& items) {
  const bool hadTree = loop->tree != nullptr;
  if (hadTree) {
    engine::freeItemTree(&loop->tree);  // with the items it held
  } else {
    engine::freeItemList(&loop->items);
  }
  loop->items = items.release();
  if (hadTree) {
    Item* list = loop->items;
    engine::buildItemTree(&list, 0, &loop->tree);
  }
}

Item* joiningCut(Point2D from, Point2D to) {
  if (engine::pointDistance(from, to) <= kOnTolerance) return nullptr;
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = kCutType;
  return line;
}

Point2D lastEnd(const Item* list) {
  Point2D s{}, e{};
  engine::itemListEndPoints(list, &s, &e);
  return e;
}

}  // namespace

void absorbLoop(engine::Loop* loop, engine::ItemListPtr&& held) {
  // Taken over at once, so the piece is also freed on a return that does not use it.
  engine::ItemListPtr piece = std::move(held);
  if (!loop || !piece) return;
  engine::ItemListPtr ring = loopItemsCopy(*loop);
  // A loop without items simply receives the piece.
  if (!ring) {
    setLoopItems(loop, std::move(piece));
    return;
  }
  const Point2D p = engine::pathStart(*piece);
  const Point2D q = lastEnd(piece.get());
  Point2D pOn = p, qOn = q;
  float along = 0.0f;
  engine::nearestPointOnList(ring.get(), p, &pOn, &along, nullptr);
  engine::nearestPointOnList(ring.get(), q, &qOn, &along, nullptr);
  // The ring from pOn round to pOn, cut at qOn: there (pOn to qOn) and back.
  engine::ItemListPtr there = engine::splitListAtPoint(pOn, ring.head());
  // The ring's front is hung behind the rest, so that it begins at pOn: in a ring of 40 with pOn
  // at 30 it runs from 30 to 40 and on from 0 to 30.
  engine::appendItemChain(ring.release(), there.head());
  engine::dropZeroLengthLines(there.head());
  // With qOn at 5 in that ring, 15 remains from pOn to qOn and 25 leads back to pOn.
  engine::ItemListPtr back = engine::splitListAtPoint(qOn, there.head());
  engine::dropZeroLengthLines(there.head());
  engine::dropZeroLengthLines(back.head());
  // The piece takes the place of the shorter stretch between its ends.
  engine::ItemListPtr joined;
  // Here the 15 gives way and the loop runs pOn, p, q, qOn and back to pOn. Equal lengths take
  // this branch too.
  if (engine::itemListLength(there.get()) <= engine::itemListLength(back.get())) {
    engine::appendItemChain(joiningCut(pOn, p), joined.head());
    engine::appendItemChain(piece.release(), joined.head());
    engine::appendItemChain(joiningCut(q, qOn), joined.head());
    engine::appendItemChain(back.release(), joined.head());
  } else {
    // The stretch from pOn to qOn stays, so the piece has to run from q to p for the ring to close
    // in the same direction.
    engine::reverseItemList(piece.head());
    engine::appendItemChain(there.release(), joined.head());
    engine::appendItemChain(joiningCut(qOn, q), joined.head());
    engine::appendItemChain(piece.release(), joined.head());
    engine::appendItemChain(joiningCut(p, pOn), joined.head());
  }
  setLoopItems(loop, std::move(joined));
}

void mergeOpenPieceLoops(const SceneDesign* design, engine::Loop** loops) {
  if (!loops) return;
  engine::Loop* pieces = nullptr;
  for (engine::Loop** slot = loops; *slot;) {
    engine::Loop* loop = *slot;
    const Item* first = loop->tree ? nullptr : loop->items;
    if (loop->tree) {
      Item* linked = nullptr;
      engine::collectItemNodes(loop->tree, &linked);
      first = linked;
    }
    // The type of the first item alone decides whether the whole loop is treated as a piece.
    if (first && engine::itemLineType(first) == kOpenPieceType) {
      *slot = loop->next;
      loop->next = nullptr;
      engine::appendLoop(loop, &pieces);
    } else {
      slot = &loop->next;
    }
  }
  if (!pieces) return;
  engine::splitAndRejoinLoops(&pieces);

  const float caliper = design ? design->caliper : 0.0f;
  // The reach grows with the caliper between two limits: a caliper of 3 gives 2 times 0.09 plus
  // 0.02, or 0.2, while 0 gives the least, 0.18, and 20 the most, 0.74.
  const float b = 2.0f * std::clamp(0.03f * caliper, 0.08f, 0.36f) + 0.02f;
  while (pieces) {
    engine::Loop* record = pieces;
    pieces = pieces->next;
    record->next = nullptr;
    // The items are taken out of the record before it is released; from here on piece owns them on
    // each way through the loop.
    engine::ItemListPtr piece(record->items);
    record->items = nullptr;
    engine::freeLoop(&record);
    if (!piece) continue;
    // Closed within 0.005.
    Item* last = piece.get();
    while (last->next) last = last->next;
    // A remaining gap within the tolerance is removed exactly by moving the last end. A piece of a
    // single item is left alone.
    if (last != piece.get() &&
        engine::pointDistance(engine::pathEnd(*last), engine::pathStart(*piece)) <= kOnTolerance)
      engine::setItemEnds(engine::pathStart(*last), engine::pathStart(*piece), *last);
    const Point2D start = engine::pathStart(*piece);
    const Point2D end = engine::pathEnd(*last);
    engine::BoundingBox box;
    engine::itemListBox(piece.get(), &box);
    // Widened by the reach, so the box test below does not rule out a loop that lies within b of
    // the piece.
    box.xmin -= b, box.ymin -= b, box.xmax += b, box.ymax += b;

    engine::Loop* nearest = nullptr;
    float nearestDistance = kNoLoop;
    // Earlier pieces that became loops of their own are in this list too, so a later piece can be
    // absorbed by one of them.
    for (engine::Loop* loop = *loops; loop; loop = loop->next) {
      if (!engine::boxesOverlap(engine::loopBox(*loop), box)) continue;
      const engine::ItemListPtr items = loopItemsCopy(*loop);
      // The nearer end is enough; the other may lie farther away and is tied to the loop by a
      // joining cut in absorbLoop.
      const float d = std::min(engine::distanceToList(start, items.get()), engine::distanceToList(end, items.get()));
      if (d < nearestDistance) {
        nearestDistance = d;
        nearest = loop;
      }
    }
    if (nearest && nearestDistance <= b) {
      absorbLoop(nearest, std::move(piece));
      continue;
    }
    // With no loop in reach the piece is kept as an open loop of its own, its items turned into
    // cuts.
    engine::setListType(piece.get(), kCutType);
    engine::Loop* loop = engine::newLoop();
    loop->items = piece.release();
    loop->kind = engine::kLoopOpen;
    engine::appendLoop(loop, loops);
  }
}

}  // namespace fold
