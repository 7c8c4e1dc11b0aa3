/*
 * Thins out a face's interior lines by testing each at its middle point against the outline.
 * trimFaceInteriorLines runs the steps in a fixed order: wide arcs are halved so that one middle
 * can stand for a piece, lines along the outline go, the rest are split at crossings, and pieces
 * outside may go last. Both removals use dropLines, which may change the list's head, so it takes
 * the address of the list.
 */
#include "fold/faces/hole_trimming.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kThickBoard = 6.5f;
constexpr float kThickBoardReach = 0.75f;
constexpr float kParallel = 0.99f;
constexpr float kCrossingTolerance = engine::kPointTolerance;
constexpr float kShorterBy = 0.02f;
constexpr float kInsideTolerance = engine::kPointTolerance;
constexpr int16_t kOutside = 2;
constexpr float kWideArc = 3.1415927f - engine::kPointTolerance;

float listLength(const Item* list) {
  float length = 0.0f;
  for (; list; list = list->next)
    if (const LineItem* l = engine::asLine(list)) length += l->geometry.length;
  return length;
}

Point2D middleOf(const LineItem& line) {
  Point2D mid{};
  engine::pointAtDistanceOnSegment(line.geometry, 0.5f * line.geometry.length, mid);
  return mid;
}

// The unit direction of the outline where it passes nearest the point.
bool outlineDirectionNear(const Item* outline, Point2D p, Point2D* direction) {
  const Item* nearest = nullptr;
  engine::nearestPointOnList(outline, p, nullptr, nullptr, &nearest);
  const LineItem* line = nearest ? engine::asLine(nearest) : nullptr;
  if (!line) return false;
  Point2D foot{};
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnPath(*line, p, foot, along, distance);
  *direction = engine::segmentTangentAt(line->geometry, along);
  return true;
}

// Unlinks and frees the lines of the list for which drop holds; returns
// whether any went.
template <typename Drop>
bool dropLines(Item** list, Drop drop) {
  bool dropped = false;
  // slot points at the link that leads to the current item, so the head can go like any other;
  // after a removal it stays, as that link already leads to the next item.
  for (Item** slot = list; *slot;) {
    const LineItem* line = engine::asLine(*slot);
    if (!line || !drop(*line)) {
      slot = &(*slot)->next;
      continue;
    }
    Item* gone = *slot;
    *slot = gone->next;
    gone->next = nullptr;
    engine::freeItem(&gone);
    dropped = true;
  }
  return dropped;
}

// Cuts every arc of the list that turns through more than a half circle in
// two at its middle, the second half after the first.
void halveWideArcs(Item* list) {
  for (Item* item = list; item; item = item->next) {
    const LineItem* line = engine::asLine(item);
    if (!line || line->geometry.radius <= 0.0f || std::fabs(line->geometry.sweep) <= kWideArc) continue;
    Item* second = engine::cutPathItemAt(*item, middleOf(*line)).release();
    if (!second) continue;
    second->next = item->next;
    item->next = second;
    // Steps over the new half. A full circle gives two halves of 3.1416, still above the 3.1366
    // limit, and the second would otherwise be cut again.
    item = second;
  }
}

}  // namespace

float holeAlongOutlineReach(float caliper) {
  // Both branches meet at 6.5, where 0.1 * 6.5 + 0.1 is 0.75, so the reach grows with the board
  // and then stays level; caliper 3 gives 0.4.
  return caliper > kThickBoard ? kThickBoardReach : 0.1f * caliper + 0.1f;
}

bool dropHolesAlongOutline(const SceneDesign* design, const Item* outline, Item** holes) {
  if (!outline || !holes) return false;
  const float reach = holeAlongOutlineReach(design ? design->caliper : 0.0f);
  return dropLines(holes, [&](const LineItem& line) {
    // A line without length has no direction to compare and is kept.
    if (line.geometry.length <= 0.0f) return false;
    const Point2D mid = middleOf(line);
    if (engine::nearestPointOnList(outline, mid, nullptr, nullptr, nullptr) >= reach) return false;
    Point2D along{};
    if (!outlineDirectionNear(outline, mid, &along)) return false;
    const Point2D own = engine::segmentTangentAt(line.geometry, 0.5f * line.geometry.length);
    // The absolute value lets a line drawn against the outline's direction count too; 0.99 allows
    // about 8 degrees between them.
    return std::fabs(dot(own, along)) > kParallel;
  });
}

bool trimFaceInteriorLines(const SceneDesign* design, Face* face) {
  if (!face || !face->outline || !face->innerItems) return false;
  halveWideArcs(face->innerItems);
  // Measured before the first removal, so the length of lines dropped along the outline counts
  // towards the 0.02: 100 in all with a line of 10 gone leaves 90, and the test for outside pieces
  // runs.
  const float before = listLength(face->innerItems);
  bool dropped = dropHolesAlongOutline(design, face->outline, &face->innerItems);
  // The lines are cut where they cross the outline; the outline itself is
  // left whole (a copy takes the cuts).
  engine::ItemListPtr outline = engine::copyItemListPtr(face->outline);
  (void)engine::splitItemsAtCrossings(&face->innerItems, outline.head(), kCrossingTolerance);
  if (listLength(face->innerItems) < before - kShorterBy) {
    // The call stands left of the || so that it runs even when dropped is already true.
    dropped =
        dropLines(&face->innerItems,
                  [&](const LineItem& line) {
                    return engine::classifyPointInList(middleOf(line), outline.get(), kInsideTolerance) == kOutside;
                  }) ||
        dropped;
  }
  return dropped;
}

}  // namespace fold
