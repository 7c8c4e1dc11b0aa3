#pragma once
// The visible edges of a window's edges picture (render/state/
// edges_bitmap.h) drawn as lines over the rendered scene, and the fold
// lines the extras pass queues: a fold's line, and the creases of every
// shown design while the scene shows them.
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
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Fold;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;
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

// The width of a queued fold line, in pixels.
inline constexpr float kFoldLinePixels = 2.0f;

// Queues the line of one fold of the design (render/state/draw_lines.h),
// kFoldLinePixels wide in the colour and kind: its two ends carried from the
// flat design into the scene on its near face (on its far face when the
// near face cannot carry them), both first moved toward the eye
// (offsetTowardEye) with an offset fraction above 0. Nothing for a fold
// without a line or a face to carry it.
void drawFoldLine(RenderState& state, const engine::Camera& camera, float offsetFraction,
                  const fold::SceneDesign* design, const fold::Fold* fold, std::uint32_t colour, std::int32_t kind);

// While the scene shows its creases (its "CPINK" switch) and is not drawn
// as hidden lines (wire mode 4): every fold with a line of every shown
// design (also one read back without its crease items), in the view's
// colour of its line type, moved toward the eye by
// 0.001 x the camera's field of view, drawn with the depth test (so that the
// board hides the creases behind it); with skipSelected not the folds of
// the scene's fold selection, which the extras pass draws itself.
void drawCreasesPink(RenderState& state, engine::EngineContext* workspace, const engine::EngineView* view,
                     const engine::Camera& camera, bool skipSelected);

}  // namespace render
