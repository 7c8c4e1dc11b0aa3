#pragma once
// The fold state of a design names its folding items by reference texts
// "(S:U:P2:U1,1.00)" in the text variables "<prefix>I<k>$", "<prefix>LI<k>$"
// and "<prefix>MI<k>$" ("FOLDA." for design 1, "FOLDA.D<d>." for design d,
// as long as "<prefix>NFOLDS" exists; design 1 also "FOLDA.<kind>.I<k>$" for
// the kinds KNOCK, BREAK, TEAR, TEARF, NORMC and TEARV). A text may carry a
// tail after "#". When MOVEPART carries items into another part, the
// references are collected before the move and pointed at the items' new
// places afterwards.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr size_t kMaxFoldReferences = 400;

// One fold variable that named a moved item.
struct FoldReference {
  ItemPtr copy;           // a copy of the item
  std::string name;       // the variable's name
  std::string reference;  // its reference text before the move, without tail
};

struct FoldReferences {
  FoldReferences() = default;
  FoldReferences(const FoldReferences&) = delete;
  FoldReferences& operator=(const FoldReferences&) = delete;
  std::vector<FoldReference> entries;
  int lowestDesign = 0;  // the smallest design whose variables named an item
};

// The fold variables that name items of the ranges of the section at the
// path (an absolute path), or of the sections among them, at most 400. A
// hardware group (class 907) whose first element holds one item is named by
// its own number in a "<prefix>MI<k>$" text: the first such text gives an
// entry with a copy of that item.
void collectFoldReferences(EngineContext* workspace, const std::string& path,
                           const std::vector<std::pair<int16_t, int16_t>>& ranges, FoldReferences& out);

// After the items were carried into the section: each reference names the
// line or curve of the section whose midpoint lies within 0.01 of its item's
// (its place: the section holding it, or the parent of the outermost
// hardware section around it), its tail kept; the references of the later
// designs that named the same items follow, kind by kind, until one names
// no moved item.
void repointFoldReferences(EngineContext* workspace, ItemTreeNode* section, FoldReferences& references);

}  // namespace engine
