/*
 * Puts the saved picture of the still scene into the colour buffer and sets up pixel drawing over
 * it. The size check comes before any GL call, so a refusal leaves the matrices untouched.
 */
#include "render/drawing/drag_render.h"

#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"

namespace render {

int start3DDragRender(RenderState& state, std::int32_t width, std::int32_t height) {
  if (state.dragBitmap == nullptr || width <= 0 || height <= 0 || state.dragBitmapWidth != width ||
      state.dragBitmapHeight != height) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "start3DDragRender", __LINE__);
    return 0;
  }
  pal::setMatrixMode(true);
  pal::pushMatrix();
  pal::loadIdentity();
  // The picture's rows start at the bottom, so it is placed with y pointing up.
  pal::setOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  pal::setMatrixMode(false);
  pal::pushMatrix();
  pal::loadIdentity();
  (void)pal::setViewport(width, height);
  const bool offScreen = state.pbuffer != nullptr || state.framebuffer != nullptr;
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  pal::clearColorBuffer(1.0f, 1.0f, 1.0f, w, h, offScreen);
  pal::drawPixelsRGB(state.dragBitmap, w, h);
  // The moving parts are drawn in pixels, y pointing down.
  pal::setMatrixMode(true);
  pal::loadIdentity();
  // Replaces the top matrix without another push, so the pushes stay at two.
  pal::setOrtho(0.0, width, height, 0.0, -1000.0, 1000.0);
  pal::setMatrixMode(false);
  return 1;
}

}  // namespace render
