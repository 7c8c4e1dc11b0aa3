/*
 * Makes a 24-bit copy of a picture by reading its pixels as RGB at the picture's own width and
 * height and wrapping them in a new image item, reporting a render status on failure.
 */
#include "render/pictures/print_images.h"

#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"

namespace render {

engine::ImageItem* copyImage24Bit(const engine::ImageItem* image) {
  if (!image || !image->pixels) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "copyImage24Bit", __LINE__);
    return nullptr;
  }
  const std::int32_t width = image->pixels->width, height = image->pixels->height;
  const std::vector<std::uint8_t> rgb = getImageDataAs24Bit(image, width, height, false);
  // Unreadable pixels arrive as an empty buffer and share the failure branch below with a picture
  // that could not be made.
  engine::ImageItem* copy = rgb.empty() ? nullptr : engine::wrapRgbPixels(width, height, rgb.data());
  if (!copy) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "copyImage24Bit", __LINE__);
    return nullptr;
  }
  copy->pixels->pinned = 0;
  return copy;
}

}  // namespace render
