#pragma once
// The curve state of a face recorded in an undo step before a closure
// operation bends it.
namespace fold {

struct Face;
struct SceneDesign;
struct StateSnapshot;

// Pushes the face's state (its number and its five curve values, or 0, 0,
// pi, 0, 0 when it has none) at the head of the step's face states; nothing
// without a step. An earlier entry of the face is not looked for.
void recordFaceState(StateSnapshot* step, SceneDesign* design, Face* face);

}  // namespace fold
