/*
 * Plays one animation frame by mixing two snapshots: the pose the scene had when the frame began
 * and the pose the frame leads to. beginFramePose records the first in the scene,
 * interpolateAnimationFrame sets the scene to a fraction between the two, and restorePresentFrame
 * puts the recorded pose back and frees it. The values for a fraction come from the two snapshots
 * and not from the fraction shown before, so fractions may be asked for in any order. The helpers
 * write the values first and collect the designs they touched, which are refreshed afterwards.
 */
#include "fold/history/present_frame.h"

#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "fold/history/apply_snapshot.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/mate_alignment.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/design_placements.h"

namespace fold {

namespace {

constexpr double kFullTurn = 6.2831855;
constexpr double kHalfTurn = kFullTurn / 2;
constexpr float kNoTurnLength = 1e-5f;
// About 1e-5 above -pi. An angle below it is raised by a full turn, so a half turn that rounding
// left near -pi comes out near +pi.
constexpr float kTurnWrap = -3.1415827f;
constexpr float kNoTurnAngle = engine::kAngleTolerance;
constexpr float kFlat = 3.1415927f;
constexpr int16_t kSharedGroupLimit = 10;
constexpr int32_t kFirstBendableHardware = 23;

void addChanged(std::vector<SceneDesign*>* changed, SceneDesign* design) {
  if (!design) return;
  for (SceneDesign* d : *changed)
    if (d == design) return;
  changed->push_back(design);
}

const FoldState* stateOf(const StateSnapshot* frame, const Fold* fold) {
  for (const FoldState* state = frame ? frame->foldStates : nullptr; state; state = state->next)
    if (state->fold == fold) return state;
  return nullptr;
}

// The value x of the way from a start value to a target one, the target
// moved by a full turn towards the start's side when the sweep between them
// exceeds a half turn: the short way round (-170 to 170 degrees turns
// through 20, and so does -10 to 10), reduced to (-pi, pi].
float turnBetween(float from, float to, float x) {
  // From 170 to -170 degrees the difference is -340, so the target becomes 190; x = 0.5 gives 180,
  // and x = 1 gives 190, which is reduced to -170. One correction is enough only while the two
  // angles are less than one and a half turns apart.
  double target = to;
  if (std::fabs(target - static_cast<double>(from)) > kHalfTurn)
    target += target > from ? -kFullTurn : kFullTurn;
  return engine::normalizeAngle(x * target + (1.0f - x) * static_cast<double>(from));
}

// The missing base face is tested here too, so placingFrame can dereference baseFace without a
// check of its own.
bool placedBySolid(const SceneDesign* design) { return design->solidModel || !design->baseFace; }

// The frame that places the design: its base face's, or its own.
const engine::Frame3D& placingFrame(const SceneDesign* design) {
  return placedBySolid(design) ? design->frame : design->baseFace->frame;
}

// The design moved so that its placing frame becomes the target.
void placeDesignAt(SceneDesign* design, const engine::Frame3D& target) {
  if (placedBySolid(design)) {
    design->frame = target;
    return;
  }
  // The move is what carries the present placing frame onto the target: first its inverse, then
  // the target. It is applied to the whole design, not just to the base face.
  engine::Frame3D inverse, move;
  engine::invertTransform3D(placingFrame(design), &inverse);
  engine::composeTransforms3D(inverse, target, &move);
  engine::orthonormalize3D(&move);
  transformDesign3D(move, design);
}

// The turn that the placements of one group share during a single moveDesigns call.
struct GroupTurn {
  int16_t group = 0;
  engine::Point3D axis;
  float angle = 0.0f;
};

// The frame x of the way from the start placement to the target one.
void framePart(const DesignPlacement& from, const DesignPlacement& to, float x, std::vector<GroupTurn>* turns,
               engine::Frame3D* out) {
  const float a = 1.0f - x;
  engine::Frame3D inverse, move;
  engine::invertTransform3D(from.frame, &inverse);
  engine::composeTransforms3D(inverse, to.frame, &move);
  engine::Point3D axis, point = move.translation;
  float angle = frameToAxisAngle(move, &axis, &point);
  const bool shared = from.group > 0 && from.group < kSharedGroupLimit;
  // The entry is made by the group's first listed placement whose own turn exceeds kNoTurnAngle,
  // so a group has at most one. Later members take its axis and angle in place of their own, even
  // when they would not turn themselves; members listed before it only slide.
  if (shared) {
    bool found = false;
    for (const GroupTurn& turn : *turns)
      if (turn.group == from.group) {
        axis = turn.axis;
        angle = turn.angle;
        found = true;
      }
    if (!found && std::fabs(angle) > kNoTurnAngle) turns->push_back({from.group, axis, angle});
  }
  if (std::fabs(angle) <= kNoTurnAngle) {
    *out = from.frame;
    out->translation = from.frame.translation * a + to.frame.translation * x;
    return;
  }
  // The start frame turned about the axis through the origin, then moved
  // so that its reference point lies on the line between the two.
  engine::Frame3D turn;
  engine::makeAxisRotation(axis, x * angle + kFlat, &turn);
  engine::composeTransforms3D(from.frame, turn, out);
  engine::Point3D turned;
  engine::transformVector3D(from.referencePoint, turn, &turned);
  // The turn about the origin has carried the start reference point to turned; the shift takes
  // that away and adds the mixed point. With start (10,0,0), target (20,0,0), x = 0.5 and turned
  // (0,10,0), the shift is (15,-10,0) and the point lands on (15,0,0).
  out->translation = out->translation + (from.referencePoint * a + to.referencePoint * x) - turned;
  engine::orthonormalize3D(out);
}

void moveDesigns(const StateSnapshot* start, const StateSnapshot* frame, float x,
                 std::vector<SceneDesign*>* changed) {
  std::vector<GroupTurn> turns;
  const DesignPlacement* to = frame ? frame->placements : nullptr;
  // Entries are paired by position, and the walk ends at the first pair naming different designs,
  // leaving the rest where they are. Without a frame no design moves.
  for (const DesignPlacement* from = start->placements; from && to && from->design == to->design;
       from = from->next, to = to->next) {
    SceneDesign* design = from->design;
    if (!design) continue;
    engine::Frame3D target;
    framePart(*from, *to, x, &turns, &target);
    placeDesignAt(design, target);
    addChanged(changed, design);
  }
}

void setFoldPose(engine::EngineContext* workspace, Fold* fold, SceneDesign* design, float angle, float offset,
                 float depth) {
  // Comes before the new values are written, while the fold still has its old angle and layer
  // values.
  releaseFoldFaceNodes(workspace, design, fold);
  fold->angle = angle;
  fold->layerOffset = offset;
  fold->layerDepth = depth;
}

void turnFolds(engine::EngineContext* workspace, const StateSnapshot* start, const StateSnapshot* frame, float x,
               std::vector<SceneDesign*>* changed) {
  const float a = 1.0f - x;
  for (const FoldState* from = start->foldStates; from; from = from->next) {
    Fold* fold = from->fold;
    if (!fold) continue;
    const FoldState* to = stateOf(frame, fold);
    // A fold the frame does not mention is mixed with its own start state, which sets it back to
    // its start pose rather than leaving it as an earlier call left it.
    if (!to) to = from;
    setFoldPose(workspace, fold, from->design, turnBetween(from->angle, to->angle, x),
                a * from->layerOffset + x * to->layerOffset, a * from->layerDepth + x * to->layerDepth);
    addChanged(changed, from->design);
  }
}

bool bendableHardware(const SceneDesign* design) {
  return design && design->solidModel && design->solidModel->kind >= kFirstBendableHardware;
}

void bendFaces(engine::EngineContext* workspace, const StateSnapshot* start, const StateSnapshot* frame, float x,
               std::vector<SceneDesign*>* changed, std::vector<SceneDesign*>* curved) {
  const float a = 1.0f - x;
  const FaceState* to = frame ? frame->faceStates : nullptr;
  // Pairs are made by position with no check that both name the same face, so the start list must
  // follow the frame's order, as beginFramePose builds it.
  for (const FaceState* from = start->faceStates; from && to; from = from->next, to = to->next) {
    SceneDesign* design = from->design;
    if (!design) continue;
    const CurveParams& s = from->curveParams;
    const CurveParams& t = to->curveParams;
    // An entry without a face stands for the design's hardware. The angles are stored even when no
    // rebendHardware service is set.
    if (!from->face) {
      if (!bendableHardware(design)) continue;
      design->hardwareAngles = {turnBetween(s.part1Angle, t.part1Angle, x),
                                turnBetween(s.part2Angle, t.part2Angle, x),
                                turnBetween(s.part3Angle, t.part3Angle, x)};
      if (snapshotServices().rebendHardware) snapshotServices().rebendHardware(workspace, design);
      continue;
    }
    addChanged(changed, design);
    // Must come before the dereference below, since a face may have no curve record yet.
    ensureCurveParams(from->face);
    CurveParams& bend = *from->face->curveParams;
    bend.part1Angle = turnBetween(s.part1Angle, t.part1Angle, x);
    bend.part2Angle = turnBetween(s.part2Angle, t.part2Angle, x);
    bend.part3Angle = turnBetween(s.part3Angle, t.part3Angle, x);
    bend.part1End = a * s.part1End + x * t.part1End;
    bend.part2End = a * s.part2End + x * t.part2End;
    addChanged(curved, design);
  }
}

}  // namespace

// The axis is perpendicular to all three columns of R - I, so the cross product of two of them
// lies along it.
float frameToAxisAngle(const engine::Frame3D& frame, engine::Point3D* axis, engine::Point3D* point) {
  const engine::Rotation3D& r = frame.rotation;
  const engine::Point3D c0{r[0][0] - 1.0f, r[1][0], r[2][0]};
  const engine::Point3D c1{r[0][1], r[1][1] - 1.0f, r[2][1]};
  const engine::Point3D c2{r[0][2], r[1][2], r[2][2] - 1.0f};
  engine::Point3D a, b, c;
  engine::crossProduct3D(c1, c0, &a);
  engine::crossProduct3D(c2, c1, &b);
  engine::crossProduct3D(c0, c2, &c);
  const float la = engine::dotProduct3D(a, a), lb = engine::dotProduct3D(b, b), lc = engine::dotProduct3D(c, c);
  // Some of the products can vanish: for a turn about z the column c2 is zero, so only a is left.
  // Taking the longest avoids normalising a zero or badly rounded vector.
  engine::Point3D n = la >= lb && la >= lc ? a : lb > lc ? b : c;
  const float length = std::sqrt(engine::dotProduct3D(n, n));
  // The length grows with the square of the angle: about z it is 2(1 - cos angle), so turns below
  // about 0.003 radians count as none.
  if (length < kNoTurnLength) {
    *axis = {1.0f, 0.0f, 0.0f};
    return 0.0f;
  }
  n = n * (1.0f / length);
  const float x = n.x, y = n.y, z = n.z;
  // Both choices are perpendicular to n, and the test keeps the divisor from being zero: in the
  // first x is not 0, and in the second y and z cannot both be 0, because x would then be 0 too.
  engine::Point3D p = x * x > z * z ? engine::Point3D{-z, 0.0f, x} * (1.0f / std::sqrt(x * x + y * y))
                                    : engine::Point3D{0.0f, z, -y} * (1.0f / std::sqrt(y * y + z * z));
  engine::Point3D q;
  engine::crossProduct3D(n, p, &q);
  // M = B R B^T, rows of B: n, p, n x p; only row 1 is needed.
  engine::Point3D pr;
  engine::transformVector3D(p, frame, &pr);
  const float m11 = engine::dotProduct3D(pr, p), m12 = engine::dotProduct3D(pr, q);
  float angle = std::atan2(m12, m11);
  if (angle < kTurnWrap) angle += static_cast<float>(kFullTurn);
  engine::Point3D txn;
  engine::crossProduct3D(frame.translation, n, &txn);
  // The early return above keeps sin(angle / 2) away from zero. At a half turn the cotangent is
  // about 0 and the point is simply half the translation.
  const float cot = std::cos(angle / 2) / std::sin(angle / 2);
  *point = frame.translation * 0.5f - txn * (cot / 2);
  *axis = n;
  return angle;
}

void beginFramePose(engine::EngineContext* workspace, const StateSnapshot* frame) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !frame) return;
  // The frame must not be the kept pose itself, because that is freed before the frame is read.
  freeSnapshot(&scene->animationWorkingState);
  StateSnapshot* pose = newSnapshot();
  DesignPlacement** placementTail = &pose->placements;
  for (const DesignPlacement* target = frame->placements; target; target = target->next) {
    SceneDesign* design = target->design;
    if (!design) continue;
    DesignPlacement* placement = newDesignPlacement();
    placement->design = design;
    placement->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, design->baseFace));
    placement->hidden = design->state[kStateHidden];
    // framePart reads the group from the start placement, so it has to be carried over from the
    // frame here.
    placement->group = target->group;
    placement->groupCentre = target->groupCentre;
    placement->frame = placingFrame(design);
    designReferencePoint(design, &placement->referencePoint);
    placement->keptValues = target->keptValues;
    *placementTail = placement;
    placementTail = &placement->next;
  }
  FoldState** tail = &pose->foldStates;
  for (const FoldState* target = frame->foldStates; target; target = target->next) {
    // Leaving an entry out is harmless for folds, because turnFolds finds the frame's state by
    // fold and not by position.
    if (!target->fold) continue;
    FoldState* state = newFoldState();
    state->fold = target->fold;
    state->design = target->design;
    state->foldIndex = target->foldIndex;
    state->angle = target->fold->angle;
    state->layerOffset = target->fold->layerOffset;
    state->layerDepth = target->fold->layerDepth;
    *tail = state;
    tail = &state->next;
  }
  FaceState** faceTail = &pose->faceStates;
  // Every entry gets a counterpart, even one with neither face nor design; a gap would shift all
  // later pairs in bendFaces.
  for (const FaceState* target = frame->faceStates; target; target = target->next) {
    FaceState* state = newFaceState();
    state->face = target->face;
    state->design = target->design;
    state->faceNumber = target->faceNumber;
    if (target->face) {
      if (const CurveParams* bend = target->face->curveParams)
        state->curveParams = *bend;
      else
        state->curveParams = CurveParams{0.0f, 0.0f, 0.0f, kFlat, kFlat};
    } else if (target->design) {
      const auto& angles = target->design->hardwareAngles;
      state->curveParams.part1Angle = angles[0];
      state->curveParams.part2Angle = angles[1];
      state->curveParams.part3Angle = angles[2];
    }
    *faceTail = state;
    faceTail = &state->next;
  }
  scene->animationWorkingState = pose;
}

void interpolateAnimationFrame(engine::EngineContext* workspace, const StateSnapshot* start,
                               const StateSnapshot* frame, float x) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !start) return;
  std::vector<SceneDesign*> changed, curved;
  moveDesigns(start, frame, x, &changed);
  turnFolds(workspace, start, frame, x, &changed);
  bendFaces(workspace, start, frame, x, &changed, &curved);
  // The order matters: curved faces are refreshed from their new bends, then the designs are
  // placed again, and the mates are aligned last, against the finished placements. A design with
  // many changed folds is in the list once and so is refreshed once.
  for (SceneDesign* design : curved) refreshCurvedFaces(workspace, design);
  for (SceneDesign* design : changed) refreshDesignPlacement(workspace, design);
  if (const MatedGroupCache* cache = scene->matedGroupCache)
    for (Mate* mate : cache->mates)
      if (mate) alignMatedDesign(workspace, mate);
}

// With the same snapshot on both sides the lists match entry by entry and no design has a relative
// turn, so framePart hands back the recorded frames. The pose is freed only after it has been
// read, and a second call finds none and does nothing.
void restorePresentFrame(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->animationWorkingState) return;
  // The start pose is the frame at no part of the way.
  interpolateAnimationFrame(workspace, scene->animationWorkingState, scene->animationWorkingState, 0.0f);
  freeSnapshot(&scene->animationWorkingState);
}

}  // namespace fold
