#pragma once
// The cross-section of a corrugated board as a picture of filled regions:
// one repeat of the flutes wide, the caliper high, its lower left corner at
// the origin. Every paper is drawn 1.6 times its thickness; the flutes take
// the height the papers leave. For each medium (from the bottom) the tree
// holds a band region "MR<n>" (the medium's colour, darker), the wavy paper
// "MW<n>" clipped to that band, and the liner under it "L<n>"; an extra
// layer above the third medium's liner is "LA", and the top liner the last
// "L<n>". Each region is a section of class 1000 + its colour number, filled
// (its fill setting 10), numbered 100, 200, 300 ... as made; its items are
// of line type 14 (print).
//
// Ownership: the tree is the caller's (engine::freeItemTree).
#include <cstdint>

namespace engine {
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SceneDesign;

// A paper thickness at or below the point tolerance is taken as
// kDefaultPaperThickness.
inline constexpr float kDefaultPaperThickness = 0.2f;
// How much thicker than its thickness a paper is drawn.
inline constexpr float kPaperDrawScale = 1.6f;
// The share of a quarter pitch above which a flute's quarter wave is a curve
// rather than an arc.
inline constexpr float kArcAmplitudeShare = 0.8f;

// Makes the design's board build-up complete: mediums are made when there
// are none (from the design's flute layers when it has them) or one lacks a
// flute height or pitch of at least 0.005 (two of 0.4 and 0.6 of the
// caliper for a two-letter flute name or more than one medium, else one as
// high as the caliper; valid mediums keep their heights); the liners then
// number the mediums + 1, every paper is as thick as the caliper x 0.37 /
// (2n + 1) / 1.6 (mediums 1.25 / 1.6 of that) in the board colour, every
// pitch is 2.5 x its flute height and the repeat width the first pitch (x 3
// with two mediums). A complete build-up (valid mediums, and a flute name
// only with liners and a repeat width above 0.005) is left as it is.
void completeBoardBuildUp(SceneDesign* design);

// The width of the cross-section picture: the multiple of the repeat width
// (1 to 10 times) in which every medium's pitch fits nearly a whole number
// of times.
float chooseRepeatWidth(const SceneDesign* design);

// The section tree of the board's cross-section (above); the chosen width is
// stored in the build-up's two image-width fields. Null without a caliper.
[[nodiscard]] engine::ItemTreeNode* buildFluteProfile(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
