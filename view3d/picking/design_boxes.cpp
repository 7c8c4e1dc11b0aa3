/*
 * Builds axis-aligned boxes around designs of a scene, either in scene coordinates or in a
 * reference frame taken from the largest design involved. Each entry point resets its box before
 * anything else, so an early return for a missing scene or an empty choice still leaves a defined
 * result. A range of designs is measured by one extents call from its first to its last design. A
 * selection need not be contiguous, so its designs are measured one at a time and merged.
 */
#include "view3d/picking/design_boxes.h"

#include <algorithm>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "view3d/camera/scene_scale.h"
#include "view3d/picking/snapping.h"

namespace render {

namespace {

// One inverted axis is enough to make a box empty; a flat box, with min equal to max, is not.
bool isEmptyBox(const engine::Box3D& box) {
  return box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z;
}

void widenBox(engine::Box3D* out, const engine::Box3D& box) {
  out->min = {std::min(out->min.x, box.min.x), std::min(out->min.y, box.min.y), std::min(out->min.z, box.min.z)};
  out->max = {std::max(out->max.x, box.max.x), std::max(out->max.y, box.max.y), std::max(out->max.z, box.max.z)};
}

// A design named by two entries appears twice, which does not change a union.
std::vector<fold::SceneDesign*> selectedDesigns(const fold::Scene3D& scene) {
  std::vector<fold::SceneDesign*> designs;
  for (const fold::FoldSelectionEntry* e = scene.selectedDesigns; e; e = e->nextGroup)
    if (e->design) designs.push_back(e->design);
  return designs;
}

void unionOfExtents(engine::EngineContext* workspace, const std::vector<fold::SceneDesign*>& designs,
                    const engine::Frame3D* frame, engine::Box3D* box) {
  engine::initBox3D(box);
  for (fold::SceneDesign* design : designs) {
    engine::Box3D one;
    fold::getDesignExtents(workspace, design, design, false, frame, &one);
    // A box inverted on one axis could still stretch the other two, so empty boxes are kept out of
    // the union.
    if (!isEmptyBox(one)) widenBox(box, one);
  }
}

}  // namespace

void designRangeBox(engine::EngineContext* workspace, std::int32_t first, std::int32_t last, engine::Frame3D* frame,
                    engine::Box3D* box) {
  *frame = engine::Frame3D{};
  engine::initBox3D(box);
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return;
  std::vector<fold::SceneDesign*> range;
  // Numbers below 1 are skipped and numbers that yield no design are ignored: -2 to 3 asks for
  // designs 1, 2 and 3.
  for (std::int32_t n = std::max(first, 1); n <= last; ++n)
    if (fold::SceneDesign* d = fold::getNthDesign(scene->designs, n)) range.push_back(d);
  if (range.empty()) return;
  // Null stands for scene coordinates; the caller's frame is then still the identity set above.
  const engine::Frame3D* in = nullptr;
  if (scene->groupFrameOption) {
    designReferenceFrame(largestDesign(workspace, range), frame);
    in = frame;
  }
  fold::getDesignExtents(workspace, range.front(), range.back(), false, in, box);
}

bool selectedDesignsBox(engine::EngineContext* workspace, const engine::Frame3D& frame, engine::Box3D* box) {
  engine::initBox3D(box);
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return false;
  unionOfExtents(workspace, selectedDesigns(*scene), &frame, box);
  return !isEmptyBox(*box);
}

bool selectedDesignsFrameBox(engine::EngineContext* workspace, engine::Frame3D* frame, engine::Box3D* box) {
  *frame = engine::Frame3D{};
  engine::initBox3D(box);
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return false;
  if (scene->selectionBoxSwitches[0] && scene->selectionBoxSwitches[1]) return false;
  const std::vector<fold::SceneDesign*> selected = selectedDesigns(*scene);
  if (selected.empty()) return false;
  const engine::Frame3D* in = nullptr;
  if (scene->groupFrameOption) {
    // The largest is sought among all selected designs, before the switches drop any, so the frame
    // does not depend on the switches.
    designReferenceFrame(largestDesign(workspace, selected), frame);
    in = frame;
  }
  bool models = false, ordinary = false;
  // The whole selection is classified first, because a mixed selection overrides the switches in
  // the loop below.
  for (const fold::SceneDesign* d : selected) (d->solidModel ? models : ordinary) = true;
  std::vector<fold::SceneDesign*> counted;
  for (const fold::FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    if (!e->design) continue;
    const bool model = e->design->solidModel != nullptr;
    // With just the first switch set, a selection of solid models counts nothing and the result is
    // false; add one ordinary design and they all count, models included.
    const bool counts = (models && ordinary) ||
                        (model ? !scene->selectionBoxSwitches[0] && !e->mesh : !scene->selectionBoxSwitches[1]);
    if (counts) counted.push_back(e->design);
  }
  unionOfExtents(workspace, counted, in, box);
  return !isEmptyBox(*box);
}

}  // namespace render
