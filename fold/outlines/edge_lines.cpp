/*
 * Edits linked lists of items in place around the edges of a fold: fold ends are drawn onto cuts,
 * a jog is led round an item's end, lines are registered and split, and caps are built for edge
 * pieces. The work is done by moving item ends and splicing in copies, so neighbouring items must
 * go on sharing their end points after each edit. Points that depend on an item's old shape are
 * therefore computed before its ends are moved. Most tolerances and line types used here are the
 * constants below.
 */
#include "fold/outlines/edge_lines.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "fold/model/thick_edge_runs.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kOnLine = engine::kPointTolerance;
constexpr float kTinyLine = 0.001f;
constexpr int16_t kCutLine = 1;
constexpr int16_t kPlainPiece = 14;
constexpr int16_t kDonePiece = 102;
constexpr int16_t kSlitLine = 105;
constexpr float kSideStep = 0.02f;
constexpr float kCutStep = 0.06f;
constexpr float kNearEntry = 0.5f;
constexpr int16_t kCapLayer = 2;

Point2D lineEndTangent(const Item& item) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, 1.0f, frame);
  return frame.tangent;
}

int listCount(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// One walk over the chain: the plain pieces followed by a cut drawn off to
// the side given.
void joinPass(engine::Chain* chain, float side) {
  // Each round handles one pair and then searches again from the head, since a splice may have
  // changed the list. It comes to an end because a handled piece gets type 102 and no longer
  // matches.
  bool threeItemJoins = true;
  for (;;) {
    Item* s = nullptr;
    Item* c = nullptr;
    Item** cSlot = nullptr;
    for (Item** slot = &chain->items; *slot; slot = &(*slot)->next) {
      // The chain is closed: the item after the last one is the head. In that case the slot to
      // splice into is the head pointer itself, and the bridge becomes the new head.
      Item* following = (*slot)->next ? (*slot)->next : chain->items;
      if ((*slot)->typeCode != kPlainPiece || following->typeCode != kCutLine) continue;
      s = *slot;
      c = following;
      cSlot = s->next ? &s->next : &chain->items;
      break;
    }
    if (!s) return;
    const Point2D end = engine::curveItemEnd(*s);
    const Point2D t = lineEndTangent(*s);
    // The tangent turned a quarter to the left, scaled by side: for a unit tangent (1, 0) and side
    // 0.02 the point lies 0.02 above the end, for -0.02 the same distance below.
    const Point2D o{end.x - side * t.y, end.y + side * t.x};
    bool crossed = false;
    engine::LineItem* cut = engine::asLine(c);
    if (threeItemJoins && listCount(chain->items) == 3 && cut) {
      Point2D hit1, hit2;
      // Tests the piece as it would run after the side step. A single crossing with the cut lets
      // both items meet there, with no bridge between them.
      const engine::SegmentGeom reach = engine::straightSegment(engine::curveItemStart(*s), o);
      if (engine::intersectSegments(reach, cut->geometry, hit1, hit2) == 1) {
        engine::moveItemEnd(engine::kMoveEnd, hit1, *s);
        engine::moveItemEnd(engine::kMoveStart, hit1, *c);
        crossed = true;
      }
    }
    if (!crossed) {
      threeItemJoins = false;
      engine::moveItemEnd(engine::kMoveEnd, o, *s);
      // A cut that is not a line keeps its start as the target, so the bridge ends there and the
      // cut stays whole.
      Point2D along = engine::curveItemStart(*c);
      if (cut) engine::pointAtDistanceOnSegment(cut->geometry, kCutStep, along);
      // Copied from the cut before its start moves, so the bridge takes over its line type. The
      // order becomes piece, bridge, cut, meeting at o and at along.
      Item* bridge = engine::copyItem(c);
      bridge->next = c;
      *cSlot = bridge;
      engine::moveItemEnd(engine::kMoveStart, o, *bridge);
      engine::moveItemEnd(engine::kMoveEnd, along, *bridge);
      engine::moveItemEnd(engine::kMoveStart, along, *c);
    }
    s->typeCode = kDonePiece;
  }
}

// The distance of p from the line through the item's ends.
float acrossLine(Point2D p, const Item& item) {
  const Point2D s = engine::curveItemStart(item), e = engine::curveItemEnd(item);
  Point2D u;
  float length = 0.0f;
  engine::unitVectorBetween(s, e, u, length);
  // Ends that coincide give no direction, so the distance to the start stands in.
  if (length <= 0.0f) return engine::pointDistance(p, s);
  return std::fabs(engine::crossProduct(u, p - s));
}

bool insideItem(Point2D p, const Item& item) {
  return acrossLine(p, item) <= kOnLine && engine::pointDistance(p, engine::curveItemStart(item)) > kOnLine &&
         engine::pointDistance(p, engine::curveItemEnd(item)) > kOnLine;
}

// The point at the distance from the joint end of the piece.
Point2D alongFrom(const engine::LineItem& piece, bool fromStart, float distance) {
  Point2D p;
  engine::pointAtDistanceOnSegment(piece.geometry, fromStart ? distance : piece.geometry.length - distance, p);
  return p;
}

// Cuts the outline item nearest to j at j, and then whichever of its parts passes through e.
void cutOutlineAt(Item* outline, Point2D j, Point2D e) {
  Item* nearest = nullptr;
  float best = 0.0f;
  for (Item* item = outline; item; item = item->next) {
    const float d = engine::distanceToItem(j, *item);
    if (!nearest || d < best) nearest = item, best = d;
  }
  engine::LineItem* line = engine::asLine(nearest);
  if (!line) return;
  // Remembered before the split, because the new parts are linked in ahead of it; the search for e
  // then stays within the parts of this one item.
  Item* const after = nearest->next;
  engine::splitItemAtPointUnlessEnd(*line, j);
  for (Item* piece = nearest; piece && piece != after; piece = piece->next) {
    engine::LineItem* part = engine::asLine(piece);
    if (part && engine::distanceToItem(e, *part) <= kOnLine) {
      engine::splitItemAtPointUnlessEnd(*part, e);
      break;
    }
  }
}

// The list must not be empty: its first item is read at once.
Point2D listEnd(const Item* list) {
  Point2D end = engine::curveItemEnd(*list);
  for (const Item* item = list; item; item = item->next) end = engine::curveItemEnd(*item);
  return end;
}

engine::LineItem* capLine(Point2D from, Point2D to) {
  engine::LineItem* l = engine::makeLine(from, to);
  l->typeCode = kCutLine;
  return l;
}

}  // namespace

// Caps that are already there are kept. An end cap runs from the elements out to the offset, the
// cap opening the next piece from the offset back to the elements.
void splitEdgePieceCaps(EdgePiece* pieces, int count) {
  for (int k = 0; k < count; ++k) {
    EdgePiece& piece = pieces[k];
    EdgePiece& next = pieces[(k + 1) % count];
    if (!piece.endCap && piece.elements && piece.extendedOffset) {
      const Point2D from = listEnd(piece.elements);
      const Point2D to = listEnd(piece.extendedOffset);
      const float length = engine::pointDistance(from, to);
      const float o6 = piece.offsets[5];
      Item** slot = &piece.endCap;
      Point2D at = from;
      for (int cut = 1; cut <= 5; ++cut) {
        Point2D next2 = to;
        if (cut < 5 && o6 != 0.0f) {
          // The cuts use o2 to o5 as shares of o6: with o2 = 1 and o6 = 4 the first cut of a cap 8
          // long falls at 2. The fifth part ends exactly at the cap's end. If o6 is 0, the first
          // part takes the whole cap and the other four have no length.
          const float t = length > 0.0f ? piece.offsets[cut] / o6 : 0.0f;
          next2 = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
        }
        engine::LineItem* part = capLine(at, next2);
        part->pen = kCapLayer;
        *slot = part;
        slot = &part->next;
        at = next2;
      }
    }
    if (!piece.nextStartCap && next.elements && next.extendedOffset)
      piece.nextStartCap =
          capLine(engine::curveItemStart(*next.extendedOffset), engine::curveItemStart(*next.elements));
  }
}

// All tests come before the first change, so a false result leaves the pieces and the outline as
// they were.
bool jogAroundItemEnd(const Item* a, const Item* b, int end, Item** pieces, Item* outline) {
  if (!a || !b || !pieces || !*pieces || !(*pieces)->next) return false;
  Item** endSlot = pieces;
  Item** neighbourSlot = nullptr;
  if (end == 1) {
    neighbourSlot = &(*pieces)->next;
  } else {
    // Stops at the last piece but one; its next link is then the slot of the end piece. With two
    // pieces, the two ends use the same pair with the roles swapped.
    neighbourSlot = pieces;
    while ((*neighbourSlot)->next->next) neighbourSlot = &(*neighbourSlot)->next;
    endSlot = &(*neighbourSlot)->next;
  }
  Item* endPiece = *endSlot;
  Item* neighbourItem = *neighbourSlot;
  engine::LineItem* neighbour = engine::asLine(neighbourItem);
  if (!neighbour) return false;
  const Point2D joint = end == 1 ? engine::curveItemEnd(*endPiece) : engine::curveItemStart(*endPiece);
  if (!insideItem(joint, *a) || !insideItem(joint, *b)) return false;
  const bool fromStart = end == 1;
  // A neighbour still within 0.02 of A's line after 0.1 runs along A, and a jog would not lead
  // away from it.
  if (acrossLine(alongFrom(*neighbour, fromStart, 0.1f), *a) <= kSideStep) return false;
  const Point2D e = engine::curveItemEnd(*a);
  // Measured on the neighbour while it still has its full length; the moves below shorten it.
  const Point2D j = alongFrom(*neighbour, fromStart, kSideStep);
  Item* jog = engine::copyItem(neighbourItem);
  // For end 1 the order becomes end piece, jog, neighbour, meeting at e and then j. For end 2 it
  // is neighbour, jog, end piece, meeting at j and then e.
  if (end == 1) {
    engine::moveItemEnd(engine::kMoveEnd, e, *endPiece);
    engine::moveItemEnd(engine::kMoveStart, e, *jog);
    engine::moveItemEnd(engine::kMoveEnd, j, *jog);
    engine::moveItemEnd(engine::kMoveStart, j, *neighbourItem);
    jog->next = neighbourItem;
    endPiece->next = jog;
  } else {
    engine::moveItemEnd(engine::kMoveStart, e, *endPiece);
    engine::moveItemEnd(engine::kMoveEnd, e, *jog);
    engine::moveItemEnd(engine::kMoveStart, j, *jog);
    engine::moveItemEnd(engine::kMoveEnd, j, *neighbourItem);
    jog->next = endPiece;
    neighbourItem->next = jog;
  }
  cutOutlineAt(outline, j, e);
  return true;
}

void registerEdgeLine(engine::LineItem* line, int16_t lineType, bool reverse, Item** list) {
  const float length = line->geometry.length;
  Point2D middle;
  // The middle alone decides whether the line is listed, so the same edge drawn in the other
  // direction also counts as a duplicate.
  engine::pointAtDistanceOnSegment(line->geometry, length / 2.0f, middle);
  bool listed = false;
  for (const Item* item = *list; item && !listed; item = item->next)
    listed = engine::distanceToItem(middle, *item) < kOnLine;
  if (!listed) {
    // Copied before the split below, so the list gets the line in its full length.
    Item* copy = engine::copyItem(line);
    copy->typeCode = lineType;
    if (reverse) engine::reverseItem(*copy);
    copy->next = *list;
    *list = copy;
  }
  float at = length / 2.0f;
  if (line->typeCode == kSlitLine) at = (reverse ? 0.4f : 0.6f) * length;
  if (length < kTinyLine) at = 0.0f;
  Point2D split;
  engine::pointAtDistanceOnSegment(line->geometry, at, split);
  engine::splitItemAtPoint(*line, split);
}

void joinFoldEndsToCuts(engine::Chain* chain, Item** second) {
  if (!chain || !chain->items) return;
  // Walking backwards lets the same pass join the start of a piece to the cut before it. Both
  // lists are turned back before the forward pass, and the side changes sign with the direction. A
  // piece joined backwards has type 102 by then and is passed over.
  engine::reverseItemChain(&chain->items);
  if (second) engine::reverseItemChain(second);
  joinPass(chain, kSideStep);
  engine::reverseItemChain(&chain->items);
  if (second) engine::reverseItemChain(second);
  joinPass(chain, -kSideStep);
}

void markNearestEntry(PointEntry* entries, int32_t count, const Point2D* points, Point2D point) {
  PointEntry* nearest = nullptr;
  float best = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const float d = engine::pointDistance(points[entries[i].point], point);
    if (!nearest || d < best) nearest = &entries[i], best = d;
  }
  // No entries or a nearest distance of 0.5 or more marks nothing. Flags already set are not
  // cleared, so marks add up over several calls.
  if (nearest && best < kNearEntry) nearest->flag = 1;
}

}  // namespace fold
