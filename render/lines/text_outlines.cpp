// Texts of the 3D view as geometry.
#include "render/lines/text_outlines.h"

#include <string_view>

#include "engine/base/item.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/text_outlines.h"
#include "engine/plot/font_metrics.h"
#include "render/state/render_state.h"

namespace render {

engine::Item* getTextOutline3D(engine::EngineContext* workspace, const char* text, std::int32_t length,
                               const engine::FontMetrics* font, std::int16_t typeCode, std::uint8_t layer,
                               float size,
                               float* width, float* height) {
  // Zeroed before the checks, so the early returns below leave 0 in both sizes. Either pointer may
  // be null.
  if (width) *width = 0.0f;
  if (height) *height = 0.0f;
  if (!text || length <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "getTextOutline3D", __LINE__);
    return nullptr;
  }
  engine::TextPlacement placement;
  placement.size = size;
  engine::Item* item = nullptr;
  engine::makeTextItem(font, 0.0f, 1.0f, std::string_view(text, static_cast<size_t>(length)), {0.0f, 0.0f},
                       placement, typeCode, &item);
  if (!item) return nullptr;
  item->subtype = layer;
  const auto* made = static_cast<const engine::TextItem*>(item);
  // The measured size has to be read here, while the text item still exists: the explosion below
  // takes it over.
  if (width) *width = made->placement.width;
  if (height) *height = made->placement.height;

  // The text's plain pieces: its lines, each drawn into its glyphs, and
  // whatever the explosion drew already.
  engine::Item* pieces = nullptr;
  (void)engine::explodeItem(workspace, nullptr, false, item, &pieces);  // takes the text
  engine::Item* outlines = nullptr;
  // Each piece is unlinked before it is handed on, because appending works on a whole chain and
  // would otherwise drag the remaining pieces along. Texts are turned into glyph outlines; other
  // pieces go over as they are. Both branches add to the same list.
  while (engine::Item* piece = pieces) {
    pieces = piece->next;
    piece->next = nullptr;
    if (piece->kind == engine::ItemKind::Text)
      engine::drawTextItem(font, font == nullptr, static_cast<engine::TextItem*>(piece), &outlines);
    else
      engine::appendItemChain(piece, &outlines);
  }
  // The layer is stamped on the finished list, so it holds whichever branch an item came through
  // and whatever subtype it brought along.
  for (engine::Item* outline = outlines; outline; outline = outline->next) outline->subtype = layer;
  return outlines;
}

}  // namespace render
