#pragma once
// The meshes of the two faces of a fold made to meet at the fold once the far
// face has been placed on a built design. Face placement works on the faces'
// frames, while the displayed meshes stand off the board's middle by half its
// thickness and are drawn through the fold's edge profile, so the two meshes
// can miss each other at the fold by a little. The thickness step finds the
// fold's middle on both meshes (through the edge tables' tie of the fold to
// the face's vertices) and moves the far face's frame so the two meet; on
// curved faces it also pulls the seam vertices of the two tables together and
// gives each pair one normal.
//
// The tie of a fold to a face's vertices and the remaking of a face's mesh
// belong to the display meshes above this folder (fold/mesh): the caller
// passes them (FoldMeshSteps; fold/mesh/edge_ties.h gives the meshes' own).
// Without the tie no fold middle can be found and the step leaves the faces
// as they are.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FaceDisplayNode;
struct Fold;
struct SceneDesign;

// The fold's middle on the face's mesh: the 3D point carried by the face's
// frame and its 2D position; false when the fold (index into the face's edge
// table folds) cannot be tied to the face's vertices.
// The mapping may keep what it finds in the face's edge table.
using FoldMiddleMapping = bool (*)(int32_t foldIndex, Face* face, engine::Point3D* point,
                                   engine::Point2D* flat);
// The face's display mesh made again for the face's present frame, before
// the meshes of a fold are met.
using FaceRetessellation = void (*)(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                                    FaceDisplayNode* node);
// What the step needs of the display meshes: without the mapping the faces
// stay as they are; without the retessellation the meshes are met as they
// stand.
struct FoldMeshSteps {
  FoldMiddleMapping mapFoldMiddle = nullptr;
  FaceRetessellation retessellate = nullptr;
};

// The caliper above which thickness can be shown (strictly greater).
inline constexpr float kThicknessShownCaliper = 0.1f;

// The scene's fold display modes that leave the step out: 1 for every fold;
// a mode with this bit for folds of kind 5.
inline constexpr int16_t kFoldDisplayNoThickness = 1;
inline constexpr int16_t kFoldDisplayPlainMadeFolds = 2;

// The two meshes within this of each other in x and y (and z, for folds of
// kind 0 and 1) are met by moving the frame alone; farther apart both faces
// are tessellated again first.
inline constexpr float kThicknessNearMiss = 0.02f;

// Makes the meshes of the fold's near and far faces meet at the fold (see
// above). Nothing unless both faces have a display node and an edge table
// with entries that lists the fold (matched by its middle), the fold's
// middle maps onto both meshes and the two 2D positions lie within 0.4 of
// each other (0.1 for a fold of kind 0). The far frame is not moved for a
// fold of the design's special closure nor for the marked fold of a kind-8
// group.
void foldThicknessStep(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                       const FoldMeshSteps& mesh);

}  // namespace fold
