#pragma once
// The panel-mate tool's pick in the 3D view: the two designs under the
// cursor, which of them moves, the pair of faces to mate and the preview
// kept in the scene's panel-mate record (fold/mating/panel_mate.h); on a
// click the mate is asked for. Answers the tool's prompt code.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

// The pick at (x, y) with the pick radius in pixels and the mate mode
// (fold::kPanelMateFlatOnly, kPanelMateHingeOnly, kPanelMateEither); click
// 0 while hovering, 1 on a click. *changed (may be null) is set to 1
// whenever the view must be redrawn. 0 with nothing done without a
// workspace, a scene or a view.
int32_t panelMatePick(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                      float pickRadius, int32_t mode, int32_t click, uint8_t* changed);

}  // namespace render
