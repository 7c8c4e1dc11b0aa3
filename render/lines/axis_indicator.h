#pragma once
// The axis indicator of the 3D view (display option AXES): three solid
// arrows along the scene's x, y and z axes, red, green and blue, about 30
// pixels long, near the lower left corner of the view at a fixed depth in
// front of the eye, each with its letter beyond the tip turned to face the
// eye. The arrow and letter meshes are made once per scene at the arrow
// size of that draw and scaled afterwards; the letter outlines (text height
// 10 in the current font, centred on the origin) are made once and kept in
// the render state.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace render {

struct RenderState;

// Where and how large the indicator is for the camera: the arrow size o
// (design units), the origin (scene point) and the letter height; the
// reference depth c and the marker depth b.
struct AxisIndicatorPlace {
  float size = 0.0f;
  float letterHeight = 0.0f;
  float depth = 0.0f;
  engine::Point3D origin;
};
// The widest field of view the indicator is drawn with, and the reference
// depth and distance of that wide mode.
inline constexpr float kAxisWideFieldOfView = 0.927f;
inline constexpr float kAxisWideDepth = 1150.2f;
inline constexpr float kAxisWideDistance = 2556.0f;
// Letters below this height are not drawn, nor the indicator.
inline constexpr float kLeastAxisLetterHeight = 0.06f;

// The place for a camera that is not in wide mode (see drawAxisIndicator):
// c the camera distance, b = 0.45 c (with perspective c = b); v = 2 c tan(fov
// / 2); o = v / viewport height x 30 x k (k = 1 below a width + height of
// 2401, else (width + height) / 2400); the origin the view-space point
// (-(v x width / height) / 2 + 1.31 o, b, -v / 2 + 1.26 o) in the scene; the
// letter height 0.9 x 0.38 o.
AxisIndicatorPlace axisIndicatorPlace(const engine::Camera& camera);

// Draws the indicator (the camera is left as it was). Nothing when the
// letters would be lower than kLeastAxisLetterHeight; a mesh that cannot be
// made sets the scene's out-of-memory flag and leaves the indicator undrawn.
// A perspective camera wider than kAxisWideFieldOfView draws with its own
// projection of that field of view at kAxisWideDistance. Answers whether it
// was drawn.
bool drawAxisIndicator(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera);

}  // namespace render
