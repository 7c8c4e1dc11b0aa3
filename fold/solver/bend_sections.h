#pragma once
// The 2D directions of a bend section: the unit direction of each piece of
// a bend end's row of points, and the two side directions of each point
// (its ribs as seen from the fold's first and second face) that the bend
// geometry walks with (fold/solver/bend_geometry). A hinge bend (fold kind
// 9) rolls square to its fold line: every point takes the fold line's
// perpendicular on the first side and its opposite on the second.
//
// Works on the caller's arrays only; nothing is allocated or kept.
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {

struct BendPoint;
struct Fold;

// The most pieces a bend section may hold; more is a fold fault.
inline constexpr int32_t kMaxBendSectionPieces = 139;
// The kind of a hinge fold whose bend rolls square to its line.
inline constexpr int16_t kSquareHingeKind = 9;

// Fills directions[0 .. count - 2] with the unit vectors from each point of
// the section to the next (zero where two points lie closer than 0.005) and
// firstSides and secondSides[0 .. count - 1] with the points' side
// directions: the section's own ribs, every second side becoming the
// opposite of the first when the second side at index is shorter than
// sqrt(0.1); for a hinge bend (kind 9) the perpendicular of the fold's
// line that does not point against the first side at index, and its
// opposite. True for a hinge bend. More than kMaxBendSectionPieces pieces,
// or an index outside the section, is a fold fault.
bool bendSectionDirections(const Fold& fold, const BendPoint* section, int32_t count, int32_t index,
                           engine::Point2D* directions, engine::Point2D* firstSides, engine::Point2D* secondSides);

}  // namespace fold
