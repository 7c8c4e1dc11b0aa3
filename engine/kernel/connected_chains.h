#pragma once
// Lines and Beziers joined end to end into chains, the first step of the
// stroke, loop and rule-path work: every line, arc and Bezier of a list ends
// up in exactly one chain of copies, a chain growing forward from its last
// item and backward from its first while exactly one other item meets its
// end (within 0.01), in its own direction or reversed. A junction where two
// or more items meet an end stops the chain there; the branches start chains
// of their own.
#include "engine/base/item.h"
#include "engine/kernel/chains.h"

namespace engine {

// Only items of the first item's line type, subtype and pointage join.
inline constexpr int kJoinMatchingItems = 1;
// Any item not yet in a chain joins.
inline constexpr int kJoinAnyItems = 2;

// The chains of the list's lines, arcs and Beziers (seeded in list order),
// each with the box of its items widened by 0.005 and the small gaps inside
// it closed; linked in the order they were made. The list is consumed: its
// items are freed (items of other kinds are dropped). Null for an empty
// list.
Chain* joinItemsIntoChains(int mode, Item* list);

}  // namespace engine
