#pragma once
// The scale and the transform that place a box of design coordinates into a
// target area: a view's window, a picture, a panel or a print area.
#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

// The scale that fits the box into an area of width x height less the
// margin on each side: the smaller of the two axis scales. An axis along
// which the box extends 0.005 or less gives 1e11
// for that axis, so a box flat in one axis is fitted by the other and a box
// flat in both gives 1e11.
float fitScale(float width, float height, const BoundingBox& box, float margin);

// The transform that centres the box on the target rectangle x0..x1 x
// y0..y1: scale 1, or with fit the fitScale of the rectangle (its height
// divided by the aspect) with the margin; the x term is the scale (negated
// with mirror), the y term the scale times the aspect.
void fitBoxTransform(const BoundingBox& box, float x0, float x1, float y0, float y1, bool mirror, bool fit,
                     float aspect, float margin, Transform2D* out);

}  // namespace engine
