#pragma once
// A nearly closed chain spliced into the fold line it starts and ends on:
// face finding meets chains (a cut-out, a slot) whose two ends lie close
// together on one fold line, and folds that line round the chain instead.
//
// The fold line is held as a record of its item list and the item tree
// built over it; both are replaced when a chain is spliced in.
#include "engine/base/item.h"

namespace engine {
struct Chain;
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct FoldLineRecord {
  FoldLineRecord() = default;
  FoldLineRecord(const FoldLineRecord&) = delete;
  FoldLineRecord& operator=(const FoldLineRecord&) = delete;

  engine::ItemTreeNode* tree = nullptr;  // rebuilt from the items on a splice
  engine::Item* items = nullptr;         // owned
};

// For each chain whose ends S and E lie within 2 of each other, when the
// fold line's items nearest S and E lie within 0.6 of them and are both
// fold elements: the stretch of the fold line between the feet of S and E
// is replaced by a cut (line type 1) from the foot of S to S, the chain and
// a cut from E to the foot of E. A result shorter than the old line by more
// than 0.1 is given up; otherwise the record takes it (its tree emptied and
// filled again, numbered below 299.00) and the chain leaves the list, freed.
void spliceChainIntoFoldLine(engine::EngineContext* workspace, engine::Chain** chains, FoldLineRecord* line);

}  // namespace fold
