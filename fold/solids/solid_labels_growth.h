#pragma once
// Mapping a label onto the first mesh of a lofted solid: the label is
// anchored at the polygon under its reference point by a plain projection,
// and the mapped region then grows across its boundary triangle by
// triangle, each new vertex unfolded into the label's plane so that edge
// lengths on the surface are kept (sleeves take the solid's cylinder
// coordinates instead). The mesh is then cut along the label's outline.
#include <cstdint>

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct LabelUv;
struct MappingEdge;
struct SolidLabel;
struct SolidModel;

// Maps the label onto the model's first mesh and cuts the mesh by it. A
// label without an anchor polygon leaves the mesh without a textured part.
void mapLabelOntoModel(engine::EngineContext* workspace, SolidModel* model, SolidLabel* label);
// One pass of growth across the boundary (capacity entries at most, count
// in and out): returns the number of new vertices and pinches, 0 when the
// mapping has ended (or the boundary would pass its capacity: the count
// then becomes 0).
int32_t growLabelMapping(engine::EngineContext* workspace, SolidModel* model, const SolidLabel& label,
                         const engine::Item* outline, MappingEdge* boundary, int32_t capacity, int32_t* count,
                         LabelUv* uvs);

}  // namespace fold
