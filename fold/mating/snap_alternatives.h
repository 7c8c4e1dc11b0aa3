#pragma once
// The placements that bring a moving snap candidate onto a fixed one: up to
// four alternatives, the smallest turn first, with the result code the snap
// tool turns into its message.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/mating/snap_candidate.h"

namespace fold {

// Result codes of fitting two candidates.
inline constexpr int32_t kSnapFits = 2;
inline constexpr int32_t kSnapKindsMismatch = 4;     // string 25016
inline constexpr int32_t kSnapWidthsDiffer = 5;      // string 25017
inline constexpr int32_t kSnapThicknessDiffers = 7;  // string 25230

// The orientations of the four trials for a moving and a fixed kind; false
// when the kinds cannot be fitted together.
bool snapTrialOrientations(int32_t movingKind, int32_t fixedKind, std::array<int, 4>* moving,
                           std::array<int, 4>* fixed);

// From the frames of the four trials (moving[j] and fixed[j] in the trial's
// orientations): each placement is the inverse of the moving frame followed
// by the fixed one (with a half turn about the local z axis between them for
// interlocking slots). Placements with the same rotation as one kept already
// are dropped; the rest are stored in cyclic order from the one with the
// smallest turn, and for a fixed kind 4 or 5 with four kept the half turn of
// the first comes second. Returns the number stored (1 to 4).
int32_t orderSnapAlternatives(int32_t movingKind, int32_t fixedKind,
                              const std::array<engine::Frame3D, 4>& moving,
                              const std::array<engine::Frame3D, 4>& fixed,
                              std::array<engine::Frame3D, 4>* out);

// The width and thickness check of a pair that can be fitted: kSnapFits,
// kSnapWidthsDiffer or kSnapThicknessDiffers, with the two measures shown
// (the tab's width first; for interlocking slots a thickness and the width it
// is compared with).
int32_t snapFitMeasures(const SnapCandidate& moving, const SnapCandidate& fixed, float* tabWidth,
                        float* slotWidth);

}  // namespace fold
