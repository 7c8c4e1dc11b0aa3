#pragma once
// What a design's board shows on its sides, worked out once per design
// before its faces are drawn: whether it has curved faces and folds with
// preset angles, and on which side its liner is torn along a fold (line
// type 108 tears the printed side, 109 the other), which needs the torn
// liner picture.
#include "fold/board/reboard_section.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Nothing when the design was classified already (its curved-faces state
// set). Sets the curved-faces state (1 when a face is curved, else 2) and
// the preset-angles state (1 when a fold's preset angle exceeds 1e-5 in
// magnitude, else 2); for a design with folds but none with lines, nothing
// more. A fold whose first line has line type 108 tears side A, 109 side B;
// with a torn side the torn liner picture is loaded when the design has
// none (through `load`), and without it neither side counts as torn. The
// torn-top values (1 torn, 2 not) are side A then side B, swapped for a
// design shown from its other side.
void classifyDesignBoardSides(engine::EngineContext* workspace, SceneDesign* design,
                              TornEdgeImageLoader load = &loadTornTopImage);

}  // namespace fold
