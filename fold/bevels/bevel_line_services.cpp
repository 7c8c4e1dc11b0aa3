/*
 * Keeps a section's lines matched to a list of grooves that is edited beside it. The functions
 * share one pattern: walk the section's leaves, pick lines by distance to a point or item, change
 * their geometry in place, then refresh the leaf and the boxes above it. Where several lines
 * qualify, the one latest in tree order wins. Matching is by geometry alone, so a line must be
 * looked up by its old position before anything on that position moves.
 */
#include "fold/bevels/bevel_line_services.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_tree.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kEndReach = 0.02f;
constexpr int16_t kCut = 1;

// The sideways room a crossing line needs: its line type's offset, 12.7
// when the type has no record.
float crossingRoom(engine::EngineContext* workspace, const Item& item) {
  constexpr float kNoRecordRoom = 12.7f;
  if (!engine::findLineType(workspace, item.typeCode)) return kNoRecordRoom;
  return std::fabs(engine::lineTypeOffset(workspace, 1.0f, &item));
}

// The last line or arc of the section within 0.02 of the point, with its
// leaf.
LineItem* lineNearPointWithLeaf(ItemTreeNode* section, Point2D p, ItemTreeNode** leaf) {
  LineItem* found = nullptr;
  auto visit = [&](LineItem* line, ItemTreeNode* at) {
    // The leaf is written only on a match, so a caller should read it only when a line comes back.
    if (engine::distanceToItem(p, *line) > kEndReach) return;
    found = line;
    *leaf = at;
  };
  forEachLineWithLeaf(section, visit);
  return found;
}

Point2D middleOf(const LineItem& line) {
  Point2D m{};
  engine::itemMidpoint(line, m);
  return m;
}

}  // namespace

LineItem* findCutOnItem(ItemTreeNode* section, const Item* item, ItemTreeNode** leaf) {
  if (leaf) *leaf = nullptr;
  if (!section || !item) return nullptr;
  LineItem* found = nullptr;
  auto visit = [&](LineItem* line, ItemTreeNode* at) {
    if (line->typeCode != kCut || line == item) return;
    // Testing the midpoint keeps out cuts that merely touch or cross the item near their ends.
    if (engine::distanceToItem(middleOf(*line), *item) > kTolerance) return;
    found = line;
    if (leaf) *leaf = at;
  };
  forEachLineWithLeaf(section, visit);
  return found;
}

void moveCutEndsToOffsetLine(const Item* vnotch, Point2D direction, float distance, ItemTreeNode* section) {
  const LineItem* v = engine::asLine(vnotch);
  if (!v || !section) return;
  engine::SegmentGeom offsetLine = v->geometry;
  offsetLine.start = {offsetLine.start.x + direction.x * distance, offsetLine.start.y + direction.y * distance};
  offsetLine.end = {offsetLine.end.x + direction.x * distance, offsetLine.end.y + direction.y * distance};
  // The centre moves with the ends so that an arc keeps its radius and shape.
  offsetLine.centre = {offsetLine.centre.x + direction.x * distance, offsetLine.centre.y + direction.y * distance};
  // For a distance of 1.5 this gives 6, and a cut with both ends more than 6.02 from the groove is
  // passed over before the costlier intersection.
  const float crossTolerance = 4.0f * std::fabs(distance);
  auto visit = [&](LineItem* cut, ItemTreeNode* leaf) {
    if (cut->typeCode != kCut || cut == vnotch) return;
    if (engine::distanceToItem(cut->geometry.start, *v) > kEndReach + crossTolerance &&
        engine::distanceToItem(cut->geometry.end, *v) > kEndReach + crossTolerance)
      return;
    Point2D hit{}, second{};
    if (engine::intersectSegmentsEx(cut->geometry, v->geometry, std::max(crossTolerance, kTolerance),
                                    std::max(crossTolerance, kTolerance), false, hit, second) < 1)
      return;
    // When both ends lie within 0.02 of the crossing, the start is the one moved.
    const bool atStart = engine::pointDistance(hit, cut->geometry.start) <= kEndReach;
    const bool atEnd = !atStart && engine::pointDistance(hit, cut->geometry.end) <= kEndReach;
    if (!atStart && !atEnd) return;
    // The crossing with the offset line, on the cut's carrier.
    engine::SegmentIntersection record;
    record.segA = cut->geometry;
    record.segB = offsetLine;
    // The cut counts as an endless line here, so its end can be pulled back or drawn out to the
    // offset line without changing direction.
    record.unboundedA = 1;
    record.tolerance = kTolerance;
    engine::computeSegmentIntersection(record);
    if (record.count < 1) return;
    if (engine::distanceToItem(record.hitB1, *v) > std::fabs(distance) + crossTolerance + kEndReach) return;
    if (atStart) cut->geometry.start = record.hitA1;
    else cut->geometry.end = record.hitA1;
    engine::normaliseSegment(cut->geometry);
    refreshLineLeaf(leaf);
  };
  forEachLineWithLeaf(section, visit);
}

bool absorbShortRunEnd(engine::EngineContext* workspace, Item** list, ItemTreeNode* section, Point2D joint,
                       LineItem* first, LineItem* last) {
  constexpr float kSteepSine = 0.25f;
  constexpr float kNeededRoom = 0.1f;
  if (!list || !first || !last) return false;
  const Point2D firstMiddle = middleOf(*first);
  const Point2D lastMiddle = middleOf(*last);
  float needed = 0.0f;
  for (const Item* i = *list; i; i = i->next) {
    const LineItem* line = engine::asLine(i);
    if (!line || engine::distanceToItem(joint, *line) > kEndReach) continue;
    // A line passing through either middle is part of the run itself, not one crossing it.
    if (engine::distanceToItem(firstMiddle, *line) <= kEndReach || engine::distanceToItem(lastMiddle, *line) <= kEndReach)
      continue;
    Point2D t{}, u{};
    engine::segmentTangentAt(line->geometry, joint, t);
    engine::segmentTangentAt(last->geometry, joint, u);
    const float sine = std::fabs(engine::crossProduct(t, u));
    // Leaving out shallow crossings also bounds the division below: room grows by less than four
    // times. An offset of 1.5 at sine 0.5 needs 3, so a first line shorter than 3.02 is absorbed.
    if (sine <= kSteepSine) continue;
    needed = std::max(needed, crossingRoom(workspace, *line) / sine);
  }
  if (needed <= kNeededRoom || first->geometry.length >= needed + kEndReach) return false;
  // The list's lines on the two run ends.
  Point2D near{};
  float along = 0.0f;
  LineItem* a = engine::asLine(const_cast<Item*>(engine::nearestItemInList(*list, firstMiddle, &near, &along)));
  LineItem* z = engine::asLine(const_cast<Item*>(engine::nearestItemInList(*list, lastMiddle, &near, &along)));
  if (!a || !z || a == z) return false;
  float off = 0.0f;
  engine::nearestPointOnItem(joint, *a, &near, &along, &off);
  const bool jointInFirstHalf = along < a->geometry.length / 2.0f;
  const engine::SegmentGeom merged = jointInFirstHalf ? engine::straightSegment(z->geometry.start, a->geometry.end)
                                                      : engine::straightSegment(a->geometry.start, last->geometry.end);
  LineItem probe;
  probe.kind = engine::ItemKind::Line;
  probe.geometry = merged;
  // A run that bends at the joint is refused here, before the list or the section has been
  // touched.
  if (engine::distanceToItem(joint, probe) > kTolerance) return false;
  // This may be the same object as first, so first must not be read after the free; its middle was
  // taken at the top for that reason.
  Item* gone = a;
  engine::unlinkItem(gone, list);
  engine::freeItem(&gone);
  z->geometry = merged;
  if (section) {
    ItemTreeNode* leaf = nullptr;
    // The short line must be found before the merged segment is written. Afterwards the merged
    // line would cover firstMiddle too and, if later in the tree, would be the one shrunk to a
    // point.
    if (LineItem* l = lineNearPointWithLeaf(section, firstMiddle, &leaf)) {
      engine::pointSegment(joint, &l->geometry);
      // Type 0 keeps the shrunken line from being taken for a cut by findCutOnItem.
      l->typeCode = 0;
      refreshLineLeaf(leaf);
    }
    if (LineItem* l = lineNearPointWithLeaf(section, lastMiddle, &leaf)) {
      l->geometry = merged;
      refreshLineLeaf(leaf);
    }
  }
  return true;
}

void refreshLineLeaf(engine::ItemTreeNode* leaf) {
  if (!leaf) return;
  engine::refreshLeafBox(leaf);
  engine::refreshNodePath(leaf);
}

}  // namespace fold
