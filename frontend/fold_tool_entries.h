#pragma once
// The front end's entries of the fold-angle tools of the 3D view: the
// scene's fold selection as the tools pick it (a click toggles the crease
// under the mouse, a drag the creases its line crosses; in all-folds mode
// with every crease of the design of the same line-type class), the angle
// of the selection in degrees, and the end of a slider drag.
//
// Angles cross in degrees. Each entry takes the engine lock and makes the
// workspace and view current for the call; without a 3D scene an entry
// answers its "none" value and changes nothing.
#include <cstdint>

namespace engine {

struct EngineContext;
struct EngineView;

// Whether the scene's fold selection is empty (true without a scene).
[[nodiscard]] bool engineIsFoldSelectionEmpty(EngineContext* workspace);
// Empties the scene's fold selection.
void engineClearFoldSelection(EngineContext* workspace);
// Toggles the crease nearest (x, y) within tolerance pixels, with allFolds
// every crease of its design of its class: 0 nothing, 1 added, 2 removed.
[[nodiscard]] int32_t engineSelectFoldAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y,
                                         float tolerance, bool allFolds);
// Toggles the creases that the line from (x0, y0) to (x1, y1) crosses; the
// last nonzero toggle answer, 0 when nothing changed.
[[nodiscard]] int32_t engineSelectFoldsAcross(EngineContext* workspace, EngineView* view, int32_t x0, int32_t y0,
                                              int32_t x1, int32_t y1, bool allFolds);
// The angle in degrees of the first selected crease; 0 without a selection.
[[nodiscard]] float engineGetSelectedFoldAngle(EngineContext* workspace);
// Ends a live fold preview: the undo step the first preview opened is
// closed, so that the next change opens a new one.
void engineEndFoldDrag(EngineContext* workspace);

}  // namespace engine
