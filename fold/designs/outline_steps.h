#pragma once
// Geometric steps around face outlines and fold lines in a design's flat
// coordinates: an offset outline that overlaps itself cleaned into one
// closed outline, the deviation of a list from its chord, dropping empty
// chains, keeping the chains that run along tear lines, the vertex a
// polygon split aims at, and releasing sets of item trees.
//
// Fold class: a foldable line type or one of 101, 103, 108 and 109
// (isFoldOrBendType). Lists and chains belong to the caller; what is taken
// out of them is freed.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemFilter;
struct ItemTreeNode;
struct Transform2D;
}  // namespace engine

namespace fold {

struct Fold;

// Replaces the list (an offset outline that may overlap itself) by one
// closed outline, or by nothing. Up to four loops are traced, each from the
// middle of the longest line not of the fold class (the longest fold-class
// element when it is more than five times longer), along its direction;
// loops of no area (at most 0.005 x their length) do not count, and a later
// loop of at most a tenth of the first loop's area ends the search. Several
// loops are joined at their nearest fold-class ends and traced once more
// from the first start. The result is merged and closed within 0.02.
void cleanOffsetOutline(engine::Item** list);

// Moves the fold's end points onto the crease lines its two faces share:
// the shared lines (the other face's outline within 0.05 of their ends and
// middle) are chained along the fold, and the fold runs from the first to
// the last of their ends lying on its line (within 0.01, or within 0.25
// where that reaches more than 2 farther). False when a face is missing,
// the faces share at most one line, or the shared lines already cover the
// fold.
[[nodiscard]] bool prepareFoldGeometry(Fold* fold);

// The largest distance of the list's element midpoints and ends from the
// chord from its first start to its last end (0 for an empty list).
float chordDeviation(const engine::Item* list);

// Every chain without items is unlinked and its record freed, in order.
void removeEmptyChains(engine::Chain** chains);

// Keeps the chains that run along a tear line: for each chain the items of
// the workspace's current section that pass the filter are walked under the
// transform inside the chain's box (widened by 0.005); a chain is a tear
// chain when a line whose midpoint lies on it has its key "(path,number)"
// listed among the folds of kind 3 ("TEAR"). The other chains lose their
// items, and chains left without items are removed.
void keepTearLineChains(engine::EngineContext* workspace, const engine::Transform2D& transform,
                        const engine::ItemFilter* filter, engine::Chain** chains);

// A set of item trees: a root tree over all items and one tree per entry
// (the hardware fitting keeps one per part). The set owns the trees and the
// entry array.
struct ItemTreeSetEntry {
  engine::ItemTreeNode* tree = nullptr;
};
struct ItemTreeSet {
  engine::ItemTreeNode* root = nullptr;
  ItemTreeSetEntry* entries = nullptr;  // allocated with new[]
  int32_t count = 0;
};
// Frees the tree (its leaves with their items, its nodes) and clears the
// reference.
void releaseSpatialTree(engine::ItemTreeNode** tree);
// Frees the root tree, each entry's tree and the entry array; the count
// becomes 0 and both references are cleared.
void releaseTreeSet(ItemTreeSet* set);

// Of the section's regions (sub-sections of class 1000 numbered up to
// 300.00) the one with the largest width + height stays, with those at
// least 0.9999 of its size; the others are deleted.
void keepLargestRegion(engine::ItemTreeNode* section);

// The entry of the index list (n entries into the points) that a polygon
// split from entry i aims at: the point ahead of the direction from point i
// to the target (beyond 0.005 along it) whose along + 2 x across (+ 6 x
// across when along is below across) is smallest; (i + n / 2) mod n when no
// point is ahead. With an outline, a target off the corner's normal by more
// than 0.005 is first moved onto the normal at that distance when that
// point lies inside the section.
int pickAheadVertex(const engine::Point2D* points, const int* indices, int n, engine::Point2D target,
                    const engine::Item* outline, const engine::ItemTreeNode* section, int i);

}  // namespace fold
