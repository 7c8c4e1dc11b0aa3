/*
 * Builds GPU buffers for a highlighted face on first use, draws the hovered face from them and
 * releases them. drawHoverHighlight picks the entry and calls makeHighlightBuffers, which takes
 * positions and normals from the face's display node and has appendPrimitiveFan turn its
 * primitives into triangles. The record hangs on the entry, so later paints reuse it until
 * freeHighlightBuffers is called. Only the first of the index buffers is filled here.
 */
#include "render/designs/highlight_buffers.h"

#include <new>

#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/highlight_list.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_state.h"
#include "render/lights/materials.h"
#include "render/state/gl_frames.h"

namespace render {

void appendPrimitiveFan(const fold::FaceTessellation& t, int p, std::vector<pal::TriangleRecord>* out) {
  const std::int32_t first = t.primitives[p].firstIndex;
  // The next primitive's first index ends this one, so the table needs an entry beyond the last
  // primitive. With first indices 4 and 9 the count is 5, giving index places (4,5,6), (4,6,7) and
  // (4,7,8); fewer than three indices give nothing.
  const std::int32_t count = t.primitives[p + 1].firstIndex - first;
  for (std::int32_t l = 0; l + 2 < count; ++l) {
    pal::TriangleRecord r;
    r.vertices[0] = std::uint32_t(t.indices[first]);
    r.vertices[1] = std::uint32_t(t.indices[first + l + 1]);
    r.vertices[2] = std::uint32_t(t.indices[first + l + 2]);
    out->push_back(r);
  }
}

bool makeHighlightBuffers(fold::Scene3D& scene, fold::HighlightEntry* entry) {
  if (!entry || !entry->face || !entry->design) return false;
  // An existing record is never rebuilt: one without a vertex buffer answers false again, so a
  // failed attempt is not repeated at every paint.
  if (entry->mesh) return entry->mesh->vertices.vertexData != 0;
  fold::FaceDisplayNode* node = entry->face->displayNode;
  if (!node) {
    fold::FaceNodeOptions options;
    options.showThickness = scene.thickMode != 0;
    options.display = &fold::displayServicesOf(&scene);
    node = fold::getFaceDisplayNode(scene.designs, entry->design, entry->face, options);
  }
  if (!node || !node->tessellation || !node->vertices || !node->normals) return false;
  const fold::FaceTessellation& t = *node->tessellation;
  if (t.vertexCount <= 0) return false;
  std::vector<pal::TriangleRecord> triangles;
  for (int p = 0; p < t.primitiveCount; ++p) appendPrimitiveFan(t, p, &triangles);
  if (triangles.empty()) return false;
  auto* buffers = new (std::nothrow) HighlightBuffers();
  if (!buffers) {
    scene.renderOutOfMemory = 1;
    return false;
  }
  // The entry owns the record from here on, before anything is uploaded, so the failure returns
  // below leave it attached for freeHighlightBuffers to release.
  entry->mesh = buffers;
  bool outOfMemory = false;
  const VertexStorage storage = vertexStorageInUse();
  const auto vertexCount = std::uint32_t(t.vertexCount);
  buffers->vertices.storage = storage;
  buffers->vertices.vertexData =
      makeVertexBuffer(node->vertices, node->normals, nullptr, vertexCount, false, &outOfMemory, storage);
  buffers->vertices.vertexCount = buffers->vertices.vertexData ? vertexCount : 0;
  if (outOfMemory || !buffers->vertices.vertexData) {
    scene.renderOutOfMemory = 1;
    return false;
  }
  VertexBufferPair& all = buffers->indices[0];
  all.storage = storage;
  all.indexData = makeIndexBuffer(triangles.data(), std::uint32_t(triangles.size()), false, storage);
  // The count follows the handle, so a failed index buffer never leaves triangles to draw.
  all.triangleCount = all.indexData ? std::int32_t(triangles.size()) : 0;
  return all.indexData != 0;
}

void drawHoverHighlight(fold::Scene3D& scene) {
  fold::HighlightEntry* entry = scene.hoverCurrent ? scene.hoverCurrent : scene.hovers;
  if (!entry || !entry->face || !makeHighlightBuffers(scene, entry)) return;
  const HighlightBuffers& mesh = *entry->mesh;
  fold::MaterialColours material;
  fold::setMaterialBaseColour(kHoverColour, &material);
  pal::setMatrixMode(false);
  loadFrameMatrix(entry->face->frame);
  // Without the depth test the face shows through whatever lies before it; culling is turned off
  // below so that its back shows too.
  pal::enableDepthTest(false);
  pal::enableLighting(true);
  pal::enableTexturing(false);
  pal::enableCullFace(false);
  pal::setAlphaBlendFunc();
  pal::enableBlend(true);
  applyMaterial(material, kHoverOpacity);
  pal::enableVertexArrays(false);
  drawVertexBuffer(mesh.vertices.vertexData, mesh.vertices.vertexCount, mesh.indices[0].indexData,
                   mesh.indices[0].triangleCount, false, mesh.vertices.storage);
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableBlend(false);
  pal::enableCullFace(true);
  // Drops the face's frame, which would otherwise still move whatever is drawn next.
  pal::loadIdentity();
  pal::enableDepthTest(true);
}

void freeHighlightBuffers(RenderState& state, HighlightBuffers** slot) {
  HighlightBuffers* buffers = slot ? *slot : nullptr;
  // A null slot and an already cleared one are both accepted, so a second call does nothing.
  if (!buffers) return;
  freeVertexBufferPair(state, &buffers->vertices);
  for (VertexBufferPair& pair : buffers->indices) freeVertexBufferPair(state, &pair);
  delete buffers;
  *slot = nullptr;
}

}  // namespace render
