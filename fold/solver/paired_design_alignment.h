#pragma once
#include "engine/base/tolerances.h"
// A tube whose four folds are held by a mate to another design (or to a
// panel of its own design) is closed by turning its folds until the mate's
// anchor meets its partner's: the gap between the two anchors is split along
// the motions of two folds of the ring and both are turned to close it, the
// third fold taking out the twist between the two surfaces, each step
// applied to the folds with the faces placed again and the joined design
// moved onto its mate.
//
// The corners are the tube's ring from its driving fold: each with its fold,
// design, the fold-linked mate of its slot (or null) and its corner angle,
// the angle it stands at in the quadrilateral (a fold of a mirrored pair
// there with its doubled angle; fold/solver/paired_fold_solver).
#include <array>
#include <cstdint>
#include <span>

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;
struct Mate;
struct SceneDesign;

struct PairedCorner {
  Fold* fold = nullptr;
  SceneDesign* design = nullptr;
  Mate* mate = nullptr;
  float angle = 0.0f;  // radians, as the quadrilateral has it
};

// The gap below which the anchors meet, and the best gap that still counts
// as closed.
inline constexpr float kPairedGapClosed = engine::kPointTolerance;
inline constexpr float kPairedGapLimit = 6.0f;

// Every corner's fold takes the corner's angle (back from the
// quadrilateral), and is marked; the faces of the designs are placed again
// across their folds, and the reference mate (when given) brings its partner
// design onto it.
void applyPairedAngles(engine::EngineContext* workspace, const std::array<PairedCorner, 4>& corners,
                       std::span<SceneDesign* const> designs, Mate* reference);

// Turns the corners' angles until the last corner's mate meets its partner
// (at most two passes of 21 steps; the second turns the other way). True
// with the corners holding the best angles when the gap closed below
// kPairedGapLimit; otherwise the angles are put back and false. The angles
// are applied once more at the end either way. False at once without a
// corner mate with a partner.
bool alignPairedDesigns(engine::EngineContext* workspace, std::array<PairedCorner, 4>* corners,
                        std::span<SceneDesign* const> designs);

}  // namespace fold
