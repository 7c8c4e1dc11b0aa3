/*
 * Twists the folds at a tray's glued or infold corners and curves the corner bend faces to suit
 * the erection angle. setTolvinTrayBends checks the closure entry, stores the fold twists, then
 * sets the face curves and calls applyFoldOverFold for corners with a bend face. Without a source
 * record it ends by refreshing the curved faces and, if a curve moved, the display of the designs
 * sharing the master. A curve angle of pi is flat, so a bend of d is kept as pi minus d.
 */
#include "fold/closure_styles/tray_bends.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/closure_styles/face_state_recording.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/copy_matching.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"
#include "fold/scene/fold_angles.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegree = 0.01745329f;
constexpr float kNearlyFlat = 3.124139f;  // 179 degrees
constexpr float kCurveChange = 1e-5f;
constexpr float kRecordChange = 0.001f;

// Twist fractions of the corner folds by the tray angle (degrees).
constexpr float kGrid4[] = {0, 20, 45, 90};
constexpr float kRoleBGlued[] = {0.4f, 0.3f, 0.2f, 0.0f};
constexpr float kRoleCGlued[] = {0.0f, 0.2f, 0.3f, 0.0f};
constexpr float kRoleAGlued[] = {0.32f, 0.2f, 0.1f, 0.0f};
constexpr float kGridInfold[] = {0, 5, 10, 90};
constexpr float kInfold[] = {0.8f, 0.75f, 0.7f, 0.0f};
// Depth of the bend face and its second curve angle (degrees).
constexpr float kGridBend[] = {0, 10, 20, 30, 40, 50, 60, 70, 89};
constexpr float kBendDepth[] = {0, 15, 28, 31, 31, 30, 25, 20, 0};
constexpr float kBendSecond[] = {0, 0, 0, 8, 12, 13, 12, 10, 0};

template <int N>
float lookUp(const float (&grid)[N], const float (&values)[N], float x) {
  return interpolateTrayTable(grid, values, N, x);
}

// The zero defaults matter: a fold whose case sets no twist gets zeros written, which clears the
// pair left by an earlier angle.
struct Twist {
  float offset = 0.0f;
  float depth = 0.0f;
};

void setTwist(Fold* fold, Twist t) {
  if (!fold) return;
  fold->layerOffset = t.offset;
  fold->layerDepth = t.depth;
}

Fold* foldAt(const FoldGroup& group, int32_t index) {
  return index >= 0 && index < kFoldGroupSlots ? group.folds[index] : nullptr;
}

bool sharesMaster(const SceneDesign* a, const SceneDesign* b) {
  return a->masterDesign && a->masterDesign == b->masterDesign;
}

}  // namespace

// The loop stops before the last grid point so that k + 1 stays inside the table. In the bend
// depth table x = 15 gives k = 1, t = 0.5 and 21.5. Past the end the last value holds; below the
// first point t goes negative and the first segment is extended.
float interpolateTrayTable(const float* grid, const float* values, int32_t count, float x) {
  if (count <= 0) return 0.0f;
  if (count == 1) return values[0];
  int32_t k = 0;
  for (int32_t i = 1; i < count - 1; ++i)
    if (x >= grid[i]) k = i;
  const float span = grid[k + 1] - grid[k];
  const float t = std::min(span != 0.0f ? (x - grid[k]) / span : 1.0f, 1.0f);
  return (1.0f - t) * values[k] + t * values[k + 1];
}

bool setTolvinTrayBends(engine::EngineContext* workspace, SceneDesign* design, int32_t closureIndex,
                        float angle, CurveParams* source) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || closureIndex < 0 || closureIndex >= block->qnclosure || closureIndex >= kMaxFiveFoldClosures)
    return false;
  FiveFoldClosure& entry = block->closures[closureIndex];
  traceLine("Enter setTolvinTrayBends iClosure %d qn5folds %d", closureIndex, entry.n5folds);
  const bool infoldType = entry.closureType == kInfoldTrayClosure;
  if ((entry.closureType != kGluedTrayClosure && !infoldType) || !entry.mainfold[0] || !entry.qMated)
    return false;
  // For an infold tray the flag on the first corner's group turns off the bends of the whole
  // closure, before a twist is written.
  if (infoldType && entry.foldGroups[0] && entry.foldGroups[0]->infoldFlag > 0) return false;

  const float trayAngle = (source ? angle : entry.mainfold[0]->angle) / kDegree;
  const int32_t corners = std::clamp<int32_t>(entry.n5folds, 0, kClosureCorners);

  // Ends up as the angle of the role-A fold of the last corner that has one, else stays at the
  // main fold's angle.
  float reference = entry.mainfold[0]->angle;
  for (int32_t i = 0; i < corners; ++i) {
    const FoldGroup* group = entry.foldGroups[i];
    if (!group) continue;
    Fold* in = foldAt(*group, group->infoldIndex);
    Fold* a = foldAt(*group, group->roleIndexA);
    Fold* b = foldAt(*group, group->roleIndexB);
    Fold* c = foldAt(*group, group->roleIndexC);
    Twist ta, tb, tc, tin;
    if (infoldType || group->cornerClass == 3) {
      const float v = lookUp(kGridInfold, kInfold, trayAngle);
      tb = {v, -v};
      ta = {-v, v};
      tin = {-v, v};
      if (group->cornerClass == 3) tc = {-v, v};
    } else if (group->qFlapOutside != 0) {
      // An outside flap reads the table from the far side: a tray angle of 135 degrees looks up 45
      // and gives 0.2. The other folds get zero twist.
      const float v = lookUp(kGrid4, kRoleBGlued, 180.0f - trayAngle);
      tb = {v, -v};
    } else {
      const float vb = lookUp(kGrid4, kRoleBGlued, trayAngle);
      const float vc = lookUp(kGrid4, kRoleCGlued, trayAngle);
      const float va = lookUp(kGrid4, kRoleAGlued, trayAngle);
      tb = {vb, -vb};
      tc = {-vc, vc};
      ta = {-va, va};
    }
    if (!source) {
      setTwist(b, tb);
      setTwist(c, tc);
      setTwist(a, ta);
      setTwist(in, tin);
    }
    if (a) reference = a->angle;
  }

  // The twists above are already stored by now, so false here still leaves the folds changed when
  // no source was given.
  if (!entry.bendFaces[0]) return false;
  if (source) reference = angle;

  const float depth = lookUp(kGridBend, kBendDepth, trayAngle);
  // With tray and reference angles of 45 degrees the depth is 30.5. A trayBendAngle of 10 takes
  // off about 15.2, which leaves a first curve angle of 164.7 degrees; one of 40 takes off more
  // than the depth, and the clamp leaves the face flat.
  const float reduced = std::max(depth - 2.15f * std::sin(reference) * entry.trayBendAngle, 0.0f);
  const float ratio = depth > 1e-5f ? reduced / depth : 0.0f;
  const float curve = kPi - reduced * kDegree;
  const float second = kPi - lookUp(kGridBend, kBendSecond, trayAngle) * ratio * kDegree;

  SceneDesign* master = design->masterDesign;
  const bool isCopy = master && master != design;
  bool changed = false;
  for (int32_t i = 0; i < corners; ++i) {
    Face* face = entry.bendFaces[i];
    // A copy's entry may hold a face that has index 0 in this design. The face is then matched
    // from the master's same closure and corner and stored back, as null if the master has none.
    if (getFaceIndex(design, face) == 0 && isCopy) {
      const FiveFoldClosureData* own = master->fiveFoldClosure;
      const Face* masterFace =
          own && closureIndex < own->qnclosure ? own->closures[closureIndex].bendFaces[i] : nullptr;
      face = masterFace ? findNearestSection(masterFace, design->faces) : nullptr;
      entry.bendFaces[i] = face;
    }
    if (!face) continue;
    CurveParams* params = source ? source : face->curveParams;
    if (!params) continue;
    if (std::fabs(params->part1Angle - curve) > kCurveChange) changed = true;
    params->part1Angle = curve;
    params->part2Angle = second;
    applyFoldOverFold(workspace, design, &entry, i);
  }
  // A source record skips the refresh and the display, though applyFoldOverFold has still run on
  // the design's own folds.
  if (source) return true;

  refreshCurvedFaces(workspace, design);
  if (changed) {
    engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
    if (!scene) invalidateDesignDisplay(workspace, design);
    for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
      if (d == design || sharesMaster(d, design)) invalidateDesignDisplay(workspace, d);
  }
  return true;
}

// folds[0] leads and folds[2] copies its angle. While the leader is bent more than one degree from
// flat, folds[1] and folds[3] are set flat unless they are already within a degree of it.
void applyFoldOverFold(engine::EngineContext* workspace, SceneDesign* design, FiveFoldClosure* closure,
                       int32_t corner) {
  if (!closure || corner < 0 || corner >= kClosureCorners) return;
  const FoldCorner& over = closure->foldOverFold[corner];
  Fold* f0 = over.folds[0];
  if (!f0) return;
  Fold* f1 = over.folds[1];
  Fold* f2 = over.folds[2];
  Fold* f3 = over.folds[3];
  if (f2) setFoldAngle(workspace, design, f2, f0->angle, false);
  if (f1) f1->broken = 0;
  if (f3) f3->broken = 0;
  if (std::fabs(f0->angle) < kNearlyFlat) {
    for (Fold* f : {f1, f3})
      if (f && std::fabs(f->angle) < kNearlyFlat) setFoldAngle(workspace, design, f, kPi, false);
  }
}

void scaleBendFaceCurve(engine::EngineContext* workspace, SceneDesign* design, const CurveParams* source,
                        float x, float y, Face* face) {
  if (!face || !face->curveParams) return;
  const Scene3D* scene = sceneOf(workspace);
  const bool recording = scene && (scene->undoRecordingMode == 1 || scene->undoRecordingMode == 2);
  StateSnapshot* step = recording ? currentUndoStep(workspace) : nullptr;

  float first = kPi;
  float second = kPi;
  if (source) {
    const float p = source->part1Angle;
    const float q = source->part2Angle;
    first = kPi - (kPi - p) * x;
    second = y > x ? kPi - (kPi - p) * y : kPi - (kPi - q) * y;
  }
  // A negative factor can carry the angle past pi; pi + 0.3 is wrapped to 0.3 - pi.
  if (first > kPi) first -= 2.0f * kPi;
  if (second > kPi) second -= 2.0f * kPi;

  CurveParams& params = *face->curveParams;
  // Recorded before the new angles are written, so that the undo step holds the old ones.
  if (step && (std::fabs(params.part1Angle - first) > kRecordChange ||
               std::fabs(params.part2Angle - second) > kRecordChange))
    recordFaceState(step, design, face);
  params.part3Angle = source ? source->part3Angle : kPi;
  if (source) face->placed = 1;
  params.part1Angle = first;
  params.part2Angle = second;
}

}  // namespace fold
