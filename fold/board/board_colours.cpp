/*
 * Fills the outside and inside materials of a design from its board. The board's outside colour
 * alone chooses the path: negative sends both sides to the defaults, otherwise both sides take the
 * board's own values. The two paths meet before the derived values are worked out, since inks are
 * computed from the base colour and shininess from the highlight.
 */
#include "fold/board/board_colours.h"

#include <algorithm>

#include "engine/base/colour_model.h"
#include "engine/layers/board_record.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr uint32_t kNamedBoardColour = 0xA9E6FE;
constexpr uint32_t kPlainOutsideColour = 0xC8C8C8;
constexpr uint32_t kPlainInsideColour = 0xB3BFC6;
constexpr float kChannelPerPercent = 2.55f;

// The lowest byte is the red channel, so 0xA9E6FE splits into red 0xFE (shift 0), green 0xE6
// (shift 8) and blue 0xA9 (shift 16).
uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

void setInks(MaterialColours* material) {
  const uint32_t c = material->baseColour;
  const engine::InkPercent inks = engine::rgbToCmyk(static_cast<int>(channel(c, 0)), static_cast<int>(channel(c, 8)),
                                                    static_cast<int>(channel(c, 16)));
  material->cyan = static_cast<float>(inks.cyan);
  material->magenta = static_cast<float>(inks.magenta);
  material->yellow = static_cast<float>(inks.yellow);
  material->black = static_cast<float>(inks.black);
}

void setShininess(MaterialColours* material) {
  // Dividing by 2.55 turns a 0 to 255 channel into a percentage: highlight 0x804020 has 0x80 = 128
  // as its largest channel and gives about 50.2, while no highlight gives 0.
  const uint32_t h = material->highlightColour;
  const uint32_t largest = std::max({channel(h, 0), channel(h, 8), channel(h, 16)});
  material->shininess = static_cast<float>(largest) / kChannelPerPercent;
}

// A negative highlight must not be cast as it stands: -1 would become 0xFFFFFFFF and give full
// shininess.
uint32_t positiveOrZero(int32_t colour) { return colour > 0 ? static_cast<uint32_t>(colour) : 0u; }

}  // namespace

void setDefaultBoardColours(const char* boardName, SceneDesign* design) {
  const bool named = boardName && boardName[0] != '\0';
  setMaterialBaseColour(named ? kNamedBoardColour : kPlainOutsideColour, &design->outsideMaterial);
  setMaterialBaseColour(named ? kNamedBoardColour : kPlainInsideColour, &design->insideMaterial);
  design->transparency = 0.0f;
}

void applyBoardColours(const engine::BoardRecord& board, SceneDesign* design) {
  if (board.outsideColor < 0) {
    setDefaultBoardColours(board.code.c_str(), design);
  } else {
    MaterialColours& outside = design->outsideMaterial;
    MaterialColours& inside = design->insideMaterial;
    outside.baseColour = static_cast<uint32_t>(board.outsideColor);
    outside.shadedColour = static_cast<uint32_t>(board.outsideAmbient);
    outside.highlightColour = positiveOrZero(board.outsideSpecular);
    inside.baseColour = static_cast<uint32_t>(board.insideColor);
    inside.shadedColour = static_cast<uint32_t>(board.insideAmbient);
    inside.highlightColour = positiveOrZero(board.insideSpecular);
    design->transparency = board.transparency;
  }
  // Runs after either branch, because the colours set above are the input here.
  setInks(&design->insideMaterial);
  setInks(&design->outsideMaterial);
  setShininess(&design->outsideMaterial);
  setShininess(&design->insideMaterial);
}

}  // namespace fold
