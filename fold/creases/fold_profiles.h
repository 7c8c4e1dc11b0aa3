#pragma once
// The cross-section generators of a fold edge on a board with thickness:
// a rounded bend, a crease with its groove and bead, a partial cut and a
// fold whose board liner is torn. Each fills one FoldProfile completely.
//
// The profile lies in the plane across the fold: x runs across it (0 the
// fold line, negative on the face's side), y through the board (+caliper/2
// the top surface). P0..P5 run along the top side from the fold line out to
// the flat surface, P6..P11 along the bottom side from the flat surface back
// to the fold line; P5 and P6 always sit on the two flat surfaces at one x.
// Lengths are design units, angles radians; a negative angle gives the
// mirror of the profile for its absolute value.
#include <cstdint>

#include "fold/scene/scene_lookups.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Twelve points, then their twelve unit normals (normal i belongs to point i).
using FoldProfile = CreaseProfile;

// The scene's display-mode bit that lets the bend's lips stand out past the
// board's surfaces.
inline constexpr int16_t kDisplayBendLips = 0x2;

// The rounded bend of line types 206 and 101 at the angle, on a board of
// the caliper. The crease half-width is the design's crease profile value
// when a fold with its crease-width flag is given, else 0.75 x caliper.
void makeBendProfile(engine::EngineContext* workspace, const SceneDesign* design, const Face* face, const Fold* fold,
                     float angle, float caliper, FoldProfile* out);
// The crease with its top groove and bottom bead (edge code 103 on a fold
// with the crease-width flag).
void makeCreaseBeadProfile(const SceneDesign* design, const Face* face, const Fold* fold, float angle, float caliper,
                           FoldProfile* out);
// The partial cut of line types 4 and 9 (depth at most half a millimetre),
// or of code 103 (depth growing with the caliper). The caliper is the
// design's, taken as at least 0.2; the face and fold are not read.
void makePartialCutProfile(const SceneDesign* design, const Face* face, const Fold* fold, int16_t lineType,
                           FoldProfile* out);
// The fold with a torn liner (line types 108 and 109, one per board side):
// its band is caliper x pi/2 / (1 - ratio) wide, ratio the fold's inner
// radius ratio (0 without a fold).
void makeTornLinerProfile(const SceneDesign* design, const Face* face, const Fold* fold, float angle, float caliper,
                          FoldProfile* out);
// Turns the profile over: P0..P5 swap with P11..P6 pairwise (and their
// normals), the y of every point and normal negated.
void mirrorFoldProfile(FoldProfile* profile);
// The crease width for the design's caliper: 0.2667 below 0.35, 0.5334
// above 7.5, else 0.3556 (0.3556 without a design).
[[nodiscard]] float creaseWidthForCaliper(const SceneDesign* design);

}  // namespace fold
