/*
 * Decides how the flaps stacked at a chosen face are to be layered, or reports why there is
 * nothing to layer. setFlapPriority first rules out faces that belong to closures, then collects
 * the stack, measures each flap in the plane of the first and hands stack and measurements to
 * layerFlapStack, whose result goes on to applyFlapPriority. flapsOverlapForLayers supplies the
 * overlap test for that step. The stack and work arrays are filled in parallel, so one index means
 * the same flap in both.
 */
#include "fold/closure_styles/flap_priority_pick.h"

#include <array>
#include <cmath>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/closures/flap_priority.h"
#include "fold/mates/mate_queries.h"
#include "fold/mating/face_overlap.h"
#include "fold/mating/flap_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

constexpr float kLeastOverlapArea = engine::kPointTolerance;
constexpr int kFirstPanelFace = 11;
constexpr int kLastPanelFace = 14;

bool isClosurePanelFace(const ClosureData& closure, const Face* face) {
  for (int i = kFirstPanelFace; i <= kLastPanelFace; ++i)
    if (closure.elements[static_cast<size_t>(i)] == face) return true;
  return false;
}

bool isGlueMateFace(const ClosureData& closure, const Face* face) {
  const Mate* mate = closure.qgluemate;
  if (!mate) return false;
  return mate->face == face || (mate->partner && mate->partner->face == face);
}

bool overlapTest(const StackEntry& first, const FlapWork&, const StackEntry& second, const FlapWork&,
                 float caliper) {
  return flapsOverlapForLayers(first.face, second.face, caliper);
}

// The outline and fold line of the flap carried into the first flap's
// plane.
FlapWork workOf(const StackEntry& entry, const Face* firstFace) {
  FlapWork work;
  work.area = static_cast<float>(engine::itemListSignedArea(carriedFaceRegion(entry.face, firstFace).get()));
  if (entry.fold) {
    const engine::Transform2D carry = faceToFaceTransform(entry.face, firstFace);
    engine::Point2D start, end;
    engine::transformPoint(entry.fold->start, carry, start);
    engine::transformPoint(entry.fold->end, carry, end);
    const float length = engine::hypotLength(end - start);
    // A fold shorter than 1e-9 keeps the default tangent, which avoids a division by zero. The
    // tangent is in the first flap's plane, while foldStart and foldEnd stay in the flap's own
    // coordinates.
    if (length > 1e-9f) work.tangent = {(end.x - start.x) / length, (end.y - start.y) / length};
    work.foldStart = entry.fold->start;
    work.foldEnd = entry.fold->end;
  }
  return work;
}

}  // namespace

bool flapsOverlapForLayers(const Face* first, const Face* second, float caliper) {
  if (!first || !second) return false;
  engine::Loop* loops = faceOverlapLoops(second, first);
  double area = 0.0;
  double length = 0.0;
  for (const engine::Loop* loop = loops; loop; loop = loop->next) {
    area += std::fabs(engine::itemListSignedArea(loop->items));
    for (const engine::Item* item = loop->items; item; item = item->next) length += engine::itemLength(item);
  }
  engine::freeLoopList(&loops);
  // Twice the area over the outline length is close to the width of a long strip, so this rejects
  // slivers. With a caliper of 0.5 the limit is 3.9: an overlap of 10 by 100 gives 2000 / 220,
  // about 9.1, and passes, while 4 by 100 gives 800 / 208, about 3.85, and fails.
  return area >= kLeastOverlapArea && length > 0.0 && 2.0 * area / length > 1.8 * caliper + 3.0;
}

int32_t setFlapPriority(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                        Face* face, int32_t x, int32_t y, int32_t* closureKind) {
  if (closureKind) *closureKind = 0;
  // The scene's fold selection is dropped on every call, even one that then finds nothing to do.
  if (Scene3D* scene = sceneOf(workspace)) releaseSelectionEntries(&scene->foldSelection);
  if (!design || !face || design->state[kStateCopyIndex] > 0) return kFlapPriorityNothing;

  if (const ClosureData* closure = design->closureData) {
    if (closure->closureKind >= 2 && closure->erectFlag != 0 &&
        (isClosurePanelFace(*closure, face) || isClosureCornerFace(design, face)))
      return kFlapPriorityClosureFace;
    if (closure->qFourPanelGlue != 0 && closure->erectFlag != 0 && isGlueMateFace(*closure, face))
      return kFlapPriorityGlueMate;
  }
  int32_t kind = 0;
  if (findFaceClosure(design, face, &kind)) {
    if (closureKind) *closureKind = kind;
    return kFlapPriorityClosure;
  }

  std::array<StackEntry, kMaxFlapStack> stack{};
  engine::Point3D axis;
  int32_t layeredFlag = 0;
  int32_t n = collectFlapStack(workspace, camera, design, face, kMaxFlapStack, true, x, y, stack.data(),
                               &axis, &layeredFlag, nullptr);
  // flapsAlreadyLayered gets n by address and may change it, so the tests on n come after it.
  const bool layered = n >= 2 ? flapsAlreadyLayered(stack.data(), &n, axis) : layeredFlag != 0;
  if (n <= 0) return kFlapPriorityNothing;
  if (n == 1) return kFlapPriorityAlone;
  if (layered) return kFlapPriorityLayered;

  // Each flap is measured against stack[0], so that areas and tangents share one plane and can be
  // compared.
  std::array<FlapWork, kMaxFlapStack> work{};
  for (int32_t i = 0; i < n; ++i)
    work[static_cast<size_t>(i)] = workOf(stack[static_cast<size_t>(i)], stack[0].face);
  const int32_t layers = layerFlapStack(stack.data(), work.data(), n, axis, overlapTest);
  applyFlapPriority(workspace, stack.data(), n, layers, axis);
  return kFlapPrioritySet;
}

}  // namespace fold
