#include "engine/drawing/bevel_lines.h"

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
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int16_t kNoBaseType = 32767;

void clearPointage(Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (LineItem* line = asLine(item)) line->pointage = 0;
    if (BezierItem* curve = asBezier(item)) curve->pointage = 0;
  }
}

// A copy of the list typed as an offset line and moved sideways.
Item* offsetCopy(EngineContext* workspace, const Item* list, int16_t type, float distance) {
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
  if (d == 0.0f) return nullptr;
  if (chain.mirrored) d = -d;
  Item* result = nullptr;
  if (code == 267 || code == 269) {
    setListType(*list, code == 267 ? int16_t(2) : int16_t(8));
    Item* plus = offsetCopy(workspace, *list, kBevelOffsetType, d);
    Item* minus = offsetCopy(workspace, *list, kBevelOffsetType, -d);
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

void finishOffsetLine(EngineContext* workspace, const PatternChain& chain, float offset, Item** list) {
  // The workspace record keeps no stored loops yet, so the lines keep the
  // type they were given; only the end is extended.
  (void)workspace;
  (void)chain;
  Item* last = nullptr;
  lastItem(*list, &last);
  LineItem* line = asLine(last);
  if (!line) return;
  Point2D t;
  segmentEndTangent(line->geometry, t);
  const float reach = std::fabs(offset) / 2.0f;
  const Point2D end{line->geometry.end.x + t.x * reach, line->geometry.end.y + t.y * reach};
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
