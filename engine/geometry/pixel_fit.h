#pragma once
// The transform that brings a drawing measured in pixels into a picture of
// another pixel size.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

// The drawing (0..sourceWidth x 0..sourceHeight) scaled by fitScale to fit
// targetWidth x targetHeight and centred in it. With flip the y axis turns
// over: a source y of 0 goes to the target height, so that a drawing whose
// rows run downwards stands upright in a picture whose y runs upwards; the
// horizontal centring stays, the vertical one does not. A source width of 0
// gives the identity. The box is always 0, targetWidth, 0, targetHeight.
void fitPixelTransform(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight,
                       bool flip, Transform2D* transform, BoundingBox* box);

}  // namespace engine
