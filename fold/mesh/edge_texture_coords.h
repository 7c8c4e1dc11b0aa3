#pragma once
// Texture coordinates of the cut edges of a face shown with its board
// thickness. The side wall of a face is drawn from its edge quads and bend
// quads (the primitives of kinds 2 to 4 of its tessellation). Each quad has
// two edge texture points of its own on each board surface, so that the
// texture runs on along the outline without a seam where the outline
// closes: quad q (counted over those primitives in order) has the points
// 2q (its start) and 2q + 1 (its end) on the first surface and the same
// numbers plus m on the second, m being the face's edge vertex count (twice
// its quads).
//
// u runs along the edge in texture lengths (the design's edge texture
// length, else the repeat length of its flute layers, else 1); v runs
// through the board, 1 on the first surface and 0 on the second for an edge
// quad; a bend quad's v starts from the share of the caliper the bend
// leaves.
#include <cstdint>

namespace fold {

struct FaceDisplayNode;
struct FaceTessellation;
struct SceneDesign;

// Whether the design's board has flutes (a flute name or flute layers).
bool boardHasFlutes(const SceneDesign* design);

// The face's edge vertex count m: twice its edge and bend quads; 0 for a
// face shown as one surface.
int32_t faceEdgeVertexCount(const FaceTessellation& tessellation);

// The length over which the edge texture of the design repeats once.
float edgeTextureLength(const SceneDesign* design);

// The u span of the edge from outline point `from` to `to` (vertex numbers
// of either surface): the outline length up to `from` and the length of
// the edge in texture lengths; with `wrap` u0 is brought into [0, 1).
// Answers true for a degenerate span (u0 0, u1 0.0004).
bool edgeTextureSpan(const SceneDesign* design, const FaceTessellation& tessellation, int32_t from, int32_t to,
                     bool wrap, float* u0, float* u1);

// Writes the (u, v) pairs of the face's 2m edge texture points into coords
// (pairs of floats) from pair number `offset` on: the first surface's m
// points, then the second's.
void fillEdgeQuadTextureCoords(const SceneDesign* design, const FaceDisplayNode* node, int32_t offset, float* coords);

}  // namespace fold
