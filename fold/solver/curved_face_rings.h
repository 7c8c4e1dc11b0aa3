#pragma once
// Closing the folds round a curved face. The face's fold list and frames
// (FaceCurveData::folds and foldFrames, relative to its base fold) are first
// grown across its curve entries (listCurvedFaceFolds); when the folds form
// a ring, going once round it must come back to where it started, so the
// chain of frames is turned fold by fold until the gap left between the
// ring's last fold and its first closes. The folds bordering the face that
// no curve entry holds then take frames of their own on the face.
//
// Frames are row-vector frames (engine/base/frame3d.h); positions design
// units, angles radians (pi flat). A failure is recorded once in the
// scene's curved-fold failure report (the design, the face and a copy of
// its outline; the design's built flag cleared).
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Gives every fold bordering the curved face its frame relative to the
// face's base fold: the list grown across the curve entries, the ring
// closed (closeFoldRing), then the other bordering folds placed
// (placeCurvedFaceFromFolds). A sub-face stops after its base entry's two
// folds; a failure report stops it. Nothing for a face without curve data.
void closeCurvedFaceFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face);

// Closes the ring of the face's listed folds (more than two). Each fold is
// taken along the face's outline (its line's ends swapped when it runs
// against the outline); the ring opens after the fold whose 3D end lies
// farthest from the next fold's 3D start, found in the first of three tries
// (2D gaps between a fold's end and the next fold's start within 1, 4 and
// 7) in which every gap is within the limit. A ring of three is handed to
// closeThreeFoldCorner; a larger ring no try opens is left as it is.
// Otherwise, for at most 16 steps, with g the unit gap from the first
// fold's start to the last fold's end and u its length, every fold l after
// the first whose direction d from its start to the first fold's start
// leaves z = |d x g| above 0.2 turns, with every fold after it, about the
// axis d x g through its start by -z u / E, E the sum of z times the
// distance over those folds; the steps stop once E or u is below 0.005.
// A ring of four is also kept from shearing: each lever turn is followed
// by the ring's twist (ringTwistTurn, fold/solver/ring_twist.h).
// Unmarked folds of the ring get mark 2. More than 19 folds is a fold
// fault. Answers the closing steps taken.
int32_t closeFoldRing(engine::EngineContext* workspace, SceneDesign* design, Face* face);

// Closes the corner of a face of three listed folds: unmarked folds get
// mark 2; then, for the folds 2, 0 and 1 in turn, the fold's end nearest to
// an end of the other two is its anchor and that fold its neighbour, whose
// nearer end meets it. The bends' extensions at that corner
// (cornerTargetPoint) give the point the fold's extension reaches and the
// point the neighbour's reaches; the fold's frame is turned about its
// anchor so that the first lies in the direction of the second, and then
// about its other end the same way unless either point lies within 0.005
// of it. A turn is skipped when the two directions already agree (their
// cross product below 1e-5); the frames are orthonormalised after turning.
void closeThreeFoldCorner(const SceneDesign* design, Face* face);

// Appends to the curve data every fold bordering the face that is not yet
// listed, with its frame on the face. First, in the design's fold order,
// the lone folds of three-fold groups (closureHingeFrames): the first
// hinge's frame followed by its target, every further hinge's target then
// set to the inverse of its frame followed by the fold's. The others wait
// for a second pass: the identity with the identity flag;
// a member of a joined group (group role 2) whose main fold is listed its
// main fold's frame; otherwise the frame that carries the fold's line onto
// its two ends mapped through the bent face. Sub-folds (group role 4) are
// left out, and nothing is placed while the list is empty. A mapping that
// fails records failure 1 (unless a failure is recorded already) and
// answers 0; otherwise the answer is the number of bordering folds that
// waited for the second pass.
int32_t placeCurvedFaceFromFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                                 bool identity);

// The frame that lays the bent face flat around its label point (the one
// its curve data keeps, else an interior point (u, v) of its outline): the point P and normal n the bent
// face maps it to, and the face's u direction there (from the points mapped
// at u - 1 and u + 1, made perpendicular to n by two cross products), are
// carried onto (u, v, 0), (0, 0, -1) and (1, 0, 0). False (out unchanged)
// when the face cannot be mapped or has no interior point.
bool curvedFaceOriginFrame(const SceneDesign* design, const Face* face, engine::Frame3D* out);
// Every fold frame of the face's curve data followed by the face's origin
// frame; false (nothing changed) without one.
bool applyFaceFrameToCurve(const SceneDesign* design, Face* face);

// Folds the design's curved faces again: every curved face names the
// three-fold group (kind 5) whose folds at positions 1 and 2 it joins, the
// design's solve marks are cleared, the faces that name a group have their
// folds closed first, then the others (stopping once the scene holds a
// failure); when nothing failed the curved faces are refreshed, their label
// points brought up to date (updateFaceLabelPoints) and the base face's fold
// frames laid flat with it. Answers whether they were.
bool refoldDesign(engine::EngineContext* workspace, SceneDesign* design);

// Closes the folds of every face of the design marked for recomputing that
// has curve data: first the faces whose curve data names a three-fold
// group, then the others; stops as soon as the scene holds a failure. The
// base face's fold frames are then laid flat with it (applyFaceFrameToCurve).
void closeCurvedFaces(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
