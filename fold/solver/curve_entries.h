#pragma once
// Curve entries of bent faces: the bend records of the bending folds of a
// design's faces and, for each face that bends, its curve record with up to
// six curve entries, each the area of the face a bend end bounds (with,
// usually, the partner bend end across the face). The ribs of the entries
// and the mapping of points through them come afterwards (fold/model/
// bend_data.h, fold/placement/face_mapping.h).
//
// The bends of a face are paired first (fold/solver/bend_pairing.h). A
// build that cannot fit its entries into the curve record reports the face
// in the scene's curved-fold failure (code 3, or 4 for an overlap split)
// and stops the design's further faces; a face left without any entry is a
// fold fault.
#include <cstdint>

#include "fold/solver/curved_faces.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FaceCurveData;
struct Fold;
struct SceneDesign;

// Builds the bend records and curve entries of every face of the design
// that bends: pass 1 repeats while any face widens its pairing, then pass 2
// runs once; unless a failure was reported the bend ends are then linked
// to the entries that use them and every fold's side loops are marked on
// its elements (markSideLoopSpans).
void rebuildBentFaces(engine::EngineContext* workspace, SceneDesign* design);
// The steps with which the callers that finish fold models on the engine's
// own account (the mate and closure operations) finish them
// (fold/solver/curved_faces.h): rebuildBentFaces re-solves the curved faces
// when the steps are given a workspace; the other steps are left out.
CurveFaceSteps bentFaceSteps();

// One face in the given pass (1: pairing and bend records only; 2: also the
// bend ends and, for a face without one, the curve record). Returns 1 when
// a bend record was made or its end count raised, else 0.
uint8_t buildFaceCurveEntries(engine::EngineContext* workspace, SceneDesign* design, int32_t pass,
                              Face* face);

// The fold's elements are cut at both ends of each of its side loops (the
// loops on either side, those ends within 0.01 of the elements); the
// stretch between takes layer 255. Continuing pieces of one layer are then
// joined again.
void markSideLoopSpans(Fold* fold);

// Drops the entries without an outline, moving the rest up in order, and
// stores the new count in *count (and the record's entryCount).
void compactCurveEntries(FaceCurveData* curve, int32_t* count);

}  // namespace fold
