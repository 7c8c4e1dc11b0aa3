/*
 * Builds the vertex and index buffers with which the faces of a design are drawn piece by piece in
 * numbered colours. For each face the edge data is created and completed first, since the grouping
 * reads its regions, outline and marks; the triangles are then sorted into groups, and each
 * non-empty group becomes one index buffer. The groups of a face index one shared vertex buffer,
 * laid out as the front points followed by the back points. A failed allocation flags the scene
 * and stops the whole walk, so later faces stay untouched.
 */
#include "render/designs/design_buffers.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/points.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "pal/gl/gl_buffers.h"
#include "render/meshes/face_edge_data.h"
#include "render/state/render_state.h"

namespace render {

namespace {

using Triangles = std::vector<pal::TriangleRecord>;


// The outline point at p, or -1.
std::int32_t outlinePointAt(const fold::FaceTessellation& t, const engine::Point2D& p) {
  for (std::int32_t i = 0; i < t.pointsPerLayer; ++i)
    if (engine::pointsCoincide(t.points[i], p)) return i;
  return -1;
}

// The index groups of the face: per region its triangles, for two surfaces
// the same on the back, then the side bands of each outline piece.
std::vector<Triangles> faceEdgeGroups(const fold::FaceTessellation& t, const FaceEdgeData& data) {
  const bool twoSided = t.vertexCount > t.pointsPerLayer;
  const std::int32_t regions = std::max<std::int32_t>(data.regionCount, 1);
  const std::int32_t pieces = std::max<std::int32_t>(data.cornerCount, 1);
  const auto n = static_cast<std::uint32_t>(t.pointsPerLayer);
  // With 2 regions and 3 outline pieces a two-surface face gets 7 groups: 0 and 1 for the front, 2
  // and 3 for the back, 4 to 6 for the side bands. A one-surface face gets only the first 2.
  std::vector<Triangles> groups(static_cast<size_t>(twoSided ? 2 * regions + pieces : regions));
  for (std::int32_t i = 0; i < t.triangleCount; ++i) {
    const std::int32_t region = data.regionPerTriangle ? data.regionPerTriangle[i] : 0;
    if (region < 0 || region >= regions) continue;
    const std::int32_t* tri = t.triangles + 3 * i;
    const auto a = static_cast<std::uint32_t>(tri[0]);
    const auto b = static_cast<std::uint32_t>(tri[1]);
    const auto c = static_cast<std::uint32_t>(tri[2]);
    groups[size_t(region)].push_back(triangleRecord(a, b, c));
    // Back point i sits at n + i. With n = 4 the front triangle (0, 1, 2) becomes (6, 5, 4),
    // turned round so that it faces away from the front.
    if (twoSided) groups[size_t(regions + region)].push_back(triangleRecord(n + c, n + b, n + a));
  }
  if (!twoSided) return groups;
  size_t k = 0;
  // k steps on for skipped items too, because continue still runs the loop's increment; that keeps
  // marks[k] matched to the k-th outline item.
  for (const engine::Item* edge = data.outline; edge; edge = edge->next, ++k) {
    if (edge->kind != engine::ItemKind::Line) continue;
    const engine::SegmentGeom& g = static_cast<const engine::LineItem*>(edge)->geometry;
    const std::int32_t piece = k < data.marks.size() ? data.marks[k].cornerGroup : 0;
    if (piece < 0 || piece >= pieces) continue;
    const std::int32_t c = outlinePointAt(t, g.start);
    const std::int32_t d = outlinePointAt(t, g.end);
    // An edge whose ends are not both tessellation points has no vertices to span, so it adds no
    // band.
    if (c < 0 || d < 0) continue;
    const auto uc = static_cast<std::uint32_t>(c);
    const auto ud = static_cast<std::uint32_t>(d);
    Triangles& band = groups[size_t(2 * regions + piece)];
    band.push_back(triangleRecord(uc, ud, n + ud));
    band.push_back(triangleRecord(n + ud, n + uc, uc));
  }
  return groups;
}

}  // namespace

void makeFaceEdgeVertexBuffers(RenderState& /*state*/, fold::Scene3D& scene, fold::SceneDesign* design) {
  if (!design) return;
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    fold::FaceDisplayNode* node = face->displayNode;
    if (!node || !node->tessellation) continue;
    // The outline drawn: the split outline of a face drawn with its bends,
    // else the display outline where the face has one.
    const engine::Item* drawn = face->displayOutline ? face->displayOutline : face->outline;
    if (node->tessellation->bendSplit && node->tessellation->flatLoops) drawn = node->tessellation->outline;
    if (!makeFaceEdgeData(node, drawn, face->insideItems)) continue;
    calcFaceEdgeData(node);
    const fold::FaceTessellation& t = *node->tessellation;
    FaceEdgeData& data = *node->edgeData;
    if (data.pieces.empty()) {
      const std::vector<Triangles> groups = faceEdgeGroups(t, data);
      // Empty groups keep a default entry so that a piece's position still equals its group
      // number; drawing counts colour numbers by that position.
      data.pieces.assign(groups.size(), VertexBufferPair{});
      for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].empty()) continue;
        VertexBufferPair& piece = data.pieces[i];
        piece.storage = vertexStorageInUse();
        piece.indexData = makeIndexBuffer(groups[i].data(), static_cast<std::uint32_t>(groups[i].size()), false,
                                          piece.storage);
        if (piece.indexData == 0) {
          scene.renderOutOfMemory = 1;
          return;
        }
        piece.triangleCount = static_cast<std::int32_t>(groups[i].size());
      }
    }
    if (data.vertices.vertexData == 0 && node->vertices && node->normals) {
      const auto count = static_cast<std::uint32_t>(t.vertexCount);
      std::vector<float> normals;
      const float* normalData = node->normals;
      if (t.vertexCount > t.pointsPerLayer) {
        normals.assign(node->normals, node->normals + 3 * size_t(count));
        // Back normals are built from the front half: with 4 points per layer, element 12 becomes
        // minus element 0. A copy is used so the node's own normals stay unchanged.
        for (size_t i = 3 * size_t(t.pointsPerLayer); i < normals.size(); ++i) normals[i] = -normals[i - 3 * size_t(t.pointsPerLayer)];
        normalData = normals.data();
      }
      bool outOfMemory = false;
      data.vertices.storage = vertexStorageInUse();
      data.vertices.vertexData =
          makeVertexBuffer(node->vertices, normalData, nullptr, count, false, &outOfMemory, data.vertices.storage);
      data.vertices.vertexCount = data.vertices.vertexData ? count : 0;
      if (outOfMemory) {
        scene.renderOutOfMemory = 1;
        return;
      }
    }
  }
}

}  // namespace render
