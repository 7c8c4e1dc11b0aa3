#pragma once
// Merging colours into a workspace's colour table: each new colour is matched
// against the colours already there (with a tolerance that grows with the
// table) and shares an equal one, or is appended when it is needed.
#include <functional>
#include <vector>

#include "engine/drawing/colour_table.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// entries[0, first) are the destination's colours, entries[first, end) the
// new ones. Each new colour j gets map[j - first]: the index (0-based) of the
// first equal colour, or of its own appended entry, or -1 when it is not
// used. Equal: every percentage within 0.1 and the packed colours the same
// (end up to 50); within 3 and each packed component within 1 (up to 100);
// within 3 and 2 beyond; black always within 3. A matched colour without a
// name takes the new colour's name. With a class test (the moved items'), a
// colour without a match is used only when the test answers true for the
// class 1000 + (j - first + 1) % 1000; without one every colour is used. The
// appended entries are written to the destination when the table stays below
// 1000 colours, one by one while the status word given stays blank. Answers
// the number of entries in the merged table.
int mergeColourList(EngineContext* destination, const std::function<bool(int)>& classUsed,
                    std::vector<MergeColourEntry>& entries, int first, int end, std::vector<int>& map,
                    platform::StatusWord& status);
// The class test of a moved item tree: the root is a named section of the
// class, or a section below it is.
bool treeUsesSectionClass(ItemTreeNode* tree, int sectionClass);

}  // namespace engine
