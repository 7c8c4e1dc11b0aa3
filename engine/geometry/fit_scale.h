#pragma once
// The scale at which a box fits an area.
#include "engine/base/bounding_box.h"

namespace engine {

// The scale that fits the box into an area of width x height less the
// margin on each side: the smaller of the two axis scales. An axis along
// which the box has no extent (or the area no room) gives 1e11 for that axis.
float fitScale(float width, float height, const BoundingBox& box, float margin);

}  // namespace engine
