#pragma once
// Boxes drawn over the folded scene: a measured box (its twelve edges, a
// mark at the middle of each edge and, with labels, a cross at the centre
// of each side, in one colour and carried through a frame), and the
// selection boxes the extras pass queues with it: the shown designs' boxes,
// the design groups', the scene's extra box, the box round the design
// selection and the marked segments.
//
// Everything is queued in the render state's draw-line list
// (render/state/draw_lines.h); the extras pass draws the list at its end.
// The selection box is the union of the selected designs' boxes, each
// taken in scene coordinates or in the frame of the largest of them.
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

// The colours of the selection boxes (0x00BBGGRR): orange for the designs'
// and groups' boxes and the guide segments, dark red for the scene's
// bounding box.
inline constexpr std::uint32_t kDesignBoxColour = 0x007FFF;
inline constexpr std::uint32_t kExtraBoxColour = 0x9F;

// Queues the selection boxes of the scene, in this order:
// - the box of every shown design (its display flag set) whose second
//   display switch is clear and, while the
//   selection mode is 1, 3 or 5, whose edge-display value is 0: in its
//   reference frame when the scene measures designs in their own frames;
// - with groups, the box of every design group whose flag is set (while the
//   selection mode is 3, not one whose first design has an edge-display
//   value) round its run of designs, in the frame of the run's largest
//   design with the group-frame option;
// - the scene's bounding box (Scene3D::sceneBox) while its switch ("BBOX")
//   is on, in kExtraBoxColour;
// - with groups and the selection mode 0, 2 or 4, the box round the design
//   selection (designSelectionBox) in kSelectionBoxColour;
// - with groups, the scene's marked segments as thin orange lines with
//   dots at their ends and middles.
// Boxes carry no labels. Answers whether anything was queued.
bool drawSelectionBoxes(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
                        bool groups);

}  // namespace render
