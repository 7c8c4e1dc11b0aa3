#pragma once
// The front end's entries of the fold-angle tools of the 3D view (the
// selection is emptied by engineFreeFoldSelection of scene_entries): the
// scene's fold selection as the tools pick it (a click toggles the crease
// under the mouse, a drag the creases its line crosses; in all-folds mode
// with every crease of the design of the same line-type class), the angle
// of the selection in degrees, and the end of a slider drag.
//
// Angles cross in degrees on the tools' scale: 0 is flat, 90 a right
// angle, +-180 folded onto the neighbour, the sign the side the fold turns
// to (-0.00001 stands for flat on the other side). The fold engine counts
// the angle between the two faces (180 degrees, pi, flat): the entries
// turn one into the other. The picks measure window positions with the
// view's camera, or with the camera given (a close-up window's own camera,
// its positions in that window's pixels). Each entry takes the engine lock and makes the
// workspace and view current for the call; without a 3D scene an entry
// answers its "none" value and changes nothing.
#include <cstdint>

namespace engine {

struct Camera;
struct EngineContext;
struct EngineView;

// The tools' angle of a fold whose faces stand `facesDegrees` apart, and
// the angle between the faces of a fold at the tools' `toolDegrees`.
[[nodiscard]] float foldToolDegrees(float facesDegrees);
[[nodiscard]] float facesDegreesOfToolAngle(float toolDegrees);

// Whether the scene's fold selection is empty (true without a scene).
[[nodiscard]] bool engineIsFoldSelectionEmpty(EngineContext* workspace);
// Toggles the crease nearest (x, y) within tolerance pixels, with allFolds
// every crease of its design of its class: 0 nothing, 1 added, 2 removed.
[[nodiscard]] int32_t engineSelectFoldAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y,
                                         float tolerance, bool allFolds, const Camera* camera = nullptr);
// Toggles the creases that the line from (x0, y0) to (x1, y1) crosses; the
// last nonzero toggle answer, 0 when nothing changed.
[[nodiscard]] int32_t engineSelectFoldsAcross(EngineContext* workspace, EngineView* view, int32_t x0,
                                              int32_t y0, int32_t x1, int32_t y1, bool allFolds,
                                              const Camera* camera = nullptr);
// The angle in degrees of the first selected crease; 0 without a selection.
[[nodiscard]] float engineGetSelectedFoldAngle(EngineContext* workspace);
// The angle in degrees of the crease nearest (x, y) within tolerance
// pixels: 1 with the angle, 0 (angle 0) when none lies that close.
[[nodiscard]] int32_t enginePickFoldAngle(EngineContext* workspace, EngineView* view, int32_t x, int32_t y,
                                          float tolerance, float* angle, const Camera* camera = nullptr);

// What the selected folds allow: the range their angle may move in
// (degrees), the limit kind (0 free; 1 and 2 limited; 3 none can move), a
// note on the selection (kind 0 none, 16 gusset angles differ by the value
// in degrees, 17 gable-top sides differ by the value, 18 a linked selection
// reduced to its primary folds, 19 a special closure style's board too
// thick, the style in noteStyle) and the constraint mark the selected folds
// share (0 when they differ).
struct FoldSelectionLimits {
  float min = -180.0f;
  float max = 180.0f;
  int32_t kind = 0;
  int32_t noteKind = 0;
  float noteValue = 0.0f;
  int32_t noteStyle = 0;
  int32_t constraintMark = 0;
};
// The limits of the fold selection. No closure in this edition constrains
// a fold: a selection answers the free range; so does an empty one.
FoldSelectionLimits engineGetFoldSelectionLimits(EngineContext* workspace, bool allFolds);
// -1 without a selected fold; else the constraint number + 1 that the
// selected folds share, 0 when they share none (as no closure records one
// in this edition).
[[nodiscard]] int32_t getSelectedFoldsConstraintKind(EngineContext* workspace);

// Ends a live fold preview: the view's fold drag is over and the undo step
// the first preview opened is closed, so that the next change opens a new
// one. Without a view, the current view's drag ends (none outside an entry).
void engineEndFoldDrag(EngineContext* workspace, EngineView* view);
void engineEndFoldDrag(EngineContext* workspace);

}  // namespace engine
