#pragma once
// The chains a design's bend references add to fold building: where the
// creases under a bend's reference give way to it, the reference itself
// becomes the fold line. Each reference of marker below 8 (a copy of its
// bend's line or arc) is copied, Beziers replaced by their arcs, and the
// copies are joined into chains as the creases are (collectSectionChains,
// any neighbour counted, a run going on only onto one of its own line type
// and pen, with the limit angle and a gap of up to `gap` on one line), and
// appended to the list; the references of higher markers add nothing.
//
// Ownership: the new chains and their items belong to the list. The
// references are only read.
namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

void addReferenceChains(const engine::Item* references, float limitAngle, float gap, engine::Chain** chains);

}  // namespace fold
