/*
 * Decides in which layer the flaps of a folded stack lie and writes that decision into their
 * folds. layerFlapStack sorts the flaps into two groups, gives the entries their order numbers and
 * returns a layer count; applyFlapPriority takes entries with such orders and a count, turns flaps
 * into the stack plane and stores layer offsets on the folds. The stack and work arrays run in
 * parallel, so an index must mean the same flap in both. Angles are changed inside an undo step,
 * and the designs are placed again once all folds are written.
 */
#include "fold/closures/flap_priority.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

// Limits on the sine of a flap's tilt: below the first it counts as flat already, above the second
// (about 5.7 degrees) it is left alone.
constexpr float kLeastTilt = 1e-5f;
constexpr float kMostTilt = 0.1f;
using engine::kPointTolerance;

// The caliper is a divisor in applyFlapPriority, so a design without one, or with a thinner one,
// counts as 0.1.
constexpr float kLeastCaliper = 0.1f;

float caliperOf(const SceneDesign* design) {
  return std::max(design ? design->caliper : 0.0f, kLeastCaliper);
}

// The faces of the designs in the scene's fold selection are to be placed
// again.
void clearPlacedMarks(Scene3D* scene) {
  for (FoldSelectionEntry* group = scene ? scene->foldSelection : nullptr; group; group = group->nextGroup)
    if (group->design)
      for (Face* f = group->design->faces; f; f = f->nextFace) f->placed = 0;
}

// The fold's faces are placed and drawn again.
void markFoldFaces(Fold* fold) {
  for (Face* f : {fold->face1, fold->face2})
    if (f) f->recompute = 1;
}

// Turns the flap into the stack plane, recording the fold's angle in the
// step.
void turnFlap(engine::EngineContext* workspace, const StackEntry& entry, const engine::Point3D& axis) {
  // Both ends of the fold must map to the world to give its direction. If either fails the
  // correction stays 0, and the unchanged angle still goes through setFoldAngle.
  Fold* fold = entry.fold;
  engine::Point3D start, end, normal, unused;
  float correction = 0.0f;
  if (mapFacePointToWorld(entry.design, entry.face, fold->start, &start, &normal) &&
      mapFacePointToWorld(entry.design, entry.face, fold->end, &end, &unused)) {
    engine::Point3D direction;
    engine::unitVectorBetween3D(start, end, &direction);
    correction = flapTurnCorrection(normal, axis, direction);
  }
  setFoldAngle(workspace, entry.design, fold, fold->angle + correction, false);
  markFoldFaces(fold);
}

void setLayer(Fold* fold, bool flapIsFirstFace, bool negativeAngle, float h) {
  // The offset is positive when exactly one of the two flags holds. With h 0.5, a flap on the
  // first face gets 0.5 at a positive angle and -0.5 at a negative one; the depth stays 0.5 in
  // both cases.
  fold->layerOffset = flapIsFirstFace != negativeAngle ? h : -h;
  fold->layerDepth = h;
}

// For unit tangents this cosine allows about 33 degrees between folds.
constexpr float kParallelFolds = 0.84f;
constexpr float kLevelStack = 0.02f;
// A flap must be larger by more than about 0.02 percent to move ahead: 100.01 stays behind 100,
// 100.03 passes it. This keeps rounding noise from reordering equal flaps.
constexpr float kLargerArea = 0.9998f;

// Distance of the point from the line through a and b.
float distanceFromLine(engine::Point2D p, engine::Point2D a, engine::Point2D b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = engine::hypotLength(b - a);
  // A fold of no length has no line to measure from, so the distance to its start is used and the
  // division below is avoided.
  if (length < 1e-9f) return engine::hypotLength(p - a);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

}  // namespace

int32_t layerFlapStack(StackEntry* stack, FlapWork* work, int32_t n, const engine::Point3D& axis,
                       FlapOverlapTest overlaps) {
  if (!stack || !work || n < 1) return 2;
  // Groups: folds parallel to the first flap's and turned alike, or not.
  double sums[2] = {0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    // The magnitude is taken because parallel folds may run in opposite directions.
    const float dot = engine::dot(work[i].tangent, work[0].tangent);
    work[i].group =
        i == 0 || (std::fabs(dot) > kParallelFolds && stack[i].turnFlat == stack[0].turnFlat) ? 0 : 1;
    sums[work[i].group] += work[i].area;
  }
  const int32_t mainGroup = sums[0] > sums[1] ? 0 : 1;
  // Counts the main group; after the sort it is also the boundary, with main flaps at 0 to j - 1
  // and the others from j on.
  int32_t j = 0;
  for (int32_t i = 0; i < n; ++i) j += work[i].group == mainGroup ? 1 : 0;

  bool level = true;
  for (int32_t i = 0; i < n; ++i) {
    engine::Point3D d;
    engine::subtractPoints3D(stack[0].facePoint, stack[i].facePoint, &d);
    // Offsets are measured along the axis from the flap that is first before the sort, and they
    // travel with their flaps, so they stay comparable afterwards.
    work[i].offset = engine::dotProduct3D(d, axis);
    level = level && std::fabs(work[i].offset) <= kLevelStack;
  }
  bool mainUnder = false, otherUnder = false;
  for (int32_t i = 0; i < n; ++i) {
    if (!stack[i].underCursor) continue;
    (work[i].group == mainGroup ? mainUnder : otherUnder) = true;
  }
  bool both = mainUnder && otherUnder;

  // Main group first, each group by area, largest first; equal areas keep
  // their order.
  for (int32_t pass = 0; pass <= n; ++pass) {
    bool exchanged = false;
    for (int32_t k = 1; k < n; ++k) {
      const bool prevMain = work[k - 1].group == mainGroup, thisMain = work[k].group == mainGroup;
      const bool swap =
          (!prevMain && thisMain) || (prevMain == thisMain && work[k].area * kLargerArea > work[k - 1].area);
      if (!swap) continue;
      std::swap(stack[k - 1], stack[k]);
      std::swap(work[k - 1], work[k]);
      exchanged = true;
    }
    if (!exchanged) break;
  }

  auto groupOverlaps = [&](int32_t first, int32_t size) {
    // The two largest flaps of a group stand for the whole group; a single flap or a missing test
    // counts as no overlap.
    if (size < 2 || !overlaps) return false;
    return overlaps(stack[first], work[first], stack[first + 1], work[first + 1],
                    caliperOf(stack[first].design));
  };
  const bool o1 = groupOverlaps(0, j);
  const bool o2 = groupOverlaps(j, n - j);

  // One layer per group, plus one for a group whose flaps overlap. When all flaps are in one group
  // and the folds from the third on lie on the second's line, two layers are enough.
  int32_t w = int32_t(o1) + int32_t(o2) + 2;
  if (w > 2 && j == n && n > 2) {
    bool inLine = true;
    for (int32_t k = 2; k < n && inLine; ++k)
      inLine = distanceFromLine(work[k].foldStart, work[1].foldStart, work[1].foldEnd) <= kPointTolerance &&
               distanceFromLine(work[k].foldEnd, work[1].foldStart, work[1].foldEnd) <= kPointTolerance;
    if (inLine) w = 2;
  }
  // Two overlapping flaps in one group would count 3 layers; the cap makes that 2.
  w = std::min(w, n);
  // With the cursor on the main group alone, the groups trade places if its flaps do not overlap;
  // otherwise the change happens inside the group.
  if (mainUnder && !otherUnder) both = !o1;

  auto height = [&](int32_t k) { return k < n ? work[k].offset : work[n - 1].offset; };
  bool d = false, a1 = false, a2 = false;
  if (!level) {
    d = j < n && height(j) > height(0);
    a1 = o1 && height(1) > height(0);
    a2 = o2 && height(j + 1) > height(j);
    // The flags first describe the present heights, then one is reversed: the group order when
    // both is set, else the order inside a group. In a level stack they stay false and the cursor
    // has no effect.
    if (both) {
      d = j < n && height(j) <= height(0);
    } else if (stack[0].underCursor) {
      a1 = !a1;
    } else {
      a2 = !a2;
    }
  }
  // The main group starts above the layers the other group takes. With d and o2 set and a1 clear,
  // the other group has 0 and 1, the largest main flap gets 2 and the next ones 3; with a1 set
  // those two swap.
  const int32_t first = d ? int32_t(o2) + 1 + int32_t(a1) : int32_t(a1);
  const int32_t base = d ? int32_t(o2) + 1 : 0;
  if (!o1) {
    for (int32_t k = 0; k < std::min(j, 3); ++k) stack[k].order = base;
  } else {
    stack[0].order = first;
    for (int32_t k = 1; k < std::min(j, 4); ++k) stack[k].order = base + (a1 ? 0 : 1);
  }
  const int32_t b2 = d ? 0 : int32_t(o1) + 1;
  if (!o2) {
    for (int32_t k = j; k < std::min(n, j + 3); ++k) stack[k].order = b2;
  } else if (j < n) {
    stack[j].order = d ? int32_t(a2) : int32_t(o1) + 1 + int32_t(a2);
    for (int32_t k = j + 1; k < std::min(n, j + 3); ++k) stack[k].order = b2 + (a2 ? 0 : 1);
  }
  return w;
}

float flapTurnCorrection(const engine::Point3D& normal, const engine::Point3D& axis,
                         const engine::Point3D& foldDirection) {
  engine::Point3D across;
  const float s = engine::unitNormal3D(normal, axis, &across);
  // Written as a negated range so that a NaN also gives no correction. A sine of 0.05 gives about
  // 0.05 radians, 0.2 gives 0.
  if (!(s > kLeastTilt && s < kMostTilt)) return 0.0f;
  float correction = std::asin(s);
  // The two sign changes are independent and cancel when both apply.
  if (engine::dotProduct3D(normal, axis) < 0.0f) correction = -correction;
  if (engine::dotProduct3D(across, foldDirection) < 0.0f) correction = -correction;
  return correction;
}

void applyFlapPriority(engine::EngineContext* workspace, StackEntry* stack, int32_t count, int32_t layers,
                       const engine::Point3D& axis) {
  // Fewer than two layers leave nothing to order, and the layer number less one is a divisor
  // below.
  if (!stack || count < 1 || layers < 2) return;
  Scene3D* scene = sceneOf(workspace);
  const StateSnapshot* step = beginUndoStep(scene, 1);
  clearPlacedMarks(scene);

  // The reference: the last flap that stays as it lies; without one (or
  // when no flap is turned) the middle of the heights at layer 0.
  bool anyTurned = false;
  float lowest = stack[0].height, highest = stack[0].height;
  for (int32_t i = 0; i < count; ++i) {
    anyTurned = anyTurned || stack[i].turnFlat == 1;
    lowest = std::min(lowest, stack[i].height);
    highest = std::max(highest, stack[i].height);
  }
  float referenceHeight = (lowest + highest) / 2.0f;
  float referenceLayer = 0.0f;
  if (anyTurned) {
    for (int32_t i = count - 1; i >= 0; --i) {
      if (stack[i].turnFlat == 1) continue;
      referenceHeight = stack[i].height;
      referenceLayer = static_cast<float>(stack[i].order);
      break;
    }
  }

  // Flaps spread over more than two calipers are not treated as one stack. The test comes before
  // any angle or layer is written.
  if (highest - lowest > 2.0f * caliperOf(stack[0].design) + kPointTolerance) {
    cancelUndoStep(workspace, step);
    return;
  }

  for (int32_t i = 0; i < count; ++i) {
    const StackEntry& e = stack[i];
    if (!e.fold || !e.face || !e.design) continue;
    // If no flap is marked for turning, all are turned; otherwise the unmarked ones keep their
    // angle but still pass through setFoldAngle.
    if (!anyTurned || e.turnFlat == 1)
      turnFlap(workspace, e, axis);
    else
      setFoldAngle(workspace, e.design, e.fold, e.fold->angle, false);
  }

  const float steps = static_cast<float>(layers - 1);
  for (int32_t i = 0; i < count; ++i) {
    const StackEntry& e = stack[i];
    if (!e.fold || !e.face) continue;
    const float order = static_cast<float>(e.order);
    // Without turned flaps the orders spread evenly about zero: with three layers 0, 1 and 2
    // become -0.5, 0 and 0.5, and h adds 1.5 times that to the lift. Otherwise the reference
    // flap's layer is zero.
    const float level = anyTurned ? (order - referenceLayer) / steps : order / steps - 0.5f;
    const float lift = (e.height - referenceHeight) / caliperOf(e.design);
    const float h = layers > 2 ? lift + 1.5f * level : level + lift;
    // Read after the turning loop, which may have changed the angle's sign.
    const bool negative = e.fold->angle < 0.0f;
    if (std::fabs(e.fold->angle) < kLayeredFoldLimit) setLayer(e.fold, e.face == e.fold->face1, negative, h);
    if (e.turnFlat != 1 || !e.design) continue;
    for (Fold* other = e.design->folds; other; other = other->nextFold) {
      // Carries the turned flap's layer to the other nearly flat folds of its face, passing over
      // folds that share the flap fold's section items.
      if (other == e.fold || (other->sectionItems && other->sectionItems == e.fold->sectionItems)) continue;
      if (other->face1 != e.face && other->face2 != e.face) continue;
      if (std::fabs(other->angle) >= kLayeredFoldLimit) continue;
      setLayer(other, e.face == other->face1, negative, h);
    }
  }

  updateAfterFold(workspace, true, false);
  // Several flaps can belong to one design, so the designs already handled are remembered and each
  // is placed once.
  std::vector<SceneDesign*> done;
  for (int32_t i = 0; i < count; ++i) {
    SceneDesign* design = stack[i].design;
    if (!design || std::find(done.begin(), done.end(), design) != done.end()) continue;
    done.push_back(design);
    placeAllFaces(workspace, design);
    freeDesignDisplayData(workspace, design, true);
    invalidateDesignDisplay(workspace, design);
  }
  trimUndoSnapshots(workspace);
}

}  // namespace fold
