#pragma once
// The vertices of a face's display node (fold/model/display_node.h): every
// point of the face's outline tessellation carried into the face's 3D
// coordinates (fold/placement/face_mapping.h; the renderer places them with
// the face's frame) and pushed off the board's middle surface by half its
// thickness, with the node's bounding sphere; the entries that build them
// again when a face moved or changed; and the shift of a fold edge's
// vertices when a neighbouring fold changes.
//
// Layers: vertices 0 .. n - 1 are the front surface, P + N w with the
// normal N (N the face's normal at the point, the side the board's outside
// faces); with thickness shown (the scene's switch and a caliper above 0.1)
// vertices n .. 2n - 1 are the back surface, P - N w with the normal -N,
// w being half the caliper. A special face (kind above 0) stands 0.2 - w off
// on the side its kind and the board side give. A curved face's points go
// through the ribs of its curve sections; a point the face mapping cannot
// carry (a curved face whose folds are not placed yet) stays in the face's
// plane, facing (0, 0, -1).
//
// The glue mates (kind 2) of a face with a glue path get their bead built
// again with the face: per group of four path points a raised profile of
// four vertices across the glue line, its outer two half a caliper off the
// face and the middle two higher by 2/9 of half the group's width (a width
// above 1.8 scaled down to 1.8), their normals tilted outwards.
//
// With the back surface shown, an ordinary flat face's points on the line
// of a fold it shares with a placed neighbour are mitred: where the board
// turns by phi, the surface inside the turn is drawn back from the fold
// line by w tan(phi / 2) in the face's plane and the surface outside is
// carried past it as far, so that both surfaces meet the neighbour's on the
// bisecting plane (a flat fold or one folded right back is left alone).
//
// A face that one of the design's closures bends has its mapped points and
// normals bent by the closure (the closure services' entries; without them
// the face is drawn as its curve data maps it).
//
// Not made here yet: the flat normals of edge quads, and the normals of
// mitred points bent towards the edge (they keep the face's normal).
//
// Ownership: the node's arrays belong to the node; missing ones are
// allocated (three floats per vertex of the tessellation).
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/placement/fold_thickness.h"
#include "fold/placement/solver_closure_hooks.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FaceDisplayNode;
struct Mate;
struct SceneDesign;

// How far a special face stands off its surface beside the half thickness.
inline constexpr float kSpecialFaceOffset = 0.2f;

// Fills the node's vertices, normals and bounding sphere from its
// tessellation; `thick` asks for the back surface (taken only when the
// tessellation holds it).
void fillFaceVertices(const SceneDesign* design, const Face* face, FaceDisplayNode* node, bool thick);

// The bead of the glue mate on the face: the mate's bead arrays (allocated
// when missing) get four vertices per group of its path.
void buildGlueBead(const SceneDesign* design, const Face* face, Mate* mate);
// buildGlueBead for every mate of the design that lies on the face, is a
// glue mate (kind 2) and has a path.
void refreshFaceGlueMates(const SceneDesign* design, const Face* face);

// fillFaceVertices with the thickness the scene shows for the design, then
// the face's glue beads.
void tessellateFaceOutline(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                           FaceDisplayNode* node);

// The face's node built again: an existing node lets go of the renderer's
// records (display list, edge data) and is refilled; a face without one is
// given its node. Then the design's texture set lets go of its textures.
void retessellateFace(engine::EngineContext* workspace, SceneDesign* design, Face* face);
// The design's curve extras brought up to date (the curved-fold step, when
// the table has one), then retessellateFace for every face of the design
// that is placed.
void retessellateDesign(engine::EngineContext* workspace, SceneDesign* design,
                        const CurvedFoldServices& curved = curvedFoldServices());
// A curved face built again after its bend changed: its curve axis is
// recomputed (fold/creases/curved_face_axes.h), then a face with a node lets
// go of the renderer's records and is refilled. 1 when a node was refilled,
// 0 for a face without one.
int retessellateCurvedFace(engine::EngineContext* workspace, SceneDesign* design, Face* face);
// Every face of the design has its curve axis recomputed; the nodes of the
// faces whose curve is active are built again as retessellateCurvedFace does.
void refreshCurvedFaces(engine::EngineContext* workspace, SceneDesign* design);

// The five front vertices of a fold edge of a node and the distances that
// weigh their moves (with the edge's length).
struct FoldEdgeVertices {
  std::array<int32_t, 5> vertices{};
};
struct FoldEdgeDistances {
  std::array<float, 5> distances{};
  float length = 0.0f;
};

// Moves the fold edge's vertices of the face's node by the offset (and,
// withBack, their back twins by backOffset), both first turned by the
// face's rotation. Without byDistance vertex k moves by 1 - k/5 of it; with
// it, by 1 - d_k / L, the last three moving on the layer where they lie
// closer to the second vertex (only the front without withBack).
void shiftEdgeVertices(bool withBack, const Face* face, engine::Point3D offset, engine::Point3D backOffset,
                       const FoldEdgeVertices& edge, bool byDistance, const FoldEdgeDistances& distances);

}  // namespace fold
