#pragma once
// Emptying what the 3D scene keeps beside the designs' display data: the
// highlighted folds, the highlight and hover lists of faces, the
// animations, the references to a design document that closes, the curves
// of a closure's faces, and the scene's count of the workspaces its designs
// come from.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Frees the scene's fold selection, clears every design's selection state
// and the scene's highlighted-fold list, and asks for a redraw.
void clearFoldSelection(engine::EngineContext* workspace);
// Frees the mesh of every entry of the scene's highlight list and the
// entries; the list is empty then.
void freeHighlightList(engine::EngineContext* workspace);
// Frees the highlight meshes of the entries that name the design (every
// entry's with a null design); the entries stay.
void releaseHighlightMeshes(engine::EngineContext* workspace, const SceneDesign* design);
// Frees the meshes and entries of the hover list and clears its current
// and last entries and its index.
void freeHoverList(engine::EngineContext* workspace);
// Frees every animation of the scene with its frames, the frame gathered for
// the next step and the animations' working state; none is current then.
void freeSceneAnimations(engine::EngineContext* workspace);
// Stores the number of distinct workspaces the scene's designs come from.
void countSourceWorkspaces(engine::EngineContext* workspace);
// A design document closes: the scene and its designs let go of the closing
// workspace, the count of source workspaces is taken again, and the newest
// undo and redo steps forget it (its saved state is freed).
void forgetSourceWorkspace(engine::EngineContext* workspace, engine::EngineContext* closing);
// Each face of the design's closure (its four panels and their four paired
// faces) that has curve data or curve parameters loses them and its display
// node, which is freed at once.
void releaseClosureFaceCurves(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
