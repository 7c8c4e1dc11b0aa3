#pragma once
// New faces and folds cut into a flat design by the closure bends: a face
// made from a closed outline and the fold between two faces, in the design
// and in every design sharing its master.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Appends a face with the outline (taken over) to the design: identity
// frame, face number n = the design's new face count; when the design has a
// section the face gets its "FACE<n>" section (number 10 n) with the outline
// numbered into its "OUTSIDE" section (100). Every other design of the
// scene with the same master gets a face sharing the outline and sections.
Face* makeBendFace(engine::EngineContext* workspace, SceneDesign* design, engine::Item* outline);

// A fold between the faces from start to end (kind 5, flat, one line of the
// line type), inserted after `after` in the design's fold list (at its head
// when null) and at the end of its folding order when it has one; every
// other design with the same master gets the same fold between its faces
// nearest to the two.
Fold* makeBendFold(engine::EngineContext* workspace, SceneDesign* design, Face* face1, Face* face2,
                   engine::Point2D start, engine::Point2D end, Fold* after, int16_t lineType);

}  // namespace fold
