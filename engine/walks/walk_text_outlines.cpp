/*
 * Turns a text into character outlines and cuts them to the walk's box window through a callback
 * run on the characters. Without the clip switch, a walk or a box window, the characters stay
 * uncut.
 */
#include "engine/walks/walk_text_outlines.h"

#include "engine/kernel/fill_clip.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/text_outlines.h"
#include "engine/walks/fill_clip_walk.h"
#include "engine/walks/item_walk.h"

namespace engine {

void drawTextItem(EngineContext* workspace, ItemWalk* walk, const FontMetrics* font, bool builtIn,
                  TextItem* text, bool clip, Item** out) {
  if (!clip || !walk || walk->windowMode != kWindowBox) {
    drawTextItem(font, builtIn, text, out, CharacterClipper{});
    return;
  }
  const BoundingBox window = walk->windowBox;
  drawTextItem(font, builtIn, text, out, [&](bool itemByItem, Item** character) {
    if (itemByItem || !*character || (*character)->kind != ItemKind::Section) {
      Item* kept = nullptr;
      for (Item* it = *character; it; it = it->next) clipItemToBox(*it, window, &kept);
      freeItemList(character);
      *character = kept;
      return;
    }
    // The rewalk gets the slot itself and may put another section in it, so the line type is saved
    // here and set again on the result.
    const int16_t lineType = static_cast<SectionItem*>(*character)->lineType;
    rewalkForFillClip(workspace, walk, character);
    if (*character && (*character)->kind == ItemKind::Section)
      static_cast<SectionItem*>(*character)->lineType = lineType;
  });
}

}  // namespace engine
