#pragma once
// The front end's entry for the extend tool: recording an item the user
// picked so that a handle point (such as an arc's centre) is added to it.
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct HintRecord;
struct Item;

// Under the engine lock, with the workspace and view current: appends a
// record of the item (a copy, its number, its section and the section's path
// text) to the view's list of extended items, and adds a copy of the item to
// the hint's item list so that the views redraw it. False, with nothing
// recorded, without a view or an item.
[[nodiscard]] bool engineRecordPickedItem(EngineContext* workspace, EngineView* view, HintRecord* hint,
                                          const Item* item, const SectionCursor& section);

}  // namespace engine
