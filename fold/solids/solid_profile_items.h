#pragma once
// Item-list helpers of the solid profile code (the sides, the cross
// sections and the sections between them); not for use elsewhere.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"

namespace fold {

struct SolidSection;

// Points this close count as one.
inline constexpr float kSameSpot = engine::kPointTolerance;
// Arcs turning through more than this are halved before they are measured.
inline constexpr float kWideArcSweep = 3.1365926f;
// The most crossings taken where a line across the profile meets its sides.
inline constexpr int32_t kMaxCrossings = 10;

bool isLineOrArc(const engine::Item* item);
engine::Point2D itemStartOf(const engine::Item* item);
engine::Point2D itemEndOf(const engine::Item* item);
// The nearest line or arc of the list to the point (the first of equals):
// the foot on it, the foot's distance along the item and along the list
// (counting the lengths of every item before it). Null without lines.
engine::Item* nearestLineOrArc(const engine::Item* list, engine::Point2D point, engine::Point2D* foot,
                               float* alongItem, float* alongList);
// Splits the line or arc at the distance along it: the item keeps the first
// part and a copy linked after it takes the rest, which is returned.
engine::LineItem* cutItemAtDistance(engine::LineItem* item, float distance);
// Splits the item into count pieces of equal length.
void splitItemEvenly(engine::LineItem* item, int32_t count);
// Halves, again and again, every arc turning through more than maxSweep.
void halveWideArcs(engine::Item* list, float maxSweep);
// The point at the distance along the items from first on.
engine::Point2D pointAlongItems(const engine::Item* first, float distance);
// Bubble sort by distanceOnSideB, ascending.
void sortSectionsBySideB(SolidSection** sections);

}  // namespace fold
