#pragma once
// The placements that bring a moving snap candidate onto a fixed one: up to
// four alternatives, the smallest turn first, with the result code the snap
// tool turns into its message.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/mating/snap_candidate.h"
#include "fold/mating/snap_tool.h"  // kSnapFits, kSnapThicknessDiffers

namespace engine {
struct EngineContext;
}

namespace fold {

struct SnapState;

// Result codes of fitting two candidates.
inline constexpr int32_t kSnapKindsMismatch = 4;  // string 25016
inline constexpr int32_t kSnapWidthsDiffer = 5;   // string 25017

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

// The whole fit of two candidates: the kinds checked (kSnapKindsMismatch and
// nothing stored), the alternatives from the candidates' frames, then the
// measures. *count stays 0 when the kinds do not fit or a frame cannot be
// made (the code is then kSnapKindsMismatch: nothing can be placed).
int32_t fitSnapCandidates(const SnapCandidate& moving, const SnapCandidate& fixed,
                          std::array<engine::Frame3D, 4>* alternatives, int32_t* count, float* tabWidth,
                          float* slotWidth);

// ---- the snap tool's alignment ----

// Fits the pair of the record (the scene's snap state when null: with hover
// set the hover candidate stands in for the chosen one on its side) and
// stores the alternatives, index 0 and the two measures in it; unless
// hovering the first alternative moves the selected designs as one undo
// step. Returns a code above; 0 without a record.
int32_t computeSnapAlternatives(engine::EngineContext* workspace, SnapState* record, bool hover);
// The tool's next (+1) and previous (-1): undoes the shown placement and
// applies the neighbouring alternative to the moving designs. 1 when it
// changed the placement; 0 without a snap state, without highlighted
// designs or with fewer than two alternatives.
int32_t cycleSnapAlternative(engine::EngineContext* workspace, int32_t step);
// Ends the snap tool: frees the scene's snap state, sets the tool mode word
// to 0, clears the highlighted folds and temporary selections and tidies the
// undo list. Nothing without a snap state.
void endSnapTabSlot(engine::EngineContext* workspace);
// Recounts the candidates of the scene's snap state on selected and on
// unselected designs.
void countSnapCandidates(engine::EngineContext* workspace);

}  // namespace fold
