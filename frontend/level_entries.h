#pragma once
// The 3D view's Level designs: the selected designs of the scene, or all
// designs when none is selected, turned to stand level (as one undo step),
// the floor shadow dropped and the camera fitted to the scene with the
// margin 0.3 (view3d/camera/levelling.h). Under the engine lock with the
// workspace and view current, inside the 3D entries' guard: a fold fault
// leaves the scene as its owners put it back and answers false.
namespace engine {

struct EngineContext;
struct EngineView;

bool engineLevelDesigns(EngineContext* workspace, EngineView* view);

}  // namespace engine
