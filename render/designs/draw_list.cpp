/*
 * Builds the list of things to draw in a 3D scene and puts it in an order that suits blending.
 * Collecting walks the scene's designs, filters them, works out a placement for each and hands it
 * to a helper that writes entries for a model, a whole carton or single faces. The depths stored
 * then are what the later sort compares, so the list must be collected again after the camera or a
 * placement changes. A pass number of 0 marks a design at its own place, higher numbers a moved or
 * copied one.
 */
#include "render/designs/draw_list.h"

#include <algorithm>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "render/designs/copy_frames.h"
#include "render/designs/designs_pass.h"
#include "render/state/comb_sort.h"
#include "view3d/picking/view_selection.h"

namespace render {

bool isSeeThroughDesign(const fold::Scene3D& scene, const fold::SceneDesign* design) {
  if (!design) return false;
  if (scene.copyHighlight != 0 && design->copyMark != 0) return true;
  if (design->transparency > kSeeThroughTransparency) return true;
  return design->state[fold::kStateHidden] != 0 && isHiddenDesignDrawn(scene, design);
}

void sortDrawList(const fold::Scene3D& scene, const engine::Camera& camera, DrawEntry* entries,
                  std::size_t count) {
  if (!entries || count < 2) return;
  if (camera.transparencyMode != 0) {
    (void)combSortFibonacci(entries, count,
                            [](const DrawEntry& a, const DrawEntry& b) { return a.distance > b.distance; });
    return;
  }
  // The search stops at the first see-through design. With none, the entries keep the order in
  // which they were collected.
  bool any = false;
  for (std::size_t i = 0; i < count && !any; ++i) any = isSeeThroughDesign(scene, entries[i].design);
  if (!any) return;
  (void)combSortFibonacci(entries, count, [&scene](const DrawEntry& a, const DrawEntry& b) {
    // True means a is drawn before b. Opaque at depth 5, see-through at 9 and opaque at 7 come out
    // as opaque 7, opaque 5, see-through 9.
    const bool seeA = isSeeThroughDesign(scene, a.design), seeB = isSeeThroughDesign(scene, b.design);
    if (seeA != seeB) return !seeA;
    return a.distance > b.distance;
  });
}

namespace {

// Start value for the depth searches: a nearest depth starts here and shrinks, a farthest depth
// starts at its negative and grows.
constexpr float kNoListDepth = 1e10f;

engine::Point3D listNodeCentre(const fold::FaceDisplayNode* node) {
  return node ? engine::Point3D{node->centre[0], node->centre[1], node->centre[2]} : engine::Point3D{};
}

// The depth of a point of the design placed by the placement.
float listDepthOf(const engine::Camera& camera, const engine::Point3D& point, const engine::Frame3D& placement) {
  // The placement is applied first, then the view frame; in view coordinates y runs along the line
  // of sight, so it is the depth.
  engine::Point3D placed, seen;
  engine::transformPoint3D(point, placement, &placed);
  engine::transformPoint3D(placed, camera.viewFrame, &seen);
  return seen.y;
}

float faceListDepth(const engine::Camera& camera, const fold::Face& face, const engine::Frame3D& placement,
                float* radius) {
  *radius = face.displayNode ? face.displayNode->radius : 0.0f;
  // The node's centre is in the face's own coordinates and needs the face frame before the
  // design's placement can apply. A face without a node is measured at its frame's origin with
  // radius 0.
  engine::Point3D onFace;
  engine::transformPoint3D(listNodeCentre(face.displayNode), face.frame, &onFace);
  return listDepthOf(camera, onFace, placement);
}

bool drawnAsOneCarton(const fold::SceneDesign* design) {
  return design->displayNode && design->displayNode->buffers;
}

// Appends entries through the caller's array and counter while keeping the nearest depth of what
// this writer added; entries already in the array do not count towards it.
class DrawEntryWriter {
 public:
  DrawEntryWriter(DrawEntry* entries, std::int32_t* count, std::int32_t capacity)
      : entries_(entries), count_(count), capacity_(capacity) {}
  void add(fold::SceneDesign* design, fold::Face* face, float depth, float radius, std::int32_t pass) {
    // The check has to come before the write, as it is what keeps the index inside the array.
    fold::foldCheck(*count_ >= capacity_, "nsortdes");
    entries_[*count_] = {design, face, depth, pass};
    ++*count_;
    nearest_ = std::min(nearest_, depth - radius);
  }
  float nearest() const { return nearest_; }

 private:
  DrawEntry* entries_;
  std::int32_t* count_;
  std::int32_t capacity_;
  float nearest_ = kNoListDepth;
};

// The entries of one placement of the design: its model, the carton whole,
// or its faces.
void addDesignEntries(fold::Scene3D& scene, const engine::Camera& camera, fold::SceneDesign* design,
                      const engine::Frame3D& placement, std::int32_t pass, int drawingKind, DrawEntryWriter& out) {
  // A solid model takes precedence: a design that has one gives a single entry even if it also has
  // faces.
  if (const fold::SolidModel* model = fold::getDesignModel(design)) {
    const engine::Point3D centre{model->centre[0], model->centre[1], model->centre[2]};
    out.add(design, nullptr, listDepthOf(camera, centre, placement), model->radius, pass);
    return;
  }
  if (drawnAsOneCarton(design) && drawingKind != 1 && drawingKind != 4) {
    float nearest = kNoListDepth;
    const float farthest = designDepthRange(camera, design, true, placement, &nearest);
    // The radius passed is the whole depth range, so that depth less radius gives the nearest
    // point again: a range of 10 to 14 is stored at depth 14 with radius 4, and the nearest
    // becomes 10. Without display nodes the sum gives 1e10, which leaves the nearest depth
    // unchanged.
    out.add(design, nullptr, farthest, farthest - nearest, pass);
    return;
  }
  fold::FaceNodeOptions options;
  options.showThickness = scene.thickMode > 0;
  options.display = &fold::displayServicesOf(&scene);
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    // The node must be made before the depth is taken, because the face's centre and radius come
    // from it. Unlike a whole carton, a face is listed at the depth of its centre.
    if (!face->displayNode) (void)fold::getFaceDisplayNode(scene.designs, design, face, options);
    float radius = 0.0f;
    const float depth = faceListDepth(camera, *face, placement, &radius);
    out.add(design, face, depth, radius, pass);
  }
}

bool isListedForDrawing(const fold::Scene3D& scene, const fold::SceneDesign* design, const DrawListRequest& request) {
  if (!design->faces && !fold::getDesignModel(design)) return false;
  if (request.drawingKind == 4 && !request.allDesigns && (!design->copyMark || request.drawTarget != 1))
    return false;
  if (design->state[fold::kStateHidden] == 0) return true;
  return scene.shadowOn >= 0 && request.drawTarget == 1 && isHiddenDesignDrawn(scene, design);
}

}  // namespace

float designDepthRange(const engine::Camera& camera, const fold::SceneDesign* design, bool useFrame,
                       const engine::Frame3D& frame, float* nearest) {
  float farthest = -kNoListDepth;
  if (nearest) *nearest = kNoListDepth;
  if (!design) return farthest;
  const engine::Frame3D identity{};
  for (const fold::Face* face = design->faces; face; face = face->nextFace) {
    // Faces without a node are passed over here, not measured at their origin, so they cannot
    // stretch the range.
    if (!face->displayNode) continue;
    float radius = 0.0f;
    const float depth = faceListDepth(camera, *face, useFrame ? frame : identity, &radius);
    if (nearest) *nearest = std::min(*nearest, depth - radius);
    farthest = std::max(farthest, depth + radius);
  }
  return farthest;
}

float collectDrawList(engine::EngineContext* workspace, const engine::Camera& camera, DrawEntry* entries,
                      std::int32_t* count, std::int32_t capacity, const DrawListRequest& request) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  if (!scene || !entries || !count) return kNoListDepth;
  DrawEntryWriter out(entries, count, capacity);
  // In these two modes the marked designs are themselves shown moved, in place of their resting
  // position; without a moved frame they stay where they are, in pass 0.
  const bool movesMarked = scene->copyMode == 1 || scene->copyMode == 3;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!isListedForDrawing(*scene, design, request)) continue;
    engine::Frame3D placement = design->frame;
    std::int32_t pass = 0;
    if (movesMarked && design->copyMark && request.moved) {
      engine::composeTransforms3D(design->frame, *request.moved, &placement);
      pass = 1;
    }
    addDesignEntries(*scene, camera, design, placement, pass, request.drawingKind, out);
  }
  const std::int16_t mode = scene->copyMode;
  // In these modes the originals stay listed above and the copies are added to them. Counting from
  // 1 keeps the copies' pass numbers apart from the originals' 0, and the step frame is worked out
  // once per copy for all marked designs.
  if (mode == 2 || mode == 4 || mode == 6 || mode == 7)
    for (std::int32_t t = 1; t <= request.copyCount; ++t) {
      engine::Frame3D step;
      copyFrame(*scene, t, &step);
      for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
        if (!design->copyMark || !isListedForDrawing(*scene, design, request)) continue;
        engine::Frame3D placement;
        engine::composeTransforms3D(design->frame, step, &placement);
        addDesignEntries(*scene, camera, design, placement, t, request.drawingKind, out);
      }
    }
  return out.nearest();
}

}  // namespace render
