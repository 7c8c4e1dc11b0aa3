#pragma once
// The one operation through which every fold angle of the 3D scene is set:
// while an undo step records (mode 1 or 2), the step keeps the fold's state
// from before its first change; the display nodes of the fold's two faces
// are let go so that the renderer builds them again; then the angle is set
// (radians, pi flat).
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Sets the fold's angle: first, while the scene's newest undo step records
// in mode 1 or 2 and holds no state of the fold yet, a fold state with the
// fold's angle, layer offset and depth before the change and its order
// number goes to the head of the step's fold states; then both faces' display
// nodes are released; with clearLayers the layer offset and depth become 0.
void setFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                  bool clearLayers);
// Drops the references of the fold's two faces to their display nodes
// (releaseFaceDisplayNode over the scene's designs; the fold's design, else
// the one given), so that the next draw builds them again.
void releaseFoldFaceNodes(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);

}  // namespace fold
