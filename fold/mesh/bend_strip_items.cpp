/*
 * Finds the bend item running half way across a crease strip, puts a face's folds in order along
 * an edge, and joins matching points on two items with lines. The centred test measures how far
 * the bend item's two neighbours lie from its line, and the count runs that test on each chain in
 * turn. The bridging first collects and orders the points on each item, then pairs the two lists.
 * Fold lines are copied before they are turned, so the design's own items stay as they were.
 */
#include "fold/mesh/bend_strip_items.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "fold/creases/broken_fold_joining.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr int16_t kCreaseStrip = 2;
constexpr int kMostBridgePoints = 100;
constexpr int16_t kMadeLine = 14;

bool isBendType(int16_t t) {
  return t == 4 || t == 9;
}

// The distance of the point from the item's straight line.
float offLine(const Item* item, Point2D p) {
  // Items other than straight lines measure as 0, so a curved bend item passes the centred test
  // whenever the caliper is above 0: both distances are 0 and the ratio is one half.
  const engine::LineItem* line = engine::asLine(item);
  if (!line) return 0.0f;
  Point2D foot;
  float along = 0.0f, across = 0.0f;
  engine::projectPointOnSegment(p, line->geometry, foot, along, across);
  return std::fabs(across);
}

// The points of the list on the item away from its ends, in order along it.
std::vector<Point2D> pointsOn(const Item* item, std::span<const Point2D> points) {
  std::vector<std::pair<float, Point2D>> found;
  const float length = engine::itemLength(item);
  for (Point2D p : points) {
    Point2D foot;
    float along = 0.0f;
    const Item* on = nullptr;
    const float d = engine::nearestPointOnList(item, p, &foot, &along, &on);
    // The search takes the item as the head of a list, so a later item can be the nearest; such
    // points are dropped, as are those within 0.01 of either end.
    if (on != item || d > engine::kPointTolerance || along <= 0.01f || along >= length - 0.01f) continue;
    // Tested before the point is added: the 100th point still fits, the 101st raises the fault.
    foldCheck(static_cast<int>(found.size()) >= kMostBridgePoints, "bridgept");
    found.emplace_back(along, p);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Point2D> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace

const Item* centredBendItem(const SceneDesign* design, const engine::Chain* chain, bool* doubled) {
  if (doubled) *doubled = false;
  if (!chain || chain->code != kCreaseStrip || !chain->items) return nullptr;
  const Item* bend = nullptr;
  const Item* before = nullptr;
  // The chain is treated as closed: the item before the first is the last one, and further down
  // the item after the last is the first.
  const Item* previous = engine::lastItemOf(chain->items);
  // There is no early exit, so the last match wins, and its predecessor is kept with it.
  for (const Item* item = chain->items; item; previous = item, item = item->next)
    if (isBendType(item->typeCode)) bend = item, before = previous;
  if (!bend && design && design->hasPresetFolds == 1) {
    previous = engine::lastItemOf(chain->items);
    for (const Item* item = chain->items; item; previous = item, item = item->next)
      if ((item->typeCode == 2 || item->typeCode == 8) && foldNearItemIsPreset(design, item))
        bend = item, before = previous;
  }
  if (!bend) return nullptr;
  const Item* after = bend->next ? bend->next : chain->items;
  const float caliper = design ? design->caliper : 0.0f;
  const float p = offLine(bend, engine::curveItemEnd(*before));
  const float n = offLine(bend, engine::curveItemStart(*after));
  // The caliper share on both sides softens small differences. With caliper 10, p = 0.1 and n =
  // 0.14 give 0.4 / 0.84 = 0.476, which passes; p = 0.2 and n = 0.4 give 0.5 / 1.2 = 0.417, which
  // does not.
  const float ratio = (0.03f * caliper + p) / (n + p + 0.06f * caliper);
  // Written as a negated range so that a NaN ratio, from caliper 0 with both distances 0, is
  // refused too.
  if (!(ratio >= 0.45f && ratio <= 0.55f)) return nullptr;
  if (doubled) *doubled = design && design->hasPresetFolds != 0 && bend->typeCode == 2 && bend->pen == 3;
  return bend;
}

int32_t countCentredBendItems(const SceneDesign* design, const engine::Chain* chains) {
  int32_t n = 0;
  for (const engine::Chain* c = chains; c; c = c->next) {
    bool doubled = false;
    if (centredBendItem(design, c, &doubled)) n += doubled ? 2 : 1;
  }
  return n;
}

std::vector<FoldOnEdge> sortFoldsAlongEdge(const SceneDesign* design, const Face* face, const Item* edge,
                                           const Item* otherItems) {
  std::vector<FoldOnEdge> out;
  for (Fold* f = design ? design->folds : nullptr; f; f = f->nextFold) {
    if (!f->lineItems || (f->face1 != face && f->face2 != face)) continue;
    FoldOnEdge entry;
    entry.fold = f;
    entry.line = engine::copyItemListPtr(f->joinedLine ? f->joinedLine : f->lineItems);
    const Point2D start = engine::curveItemStart(*entry.line);
    const Point2D end = engine::curveItemEnd(*engine::lastItemOf(entry.line.get()));
    float atStart = 0.0f, atEnd = 0.0f;
    Point2D foot;
    engine::nearestPointOnList(edge, start, &foot, &atStart, nullptr);
    engine::nearestPointOnList(edge, end, &foot, &atEnd, nullptr);
    // Turned only when the end falls earlier along the edge than the start; a line whose ends fall
    // on the same position keeps its direction.
    if (atEnd < atStart) engine::reverseItemList(entry.line.head());
    engine::nearestPointOnList(edge, f->middle, &foot, &entry.position, nullptr);
    entry.offEdge = engine::nearestPointOnList(otherItems, f->middle, &foot, nullptr, nullptr) > 0.015f;
    out.push_back(std::move(entry));
  }
  std::stable_sort(out.begin(), out.end(), [](const FoldOnEdge& a, const FoldOnEdge& b) { return a.position < b.position; });
  return out;
}

engine::ItemListPtr bridgePointsBetween(const Item* item, const Item* other, std::span<const Point2D> points) {
  const std::vector<Point2D> a = pointsOn(item, points);
  const std::vector<Point2D> b = pointsOn(other, points);
  const size_t m = std::max(a.size(), b.size());
  engine::ItemListPtr lines;
  // The index arithmetic below needs a point on both sides: with one list empty it would read
  // outside that list.
  if (a.empty() || b.empty()) return lines;
  for (size_t k = 0; k < m; ++k) {
    // The shorter list repeats its points. With 2 and 4 points m is 4: the first index runs 0, 0,
    // 1, 1 and the second 3, 2, 1, 0. Taking the second list backwards keeps the lines from
    // crossing when the two items run opposite ways, as facing sides of an outline do.
    engine::LineItem* line = engine::makeLine(a[k * a.size() / m], b[b.size() - 1 - k * b.size() / m]);
    line->typeCode = kMadeLine;
    engine::appendItem(lines.head(), line);
  }
  return lines;
}

}  // namespace fold
