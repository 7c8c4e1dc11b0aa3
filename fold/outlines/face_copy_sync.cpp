#include "fold/outlines/face_copy_sync.h"

#include "engine/geometry/item_list.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

// Calls f with the face of each other copy of the design that has the
// face's outline section.
template <typename F>
void forEachCopyFace(engine::EngineContext* workspace, const SceneDesign* design, const Face* face, F f) {
  const Scene3D* scene = workspace && design && face ? sceneOf(workspace) : nullptr;
  if (!scene || !face->outlineSection) return;
  const SceneDesign* master = masterOf(design);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || masterOf(d) != master) continue;
    for (Face* own = d->faces; own; own = own->nextFace)
      if (own != face && own->outlineSection == face->outlineSection) f(own);
  }
}

}  // namespace

void syncFaceToCopies(engine::EngineContext* workspace, const SceneDesign* design, const Face* face) {
  forEachCopyFace(workspace, design, face, [face](Face* own) {
    own->outline = face->outline;
    own->holes = face->holes;
    if (!face->displayOutline) engine::freeItemList(&own->displayOutline);
  });
}

void syncFaceHolesToCopies(engine::EngineContext* workspace, const SceneDesign* design, const Face* face) {
  forEachCopyFace(workspace, design, face, [face](Face* own) { own->holes = face->holes; });
}

}  // namespace fold
