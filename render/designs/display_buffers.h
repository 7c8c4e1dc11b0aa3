#pragma once
// The renderer's buffers that hang from the fold model's display records
// (fold/model/display_node.h, fold/model/texture_set.h):
//
// CartonBuffers: the four parts of a design drawn as one carton (outside,
// inside, board edge, glue). The design's display node holds their vertex
// data, the texture set the index data and triangle counts, which the copies
// of the design share; a part is drawn from the node's vertex data, the
// set's vertex count and the set's index data.
//
// HardwareBuffers: a fitted hardware item: one vertex array shared by its
// main mesh, its second mesh (drawn in the copy or selection colour) and up
// to three parts whose bend state, when they were made, tells whether they
// have moved since.
//
// Ownership: the records own their buffer handles; freeCartonBuffers and
// freeHardwareBuffers release them with the render context current and free
// the record.
#include <array>
#include <cstdint>

#include "render/buffers/vertex_buffers.h"

namespace render {

struct RenderState;

struct CartonBuffers {
  VertexBufferPair outside;
  VertexBufferPair inside;
  VertexBufferPair edge;
  VertexBufferPair glue;
};

inline constexpr int kHardwareParts = 3;

struct HardwarePart {
  VertexBufferPair indices;  // index data and triangle count
  float angle = 0.0f;        // the bend state the part was made in
  float length = 0.0f;
};

struct HardwareBuffers {
  VertexBufferPair vertices;  // the shared vertex data
  VertexBufferPair mainMesh;  // index data and triangle counts; 0 none
  VertexBufferPair secondMesh;
  std::array<HardwarePart, kHardwareParts> parts{};
};

// The buffers' vertex and index data released and the record freed; the
// slot is cleared.
void freeCartonBuffers(RenderState& state, CartonBuffers** slot);
void freeHardwareBuffers(RenderState& state, HardwareBuffers** slot);

}  // namespace render
