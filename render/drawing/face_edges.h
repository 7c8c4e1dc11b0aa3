#pragma once
// The visible edges of a window's edges picture (render/state/
// edges_bitmap.h) drawn as lines over the rendered scene.
//
// The picture's lines are in its own pixels; each point is scaled to the
// viewport, placed in the plane at the camera's distance in front of the
// eye and turned into the scene's space by the camera's frame, so that the
// projection of the draw puts it back on the pixel it was found at. The
// lines are drawn one pixel wide in the view's line colours, without
// lighting, textures or the depth test, over everything drawn before.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineView;
}  // namespace engine

namespace render {

struct WndData;

// The scene point of a point of the edges picture (width x height pixels)
// for a camera drawing a viewport of viewportWidth x viewportHeight.
engine::Point3D edgesPicturePoint(const engine::Camera& camera, float x, float y, std::int32_t width,
                                  std::int32_t height, std::int32_t viewportWidth,
                                  std::int32_t viewportHeight);

// Draws the window's edges picture with the camera into a viewport of that
// size; nothing for a window that draws no edges or has no picture. The
// window's camera values become the camera's (the picture counts as made
// for it).
void drawFaceEdges(const engine::EngineView* view, WndData& window, const engine::Camera& camera,
                   std::int32_t viewportWidth, std::int32_t viewportHeight);

}  // namespace render
