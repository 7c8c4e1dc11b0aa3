#pragma once
// Points written as expressions tied to the geometry: the start, end or
// midpoint of a line or curve, plus offsets, so that a picked point follows
// the design when it is changed and rebuilt.
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"

namespace engine {

// Writes the point (internal units) as the best reference found among the
// lines and curves of the current workspace: the reference alone, the
// reference plus a vector, separate x and y references with offsets, or
// plain coordinates. Costs grow with the distance of the reference from the
// point and from the box (when given). Mode 2 widens the item kinds the walk
// meets; part > 0 keeps the walk to that part; with sizeRelative the
// offsets of two references are fractions of the design size. out point is
// the anchor used for x, or (0, 0). False for plain coordinates.
bool anchorReferenceText(const ItemFilter* viewFilter, int part, int mode, const BoundingBox* box,
                         Point2D point, bool sizeRelative, std::string* text, Point2D* outPoint);

}  // namespace engine
