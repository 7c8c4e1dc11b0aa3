#pragma once
// Frames across curved faces: where the bend of one fold lies when seen
// from another fold across a face curved between their bends, the 3D corner
// two bends of a face point to, and the seams where two curve entries of a
// face meet.
//
// A face between two bending folds is bounded by a bend end of each (the
// face's curve entries, fold/model/face.h); the two ends know each other
// through their junctions (fold/model/bend_data.h), which
// linkBendEndsToEntries writes from the face's entries. The frame across
// the face carries the points of the far bend, as its own fold's bend
// geometry placed them, into the frame of reference of the near fold's
// bend. All positions are design units; angles radians, pi flat.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct BendPoint;
struct Face;
struct FaceCurveData;
struct Fold;
struct SceneDesign;

// Records, on both bend ends of every curve entry of the face that has two,
// the junction to the other end (the fold across, the face and the two
// entries' direction flags). A junction already held for the same other end
// and face is written again in place; more than kMaxBendJunctions on one end
// is a fold fault.
void linkBendEndsToEntries(Face* face);
// Forgets every junction of the fold's bend ends.
void clearBendJunctions(Fold* fold);

// The partner of the fold in the face: the other fold of the first curve
// entry (in order) that holds the fold as foldA with a foldB, or as foldB
// with a foldA; null when there is none.
Fold* curvePartnerFold(const Face* face, const Fold* fold);

// The frame that carries fold B's bend, as placed from fold A across the
// face q, onto fold A's frame of reference. The bend ends of A whose
// junctions name B across q are paired with B's ends, point by point in
// the junctions' direction order, weighted by how near the points lie in
// 2D; the mean rib directions towards q give the turn and the weighted mean
// bend points the shift, A's mean moved along its rib by the 2D distance
// between the two means; the special closure first sets the face up. A
// face that is one curve entry takes the frame from its bent-face mapping
// instead. When no end of A meets B, the scene
// records failure 6 (the design, q and a copy of its outline; the design's
// built flag cleared) unless a failure is recorded already, and false is
// returned with out unchanged.
bool frameAcrossCurvedFace(engine::EngineContext* workspace, SceneDesign* design, Fold* foldA, Face* q,
                           Fold* foldB, engine::Frame3D* out);

// The direction from a bend point of the fold (its first 3D rib direction
// with side set, else its second) towards the nearer bend extreme of the
// fold's partner across the face the other fold borders, with its
// distance. Without a partner (or without a frame across) the direction
// keeps the rib direction and the answer is 0.
float mapBendPoint(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, const Fold* other,
                   const BendPoint& point, bool side, engine::Point3D* direction);

// Where two bends of the face point to: for each fold the end given by its
// flag (0 the first two points of its first bend end, 1 the last two of its
// last end) is extended from its inner to its outer point; the two 2D
// extensions meet at s along A and t along B, and outA and outB are the 3D
// points s along A's and t along B's 3D extension, carried by the folds'
// frames in the curve data. False (outputs unchanged) when a fold is not
// among the curve's folds, has fewer than two points at that end, or the
// two extensions are parallel.
bool cornerTargetPoint(const FaceCurveData* curve, const Fold* foldA, const Fold* foldB, int32_t endA,
                       int32_t endB, engine::Point3D* outA, engine::Point3D* outB);

// The first half of closing the folds round a curved face: the face's fold
// list and frames relative to its base fold. The base entry is the one of
// largest signed outline area (entries with a fold of kind 4 count as 0
// unless every entry does); its fold A takes the identity, its fold B the
// identity when the special closure places the two folds itself, else the
// frame across the face (left alone on the special closure's hinge face);
// then, while some entry with both folds has exactly one of them listed, the
// other is appended with the frame across the face composed with the
// listed fold's frame. A sub-face (kind 4) stops after its two folds. The
// lists are allocated when the face has none. Answers the fold count, or
// -1 when a frame across failed (the scene holds the report). A fold
// missing from the list while it grows, or no room left, is a fold fault.
// subFaceStop, when given, says whether a sub-face stopped the list.
int32_t listCurvedFaceFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                            bool* subFaceStop = nullptr);

// Fills the seams of the curve data: for every pair of entries i <= j whose
// boxes overlap within 0.01, the last fold-line item (line type 14) of i's
// outline that runs back along a fold-line item of j's outline makes a seam
// when i has endA and j has endB; each seam end is kinded against the given
// folds' lines (2 at a line's end, 1 on a line, 0 elsewhere). A sixth seam
// is a fold fault. seamCount is stored.
void linkAdjacentCurveEntries(FaceCurveData* curve, Fold* const* folds, int32_t foldCount);

}  // namespace fold
