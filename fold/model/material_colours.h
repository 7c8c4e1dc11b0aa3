#pragma once
// The material colours of one side of a design's board, as the renderer
// lights its faces with them: colours are packed with red in the low byte,
// then green, then blue.
#include <cstdint>

namespace fold {

struct MaterialColours {
  uint32_t baseColour = 0;
  uint32_t shadedColour = 0;     // the base at 30 percent
  uint32_t highlightColour = 0;  // white scaled by the shininess
  uint32_t fourthColour = 0;
  float shininess = 0.0f;  // percent, 0 to 100
  // The base colour as inks, percent.
  float cyan = 0.0f;
  float magenta = 0.0f;
  float yellow = 0.0f;
  float black = 0.0f;
};

// base = colour; shaded = each channel x 0.3; highlight = white with each
// channel x (shininess / 100); fourth = 0. Channels are cut to whole values.
void setMaterialColours(uint32_t colour, MaterialColours* material);
// base = colour; shaded = each channel x 0.3; highlight and fourth = 0.
void setMaterialBaseColour(uint32_t colour, MaterialColours* material);

}  // namespace fold
