/*
 * Turns a centre line into one closed outline by offsetting it to both sides and joining the two
 * offsets with half circles. The slot entry point first makes the line fit to offset: curves are
 * reduced to arcs, the half-width gets a floor and degenerate lines are stretched. It then bands
 * the line whole, or in two pieces when it nearly closes. Lists pass by ownership from step to
 * step, and a failed step returns an empty result.
 */
#include "engine/kernel/band_outline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"

namespace engine {
namespace {

constexpr int kBezierArcMode = 2;
constexpr float kShortLine = 0.006f;
constexpr float kLengthening = kPointTolerance;
constexpr float kClosedShare = 0.05f;

Point2D listStart(const Item* list) { return curveItemStart(*list); }
Point2D listEnd(Item* list) { return curveItemEnd(*lastItemOf(list)); }

// The piece of the list between distances a and b (a < b) as a list of its
// own; the list itself is consumed.
ItemListPtr pieceBetween(ItemListPtr list, float a, float b) {
  // Both points are measured before the first split, because that split shortens the list the
  // distances refer to. The front part and the tail are freed on return.
  Point2D pa, pb;
  if (!pointAtDistanceOnList(list.get(), a, &pa) || !pointAtDistanceOnList(list.get(), b, &pb)) return nullptr;
  ItemListPtr rest = splitListAtPoint(pa, list.head());
  if (!rest) return nullptr;
  ItemListPtr tail = splitListAtPoint(pb, rest.head());
  return rest;
}

}  // namespace

ItemListPtr bandOutline(float halfWidth, ItemListPtr centre) {
  if (!centre) return nullptr;
  ItemListPtr plus = offsetListSafe(halfWidth, kOffsetRoundCorners, 0, centre.get());
  ItemListPtr minus = offsetListSafe(-halfWidth, kOffsetRoundCorners, 0, centre.get());
  centre.reset();
  if (!plus || !minus) return nullptr;
  // The half circles need both lists still separate, since they read the ends of each; only then
  // is the second list handed over to the first.
  reverseItemChain(minus.head());
  appendItem(plus.head(), makeHalfCircle(listEnd(plus.get()), listStart(minus.get())));
  appendItem(minus.head(), makeHalfCircle(listEnd(minus.get()), listStart(plus.get())));
  appendItemChain(minus.release(), plus.head());
  setListTypeAndPointage(plus.get(), 0, kBandLineType);
  for (Item* item = plus.get(); item; item = item->next) item->subtype = 0;
  return plus;
}

ItemListPtr slotOutline(EngineContext* workspace, float halfWidth, ItemListPtr centre) {
  if (!centre) return nullptr;
  approximateBeziersMode(workspace, kBezierArcMode, centre.head());
  if (!centre) return nullptr;
  const float total = itemListLength(centre.get());
  const Point2D start = listStart(centre.get());
  // The floor follows float precision far from the origin: at a coordinate of 20000 it is 0.01
  // instead of 0.005.
  const float h = std::max(5e-7f * std::max(std::fabs(start.x), std::fabs(start.y)), kPointTolerance);
  float x = halfWidth;
  if (x < h) x += h;
  if (total > 8.0f * x && length(listEnd(centre.get()) - start) < kClosedShare * total) {
    // An almost closed line: two bands, the cuts 1.5 x either side of the
    // start and of the middle left open.
    ItemListPtr copy(copyItemList(centre.get()));
    // The length test leaves each piece longer than x: with x = 1 and total = 100 they run from
    // 1.5 to 48.5 and from 51.5 to 98.5.
    ItemListPtr first = pieceBetween(std::move(centre), 1.5f * x, total / 2 - 1.5f * x);
    ItemListPtr second = pieceBetween(std::move(copy), total / 2 + 1.5f * x, total - 1.5f * x);
    ItemListPtr band = bandOutline(x, std::move(first));
    ItemListPtr other = bandOutline(x, std::move(second));
    if (!band || !other) return nullptr;
    appendItemChain(other.release(), band.head());
    return band;
  }
  if (LineItem* line = asLine(centre.get())) {
    if (total > 0.0f && total < kShortLine) {
      // Both points are taken before either end moves, as the first move changes the geometry.
      Point2D before, beyond;
      pointAtDistanceOnSegment(line->geometry, -kLengthening, before);
      pointAtDistanceOnSegment(line->geometry, line->geometry.length + kLengthening, beyond);
      moveItemEnd(kMoveEnd, before, *line);
      moveItemEnd(kMoveStart, beyond, *line);
    } else if (total == 0.0f) {
      const Point2D p = line->geometry.start;
      line->geometry = straightSegment({p.x - h, p.y}, {p.x + h, p.y});
    }
  }
  return bandOutline(x, std::move(centre));
}

}  // namespace engine
