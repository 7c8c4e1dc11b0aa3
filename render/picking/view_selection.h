#pragma once
// Selecting designs in the 3D view: a click toggles the design under the
// pointer (in hardware mode the hardware mesh under it) in the scene's
// design selection (fold/scene/design_selection.h), a window drag toggles
// every design or mesh the rectangle touches. A design that belongs to a
// design group of the scene is selected and deselected with its group.
//
// Selection marks: 1 selected, 2 a mesh of the design selected, 7 selected
// but not the design just clicked (only when the caller asks for the
// clicked design's number); 0 not selected. Every change asks the scene for
// a redraw.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

inline constexpr int32_t kSelectNothing = 0;
inline constexpr int32_t kSelectAdded = 1;
inline constexpr int32_t kSelectRemoved = 2;

// Toggles the design under (x, y); the clicked design's 1-based number goes
// to clickedNumberOut when given. 0 when nothing was hit (or, in hardware
// mode, when the design hit has no hardware model), 1 selected, 2
// deselected.
int32_t selectDesignAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                       float tolerance, bool hardwareMode, int32_t* clickedNumberOut);
// Toggles every design (or, in mesh mode, every mesh of a solid model) that
// the rectangle spanned by the two corners touches, each design group once.
// 1 when anything was toggled, else 0.
int32_t selectDesignsInRect(engine::EngineContext* workspace, engine::EngineView* view, int32_t x0,
                            int32_t y0, int32_t x1, int32_t y1, bool meshMode);

}  // namespace render
