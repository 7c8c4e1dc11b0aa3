#pragma once
// The engine's frames as OpenGL matrices: a Frame3D (its rotation rows,
// then its origin, in the engine's axes) multiplied onto or loaded into the
// current OpenGL matrix through the OpenGL layer's axis swap
// (pal/gl/gl_state.h: engine (x, y, z) is OpenGL (x, z, -y)).
#include "engine/base/frame3d.h"
#include "pal/gl/gl_state.h"

namespace render {

// The frame's twelve values in the OpenGL layer's record.
pal::GLFrame glFrameOf(const engine::Frame3D& frame);

void multFrameMatrix(const engine::Frame3D& frame);
void loadFrameMatrix(const engine::Frame3D& frame);

}  // namespace render
