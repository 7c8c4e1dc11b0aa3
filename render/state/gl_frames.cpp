/*
 * Copies a frame's rotation and origin value by value, with no change of axes; the multiply and
 * load calls hand that copy to the OpenGL layer, where the axes are swapped.
 */
#include "render/state/gl_frames.h"

namespace render {

pal::GLFrame glFrameOf(const engine::Frame3D& frame) {
  pal::GLFrame out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.rotation[r][c] = frame.rotation[static_cast<size_t>(r)][static_cast<size_t>(c)];
  out.origin[0] = frame.translation.x;
  out.origin[1] = frame.translation.y;
  out.origin[2] = frame.translation.z;
  return out;
}

void multFrameMatrix(const engine::Frame3D& frame) { pal::multFrameMatrix(glFrameOf(frame)); }

void loadFrameMatrix(const engine::Frame3D& frame) { pal::loadFrameMatrix(glFrameOf(frame)); }

}  // namespace render
