#pragma once
// The edge data of a face: how the board's cut edges of a folded face are
// drawn with the right colours and breaks. The face is divided into
// regions (its main regions, and extra regions drawn on it that belong to
// the main region nearest to them), every display triangle is given the
// region it lies in, and every edge of the face's outline gets the region
// it borders and a corner kind that tells where the edge drawing breaks:
//   0 a smooth continuation within one region,
//   1 a corner (the tangents turn by more than about 26 degrees),
//   2 a smooth continuation into another region,
//   3 a jump to a later edge that starts where this one ends.
// Corner groups number the runs between breaks: 0, 1, ... in outline order,
// wrapping at the corner count.
//
// The edge data hangs from the face's display node (edgeData); its regions
// and outline are prepared by the face finder and completed here once
// (calcFaceEdgeData), after which regionPerTriangle is set. Regions whose
// outlines run side by side along one long outline edge are merged into the
// region beside that edge.
//
// Ownership: the record owns its regions (each its outline items and the
// item tree built from a copy of them), its outline items, the region per
// triangle and the per-region vertex buffers, which freeFaceEdgeData
// releases with the render context current.
#include <cstdint>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "render/buffers/vertex_buffers.h"

namespace engine {
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {
struct FaceDisplayNode;
}  // namespace fold

namespace render {

struct RenderState;

inline constexpr std::uint8_t kSmoothEdge = 0;
inline constexpr std::uint8_t kCornerEdge = 1;
inline constexpr std::uint8_t kRegionChange = 2;
inline constexpr std::uint8_t kJumpEdge = 3;

struct EdgeRegion {
  engine::ItemListPtr outline;
  engine::ItemTreePtr tree;  // built from a copy of the outline
  std::int16_t index = 0;
};

// What each outline edge carries; one per item of the outline, in order.
struct OutlineEdgeMark {
  std::int16_t region = 0;
  std::int16_t cornerGroup = 0;
  std::uint8_t cornerKind = kSmoothEdge;
};

struct FaceEdgeData {
  FaceEdgeData() = default;
  FaceEdgeData(const FaceEdgeData&) = delete;
  FaceEdgeData& operator=(const FaceEdgeData&) = delete;

  std::vector<EdgeRegion> extraRegions;
  std::vector<EdgeRegion> mainRegions;
  engine::Item* outline = nullptr;  // the outline edges as line items; owned
  std::vector<OutlineEdgeMark> marks;
  std::int16_t* regionPerTriangle = nullptr;  // one per display triangle (new[]); null until made
  std::int32_t regionCount = 0;
  std::int32_t cornerCount = 0;
  // Per piece: index data drawn over the face's edge vertices.
  VertexBufferPair vertices;            // the face's vertex data
  std::vector<VertexBufferPair> pieces;  // index data and triangle counts
};

// Gives a node without edge data its edge data: the line items of the
// outline given, then of the face's inside lines, as the outline edges (slit
// lines, type 99, left out; type 261 taken as a cut, 1); as the regions, for a face drawn with its
// bends, the loops of its flat area (main regions) and of its strips (extra
// regions) that the split of its display left in the tessellation, else the
// outline as the one main region. True when the node has edge data afterwards; false without an
// outline or memory.
bool makeFaceEdgeData(fold::FaceDisplayNode* node, const engine::Item* outline,
                      const engine::Item* insideLines = nullptr);

// Fills the node's edge data: nothing when it has none or its region per
// triangle is made already. Without memory for that array nothing changes
// (render status 1).
void calcFaceEdgeData(fold::FaceDisplayNode* node);

// Releases the buffers (with the render context current), the trees and
// items, and the record; the slot is cleared.
void freeFaceEdgeData(RenderState& state, FaceEdgeData** slot);

}  // namespace render
