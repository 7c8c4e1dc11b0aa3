/*
 * Draws a vertex buffer pair with the material and texture that the scene's switches and the
 * highlight number call for. drawVertexBufferColored copies the switches into a SceneLook and
 * decides once whether the texture applies; the pair's own colours and the binding both follow
 * that decision. Material and texture are drawing state, so they are set before the buffer is
 * drawn.
 */
#include "render/buffers/coloured_pairs.h"

#include "engine/base/colour_model.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_buffers.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/vertex_buffers.h"
#include "render/lights/materials.h"
#include "render/textures/textures.h"

namespace render {

namespace {

constexpr int kPreviewCopyMode = 7;
constexpr int kNearestFilter = 1;
constexpr int kLinearFilter = 2;
constexpr float kTextureAnisotropy = 8.0f;

// The scene's switches the colours depend on.
struct SceneLook {
  int showTextures = 0;
  int smoothTextures = 0;
  int wireMode = 0;
  int copyMode = 0;
};

SceneLook lookOf(const fold::Scene3D& scene) {
  // The values are matched by position, so their order must stay that of SceneLook's fields.
  return SceneLook{scene.graphicsMode, scene.filterMode, scene.wireMode, scene.copyMode};
}

// Each channel of the colour averaged with 255.
std::uint32_t halfwayToWhite(std::uint32_t colour) {
  // Works byte by byte in integers: 0x00 becomes 127 (0x7F) and 0x80 becomes 191 (0xBF). The top
  // byte of the result is 0.
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= ((((colour >> shift) & 0xFF) + 255) / 2) << shift;
  return out;
}

fold::MaterialColours ownColours(const fold::MaterialColours& colours, const SceneLook& look, int style,
                                 bool textureApplies) {
  fold::MaterialColours material = colours;
  // Greying comes first, so the wire-frame shade below is worked out from the greyed base colour.
  if (textureApplies) greyMaterialColours(&material);
  if (style <= 2 && look.wireMode > 2)
    material.shadedColour = look.wireMode == 4 ? 0xFFFFFFu : halfwayToWhite(material.baseColour);
  return material;
}

std::uint32_t highlightColour(int highlight, const SceneLook& look, float* opacity) {
  *opacity = 1.0f;
  // Copy mode is tested before the number, so it overrides every highlight and leaves the opacity
  // at 1.
  if (look.copyMode == kPreviewCopyMode) return 0xFFFF7F;
  if (highlight <= 4) return 0xFF00FF;
  if (highlight == 5) return 0xFFFF7F;
  if (highlight == 7 || highlight == 8) {
    *opacity = 0.7f;
    return highlight == 7 ? 0xFF82FF : 0x8282FF;
  }
  *opacity = 0.75f;
  return 0x1E1EFF;
}

fold::MaterialColours highlightMaterial(std::uint32_t colour) {
  fold::MaterialColours material;
  material.baseColour = colour;
  material.shadedColour = engine::scaleColorref(colour, 0.3);
  return material;
}

void bindOrSwitchOff(const Texture* texture, bool applies, const SceneLook& look) {
  if (applies && pal::setTexture(texture->name) == 0) {
    pal::setTextureFilter(look.smoothTextures ? kLinearFilter : kNearestFilter, kTextureAnisotropy);
    return;
  }
  pal::enableTexturing(false);
}

}  // namespace

void drawVertexBufferColored(const fold::Scene3D& scene, int style, const VertexBufferPair& pair,
                             const Texture* texture, const fold::MaterialColours& colours, int highlight,
                             const Texture* selectionTexture) {
  const SceneLook look = lookOf(scene);
  const bool applies = texture && look.showTextures && (highlight <= 0 || texture == selectionTexture);
  float opacity = 1.0f;
  const fold::MaterialColours material = highlight <= 0
                                             ? ownColours(colours, look, style, applies)
                                             : highlightMaterial(highlightColour(highlight, look, &opacity));
  applyMaterial(material, opacity);
  bindOrSwitchOff(texture, applies, look);
  // A texture that is given but does not apply still passes true; that has no visible effect, as
  // texturing was switched off just before.
  drawVertexBuffer(pair, texture != nullptr);
}

}  // namespace render
