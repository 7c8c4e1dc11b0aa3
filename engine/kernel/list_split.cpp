/*
 * Cuts items and item lists at points, reorders items along a reference, and merges, joins or
 * extracts the path pieces that hold such lists. Two ways of cutting run side by side: the list
 * splitters build copies on either side of a point, while the crossing splitters rewrite the item
 * in place and link further pieces behind it. Crossings must reach the latter in ascending t1, the
 * order swapAndSortHits sets up for the second curve of a hit table. The path piece functions
 * measure distances between lists and build on the copying splitter, so a source list survives
 * until its caller frees it.
 */
#include "engine/kernel/list_split.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kSplitTolerance = kPointTolerance;
// Marking adds 30000 to a 16-bit type code, so only codes below this limit qualify: 2766 becomes
// 32766, which still fits and stays below 32767. Codes already raised by 30000 are above the limit
// and are not raised twice.
constexpr int16_t kSplitMarkableTypes = 2767;

// A copy of the item's part between t0 and t1; a line's bridges are kept
// valid for the piece (code 4: cut at its end, 5: at its start).
Item* pieceOf(const Item& item, float t0, float t1) {
  Item* piece = copyItem(&item);
  CurveForm form;
  itemToCurve(item, form);
  curvePieceToItem(form, t0, t1, *piece);
  if (LineItem* line = asLine(piece)) {
    if (line->bridges) distributeBridges(t0 > 0.0f ? 5 : 4, asLine(&item)->geometry.length, *line);
  }
  return piece;
}

// A piece of an arc that came out longer than the arc itself plus its radius
// took the other way round the circle: it becomes the straight line between
// its ends.
void straightenLongWayPiece(const Item& whole, Item& piece) {
  // Worked case: an arc of radius 5 and length 10 lies on a circle about 31.4 round. A piece of it
  // can't be longer than 10, so one that comes out at 27 exceeds 10 + 5 and is straightened. A
  // radius of 0 or less denotes a straight line, hence the -1 written below.
  const LineItem* arc = asLine(&whole);
  LineItem* cut = asLine(&piece);
  if (!arc || !cut || arc->geometry.radius <= 0.0f) return;
  if (cut->geometry.length <= arc->geometry.length + arc->geometry.radius + kSplitTolerance) return;
  cut->geometry.radius = -1.0f;
  cut->geometry.sweep = 0.0f;
  cut->geometry.length = pointDistance(cut->geometry.start, cut->geometry.end);
}

}  // namespace

// Copies the list into two new lists and leaves the source alone. The item is found by its
// address, so it must be a node of this very list; if it isn't, everything lands in the first
// list. Either result is null when p falls on the matching outer end of the list.
void splitListAtItem(const Item* list, Point2D p, const Item* item, float t, Item** first, Item** second) {
  *first = *second = nullptr;
  Item** out = first;
  for (const Item* at = list; at; at = at->next) {
    if (at != item) {
      appendItem(out, copyItem(at));
      continue;
    }
    // A point on an end of the item moves the whole item to one side, which avoids a zero-length
    // piece. The start is tested first, so an item whose ends coincide there goes to the second
    // list.
    if (pointsCoincide(p, itemStartPointValue(at))) {
      out = second;
      appendItem(out, copyItem(at));
    } else if (pointsCoincide(p, lineEndPointValue(at))) {
      appendItem(out, copyItem(at));
      out = second;
    } else {
      const Point2D start = itemStartPointValue(at);
      const Point2D end = lineEndPointValue(at);
      Item* before = pieceOf(*at, 0.0f, t);
      Item* after = pieceOf(*at, t, 1.0f);
      // The ends are set from the exact points because those computed from t can differ by
      // rounding; both pieces then meet in p and still touch their neighbours.
      setItemEnds(start, p, *before);
      setItemEnds(p, end, *after);
      straightenLongWayPiece(*at, *before);
      straightenLongWayPiece(*at, *after);
      appendItem(first, before);
      out = second;
      appendItem(out, after);
    }
  }
}

// Cuts at the nearest point on the list, not at p itself. The caller's list is replaced by the
// part before the cut, possibly null, and the part after it is returned. When no nearest item is
// found the list stays as it was.
ItemListPtr splitListAtPoint(Point2D p, Item** list) {
  if (!list || !*list) return nullptr;
  float t = 0.0f;
  Point2D nearest;
  const Item* item = nearestItemAndParameter(*list, p, &t, &nearest);
  if (!item) return nullptr;
  Item* first = nullptr;
  Item* second = nullptr;
  // Item points into the old list, so that list can be freed only after the split has copied it.
  splitListAtItem(*list, nearest, item, t, &first, &second);
  freeItemList(list);
  *list = first;
  return ItemListPtr(second);
}


// ------------------------------------------------------------ item ends

void setItemEnds(Point2D start, Point2D end, Item& item) {
  if (LineItem* line = asLine(&item)) {
    flattenArcItem(&item);
    SegmentGeom& g = line->geometry;
    g.start = start;
    g.end = end;
    if (g.radius <= 0.0f) {
      // A straight line needs only its new length, whereas an arc has to be refitted to the moved
      // ends below. An arc whose ends coincide can't be refitted and turns into a straight line.
      g.length = pointDistance(start, end);
    } else if (pointsCoincide(start, end)) {
      g.radius = -1.0f;
    } else {
      refitArc(g);
    }
    return;
  }
  if (BezierItem* curve = asBezier(&item)) {
    // Only the end points move; the control points keep their place, so a large move changes the
    // shape of the curve.
    curve->start = start;
    curve->end = end;
    return;
  }
  if (ConItem* con = asCon(&item)) con->point = start;
}

// Returns the item after which the list is divided at p, cutting a line or arc in two if p lies
// inside it. Other item types are passed over, and null means that p is on none of the lines. The
// list is changed in place and no new list is made.
Item* splitItemAtListPoint(Item* list, Point2D p) {
  Item* before = nullptr;
  for (Item* item = list; item; before = item, item = item->next) {
    LineItem* line = asLine(item);
    if (!line) continue;
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(p, line->geometry, foot, along, offset);
    const float length = line->geometry.length;
    // The sideways tolerance is twice the one along the segment. A point slightly beyond either
    // end still counts and is handled as that end below.
    if (std::fabs(offset) > 2.0f * kSplitTolerance || along < -kSplitTolerance || along > length + kSplitTolerance)
      continue;
    if (along >= length - kSplitTolerance) return item;
    // A cut at an item's start is a cut after its predecessor. For the first item that is the last
    // node, as if the list were closed.
    if (along < kSplitTolerance) return before ? before : lastListNode(list);
    // The copy must be taken before the end of the item moves, since it supplies the second half
    // with the original end.
    Item* copy = copyItem(item);
    copy->next = item->next;
    item->next = copy;
    moveItemEnd(kMoveEnd, p, *item);
    moveItemEnd(kMoveStart, p, *copy);
    return item;
  }
  return nullptr;
}

// ------------------------------------------------------------- crossings

void swapAndSortHits(CurveHit* hits, int count) {
  // Exchanging the parameters turns a table made for the first curve into one for the second. The
  // sort then restores ascending t1, because cutList drops a crossing that doesn't lie beyond the
  // last one taken.
  for (int i = 0; i < count; ++i) std::swap(hits[i].t1, hits[i].t2);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 1; i < count; ++i) {
      if (hits[i].t1 < hits[i - 1].t1) {
        std::swap(hits[i], hits[i - 1]);
        swapped = true;
      }
    }
  }
}

namespace {

struct CutEntry {
  float t = 0.0f;
  Point2D point;
};

// The cut list of an item: (0, start), the crossings and (1, end) by the
// rules of the splitters. Returns the number of entries.
int cutList(const CurveHit* hits, int count, const Item& item, CutEntry* cuts) {
  Point2D start;
  Point2D end;
  itemEndPoints(&item, &start, &end);
  int n = 0;
  cuts[n++] = {0.0f, start};
  const LineItem* line = asLine(const_cast<Item*>(&item));
  auto take = [&](float t, Point2D p) {
    // Entries must rise strictly in t, so repeated or out-of-order crossings are ignored, as are
    // those past the end.
    if (t <= cuts[n - 1].t + 0.000001f || t > 1.0f) return;
    if (pointsCoincide(p, cuts[n - 1].point)) {
      // Coinciding points would give an empty piece, so only one entry survives: the earlier in
      // the first half, the later in the second. A crossing at t = 0.9999 on top of the end is
      // thus replaced by (1, end), while one on top of the start is dropped in favour of (0,
      // start).
      if (t > 0.5f) cuts[n - 1] = {t, p};
      return;
    }
    cuts[n++] = {t, p};
  };
  for (int i = 0; i < count; ++i) {
    if (line) {
      Point2D foot;
      float along = 0.0f;
      float offset = 0.0f;
      projectPointOnSegment(hits[i].point, line->geometry, foot, along, offset);
      // For lines and arcs, a crossing within the tolerance of either end, measured along the
      // segment, makes no cut.
      if (along < kSplitTolerance || along > line->geometry.length - kSplitTolerance) continue;
    }
    take(hits[i].t1, hits[i].point);
  }
  // If no crossing was taken and the end coincides with the start, this overwrites the only entry;
  // the count stays 1 and splitAtHits leaves the item untouched.
  take(1.0f, end);
  return n;
}

// Cuts the item into the pieces of the cut list: the item keeps the first,
// copies linked after it hold the others. Returns the pieces in order.
std::vector<Item*> cutIntoPieces(Item& item, const CutEntry* cuts, int n) {
  std::vector<Item*> pieces;
  // The first piece overwrites the item itself, so the later pieces are copied from this untouched
  // duplicate and the curve is taken from it too. At least two cuts are required, otherwise there
  // is no last piece to link to the old successor.
  Item* whole = copyItem(&item);
  whole->next = nullptr;
  CurveForm form;
  itemToCurve(*whole, form);
  Item* after = item.next;
  Item* previous = nullptr;
  for (int i = 1; i < n; ++i) {
    Item* piece = i == 1 ? &item : copyItem(whole);
    curvePieceToItem(form, cuts[i - 1].t, cuts[i].t, *piece);
    setItemEnds(cuts[i - 1].point, cuts[i].point, *piece);
    if (previous) previous->next = piece;
    previous = piece;
    pieces.push_back(piece);
  }
  previous->next = after;
  freeItem(&whole);
  return pieces;
}

int splitAtHits(const CurveHit* hits, int count, int markMode, Item& item, bool withBridges) {
  // An oversized table is refused before the item is touched. The cut array has room for the
  // permitted crossings plus the two ends.
  if (count > kMaxSplitHits) return kSplitTableFull;
  CutEntry cuts[kMaxSplitHits + 2];
  const int n = cutList(hits, count < 0 ? 0 : count, item, cuts);
  if (n < 2) return 0;
  LineItem* line = asLine(&item);
  // Length and successor are read before cutting, because cutIntoPieces shortens the item and
  // changes its link.
  const float length = line ? line->geometry.length : 0.0f;
  const bool bridged = withBridges && line && line->bridges;
  Item* successor = item.next;
  std::vector<Item*> pieces = cutIntoPieces(item, cuts, n);
  if (bridged) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      LineItem* piece = asLine(pieces[i]);
      if (i == 0) {
        distributeBridges(2, length, *piece);
      } else if (i + 1 == pieces.size()) {
        distributeBridges(3, length, *piece);
      } else {
        // The stretch from the item's start to the piece's end takes its share
        // first, then the piece its own part of that stretch.
        const float stretch = cuts[i + 1].t * length;
        distributeBridges(2, length, *piece);
        distributeBridges(3, stretch, *piece);
      }
    }
  }
  const bool split = pieces.size() > 1 && item.next != successor;
  // Mode 1 marks regardless of a split and mode 2 only after one. The plain variant sets the pen
  // only on a real split, so there both modes act alike.
  if (markMode == 1 || (markMode == 2 && split)) {
    for (Item* piece : pieces) {
      if (withBridges) {
        if (piece->typeCode < kSplitMarkableTypes) piece->typeCode = static_cast<int16_t>(piece->typeCode + 30000);
      } else if (split) {
        piece->pen = 2;
      }
    }
  }
  return static_cast<int>(pieces.size());
}

}  // namespace

// Keeps the bridges of a line valid over its pieces and marks by raising the type code. The result
// is the number of pieces, 1 for an uncut item, 0 when there is nothing to cut, or
// kSplitTableFull.
int splitItemAtHits(const CurveHit* hits, int count, int markMode, Item& item) {
  return splitAtHits(hits, count, markMode, item, true);
}

// Cuts in the same way but does not redistribute bridges, and marks through the pen instead of the
// type code.
int splitItemAtHitsPlain(const CurveHit* hits, int count, int markMode, Item& item) {
  return splitAtHits(hits, count, markMode, item, false);
}

// ------------------------------------------------------ order along a list

void sortItemsAlongList(const Item* reference, Item** list) {
  // Each item is keyed by how far along the reference the point nearest its middle lies.
  // Neighbours can share an end but seldom a middle, which makes the middle the better key. Items
  // with equal keys keep their order, and the nodes are relinked, not copied.
  std::vector<Item*> items;
  std::vector<float> keys;
  for (Item* item = *list; item; item = item->next) {
    Point2D middle;
    itemMidpoint(*item, middle);
    Point2D nearest;
    float along = 0.0f;
    nearestItemInList(reference, middle, &nearest, &along);
    items.push_back(item);
    keys.push_back(along);
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 1; i < items.size(); ++i) {
      if (keys[i] < keys[i - 1]) {
        std::swap(keys[i], keys[i - 1]);
        std::swap(items[i], items[i - 1]);
        swapped = true;
      }
    }
  }
  *list = nullptr;
  Item* tail = nullptr;
  for (Item* item : items) {
    item->next = nullptr;
    appendWithTail(item, list, &tail);
  }
}

// ------------------------------------------------------------ path pieces

namespace {

float distanceToPiece(Point2D p, const PathPiece& piece) {
  Point2D nearest;
  float along = 0.0f;
  // The huge distance makes every tolerance test fail for a piece without a usable line item.
  if (!nearestLineItemInList(piece.items, p, &nearest, &along)) return 1e30f;
  return pointDistance(p, nearest);
}

// The piece's list cut at its point nearest to p: the part before it and
// the part after it (either may be null). The list itself is kept.
void cutPieceNear(const Item* list, Point2D p, Item** before, Item** after) {
  float t = 0.0f;
  Point2D nearest;
  const Item* item = nearestItemAndParameter(list, p, &t, &nearest);
  *before = *after = nullptr;
  if (item) splitListAtItem(list, nearest, item, t, before, after);
}

void joinItemEnds(Item* list) {
  for (Item* item = list; item && item->next; item = item->next) {
    // Each end is pulled onto the start of the next item, closing the small gaps a merge within x
    // leaves, before continuing items are merged. The end of the last item stays put.
    Point2D s;
    Point2D e;
    itemEndPoints(item->next, &s, &e);
    moveItemEnd(kMoveEnd, s, *item);
  }
  mergeContinuingItemsFlag(list, kSplitTolerance, 1);
}

void restoreEnds(PathPiece* pieces) {
  for (PathPiece* p = pieces; p; p = p->next) itemListEndPoints(p->items, &p->start, &p->end);
}

// One merge of two pieces by the rules of mergeOverlappingPieces; true when
// n was absorbed (its items freed or moved).
bool mergePair(float x, PathPiece& c, PathPiece& n) {
  Point2D nStart;
  Point2D nEnd;
  Point2D cStart;
  Point2D cEnd;
  itemListEndPoints(n.items, &nStart, &nEnd);
  itemListEndPoints(c.items, &cStart, &cEnd);
  const float d1 = distanceToPiece(nStart, c);
  const float d2 = distanceToPiece(nEnd, c);
  const float d3 = distanceToPiece(cStart, n);
  const float d4 = distanceToPiece(cEnd, n);
  Item* before = nullptr;
  Item* after = nullptr;
  // Only the end points are compared, not the course between them. The tests mean in turn: n lies
  // on c, n continues c, n leads into c, c lies on n. With c from 0 to 10 and n from 6 to 15, n
  // starts on c and c ends on n, so the part of n from 10 to 15 is appended and c runs from 0 to
  // 15. Partly overlapping pieces that run in opposite directions match none of these and stay
  // apart.
  if (d1 < x && d2 < x) {
    freeItemList(&n.items);
  } else if (d1 < x && d4 < x) {
    cutPieceNear(n.items, cEnd, &before, &after);
    freeItemList(&before);
    freeItemList(&n.items);
    appendItemChain(after, &c.items);
  } else if (d3 < x && d2 < x) {
    cutPieceNear(n.items, cStart, &before, &after);
    freeItemList(&after);
    freeItemList(&n.items);
    appendItemChain(c.items, &before);
    c.items = before;
  } else if (d3 < x && d4 < x) {
    freeItemList(&c.items);
    c.items = n.items;
    // The items now belong to c; clearing the pointer keeps the caller's freeItemList from freeing
    // them.
    n.items = nullptr;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void mergeOverlappingPieces(float x, PathPiece** pieces) {
  for (PathPiece* p = *pieces; p; p = p->next) {
    BoundingBox box;
    itemListBox(p->items, &box);
    // Start and end are borrowed for the corners of the box while merging goes on; restoreEnds
    // puts the real end points back. Nothing in between may read them as path ends.
    p->start = {box.xmin, box.ymin};
    p->end = {box.xmax, box.ymax};
  }
  bool changed = true;
  while (changed) {
    changed = false;
    for (PathPiece* c = *pieces; c && !changed; c = c->next) {
      BoundingBox grown{c->start.x - x, c->end.x + x, c->start.y - x, c->end.y + x};
      for (PathPiece* n = c->next; n; n = n->next) {
        BoundingBox nBox{n->start.x, n->end.x, n->start.y, n->end.y};
        if (!boxesOverlap(grown, nBox) || !mergePair(x, *c, *n)) continue;
        // The absorbed piece is unlinked before it is freed. The search then starts again from the
        // head, since c has changed and may now meet a piece it missed before; each round removes
        // one piece, so the loop ends.
        for (PathPiece** slot = pieces; *slot; slot = &(*slot)->next) {
          if (*slot == n) {
            *slot = n->next;
            break;
          }
        }
        freeItemList(&n->items);
        freePathPiece(&n);
        joinItemEnds(c->items);
        changed = true;
        break;
      }
    }
  }
  restoreEnds(*pieces);
}

namespace {

bool within(Point2D p, const PathPiece& piece) { return distanceToPiece(p, piece) < kSplitTolerance; }

Item* partBefore(const Item* list, Point2D p) {
  Item* before = nullptr;
  Item* after = nullptr;
  cutPieceNear(list, p, &before, &after);
  freeItemList(&after);
  return before;
}

Item* partAfter(const Item* list, Point2D p) {
  Item* before = nullptr;
  Item* after = nullptr;
  cutPieceNear(list, p, &before, &after);
  freeItemList(&before);
  return after;
}

// The joined list of a and b, or null when they do not join.
Item* joinedCopy(const PathPiece& a, const PathPiece& b) {
  Point2D aStart;
  Point2D aEnd;
  Point2D bStart;
  Point2D bEnd;
  itemListEndPoints(a.items, &aStart, &aEnd);
  itemListEndPoints(b.items, &bStart, &bEnd);
  Item* head = nullptr;
  // The first matching rule wins. If b starts at 6 on an a running from 0 to 10, the result is a
  // from 0 to 6 followed by all of b. When instead b ends there, it is all of b followed by a from
  // 6 to 10. Both sources are only copied, and the caller owns the result.
  if (within(bStart, a)) {
    head = partBefore(a.items, bStart);
    appendItemChain(copyItemList(b.items), &head);
  } else if (within(aStart, b)) {
    head = partBefore(b.items, aStart);
    appendItemChain(copyItemList(a.items), &head);
  } else if (within(bEnd, a)) {
    head = copyItemList(b.items);
    appendItemChain(partAfter(a.items, bEnd), &head);
  } else if (within(aEnd, b)) {
    head = copyItemList(a.items);
    appendItemChain(partAfter(b.items, aEnd), &head);
  }
  return head;
}

}  // namespace

void addJoinedPieces(PathPiece** pieces) {
  // The snapshot limits the work to pieces present at the start, so joined pieces added at the
  // tail are not joined again. The originals stay in the list, and each gets at most one join with
  // a later piece.
  std::vector<PathPiece*> present;
  for (PathPiece* p = *pieces; p; p = p->next) present.push_back(p);
  if (present.empty()) return;
  PathPiece* tail = present.back();
  for (size_t i = 0; i < present.size(); ++i) {
    for (size_t j = i + 1; j < present.size(); ++j) {
      Item* joined = joinedCopy(*present[i], *present[j]);
      if (!joined) continue;
      PathPiece* piece = newPathPiece();
      piece->items = joined;
      itemListEndPoints(joined, &piece->start, &piece->end);
      piece->next = nullptr;
      tail->next = piece;
      tail = piece;
      break;
    }
  }
}

// Looks for a piece that passes near q and also near p or the start of a piece in the first list,
// and yields its stretch from q to that target. The source piece keeps its items; a partial
// stretch becomes a new piece linked right after it. If nothing matches, previous is the last
// piece searched.
void extractPieceStretch(const PathPiece* first, PathPiece* search, Point2D p, Point2D q, bool* found,
                         PathPiece** piece, PathPiece** previous) {
  constexpr float kNear = 0.02f;
  *found = false;
  *piece = nullptr;
  *previous = nullptr;
  for (PathPiece* n = search; n; n = n->next) {
    const float length = itemListLength(n->items);
    Point2D qFoot;
    float qAlong = 0.0f;
    if (!nearestItemInList(n->items, q, &qFoot, &qAlong) || pointDistance(q, qFoot) >= kNear ||
        qAlong > length - kSplitTolerance) {
      *previous = n;
      continue;
    }
    Point2D target = p;
    bool matches = distanceToItem(p, *n->items) < kNear || distanceToList(p, n->items) < kNear;
    for (const PathPiece* f = first; !matches && f; f = f->next) {
      if (distanceToList(f->start, n->items) < kNear) {
        matches = true;
        target = f->start;
      }
    }
    if (!matches) {
      *previous = n;
      continue;
    }
    *found = true;
    *previous = n;
    Point2D tFoot;
    float tAlong = 0.0f;
    nearestItemInList(n->items, target, &tFoot, &tAlong);
    // The stretch covers the whole piece, so n itself is handed back without a copy. Previous then
    // equals piece, whereas for a new piece it is the predecessor.
    if (qAlong < kSplitTolerance && tAlong > length - kSplitTolerance) {
      *piece = n;
      return;
    }
    // The first cut drops what precedes q and the second what follows the target. If either leaves
    // nothing, a straight line from q to the target stands in, so the new piece always has an
    // item.
    Item* rest = partAfter(n->items, qFoot);
    Item* stretch = rest ? partBefore(rest, tFoot) : nullptr;
    freeItemList(&rest);
    if (!stretch) stretch = makeLine(q, target);
    PathPiece* made = newPathPiece();
    made->items = stretch;
    itemListEndPoints(stretch, &made->start, &made->end);
    made->next = n->next;
    n->next = made;
    *piece = made;
    return;
  }
}

}  // namespace engine
