#pragma once
// Folds made from the creases of one part of a design.
//
// The part's fold lines are joined into chains, made ready as one chain per
// fold line (crease_chain_preparation.h), and each chain that counts becomes a Fold:
// its line items are the chain's, it starts flat (pi) as a tree fold, and
// the crease recorded for the part that one of its items came from
// (creaseIndexOf, crease_index.h: the first item whose crease stands for a
// saved fold, else the first item's) gives the fold that crease's identity
// as its name and its saved state from the source workspace
// (saved_fold_state.h); when no state is saved under it, a second crease
// the item meets is tried and, when its state is found, names the fold
// instead. Where creases were recorded, a chain that came from none of them
// makes no fold unless it lies along a reference. Fold kinds come from
// refreshFoldData (0 straight, 1 several pieces, 2 curved, 5 line type 206).
// The design whose saved folds were found most often becomes the design's
// number when it was met more than twice as often as all others together.
//
// The part items and the recorded creases are only read; the returned fold
// list (linked through nextFold, in chain order) belongs to the caller, and
// each fold named after a recorded crease holds a copy of that crease of
// its own (Fold::creaseCopy), so the records may go before the folds do.
#include <cstdint>
#include <vector>

#include "fold/creases/fold_parts.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// A crease copy recorded while the design was sorted into parts, with the
// identity record it was given. The copy is not owned.
struct RecordedCrease {
  const engine::Item* copy = nullptr;
  CreaseIdentityRecord identity;
};

// The line types a fold is made from.
bool isFoldBuildingLineType(int16_t lineType);

// The folds of the part's items; *foundStates receives the number of folds
// whose saved state was found. The design's number is the saved design that
// is searched first (1 when it has none). The items' own line types (41..79)
// are read in the table of types, the workspace they belong to (source's
// when null); the saved states are always the source's. With the part's
// section, a chain runs the way the section's item under its longest
// element does, and the section's items are split where a crease chain
// that makes no fold crosses them. With the references of the design's
// bends: the fold lines under a reference of marker below 8 (within 0.28)
// give way to it and those references are chained into fold lines of their
// own (reference_chains.h), a chain of a bend's bevel line (267, 269) counts, and a
// chain that came from no recorded crease counts only within 0.1 of a
// reference (without references, only when no crease was recorded at all).
Fold* buildFoldsFromCreases(engine::EngineContext* source, const engine::Item* partItems,
                            const std::vector<RecordedCrease>& creases, SceneDesign* design,
                            int32_t* foundStates, engine::EngineContext* types = nullptr,
                            engine::ItemTreeNode* section = nullptr,
                            const engine::Item* references = nullptr);

}  // namespace fold
