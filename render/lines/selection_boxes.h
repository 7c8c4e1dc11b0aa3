#pragma once
// Boxes drawn over the folded scene: a measured box (its twelve edges, a
// mark at the middle of each edge and, with labels, a cross at the centre
// of each side, in one colour and carried through a frame), and the box
// round the scene's design selection that the extras pass queues with it.
//
// Everything is queued in the render state's draw-line list
// (render/lines/draw_lines.h); the extras pass draws the list at its end.
// The selection box is the union of the selected designs' boxes
// (designExtentsInFrame), each taken in scene coordinates.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace render {

struct RenderState;

// The colour of the design-selection box (0x00BBGGRR).
inline constexpr std::uint32_t kSelectionBoxColour = 0x780078;
// The size of a side's cross in pixels at the box centre.
inline constexpr float kBoxCrossPixels = 12.0f;

// Queues the box (min and max corners, in the frame's coordinates when a
// frame is given): 12 thin edges, a point marker at each edge's middle and,
// with labels, a cross at each of the six side centres along the side's two
// directions, each arm kBoxCrossPixels long at the box centre's depth.
void drawMeasuredBox(RenderState& state, const engine::Camera& camera, const engine::Box3D& box,
                     const engine::Frame3D* frame, bool labels, std::uint32_t colour);

// The box round the designs of the scene's design selection in scene
// coordinates; false (the box left empty) when nothing is selected or no
// selected design has a box.
[[nodiscard]] bool designSelectionBox(engine::EngineContext* workspace, engine::Box3D* out);

// Queues the selection boxes of the scene: with groups set, the box round
// the design selection (kSelectionBoxColour, no labels). Answers whether a
// box was queued.
bool drawSelectionBoxes(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
                        bool groups);

}  // namespace render
