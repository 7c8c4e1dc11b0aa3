#include "render/textures/texture_makers.h"

#include <algorithm>
#include <new>

#include "engine/base/item.h"
#include "engine/images/raster_image.h"
#include "fold/scene/scene3d.h"
#include "pal/gl/gl_buffers.h"
#include "pal/gl/gl_capabilities.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"

namespace render {

namespace {

// The picture of the image with its pixels decoded; null when it has none.
engine::ImagePixels* decodedPixels(const engine::ImageItem& image) {
  engine::ImagePixels* pixels = image.pixels.get();
  if (!pixels) return nullptr;
  if (!pixels->pixelsValid && !pixels->storedData.empty()) {
    platform::StatusWord status;
    engine::decodeStoredImage(*pixels, status);
  }
  return pixels->pixelsValid && pixels->width > 0 && pixels->height > 0 ? pixels : nullptr;
}

bool outOfMemoryFlag(const fold::Scene3D* scene) {
  return scene && scene->renderOutOfMemory;
}

void setOutOfMemory(fold::Scene3D* scene) {
  if (scene) scene->renderOutOfMemory = 1;
}

std::uint8_t fade(std::uint8_t byte, float p) {
  const float v = static_cast<float>(byte) * p + (1.0f - p) * 255.0f;
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// The larger side halved (the width on a tie) while it exceeds the driver's
// largest texture.
void fitToDriver(std::int32_t* width, std::int32_t* height) {
  const std::int32_t largest = std::max(pal::getMaxTexture(), 1);
  while (*width > largest || *height > largest) {
    if (*width >= *height)
      *width = std::max(*width / 2, 1);
    else
      *height = std::max(*height / 2, 1);
  }
}

}  // namespace

std::vector<std::uint8_t> getImageDataAs24Bit(const engine::ImageItem* image, std::int32_t width,
                                              std::int32_t height, bool padded) {
  const engine::ImagePixels* pixels = image ? decodedPixels(*image) : nullptr;
  const engine::PixelFetcher fetch = pixels ? engine::getPixelFetcher(*pixels) : nullptr;
  if (!fetch || width <= 0 || height <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "getImageDataAs24Bit", __LINE__);
    return {};
  }
  const size_t row = padded ? (static_cast<size_t>(width) * 3 + 3) / 4 * 4 : static_cast<size_t>(width) * 3;
  std::vector<std::uint8_t> out;
  try {
    out.assign(row * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "getImageDataAs24Bit", __LINE__);
    return {};
  }
  const engine::GreyTable grey = engine::buildGreyTable(*image);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int32_t sy = static_cast<std::int32_t>(static_cast<std::int64_t>(y) * pixels->height / height);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t sx = static_cast<std::int32_t>(static_cast<std::int64_t>(x) * pixels->width / width);
      fetch(*pixels, grey, sy, sx, &out[static_cast<size_t>(y) * row + 3 * static_cast<size_t>(x)]);
    }
  }
  return out;
}

Texture* makeGLtexture1(fold::Scene3D* scene, const std::uint8_t* pixels, std::int32_t height,
                        std::int32_t width, bool force) {
  if ((outOfMemoryFlag(scene) && !force) || !pixels || height <= 0 || width <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeGLtexture1", __LINE__);
    return nullptr;
  }
  Texture* texture = new (std::nothrow) Texture();
  if (!texture) {
    setOutOfMemory(scene);
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeGLtexture1", __LINE__);
    return nullptr;
  }
  bool driverOutOfMemory = false;
  texture->width = width;
  texture->height = height;
  texture->name = pal::makeRGBTexture(pixels, static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(width),
                                      &driverOutOfMemory);
  if (driverOutOfMemory) setOutOfMemory(scene);
  if (texture->name != 0) return texture;
  delete texture;
  return nullptr;
}

Texture* makeTexture(fold::Scene3D* scene, const engine::ImageItem* image, int /*mode*/, float /*scale*/,
                     bool retry) {
  if (outOfMemoryFlag(scene) && !retry) return nullptr;
  const engine::ImagePixels* pixels = image ? decodedPixels(*image) : nullptr;
  if (!pixels) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeTexture", __LINE__);
    return nullptr;
  }
  std::int32_t width = pixels->width;
  std::int32_t height = pixels->height;
  fitToDriver(&width, &height);
  std::vector<std::uint8_t> rgb = getImageDataAs24Bit(image, width, height, false);
  Texture* texture = rgb.empty() ? nullptr : makeGLtexture1(scene, rgb.data(), height, width, retry);
  while (!texture && retry && outOfMemoryFlag(scene) && std::max(width, height) > 1) {
    if (width >= height)
      width = std::max(width / 2, 1);
    else
      height = std::max(height / 2, 1);
    rgb = getImageDataAs24Bit(image, width, height, false);
    if (rgb.empty()) break;
    texture = makeGLtexture1(scene, rgb.data(), height, width, true);
  }
  return texture;
}

Texture* makeBackTexture(fold::Scene3D* scene, const engine::ImageItem* image, float percentage) {
  if (outOfMemoryFlag(scene)) return nullptr;
  const engine::ImagePixels* pixels = image ? decodedPixels(*image) : nullptr;
  if (!pixels) return nullptr;
  std::int32_t width = pixels->width;
  std::int32_t height = pixels->height;
  fitToDriver(&width, &height);
  std::vector<std::uint8_t> rgb = getImageDataAs24Bit(image, width, height, false);
  if (rgb.empty()) {
    // The pixels could be read, so the copy found no memory.
    if (engine::getPixelFetcher(*pixels)) setOutOfMemory(scene);
    return nullptr;
  }
  const float p = percentage / 100.0f;
  for (std::uint8_t& byte : rgb) byte = fade(byte, p);
  return makeGLtexture1(scene, rgb.data(), height, width, false);
}

}  // namespace render
