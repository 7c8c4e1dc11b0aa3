#pragma once
// Offsets of whole item lists, element by element: every line and arc of a
// copy of the list is moved sideways on its own (offsetElement,
// engine/geometry/element_offsets.h), Beziers first becoming arcs. The
// pieces are not joined. The caller owns the new list.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;

// A new list of the offset copies of the list's items, by d to the right of
// travel; items dropped by offsetElement are left out. Beziers are
// approximated by arcs (fixed tolerance 0.0635) before the offset.
Item* offsetItemList(EngineContext* workspace, const Item* list, float d, bool keepCollapsed, float minimum);

}  // namespace engine
