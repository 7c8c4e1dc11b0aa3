#pragma once
// The direction a dimension measures along, and the reading direction of its
// text that follows from it.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// The unit direction of a dimension's text line; (0, 0) when the points that
// give it coincide.
//   angle: a quarter turn clockwise from the vertex-to-text direction;
//   distance: point 1 to point 2, or, when those coincide, a quarter turn
//     from the point 1 to point 3 direction;
//   radius, diameter: point 1 to point 2 when points 3 and 4 coincide, else
//     point 3 to point 1.
void dimensionDirection(const DimensionItem& dim, Point2D& out);

// Justification code (vertical * 3 + horizontal) of the dimension's text from
// the text's direction against the dimension's direction: 4 in placement
// mode 0; mode 2 takes the second code of the direction band when the text
// lies on the side of the second extension line's measured point.
int textReadDirection(const DimensionItem& dim);

}  // namespace engine
