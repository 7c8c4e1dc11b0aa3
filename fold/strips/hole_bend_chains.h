#pragma once
// Bend chains lying on the holes of a face that many folds bend: a face cut
// through by a dense pattern of holes (a grille, a vent) is not bent along
// the creases that merely trace the holes' edges.
#include <cstdint>

namespace fold {

struct FoldChainEntry;
struct SceneDesign;

// The entries hold one slot per fold of the design (a fold and its bend
// chains). For each face of the design with holes that is the near face of
// at least two entries' folds with chains: the bend chains (chain flag 1)
// of the folds touching it (near or far face) whose point half way along
// lies within 0.01 of a hole loop are counted by their items; when they
// hold 100 items or more, those chains are removed and freed.
void dropHoleBendChains(const SceneDesign* design, FoldChainEntry* entries, int32_t count);

}  // namespace fold
