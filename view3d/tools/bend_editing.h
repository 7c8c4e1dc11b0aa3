#pragma once
// The bend-panel tool's edits of the scene's bend selection
// (fold/model/bend_selection.h): the bend angle set on every chosen region
// of the selected bend faces, the faces' designs placed again, and the
// faces' bend parts as they were recorded in one undo step per drag.
//
// A face's bend parts (Face::curveParams) hold two widths and the angles of
// its three bend regions in radians; a face without them reads as flat and
// gets them (flat) on its first bend; its undo record then holds widths 0,
// first angle pi and the others 0, as every face state of a face without
// bend parts does.
// Bits 1, 2 and 4 of a selection entry choose regions 1, 2 and 3.
//
// Hardware entries of the bend selection are the hardware bend code's:
// they are neither compared nor bent here.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace render {

// The tool's record: set once its drag recorded the undo step.
struct BendTool {
  bool undoSaved = false;
};

// Modes of setBendAngle: 2 frees the scene's shadow image first.
inline constexpr int32_t kBendKeepShadow = 1;
inline constexpr int32_t kBendFreeShadow = 2;

// Once per drag (while the tool's flag is clear): a new undo step holding
// the bend parts of every face of the bend selection and the three bend
// angles of the selected hardware (kinds above 22); the flag is set.
void saveBendUndo(engine::EngineContext* workspace, BendTool* tool);

// Sets the chosen bend angles of the selected faces, and the chosen bends of
// the selected hardware, to the degrees. Nothing changes (and no undo step
// is made) when every chosen angle is within 1e-5 of it already (a
// hardware bend within 0.01 degree). Answers whether anything was bent.
bool setBendAngle(engine::EngineContext* workspace, BendTool* tool, int32_t mode, float degrees);

// With a selected bend handle at its first bend, the handle's fitted arc
// over the length gives the angle (radians: arc length / length, for a
// length above 1) and, when it differs from the handle's first angle by
// more than 1e-5, setBendAngle (mode 2) bends everything selected to it.
// Otherwise sets the chosen regions of the selected faces
// to the angle that bends each region's width over the length
// (bendAngleForRatio: the first region's width up to its first break, the
// second's between the breaks, the third counting no width). Nothing
// changes (no undo step) when every angle is within 1e-5 of it already
// (1e-8 for angles below 1e-4); else the step of the drag, the designs
// placed again and the scene's shadow image freed. Answers whether
// anything was bent.
bool setBendFromHardware(engine::EngineContext* workspace, BendTool* tool, float length);

// Whether the selected hardware panels share one bend range: every entry's
// lower and upper angle within 0.005 of the first entry's (true for fewer
// than two entries).
bool hardwareRangesAgree(engine::EngineContext* workspace);

}  // namespace render
