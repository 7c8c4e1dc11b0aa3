/*
 * Fits a box of design coordinates into a target rectangle by a single scale and centres it there
 * through a transform.
 */
#include "engine/geometry/fit_scale.h"

#include <algorithm>

#include "engine/base/tolerances.h"

namespace engine {

namespace {
constexpr float kNoExtentScale = 1e11f;

float axisScale(float room, float extent) {
  // Written as a negated test so that a NaN extent also takes the fallback.
  if (!(extent > kPointTolerance)) return kNoExtentScale;
  return room / extent;
}
}  // namespace

float fitScale(float width, float height, const BoundingBox& box, float margin) {
  return std::min(axisScale(width - 2.0f * margin, box.xmax - box.xmin),
                  axisScale(height - 2.0f * margin, box.ymax - box.ymin));
}

void fitBoxTransform(const BoundingBox& box, float x0, float x1, float y0, float y1, bool mirror, bool fit,
                     float aspect, float margin, Transform2D* out) {
  if (!out) return;
  const float s = fit ? fitScale(x1 - x0, (y1 - y0) / aspect, box, margin) : 1.0f;
  *out = identityTransform();
  out->a = mirror ? -s : s;
  out->d = s * aspect;
  const float cx = 0.5f * (box.xmin + box.xmax);
  const float cy = 0.5f * (box.ymin + box.ymax);
  // Subtracts the scaled box centre: a box 0..10 on a target 0..100 at scale 2 gives 50 - 10 = 40,
  // mirrored 50 + 10 = 60.
  out->ox = 0.5f * (x0 + x1) - out->a * cx;
  out->oy = 0.5f * (y0 + y1) - out->d * cy;
}

}  // namespace engine
