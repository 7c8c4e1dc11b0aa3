#pragma once
// Chains of an item list broken where they turn sharply, and chains split
// where another chain crosses them far enough from their ends. The outlines
// with board allowances and the fold model's crease preparation build their
// chains this way. Engine thread only.
#include "engine/kernel/loops.h"

namespace engine {

struct EngineContext;

// The chains of copies of the list's lines, arcs and Beziers (joined within
// 0.005, any turn). With a workspace the chains are first split where they
// cross (splitCrossingChains). Then each chain is broken between two items
// whose end and start tangents have a dot product below cos(angle): the rest
// becomes a new chain right after it. Boxes are recomputed. The list is not
// changed; the caller owns the chains.
Chain* splitChainsAtCorners(EngineContext* workspace, const Item* items, float angle);

// Splits chains where the items of two chains cross. For a crossing at
// distance ua from chain A's nearer end (ub for B) and s = |sin| of the angle
// between the two items there (at least 0.25), A is split when
// |wb| / s + 0.05 < ua and B when |wa| / s + 0.05 < ub, wa and wb being the
// line-type widths of the chains' first items (0.5 in place of the whole
// threshold for a line type the workspace does not define). A pair of chains
// is split at most once per pass, at its first crossing that meets either
// threshold; a second pass runs only when the first split something. True
// when anything was split.
bool splitCrossingChains(EngineContext* workspace, Chain** chains);

}  // namespace engine
