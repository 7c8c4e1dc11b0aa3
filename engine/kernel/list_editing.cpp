// Structural edits of plain item lists.
#include "engine/kernel/list_editing.h"

#include <cmath>
#include <utility>

#include "engine/base/bridge_codes.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_split.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

// Edits item lists in place: reversing, splitting, rotating, sorting, trimming and restyling, with
// the profile functions building on the smaller ones. Functions that can change the first item
// take the address of the list head, the others take the list itself. Splits keep the original
// item as the front part and link a copy behind it, so the head and earlier pointers still hold.
// The code that moves raw end points must normalise the geometry afterwards. The attribute setters
// differ in whether they reset the bridges of lines and which items they spare.
constexpr float kSplitLengthShare = 0.2f;
constexpr int16_t kQuadrilateralLineType = 14;
constexpr float kProbeLength = 100.0f;

uint8_t* markerOf(Item& item) {
  if (LineItem* line = asLine(&item)) return &line->marker;
  if (BezierItem* curve = asBezier(&item)) return &curve->marker;
  // Other kinds carry no marker, so callers test for null before writing.
  return nullptr;
}

Item* previousOf(Item* item, Item* list) {
  Item* before = nullptr;
  for (Item* at = list; at && at != item; at = at->next) before = at;
  return before;
}

// Frees the items strictly between from and to (to follows from).
void freeBetween(Item* from, Item* to) {
  // to must come after from: otherwise the whole rest of the chain is freed. A null to cuts the
  // list off after from.
  Item* at = from->next;
  while (at && at != to) {
    Item* next = at->next;
    freeItem(&at);
    at = next;
  }
  from->next = to;
}

bool runsRightward(const Item& item) {
  // A vertical item does not count as rightward, so it is treated like a leftward one.
  return lineEndPointValue(&item).x > itemStartPointValue(&item).x;
}

// Where the vertical piece up from t meets the item; its start when it does not.
Point2D cutBelow(Point2D t, const Item& item) {
  const LineItem* line = asLine(const_cast<Item*>(&item));
  if (!line) return itemStartPointValue(&item);
  SegmentIntersection record;
  record.segA = straightSegment(t, {t.x, t.y + kProbeLength});
  record.segB = line->geometry;
  record.tolerance = kPointTolerance;
  if (intersectBoundedSegments(record) > 0) return record.hitB1;
  return line->geometry.start;
}

}  // namespace

ItemKind reverseItem(Item& item) {
  if (LineItem* line = asLine(&item)) {
    reverseLineItem(*line);
  } else if (BezierItem* curve = asBezier(&item)) {
    // The four points of a Bezier are taken as an array that begins at start, so they must stay
    // adjacent and in order in BezierItem.
    reverseFourPoints(&curve->start);
  } else if (ArrowItem* arrow = asArrow(&item)) {
    std::swap(arrow->start, arrow->end);
    arrow->sweep = -arrow->sweep;
  }
  return item.kind;
}

void reverseItemChain(Item** list) {
  Item* reversed = nullptr;
  for (Item* item = *list; item;) {
    // The successor is saved first because the next link is overwritten. A, B, C becomes C, B, A
    // with each item turned round, so a connected path stays connected.
    Item* next = item->next;
    reverseItem(*item);
    item->next = reversed;
    reversed = item;
    item = next;
  }
  *list = reversed;
}

void reverseCurveItem(Item& item) {
  if (LineItem* line = asLine(&item)) {
    reverseLineItem(*line);
    return;
  }
  // Anything that is not a line is cast to a Bezier unchecked, so callers must pass no other kind.
  reverseFourPoints(&static_cast<BezierItem&>(item).start);
}

void reverseFourPoints(Point2D points[4]) {
  std::swap(points[0], points[3]);
  std::swap(points[1], points[2]);
}

void splitItemAtPoint(LineItem& item, Point2D p) {
  // The copy takes over the attributes and the old end, and the item keeps its start. Both are
  // normalised only after p is set, as each still holds the measures of the whole. A p on either
  // end would leave a piece without length, which splitItemAtPointUnlessEnd prevents.
  LineItem* copy = static_cast<LineItem*>(copyItem(&item));
  copy->next = item.next;
  item.next = copy;
  item.geometry.end = p;
  copy->geometry.start = p;
  normaliseLineSegment(item);
  normaliseLineSegment(*copy);
}

void splitItemAtPointUnlessEnd(LineItem& item, Point2D p) {
  if (pointsCoincide(p, item.geometry.start) || pointsCoincide(p, item.geometry.end)) return;
  splitItemAtPoint(item, p);
}

void splitListAtNearestPoint(Point2D p, Item** list) {
  if (!list || !*list) return;
  float t = 0.0f;
  Point2D nearest;
  const Item* item = nearestItemAndParameter(*list, p, &t, &nearest);
  if (!item) return;
  Item* first = nullptr;
  Item* second = nullptr;
  splitListAtItem(*list, nearest, item, t, &first, &second);
  // item points into the old list and is not used after this. The part behind the split then comes
  // first and the part before it follows, so a closed list now starts at the split point.
  freeItemList(list);
  appendItemChain(first, &second);
  *list = second;
}

void rotateListStart(Item* item, Item** list) {
  if (!item || !list || *list == item) return;
  Item* before = previousOf(item, *list);
  // previousOf returns the last item when item is not in the list, so the link is checked before
  // anything is cut.
  if (!before || before->next != item) return;
  Item* last = lastItemOf(item);
  last->next = *list;
  before->next = nullptr;
  *list = item;
}

void dropItemsOfLineType(int16_t lineType, Item** list) {
  for (Item* at = *list; at;) {
    // Saved before the deletion, which may free at.
    Item* next = at->next;
    if (at->typeCode == lineType) deleteItem(list, &at);
    at = next;
  }
}

void splitWideArcs(float maxSweep, Item* list) {
  const float shortest = kSplitLengthShare * engineGlobals().splitLength;
  // Halves arcs pass by pass until a pass finds none too wide and long enough to split. With
  // maxSweep 1, an arc of sweep 3 becomes two of 1.5 and then four of 0.75. The length limit stops
  // the halving early for small arcs.
  for (bool split = true; split;) {
    split = false;
    for (Item* at = list; at; at = at->next) {
      LineItem* arc = asLine(at);
      if (!arc || !(arc->geometry.radius > 0.0f) || arc->typeCode == kUnsplitArcLineType) continue;
      if (!(std::fabs(arc->geometry.sweep) > maxSweep) || !(arc->geometry.length > shortest)) continue;
      Point2D middle;
      // The middle is taken before either end moves, since both halves need it.
      pointAtDistanceOnSegment(arc->geometry, arc->geometry.length * 0.5f, middle);
      Item* copy = copyItem(arc);
      copy->next = arc->next;
      arc->next = copy;
      moveItemEnd(kMoveEnd, middle, *arc);
      moveItemEnd(kMoveStart, middle, *copy);
      // Steps over the new half; if it is still too wide, the next pass splits it.
      at = copy;
      split = true;
    }
  }
}

void sortItemsLeftToRight(Item** list) {
  for (Item* at = *list; at; at = at->next)
    if (LineItem* line = asLine(at); line && line->geometry.start.x > line->geometry.end.x)
      reverseLineItem(*line);
  // A bubble sort on the links. Starts 5, 1, 3 become 1, 3, 5 in the first pass, and the second
  // finds nothing to exchange. Only a strictly greater start is exchanged, so equal ones keep
  // their order and the loop ends. Beziers are sorted by their start as it is, since only lines
  // were turned above.
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    Item** link = list;
    while (*link && (*link)->next) {
      Item* a = *link;
      Item* b = a->next;
      if (itemStartPointValue(a).x > itemStartPointValue(b).x) {
        // link addresses the pointer that leads to a, so an exchange at the head needs no special
        // case. It then moves on to a, which can travel further right in the same pass.
        a->next = b->next;
        b->next = a;
        *link = b;
        exchanged = true;
      }
      link = &(*link)->next;
    }
  }
}

void trimProfileEnds(Item** profile, float a, float b) {
  if (!profile || !*profile) return;
  // Leading items that end at a add nothing beyond it and are dropped, but one item is kept in any
  // case.
  while ((*profile)->next && std::fabs(lineEndPointValue(*profile).x - a) < kPointTolerance)
    deleteFirstItem(profile);
  {
    Item* first = *profile;
    const Point2D s = itemStartPointValue(first);
    const Point2D e = lineEndPointValue(first);
    // The height comes from whichever end lies nearer to a. With a = 10 and an item from (10.2, 3)
    // to (4, 5), the start moves to (10, 3).
    const float y = std::fabs(s.x - a) < std::fabs(e.x - a) ? s.y : e.y;
    moveItemEnd(kMoveStart, {a, y}, *first);
  }
  // The last item is looked up again after each deletion because the old one is gone.
  for (Item* last = lastItemOf(*profile);
       last != *profile && std::fabs(itemStartPointValue(last).x - b) < kPointTolerance;
       last = lastItemOf(*profile))
    deleteLastItem(profile);
  Item* last = lastItemOf(*profile);
  const Point2D s = itemStartPointValue(last);
  const Point2D e = lineEndPointValue(last);
  const float y = std::fabs(e.x - b) < std::fabs(s.x - b) ? e.y : s.y;
  moveItemEnd(kMoveEnd, {b, y}, *last);
}

void makeMonotoneProfile(Item** profile, bool trim, bool merge, float a, float b) {
  if (!profile || !*profile) return;
  splitLargeArcs(*profile);
  if (trim) trimProfileEnds(profile, a, b);
  // Holds the direction of the item before next. It starts false whatever the first item does, so
  // the profile is taken to begin leftward.
  bool rightward = false;
  for (Item* current = *profile; current && current->next; current = current->next) {
    Item* next = current->next;
    const bool nextRightward = runsRightward(*next);
    const Point2D t = lineEndPointValue(current);
    if (!rightward && nextRightward) {
      // The profile turned back to the right: a later leftward run below T is
      // joined straight from the turn.
      Item* c = next->next;
      for (; c; c = c->next) {
        const Point2D cs = itemStartPointValue(c);
        if (cs.x >= t.x && t.x >= lineEndPointValue(c).x && cs.y < t.y) break;
      }
      if (c) {
        const Point2D h = cutBelow(t, *c);
        if (h.y < t.y && asLine(next)) {
          moveItemEnd(kMoveStart, h, *c);
          // next stays in the list and is reshaped into the joining piece; only the items between
          // it and c are freed.
          freeBetween(next, c);
          LineItem* joined = asLine(next);
          joined->geometry = straightSegment(joined->geometry.start, h);
        }
      }
    } else if (rightward && !nextRightward) {
      // The profile turned back to the left: the last earlier leftward run
      // across T is cut there and joined to T straight.
      Item* c = nullptr;
      for (Item* at = *profile; at && at != current; at = at->next) {
        if (lineEndPointValue(at).x <= t.x && t.x <= itemStartPointValue(at).x) c = at;
      }
      if (c && asLine(c)) {
        const Point2D h = cutBelow(t, *c);
        if (h.y < t.y) {
          moveItemEnd(kMoveEnd, h, *c);
          LineItem* bridge = static_cast<LineItem*>(copyItem(c));
          bridge->geometry = straightSegment(h, t);
          Item* after = c->next;
          // This frees current as well, since it lies between c and next. The walk therefore goes
          // on from the bridge, whose successor is next.
          while (after && after != next) {
            Item* following = after->next;
            freeItem(&after);
            after = following;
          }
          c->next = bridge;
          bridge->next = next;
          current = bridge;
        }
      }
    }
    // Read again from the list, because next may have been reshaped above.
    rightward = runsRightward(*current->next);
  }
  if (merge) {
    mergeContinuingItems(*profile, kPointTolerance, 1);
  } else {
    dropZeroLengthLines(profile);
  }
}

void makeQuadrilateral(Point2D p0, Point2D p1, Point2D p2, Point2D p3, Item** out) {
  *out = nullptr;
  const Point2D corners[4] = {p0, p1, p2, p3};
  for (int i = 0; i < 4; ++i) {
    LineItem* side = makeLine(corners[i], corners[(i + 1) % 4]);
    side->typeCode = kQuadrilateralLineType;
    side->pointage = 0;
    side->marker = 0;
    appendItem(out, side);
  }
  // A negative area means the corners ran clockwise, as (0,0), (0,1), (1,1), (1,0) do, so the list
  // is turned to run counterclockwise.
  if (itemListSignedArea(*out) < 0.0) reverseItemList(out);
}

void setListLineType(Item* list, int16_t pointage, int16_t lineType, bool clearMarker) {
  for (Item* at = list; at; at = at->next) {
    at->typeCode = lineType;
    if (int16_t* word = leadWord(at)) *word = pointage;
    if (uint8_t* marker = markerOf(*at); marker && clearMarker) *marker = 0;
    // Only lines have their bridges reset; the type is set on every item.
    if (asLine(at)) setLineBridgesPlain(nullptr, at);
  }
}

void setListLineTypeClear(Item* list, int16_t pointage, int16_t lineType) {
  setListLineType(list, pointage, lineType, true);
}

void setListLineTypeKeep99(Item* list, int16_t pointage, int16_t lineType, bool clearMarker) {
  for (Item* at = list; at; at = at->next) {
    // Items of the hole bridge type keep type, pointage and marker, but the bridges of lines among
    // them are still reset below.
    if (at->typeCode != kHoleBridgeLineType) {
      at->typeCode = lineType;
      if (int16_t* word = leadWord(at)) *word = pointage;
      if (uint8_t* marker = markerOf(*at); marker && clearMarker) *marker = 0;
    }
    if (asLine(at)) setLineBridgesPlain(nullptr, at);
  }
}

void setListAttributes(Item* list, int16_t pointage, int16_t lineType, uint8_t marker) {
  for (Item* at = list; at; at = at->next) {
    at->typeCode = lineType;
    if (int16_t* word = leadWord(at)) *word = pointage;
    // The marker is written whatever its value and the bridges are left alone, unlike in
    // setListLineType.
    if (uint8_t* own = markerOf(*at)) *own = marker;
  }
}

void setListItemFlag(Item* list, uint8_t marker) {
  for (Item* at = list; at; at = at->next)
    if (uint8_t* own = markerOf(*at)) *own = marker;
}

void refreshListGeometry(Item* list) {
  for (Item* at = list; at; at = at->next)
    if (asLine(at)) setLineBridgesPlain(nullptr, at);
}

void refreshListBridges(EngineContext* workspace, Item* list) {
  for (Item* at = list; at; at = at->next)
    if (LineItem* line = asLine(at)) autoBridgeLine(workspace, *line);
}

}  // namespace engine
