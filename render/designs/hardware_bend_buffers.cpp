/*
 * Turns a design's bending hardware model into OpenGL buffers for one hardware item.
 * makeBendVertexBuffer checks the item, has sortHardwareMeshes split the model's triangles into
 * plain, selected and separate part lists, frees the design's older buffers and then uploads the
 * result. All the index lists point into one shared vertex buffer, so that buffer has to exist
 * before any of them is made. Running out of memory in the sort or the vertex upload is recorded
 * in the scene's renderOutOfMemory flag.
 */
#include "render/designs/hardware_bend_buffers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "fold/hardware/bend_state.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/display_node.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "pal/gl/gl_buffers.h"
#include "render/buffers/vertex_buffers.h"
#include "render/designs/display_buffers.h"
#include "render/designs/edge_pass.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// One vertex buffer holds at most this many vertices (16-bit indices).
constexpr std::size_t kMostBendVertices = 65536;

// Unit normals of the mesh's vertices from its polygons (summed Newell
// normals) for a mesh stored without normals.
std::vector<float> polygonNormals(const fold::Mesh& mesh) {
  std::vector<float> n(3 * std::size_t(mesh.vertexCount), 0.0f);
  for (int32_t p = 0; p < mesh.polygonCount; ++p) {
    const int32_t first = mesh.polygonStarts[p], end = mesh.polygonStarts[p + 1];
    float nx = 0, ny = 0, nz = 0;
    for (int32_t k = first; k < end; ++k) {
      const float* a = mesh.vertices + 3 * mesh.indices[k];
      // The last corner is paired with the first, which closes the polygon. The summed vector is
      // twice as long as the polygon's area, so large polygons weigh more in the normals of the
      // vertices they share.
      const float* b = mesh.vertices + 3 * mesh.indices[k + 1 < end ? k + 1 : first];
      nx += (a[1] - b[1]) * (a[2] + b[2]);
      ny += (a[2] - b[2]) * (a[0] + b[0]);
      nz += (a[0] - b[0]) * (a[1] + b[1]);
    }
    for (int32_t k = first; k < end; ++k) {
      float* v = n.data() + 3 * mesh.indices[k];
      v[0] += nx;
      v[1] += ny;
      v[2] += nz;
    }
  }
  for (std::size_t i = 0; i + 2 < n.size(); i += 3) {
    const float l = std::sqrt(n[i] * n[i] + n[i + 1] * n[i + 1] + n[i + 2] * n[i + 2]);
    // A vertex that no polygon uses, or whose polygon normals cancel out, keeps a zero normal
    // instead of being divided by zero.
    if (l > 0.0f)
      for (int c = 0; c < 3; ++c) n[i + c] /= l;
  }
  return n;
}

// Must pass before polygonNormals or the sorting touches a mesh, since both use the indices to
// reach vertices without checking them.
bool validMesh(const fold::Mesh& mesh) {
  if (mesh.vertexCount <= 0 || !mesh.vertices || mesh.polygonCount <= 0 || !mesh.polygonStarts ||
      !mesh.indices)
    return false;
  for (int32_t k = 0; k < mesh.indexCount(); ++k)
    if (mesh.indices[k] < 0 || mesh.indices[k] >= mesh.vertexCount) return false;
  return true;
}

void addTriangles(const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>* to) {
  to->insert(to->end(), from.begin(), from.end());
}

std::vector<pal::TriangleRecord> records(const std::vector<std::uint32_t>& list) {
  std::vector<pal::TriangleRecord> out(list.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int c = 0; c < 3; ++c) out[i].vertices[c] = list[3 * i + std::size_t(c)];
  return out;
}

void fillIndices(const std::vector<std::uint32_t>& list, VertexStorage storage, VertexBufferPair* pair) {
  // An empty list leaves the pair as it was created, without index data.
  if (list.empty()) return;
  const std::vector<pal::TriangleRecord> triangles = records(list);
  pair->storage = storage;
  pair->indexData = makeIndexBuffer(triangles.data(), std::uint32_t(triangles.size()), false, storage);
  // The count stays 0 when no index buffer was made, so it never announces triangles that have no
  // data.
  pair->triangleCount = pair->indexData ? std::int32_t(triangles.size()) : 0;
}

}  // namespace

HardwareBendMesh sortHardwareMeshes(const fold::SolidModel& model, const int (&slots)[3],
                                    const std::vector<int>& selected) {
  HardwareBendMesh out;
  // Places run from 1 to 3, and a selected value of 0 stands for all of them.
  const auto chosen = [&](int place) {
    for (int s : selected)
      if (s == 0 || s == place) return true;
    return false;
  };
  // A two-sided model is added twice. The second copy has its own vertices with reversed normals
  // and its triangles wound the other way, so it faces backwards; this doubles the vertex count.
  const int sides = model.twoSided ? 2 : 1;
  for (int side = 0; side < sides; ++side) {
    int32_t position = 0;
    for (const fold::Mesh* mesh = model.meshes; mesh; mesh = mesh->nextMesh) {
      // Slots refer to positions in the model's mesh chain, so meshes that are skipped as invalid
      // must be counted too. Counting starts again for the second side.
      ++position;
      if (!validMesh(*mesh)) continue;
      const std::vector<float> ownNormals = mesh->normals ? std::vector<float>() : polygonNormals(*mesh);
      const float* normals = mesh->normals ? mesh->normals : ownNormals.data();
      // Moves the mesh's own indices to where its vertices land in the joint array: after a first
      // mesh of 24 vertices, the second one's index 0 becomes 24.
      const auto base = std::uint32_t(out.positions.size() / 3);
      out.positions.insert(out.positions.end(), mesh->vertices, mesh->vertices + 3 * mesh->vertexCount);
      for (int32_t i = 0; i < 3 * mesh->vertexCount; ++i)
        out.normals.push_back(side ? -normals[i] : normals[i]);
      std::vector<std::uint32_t> triangles;
      for (int32_t p = 0; p < mesh->polygonCount; ++p) {
        const int32_t first = mesh->polygonStarts[p], end = mesh->polygonStarts[p + 1];
        // Cuts the polygon into a fan around its first corner, so five corners give three
        // triangles and fewer than three give none. This fits convex polygons.
        for (int32_t k = first + 1; k + 1 < end; ++k) {
          const std::uint32_t a = base + std::uint32_t(mesh->indices[first]);
          const std::uint32_t b = base + std::uint32_t(mesh->indices[k]);
          const std::uint32_t c = base + std::uint32_t(mesh->indices[k + 1]);
          if (side)
            triangles.insert(triangles.end(), {c, b, a});
          else
            triangles.insert(triangles.end(), {a, b, c});
        }
      }
      // The first slot naming this position wins, and slots of 0 are unused. With slots 5, 0 and
      // 2, the second mesh gets place 3 and, unless selected, goes to parts[2].
      int place = 0;
      for (int s = 0; s < 3 && !place; ++s)
        if (slots[s] > 0 && slots[s] == position) place = s + 1;
      if (place == 0)
        addTriangles(triangles, &out.plain);
      else if (chosen(place))
        addTriangles(triangles, &out.bend);
      else
        addTriangles(triangles, &out.parts[place - 1]);
    }
  }
  return out;
}

void makeBendVertexBuffer(engine::EngineContext* workspace, fold::HardwareItem* item) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !item || item->face || !item->design || edgePassMode(*scene) != kOrdinaryDrawing) return;
  // Existing vertex data is kept as it is, so a changed selection shows only after the item's
  // buffers have been freed.
  if (item->buffers && item->buffers->vertices.vertexData) return;
  const fold::SolidModel* model = fold::getDesignModel(item->design);
  if (!model || model->kind < fold::kBendHandleKind) return;

  std::array<int, 3> found{};
  // Without slots all three become 0. Mesh positions start at 1, so every mesh then lands in the
  // plain list.
  if (fold::getHardwareBendSlots(workspace, item->design, &found) <= 0) found = {};
  const int slots[3] = {found[0], found[1], found[2]};
  std::vector<int> selected;
  for (const fold::SceneHardwareSelection& s : scene->hardwareSelection) {
    if (s.design != item->design) continue;
    selected.push_back(s.bendIndex);
    // Added only when above 0, because a 0 in this list would select every place.
    if (s.secondBendIndex > 0) selected.push_back(s.secondBendIndex);
  }

  RenderState& state = *getRenderState();
  HardwareBendMesh mesh;
  try {
    mesh = sortHardwareMeshes(*model, slots, selected);
  } catch (const std::bad_alloc&) {
    scene->renderOutOfMemory = 1;
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeBendVertexBuffer", __LINE__);
    return;
  }
  const std::size_t vertexCount = mesh.positions.size() / 3;
  // The limit applies after both sides are added: a two-sided model of 40,000 vertices comes to
  // 80,000 and is refused. The older buffers have not been touched at this point.
  if (vertexCount == 0 || vertexCount > kMostBendVertices) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeBendVertexBuffer", __LINE__);
    return;
  }

  // The design's older buffers go before the new ones are hung on.
  for (fold::HardwareItem* other = scene->hardwareItems; other; other = other->next)
    if (other != item && other->design == item->design && !other->face)
      freeHardwareBuffers(state, &other->buffers);
  // The item can still hold a buffer object here, because the early exit above asks only for
  // vertex data.
  freeHardwareBuffers(state, &item->buffers);
  HardwareBuffers* buffers = new HardwareBuffers();
  // Hung on the item before it is filled, so the item already owns the object if the upload fails
  // and the function returns early.
  item->buffers = buffers;

  bool outOfMemory = false;
  const VertexStorage storage = vertexStorageInUse();
  buffers->vertices.storage = storage;
  buffers->vertices.vertexData = makeVertexBuffer(mesh.positions.data(), mesh.normals.data(), nullptr,
                                                  std::uint32_t(vertexCount), false, &outOfMemory, storage);
  buffers->vertices.vertexCount = buffers->vertices.vertexData ? std::uint32_t(vertexCount) : 0;
  if (outOfMemory || !buffers->vertices.vertexData) {
    scene->renderOutOfMemory = 1;
    return;
  }
  // The selected bend goes into the second mesh and everything outside the slots into the main
  // one, both indexing the vertex buffer made above.
  fillIndices(mesh.bend, storage, &buffers->secondMesh);
  fillIndices(mesh.plain, storage, &buffers->mainMesh);
  // The parts remember the bend they were made at, so that the drawing can
  // tell a part the panel has moved since.
  const fold::BendPanelState bend = fold::getBendPanelState(
      nullptr, scene->hardwareSelection.empty() ? nullptr : &scene->hardwareSelection.back());
  for (int p = 0; p < kHardwareParts; ++p) {
    // Every part gets the same angle and length, read once from the last entry of the hardware
    // selection when there is one.
    HardwarePart& part = buffers->parts[size_t(p)];
    fillIndices(mesh.parts[p], storage, &part.indices);
    part.angle = bend.angle;
    part.length = bend.arcLength;
  }
}

}  // namespace render
