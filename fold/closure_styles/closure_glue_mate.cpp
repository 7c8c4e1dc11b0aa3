// Connecting the glue seam of a closure before it is erected.
#include "fold/closure_styles/closure_glue_mate.h"

#include "engine/base/transform2d.h"
#include "fold/closure_styles/mate_step_recording.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_services.h"
#include "fold/mates/mate_connect.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

// A new pair goes into the step as an open pair connected by it.
constexpr int32_t kRecordNewType = 0;
constexpr int32_t kRecordNewKind = 3;

Mate* seamPartner(engine::EngineContext* workspace, ClosureData* cd, Mate* glue) {
  if (cd->oppositeGlueMate && cd->oppositeGlueMate != glue) return cd->oppositeGlueMate;
  auto* find = mateServices().findPartnerMate;
  Mate* found = find ? find(workspace, glue) : nullptr;
  // The seam joins two panels of the one design.
  return found && found != glue && found->state == 0 && found->design == glue->design ? found : nullptr;
}

}  // namespace

int32_t mateClosureGlue(engine::EngineContext* workspace, const engine::Point3D* scenePoint,
                        SceneDesign* design, int32_t mode, bool* mated) {
  (void)mode;
  if (mated) *mated = false;
  ClosureData* cd = design ? design->closureData : nullptr;
  Mate* glue = cd ? cd->qgluemate : nullptr;
  if (!workspace || !glue) return kClosureNothing;
  if (glue->state == 1) {
    cd->qFourPanelGlue = 1;
    return kSeamAlreadyGlued;
  }
  Mate* partner = seamPartner(workspace, cd, glue);
  if (!partner) return kClosureNothing;
  // The flat design carries the seam's mark before the pair is connected.
  if (scenePoint && design->sourceWorkspace && serviceLabelMatePair(workspace, design, glue, partner) <= 0)
    return kClosureMissing;
  StateSnapshot* step = currentUndoStep(workspace);
  recordMateOnce(workspace, step, glue, kRecordNewType, kRecordNewKind);
  recordMateOnce(workspace, step, partner, kRecordNewType, kRecordNewKind);
  (void)connectMatePair(workspace, design, glue, partner, engine::identityTransform());
  cd->oppositeGlueMate = partner;
  cd->qFourPanelGlue = 1;
  if (mated) *mated = true;
  return kClosureDone;
}

}  // namespace fold
