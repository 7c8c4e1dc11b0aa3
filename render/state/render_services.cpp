// The background picture and the drag picture.
#include "render/state/render_services.h"

#include <new>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/scene/scene3d.h"
#include "pal/gl/gl_drawing.h"
#include "render/offscreen/off_screen.h"
#include "render/state/render_state.h"
#include "render/state/scene_drawing.h"

namespace render {

std::size_t dragPictureBytes(std::int32_t width, std::int32_t height) {
  if (pictureBufferBytes(width, height) == 0) return 0;
  // Rows are rounded up to whole groups of four pixels, 12 bytes each: a width of 5 takes 24 bytes
  // a row, enough for its 15 bytes padded to 16. Widening to size_t first keeps the product out of
  // 32-bit arithmetic.
  return static_cast<std::size_t>(height) * ((static_cast<std::size_t>(width) + 3u) / 4u) * 12u;
}

void get3DScreenshot(RenderState& state, const WndData& window) {
  const std::size_t bytes = dragPictureBytes(window.width, window.height);
  if (bytes == 0) return;
  // Zero-filled, because the result of the read is ignored and a failed one would otherwise leave
  // random bytes on show.
  auto* pixels = new (std::nothrow) std::uint8_t[bytes]();
  if (!pixels) return;
  // The front buffer read works on the calling thread's current OpenGL context.
  makeRenderContextCurrent(state);
  (void)pal::getFrontBufferPixels(pixels, static_cast<std::uint32_t>(window.width),
                                  static_cast<std::uint32_t>(window.height));
  // The old picture is given up only once its replacement exists, and the size changes with it.
  delete[] state.dragBitmap;
  state.dragBitmap = pixels;
  state.dragBitmapWidth = window.width;
  state.dragBitmapHeight = window.height;
}

engine::ImageItem* getBackgroundImageItem(engine::EngineContext* workspace) {
  if (!workspace || !workspace->root) return nullptr;
  engine::ItemTreeNode* section = engine::lookupSection(workspace, workspace->root, "BACKGRD");
  if (!section) return nullptr;
  engine::Item* item = engine::findItem(section, engine::lastEntryNumber(section));
  // The kind must be tested before the cast, which checks nothing itself.
  if (!item || item->kind != engine::ItemKind::Image) return nullptr;
  return static_cast<engine::ImageItem*>(item);
}

engine::ImageItem* getBackgroundImage(engine::EngineContext* workspace) {
  engine::ImageItem* image = getBackgroundImageItem(workspace);
  // An image item can exist without pixel data, or with an empty pixel array.
  if (!image || !image->pixels || image->pixels->pixels.empty()) return nullptr;
  return image;
}

engine::ImageItem* getShownBackgroundImage(engine::EngineContext* workspace) {
  const fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  if (!scene || scene->backgroundOn == 0) return nullptr;
  return getBackgroundImage(workspace);
}

}  // namespace render
