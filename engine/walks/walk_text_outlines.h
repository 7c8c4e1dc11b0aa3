#pragma once
// Texts turned into character outlines inside an item walk: as
// drawTextItem of engine/kernel/text_outlines.h, with the clipping done
// by the walk. With the clip switch and a walk that has a box window, the
// built-in font's strokes are cut to the window one by one, and a glyph's
// fill area goes through the walk's fill clipping, so that a character cut
// by the window stays a closed area.
#include "engine/base/item.h"
#include "engine/plot/font_metrics.h"

namespace engine {

struct EngineContext;
struct ItemWalk;

// Appends the character outlines of the text to *out and frees the text.
void drawTextItem(EngineContext* workspace, ItemWalk* walk, const FontMetrics* font, bool builtIn,
                  TextItem* text, bool clip, Item** out);

}  // namespace engine
