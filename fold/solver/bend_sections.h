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

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct BendEnd;
struct BendPoint;
struct Fold;
struct SceneDesign;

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

// The 2D target written as a x first + b x second (the 2x2 system solved),
// and the 3D result a x u + b x v normalised (when longer than 1e-7); with
// a basis whose determinant is below 1e-5 in magnitude the result is u.
// Answers the result's length before it was normalised.
float combineByCoefficients(engine::Point2D first, engine::Point2D second, engine::Point2D target,
                            const engine::Point3D& u, const engine::Point3D& v, engine::Point3D* result);

// The 3D side normals of the section's points (normalFirst, normalSecond).
// Nothing for the hinge of the design's special closure unless its bend is
// mostly degenerate. Without update the caller's 3D bases are the normals
// and are copied in. With update each point j of each side takes its 2D
// side direction S written in the basis of the side's 2D base B at j and
// the 2D vector P of its piece g (piece 0 at the first point; piece j when
// j is not the last point and S does not point against it; else piece j -
// 1): with c = cross(B, P) (0.1 when smaller in magnitude), k1 = cross(S,
// P) / c at least 0.3 and k2 = cross(B, S) / c, the normal is k1 x the
// side's 3D base at j + k2 x the 3D direction of piece g (from point g's 3D
// position to point g + 1's), normalised when longer than 1e-7. The arrays
// hold one entry per point (pieces: one per point but the last).
void bendSectionNormals(const SceneDesign* design, const Fold& fold, BendEnd* section, bool update,
                        const engine::Point2D* pieces, const engine::Point2D* firstBases,
                        const engine::Point2D* secondBases, const engine::Point3D* firstBases3D,
                        const engine::Point3D* secondBases3D);

}  // namespace fold
