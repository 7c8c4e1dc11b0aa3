/*
 * Derives a material's packed colours from one base colour, with the highlight either scaled by
 * the shininess already stored in the record, which must therefore be set first, or left black.
 */
#include "fold/model/material_colours.h"

#include "engine/base/colour_model.h"

namespace fold {

void setMaterialColours(uint32_t colour, MaterialColours* material) {
  material->baseColour = colour;
  material->shadedColour = engine::scaleColorref(colour, 0.3);
  material->highlightColour = engine::scaleColorref(0xFFFFFFu, material->shininess / 100.0);
  material->fourthColour = 0;
}

void setMaterialBaseColour(uint32_t colour, MaterialColours* material) {
  material->baseColour = colour;
  material->shadedColour = engine::scaleColorref(colour, 0.3);
  material->highlightColour = 0;
  material->fourthColour = 0;
}

}  // namespace fold
