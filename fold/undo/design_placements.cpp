/*
 * Copies where a design stands into a placement at the end of a snapshot's list.
 * recordSelectedDesigns goes through recordDesignPlacement, which adds nothing for a design
 * already held, so the first placement taken stays; addDesignPlacement makes no such check. The
 * frame and the reference point rest on the same choice of placing face, so they belong together.
 */
#include "fold/undo/design_placements.h"

#include "engine/base/bounding_box.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

// The face that places the design, null when its own frame does.
const Face* placingFace(const SceneDesign* design) {
  return design->solidModel ? nullptr : design->baseFace;
}

}  // namespace

const engine::Frame3D& placedFrame(const SceneDesign* design) {
  const Face* face = placingFace(design);
  return face ? face->frame : design->frame;
}

void designReferencePoint(const SceneDesign* design, engine::Point3D* out) {
  const Face* face = placingFace(design);
  if (!face) {
    *out = design->frame.translation;
    return;
  }
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  if (engine::isBoxEmpty(box)) {
    *out = face->frame.translation;
    return;
  }
  // The middle is in the face's own 2D coordinates: x from 2 to 6 and y from 0 to 10 give (4, 5),
  // which the face's frame then carries into the scene.
  const engine::Point2D middle{(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
  engine::transformPoint2DTo3D(middle, face->frame, out);
}

DesignPlacement* addDesignPlacement(engine::EngineContext*, SceneDesign* design, StateSnapshot* snapshot) {
  if (!design || !snapshot) return nullptr;
  DesignPlacement* placement = newDesignPlacement();
  placement->design = design;
  // Taken from baseFace even for a design shown as a solid model, whose frame below is its own.
  placement->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, design->baseFace));
  placement->hidden = design->state[kStateHidden];
  placement->frame = placedFrame(design);
  designReferencePoint(design, &placement->referencePoint);
  DesignPlacement** slot = &snapshot->placements;
  while (*slot) slot = &(*slot)->next;
  *slot = placement;
  return placement;
}

bool recordDesignPlacement(engine::EngineContext* workspace, StateSnapshot* snapshot, SceneDesign* design) {
  if (findPlacement(snapshot, design)) return true;
  addDesignPlacement(workspace, design, snapshot);
  return false;
}

void recordSelectedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !snapshot) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (design->state[kStateSelection] != 0) recordDesignPlacement(workspace, snapshot, design);
}

}  // namespace fold
