/*
 * Turns bevelled rules into a base line plus offset lines, and gives offset lines their final type
 * and length. expandBevelLineType takes the offset while the bevel type is still in place, retypes
 * the caller's list, builds moved copies and passes each to finishOffsetLine. That function takes
 * a copy back through the chain's transform, compares it with the loops stored in the workspace to
 * choose a type, then lengthens the tail. resolveLineTypeCodes maps the same bevel codes to the
 * same bases without making offset lines.
 */
#include "engine/drawing/bevel_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/context/workspace.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// An entry whose baseType holds this value names no base; resolveLineTypeCodes then falls back to
// 1.
constexpr int16_t kNoBaseType = 32767;

void clearPointage(Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (LineItem* line = asLine(item)) line->pointage = 0;
    if (BezierItem* curve = asBezier(item)) curve->pointage = 0;
  }
}

// A copy of the list typed as an offset line and moved sideways.
Item* offsetCopy(EngineContext* workspace, const Item* list, int16_t type, float distance) {
  // Beziers in the copy become arcs before the move, because the loop matching and the end
  // extension work on lines and arcs only.
  Item* copy = copyItemList(list);
  approximateBeziers(workspace, &copy);
  setListType(copy, type);
  offsetPath(distance, true, &copy);
  return copy;
}

}  // namespace


void reverseItemList(Item** list) {
  Item* reversed = nullptr;
  Item* item = *list;
  while (item) {
    // The link is saved first because relinking the item to the reversed head overwrites it.
    Item* next = item->next;
    if (LineItem* line = asLine(item)) reverseLineItem(*line);
    if (BezierItem* curve = asBezier(item)) {
      std::swap(curve->start, curve->end);
      std::swap(curve->control1, curve->control2);
    }
    item->next = reversed;
    reversed = item;
    item = next;
  }
  *list = reversed;
}

Item* expandBevelLineType(EngineContext* workspace, const PatternChain& chain, float caliper, Item** list) {
  Item* first = *list;
  if (!first) return nullptr;
  const int16_t code = first->typeCode;
  if (code < 267 || code > 270) return nullptr;
  float d = lineTypeOffset(workspace, caliper, first) * chain.scale;
  // Returning before the first setListType call is what leaves the list its bevel type.
  if (d == 0.0f) return nullptr;
  if (chain.mirrored) d = -d;
  Item* result = nullptr;
  if (code == 267 || code == 269) {
    setListType(*list, code == 267 ? int16_t(2) : int16_t(8));
    Item* plus = offsetCopy(workspace, *list, kBevelOffsetType, d);
    Item* minus = offsetCopy(workspace, *list, kBevelOffsetType, -d);
    // The copy moved by the positive distance is reversed whatever the sign of d, so the two lines
    // run in opposite directions; with d = -2 that is minus, moved by +2. This must come before
    // finishOffsetLine, which extends the end of whichever item is last.
    reverseItemList(d >= 0.0f ? &plus : &minus);
    finishOffsetLine(workspace, chain, d, &plus);
    finishOffsetLine(workspace, chain, d, &minus);
    appendItemChain(plus, &result);
    appendItemChain(minus, &result);
  } else {
    setListType(*list, 1);
    result = offsetCopy(workspace, *list, kBevelOffsetType, d);
    finishOffsetLine(workspace, chain, d, &result);
  }
  clearPointage(*list);
  return result;
}

namespace {

constexpr float kHalfPi = 1.57079633f;

void growBox(BoundingBox& box, Point2D p) {
  box.xmin = std::min(box.xmin, p.x);
  box.xmax = std::max(box.xmax, p.x);
  box.ymin = std::min(box.ymin, p.y);
  box.ymax = std::max(box.ymax, p.y);
}

// The box of the list's lines and arcs (an arc's quadrant points included).
BoundingBox linesBox(const Item* list) {
  // The box starts inside out, so a list without lines or arcs overlaps nothing.
  BoundingBox box{1e30f, -1e30f, 1e30f, -1e30f};
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    growBox(box, g.start);
    growBox(box, g.end);
    if (isStraight(g) || g.radius <= 0.0f) continue;
    const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
    // An arc can bulge past its two ends only at a quadrant angle. For a start at 45 degrees and a
    // sweep of +90, k = 1 gives rel = 45 degrees and adds the top point, while k = 2 gives 135 and
    // is skipped. Several k name the same angle; growing the box twice by one point changes
    // nothing.
    for (int k = -8; k <= 8; ++k) {
      float rel = k * kHalfPi - a0;  // from the start to the quadrant angle, in the sweep's sense
      if (g.sweep >= 0.0f) {
        while (rel < 0.0f) rel += 4.0f * kHalfPi;
        if (rel > g.sweep) continue;
      } else {
        while (rel > 0.0f) rel -= 4.0f * kHalfPi;
        if (rel < g.sweep) continue;
      }
      growBox(box, Point2D{g.centre.x + g.radius * std::cos(k * kHalfPi), g.centre.y + g.radius * std::sin(k * kHalfPi)});
    }
  }
  return box;
}

bool overlap(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Distance from the point to the nearest point of a line or arc.
float distanceToSegment(Point2D p, const SegmentGeom& g) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, g, foot, along, offset);
  // The foot counts only when it lies within the segment; beyond either end the nearer end point
  // is the nearest point.
  if (along >= 0.0f && along <= g.length) return pointDistance(p, foot);
  return std::min(pointDistance(p, g.start), pointDistance(p, g.end));
}

bool onList(Point2D p, const Item* list, bool skipType14) {
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line || (skipType14 && item->typeCode == 14)) continue;
    if (distanceToSegment(p, line->geometry) <= kPointTolerance) return true;
  }
  return false;
}

// The point at distance d along the list's lines and arcs.
Point2D pointAlongList(const Item* list, float d) {
  Point2D p;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    // The last item takes whatever distance is left, cut to its length, so a sum rounded slightly
    // too long still lands on the end. With lengths 10 and 5, d = 12 gives the point 2 along the
    // second item.
    if (d <= line->geometry.length || !item->next) {
      pointAtDistanceOnSegment(line->geometry, std::min(d, line->geometry.length), p);
      return p;
    }
    d -= line->geometry.length;
  }
  return p;
}

// The class of the stored loop the offset lines lie on: the loop on which
// both their 0.4 and 0.6 length points lie, or one of whose items has both
// ends on them; else the last loop that holds the 0.4 point; 0 for none.
int loopClassOf(const EngineContext* workspace, const PatternChain& chain, const Item* list) {
  // Only this private copy is untransformed, since the stored loops are compared in untransformed
  // coordinates; the caller's list keeps its place.
  ItemListPtr copy(copyItemList(list));
  for (Item* item = copy.get(); item; item = item->next)
    if (LineItem* line = asLine(item)) untransformSegment(chain.transform, line->geometry);
  BoundingBox box = linesBox(copy.get());
  box.xmin -= kPointTolerance;
  box.xmax += kPointTolerance;
  box.ymin -= kPointTolerance;
  box.ymax += kPointTolerance;
  float length = 0.0f;
  for (const Item* item = copy.get(); item; item = item->next)
    if (const LineItem* line = asLine(item)) length += line->geometry.length;
  const Point2D p4 = pointAlongList(copy.get(), 0.4f * length);
  const Point2D p6 = pointAlongList(copy.get(), 0.6f * length);
  int candidate = 0;
  for (const StoredLoop& loop : workspace->loops) {
    if (!overlap(loop.box, box)) continue;
    if (onList(p4, loop.items.get(), false)) {
      // A loop holding only the 0.4 point is remembered while the search goes on, and a later loop
      // of that kind replaces it.
      candidate = loop.loopClass;
      if (onList(p6, loop.items.get(), false)) return loop.loopClass;
      continue;
    }
    for (const Item* item = loop.items.get(); item; item = item->next) {
      const LineItem* line = asLine(item);
      if (!line || item->typeCode == 14) continue;
      // This catches an offset line that covers a whole loop item although its 0.4 point lies off
      // the loop.
      if (onList(line->geometry.start, copy.get(), false) && onList(line->geometry.end, copy.get(), false))
        return loop.loopClass;
    }
  }
  return candidate;
}

}  // namespace

void finishOffsetLine(EngineContext* workspace, const PatternChain& chain, float offset, Item** list) {
  if (!workspace) workspace = chain.workspace;
  if (workspace && !workspace->loops.empty() && *list) {
    const int loopClass = loopClassOf(workspace, chain, *list);
    // Class 0 means no loop matched, and the list keeps the type it came with.
    if (loopClass == 1) setListType(*list, kOuterLoopOffsetType);
    if (loopClass > 1) setListType(*list, kInnerLoopOffsetType);
  }
  Item* last = nullptr;
  lastItem(*list, &last);
  LineItem* line = asLine(last);
  if (!line) return;
  Point2D t;
  segmentEndTangent(line->geometry, t);
  // The sign of the offset does not matter here: 3 and -3 both add 1.5, so both copies of a bevel
  // can be finished with the same d.
  const float reach = std::fabs(offset) / 2.0f;
  const Point2D end{line->geometry.end.x + t.x * reach, line->geometry.end.y + t.y * reach};
  // A straight last line is simply made longer; an arc keeps its shape and gets a separate
  // straight piece along its end tangent.
  if (isStraight(line->geometry))
    line->geometry = straightSegment(line->geometry.start, end);
  else
    appendItem(list, linePieceOf(*line, straightSegment(line->geometry.end, end)));
}

void resolveLineTypeCodes(EngineContext* workspace, Item* list) {
  if (!list) return;
  const int16_t code = list->typeCode;
  int16_t base = 0;
  bool clear = true;
  if (code >= 41 && code <= 79) {
    const LineTypeEntry* e = workspace ? findLineType(workspace, code) : nullptr;
    base = e && e->baseType != kNoBaseType ? e->baseType : int16_t(1);
    // User types keep their pointage and marker; only the bevel codes have them cleared.
    clear = false;
  } else if (code == 267) {
    base = 2;
  } else if (code == 268 || code == 270) {
    base = 1;
  } else if (code == 269) {
    base = 8;
  } else {
    return;
  }
  // The base found from the first item is written to every item, so a list of mixed types would
  // lose the differences.
  for (Item* item = list; item; item = item->next) {
    item->typeCode = base;
    if (!clear) continue;
    if (LineItem* line = asLine(item)) {
      line->pointage = 0;
      line->marker = 0;
    } else if (BezierItem* curve = asBezier(item)) {
      curve->pointage = 0;
      curve->marker = 0;
    }
  }
}

}  // namespace engine
