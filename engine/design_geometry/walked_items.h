#pragma once
// Item services over item walks: the items a path trace takes from a
// section, the next usable curve of a copying walk, and a connector shortened between the section items it joins.
//
// Engine thread only.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;
struct ItemWalk;
struct SectionCursor;

// Copies of every item of the cursor's section that passes the filter (null:
// all), walked in copy mode in the cursor's outer coordinates: the walk of
// the path tracer over a stored section. The list is the caller's.
Item* walkedTraceItems(const SectionCursor& cursor, const ItemFilter* filter);

// Advances a walk in copy mode to its next line, arc or Bezier longer than
// 0.005; the copies passed over are freed. Null at the end.
Item* nextCurveWalkItem(ItemWalk** walk);

// Moves the connector's ends along the section's items they lie on (within
// 0.005) so that it becomes the shortest link between them; a connector that
// lies along one item is left alone.
void shortenConnector(EngineContext* workspace, ItemTreeNode* section, Item& connector);

}  // namespace engine
