/*
 * Passes a changed face's lists and mesh on to the matching faces in the other copies of its
 * design. One walk over the scene's designs finds those faces by master design and by identity of
 * a section pointer, and each sync function gives it the assignment to make. Outline, holes and
 * mesh are handed over as bare pointers, so a sync has to follow each replacement of them, or the
 * copies keep pointing at the old data.
 */
#include "fold/outlines/face_copy_sync.h"

#include "engine/geometry/item_list.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

// Calls f with the face of each other copy of the design whose section
// (the outline section, or another the member matches by) is the face's.
template <typename F>
void forEachCopyFace(engine::EngineContext* workspace, const SceneDesign* design, const Face* face, F f,
                     engine::ItemTreeNode* Face::*section = &Face::outlineSection) {
  const Scene3D* scene = workspace && design && face ? sceneOf(workspace) : nullptr;
  // A null section is turned away here, since faces without one would otherwise match each other.
  if (!scene || !(face->*section)) return;
  const SceneDesign* master = masterOf(design);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || masterOf(d) != master) continue;
    for (Face* own = d->faces; own; own = own->nextFace)
      if (own != face && own->*section == face->*section) f(own);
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

void syncFaceInnerListToCopies(engine::EngineContext* workspace, const SceneDesign* design, const Face* face) {
  forEachCopyFace(
      workspace, design, face,
      [face](Face* own) {
        // Equal pointers mean a shared list or two empty ones, and freeing a shared one would take
        // the face's own lines with it. Otherwise old frees the former list on return, after the
        // copy is in place.
        if (own->insideItems == face->insideItems) return;
        const engine::ItemListPtr old(own->insideItems);
        own->insideItems = engine::copyItemList(face->insideItems);
      },
      &Face::insideSection);
}

void syncFaceMeshToCopies(engine::EngineContext* workspace, const SceneDesign* design, Face* face) {
  if (!face) return;
  FaceTessellation* mesh = face->tessellation;
  // The face's own node is updated even when no copy matches or there is no scene.
  if (face->displayNode) face->displayNode->tessellation = mesh;
  forEachCopyFace(workspace, design, face, [face, mesh](Face* own) {
    own->tessellation = mesh;
    if (own->displayNode && own->displayNode != face->displayNode) own->displayNode->tessellation = mesh;
  });
}

}  // namespace fold
