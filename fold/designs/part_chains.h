#pragma once
// The chains of one part of a design being loaded into the 3D scene: the
// lines of the part's fold kinds (tear lines, "TEARF" and "TEARV" lines,
// lines of type 205, patterned lines kept whole), each with its kind's
// number in its layer, are prepared for folding together with the part's
// creases and special rules (preparePartCreases): Beziers as arcs, tear
// pieces merged, patterned lines expanded, the part's cut lines running
// along creases filed with the crease items they lie on, and crease chains
// that continue each other joined. A "TEARV" line (layer 6) is one of the
// special lines and is chained as it lies.
//
// The lines of tear strips the preparation finds come back in the extra
// list, and their kind (17 or 18) as the status; no status otherwise.
//
// Ownership: the fold-kind list is taken over (the caller's pointer is
// cleared); the crease and special-rule lists stay the caller's and may
// gain or lose items; the chains returned and the extra list are the
// caller's.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The part section holds the part's own items (its cut lines are read
// from it); outlineChains carries the bridges of the design's outline (the
// bridges become bend pieces), or null.
engine::Chain* buildPartChains(engine::EngineContext* workspace, engine::ItemTreeNode* part,
                               const engine::Chain* outlineChains, engine::Item** creases,
                               engine::Item** foldKinds, engine::Item** specialRules, engine::Item** extra,
                               int32_t* status);

}  // namespace fold
