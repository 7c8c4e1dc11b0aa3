#pragma once
// The axis manipulator of the move and turn tools, drawn by the extras pass
// after the model, and the ruler the move manipulator lays along its
// selected axis.
//
// Each axis handle runs 0.6 camera distances to either side of the
// manipulator's origin. An axis seen end-on (50 pixels or shorter on the
// screen) is left out by the move manipulator; the turn manipulator shows a
// disc of 12 pixels' radius facing along it instead. The handles are queued
// on the draw-line list (drawn in front of the model when the extras pass
// flushes it), 2 pixels wide, 3 where the whole handle is on the screen,
// 2.8 for the selected axis, and wider in proportion on a viewport whose
// width and height add up to more than 2,400 pixels.
//
// The ruler is 300 units long with a tick every unit and a long tick every
// 10 (metric), or 304.8 with a tick every 1/16 inch and a long tick every
// inch (a workspace whose unit factor is above 10); it lies flat, facing up,
// along the selected direction from the origin toward the right of the
// screen, drawn half transparent over the model. Its buffers stay on the
// scene (fold::Scene3D::rulerBuffers) until the units change.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace render {

struct RenderState;
struct RulerBuffers;

inline constexpr std::int16_t kMoveManipulator = 1;
inline constexpr std::int16_t kTurnManipulator = 2;
inline constexpr std::int16_t kFreeDirectionAxis = 4;

inline constexpr std::uint32_t kAxisColours[3] = {0x2D2DC3, 0x288228, 0xFF4646};
inline constexpr std::uint32_t kSelectedAxisColour = 0x7F007F;
inline constexpr std::uint32_t kRulerBodyColour = 0x7FFFFF;

// The scene's manipulator of the kind, with its ruler.
void drawManipulator(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
                     std::int16_t kind);
// The ruler along the scene's selected direction from its manipulator's
// origin; nothing when its buffers cannot be made (the scene's
// render-out-of-memory flag set).
void drawRuler(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera);

// The ruler's measures for the units: its length, tick spacing and long
// tick spacing.
struct RulerMeasures {
  float length = 0.0f;
  float tick = 0.0f;
  float major = 0.0f;
  std::int32_t inch = 0;
};
RulerMeasures rulerMeasures(float unitFactor);
// The ruler's frame: x along its direction, y across it on the horizontal,
// z its upward normal; the origin its start.
engine::Frame3D rulerFrame(const engine::Camera& camera, const engine::Point3D& origin,
                           const engine::Point3D& direction, float length);
// The tick rectangles of the ruler (x from, x to, depth each), in order.
struct RulerTick {
  float from = 0.0f;
  float to = 0.0f;
  float depth = 0.0f;
};
void rulerTicks(const RulerMeasures& measures, RulerTick* out, std::int32_t* count, std::int32_t capacity);

}  // namespace render
