#pragma once
// Drawing what a command just stored at once in the current view, so that
// new geometry shows on the engine's own graphics window without waiting for
// a repaint. Nothing is drawn while that window does not exist (a headless
// engine) or the view has no plot context.
//
// Each new item is drawn alone as a repaint would draw it, a new group by
// replotting it with everything in it. A drawing failure never stops the
// command: its status goes to the pending status word and the status word is
// left as the caller had it.
#include <cstdint>

namespace engine {

struct EngineView;
struct SectionCursor;

// Draws the items numbered first..last of the cursor's section in the view.
void drawNewItemsInView(EngineView* view, const SectionCursor& cursor, int16_t first, int16_t last);

}  // namespace engine
