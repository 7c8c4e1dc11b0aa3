#pragma once
// Vertex buffer pairs: every filled surface of the 3D view (cartons, solid
// models, glue areas, rulers, shadows, thick lines, dimension texts)
// reaches OpenGL as one indexed triangle list held in a VertexBufferPair,
// made here from RenderVertex records and 16-bit indices, drawn with the
// current material, texture and matrices, and released here.
//
// A pair is kept in one of two forms, chosen when it is made: OpenGL buffer
// objects when the driver has them and basic OpenGL is off (getVBOSupport),
// else arrays in main memory drawn as client arrays. Buffer objects hold
// all positions, then all normals (from byte 12 x vertex count), then for a
// textured pair all texture coordinates (from byte 24 x vertex count); the
// indices are an element buffer. Client arrays are one interleaved array,
// normal then position (24 bytes a vertex), or texture coordinates, normal
// and position for a textured pair (32 bytes), and an allocated copy of the
// indices. The pair remembers its form, so that it is always drawn and
// freed in the form it was made in.
//
// Vertices are in OpenGL axes: a scene point (x, y, z) with z up is stored
// as (x, z, -y), normals alike. Indices are 16-bit, so a pair holds at most
// 65,536 vertices.
//
// Ownership: the pair owns its two handles until freeVertexBufferPair (or
// freeVertexBuffer and freeIndexBuffer) releases them; buffer objects are
// deleted only with the render context current, and without any context
// they are let go (the process's end reclaims them). Handles are 0 after a
// release, so a second release does nothing.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "pal/gl/gl_buffers.h"

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct RenderState;

// A vertex of a drawer (32 bytes): position, normal, texture coordinates s
// and t (0 without a texture), all in OpenGL axes.
using RenderVertex = pal::PackedVertex;
static_assert(sizeof(RenderVertex) == 32, "a render vertex is 32 bytes");

inline constexpr std::uint32_t kUntexturedPair = 0;
inline constexpr std::uint32_t kTexturedPair = 2;

enum class VertexStorage : std::uint8_t { kBufferObjects, kClientArrays };
// The form new pairs are made in: buffer objects while getVBOSupport holds.
VertexStorage vertexStorageInUse();

struct VertexBufferPair {
  std::uint32_t kind = kUntexturedPair;
  std::uint64_t vertexData = 0;  // a buffer name or a client array's address; 0 none
  std::uint32_t vertexCount = 0;
  std::uint64_t indexData = 0;  // an element buffer name or a client array's address; 0 none
  std::int32_t triangleCount = 0;
  VertexStorage storage = VertexStorage::kBufferObjects;
};

// Fills the pair from vertices and indexCount indices (three a triangle)
// in the form given: kind 2 when textured, triangle count indexCount / 3.
// Empty input or a null pair leaves everything as it was. When memory (or
// the driver's) runs out, outOfMemory is set, render status 1 is reported
// and the pair keeps no data (handles and counts 0).
void setVertexBuffer2(VertexBufferPair* pair, const RenderVertex* vertices, const std::uint16_t* indices,
                      bool textured, std::uint32_t vertexCount, std::uint32_t indexCount, bool* outOfMemory,
                      VertexStorage storage = vertexStorageInUse());

// The vertex handle of count vertices from separate arrays of positions and
// normals (three floats each in the fold model's axes, stored as (x, z,
// -y)) and optional texture coordinates
// (two floats each) in the form given: a buffer object name or a client
// interleaved array. flip negates the normals (back sides). 0 for a count of
// 0 or missing positions or normals (render status 2); 0 with outOfMemory
// set when memory ran out.
std::uint64_t makeVertexBuffer(const float* positions, const float* normals, const float* textureCoordinates,
                               std::uint32_t count, bool flip, bool* outOfMemory,
                               VertexStorage storage = vertexStorageInUse());
// The index handle of count triangles (each vertex number's low 16 bits):
// an element buffer name or a client array of 3 x count indices; reverse
// writes each triangle as (third, second, first). 0 for no triangles
// (status 2) or no memory (status 1).
std::uint64_t makeIndexBuffer(const pal::TriangleRecord* triangles, std::uint32_t count, bool reverse,
                              VertexStorage storage = vertexStorageInUse());

// Appends a flat quadrilateral of four model points: four vertices in
// OpenGL axes with the unit normal of the plane through the first three,
// texture coordinates 0, and the triangles (v, v+1, v+2), (v, v+2, v+3)
// from the vertex count v before the call; the counts grow by 4 and 6.
void addQuad(const engine::Point3D& p0, const engine::Point3D& p1, const engine::Point3D& p2,
             const engine::Point3D& p3, RenderVertex* vertices, std::uint16_t* indices,
             std::uint32_t* vertexCount, std::uint32_t* indexCount);

// Draws the triangles with the current material, texture and matrices;
// the caller has enabled the vertex and normal arrays (and the texture
// coordinates for a textured draw). Nothing without vertex data or with a
// count of 0.
void drawVertexBuffer(std::uint64_t vertexData, std::uint32_t vertexCount, std::uint64_t indexData,
                      std::int32_t triangleCount, bool textured,
                      VertexStorage storage = vertexStorageInUse());
// A pair in the layout it was made in; its texture coordinates are used
// only when textured and the pair has them.
void drawVertexBuffer(const VertexBufferPair& pair, bool textured);

// Release one handle in the form given (buffer objects with the render
// context current); 0 does nothing.
void freeVertexBuffer(RenderState& state, std::uint64_t vertexData,
                      VertexStorage storage = vertexStorageInUse());
void freeIndexBuffer(RenderState& state, std::uint64_t indexData,
                     VertexStorage storage = vertexStorageInUse());
// Vertex data, then index data, both handles 0 after; counts and kind stay.
// A null pair does nothing.
void freeVertexBufferPair(RenderState& state, VertexBufferPair* pair);

// The back side of a triangle list into arrays of the same sizes: each
// vertex with its normal negated, each triangle (a, b, c) as (a, c, b).
void makeBackSideVertices(const RenderVertex* vertices, std::uint32_t vertexCount,
                          const std::uint16_t* indices, std::uint32_t triangleCount,
                          RenderVertex* outVertices, std::uint16_t* outIndices);

// The most triangles a dimension's buffer indexes.
inline constexpr std::uint32_t kMostDimensionTriangles = 3000;

// The buffer of a dimension's triangles: consecutive vertex triples, at
// most 3,000 triangles indexed while the vertex buffer keeps every vertex.
// Missing arrays or record or no vertices: "Invalid input", nothing made;
// more than 3,000 triangles: "Invalid input" and the count cut. Memory
// running out sets the scene's texture-failure flag.
void makeDimVBO(fold::Scene3D* scene, const float* positions, const float* normals, std::uint32_t vertexCount,
                VertexBufferPair* out);

// The index record of one triangle of the vertices a, b and c.
pal::TriangleRecord triangleRecord(std::uint32_t a, std::uint32_t b, std::uint32_t c);

}  // namespace render
