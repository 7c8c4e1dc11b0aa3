#pragma once
// Repairs and rotations of the item lists the face finder traces from a
// design's outline and creases: runs of short segments made one arc, a tiny
// first item merged into its neighbour, outlines and chains started at
// their longest crease or first foldable item, and a chain split where
// another chain's point lies on it.
//
// Lists belong to the caller; items taken out of them are freed. Points
// coincide within 0.005 (engine::pointsCoincide); the other tolerances are
// given with each routine (design units).
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

// Runs of straight segments that approximate a circular arc become one arc
// item. A run starts at a line shorter than maxLength followed by one of the
// same line type that starts where it ends, differs in length by less than
// 0.045 and by less than 0.15 x the shorter length + 0.005, and turns by a
// little (direction dot above 0.8 for line types 1 and 261, 0.97 for
// others); it goes on while later lines keep that length rule against the
// first. The circle through the run's start, the end of its middle item and
// its end (a closed run of more than six items: the end of the item at a
// quarter) replaces the run when every end point lies within the tolerance
// of it; a closed run becomes a full circle.
void fitArcsToSegments(engine::Item** list, float tolerance, float maxLength);

// A first item shorter than 0.025 is merged into the second: the straight
// line from its start to the second's end replaces both when that line
// passes within 0.005 of their joint, else the second takes its start.
void mergeShortFirstItem(engine::Item** list);

// The list starts at its longest item of line type 1, 102 or 261 (unchanged
// without one).
void startAtLongestCrease(engine::Item** list);
// The chain starts at its first item of a foldable line type or of type 101,
// 103, 108 or 109 (unchanged without one).
void startAtFoldableItem(engine::Chain* chain);

// The first chain of the list that passes within 0.01 of the point but not
// within 0.01 of its own ends is split there into two chains (the second
// linked after the first, both boxes refreshed). True when one was split.
[[nodiscard]] bool splitChainAtPoint(engine::Point2D point, engine::Chain* chains);

// The item of the list nearest to the point, except that an item of a
// narrow slot (a cut longer than 0.05 followed by another cut whose end
// lies 0.019 to 0.021 from its start) within 0.005 of the point wins.
const engine::Item* nearestItemPreferSlot(const engine::Item* list, engine::Point2D point);

// Removes every stretch between an item and a later item that runs back
// over it (the items in between go), then every pair of consecutive items
// of which the second runs back over the first. True when anything went.
bool removeDoubledItems(engine::Item** list);
// Removes pairs of consecutive items running back over each other until
// none is left.
void removeDoubledPairs(engine::Item** list);

// The smallest distance from the point to the items of the loops whose box
// (built when missing) lies within the best distance so far (start 10000)
// of it; *out gets the nearest point.
float nearestPointOnLoops(engine::Loop* loops, engine::Point2D point, engine::Point2D* out);

// 0 when no item crosses the joined copy of a and b more than 0.01 from
// both of its ends; else 1 when the last crossing item is a cut (line type
// 1), 2 otherwise.
int crossingLineType(const engine::Item* items, const engine::Item* a, const engine::Item* b);

}  // namespace fold
