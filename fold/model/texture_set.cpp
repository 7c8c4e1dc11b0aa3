/*
 * Creates texture sets and tears them down in two stages: the renderer's objects first, then, on
 * request, the pixel and picture memory behind them.
 */
#include "fold/model/texture_set.h"

#include "engine/images/image_release.h"
#include "fold/model/display_services.h"

namespace fold {

namespace {

void freeImage(engine::ImageItem** slot) {
  if (*slot) engine::freeImageItemAndData(*slot);
  *slot = nullptr;
}

}  // namespace

TextureSet* newTextureSet() {
  return new TextureSet();
}

void releaseTextureSet(const DisplayReleaseServices& display, TextureSet* set, bool withData) {
  if (!set) return;
  // The hook may be null; the renderer's step is then skipped and the data is still freed.
  if (auto release = display.releaseTextureObjects) release(set);
  if (!withData) return;
  for (TextureSlot& slot : set->slots) {
    delete[] slot.pixels;
    slot.pixels = nullptr;
  }
  freeImage(&set->firstImage);
  freeImage(&set->secondImage);
  delete[] set->edgeTextureCoordinates;
  set->edgeTextureCoordinates = nullptr;
  set->outsideTextureCoordinates.clear();
  set->insideTextureCoordinates.clear();
}

// Clearing the slot makes a repeated call through it do nothing.
void freeTextureSet(const DisplayReleaseServices& display, TextureSet** slot) {
  TextureSet* set = slot ? *slot : nullptr;
  if (!set) return;
  releaseTextureSet(display, set, true);
  delete set;
  *slot = nullptr;
}

}  // namespace fold
