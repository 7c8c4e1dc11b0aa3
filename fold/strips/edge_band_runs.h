#pragma once
// The edge-band runs of a face: the outline's and holes' items of the edge
// band line type (261) cut into runs of consecutive items, which the design
// display sweeps the board's edge profile along.
//
// Each ring (every hole loop, turned clockwise, then the outline) is walked
// from an edge-band item that follows a cut (line type 1); a ring without
// one is walked from an edge-band item after some other item, a ring made
// only of edge-band items from its first item. A run ends after an item
// when the next is no edge band, when the joint is sharp (the dot product
// of the end tangent and the next start tangent is below the corner
// cosine) or, with a corner cosine of 0.97 or more, when one of the two
// items is more than 2.5 times as long as the other; the ring's last item
// ends its run too.
#include "engine/kernel/chains.h"

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr std::int16_t kEdgeBandLineType = 261;

// The runs of the holes first, then those of the outline; each chain holds
// copies of its items, which the caller frees with the chains
// (engine::freeChainList). Null when no item of the face's outline is an
// edge band.
[[nodiscard]] engine::Chain* collectEdgeBandRuns(const SceneDesign* design, const Face* face, float cornerCosine);

}  // namespace fold
