#include "engine/geometry/fit_scale.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kNoExtentScale = 1e11f;

float axisScale(float room, float extent) {
  if (!(extent > 0.0f)) return kNoExtentScale;
  return room / extent;
}
}  // namespace

float fitScale(float width, float height, const BoundingBox& box, float margin) {
  return std::min(axisScale(width - 2.0f * margin, box.xmax - box.xmin),
                  axisScale(height - 2.0f * margin, box.ymax - box.ymin));
}

}  // namespace engine
