/*
 * Gives each vertex of a mesh a normal and duplicates a vertex where the polygons around it point
 * too far apart to share one. calcPartNormals loads positions and image coordinates into scratch
 * arrays of the render state, NormalBuilder works on those and on a private copy of the indices,
 * and commitNormals moves the results into the mesh. The mesh is only read until every allocation
 * has succeeded, which is what leaves it unchanged on failure. The scratch arrays are shared by
 * successive meshes, so one render state can serve only one mesh at a time.
 */
#include "render/meshes/mesh_normals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"
#include "render/state/render_state.h"

namespace render {

namespace {

constexpr std::int32_t kScratchStep = 500;
constexpr float kSmoothDot = 0.8f;               // neighbours closer than about 37 degrees
// Lower than kDegenerate: a lone polygon whose length lies between the two still gives its vertex
// the (0, 0, 1) that triangleNormal stored, not a zero normal.
constexpr float kSinglePolygonDegenerate = 1e-6f;
constexpr float kDegenerate = 1e-5f;
constexpr float kDegenerateLength = 0.8f;  // a polygon normal shorter than this is degenerate

engine::Point3D pointAt(const float* xyz, std::int32_t i) {
  const float* p = xyz + 3 * static_cast<size_t>(i);
  return {p[0], p[1], p[2]};
}

void storePoint(float* xyz, std::int32_t i, const engine::Point3D& p) {
  float* out = xyz + 3 * static_cast<size_t>(i);
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// A block of count floats grown to capacity, the first used ones kept; the
// old block is freed. False (the old block kept) when memory runs out.
bool growBlock(float** block, size_t used, size_t capacity) {
  // The trailing parentheses zero the block, so elements past the used ones start at 0.
  float* grown = new (std::nothrow) float[capacity]();
  if (!grown) return false;
  if (*block && used) std::memcpy(grown, *block, used * sizeof(float));
  delete[] *block;
  *block = grown;
  return true;
}

// Room for `needed` vertices in the three vertex scratch arrays.
bool reserveVertexScratch(RenderState& state, std::int32_t needed) {
  if (needed <= state.normalCapacity) return true;
  // Rounds up to a multiple of the step and always past the need: 499 gives 500, while 500 gives
  // 1000.
  const std::int32_t capacity = (needed / kScratchStep + 1) * kScratchStep;
  // The whole old capacity is kept, because appendVertex can grow the arrays halfway through a
  // mesh.
  const size_t used = static_cast<size_t>(state.normalCapacity);
  const size_t room = static_cast<size_t>(capacity);
  // If a later block fails, the earlier ones are already larger while normalCapacity keeps its old
  // value. It then understates their size, and the next call simply grows all three again.
  if (!growBlock(&state.normalVertices, 3 * used, 3 * room) || !growBlock(&state.normalSums, 3 * used, 3 * room) ||
      !growBlock(&state.normalImageCoords, 2 * used, 2 * room))
    return false;
  state.normalCapacity = capacity;
  return true;
}

bool reserveFaceScratch(RenderState& state, std::int32_t needed) {
  if (needed <= state.faceNormalCapacity) return true;
  const std::int32_t capacity = (needed / kScratchStep + 1) * kScratchStep;
  // Nothing is carried over, since collectPolygons writes every face normal of a mesh before any
  // is read.
  if (!growBlock(&state.faceNormals, 0, 3 * static_cast<size_t>(capacity))) return false;
  state.faceNormalCapacity = capacity;
  return true;
}

// Null means either nothing to copy or no memory, so callers compare with the count or the source
// pointer to tell them apart. The block comes from malloc and must be released with free, not
// delete.
template <class T>
T* copyOf(const T* values, size_t count) {
  if (!values || count == 0) return nullptr;
  T* block = static_cast<T*>(std::malloc(count * sizeof(T)));
  if (block) std::memcpy(block, values, count * sizeof(T));
  return block;
}

// The polygon normals of the mesh from the scratch positions, with the
// cross-product length of each.
struct PolygonNormal {
  engine::Point3D normal;
  // Stays 0 for a polygon of fewer than three corners, which puts it under both degenerate
  // thresholds.
  float length = 0.0f;
};

// Uses only the first three corners, unlike polygonNormal. Reading the mesh's own indices is
// equivalent to reading the builder's copy here, as no polygon has been re-pointed yet.
PolygonNormal polygonNormalFrom(const fold::Mesh& mesh, const float* positions, std::int32_t p) {
  const std::int32_t first = mesh.polygonStarts[p];
  const std::int32_t end = mesh.polygonStarts[p + 1];
  PolygonNormal result;
  if (end - first < 3) return result;
  const std::int32_t* c = mesh.indices + first;
  result.length = triangleNormal(pointAt(positions, c[0]), pointAt(positions, c[1]), pointAt(positions, c[2]),
                                 &result.normal);
  return result;
}

// The work of one mesh: positions, image coordinates and normals of the
// vertices (in the render state's scratch arrays) and a private copy of the
// polygon indices, which polygons re-pointed to other vertices change.
class NormalBuilder {
 public:
  // The index array is borrowed: the caller frees it or hands it to the mesh. The vertex count
  // starts at the mesh's and rises with each appended vertex.
  NormalBuilder(RenderState& state, fold::Mesh& mesh, std::int32_t* indices)
      : state_(state), mesh_(mesh), indices_(indices), count_(mesh.vertexCount) {}

  // The polygon lists and lengths must exist before any vertex is handled. The loop stops at the
  // mesh's original count because appended vertices receive their normals when they are made.
  bool build() {
    if (!collectPolygons()) return false;
    for (std::int32_t v = 0; v < mesh_.vertexCount; ++v)
      if (!normalOfVertex(v)) return false;
    return true;
  }
  std::int32_t vertexCount() const { return count_; }
  // The vertex each appended vertex copies, in the order they were added.
  const std::vector<std::int32_t>& addedFrom() const { return addedFrom_; }

 private:
  // A zero vector marks a polygon whose cross product is no longer than the threshold; splitVertex
  // relies on that marker.
  engine::Point3D normalOf(std::int32_t p, float threshold) const {
    const float* n = state_.faceNormals + 3 * static_cast<size_t>(p);
    return lengths_[static_cast<size_t>(p)] <= threshold ? engine::Point3D{} : engine::Point3D{n[0], n[1], n[2]};
  }

  bool collectPolygons() {
    polygons_.assign(static_cast<size_t>(mesh_.vertexCount), {});
    lengths_.assign(static_cast<size_t>(mesh_.polygonCount), 0.0f);
    for (std::int32_t p = 0; p < mesh_.polygonCount; ++p) {
      const PolygonNormal n = polygonNormalFrom(mesh_, state_.normalVertices, p);
      storePoint(state_.faceNormals, p, n.normal);
      lengths_[static_cast<size_t>(p)] = n.length;
      for (std::int32_t i = mesh_.polygonStarts[p]; i < mesh_.polygonStarts[p + 1]; ++i) {
        const std::int32_t v = indices_[i];
        // Indices outside the mesh are passed over, so they never reach the per-vertex lists.
        if (v < 0 || v >= mesh_.vertexCount) continue;
        std::vector<std::int32_t>& around = polygons_[static_cast<size_t>(v)];
        // A polygon may name a vertex twice, as in 4, 7, 4. Its corners are visited in one run, so
        // comparing with the last entry is enough to list it once.
        if (around.empty() || around.back() != p) around.push_back(p);
      }
    }
    return true;
  }

  // normalSums receives finished normals, which commitNormals copies out as the mesh's normals.
  void setNormal(std::int32_t v, const engine::Point3D& n) { storePoint(state_.normalSums, v, n); }

  // A copy of vertex v appended with the normal; -1 when out of memory.
  std::int32_t appendVertex(std::int32_t v, const engine::Point3D& n) {
    // Room is made before any counter changes. Growth may move the arrays, so the lines below read
    // their pointers from the state afresh.
    if (!reserveVertexScratch(state_, count_ + 1)) return -1;
    addedFrom_.push_back(v);
    const std::int32_t added = count_++;
    storePoint(state_.normalVertices, added, pointAt(state_.normalVertices, v));
    state_.normalImageCoords[2 * static_cast<size_t>(added)] = state_.normalImageCoords[2 * static_cast<size_t>(v)];
    state_.normalImageCoords[2 * static_cast<size_t>(added) + 1] =
        state_.normalImageCoords[2 * static_cast<size_t>(v) + 1];
    setNormal(added, n);
    return added;
  }

  // Changes only the private indices, at every corner of the polygon that names the old vertex.
  void repoint(std::int32_t p, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = mesh_.polygonStarts[p]; i < mesh_.polygonStarts[p + 1]; ++i)
      if (indices_[i] == from) indices_[i] = to;
  }

  bool normalOfVertex(std::int32_t v) {
    const std::vector<std::int32_t>& around = polygons_[static_cast<size_t>(v)];
    // A vertex no polygon uses gets a zero normal.
    if (around.empty()) {
      setNormal(v, {});
      return true;
    }
    if (around.size() == 1) {
      setNormal(v, normalOf(around[0], kSinglePolygonDegenerate));
      return true;
    }
    return splitVertex(v, around);
  }

  // A and B double as indexes into the two-element arrays of splitVertex; kNoGroup lies outside
  // them and must be tested before indexing.
  enum Group { kGroupA = 0, kGroupB = 1, kNoGroup = 2 };

  // The first pass finds the group directions, the second hands out vertices. At a cube corner
  // with normals along x, y and z, A is x and B is z, while y fits neither. The first polygon
  // keeps v and the other two get appended vertices, making three per corner.
  bool splitVertex(std::int32_t v, const std::vector<std::int32_t>& around) {
    // Group A from the first non-zero normal, its direction renewed with
    // every member; B is the last normal that did not join A.
    engine::Point3D sumA, dirA, normalB;
    int membersA = 0;
    bool hasB = false;
    for (std::int32_t p : around) {
      const engine::Point3D n = normalOf(p, kDegenerate);
      // Degenerate polygons must neither set the direction of A nor become B.
      if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) continue;
      if (membersA == 0 || engine::dotProduct3D(n, dirA) > kSmoothDot) {
        sumA = sumA + n;
        dirA = sumA;
        // Later polygons are compared with the mean direction so far, so grouping depends on
        // polygon order.
        engine::normalize3D(&dirA);
        ++membersA;
      } else {
        normalB = n;
        hasB = true;
      }
    }
    // With a single usable normal all polygons, degenerate ones included, can share v, and no
    // index changes.
    if (membersA == 1 && !hasB) {
      setNormal(v, dirA);
      return true;
    }
    std::int32_t groupVertex[2] = {-1, -1};
    const engine::Point3D groupNormal[2] = {dirA, normalB};
    bool first = true;
    // Groups are tested again because A's direction may have moved since a polygon was first
    // compared with it.
    for (std::int32_t p : around) {
      const engine::Point3D n = normalOf(p, kDegenerate);
      Group g = kNoGroup;
      // A degenerate polygon has a zero normal, so both dot products are 0 and its length, 0, is
      // under 0.8: it lands in A. Other normals have length 1 and can end up in no group.
      if (membersA > 0 && engine::dotProduct3D(n, dirA) > kSmoothDot)
        g = kGroupA;
      else if (hasB && engine::dotProduct3D(n, normalB) > kSmoothDot)
        g = kGroupB;
      else if (std::sqrt(engine::dotProduct3D(n, n)) < kDegenerateLength)
        g = kGroupA;
      const engine::Point3D wanted = g == kNoGroup ? n : groupNormal[g];
      if (first) {
        first = false;
        setNormal(v, wanted);
        if (g != kNoGroup) groupVertex[g] = v;
        continue;
      }
      // When the group's vertex is v itself, re-pointing changes nothing.
      if (g != kNoGroup && groupVertex[g] >= 0) {
        repoint(p, v, groupVertex[g]);
        continue;
      }
      const std::int32_t added = appendVertex(v, wanted);
      if (added < 0) return false;
      repoint(p, v, added);
      // Only group vertices are remembered, so each polygon without a group gets its own.
      if (g != kNoGroup) groupVertex[g] = added;
    }
    return true;
  }

  RenderState& state_;
  fold::Mesh& mesh_;
  std::int32_t* indices_;
  std::int32_t count_;
  // Covers original vertices only. Appending a vertex leaves it alone, which keeps the list
  // reference used by splitVertex valid.
  std::vector<std::vector<std::int32_t>> polygons_;
  std::vector<float> lengths_;
  std::vector<std::int32_t> addedFrom_;
};

void outOfMemory() {
  reportRenderStatus(kRenderOutOfMemory, __FILE__, "calcPartNormals", __LINE__);
}

// The mesh's second positions grown with its vertices: an added vertex
// takes the second position of the vertex it copies. Null when memory runs
// out.
float* grownSecondVertices(const fold::Mesh& mesh, const std::vector<std::int32_t>& addedFrom, size_t count) {
  float* out = static_cast<float*>(std::malloc(3 * count * sizeof(float)));
  if (!out) return nullptr;
  const size_t kept = static_cast<size_t>(mesh.vertexCount);
  std::memcpy(out, mesh.secondVertices, 3 * kept * sizeof(float));
  // Entry 0 of addedFrom belongs to the first vertex past the old count: with 8 kept, vertex 9
  // copies from addedFrom[1]. The sources are original vertices, so reads stay inside the old
  // array.
  for (size_t i = kept; i < count; ++i)
    std::memcpy(out + 3 * i, mesh.secondVertices + 3 * static_cast<size_t>(addedFrom[i - kept]),
                3 * sizeof(float));
  return out;
}

// The grown arrays become the mesh's; false (nothing changed) when memory
// runs out.
bool commitNormals(const RenderState& state, fold::Mesh* mesh, std::int32_t* indices, std::int32_t count,
                   const std::vector<std::int32_t>& addedFrom) {
  // All copies are made before anything in the mesh is freed. On success the mesh owns the index
  // array; on false it remains the caller's.
  const size_t n = static_cast<size_t>(count);
  float* normals = copyOf(state.normalSums, 3 * n);
  const bool grown = count != mesh->vertexCount;
  const bool second = grown && mesh->secondVertices;
  float* positions = grown ? copyOf(state.normalVertices, 3 * n) : nullptr;
  float* coordinates = grown && mesh->texCoords ? copyOf(state.normalImageCoords, 2 * n) : nullptr;
  float* seconds = second ? grownSecondVertices(*mesh, addedFrom, n) : nullptr;
  if (!normals || (grown && !positions) || (grown && mesh->texCoords && !coordinates) ||
      (second && !seconds)) {
    std::free(normals);
    std::free(positions);
    std::free(coordinates);
    std::free(seconds);
    return false;
  }
  // Nothing is freed first, as calcPartNormals turns away meshes that already have normals.
  mesh->normals = normals;
  fold::freeBuffer(&mesh->indices);
  mesh->indices = indices;
  if (grown) {
    fold::freeBuffer(&mesh->vertices);
    mesh->vertices = positions;
    if (mesh->texCoords) {
      fold::freeBuffer(&mesh->texCoords);
      mesh->texCoords = coordinates;
    }
    if (second) {
      fold::freeBuffer(&mesh->secondVertices);
      mesh->secondVertices = seconds;
    }
    mesh->vertexCount = count;
  }
  return true;
}

}  // namespace

float triangleNormal(const engine::Point3D& p, const engine::Point3D& q, const engine::Point3D& r,
                     engine::Point3D* out) {
  // With unit edges the cross product's length is the sine of the angle at p, whatever the
  // triangle's size: 1 for a right angle, 0.5 for 30 degrees. The threshold therefore measures
  // thinness, not area.
  engine::Point3D c;
  engine::crossProduct3D(engine::normalizedCopy3D(q - p), engine::normalizedCopy3D(r - p), &c);
  const float length = std::sqrt(engine::dotProduct3D(c, c));
  *out = length <= kDegenerate ? engine::Point3D{0.0f, 0.0f, 1.0f}
                               : engine::Point3D{c.x / length, c.y / length, c.z / length};
  return length;
}

float polygonNormal(const fold::Mesh& mesh, std::int32_t first, std::int32_t end, engine::Point3D* out) {
  *out = engine::Point3D{0.0f, 0.0f, 1.0f};
  if (end - first < 3) return 0.0f;
  const std::int32_t* c = mesh.indices + first;
  const engine::Point3D a = pointAt(mesh.vertices, c[0]);
  const engine::Point3D b = pointAt(mesh.vertices, c[1]);
  float length = triangleNormal(a, b, pointAt(mesh.vertices, c[2]), out);
  if (end - first > 3) {
    engine::Point3D other;
    // Rescues polygons whose first three corners lie on a line. For (0,0), (1,0), (2,0), (0,1) the
    // first length is 0 and this one is 1.
    const float otherLength = triangleNormal(a, b, pointAt(mesh.vertices, c[end - first - 1]), &other);
    if (otherLength > length) {
      *out = other;
      length = otherLength;
    }
  }
  return length;
}

void calcPartNormals(RenderState& state, fold::Mesh* mesh) {
  // Existing normals end the call, so remaking them requires freeing them first.
  if (!mesh || mesh->normals || mesh->vertexCount <= 0 || !mesh->vertices) return;
  if (!reserveVertexScratch(state, mesh->vertexCount) || !reserveFaceScratch(state, mesh->polygonCount)) {
    outOfMemory();
    return;
  }
  const size_t n = static_cast<size_t>(mesh->vertexCount);
  std::memcpy(state.normalVertices, mesh->vertices, 3 * n * sizeof(float));
  // Without image coordinates zeros are written, as the scratch array may hold those of an earlier
  // mesh.
  if (mesh->texCoords)
    std::memcpy(state.normalImageCoords, mesh->texCoords, 2 * n * sizeof(float));
  else
    std::fill(state.normalImageCoords, state.normalImageCoords + 2 * n, 0.0f);
  // polygonStarts has one entry more than there are polygons; the last is the total number of
  // indices.
  const size_t indexCount =
      mesh->polygonStarts && mesh->polygonCount > 0 ? static_cast<size_t>(mesh->polygonStarts[mesh->polygonCount]) : 0;
  std::int32_t* indices = copyOf(mesh->indices, indexCount);
  if (indexCount && !indices) {
    outOfMemory();
    return;
  }
  bool built = false;
  std::int32_t count = 0;
  std::vector<std::int32_t> addedFrom;
  // The builder's vectors throw when memory runs out, whereas scratch growth returns false; both
  // end as not built.
  try {
    NormalBuilder builder(state, *mesh, indices);
    built = builder.build();
    count = builder.vertexCount();
    addedFrom = builder.addedFrom();
  } catch (const std::bad_alloc&) {
    built = false;
  }
  // In either failure the index copy still belongs to this function and is freed here.
  if (!built || !commitNormals(state, mesh, indices, count, addedFrom)) {
    std::free(indices);
    outOfMemory();
    return;
  }
  mesh->displayFlag = 0;
}

void calcModelNormals(RenderState& state, fold::SolidModel* model) {
  if (!model) return;
  // A mesh that fails does not stop the ones after it.
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) calcPartNormals(state, mesh);
}

bool copyMeshArrays(const fold::Mesh& mesh, fold::Mesh* target, bool withNormals) {
  if (!target) return false;
  try {
    fold::copyMeshGeometry(mesh, withNormals, target);
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "copyMeshArrays", __LINE__);
    return false;
  }
  return true;
}

}  // namespace render
