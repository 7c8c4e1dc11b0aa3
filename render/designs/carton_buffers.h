#pragma once
// A folded design drawn as one carton: every face's outline vertices in
// the design's own frame gathered into one vertex buffer per side (the
// outside from the faces' first surface, the inside from their second, or
// the first again with its normals turned and its triangles reversed for
// faces shown as one surface) and one for the board edges, with one print
// texture per side and the corrugation texture on the edges.
//
// Vertex order follows the faces of the design and, within a face, its
// tessellation's points, as the texture coordinates of the design's
// texture set do (render/textures/texture_coords.h); the edges hold per
// face its side-wall strip, first surface then second, with two triangles
// a side-wall edge (fold/mesh/edge_strips.h, fold/mesh/side_walls.h).
//
// Ownership: the design's display node holds the vertex buffers; the
// texture set, shared by the design's copies and kept by its master, holds
// the index buffers, the textures, the carton pictures and the
// coordinates. freeCartonData releases both.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;

// The most vertices a side of a carton may have (16-bit indices).
inline constexpr std::uint32_t kMostCartonVertices = 32767;

// Fills what is missing of the design's carton: the master's texture set
// (made when missing, then shared), the design's display node, the three
// vertex buffers and index buffers and, while textures are shown and the
// scene has not run out of texture memory, the side pictures with their
// coordinates and textures (the outside's with the picture's own pixel
// count when it is used at its own resolution, else the side's pixel size)
// and the corrugation texture. False when there is nothing to draw, the
// design has too many vertices for one buffer, or memory ran out (then the
// scene's texture-failure flag is set).
[[nodiscard]] bool makeCartonVertexBuffers(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                                           int drawTarget, fold::SceneDesign* design);

// Releases the design's carton: its display node with the vertex buffers,
// and, for a master, its texture set with everything in it; a copy only
// lets go of the shared set.
void freeCartonData(RenderState& state, fold::SceneDesign* design);

}  // namespace render
