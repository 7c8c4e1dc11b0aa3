#pragma once
// The pending placement of the erect and hardware tools: designs a tool is
// placing, with where they stood before (a snapshot of their placements,
// fold/model/snapshot.h), until the tool finishes the placement or it is
// ended (fold/history/placement_session.h). The scene owns it
// (Scene3D::pendingPlacement).

namespace fold {

struct StateSnapshot;

struct PendingPlacement {
  StateSnapshot* before = nullptr;  // the placed designs as they stood; owned
  bool finished = false;            // the tool placed them: nothing goes back
};

// Frees a pending placement and its snapshot; the slot is cleared.
void freePendingPlacement(PendingPlacement** slot);

}  // namespace fold
