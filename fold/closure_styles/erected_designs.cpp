/*
 * Re-solves a design's erected closure and then places its faces, in that order; the checks come
 * before both calls, so a false return means neither ran.
 */
#include "fold/closure_styles/erected_designs.h"

#include "fold/closure_styles/marrick_closure.h"
#include "fold/model/scene_design.h"
#include "fold/solver/placement_passes.h"

namespace fold {

bool resolveErectedDesign(engine::EngineContext* sceneWorkspace, SceneDesign* design) {
  const MarrickClosure* record = marrickClosureOf(design);
  if (!sceneWorkspace || !record || !record->active) return false;
  reerectMarrickClosure(sceneWorkspace, design);
  placeFacesAcrossFolds(sceneWorkspace, design, design->folds);
  return true;
}

}  // namespace fold
