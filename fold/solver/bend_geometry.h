#pragma once
// The bend geometry of a bending fold and the angle rule of folds that move
// together (fold groups of kind 0) as the fold-angle solver applies it.
//
// A bending fold's crease is a row of bend points (fold/model/bend_data);
// the board between the ribs leaving the points on either side stays flat,
// so every bend point is a vertex of four creases: the crease piece behind
// it, the rib on one side, the crease piece ahead and the rib on the other
// side. From the middle of the bend, where the crease folds by the fold's
// angle and the board of one side stays in the design plane, the vertices
// are solved one after the other along both halves (fold/solver/
// vertex_solvers), each giving the angle of the piece ahead; the points get
// their 3D positions, the 3D directions of their ribs and the normals of the
// board on both sides of each piece. Nothing is allocated.
#include <cstdint>
#include <span>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/creases/fold_stack.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct CurveEntry;
struct Face;
struct Fold;
struct FoldGroup;
struct GroupEntry;
struct SceneDesign;

// Results of calcBendGeometry besides 0.
inline constexpr int32_t kBendFollowsMainFold = 2;

// Computes the bend points of the fold at its angle (see above). 0 when done
// or when the fold has no bend record or is a group member of role 2 (it
// follows its main fold); kBendFollowsMainFold, with nothing computed, for a
// sub-fold of role 4. Folds of kind 0, 4, 7 and 8 have their bend
// directions tidied first. A fold of the design's special closure has its
// directions tidied and, when the closure gives it a role (asked in mode
// 2), answers that role with nothing computed; the closure's hinge fold
// answers the closure's hinge step once its bend is computed.
int32_t calcBendGeometry(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                         const FoldStackServices& closures = foldStackServices());

// The angle a vertex of a bend is solved from when the bend's sides come
// from its own ribs: the angle the vertex before gave (running) pulled
// towards the fold's angle, the more the farther it is from flat: with
// W = (pi - running) / pi (for a negative fold angle (running + pi) / pi),
// (1 - W^2) running + W^2 foldAngle.
float easedBendAngle(float running, float foldAngle);

// Sets the bending fold to the angle, computes its bend again and answers
// the angle its panels then make at the bend end nearer to the group's
// vertex: the angle between the planes its two rib directions span with
// the bend's direction (pi flat), negative for a negative angle. When the
// fold has a partner across its face that the group's other fold does not
// border, the rib nearer the way to the partner's bend (carried across that
// face) takes that way instead. A fold without bend points answers the
// angle itself.
float probeFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                     const FoldGroup* group);

// The correction that blends a point of a curve entry between the entry's
// two end ribs across a hinge: with R the entry's last rib when it has its
// second bend point (else its first) and R' the rib at the other end, P and
// V R's bend points, A = V through the frame of the face's fold at position
// j, B = P through that of the fold at position i, and D the 3D rib
// direction of P on the face's side turned by fold i's frame, the result is
// (A - B - |A - B| D) w |o2| / (|o1| + |o2|), o1 and o2 the distances of p
// across R and R'. Positions outside the face's curve folds are a fold
// fault; an entry without ribs gives zero.
engine::Point3D blendRibCorrection(const Face* face, const CurveEntry& entry, int32_t i, int32_t j,
                                   engine::Point2D p, float w);

// Fills one angle per slot of the kind-0 group entry (at most 10): each
// starts as its target's angle; when some target is free (state 0), every
// target not solved with a change (state 3) takes the angle of the driver,
// the first target of the highest state counted up to 2. Slots without a
// target keep the fold's own angle. Always 1.
int32_t solveParallelGroup(const GroupEntry& entry, std::span<float> angles);

}  // namespace fold
