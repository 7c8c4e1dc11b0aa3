#pragma once
// Folds that meet four at one vertex of a flat design: the sector table of
// the vertex (the plane angles between consecutive fold lines) and the
// spherical solution of the other three fold angles from one known angle.
//
// The fold lines are points on the unit sphere round the vertex and the
// panels the arcs between them; a fold angle is the interior angle of that
// spherical polygon at its fold, pi flat. Sector k lies between fold k and
// fold k + 1 (the last between the last fold and the first).
#include <array>
#include <cstdint>
#include <span>

#include "engine/base/point2d.h"
#include "fold/placement/solver_closure_hooks.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;
struct FoldGroup;
struct GroupEntry;

// The fixed sectors of a synthetic vertex of tied folds: 45, 45, 90, 90
// degrees.
inline constexpr int32_t kSyntheticVertexKind = 16;

// Fills sines[k] and cosines[k] of the sector between fold (start + k) and
// fold (start + k + 1) of the n folds (taken round modulo n), each fold's
// line running away from the vertex (its far end is the one the vertex is
// not nearer to). Kind 9 rounds a cosine below 0.009 in magnitude to a right
// angle. When the signed sectors add up negative, every sine is negated so
// that the sectors run counter-clockwise: true then.
bool vertexSectorAngles(int32_t kind, std::span<Fold* const> folds, engine::Point2D vertex, int32_t start,
                        std::span<float> sines, std::span<float> cosines);

// With the sines and cosines of the four sectors and the known angle r =
// angles[0] of fold 0, writes the angles of folds 1 to 3: of the four sign
// branches the one nearest to folds 1 and 3 flat and fold 2 at r. 0 (angles
// 1 to 3 left at pi, r, pi) when a cosine falls outside its tolerance, when
// r is within 0.001 of a sine of 0 (flat or folded right over), or when the
// vertex is degenerate with unequal sides; else 1.
int32_t solveFourFoldFromOne(std::span<const float, 4> sines, std::span<const float, 4> cosines,
                             std::span<float, 4> angles);

// How far the fold angles (one per fold, radians) at the group's vertex
// are from closing: the direction of fold `start` turned about each
// following fold's line (in the flat design) by its angle, and the distance
// (0 .. 2) from where it began. 0 for a flat vertex.
float vertexClosureError(const FoldGroup& group, std::span<Fold* const> folds, int32_t start,
                         std::span<const float> angles);

// The unknown slots of a four-fold vertex group (kinds 6 to 9, 11 and 16)
// from its known ones, written into out (absolute slots): from one driver
// the sign branch nearest to the group's last solution that closes, steered
// by the closure penalties; from two neighbouring drivers the two others,
// refined until the vertex closes. 0 when no solution exists (a cosine out
// of its tolerance, a degenerate diagonal with unequal sides), else 1.
int32_t solveFourFoldVertex(engine::EngineContext* workspace, GroupEntry* entry, SolveOutput* out);

// The lock-tab rule: with the driver slot k (0 to 3) and the four angles r,
// writes [tilt + a, t, tilt + b, third] into result (r[1] or r[3] may be
// limited in place).
void lockTabAnglesStep(float a, float b, int32_t k, std::array<float, 4>* r, std::array<float, 4>* result);
// The rule with its refinement passes; the result is the four group angles.
void lockTabAngles(const LockTabParameters& params, int32_t k, std::array<float, 4>* r,
                   std::array<float, 4>* result);

// Improves five angles of a five-fold vertex by coordinate steps at
// positions i and j (at most 9 passes) while the closure error from
// positions 1 and 0 exceeds 0.001; the angles are written back only when
// the error fell.
void refineGroupAngles(const FoldGroup& group, std::span<Fold* const> folds, std::span<float, 5> angles,
                       int32_t i, int32_t j);

// The one selected fold of a four-fold group (kinds 6, 7, 8, 11) set to
// the angle: solved at once when the angle is at least half a degree from
// 0 and from pi, else by bisection from the fold's angle towards the
// requested one, the nearest solvable angle ending in the target and in
// *angle. The solver's result; 0 for other kinds or a fold not in the entry.
int32_t prepareSingleFoldGroup(engine::EngineContext* workspace, GroupEntry* entry, Fold* fold, float* angle,
                               SolveOutput* out);

}  // namespace fold
