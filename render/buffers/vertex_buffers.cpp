/*
 * Turns vertices and triangle indices into data the GL drawing calls can use, then draws and frees
 * it. The data takes one of two forms, driver buffer objects or heap blocks drawn as client
 * arrays, and both travel as 64-bit handles where 0 means none. A pair records its form when made,
 * and drawing and freeing follow that record, because the number alone does not tell a GL name
 * from an address. setVertexBuffer2 and makeDimVBO fill pairs, makeVertexBuffer and
 * makeIndexBuffer return bare handles, and addQuad and makeBackSideVertices prepare arrays
 * beforehand.
 */
#include "render/buffers/vertex_buffers.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/vectors.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_drawing.h"
#include "render/state/render_state.h"

namespace render {

namespace {

using Triangles = std::vector<pal::TriangleRecord>;

std::uint64_t handleOf(const void* address) {
  return reinterpret_cast<std::uintptr_t>(address);
}

template <class T>
T* arrayOf(std::uint64_t handle) {
  // T must be the type the block was allocated with, float for vertices and 16-bit for indices,
  // because the same cast serves delete[].
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(handle));
}

// A copy of the values in a block of their own; null when out of memory.
template <class T>
T* copyBlock(const T* values, size_t count) {
  T* block = new (std::nothrow) T[count];
  if (block) std::copy(values, values + count, block);
  return block;
}

// The pair is written only once both buffers exist; a vertex buffer whose index buffer fails is
// freed again, so no half-made pair comes out.
bool makeBufferObjects(VertexBufferPair* pair, const RenderVertex* vertices, const std::uint16_t* indices,
                       bool textured, std::uint32_t vertexCount, std::uint32_t indexCount,
                       bool* outOfMemory) {
  const pal::GLName vbo = textured ? pal::makeVBOTextCoord(vertices, vertexCount, outOfMemory)
                                   : pal::makeVBO(vertices, vertexCount, outOfMemory);
  if (vbo == 0) return false;
  const pal::GLName ibo = pal::makeIBO(indices, indexCount);
  if (ibo == 0) {
    pal::freeVBO(vbo);
    return false;
  }
  pair->vertexData = vbo;
  pair->indexData = ibo;
  return true;
}

bool makeClientArrays(VertexBufferPair* pair, const RenderVertex* vertices, const std::uint16_t* indices,
                      bool textured, std::uint32_t vertexCount, std::uint32_t indexCount, bool* outOfMemory) {
  const std::vector<float> array =
      textured ? pal::makeInterleavedArrayTextCoord(vertices, vertexCount, outOfMemory)
               : pal::makeInterleavedArray(vertices, vertexCount, outOfMemory);
  if (array.empty()) return false;
  float* vertexBlock = copyBlock(array.data(), array.size());
  std::uint16_t* indexBlock = copyBlock(indices, indexCount);
  // Either copy may have failed alone. Deleting a null pointer does nothing, so both can be
  // deleted without asking which one it was.
  if (!vertexBlock || !indexBlock) {
    delete[] vertexBlock;
    delete[] indexBlock;
    return false;
  }
  pair->vertexData = handleOf(vertexBlock);
  pair->indexData = handleOf(indexBlock);
  return true;
}

}  // namespace

// Callers keep the answer with the data they make, since a buffer has to be drawn and freed in the
// form it was made in.
VertexStorage vertexStorageInUse() {
  return pal::getVBOSupport() ? VertexStorage::kBufferObjects : VertexStorage::kClientArrays;
}

void setVertexBuffer2(VertexBufferPair* pair, const RenderVertex* vertices, const std::uint16_t* indices,
                      bool textured, std::uint32_t vertexCount, std::uint32_t indexCount, bool* outOfMemory,
                      VertexStorage storage) {
  if (!pair || !vertices || !indices || vertexCount == 0 || indexCount == 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "setVertexBuffer2", __LINE__);
    return;
  }
  bool driverOutOfMemory = false;
  // Kind and storage are set before the attempt, so they describe the pair even when it fails and
  // its handles are 0.
  pair->kind = textured ? kTexturedPair : kUntexturedPair;
  pair->storage = storage;
  const bool made =
      storage == VertexStorage::kBufferObjects
          ? makeBufferObjects(pair, vertices, indices, textured, vertexCount, indexCount, &driverOutOfMemory)
          : makeClientArrays(pair, vertices, indices, textured, vertexCount, indexCount, &driverOutOfMemory);
  if (!made) {
    // Any failure, of the vertices or the indices, leaves an empty pair that draws nothing and is
    // reported as out of memory.
    pair->vertexData = 0;
    pair->indexData = 0;
    pair->vertexCount = 0;
    pair->triangleCount = 0;
    if (outOfMemory) *outOfMemory = true;
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "setVertexBuffer2", __LINE__);
    return;
  }
  pair->vertexCount = vertexCount;
  // Whole triangles only: 7 indices give 2, and the odd one is not drawn.
  pair->triangleCount = static_cast<std::int32_t>(indexCount / 3);
}

std::uint64_t makeVertexBuffer(const float* positions, const float* normals, const float* textureCoordinates,
                               std::uint32_t count, bool flip, bool* outOfMemory, VertexStorage storage) {
  if (!positions || !normals || count == 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeVertexBuffer", __LINE__);
    return 0;
  }
  bool driverOutOfMemory = false;
  std::uint64_t handle = 0;
  if (storage == VertexStorage::kBufferObjects) {
    handle = textureCoordinates
                 ? pal::makeVBOTextCoord(positions, normals, textureCoordinates, count, flip, &driverOutOfMemory)
                 : pal::makeVBO(positions, normals, count, flip, &driverOutOfMemory);
  } else {
    const std::vector<float> array =
        textureCoordinates
            ? pal::makeInterleavedArrayTextCoord(positions, normals, textureCoordinates, count, flip,
                                                 &driverOutOfMemory)
            : pal::makeInterleavedArray(positions, normals, count, flip, &driverOutOfMemory);
    // An empty array means no vertex data was made, so the handle becomes 0. Running out of memory
    // in the copy itself is noted on the next line.
    float* block = array.empty() ? nullptr : copyBlock(array.data(), array.size());
    if (!array.empty() && !block) driverOutOfMemory = true;
    handle = handleOf(block);
  }
  // The caller's flag is only ever set, never cleared, so one flag can collect the result of
  // several calls; it must start out false.
  if (driverOutOfMemory && outOfMemory) *outOfMemory = true;
  return handle;
}

std::uint64_t makeIndexBuffer(const pal::TriangleRecord* triangles, std::uint32_t count, bool reverse,
                              VertexStorage storage) {
  if (!triangles || count == 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeIndexBuffer", __LINE__);
    return 0;
  }
  if (storage == VertexStorage::kBufferObjects) {
    const pal::GLName name = pal::makeIBO(triangles, count, reverse);
    if (name == 0) reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeIndexBuffer", __LINE__);
    return name;
  }
  std::uint16_t* block = new (std::nothrow) std::uint16_t[3 * static_cast<size_t>(count)];
  if (!block) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeIndexBuffer", __LINE__);
    return 0;
  }
  for (std::uint32_t t = 0; t < count; ++t) {
    for (int i = 0; i < 3; ++i) {
      // Reversing turns (a, b, c) into (c, b, a), which makes the triangle face the other way.
      const std::uint32_t v = triangles[t].vertices[reverse ? 2 - i : i];
      // Indices are stored in 16 bits, so vertex numbers must not exceed 65535.
      block[3 * static_cast<size_t>(t) + static_cast<size_t>(i)] = static_cast<std::uint16_t>(v & 0xFFFF);
    }
  }
  return handleOf(block);
}

void addQuad(const engine::Point3D& p0, const engine::Point3D& p1, const engine::Point3D& p2,
             const engine::Point3D& p3, RenderVertex* vertices, std::uint16_t* indices,
             std::uint32_t* vertexCount, std::uint32_t* indexCount) {
  // The normal comes from the first three corners alone and is given to all four, so the quad is
  // expected to be flat with its corners in order around the edge.
  const engine::Point3D u = p1 - p0;
  const engine::Point3D v = p2 - p0;
  engine::Point3D n;
  engine::unitNormal3D(u, v, &n);
  const std::uint32_t base = *vertexCount;
  const engine::Point3D* corners[4] = {&p0, &p1, &p2, &p3};
  for (int i = 0; i < 4; ++i) {
    const engine::Point3D& p = *corners[i];
    // Model axes become drawing axes as (x, z, -y), for the position and the normal alike: the
    // point (1, 2, 3) is stored as (1, 3, -2).
    vertices[base + static_cast<std::uint32_t>(i)] = RenderVertex{p.x, p.z, -p.y, n.x, n.z, -n.y, 0.0f, 0.0f};
  }
  // Two triangles share the diagonal from corner 0 to corner 2. With 4 vertices already present
  // the indices added are 4, 5, 6, 4, 6, 7. The arrays need room for 4 more vertices and 6 more
  // indices, and both counts move on so that calls append.
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i)
    indices[*indexCount + static_cast<std::uint32_t>(i)] = static_cast<std::uint16_t>(base + order[i]);
  *vertexCount += 4;
  *indexCount += 6;
}

void drawVertexBuffer(std::uint64_t vertexData, std::uint32_t vertexCount, std::uint64_t indexData,
                      std::int32_t triangleCount, bool textured, VertexStorage storage) {
  if (vertexData == 0 || vertexCount == 0) return;
  if (storage == VertexStorage::kBufferObjects) {
    pal::drawVBO(static_cast<pal::GLName>(vertexData), vertexCount, static_cast<pal::GLName>(indexData),
                 static_cast<std::uint32_t>(std::max(triangleCount, 0)), textured);
    return;
  }
  const float* array = arrayOf<const float>(vertexData);
  const std::uint16_t* indices = arrayOf<const std::uint16_t>(indexData);
  // A negative count is taken as 0 before it turns unsigned, where it would become a huge number
  // of triangles.
  const std::uint32_t triangles = static_cast<std::uint32_t>(std::max(triangleCount, 0));
  if (textured)
    pal::drawInterleavedArrayTextCoord(array, indices, triangles);
  else
    pal::drawInterleavedArray(array, indices, triangles);
}

void drawVertexBuffer(const VertexBufferPair& pair, bool textured) {
  // The stride of a client array depends on whether it holds texture coordinates, so there the
  // pair's kind decides and the caller's wish is ignored.
  const bool hasTextureCoordinates = pair.kind == kTexturedPair;
  // Client arrays are read in the layout they were made in; buffer objects
  // use their texture block only when there is one.
  const bool layout = pair.storage == VertexStorage::kClientArrays ? hasTextureCoordinates
                                                                   : textured && hasTextureCoordinates;
  drawVertexBuffer(pair.vertexData, pair.vertexCount, pair.indexData, pair.triangleCount, layout,
                   pair.storage);
}

void freeVertexBuffer(RenderState& state, std::uint64_t vertexData, VertexStorage storage) {
  if (vertexData == 0) return;
  if (storage == VertexStorage::kClientArrays) {
    delete[] arrayOf<float>(vertexData);
    return;
  }
  // Buffer objects can be deleted only with a GL context current. If none can be made current, the
  // GL call is skipped.
  makeRenderContextCurrent(state);
  if (renderContextIsCurrent()) pal::freeVBO(static_cast<pal::GLName>(vertexData));
}

void freeIndexBuffer(RenderState& state, std::uint64_t indexData, VertexStorage storage) {
  if (indexData == 0) return;
  if (storage == VertexStorage::kClientArrays) {
    delete[] arrayOf<std::uint16_t>(indexData);
    return;
  }
  makeRenderContextCurrent(state);
  if (renderContextIsCurrent()) pal::freeIBO(static_cast<pal::GLName>(indexData));
}

void freeVertexBufferPair(RenderState& state, VertexBufferPair* pair) {
  if (!pair) return;
  // The storage field picks delete[] or the GL call and must still be as it was at making. Each
  // handle is zeroed once passed on, so a second call does nothing.
  freeVertexBuffer(state, pair->vertexData, pair->storage);
  pair->vertexData = 0;
  freeIndexBuffer(state, pair->indexData, pair->storage);
  pair->indexData = 0;
}

void makeBackSideVertices(const RenderVertex* vertices, std::uint32_t vertexCount,
                          const std::uint16_t* indices, std::uint32_t triangleCount,
                          RenderVertex* outVertices, std::uint16_t* outIndices) {
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    // The vertex is copied before it is changed, so outVertices may be the same array as vertices.
    RenderVertex v = vertices[i];
    v.nx = -v.nx;
    v.ny = -v.ny;
    v.nz = -v.nz;
    outVertices[i] = v;
  }
  for (std::uint32_t t = 0; t < triangleCount; ++t) {
    const std::uint16_t* in = indices + 3 * static_cast<size_t>(t);
    std::uint16_t* out = outIndices + 3 * static_cast<size_t>(t);
    // Swapping the last two corners reverses the winding to match the turned normals: (0, 1, 2)
    // becomes (0, 2, 1). outIndices must be a separate array, as writing out[1] in place would
    // lose the value needed for out[2].
    out[0] = in[0];
    out[1] = in[2];
    out[2] = in[1];
  }
}

void makeDimVBO(fold::Scene3D* scene, const float* positions, const float* normals, std::uint32_t vertexCount,
                VertexBufferPair* out) {
  if (!positions || !normals || !out || vertexCount == 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeDimVBO", __LINE__);
    return;
  }
  // Three vertices in a row make one triangle; one or two left over are stored but not indexed.
  std::uint32_t triangles = vertexCount / 3;
  if (triangles > kMostDimensionTriangles) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeDimVBO", __LINE__);
    // Too many triangles are reported, yet the call goes on with the first
    // kMostDimensionTriangles; the vertices are still stored in full.
    triangles = kMostDimensionTriangles;
  }
  // The index table is the call's own: two drawings may make buffers at once.
  Triangles table;
  table.reserve(triangles);
  // Vertices are not shared between triangles, so the table simply counts up: (0, 1, 2), (3, 4, 5)
  // and so on.
  for (std::uint32_t i = 0; i < triangles; ++i) table.push_back(triangleRecord(3 * i, 3 * i + 1, 3 * i + 2));
  bool outOfMemory = false;
  out->storage = vertexStorageInUse();
  out->kind = kUntexturedPair;
  out->vertexData = makeVertexBuffer(positions, normals, nullptr, vertexCount, false, &outOfMemory, out->storage);
  if (outOfMemory || out->vertexData == 0) {
    // The scene is optional and is told only of a real shortage of memory, not of other failures.
    if (outOfMemory && scene) scene->renderOutOfMemory = 1;
    out->vertexData = 0;
    return;
  }
  out->vertexCount = vertexCount;
  out->indexData = triangles ? makeIndexBuffer(table.data(), triangles, false, out->storage) : 0;
  // If the indices could not be made the count is 0 and no triangles are drawn, while the vertex
  // data stays in the pair to be freed with it.
  out->triangleCount = out->indexData ? static_cast<std::int32_t>(triangles) : 0;
}

pal::TriangleRecord triangleRecord(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  pal::TriangleRecord t;
  t.vertices[0] = a;
  t.vertices[1] = b;
  t.vertices[2] = c;
  return t;
}

}  // namespace render
