#pragma once
// Item lists under transforms that scale unequally (stretches, slants, a
// different scale in x and y): a circular arc mapped through such a
// transform is an elliptic arc, so it is replaced by circular arc pieces
// through points of the mapped curve, as many as the tolerance needs. The
// item scans use the same road for their unequal-scale stage.
//
// Ownership: the list or item passed in is consumed; what comes back is
// owned by the caller.
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

// The arc-piece tolerance of the item scans' unequal scaling.
inline constexpr float kUnequalScaleTolerance = 0.254f;

// The two stretch factors of a transform's linear part (its singular
// values), larger first.
void transformStretchFactors(const Transform2D& transform, float& larger, float& smaller);

// Applies the transform to every item of *list: arcs become arc pieces
// within the tolerance, other items are transformed whole.
void transformListUnequal(const Transform2D& transform, float tolerance, Item** list);

// Replaces an arc by count equal pieces (by angle), each the arc through
// the mapped start, middle and end of its part; the first piece reuses the
// item. Answers the chain (the item itself transformed whole when it is not
// an arc, or when count is below 1).
ItemListPtr splitArcEvenly(const Transform2D& transform, int count, Item* item);

// The unequal scaling an item scan applies: the transform with its larger
// and smaller stretch factors and the tolerance.
struct UnequalScale {
  Transform2D transform;
  float larger = 1.0f;
  float smaller = 1.0f;
  float tolerance = kUnequalScaleTolerance;
};
UnequalScale unequalScaleOf(const Transform2D& transform);

// One item under the scan's unequal scaling: lines are mapped (arcs as
// pieces within the tolerance); texts, Beziers, sections, END items,
// construction items, masks and images are kept, mapped by their own rules;
// other kinds (arrows, dimensions, file windows) are freed and give
// nothing. Answers the chain that replaces the item.
ItemListPtr scaleItemUnequal(const UnequalScale& scale, Item* item);

}  // namespace engine
