#pragma once
// Letting go of a fold before it is freed. A design's fold is held in many
// places besides its fold list: the fold order and stack, fold groups (and
// the mates that link those groups), mates and the folds other designs'
// mates made from it, the faces' curve data, curve axes, edge tables and
// tessellations, the closure records, the gusset record, the scene's fold
// selection and every snapshot of the scene (undo and redo steps, the
// pending animation frame, the animation working states, animation frames
// and configurations). forgetFold clears each of those, on the faces of the
// design's copies too; the fold itself and its place in the fold list are
// left to the caller.
//
// Arrays that keep their positions (edge tables, tessellations, curve data,
// fold-group slots of closure records) get a null in the fold's slot; fold
// groups listing the fold are freed; snapshot entries of the fold and the
// selection's entry go.
//
// Without a workspace only the design's own holders are cleared.

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

void forgetFold(engine::EngineContext* workspace, SceneDesign* design, const Fold* fold);

// Takes the fold out of the design's fold list, forgets it and frees it.
void releaseDesignFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);

}  // namespace fold
