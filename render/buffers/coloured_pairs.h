#pragma once
// A vertex buffer pair drawn in its own colours or in a highlight colour,
// with its texture when the scene shows textures: how the faces of cartons
// are drawn.
//
// Highlights: 0 the pair's own colours; above 0 while the scene's copy mode
// is 7, 0xFFFF7F; otherwise 1 to 4 magenta 0xFF00FF, 5 0xFFFF7F, 7 0xFF82FF
// and 8 0x8282FF at opacity 0.7, 6 and above 8 0x1E1EFF at opacity 0.75;
// all others opaque. A highlight colour is shaded at 30 percent, without
// highlight, emission or shininess.
#include "fold/model/material_colours.h"

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct Texture;
struct VertexBufferPair;

// The texture applies when one is given, the scene shows textures (its
// graphics mode), and the highlight is 0 or the texture is the selection
// texture; it is bound with nearest filtering (linear while the scene's
// texture filter is on), anisotropy
// 8, and 2D texturing is off when it does not apply or cannot be bound. In
// the own colours a textured surface is greyed (render/lights/materials.h),
// and for styles up to 2 in wire-frame modes above 2 its shaded colour is
// white (mode 4) or the base colour halfway to white.
void drawVertexBufferColored(const fold::Scene3D& scene, int style, const VertexBufferPair& pair,
                             const Texture* texture, const fold::MaterialColours& colours, int highlight,
                             const Texture* selectionTexture);

}  // namespace render
