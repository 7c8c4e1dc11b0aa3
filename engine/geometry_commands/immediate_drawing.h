#pragma once
// Drawing what a command just stored at once in the current view, and
// erasing what it is about to change or delete, so that the engine's own
// graphics window shows the change without waiting for a repaint. Nothing is drawn while that window does not exist (a headless
// engine) or the view has no plot context.
//
// Each new item is drawn alone as a repaint would draw it, a new group by
// replotting it with everything in it. A drawing failure never stops the
// command: its status goes to the pending status word and the status word is
// left as the caller had it.
#include <cstdint>

namespace engine {

struct EngineView;
struct Item;
struct SectionCursor;

// Draws the items numbered first..last of the cursor's section in the view.
void drawNewItemsInView(EngineView* view, const SectionCursor& cursor, int16_t first, int16_t last);
// Erases an item of the cursor's section from the current view before it is
// changed or deleted (on a device other than the screen it is drawn
// normally and "ADVERS" goes to the pending status).
void eraseItemInView(const SectionCursor& cursor, const Item& item);

}  // namespace engine
