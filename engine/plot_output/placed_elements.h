#pragma once
// Drawing an item of a section where the section is placed: the picture of
// an item about to be deleted is drawn once more over itself, which wipes it
// from a view that draws in XOR mode, before the item goes.
#include "engine/base/item.h"
#include "engine/sections/section_cursor.h"

namespace engine {

// When there is a current workspace and a current view with an active plot
// context, draws a copy of the item placed by the cursor's transform into
// the view; otherwise nothing.
void drawPlacedElement(const SectionCursor& cursor, const Item& item);

}  // namespace engine
