/*
 * Builds, draws and frees the buffers that show a selected bend with its chosen zones in a second
 * material. A face's tessellation is split by bendZone into two triangle lists, plain and bend,
 * which index one shared vertex buffer. The buffers hang on the selection entry, which marks them
 * as built, so they must be freed before they can be made again. Building and drawing are separate
 * steps, and drawing skips whatever could not be made.
 */
#include "render/designs/bend_buffers.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_services.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "pal/gl/gl_buffers.h"
#include "render/designs/edge_pass.h"
#include "render/designs/highlight_buffers.h"
#include "render/lights/materials.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"

namespace render {

namespace {

// A part whose end lies below this tolerance counts as absent.
constexpr float kNoWidth = engine::kPointTolerance;
constexpr int16_t kFirstZones = 1;  // zones 0 and 1
constexpr int16_t kSecondZone = 2;
constexpr int16_t kThirdZone = 4;

// The bits combine: a value of 5 picks zones 0, 1 and 3 but not 2.
bool zoneChosen(int zone, int16_t bits) {
  switch (zone) {
    case 0:
    case 1:
      return (bits & kFirstZones) != 0;
    case 2:
      return (bits & kSecondZone) != 0;
    default:
      return (bits & kThirdZone) != 0;
  }
}

}  // namespace

int bendZone(const fold::Face* face, engine::Point2D point) {
  if (!face || !face->curveData || !face->curveParams || face->curveCount == 0) return 0;
  const fold::CurveParams& parts = *face->curveParams;
  if (parts.part1End < kNoWidth && parts.part2End < kNoWidth) return 0;
  const fold::FaceCurveData& curve = *face->curveData;
  const float n = engine::hypotLength(curve.axisDirection);
  // A direction without length cannot be normalised, so the division below is avoided.
  if (n <= 0.0f) return 0;
  // Distance from the axis point measured along axisDirection, with both sides counted alike. For
  // axis point (0, 0), direction (2, 0) and point (3, 5) it is 3; with part ends 2 and 4 that is
  // zone 2.
  const float d = std::fabs((point.x - curve.axisPoint.x) * curve.axisDirection.x / n +
                            (point.y - curve.axisPoint.y) * curve.axisDirection.y / n);
  // A point exactly on a part's end belongs to the inner zone. Without a first part everything is
  // zone 1; without a second, everything beyond the first is zone 2.
  if (parts.part1End < kNoWidth || parts.part1End >= d) return 1;
  if (parts.part2End < kNoWidth || d <= parts.part2End) return 2;
  return 3;
}

void makeBendVertexBuffer(RenderState& /*state*/, fold::Scene3D& scene, fold::BendSelectionEntry* entry) {
  if (!entry || entry->buffers || !entry->face || !entry->design || edgePassMode(scene) != kOrdinaryDrawing) return;
  fold::Face* face = entry->face;
  fold::FaceDisplayNode* node = face->displayNode;
  if (!node) {
    fold::FaceNodeOptions options;
    options.showThickness = scene.thickMode != 0;
    options.display = &fold::displayServicesOf(&scene);
    node = fold::getFaceDisplayNode(scene.designs, entry->design, face, options);
  }
  if (!node || !node->tessellation || !node->vertices || !node->normals) return;
  const fold::FaceTessellation& t = *node->tessellation;
  // Besides skipping empty input, this guards the remainder by pointsPerLayer below against a zero
  // divisor.
  if (t.vertexCount <= 0 || t.pointsPerLayer <= 0) return;

  std::vector<pal::TriangleRecord> plain, bend;
  for (int p = 0; p < t.primitiveCount; ++p) {
    const int32_t first = t.primitives[p].firstIndex;
    // A primitive ends where the next begins, so the array must hold one closing entry after the
    // last primitive.
    const int32_t count = t.primitives[p + 1].firstIndex - first;
    if (count < 3) continue;
    bool chosen = false;
    // One vertex in a chosen zone sends the whole primitive to the bend list; primitives are not
    // cut at zone borders.
    for (int32_t k = 0; k < count && !chosen; ++k) {
      const int32_t v = t.indices[first + k];
      // Vertices of the different layers share one set of flat points: with 10 points per layer,
      // vertex 13 uses point 3.
      chosen = zoneChosen(bendZone(face, t.points[v % t.pointsPerLayer]), entry->regions);
    }
    appendPrimitiveFan(t, p, chosen ? &bend : &plain);
  }

  BendBuffers* buffers = new BendBuffers();
  // Attached before anything can fail, so the entry owns even a half-made set and a later call
  // does not retry until it is freed.
  entry->buffers = buffers;
  bool outOfMemory = false;
  // Read once so that the vertices and both index lists are made in the same form, which drawing
  // relies on.
  const VertexStorage storage = vertexStorageInUse();
  const auto vertexCount = std::uint32_t(t.vertexCount);
  buffers->vertices.storage = storage;
  buffers->vertices.vertexData =
      makeVertexBuffer(node->vertices, node->normals, nullptr, vertexCount, false, &outOfMemory, storage);
  buffers->vertices.vertexCount = buffers->vertices.vertexData ? vertexCount : 0;
  if (outOfMemory || !buffers->vertices.vertexData) {
    scene.renderOutOfMemory = 1;
    return;
  }
  for (auto [list, pair] : {std::pair{&bend, &buffers->bend}, std::pair{&plain, &buffers->plain}}) {
    // An empty list is normal when all or none of the face is chosen; passing it on would make
    // makeIndexBuffer report status 2.
    if (list->empty()) continue;
    // These pairs hold indices only; their vertex handle stays 0 because the vertices belong to
    // the shared pair.
    pair->storage = storage;
    pair->indexData = makeIndexBuffer(list->data(), std::uint32_t(list->size()), false, storage);
    pair->triangleCount = pair->indexData ? std::int32_t(list->size()) : 0;
  }
}

void drawBendBuffers(const fold::BendSelectionEntry& entry, const fold::MaterialColours& plain,
                     const fold::MaterialColours& bend) {
  const BendBuffers* buffers = entry.buffers;
  if (!buffers || !buffers->vertices.vertexData) return;
  const VertexBufferPair& v = buffers->vertices;
  for (auto [pair, material] : {std::pair{&buffers->plain, &plain}, std::pair{&buffers->bend, &bend}}) {
    if (!pair->indexData || pair->triangleCount <= 0) continue;
    applyMaterial(*material, 1.0f);
    // The index pair is combined with the shared vertices and their storage form.
    drawVertexBuffer(v.vertexData, v.vertexCount, pair->indexData, pair->triangleCount, false, v.storage);
  }
}

void freeBendBuffers(RenderState& state, BendBuffers** slot) {
  BendBuffers* buffers = slot ? *slot : nullptr;
  if (!buffers) return;
  // Handles that were never made are 0 and are skipped, so a set left incomplete by a failed build
  // can be freed here as well.
  freeVertexBufferPair(state, &buffers->vertices);
  freeVertexBufferPair(state, &buffers->plain);
  freeVertexBufferPair(state, &buffers->bend);
  for (VertexBufferPair& part : buffers->parts) freeVertexBufferPair(state, &part);
  for (Texture*& texture : buffers->textures) freeTexture(state, &texture);
  delete buffers;
  *slot = nullptr;
}

// Without a design the buffers of the whole selection go. The entries themselves stay in the list
// with a null slot, so their buffers can be built again.
void freeBendSelectionDisplay(RenderState& state, fold::Scene3D& scene, const fold::SceneDesign* design) {
  for (fold::BendSelectionEntry* entry = scene.bendSelection; entry; entry = entry->next)
    if (!design || entry->design == design) freeBendBuffers(state, &entry->buffers);
}

}  // namespace render
