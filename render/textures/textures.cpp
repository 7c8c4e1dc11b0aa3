/*
 * Decides whether print textures are shown and releases them. freeDesignTextures picks the parts
 * of a design's set by selector and passes its slots to freeSlot, which frees the texture through
 * freeTexture and then, if asked, the pixel array.
 */
#include "render/textures/textures.h"

#include "engine/images/image_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"
#include "pal/gl/gl_buffers.h"
#include "render/state/render_state.h"

namespace render {

bool texturesShown(const fold::Scene3D& scene) {
  return scene.graphicsMode != 0 && scene.shadowOn >= 0 && scene.makingEdgesBitmap == 0 && scene.wireMode != 4;
}

namespace {

// Takes the pointer by reference so that the owner's own field is nulled.
template <class T>
void freeArray(T*& block) {
  delete[] block;
  block = nullptr;
}

void freeImage(engine::ImageItem** slot) {
  if (*slot) engine::freeImageItemAndData(*slot);
  *slot = nullptr;
}

void freeSlot(RenderState& state, fold::TextureSlot& slot, bool withPixels) {
  freeTexture(state, &slot.texture);
  if (withPixels) freeArray(slot.pixels);
}

}  // namespace

void freeTexture(RenderState& state, Texture** slot) {
  Texture* texture = slot ? *slot : nullptr;
  if (!texture) return;
  // Must come before the name is deleted, since OpenGL deletes names in the current context.
  // Without a current context only the record is freed.
  makeRenderContextCurrent(state);
  if (texture->name != 0 && renderContextIsCurrent()) pal::freeTexture(texture->name);
  delete texture;
  *slot = nullptr;
}

void freeDesignTextures(RenderState& state, fold::SceneDesign* design, int selector) {
  fold::TextureSet* set = design ? design->textures : nullptr;
  if (!set) return;
  // Testing for "not 1" lets negative selectors in as well as 0 and 2.
  if (selector != 1) freeSlot(state, set->slots[0], true);
  if (selector >= 1) {
    freeSlot(state, set->slots[1], true);
    freeSlot(state, set->slots[2], false);
  }
  if (selector != 1) freeImage(&set->secondImage);
  if (selector != 0) freeImage(&set->firstImage);
}

}  // namespace render
