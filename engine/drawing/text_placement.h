#pragma once
// Where and how a text sits: the direction of a dimension's text line, the
// reading angle of a text laid along it, and how far a text block reaches
// along a direction.
#include "engine/drawing/text_upright.h"
#include "engine/geometry/point2d.h"
#include "engine/store/item.h"

namespace engine {

// The unit direction of a dimension's text line; (0, 0) when the points that
// give it coincide.
//   angle: a quarter turn clockwise from the vertex-to-text direction;
//   distance: point 1 to point 2, or, when those coincide, a quarter turn
//     from the point 1 to point 3 direction;
//   radius, diameter: point 1 to point 2 when points 3 and 4 coincide, else
//     point 3 to point 1.
void dimensionDirection(const DimensionItem& dim, Point2D& out);

// The angle, in (-pi, pi], of a text laid along the dimension's direction,
// turned half round where needed so that it reads left to right, or upwards
// when it stands within 5 degrees of vertical.
float parallelTextAngle(const DimensionItem& dim);

// How many units along v fit before the text block's edge is reached:
// 1 / max(|v . d| / width, |v x d| / height) with d the text's direction;
// 0 when the block has no width or height. A vector shorter than 1e-5
// (|x| + |y|) is taken as (1, 0).
float textScaleForDirection(Point2D v, const TextPlacement& block);

}  // namespace engine
