/*
 * Takes back an unfinished tool placement that has saved placements, then drops it and clears the
 * mode; the snapshot is applied before the free because it is reached through the placement being
 * freed.
 */
#include "fold/history/placement_session.h"

#include "fold/history/apply_snapshot.h"
#include "fold/model/pending_placement.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"

namespace fold {

void endPlacementSession(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  PendingPlacement* placement = scene->pendingPlacement;
  if (placement && !placement->finished && placement->before && placement->before->placements)
    (void)applySnapshot(workspace, kApplyGiven, placement->before);
  freePendingPlacement(&scene->pendingPlacement);
  scene->toolPlacementMode = 0;
}

}  // namespace fold
