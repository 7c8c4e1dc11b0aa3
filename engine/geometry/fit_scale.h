#pragma once
// The scale at which a box fits an area.
#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

// The scale that fits the box into an area of width x height less the
// margin on each side: the smaller of the two axis scales. An axis along
// which the box reaches no further than the point tolerance gives 1e11 for
// that axis, so a box flat in one axis is fitted by the other.
float fitScale(float width, float height, const BoundingBox& box, float margin);

// The transform that puts the box's centre on the centre of the rectangle
// x0..x1 x y0..y1: scale 1, or with fit the fitScale into the rectangle
// (its height divided by the aspect); x scaled by s (by -s with mirror), y
// by s * aspect.
Transform2D fitBoxTransform(const BoundingBox& box, float x0, float x1, float y0, float y1, bool mirror, bool fit,
                            float aspect, float margin);

}  // namespace engine
