// Fitting a moving snap candidate onto a fixed one.
#include "fold/mating/snap_alternatives.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/model/scene_design.h"

namespace fold {

using engine::Frame3D;

namespace {

bool isInterlocking(int32_t kind) {
  return kind == kSnapOutlineNotch || kind == kSnapMergedNotches;
}

// The turn of a rotation, 0 to pi.
float rotationAngle(const Frame3D& f) {
  const float trace = f.rotation[0][0] + f.rotation[1][1] + f.rotation[2][2];
  return std::acos(std::clamp((trace - 1.0f) / 2.0f, -1.0f, 1.0f));
}

bool sameRotation(const Frame3D& a, const Frame3D& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(a.rotation[i][j] - b.rotation[i][j]) > 1e-5f) return false;
  return true;
}

float thicknessOf(const SnapCandidate& c) {
  if (c.thickness > 0.1f) return c.thickness;
  return c.design ? c.design->caliper : 0.0f;
}

}  // namespace

bool snapTrialOrientations(int32_t movingKind, int32_t fixedKind, std::array<int, 4>* moving,
                           std::array<int, 4>* fixed) {
  if (movingKind >= kSnapHookOrHole) {
    if (!isSnapTabClass(fixedKind)) return false;
    *moving = {0, 1, 2, 3};
    *fixed = {0, 0, 0, 0};
  } else if (isInterlocking(movingKind)) {
    if (!isInterlocking(fixedKind)) return false;
    *moving = {0, 2, 1, 1};
    *fixed = {1, 1, 0, 2};
  } else {
    if (fixedKind < kSnapHookOrHole) return false;
    *moving = {0, 0, 0, 0};
    *fixed = {0, 1, 2, 3};
  }
  return true;
}

int32_t orderSnapAlternatives(int32_t movingKind, int32_t fixedKind, const std::array<Frame3D, 4>& moving,
                              const std::array<Frame3D, 4>& fixed, std::array<Frame3D, 4>* out) {
  std::array<Frame3D, 4> kept;
  std::array<float, 4> measure{};
  int32_t n = 0;
  Frame3D halfTurn;
  halfTurn.rotation = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
  for (int j = 0; j < 4; ++j) {
    Frame3D inverse, t;
    engine::invertTransform3D(moving[j], &inverse);
    if (isInterlocking(movingKind)) {
      Frame3D turned;
      engine::composeTransforms3D(inverse, halfTurn, &turned);
      engine::composeTransforms3D(turned, fixed[j], &t);
    } else {
      engine::composeTransforms3D(inverse, fixed[j], &t);
    }
    bool repeated = false;
    for (int k = 0; k < n && !repeated; ++k) repeated = sameRotation(kept[k], t);
    if (repeated) continue;
    kept[n] = t;
    measure[n] = std::fabs(rotationAngle(t));
    ++n;
  }
  int best = 0;
  float smallest = 1e10f;
  for (int k = 0; k < n; ++k)
    if (measure[k] < smallest) {
      smallest = measure[k];
      best = k;
    }
  for (int k = 0; k < n; ++k) (*out)[k] = kept[(best + k) % n];
  if ((fixedKind == kSnapHookOrHole || fixedKind == kSnapFoldTab) && n == 4) {
    (*out)[1] = kept[(best + 2) % 4];
    (*out)[2] = kept[(best + 1) % 4];
  }
  return n;
}

int32_t snapFitMeasures(const SnapCandidate& moving, const SnapCandidate& fixed, float* tabWidth,
                        float* slotWidth) {
  if (isInterlocking(moving.kind)) {
    const float tm = thicknessOf(moving), wm = moving.width;
    const float tf = thicknessOf(fixed), wf = fixed.width;
    if (std::fabs(tm - wf) > 1.0f && std::fabs(tf - wm) < std::fabs(tm - wf)) {
      *tabWidth = tm;
      *slotWidth = wf;
      return kSnapThicknessDiffers;
    }
    *tabWidth = tf;
    *slotWidth = wm;
    return std::fabs(tf - wm) > 1.0f ? kSnapThicknessDiffers : kSnapFits;
  }
  const bool slotMoves = moving.kind >= kSnapHookOrHole && isSnapTabClass(fixed.kind);
  *tabWidth = slotMoves ? fixed.width : moving.width;
  *slotWidth = slotMoves ? moving.width : fixed.width;
  return std::fabs(moving.width - fixed.width) > 4.0f ? kSnapWidthsDiffer : kSnapFits;
}

}  // namespace fold
