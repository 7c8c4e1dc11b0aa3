#pragma once
// Vertex and index buffers made from geometry the fold model and the frame
// drawing have already computed: the faces of a design drawn region by
// region for the alternative edge method, and the triangles of a 3D
// dimension. Each maker fills only what is still missing.
#include <cstdint>

#include "render/buffers/vertex_buffers.h"

namespace fold {
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;

// For every face of the design with a display node: its edge data
// completed (calcFaceEdgeData); when the index buffers are missing, one per
// region from the triangles of that region (for a face shown with its
// thickness, also the same triangles on the back vertices with reversed
// winding, then per outline piece the side band of each outline edge of
// the piece, two triangles (c, d, n + d) and (n + d, n + c, c)); a group
// without triangles keeps an empty buffer. When the vertex buffer is
// missing: the node's positions and normals (for two surfaces, the second
// half of the normals negated). A buffer that runs out of memory sets the
// scene's texture-failure flag and ends the call.
void makeFaceEdgeVertexBuffers(RenderState& state, fold::Scene3D& scene, fold::SceneDesign* design);

}  // namespace render
