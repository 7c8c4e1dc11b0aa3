/*
 * Holds three tests on plain values and one step where the order of calls matters, dropping a
 * face's display node before getting it again.
 */
#include "render/state/scene_queries.h"

#include "engine/geometry/points.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"

namespace render {

engine::Point3D axisUnitVector(std::int32_t axis) {
  if (axis == 1) return {1.0f, 0.0f, 0.0f};
  if (axis == 2) return {0.0f, 1.0f, 0.0f};
  return {0.0f, 0.0f, 1.0f};
}

bool boxesOverlapWithin(const engine::Box3D& box, const engine::Box3D& other, float tolerance) {
  // With a tolerance of 0.1, a box ending at 1.0 and another starting at 1.05 overlap, since 1.0 >
  // 0.95. With a tolerance of 0, boxes that only touch do not.
  const auto along = [tolerance](float min, float max, float otherMin, float otherMax) {
    return max > otherMin - tolerance && min < otherMax + tolerance;
  };
  return along(box.min.x, box.max.x, other.min.x, other.max.x) &&
         along(box.min.y, box.max.y, other.min.y, other.max.y) &&
         along(box.min.z, box.max.z, other.min.z, other.max.z);
}

bool samePick(const fold::ToolPick& pick, const fold::ToolPick& other) {
  return pick.face == other.face && pick.kind == other.kind && engine::pointsCoincide(pick.facePoint, other.facePoint);
}

fold::FaceDisplayNode* rebuildFaceDisplayNode(fold::SceneDesign* designs, fold::SceneDesign* design,
                                              fold::Face* face, const fold::FaceNodeOptions& options) {
  // Release comes before the get, so that the get does not find the old node. Without display
  // services in the options, an empty set stands in.
  fold::releaseFaceDisplayNode(options.display ? *options.display : fold::DisplayReleaseServices{}, designs, design,
                               face);
  return fold::getFaceDisplayNode(designs, design, face, options);
}

}  // namespace render
