/*
 * Cuts a path down to the stretch between two chosen points and ties its ends to an outline. The
 * path is first split against the outline's region; then its piece ends are scored by their
 * distance to the outline to choose a start and an end, and it is cut there, rid of zero-length
 * lines and given link cuts. The list is changed through the caller's pointer, which may end up
 * null, and the pieces cut off are freed.
 */
#include "fold/faces/piece_paths.h"

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kOnOutline = 0.005f;
constexpr float kFarScore = 1e10f;
constexpr int16_t kCutType = 1;

Item* cutLine(Point2D from, Point2D to) {
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = kCutType;
  return line;
}

// The foot starts as p, so p itself comes back if the search leaves it untouched.
Point2D nearestOutlinePoint(const Item* outline, Point2D p) {
  Point2D foot = p;
  float along = 0.0f;
  engine::nearestItemInList(outline, p, &foot, &along);
  return foot;
}

}  // namespace

void trimPathBetweenOutlinePoints(const Item* outline, const Item& item, Item** path) {
  if (!path || !*path || !outline) return;
  engine::splitListByRegionSection(outline, true, false, 0, false, kOnOutline, path);
  if (!*path) return;
  Point2D itemStart{}, itemEnd{};
  engine::itemEndPoints(&item, &itemStart, &itemEnd);
  if (engine::distanceToList(itemStart, outline) > kOnOutline ||
      engine::distanceToList(itemEnd, outline) > kOnOutline)
    return;

  const float half = engine::itemListLength(*path) / 2.0f;
  Point2D a{}, b{};
  engine::itemListEndPoints(*path, &a, &b);
  float scoreA = engine::distanceToList(a, outline);
  float scoreB = kFarScore;
  float along = 0.0f;
  for (const Item* piece = *path; piece; piece = piece->next) {
    if (!engine::isPathItem(piece)) continue;
    along += engine::itemLength(piece);
    const Point2D end = engine::pathEnd(*piece);
    const float score = engine::distanceToList(end, outline);
    // Only ends before the halfway mark can replace A; those that do not improve on it compete for
    // B with the later ones. With pieces of 2, 6 and 2, half is 5, so the end at 2 may become A
    // while those at 8 and 10 are candidates for B.
    if (along < half && score < scoreA) {
      scoreA = score;
      a = end;
    } else if (score < scoreB) {
      scoreB = score;
      b = end;
    }
  }
  // Trim the end first: cutting at A would move the path's items.
  if (Item* after = engine::splitListAtPoint(b, path)) engine::freeItemList(&after);
  if (Item* from = engine::splitListAtPoint(a, path)) {
    // *path still holds the pieces before A here, so they are freed before it takes over the rest.
    engine::freeItemList(path);
    *path = from;
  }
  engine::dropZeroLengthLines(path);
  if (!*path) return;
  // Both links are drawn in the path's direction, outline to A and B to outline, so the list still
  // runs from start to end.
  if (engine::distanceToList(a, outline) > kOnOutline)
    engine::prependItem(path, cutLine(nearestOutlinePoint(outline, a), a));
  if (engine::distanceToList(b, outline) > kOnOutline)
    engine::appendItem(path, cutLine(b, nearestOutlinePoint(outline, b)));
}

}  // namespace fold
