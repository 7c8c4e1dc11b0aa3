/*
 * Turns raster images into GL textures for the 3D view, and also makes the shadow's alpha texture
 * and two kinds of helper picture. The image makers get decoded pixels, convert them to 24-bit RGB
 * in a temporary copy where needed, and pass the bytes to one upload function that applies the
 * rules for bad input and refusal. The scene's out-of-memory flag links the calls: running out of
 * memory for a texture sets it, none of these makers clears it, and while it is set texture
 * requests without force return null.
 */
#include "render/textures/texture_makers.h"

#include <algorithm>
#include <new>

#include "engine/base/item.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_buffers.h"
#include "pal/gl/gl_capabilities.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"

namespace render {

namespace {

// The picture of the image with its pixels decoded; null when it has none.
engine::ImagePixels* decodedPixels(const engine::ImageItem& image) {
  // Decoding fills the image's own pixels in place, even through a const image, so later calls
  // find the work done. The decode status is ignored because pixelsValid tells the outcome.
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
  // With p = 0.5 a byte of 100 gives 50 + 127.5 = 177.5, cut to 177. The clamp keeps a p outside 0
  // to 1 from producing a value that does not fit a byte.
  const float v = static_cast<float>(byte) * p + (1.0f - p) * 255.0f;
  return static_cast<std::uint8_t>(static_cast<int>(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

std::vector<std::uint8_t> getImageDataAs24Bit(const engine::ImageItem* image, std::int32_t width,
                                              std::int32_t height, bool padded) {
  const engine::ImagePixels* pixels = image ? decodedPixels(*image) : nullptr;
  const engine::PixelFetcher fetch = pixels ? engine::getPixelFetcher(*pixels) : nullptr;
  // A null image also leaves fetch null, so the image can be dereferenced after this test.
  if (!fetch || width <= 0 || height <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "getImageDataAs24Bit", __LINE__);
    return {};
  }
  // Padding rounds a row up to a multiple of 4 bytes: 5 pixels take 15 bytes, padded 16.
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
    // Rounding down keeps the index below the source size: 4 rows taken from 10 read rows 0, 2, 5
    // and 7. The product is 64-bit because two large sizes can exceed 32 bits.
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
  // The flag is set before the name is tested, so that makeTexture sees a lack of memory when it
  // gets null. A name of 0 means failure, so a record returned from here has a nonzero name.
  if (driverOutOfMemory) setOutOfMemory(scene);
  if (texture->name != 0) return texture;
  delete texture;
  return nullptr;
}

Texture* makeGLalphaTexture(fold::Scene3D* scene, const std::uint8_t* alpha, std::int32_t height,
                            std::int32_t width, bool force) {
  if ((outOfMemoryFlag(scene) && !force) || !alpha || height <= 0 || width <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeGLalphaTexture", __LINE__);
    return nullptr;
  }
  // From here on the steps match makeGLtexture1, flag included; only the upload call differs.
  Texture* texture = new (std::nothrow) Texture();
  if (!texture) {
    setOutOfMemory(scene);
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeGLalphaTexture", __LINE__);
    return nullptr;
  }
  bool driverOutOfMemory = false;
  texture->width = width;
  texture->height = height;
  texture->name = pal::makeAlphaTexture(alpha, static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(width),
                                        &driverOutOfMemory);
  if (driverOutOfMemory) setOutOfMemory(scene);
  if (texture->name != 0) return texture;
  delete texture;
  return nullptr;
}

namespace {

// The image itself when it holds 24-bit rows, else a 24-bit copy the
// holder frees; `failed` when the copy could not be made.
class Image24 {
 public:
  // The image must not be null. One without pixels passes through without counting as failed, so
  // that callers find the missing pixels themselves; after a failed copy get() returns null.
  explicit Image24(const engine::ImageItem* image) : image_(image) {
    const engine::ImagePixels* pixels = decodedPixels(*image);
    if (!pixels || (pixels->colourModel == 4 && pixels->bitsPerPixel == 24)) return;
    const std::vector<std::uint8_t> rgb = getImageDataAs24Bit(image, pixels->width, pixels->height, false);
    copy_ = rgb.empty() ? nullptr : newImageItemWithPixels(image, pixels->height, pixels->width, rgb.data());
    failed_ = !copy_;
    image_ = copy_;
  }
  ~Image24() {
    // Only the copy belongs to the holder. Pixel pointers taken through get() may point into it,
    // so the holder has to outlive the upload.
    if (copy_) engine::freeImageItemAndData(copy_);
  }
  Image24(const Image24&) = delete;
  Image24& operator=(const Image24&) = delete;
  const engine::ImageItem* get() const { return image_; }
  bool failed() const { return failed_; }

 private:
  const engine::ImageItem* image_;
  engine::ImageItem* copy_ = nullptr;
  bool failed_ = false;
};

}  // namespace

Texture* makeGLtexture2(fold::Scene3D* scene, const engine::ImageItem* image) {
  if (!image || outOfMemoryFlag(scene)) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeGLtexture2", __LINE__);
    return nullptr;
  }
  const Image24 rgb(image);
  if (rgb.failed()) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeGLtexture2", __LINE__);
    setOutOfMemory(scene);
    return nullptr;
  }
  const engine::ImagePixels* pixels = rgb.get() ? decodedPixels(*rgb.get()) : nullptr;
  if (!pixels) return nullptr;
  return makeGLtexture1(scene, pixels->pixels.data(), pixels->height, pixels->width, false);
}

Texture* makeTexture(fold::Scene3D* scene, const engine::ImageItem* image, int sizeClass, float pixelSize,
                     bool force) {
  // This refusal is silent, while makeGLtexture1 reports the same case as invalid input.
  if (outOfMemoryFlag(scene) && !force) return nullptr;
  if (!image) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeTexture", __LINE__);
    return nullptr;
  }
  const Image24 rgb(image);
  if (rgb.failed()) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeTexture", __LINE__);
    setOutOfMemory(scene);
    return nullptr;
  }
  const engine::ImagePixels* decoded = rgb.get() ? decodedPixels(*rgb.get()) : nullptr;
  if (!decoded) {
    // A picture without pixels is bad input, not a lack of memory.
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeTexture", __LINE__);
    return nullptr;
  }
  TexturePixels pixels;
  // kOwnPixelCount is itself negative, so it is excluded by name and goes to getImageItemData with
  // the ordinary sizes.
  if (pixelSize < 0.0f && pixelSize != kOwnPixelCount) {
    pixels.data = decoded->pixels.data();
    pixels.rows = decoded->height;
    pixels.columns = decoded->width;
  } else {
    pixels = getImageItemData(scene, sizeClass, pixelSize, rgb.get());
  }
  if (!pixels.data) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeTexture", __LINE__);
    setOutOfMemory(scene);
    return nullptr;
  }
  std::int32_t width = pixels.columns;
  std::int32_t height = pixels.rows;
  Texture* texture = makeGLtexture1(scene, pixels.data, height, width, force);
  // Lets go of the first pixels before smaller ones are made; width and height already hold their
  // size.
  pixels = TexturePixels{};
  while (!texture && outOfMemoryFlag(scene) && force) {
    // The reference picks the larger side, the width on a tie: 1024 x 512 becomes 512 x 512, then
    // 256 x 512, then 256 x 256. Once the larger side is 1, both are, and the retries end.
    std::int32_t& side = width >= height ? width : height;
    if (side <= 1) break;
    side /= 2;
    // Each try resamples the full picture, not the previous smaller one, so losses do not add up.
    const std::vector<std::uint8_t> smaller = getImageItemData1(rgb.get(), height, width);
    if (smaller.empty()) break;
    texture = makeGLtexture1(scene, smaller.data(), height, width, true);
  }
  // Even when a smaller picture succeeds the flag stays set, so later requests without force still
  // get nothing.
  return texture;
}

Texture* makeBackTexture(fold::Scene3D* scene, const engine::ImageItem* image, float percent) {
  if (outOfMemoryFlag(scene)) return nullptr;
  const engine::ImagePixels* pixels = image ? decodedPixels(*image) : nullptr;
  if (!pixels) return nullptr;
  std::vector<std::uint8_t> rgb = getImageDataAs24Bit(image, pixels->width, pixels->height, false);
  if (rgb.empty()) {
    // The pixels could be read, so the copy found no memory.
    if (engine::getPixelFetcher(*pixels)) setOutOfMemory(scene);
    return nullptr;
  }
  const float f = percent / 100.0f;
  // At 100 percent the bytes stay as they are; at 0 the picture turns white.
  for (std::uint8_t& byte : rgb) byte = fade(byte, f);
  engine::ImageItem* faded = newImageItemWithPixels(image, pixels->height, pixels->width, rgb.data());
  if (!faded) {
    setOutOfMemory(scene);
    return nullptr;
  }
  Texture* texture = makeGLtexture2(scene, faded);
  // The faded picture is needed only for the upload, so it is freed whether or not a texture came
  // of it.
  engine::freeImageItemAndData(faded);
  return texture;
}

void makeShadowTexture(fold::Scene3D* scene, ShadowImage* shadow) {
  if (!shadow) return;
  // Negative sizes count as zero, so they end in the input check instead of wrapping to a huge
  // count.
  const size_t count = static_cast<size_t>(std::max(shadow->rows, 0)) * static_cast<size_t>(std::max(shadow->columns, 0));
  if (count == 0 || shadow->coverage.size() < count) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "makeShadowTexture", __LINE__);
    shadow->texture = nullptr;
    return;
  }
  std::vector<std::uint8_t> alpha;
  try {
    alpha.resize(count);
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeShadowTexture", __LINE__);
    setOutOfMemory(scene);
    return;
  }
  for (size_t i = 0; i < count; ++i) alpha[i] = static_cast<std::uint8_t>(255 - shadow->coverage[i]);
  // The flag itself is passed as force, so a set flag does not refuse the shadow. The previous
  // pointer is overwritten without being freed; the caller has to free that texture first.
  shadow->texture = makeGLalphaTexture(scene, alpha.data(), shadow->rows, shadow->columns, outOfMemoryFlag(scene));
}

engine::ImageItem* makeColorImage(std::uint32_t colour) {
  constexpr std::int32_t kSide = 64;
  std::vector<std::uint8_t> rgb;
  try {
    rgb.resize(static_cast<size_t>(kSide) * kSide * 3);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // The low byte is red: 0x00FF8000 gives the bytes 0, 128, 255.
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = static_cast<std::uint8_t>(colour & 0xFF);
    rgb[i + 1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    rgb[i + 2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
  }
  return engine::wrapRgbPixels(kSide, kSide, rgb.data());
}

engine::ImageItem* renderSectionPicture(const engine::ViewImageRequest& request) {
  engine::ImageItem* picture = engine::renderViewToImage(request);
  engine::ImagePixels* p = picture ? picture->pixels.get() : nullptr;
  // The buffer must hold every row before the picture is marked, because decodedPixels trusts
  // pixelsValid and does not check the buffer's size again.
  const bool full = p && p->width > 0 && p->height > 0 && p->bytesPerRow > 0 &&
                    p->pixels.size() >= static_cast<size_t>(p->bytesPerRow) * static_cast<size_t>(p->height);
  if (!full) {
    // A picture that is refused is freed here, so the caller owns something only when the result
    // is not null.
    if (picture) engine::freeImageItemAndData(picture);
    return nullptr;
  }
  p->pixelsValid = true;
  return picture;
}

}  // namespace render
