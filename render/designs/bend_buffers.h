#pragma once
// The buffers of the bend-panel selection: each selected bend face is drawn
// from one vertex buffer (its display node's positions and normals) with two
// index buffers, the triangles of its strips that reach a chosen bend zone
// and the rest, so that the bend tool can show what it bends.
//
// The zones of a face are measured from its curve axis in the face plane:
// with d the distance of an outline point from the axis point along the
// axis direction and w1, w2 the ends of the first and second curve part,
// zone 1 reaches to w1 (all of the face when w1 is below 0.005), zone 2 to
// w2 (all beyond w1 when w2 is below 0.005), zone 3 beyond. A face without
// curve data, without curve parts or flat is all zone 0. The entry's region
// bits choose zones: 1 zones 0 and 1, 2 zone 2, 4 zone 3.
//
// Each primitive of the face's tessellation is a fan; the fan's triangles
// (first vertex, vertex l + 1, vertex l + 2) all go to the bend triangles
// when one of its vertices lies in a chosen zone, else to the plain ones.
//
// Ownership: the entry owns its BendBuffers (BendSelectionEntry::buffers);
// freeBendBuffers releases their handles with the render context current.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"
#include "render/buffers/vertex_buffers.h"

namespace fold {
struct BendSelectionEntry;
struct Face;
struct MaterialColours;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;
struct Texture;

inline constexpr int kBendBufferParts = 3;

struct BendBuffers {
  VertexBufferPair vertices;  // vertex data and count
  VertexBufferPair plain;     // index data and triangle count
  VertexBufferPair bend;
  std::array<VertexBufferPair, kBendBufferParts> parts{};  // a hardware model's parts
  std::array<Texture*, 3> textures{};  // print, back print and corrugation; owned
};

// The bend zone (0 to 3) of a point of the face.
int bendZone(const fold::Face* face, engine::Point2D point);

// Makes the buffers of a face entry that has none (nothing for an entry
// without a face or a face without a tessellation). A vertex buffer that
// runs out of memory sets the scene's out-of-memory flag; the entry then
// keeps a record without buffers.
void makeBendVertexBuffer(RenderState& state, fold::Scene3D& scene, fold::BendSelectionEntry* entry);

// Draws the entry's plain triangles in the first material and its bend
// triangles in the second; the caller has set the matrices and lights.
void drawBendBuffers(const fold::BendSelectionEntry& entry, const fold::MaterialColours& plain,
                     const fold::MaterialColours& bend);

// The handles released and the record freed; the slot is cleared.
void freeBendBuffers(RenderState& state, BendBuffers** slot);
// The buffers of the selection's entries of the design (of every entry
// without one).
void freeBendSelectionDisplay(RenderState& state, fold::Scene3D& scene, const fold::SceneDesign* design);

}  // namespace render
