#pragma once
// The front end's entries of the bend-panel tool of the 3D view: the
// scene's bend selection (fold/model/bend_selection.h: bend regions of
// curved faces) and hardware panel selection as the tool picks them, the
// bend angle and radius of the selection, and the switch that colours the
// bendable panels.
//
// Angles cross in degrees, lengths in scene units. Each entry takes the
// engine lock and makes the workspace and view current for the call;
// without a 3D scene an entry answers its "none" value and changes nothing.
// A drag's bends share one undo step: the caller keeps the drag record
// (view3d/tools/bend_editing.h) from the first live bend to the final
// one and clears it for the next drag.
#include <cstdint>

#include "view3d/tools/bend_editing.h"

namespace engine {

struct Camera;
struct EngineContext;
struct EngineView;

// The pick at (x, y) within tolerance pixels: the bend region of the curved
// face under it toggled in the bend selection, or a panel of bendable
// hardware added to the hardware selection. A negative position empties
// both selections. 1 when a bend item is selected afterwards, else 0. With
// a camera (a close-up's) the position is in that camera's pixels.
[[nodiscard]] int32_t enginePickBendItem(EngineContext* workspace, EngineView* view, int32_t x, int32_t y,
                                         float tolerance, const Camera* camera = nullptr);
// Empties the bend and hardware panel selections; whether either held an
// item.
bool engineClearBendItems(EngineContext* workspace);
// Whether the hardware panel selection holds bendable hardware.
[[nodiscard]] bool engineBendSelectionHasHardware(EngineContext* workspace);
// The angle in degrees of the first chosen region of the first selected
// face (180 for a face not bent yet); 0 without one.
[[nodiscard]] float engineGetSelectedBendAngle(EngineContext* workspace);
// The hardware selection's bend state (its angle, range, radius and arc
// length); false, with every output 0, without bendable hardware.
struct HardwareBendState {
  float angle = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  float radius = 0.0f;
  float arcLength = 0.0f;
};
bool engineGetHardwareBendState(EngineContext* workspace, HardwareBendState* state);
// Whether the selected hardware panels share one bend range
// (view3d/tools/bend_editing.h: hardwareRangesAgree); true without a scene.
[[nodiscard]] bool engineHardwareRangesAgree(EngineContext* workspace);
// The radius and the arc length of the selected bend: the hardware's, else
// of the first chosen region of the first selected face (a region of width
// L bent by the angle a has the radius L / (180 - |a|) in radians, negative
// for a negative angle; 0 for an unbent region or one without a width).
// 1 with a bend item, else 0 (both 0).
int32_t engineGetBendRadius(EngineContext* workspace, float* radius, float* arcLength);
// Bends the chosen regions of the selected faces to the angle: mode 1 a
// live bend of a drag, mode 2 the final one (the scene's shadow picture is
// made again). 1 when anything was bent, 0 otherwise (also for a hardware
// selection: bending hardware from this tool is not built yet).
inline constexpr int32_t kBendLive = 1;
inline constexpr int32_t kBendFinal = 2;
int32_t engineSetBendAngle(EngineContext* workspace, render::BendTool* drag, int32_t mode, float degrees);
// Bends each chosen region of the selected faces to the radius over its
// width. A radius below 0.005 either way is refused (0, nothing bent): a
// bend has no zero radius. 1 when anything was bent.
int32_t engineSetBendRadius(EngineContext* workspace, render::BendTool* drag, float radius);
// The bend-panel tool's hover at (x, y) within tolerance pixels
// (view3d/picking/view_selection.h: highlightBendItemAt), with a close-up's
// camera when given; a negative position ends it. Whether the hover
// changed.
bool engineHighlightBendItemAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance,
                               const Camera* camera = nullptr);
// Turns the colouring of the bendable panels and hardware on or off.
void engineShowBendRegions(EngineContext* workspace, bool on);

}  // namespace engine
