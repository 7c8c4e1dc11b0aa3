#pragma once
// Geometric questions of the fold solvers about folds and faces: which folds
// border a face, where a fold's line lies in 3D, which end of a curved
// face's folds is nearest a point, how far a point is from a triangle, which
// faces a fold joins for grouping, where a fold's middle is, the tangent of
// a fold's arc, the closed loops of an item list, and the frame that lays a
// 2D line with a side point onto a 3D line with its side points.
//
// Lengths are design units, angles radians; nothing here keeps state.
// Broken state stops the operation with the fold fault: "foldln3d" when a
// fold is looked up in curve data that does not list it.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct FaceCurveData;
struct Fold;
struct Rib;
struct SceneDesign;

inline constexpr int kMaxFaceFolds = 300;

// The folds bordering the face into out (room for kMaxFaceFolds): the
// design's folds that have the face on a side (a fold out of the fold walk
// does not count for a sub-face unless it is a sub-fold) or lie along its
// outline (an element's middle within 0.1 of it; without elements both
// ends), then its hinge folds whose first face it is. A shorter fold lying
// on a longer one is left out, and a bridge fold (first element of line type
// 101) far longer than every other fold stands alone. Returns the count.
int32_t foldsOfFace(const SceneDesign* design, const Face* face, Fold** out);

// The fold line's two ends in 3D: for a bending fold the first and last
// bend points of its first bend end as the bend geometry placed them (the
// hinge of a special closure: the points the closure places), else the
// fold's start and end in the plane; through the fold's frame in the curve
// data when it is given (a fold it does not list is a fault), else as they
// are. swap exchanges the ends.
void foldLinePoint3D(const SceneDesign* design, const FaceCurveData* curve, const Fold* fold, bool swap,
                     engine::Point3D* start, engine::Point3D* end);
// The 3D point a fraction along the rib (ribs[ribIndex]) of a curved face:
// *base is the rib's start point carried by the frame of the face's curve
// fold at foldIndex. A rib reaching a far bend point, with a second fold
// index given (0 or more) on a face that is not the special closure's hinge
// face, ends at that point carried by the second fold's frame; otherwise
// the point lies the fraction along the start's rib direction on this face
// (its first for the near face of the fold's bend, else its second) turned
// by the fold's frame. An index outside the curve folds is a fold fault.
void mapRibPoint(const SceneDesign* design, const Face* face, int32_t foldIndex, int32_t secondFoldIndex,
                 const Rib* ribs, float fraction, int32_t ribIndex, engine::Point3D* base, engine::Point3D* point);

// Which of the curve data's first three folds has the end nearest to the
// point (0, 1 or 2; -1 when none is tested): mode 0 tests the second and
// third, 1 the first and third, 2 the first and second, others all three;
// the earlier wins a tie. The end's 3D and 2D points go to end3D and end2D,
// and endFlag says which end (0 start, 1 end).
int32_t nearestCurveFoldEnd(const SceneDesign* design, const FaceCurveData* curve, int32_t mode,
                            const engine::Point3D& point, engine::Point3D* end3D, engine::Point2D* end2D,
                            int32_t* endFlag);

// The distance of the point from the triangle: its height over the plane
// when that exceeds the limit; otherwise combined with how far its foot lies
// beyond the farthest edge (0 inside).
float pointTriangleDistance(const engine::Point3D& point, const engine::Point3D& a, const engine::Point3D& b,
                            const engine::Point3D& c, float limit);

// The two faces a fold joins for grouping: a mirrored pair's (fold group of
// kind 4) two faces; else its own two sides, each replaced by the partner's
// face of a connected mate (state 1) bound to the fold that lies on it.
void foldSideFaces(const SceneDesign* design, const Fold* fold, Face** first, Face** second);

// b made perpendicular to a: with n = a x b (divided by its length when
// that exceeds 1e-7), b becomes n x a normalised; the length of n x a before
// it was normalised is returned.
float orthogonalizeAgainst3D(const engine::Point3D& a, engine::Point3D* b);

// Stores the fold's middle: the point half-way along its elements, snapped
// to an element's start within 0.05 of it (a later start may snap it again).
void recomputeFoldMidPoint(Fold* fold);

// The unit tangent at the point of the arc through the fold's start, middle
// and end carried by the transform, running from start to end; negated when
// the point lies nearer the arc's end than its start.
void foldArcTangentAt(const Fold* fold, engine::Point2D point, const engine::Transform2D& transform,
                      engine::Point2D* direction);

// The rigid frame that carries the design line AB onto the 3D line PQ,
// midpoint onto midpoint, with the side of p facing the side of S and T.
// Returns whether p lies within 0.005 of the line AB (the frame then turns
// about B -> p instead).
bool mapLineWithSideTo3D(engine::Point2D a, engine::Point2D b, engine::Point2D p, const engine::Point3D& pStart,
                         const engine::Point3D& pEnd, const engine::Point3D& side1, const engine::Point3D& side2,
                         engine::Frame3D* out);

}  // namespace fold
