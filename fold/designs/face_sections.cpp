/*
 * Walks a list of designs and has those that share the given design's master bound to their face
 * sections again; a design without a master counts as its own master.
 */
#include "fold/designs/face_sections.h"

#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

}  // namespace

void rebindCopiesFaceSections(engine::EngineContext* workspace, SceneDesign* designs, const SceneDesign* design) {
  if (!design) return;
  const SceneDesign* master = masterOf(design);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (masterOf(d) == master) rebindFaceSections(workspace, d);
}

}  // namespace fold
