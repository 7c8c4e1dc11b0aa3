#pragma once
// Open chains with a free end taken out of a design part's cut lines, so
// that only chains that can take part in a closed outline remain.
//
// Order: the section's items become cut lines (type 1; 261 stays) on layer 0
// (with keepLayers: layer 0 except on layer 99); their chains are built
// from copies (more than 1,400 chains: the report's flag, and the smallest
// closed chains thinned towards 1,000); chains are split where other chains
// end on them (the section is rebuilt from the chains when any was split);
// then every chain whose ends lie at least min(gap, 0.4 length + 0.005)
// apart and that has an end with no other chain's end within the gap
// tolerance, and no other chain passing through it more than 0.01 from that
// chain's ends (that chain is split there), is dangling.
//
// Ownership: the section is replaced by one rebuilt from the remaining
// chains when there are dangling ones (or when chains were split); the
// dangling chains come back as the caller's loops (kind 3).
#include "engine/kernel/loops.h"

namespace engine {
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct DanglingChainsReport {
  bool manyChains = false;  // the section held more than 1,400 chains
  bool tooMany = false;     // even thinned it stays too large: the load fails with status 14
};

inline constexpr int32_t kTooManyChainsStatus = 14;

// The dangling chains of the section as loops of kind 3, null when there
// are none.
engine::Loop* separateDanglingChains(float gapTolerance, engine::ItemTreeNode** section, bool keepLayers,
                                     DanglingChainsReport* report);

}  // namespace fold
