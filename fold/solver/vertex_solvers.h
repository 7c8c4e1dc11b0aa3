#pragma once
// Folds that meet four at one vertex of a flat design: the sector table of
// the vertex (the plane angles between consecutive fold lines) and the
// spherical solution of the other three fold angles from one known angle.
//
// The fold lines are points on the unit sphere round the vertex and the
// panels the arcs between them; a fold angle is the interior angle of that
// spherical polygon at its fold, pi flat. Sector k lies between fold k and
// fold k + 1 (the last between the last fold and the first).
#include <cstdint>
#include <span>

#include "engine/base/point2d.h"

namespace fold {

struct Fold;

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

}  // namespace fold
