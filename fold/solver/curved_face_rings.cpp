/*
 * Turns the fold frames held in a face's curve data until the folds round that face meet, and
 * appends frames for bordering folds the list lacks. The whole-design entry points refoldDesign
 * and closeCurvedFaces run closeCurvedFaceFolds face by face, which lists, closes the ring and
 * then places the rest. These stages share no result objects: they pass their work on through the
 * fold list, its frames and its count, so their order matters. The scene's failure record is the
 * common stop signal, tested between stages and between faces. Laying the base face flat comes
 * after its folds have been closed, because it moves the finished frames together.
 */
#include "fold/solver/curved_face_rings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_geometry.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/curved_face_frames.h"
#include "fold/solver/face_fold_entries.h"
#include "fold/solver/face_label_points.h"
#include "fold/solver/ring_twist.h"
#include "fold/solver/three_fold_frame.h"

namespace fold {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

namespace {

constexpr int32_t kMaxRingFolds = 19;
constexpr int32_t kMaxClosingSteps = 16;
// Tried in this order, so a ring with tight 2D joins is accepted at the first limit and the looser
// ones serve outlines with wider gaps.
constexpr float kRingGapLimits[] = {1.0f, 4.0f, 7.0f};
constexpr float kLeverLimit = 0.2f;
constexpr float kClosedGap = engine::kPointTolerance;
constexpr float kPi = 3.14159265358979f;
constexpr int32_t kThreeFoldGroup = 5;

// Either a code or a face in the record counts as a failure. Without a scene the answer is false,
// so callers carry on.
bool failureRecorded(engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  return scene && (scene->curvedFoldFailure.code != 0 || scene->curvedFoldFailure.face != nullptr);
}

// The first failure wins: a later one returns early and leaves both the record and its own
// design's built flag untouched. The outline is copied, so the report does not share the face's
// own item list.
void recordFailure(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t code) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || failureRecorded(workspace)) return;
  scene->curvedFoldFailure.code = code;
  scene->curvedFoldFailure.design = design;
  scene->curvedFoldFailure.face = face;
  scene->curvedFoldFailure.outline = face ? engine::copyItemList(face->outline) : nullptr;
  if (design) design->built = 0;
}

// Serves both as lookup and as membership test; -1 means the fold has no frame on this face yet.
int32_t listedIndex(const FaceCurveData* curve, const Fold* fold) {
  for (int32_t i = 0; i < curve->foldCount; ++i)
    if (curve->folds[i] == fold) return i;
  return -1;
}

// Turns the frame of the curve's fold at index by the rotation, in place.
void turnFoldFrame(FaceCurveData* curve, int32_t index, const Frame3D& rotation) {
  // The stored frame is applied first and the rotation after it, so the rotation is expressed in
  // the face's common space, not in the fold's own. The product goes through a local because the
  // stored frame is also its input.
  Frame3D turned;
  engine::composeTransforms3D(curve->foldFrames[index], rotation, &turned);
  curve->foldFrames[index] = turned;
}

}  // namespace

int32_t closeFoldRing(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve || !curve->folds || !curve->foldFrames || curve->foldCount <= 2) return 0;
  const int32_t n = curve->foldCount;
  // The condition passed is the fault itself, and it has to be tested before the fixed arrays
  // below are filled.
  foldCheck(n > kMaxRingFolds, "foldring");

  FaceFoldEntry entries[kMaxRingFolds];
  for (int32_t i = 0; i < n; ++i) entries[i].fold = curve->folds[i];
  describeFaceFolds(design, face, entries, n);
  Point2D start2D[kMaxRingFolds], end2D[kMaxRingFolds];
  Point3D start3D[kMaxRingFolds], end3D[kMaxRingFolds];
  for (int32_t i = 0; i < n; ++i) {
    // The same flag swaps the 2D ends and is handed to foldLinePoint3D, so that index i means the
    // same end in all four arrays.
    const bool reversed = entries[i].reversed != 0;
    start2D[i] = reversed ? entries[i].end : entries[i].start;
    end2D[i] = reversed ? entries[i].start : entries[i].end;
    foldLinePoint3D(design, curve, curve->folds[i], reversed, &start3D[i], &end3D[i]);
  }

  int32_t opening = -1;
  for (const float limit : kRingGapLimits) {
    bool within = true;
    // Starting below zero lets the first gap be taken even when it is 0; on equal gaps the earlier
    // fold is kept.
    float widest = -1.0f;
    int32_t widestAt = 0;
    for (int32_t i = 0; i < n && within; ++i) {
      const int32_t next = (i + 1) % n;
      if (engine::pointDistance(end2D[i], start2D[next]) > limit) {
        within = false;
        break;
      }
      const float gap3D = engine::pointDistance3D(end3D[i], start3D[next]);
      if (gap3D > widest) widest = gap3D, widestAt = i;
    }
    if (within) {
      // The ring starts just behind its widest gap. With five folds and the widest gap after fold
      // 1, opening is 2 and the order becomes 2, 3, 4, 0, 1, so the gap to close lies between the
      // last and the first of that order.
      opening = (widestAt + 1) % n;
      break;
    }
  }
  // Tested before opening, so a ring of three goes to the corner method even when no limit
  // accepted its 2D gaps.
  if (n == 3) {
    closeThreeFoldCorner(design, face);
    return 0;
  }
  if (opening < 0) return 0;

  int32_t order[kMaxRingFolds];
  for (int32_t k = 0; k < n; ++k) order[k] = (opening + k) % n;
  // Only a mark of 0 is replaced; any other mark set earlier survives.
  for (int32_t i = 0; i < n; ++i)
    if (curve->folds[i]->marked == 0) curve->folds[i]->marked = 2;

  int32_t steps = 0;
  for (; steps < kMaxClosingSteps; ++steps) {
    if (failureRecorded(workspace)) break;
    // The first fold in the order is never turned, so this point stays the fixed target while the
    // far end of the chain is brought to it.
    const Point3D first = start3D[order[0]];
    Point3D g;
    engine::subtractPoints3D(first, end3D[order[n - 1]], &g);
    const float u = engine::normalize3D(&g);
    float lever[kMaxRingFolds] = {};
    Point3D axis[kMaxRingFolds];
    float e = 0.0f;
    for (int32_t l = 1; l < n; ++l) {
      Point3D d;
      const float distance = engine::unitVectorBetween3D(start3D[order[l]], first, &d);
      const float z = engine::unitNormal3D(d, g, &axis[l]);
      // A fold whose direction to the target runs nearly along the gap could hardly move the
      // chain's end along it. Its lever stays 0, which also makes the turning loop pass it over.
      if (z <= kLeverLimit) continue;
      lever[l] = z;
      e += z * distance;
    }
    // Besides ending a closed ring, this keeps e from being zero in the division below when no
    // fold has a usable lever.
    if (e < kClosedGap || u < kClosedGap) break;
    // Turning fold l carries the rest of the chain with it. Frames and cached end points must get
    // the same rotation, since the next step measures the gap from the cached points and does not
    // read the frames again.
    const auto turnFrom = [&](int32_t l, const Frame3D& rotation) {
      for (int32_t k = l; k < n; ++k) {
        const int32_t i = order[k];
        turnFoldFrame(curve, i, rotation);
        engine::transformPoint3D(start3D[i], rotation, &start3D[i]);
        engine::transformPoint3D(end3D[i], rotation, &end3D[i]);
      }
    };
    // Taken from the points as they stand before this step's lever turns.
    const RingTwist twist = n == 4 ? ringOfFourTwist(start2D, end2D, start3D, end3D, order) : RingTwist{};
    for (int32_t l = 1; l < n; ++l) {
      if (lever[l] <= kLeverLimit) continue;
      Frame3D rotation;
      // An angle of pi means no turn, hence the subtraction. With levers 1 and 0.5 at distances 10
      // and 20, e is 20; a gap of 0.4 gives turns of 0.02 and 0.01. To first order these move the
      // end by 0.2 and 0.1 along the gap, leaving 0.1 for later steps. The pivot is read after the
      // earlier folds have turned, while the axis dates from the start of the step.
      makeRotationAboutPoint(axis[l], kPi - lever[l] * u / e, start3D[order[l]], &rotation);
      turnFrom(l, rotation);
      if (ringTwistTurn(twist, l, start3D[order[l]], end3D[order[l]], &rotation)) turnFrom(l, rotation);
    }
  }
  // Equals kMaxClosingSteps when the steps ran out, so that value does not show that the gap
  // closed.
  return steps;
}

void closeThreeFoldCorner(const SceneDesign* design, Face* face) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!curve || !curve->folds || !curve->foldFrames || curve->foldCount < 3) return;
  for (int32_t i = 0; i < 3; ++i)
    if (curve->folds[i]->marked == 0) curve->folds[i]->marked = 2;
  // The folds are handled one after another on live frames: fold 0 is measured against fold 2 as
  // already turned, and fold 1 against both.
  for (const int32_t i : {2, 0, 1}) {
    Fold* fold = curve->folds[i];
    Point3D ends[2];
    foldLinePoint3D(design, curve, fold, false, &ends[0], &ends[1]);
    int32_t neighbour[2];
    float reach[2];
    for (int32_t k = 0; k < 2; ++k) {
      Point3D nearest;
      neighbour[k] = nearestCurveFoldEnd(design, curve, i, ends[k], &nearest, nullptr, nullptr);
      // An end without a neighbour gets the largest reach, so the other end wins. When neither has
      // one, end 0 is chosen and the test on its neighbour skips the fold.
      reach[k] =
          neighbour[k] < 0 ? std::numeric_limits<float>::max() : engine::pointDistance3D(ends[k], nearest);
    }
    const int32_t anchorEnd = reach[1] < reach[0] ? 1 : 0;
    if (neighbour[anchorEnd] < 0) continue;
    const Fold* other = curve->folds[neighbour[anchorEnd]];
    Point3D otherEnds[2];
    foldLinePoint3D(design, curve, other, false, &otherEnds[0], &otherEnds[1]);
    const int32_t otherEnd = engine::pointDistance3D(otherEnds[1], ends[anchorEnd]) <
                                     engine::pointDistance3D(otherEnds[0], ends[anchorEnd])
                                 ? 1
                                 : 0;
    Point3D moving, target;
    if (!cornerTargetPoint(curve, fold, other, anchorEnd, otherEnd, &moving, &target)) continue;
    // The anchor comes first. The second pivot is carried along by the first turn, so the second
    // turn starts from where that end then lies.
    Point3D pivots[2] = {ends[anchorEnd], ends[1 - anchorEnd]};
    for (int32_t c = 0; c < 2; ++c) {
      Point3D m, r;
      const float toMoving = engine::unitVectorBetween3D(pivots[c], moving, &m);
      const float toTarget = engine::unitVectorBetween3D(pivots[c], target, &r);
      if (c == 1 && (toMoving < kClosedGap || toTarget < kClosedGap)) break;
      Point3D axis;
      engine::crossProduct3D(r, m, &axis);
      const float sine = std::sqrt(engine::dotProduct3D(axis, axis));
      // A vanishing cross product gives no axis to turn about. Leaving the loop here on the first
      // pivot also leaves out the turn about the second.
      if (sine < 1e-5f) break;
      engine::normalize3D(&axis);
      // The axis is r x m, so the turn runs backwards about it, from m to r. For m = (1, 0, 0) and
      // r = (0, 1, 0) the axis is (0, 0, -1), sine 1 and cosine 0 give pi/2, and m is swung onto
      // r.
      const float turn = std::atan2(sine, engine::dotProduct3D(m, r));
      Frame3D rotation;
      makeRotationAboutPoint(axis, kPi - turn, pivots[c], &rotation);
      Frame3D& frame = curve->foldFrames[i];
      turnFoldFrame(curve, i, rotation);
      engine::orthonormalize3D(&frame);
      engine::transformPoint3D(moving, rotation, &moving);
      engine::transformPoint3D(pivots[1], rotation, &pivots[1]);
    }
  }
}

int32_t placeCurvedFaceFromFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                                 bool identity) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!design || !curve || !curve->folds || !curve->foldFrames) return 0;
  Fold* bordering[kMaxFaceFolds];
  const int32_t count = foldsOfFace(design, face, bordering);
  // The folds in the design's list order that border the face and wait to
  // be placed.
  Fold* waiting[kMaxFaceFolds];
  int32_t waitingCount = 0;
  for (Fold* fold = design->folds; fold && waitingCount < kMaxFaceFolds; fold = fold->nextFold) {
    // The design's list is walked instead of the bordering array so that folds are placed in the
    // design's order.
    if (std::find(bordering, bordering + count, fold) == bordering + count) continue;
    if (listedIndex(curve, fold) >= 0) continue;
    waiting[waitingCount++] = fold;
  }
  // The lone folds of three-fold groups hinge on the group's other folds:
  // they take their frames through the face those folds share.
  int32_t kept = 0;
  for (int32_t w = 0; w < waitingCount; ++w) {
    Fold* fold = waiting[w];
    HingeItem items[kMaxHingeItems];
    const int32_t itemCount = listedIndex(curve, fold) >= 0
                                  ? 0
                                  : closureHingeFrames(workspace, design, face, fold, items, kMaxHingeItems);
    if (itemCount == 0) {
      // The array is compacted in place; kept never passes w, so no unread entry is overwritten.
      waiting[kept++] = fold;
      continue;
    }
    Frame3D frame;
    engine::composeTransforms3D(items[0].frame, *items[0].target, &frame);
    foldCheck(curve->foldCount + 1 > curve->foldRoom, "curvfold");
    curve->folds[curve->foldCount] = fold;
    curve->foldFrames[curve->foldCount] = frame;
    ++curve->foldCount;
    for (int32_t i = 1; i < itemCount; ++i) {
      Frame3D back;
      engine::invertTransform3D(items[i].frame, &back);
      // After this, each hinge's frame followed by its target gives the same fold frame. With pure
      // shifts, a fold frame of 5 and a hinge frame of 2 make the target 3.
      engine::composeTransforms3D(back, frame, items[i].target);
    }
  }
  waitingCount = kept;
  for (int32_t w = 0; w < waitingCount; ++w) {
    Fold* fold = waiting[w];
    if (fold->groupRole == 4 || listedIndex(curve, fold) >= 0 || curve->foldCount == 0) continue;
    Frame3D frame;
    // The main fold may have been listed earlier in this same loop. A member that comes before its
    // main fold finds no frame to copy and is mapped through the bent face instead.
    const int32_t main = fold->groupRole == 2 ? listedIndex(curve, getParentFold(design, fold)) : -1;
    if (identity) {
      engine::setIdentity3D(&frame);
    } else if (main >= 0) {
      frame = curve->foldFrames[main];
    } else {
      Point3D m0, m1, n0, n1;
      // Both ends must map before the fold is appended. Folds appended earlier stay listed when
      // this one fails.
      if (!mapBendFacePoint(design, face, fold->start, &m0, &n0) ||
          !mapBendFacePoint(design, face, fold->end, &m1, &n1)) {
        recordFailure(workspace, design, face, 1);
        return 0;
      }
      Point2D direction;
      float length = 0.0f;
      engine::unitVectorBetween(fold->start, fold->end, direction, length);
      Point3D tangent;
      engine::unitVectorBetween3D(m0, m1, &tangent);
      // The fold's start goes to m0 and its 2D direction to the chord between the mapped ends; the
      // normal used is the one at the start.
      frameFromPointDirection(fold->start, direction, m0, tangent, n0, &frame);
    }
    foldCheck(curve->foldCount + 1 > curve->foldRoom, "curvfold");
    curve->folds[curve->foldCount] = fold;
    curve->foldFrames[curve->foldCount] = frame;
    ++curve->foldCount;
  }
  // Counts folds passed over in the second loop too, so it can exceed the number appended there.
  return waitingCount;
}

// The ring is closed before the other bordering folds are placed, because a member of a joined
// group copies its main fold's frame and would otherwise keep the unclosed one.
void closeCurvedFaceFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!face || !face->curveData) return;
  bool subFaceStop = false;
  const int32_t count = listCurvedFaceFolds(workspace, design, face, &subFaceStop);
  if (count < 0 || subFaceStop || failureRecorded(workspace)) return;
  if (count > 2) (void)closeFoldRing(workspace, design, face);
  if (failureRecorded(workspace)) return;
  (void)placeCurvedFaceFromFolds(workspace, design, face, false);
}

bool curvedFaceOriginFrame(const SceneDesign* design, const Face* face, Frame3D* out) {
  if (!face || !face->outline || !out) return false;
  Point2D label;
  if (face->curveData && face->curveData->labelPointValid)
    label = face->curveData->labelPoint;
  else if (!engine::interiorPointOfList(face->outline, &label))
    return false;
  Point3D p, n, before, after, unused;
  if (!mapBendFacePoint(design, face, label, &p, &n) ||
      !mapBendFacePoint(design, face, {label.x - 1.0f, label.y}, &before, &unused) ||
      !mapBendFacePoint(design, face, {label.x + 1.0f, label.y}, &after, &unused))
    return false;
  Point3D tangent;
  // The result runs from before to after, towards growing u.
  engine::subtractPoints3D(before, after, &tangent);
  Point3D across, axis;
  engine::crossProduct3D(n, tangent, &across);
  engine::normalize3D(&across);
  // Crossing twice removes the tangent's part along n. For n = (0, 0, 1) and tangent (2, 0, 0.5),
  // across becomes (0, 1, 0) and axis (1, 0, 0).
  engine::crossProduct3D(across, n, &axis);
  engine::normalize3D(&axis);
  Frame3D toNormal, toAxis, rotation;
  // The normal is turned first; the axis, being perpendicular to it, then lies in a plane of
  // constant z, and the second rotation has only to swing it within that plane.
  rotationBetweenDirections(n, {0.0f, 0.0f, -1.0f}, &toNormal);
  Point3D turnedAxis;
  engine::transformVector3D(axis, toNormal, &turnedAxis);
  rotationBetweenDirections(turnedAxis, {1.0f, 0.0f, 0.0f}, &toAxis);
  engine::composeTransforms3D(toNormal, toAxis, &rotation);
  rotation.translation = {};
  Point3D turned;
  engine::transformVector3D(p, rotation, &turned);
  // The shift is found after rotating p, because the frame rotates before it translates. With
  // label (3, 4) and p turned to (10, 1, 2) it is (-7, 3, -2), which brings p to (3, 4, 0).
  rotation.translation = {label.x - turned.x, label.y - turned.y, -turned.z};
  *out = rotation;
  return true;
}

bool applyFaceFrameToCurve(const SceneDesign* design, Face* face) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  Frame3D origin;
  if (!curve || !curve->foldFrames || !curvedFaceOriginFrame(design, face, &origin)) return false;
  // One origin frame, computed before the loop, is applied to every listed fold, so the folds keep
  // their positions relative to each other.
  for (int32_t i = 0; i < curve->foldCount; ++i) turnFoldFrame(curve, i, origin);
  return true;
}

// Relies on the group links already stored in the curve data and on the existing fold marks;
// unlike refoldDesign it resets neither, and it skips faces not flagged for recomputing.
void closeCurvedFaces(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  for (int pass = 0; pass < 2; ++pass)
    for (Face* face = design->faces; face; face = face->nextFace) {
      if (failureRecorded(workspace)) return;
      if (!face->recompute || !face->curveData) continue;
      // Pass 0 takes faces with a group link, pass 1 those without. The linked face is the one
      // that a three-fold group's folds 1 and 2 share, and the group's lone fold gets its frame
      // through it, so its folds need theirs first.
      if ((face->curveData->groupLink != nullptr) != (pass == 0)) continue;
      closeCurvedFaceFolds(workspace, design, face);
      if (face == design->baseFace && !failureRecorded(workspace)) (void)applyFaceFrameToCurve(design, face);
    }
}

bool refoldDesign(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return false;
  // Links are cleared before being assigned, so a face no longer joined by a group does not keep
  // an old one.
  for (Face* face = design->faces; face; face = face->nextFace)
    if (face->curveData) face->curveData->groupLink = nullptr;
  for (FoldGroup* group = design->foldGroups; group; group = group->next) {
    if (group->kind != kThreeFoldGroup || group->foldCount < 3) continue;
    const Fold* a = group->folds[1];
    const Fold* b = group->folds[2];
    if (!a || !b) continue;
    // If fold a lies between faces F1 and F2 and fold b between F2 and F3, F2 gets the link. When
    // two groups share the same face, the later one in the list replaces the earlier.
    for (Face* face : {a->face1, a->face2})
      if (face && (face == b->face1 || face == b->face2)) {
        if (face->curveData) face->curveData->groupLink = group;
        break;
      }
  }
  // Must come before closing, which gives its mark only to folds whose mark is 0.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) fold->marked = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (Face* face = design->faces; face; face = face->nextFace) {
      if (failureRecorded(workspace)) return false;
      if (!face->curveData || (face->curveData->groupLink != nullptr) != (pass == 0)) continue;
      closeCurvedFaceFolds(workspace, design, face);
    }
  if (failureRecorded(workspace)) return false;
  refreshCurvedFaces(workspace, design);
  // Has to precede the last step, since the base face's origin frame is built round the stored
  // label point when that is valid.
  updateFaceLabelPoints(workspace, design);
  Face* base = design->baseFace;
  // False here need not mean a recorded failure: a design without a base face, or with one that
  // has no curve data, also ends this way with its folds closed.
  return base && base->curveData && applyFaceFrameToCurve(design, base);
}

}  // namespace fold
