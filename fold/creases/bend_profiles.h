#pragma once
// The cross-section of the board at a fold: the edge offsets of a flat fold
// (how far the fold's edge lines stand off the fold line) and the bend
// profile of a fold at a given angle (twelve points across the board and
// their unit normals, in design units, the fold line at x = 0 and the
// board's middle plane at y = 0).
//
// Both read the design's board (fluted, thin or thick solid board, caliper
// taken as at least 0.2) and the fold's preset angle; bendProfile also the
// design's inner offset and side flag (boardSide) and the scene's drawing
// switches. Profiles are taken from the fold-edge profile tables
// (fold/board/fold_edge_profiles) or, for a preset fold, from the crease
// edge profile (fold/scene/scene_lookups).
//
// Partial cuts (line types 4, 9 and 103) and the flat folds of thick solid
// board take the partial-cut section, special creases (206, 101) the bend
// section and torn-liner folds (108, 109) the torn-liner section of
// fold/creases/fold_profiles. Thick solid board's bends other than special
// creases take their section from the design's own edge geometry, which the
// folded model does not hold: bendProfile then answers false and leaves
// the output untouched.
#include <array>
#include <cstdint>

#include "fold/scene/scene_lookups.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

inline constexpr int kEdgeOffsetCount = 6;
using EdgeOffsets = std::array<float, kEdgeOffsetCount>;
// Twelve points, then their twelve unit normals.
using BendProfile = CreaseProfile;

// A fold counts as preset when its preset angle exceeds this in magnitude.
inline constexpr float kPresetAngleMinimum = 1e-5f;
// The scene's drawing flag that draws bends with their inner offset reduced
// by 0.4 x caliper (never below 0).
inline constexpr int16_t kDrawTightBends = 0x4;
// The scene's display mode that draws bends with their outer lip closed
// half way (points 0 and 11 meet in the middle).
inline constexpr int16_t kDisplayHalfLips = 1;

// The six distances of the fold's edge lines from the fold line for a flat
// fold of the line type (the sixth is the deepest). A preset fold: the
// crease edge profile for the caliper and the preset angle (flat-topped for
// a fold that lacks a face), its x values negated from point 11 back to
// point 6; partial cuts, special creases and torn liners: x of points 0 to 5
// of their section (folded flat), negated; others: the flat row of the
// design's profile table, x of points 0 to 5 scaled by -0.1 x caliper.
// False without a design or output.
[[nodiscard]] bool foldEdgeOffsets(engine::EngineContext* workspace, const SceneDesign* design, int16_t lineType,
                                   const Fold* fold, EdgeOffsets* out);

// The sixth edge offset of line type 2 (0 when there is none).
[[nodiscard]] float flatFoldOffset(engine::EngineContext* workspace, const SceneDesign* design,
                                   const Fold* fold = nullptr);
// The design's crease profile value: the half-width of its crease profile
// for line type 2 (the sixth edge offset without a fold).
[[nodiscard]] inline float getCreaseProfileValue(engine::EngineContext* workspace, const SceneDesign* design) {
  return flatFoldOffset(workspace, design);
}

// The bend profile of the fold at the angle (radians, pi flat) for the line
// type, seen from the face: torn liners and partial cuts (4, 9) from their
// sections at the angle. False (output untouched) when the section comes
// from the design's edge geometry (see above), or without a design or
// output.
[[nodiscard]] bool bendProfile(engine::EngineContext* workspace, const SceneDesign* design, const Fold* fold,
                               const Face* face, float angle, int16_t lineType, BendProfile* out);

}  // namespace fold
