#pragma once
// Selecting the hole of a design that a piece of hardware stands in, in the
// 3D scene: a click on a hardware design, or on a hole of a design, selects
// (or, with toggle, deselects) the pair.
//
// This edition has no hardware fits and no renderer to pick with: every
// selection that would need them answers "nothing changed" with the status
// "UICSYS"; nothing is selected.
#include <cstdint>

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;

inline constexpr int kHoleNothingChanged = 0;
inline constexpr int kHoleSelected = 1;
inline constexpr int kHoleDeselected = 2;
// The mode of the hardware selection command.
inline constexpr int kHardwareSelectionMode = 3;

// 0 nothing changed, 1 selected, 2 deselected. With a design (a hardware
// design of the workspace's scene) the hole is looked for under it;
// otherwise the design under the view position (x, y, within the pick radius
// in pixels) is picked and its index in the scene goes to designIndex (may be
// null). Without a scene, or with a design that is not one of the scene's,
// nothing is found: 0 with a blank status.
int select3DHole(EngineContext* workspace, EngineView* view, float x, float y, float radius, int mode,
                 const fold::SceneDesign* design, bool toggle, int32_t* designIndex);

}  // namespace engine
