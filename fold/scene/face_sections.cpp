/*
 * Points the faces of a design at their sections in the section tree, looked up by name from the
 * master design's section, so copies of one master end up sharing the same nodes. Faces are
 * matched by their place in the face list: the first takes FACE1, the second FACE2.
 * rebindCopiesFaceSections walks a design list and repeats this for the designs of one master.
 */
#include "fold/scene/face_sections.h"

#include <cstdio>

#include "engine/sections/section_names.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

}  // namespace

void rebindFaceSections(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  engine::ItemTreeNode* root = masterOf(design)->section;
  if (!root) return;
  int n = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "FACE%d", n);
    engine::ItemTreeNode* section = engine::lookupSection(workspace, root, name);
    face->faceSection = section;
    if (!section) {
      face->outlineSection = nullptr;
      face->insideSection = nullptr;
      continue;
    }
    face->outlineSection = engine::lookupSection(workspace, section, "OUTSIDE");
    face->insideSection = engine::lookupSection(workspace, section, "INSIDE");
    // A print section that is not found leaves the face's pointer as it was, unlike OUTSIDE and
    // INSIDE, which become null.
    if (engine::ItemTreeNode* print = engine::lookupSection(workspace, section, "PRINT")) face->printSection = print;
    if (engine::ItemTreeNode* back = engine::lookupSection(workspace, section, "BACKPRINT"))
      face->backPrintSection = back;
  }
}

void rebindCopiesFaceSections(engine::EngineContext* workspace, SceneDesign* designs, const SceneDesign* design) {
  if (!design) return;
  const SceneDesign* master = masterOf(design);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (masterOf(d) == master) rebindFaceSections(workspace, d);
}

}  // namespace fold
