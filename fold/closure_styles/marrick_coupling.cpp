// The four folds of a Marrick bottom moving together: the rule the solvers
// apply to each fold of the closure they set, and the flags that follow the
// closure's square loop and the roll of panel B.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "fold/board/board_look.h"
#include "fold/closure_styles/face_state_recording.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/closure_styles/tray_bends.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwelveDegrees = 0.20943949f;
constexpr float kFlutedHigh = 1.6571898f;  // 94.95 degrees
constexpr float kSolidHigh = 1.7444563f;   // 99.95 degrees
constexpr float kRangeLow = 0.6108652f;    // 35 degrees
constexpr float kRangeHigh = 1.6231562f;   // 93 degrees
// 1.5 degrees: a fold of the kind-2 group from 88.5 to 91.5 degrees still counts as square.
constexpr float kSquareBand = 0.0261799358f;

bool recording(const engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  return scene && (scene->undoRecordingMode == 1 || scene->undoRecordingMode == 2);
}

// The result of getBoardKind is ignored and the kind starts as solid, so the lower limit applies
// only when the kind comes back as fluted.
float highLimit(const SceneDesign* design) {
  int32_t kind = kBoardSolid;
  (void)getBoardKind(design, &kind);
  return kind == kBoardFluted ? kFlutedHigh : kSolidHigh;
}

// The angle is also written straight into the fold, so later reads in the same pass see exactly
// this value.
void setAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle) {
  if (!fold) return;
  setFoldAngle(workspace, design, fold, angle, false);
  fold->angle = angle;
}

// Straightens a curve by setting its part angles to pi. The state is recorded first, and only when
// part 1 or 2 is off by more than 0.001, so flattening a flat face again adds no undo entry.
void flatten(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!face || !face->curveParams) return;
  CurveParams& p = *face->curveParams;
  if (recording(workspace) &&
      (std::fabs(p.part1Angle - kPi) > 0.001f || std::fabs(p.part2Angle - kPi) > 0.001f))
    recordFaceState(currentUndoStep(workspace), design, face);
  p.part1Angle = kPi;
  p.part2Angle = kPi;
  p.part3Angle = kPi;
}

// Position of the fold among the entry's four slots, or -1; if it occurs twice the last slot wins.
int32_t lastIndexOf(const GroupEntry* context, const Fold* fold) {
  int32_t e = -1;
  for (int32_t i = 0; i < 4; ++i)
    if (context->slots[static_cast<size_t>(i)] && context->slots[static_cast<size_t>(i)]->fold == fold) e = i;
  return e;
}

// Group fold j goes to position (r + j) % 4, because the solve entry may start its loop at another
// fold than the group does. With r = 1, fold 3 lands in values[0]; a missing fold gives 0.
void writeValues(const FoldGroup* group, int32_t r, float* values) {
  for (int32_t j = 0; j < 4; ++j) {
    const Fold* f = group->folds[static_cast<size_t>(j)];
    values[(r + j) % 4] = f ? f->angle : 0.0f;
  }
}

}  // namespace

// x is panel A's travel from 90 degrees. Opening outward is linear (0.1 gives 0.16); inward
// follows the linkage: with L2 = 40, L3 = 100 and x = -0.1 the result is about -0.064. Both
// branches give 0 at x = 0, so B moves without a jump there.
float marrickCoupledAngle(const MarrickClosure& record, float x) {
  if (x >= 0.0f) return 1.6f * x;
  return -0.97f * std::atan(std::sin(-x) * record.L2 / (record.L3 - std::cos(x) * record.L2));
}

bool coupleMarrickFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                        const GroupEntry* context, float* values) {
  bool written = false;
  return coupleMarrickFolds(workspace, design, fold, context, values, &written);
}

// Takes the angle requested for N, decides whether the panels are still coupled, derives A's angle
// from whichever fold is moving, then sets the other folds, the curves and the layer offsets from
// it. False means that the rule was not applied, though with a context N's angle and `values` may
// already have been written.
bool coupleMarrickFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* N,
                        const GroupEntry* context, float* values, bool* written) {
  *written = false;
  MarrickClosure* r = marrickClosureOf(design);
  if (!r || !N) return false;
  float u = N->angle;
  int32_t rot = 0;
  const FoldGroup* group = context ? context->group : nullptr;
  if (context) {
    if (!group || group->kind != kMarrickGroupKind) return false;
    const int32_t e = lastIndexOf(context, N);
    int32_t k = -1;
    for (int32_t j = 0; j < 4; ++j)
      if (group->folds[static_cast<size_t>(j)] == N) k = j;
    if (e < 0 || k < 0) return false;
    // With a context the requested angle comes from the solve entry, not from the fold, which
    // still holds its old one.
    u = context->slots[static_cast<size_t>(e)]->angle;
    if (recording(workspace)) setFoldAngle(workspace, design, N, u, false);
    N->angle = u;
    // Offset between the group's order and the entry's. With N at slot 0 and group position 3, rot
    // is 1, so writeValues puts N's angle back at slot 0.
    rot = (e - k + 4) % 4;
    if (values) writeValues(group, rot, values), *written = true;
    // An inactive closure stops here, after `values` has been filled with the current angles.
    // Without a context the active flag is not consulted.
    if (!r->active) return false;
  }

  // Kept from before the call, so that a coupling dropped anywhere below can be noticed and the
  // panels squared up.
  const bool s0 = r->coupled != 0;
  const float V = kHalfPi - r->baseV;
  const float H = highLimit(design);
  const float J = kHalfPi - r->limitC - 0.24434607f;
  if (!r->foldA) r->foldA = marrickPanelFold(design, r->indexA);
  if (!r->foldB) r->foldB = marrickPanelFold(design, r->indexB);
  Fold* A = r->foldA;
  Fold* B = r->foldB;
  Fold* E = marrickPanelFold(design, r->indexE);
  Fold* F = marrickPanelFold(design, r->indexF);
  Face* Q = marrickPanelFace(design, r->indexB);
  const auto within = [](const Fold* f) { return f && f->angle > kRangeLow && f->angle < kRangeHigh; };
  // Tests the angles as they stand before the rule moves the other folds.
  const bool inRange = within(E) && within(F) && within(A);
  bool rollMark = inRange;
  bool roll = false;
  float g = 1.0f, m = 1.0f, l = 1.0f, h = 1.0f;
  float a = A ? A->angle : kHalfPi;

  // A below J has swung too far in for B to follow, which ends the coupling.
  if (N == A) {
    if (u < J) r->coupled = 0;
    roll = r->coupled != 0;
    rollMark = r->coupled != 0 || inRange;
    a = u;
  } else if (N == B) {
    if (u <= V - kTwelveDegrees || u > H) {
      r->coupled = 0;
    } else if (inRange && !r->coupled) {
      if (u >= V) {
        // Fades the roll out as B nears 90 degrees: with baseV = 0.24 and B 0.05 short of 90
        // degrees, t is 0.5, so g = 0.5 and m = -0.45. At 90 degrees and beyond, t is 0.
        const float t = std::clamp((kHalfPi - u) * 2.4f / (kHalfPi - V), 0.0f, 1.0f);
        g = t;
        m = -0.9f * t;
        roll = true;
      } else if (A && A->angle < kHalfPi - 0.6f * r->baseV) {
        // Coupling starts again only once A has also moved in by more than 0.6 of baseV.
        r->coupled = 1;
        roll = true;
      }
    }
    if (!r->coupled) {
      if (u / 0.01745329f <= 90.1f && r->L2 != 0.0f) {
        const float s = std::sin(kHalfPi - u - g * r->bOffset);
        // Uncoupled, B pushes A ahead of it by the height of its edge plus one caliper. With L1 =
        // 50, L2 = 40, caliper 0.5, no bOffset and B at 90 degrees, w is 0.0125 and A leans in by
        // 0.0133. The clamp keeps asin within its domain.
        const float w = std::asin(std::clamp((s * r->L1 + design->caliper) / r->L2, -1.0f, 1.0f));
        if (rollMark && 1.062f * w < r->limitC + 0.08726645f) {
          setAngle(workspace, design, A, kHalfPi - 1.062f * w);
          const float side = kHalfPi - (1.0f - 0.5f * 1.062f * w) * r->factor * 1.062f * w;
          setAngle(workspace, design, E, side);
          setAngle(workspace, design, F, side);
        }
      }
    } else {
      roll = true;
      rollMark = true;
      const float d = u - (r->bOffset + kHalfPi);
      // Finds the travel of A that gives B's travel d. The outward side inverts directly (d = 0.16
      // gives 0.1); the inward side has no such simple inverse and is iterated.
      if (d >= 0.0f) {
        a = d / 1.6f + kHalfPi;
      } else {
        // Secant steps on c(x) = d from 0 and 1.5 d, at most ten.
        float x0 = 0.0f, x1 = 1.5f * d;
        float c0 = marrickCoupledAngle(*r, x0), c1 = marrickCoupledAngle(*r, x1);
        for (int32_t n = 0; std::fabs(c1 - c0) >= 1e-5f && n < 10; ++n) {
          const float x = x0 + (d - c0) * (x1 - x0) / (c1 - c0);
          const float cx = marrickCoupledAngle(*r, x);
          // The older point farther from the new value is replaced, so the pair closes in on d.
          // The loop test also keeps the divisor c1 - c0 away from zero.
          if (std::fabs(cx - c0) < std::fabs(cx - c1))
            x1 = x, c1 = cx;
          else
            x0 = x, c0 = cx;
        }
        a = x0 + kHalfPi;
      }
    }
  } else if (N == E || N == F) {
    // E or F drives A only while coupled. Otherwise no other fold is moved and, with roll still
    // false, the faces are flattened further down.
    if (r->coupled) {
      roll = true;
      a = (u - (r->efOffsetAngle + kHalfPi)) / (r->factor * 0.93f) + kHalfPi;
      rollMark = true;
    } else {
      rollMark = inRange;
    }
  } else {
    return false;
  }

  l = h = m;
  bool placed = false;
  if (r->coupled) {
    float x = a - kHalfPi;
    const float b = r->bOffset + kHalfPi + marrickCoupledAngle(*r, x);
    // The curve factors grow or shrink with outward travel: x = 0.1 gives h = 0.5, m = 1.45, l =
    // 1.69 and g = 0.94. The 0.93 comes after b is computed, so it reduces only the side panels'
    // travel.
    if (x >= 0.0f) {
      h = 1.0f - 5.0f * x;
      m = 1.0f + 4.5f * x;
      l = 1.04f + 6.5f * x;
      g = 1.0f - 0.6f * x;
      x *= 0.93f;
    }
    // All four folds are set together or none is; an angle of A or B outside its limits ends the
    // coupling instead.
    if (b > V - kTwelveDegrees && b <= H && a >= J) {
      const float c = marrickCoupledAngle(*r, x);
      // Stays at 1 until B's travel c exceeds about 0.224, then damps the side panels.
      const float f = std::min(1.1f - 2.0f * c * c, 1.0f);
      setAngle(workspace, design, A, a);
      setAngle(workspace, design, B, b);
      const float side = f * x * r->factor + r->efBase + kHalfPi;
      setAngle(workspace, design, E, side);
      setAngle(workspace, design, F, side);
      roll = true;
      placed = true;
    } else {
      r->coupled = 0;
    }
  }
  // The coupling ended in this call: E and F go square and A to 89 degrees, unless A is the fold
  // being set, which keeps its requested angle.
  if (!placed && s0) {
    setAngle(workspace, design, A, N == A ? a : 1.5533428f);
    setAngle(workspace, design, E, kHalfPi);
    setAngle(workspace, design, F, kHalfPi);
    roll = false;
  }
  // Replaces the values written earlier, now that the other folds have their final angles.
  if (context && values) writeValues(group, rot, values), *written = true;

  Face* p1 = r->bends[kBendP1].face;
  Face* p2 = r->bends[kBendP2].face;
  Face* p3 = r->bends[kBendP3].face;
  Face* p4 = r->bends[kBendP4].face;
  if (roll) {
    scaleBendFaceCurve(workspace, design, &r->template1, g, g, p1);
    scaleBendFaceCurve(workspace, design, &r->template1, g, g, p2);
    scaleBendFaceCurve(workspace, design, &r->template2, l, l, Q);
    scaleBendFaceCurve(workspace, design, &r->template3, h, m, p4);
    scaleBendFaceCurve(workspace, design, &r->template3, h, m, p3);
  } else {
    for (Face* face : {p1, p2, Q, p4, p3}) flatten(workspace, design, face);
  }
  // A and B get opposite layer offsets, the same ones erectMarrickClosure gives them. rollMark can
  // hold while roll does not, so the offsets may stay on flat faces.
  if (A) A->layerOffset = rollMark ? -0.5f : 0.0f, A->layerDepth = rollMark ? 0.5f : -0.0f;
  if (B) B->layerOffset = rollMark ? 0.5f : 0.0f, B->layerDepth = rollMark ? -0.5f : -0.0f;
  for (Fold* f : {E, F})
    if (f) f->layerOffset = 0.0f, f->layerDepth = -0.0f;

  refreshCurvedFaces(workspace, design);
  const Scene3D* scene = sceneOf(workspace);
  // Every design sharing the master shows the same fold state, so each one's display is dropped.
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    if (d->masterDesign == design->masterDesign) invalidateDesignDisplay(workspace, d);
  return true;
}

// A missing fold counts as not square. Without a kind-2 group the flag keeps its previous value,
// and with several the last one decides.
void updateMarrickActive(engine::EngineContext*, SceneDesign* design) {
  MarrickClosure* r = design && design->closureData ? design->closureData->marrickClosure : nullptr;
  if (!r) return;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != kSquareLoopGroupKind) continue;
    bool square = true;
    for (size_t j = 0; j < 4; ++j) {
      const Fold* f = g->folds[j];
      if (!f || std::fabs(f->angle - kHalfPi) > kSquareBand) square = false;
    }
    r->active = square ? 1 : 0;
  }
}

// Works the coupled flag out again from the folds and curves as they stand. An inactive closure is
// never coupled; if a needed fold or face is missing the flag is left alone.
void updateMarrickState(engine::EngineContext* workspace, SceneDesign* design) {
  MarrickClosure* r = design && design->closureData ? design->closureData->marrickClosure : nullptr;
  if (!r) return;
  updateMarrickActive(workspace, design);
  if (!r->active) {
    r->coupled = 0;
    return;
  }
  if (!r->foldA) r->foldA = marrickPanelFold(design, r->indexA);
  if (!r->foldB) r->foldB = marrickPanelFold(design, r->indexB);
  const Face* Q = marrickPanelFace(design, r->indexB);
  if (!r->foldA || !r->foldB || !Q) return;
  float q = 0.0f;
  if (Q->curveParams) {
    const float c = Q->curveParams->part1Angle;
    // Measures how far part 1 is from straight, for either sign of the angle: 3.0 gives about 0.14
    // and -3.0 about -0.14. A face without curve parameters leaves q at 0 and so counts as not
    // rolled.
    q = c > 0.0f ? kPi - c : -kPi - c;
  }
  const float v = r->foldB->angle;
  r->coupled = v > kHalfPi - r->baseV - kTwelveDegrees && q > 0.0034906581f && v < highLimit(design) ? 1 : 0;
}

void checkMarrickErect(engine::EngineContext* workspace, SceneDesign* design) {
  ClosureData* cd = design ? design->closureData : nullptr;
  if (!cd) return;
  bool kind2 = false, kind15 = false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind == kSquareLoopGroupKind) kind2 = true;
    if (g->kind == kMarrickGroupKind) kind15 = true;
  }
  cd->hasKind2Group = kind2 ? 1 : 0;
  // Erects only when the square loop stands but the kind-15 group does not exist yet. The null
  // step means that no undo states are recorded and no refresh is run.
  if (kind2 && cd->marrickClosure && cd->marrickClosure->active && !kind15)
    (void)erectMarrickClosure(workspace, design, nullptr, nullptr, 1);
}

}  // namespace fold
