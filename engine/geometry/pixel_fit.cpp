/*
 * Scales a source rectangle uniformly into a target one, using fitScale for the factor and the
 * offsets for placement; transform and box are independent, optional outputs.
 */
#include "engine/geometry/pixel_fit.h"

#include "engine/geometry/fit_scale.h"

namespace engine {

void fitPixelTransform(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight,
                       bool flip, Transform2D* transform, BoundingBox* box) {
  const float tw = static_cast<float>(targetWidth);
  const float th = static_cast<float>(targetHeight);
  if (box) *box = BoundingBox{0.0f, tw, 0.0f, th};
  if (!transform) return;
  *transform = identityTransform();
  if (sourceWidth == 0) return;
  const float sw = static_cast<float>(sourceWidth);
  const float sh = static_cast<float>(sourceHeight);
  const float s = fitScale(tw, th, BoundingBox{0.0f, sw, 0.0f, sh}, 0.0f);
  transform->a = s;
  transform->d = s;
  // A source 100 wide at scale 2 in a target 300 wide is shifted by 150 - 100 = 50.
  transform->ox = tw / 2.0f - s * sw / 2.0f;
  transform->oy = th / 2.0f - s * sh / 2.0f;
  if (flip) {
    transform->d = -s;
    transform->oy = th;
  }
}

}  // namespace engine
