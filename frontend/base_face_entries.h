#pragma once
// The entries behind adding files to a 3D scene and the Change Base Face
// dialog: merging another workspace's scene into this one, the selected
// design that can change its base face, a design's default base face, the
// base face set (as the dialog's preview or its final choice), the outline
// of a face, the face under a point of the flat design and the flat picture
// of a design in a plot context.
//
// Each runs under the engine lock; those that change the scene run inside
// the guard of frontend/exception_log.h, so that a fold fault is answered
// as a failure with the scene's records released by their owners.
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {
struct Face;
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// With the workspace and view current: the other workspace's scene (its
// drawn designs, else its saved folded state) merged into the workspace's
// scene, the new designs standing beside those already there; the status
// goes into the last-error buffer. The first new design, or null (nothing
// to merge, no scene, or the guard fired: then the status is "NICODW").
fold::SceneDesign* engineMergeScene(EngineContext* workspace, EngineView* view, EngineContext* other);

// 1 when exactly one design is selected and that design has folds (the one
// whose base face can change), with the design in *design; else 0 and null.
int32_t engineSelectedDesign(EngineContext* workspace, fold::SceneDesign** design);

// The design's base face and count 1; for the leading design of a group
// (the designs after it with the same group number), the base face of the
// first design of the group that has one and the number of designs of the
// group. Null (count as above) when none has a base face; null and 0
// without a design.
fold::Face* engineDefaultBaseFace(fold::SceneDesign* design, int32_t* count);

// The call types of engineSetBaseFace.
inline constexpr int32_t kSetBaseFaceAfterLoad = 1;
inline constexpr int32_t kSetBaseFaceDialogOk = 2;
inline constexpr int32_t kSetBaseFaceDialogPick = 3;

// Sets the design's base face and solves its folds again from it (mode 3
// previews while the dialog picks, mode 2 records the dialog's choice as one
// undo step). True on success; false without a scene or design, when the
// engine refuses, or when the guard fired.
bool engineSetBaseFace(EngineContext* workspace, EngineView* view, fold::SceneDesign* design, fold::Face* face,
                       uint8_t firstPick, int32_t mode);

// A new list of copies of the items that outline the face in the flat
// design (free it with engineFreeItemList); null without a face or outline.
Item* engineBaseFaceOutline(EngineContext* source, fold::SceneDesign* design, fold::Face* face);

// The face of the design (or, for the leading design of a group, of the
// designs of its group) whose flat outline holds the point, or null.
fold::Face* enginePickBaseFace(EngineContext* workspace, EngineContext* source, fold::SceneDesign* design,
                               Point2D point);

// Points the plot context at the design's flat section (in the source
// workspace when given, else in the workspace), so that a plot of it shows
// the design flat. False without a design section.
bool engineDrawDesignForBaseFace(EngineContext* workspace, EngineView* view, EngineContext* source,
                                 fold::SceneDesign* design);

}  // namespace engine
