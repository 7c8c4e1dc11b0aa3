#pragma once
// The end of the pending placement of the erect and hardware tools
// (fold/model/pending_placement.h). The scene's placement mode
// (Scene3D::toolPlacementMode) tells that one is under way. The placement
// keeps the designs' placements as they were when the tool took them
// (fold/undo/design_placements.h), so that an unfinished placement puts
// them back through the snapshot's own apply step
// (fold/history/apply_snapshot.h). No tool of this edition starts one yet.

namespace engine {
struct EngineContext;
}

namespace fold {

// Ends the scene's pending placement: when it was not finished the placed
// designs go back where they stood; then it is freed and the scene's
// placement mode cleared. Nothing without a scene; without a pending
// placement only the mode is cleared.
void endPlacementSession(engine::EngineContext* workspace);

}  // namespace fold
