/*
 * Chooses how many pixels a picture's texture gets and makes those pixels. getImageItemData turns
 * a pixel size into power-of-two sides, then either points at the picture's own buffer or has
 * getImageItemData1 resample it. printPixelSize works the other way round and derives a pixel size
 * from a design's extent and a pixel budget. The functions that read pixels go through
 * loadedPixels first, which decodes stored data on demand, so they can change a picture's pixel
 * record even through a const item.
 */
#include "render/textures/texture_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_capabilities.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// The picture of the item with its pixels decoded; null when it has none.
const engine::ImagePixels* loadedPixels(const engine::ImageItem* image) {
  engine::ImagePixels* pixels = image ? image->pixels.get() : nullptr;
  if (!pixels) return nullptr;
  // The decode status is not looked at; the test on pixelsValid and the sides below decides
  // whether there are pixels to use. Once they are valid, later calls skip the decode.
  if (!pixels->pixelsValid && !pixels->storedData.empty()) {
    platform::StatusWord status;
    engine::decodeStoredImage(*pixels, status);
  }
  return pixels->pixelsValid && pixels->width > 0 && pixels->height > 0 ? pixels : nullptr;
}

// Pixels of three bytes a pixel, rows of exactly 3 x width bytes.
bool holds24BitRows(const engine::ImagePixels& p) {
  // Rows must be packed because the resampler steps by 3 x width: at width 5 a row of 15 bytes
  // passes and one padded to 16 does not. The total is computed in 64 bits so that a large picture
  // cannot overflow it.
  return p.colourModel == 4 && p.bitsPerPixel == 24 && p.bytesPerRow == 3 * p.width &&
         static_cast<std::int64_t>(p.pixels.size()) >= std::int64_t{3} * p.width * p.height;
}

// Placed width (lower left to lower right) and height (lower left to upper left).
float placedWidth(const engine::ImageItem& image) {
  return engine::hypotLength(image.corners[1] - image.corners[0]);
}
float placedHeight(const engine::ImageItem& image) {
  return engine::hypotLength(image.corners[2] - image.corners[0]);
}

// Gives a zeroed block, or an empty one with the failure reported under the caller's operation and
// line. Callers pass positive sizes, so they can read an empty block as a failed allocation.
std::vector<std::uint8_t> newBlock(size_t bytes, const char* operation, int line) {
  std::vector<std::uint8_t> block;
  try {
    block.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, operation, line);
  }
  return block;
}

std::int64_t pixelBudget(std::int32_t quality) {
  switch (quality) {
    case 2: return 2097152;
    case 3: return 8388608;
    case 4: return 33554432;
    default: return 1048576;
  }
}

}  // namespace

// Doubles from 4 until the value is reached: 300 gives 512, and 256 stays 256. Stopping at 2^30
// keeps a further doubling from overflowing 32 bits.
std::int32_t roundUpToPowerOfTwo(float value) {
  std::int32_t n = 4;
  while (static_cast<float>(n) < value && n < (1 << 30)) n *= 2;
  return n;
}

// Doubles from 256 while the next power still fits: 700 gives 512. A value of 100 gives 256, so
// below that floor the result is larger than the value.
std::int32_t roundDownToPowerOfTwo(float value) {
  std::int32_t n = 256;
  while (static_cast<float>(n) * 2.0f <= value && n < (1 << 30)) n *= 2;
  return n;
}

std::int32_t textureSideLimit(std::int32_t quality, std::int32_t sizeClass, std::int32_t maxTexture) {
  std::int32_t limit = quality <= 2 ? 1024 : quality == 3 ? 2048 : 4096;
  // On screen, level 2 goes from 1,024 to 2,048 and level 3 from 2,048 to 4,096. The driver's
  // limit is applied last because the doubled value may exceed it.
  if (sizeClass == kOnScreenView && quality >= 2 && limit < 4096) limit *= 2;
  if (quality >= 4) limit = maxTexture;
  return std::min(limit, maxTexture);
}

float defaultTexelSizeForBox(const engine::BoundingBox& box, std::int32_t quality) {
  // A box of 400 by 200 units at level 1 gives 400 / 800 = 0.5 units a pixel.
  const float side = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  const float pixels = quality <= 1 ? 800.0f : quality == 2 ? 1100.0f : quality == 3 ? 1900.0f : 2600.0f;
  return side / pixels;
}

float defaultTexelSize(const engine::ImageItem* image, std::int32_t quality) {
  if (!image) return 0.0f;
  engine::BoundingBox box;
  // The box is taken over the corners, so a rotated picture is measured by its upright extent and
  // not by its placed width and height.
  for (const engine::Point2D& p : image->corners) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
  }
  return defaultTexelSizeForBox(box, quality);
}

std::vector<std::uint8_t> getImageItemData1(const engine::ImageItem* image, std::int32_t rows,
                                            std::int32_t columns) {
  const engine::ImagePixels* p = loadedPixels(image);
  if (!p || !holds24BitRows(*p) || rows <= 0 || columns <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "getImageItemData1", __LINE__);
    return {};
  }
  std::vector<std::uint8_t> out =
      newBlock(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 3, "getImageItemData1", __LINE__);
  if (out.empty()) return out;
  const size_t sourceRow = static_cast<size_t>(p->width) * 3;
  for (std::int32_t i = 0; i < rows; ++i) {
    // Integer division rounds down, so the source index stays inside the picture: for 100 source
    // rows and 256 wanted ones, row 255 reads 100 * 255 / 256 = 99. The product is 64-bit because
    // height times row can pass 32 bits.
    const std::int64_t sy = std::int64_t{p->height} * i / rows;
    for (std::int32_t j = 0; j < columns; ++j) {
      const std::int64_t sx = std::int64_t{p->width} * j / columns;
      std::memcpy(&out[(static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)) * 3],
                  &p->pixels[static_cast<size_t>(sy) * sourceRow + static_cast<size_t>(sx) * 3], 3);
    }
  }
  return out;
}

TexturePixels getImageItemData(const fold::Scene3D* scene, std::int32_t sizeClass, float pixelSize,
                               const engine::ImageItem* image) {
  TexturePixels result;
  const engine::ImagePixels* p = loadedPixels(image);
  if (!p) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "getImageItemData", __LINE__);
    return result;
  }
  const std::int32_t quality = scene ? scene->textureQuality : 1;
  bool resample = false;
  if (pixelSize == kOwnPixelCount) {
    result.rows = roundDownToPowerOfTwo(static_cast<float>(p->height));
    result.columns = roundDownToPowerOfTwo(static_cast<float>(p->width));
    // Forces a copy even when the rounded sides equal the picture's, so with kOwnPixelCount a
    // successful result is a new block.
    resample = true;
  } else {
    if (pixelSize == 0.0f) pixelSize = defaultTexelSize(image, quality);
    // Rejects a default size of 0 from a picture without extent, other negative sizes and NaN,
    // which would spoil the divisions below.
    if (!(pixelSize > 0.0f)) {
      reportRenderStatus(kRenderInvalidInput, __FILE__, "getImageItemData", __LINE__);
      return result;
    }
    // A picture placed 400 wide and 200 high with pixel size 0.5 wants 400 rows and 800 columns,
    // which round up to 512 and 1,024. Without a scene there is no cap on either.
    const float wanted[2] = {placedHeight(*image) / pixelSize, placedWidth(*image) / pixelSize};
    std::int32_t sides[2];
    for (int k = 0; k < 2; ++k) {
      const float count = std::min(std::trunc(wanted[k] + 0.5f), 1.0e9f);
      sides[k] = roundUpToPowerOfTwo(count);
      if (scene) sides[k] = std::min(sides[k], textureSideLimit(quality, sizeClass, pal::getMaxTexture()));
    }
    result.rows = sides[0];
    result.columns = sides[1];
  }
  if (!resample && result.rows == p->height && result.columns == p->width && holds24BitRows(*p)) {
    // Borrowed, not copied: the pointer is good only as long as the picture keeps this buffer.
    result.data = p->pixels.data();
    return result;
  }
  result.block = getImageItemData1(image, result.rows, result.columns);
  // A fresh record is returned so that rows and columns are 0 as well, not the size that could not
  // be made.
  if (result.block.empty()) return TexturePixels{};
  // The pointer refers to this record's own block. Moving the record keeps it valid, but a copied
  // record would still point into the block of the one it was copied from.
  result.data = result.block.data();
  result.isNew = true;
  return result;
}

engine::ImageItem* newImageItemWithPixels(const engine::ImageItem* image, std::int32_t height,
                                          std::int32_t width, const std::uint8_t* pixels) {
  if (!image || !pixels || height <= 0 || width <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "newImageItemWithPixels", __LINE__);
    return nullptr;
  }
  // The carrier is a temporary item whose only use is to build a pixel record in the right form;
  // the copy then takes that record over.
  engine::ImageItem* carrier = engine::wrapRgbPixels(width, height, pixels);
  if (!carrier) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "newImageItemWithPixels", __LINE__);
    return nullptr;
  }
  auto* copy = static_cast<engine::ImageItem*>(engine::copyItem(image));
  if (!copy) {
    // The carrier still owns its pixels here, so both must be freed.
    engine::freeImageItemAndData(carrier);
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "newImageItemWithPixels", __LINE__);
    return nullptr;
  }
  copy->pixels = std::move(carrier->pixels);
  // The copy now has pixels of its own, so it must not count as a user of the source's picture
  // entry. Its pixel counts are set to match the new pixels for the same reason.
  copy->holdsEntryUse = 0;
  copy->columns = width;
  copy->rows = height;
  engine::Item* shell = carrier;
  engine::freeItem(&shell);
  return copy;
}

float getSidePixelSize(const engine::ImageItem* picture, const engine::BoundingBox& designBox,
                       std::int32_t quality, bool* ownResolution) {
  if (ownResolution) *ownResolution = false;
  if (!picture) return 0.0f;
  // A side without a picture has already returned 0; printPixelSize itself would take null as
  // artwork and go on to the design's extent.
  return printPixelSize(picture, designBox, quality, ownResolution);
}

float printPixelSize(const engine::ImageItem* picture, const engine::BoundingBox& designBox, std::int32_t quality,
                     bool* ownResolution) {
  if (ownResolution) *ownResolution = false;
  // Only the sides are needed here, so the pixels are not decoded.
  const engine::ImagePixels* p = picture ? picture->pixels.get() : nullptr;
  if (p && p->width > 0 && p->height > 0 && p->width + p->height < 1100 && quality <= 1 &&
      picture->origin != 1) {
    if (ownResolution) *ownResolution = true;
    // A 400 x 300 picture placed 200 by 150 units gives 350 / 700 = 0.5.
    return (placedWidth(*picture) + placedHeight(*picture)) / static_cast<float>(p->width + p->height);
  }
  const float w = designBox.xmax - designBox.xmin;
  const float h = designBox.ymax - designBox.ymin;
  if (!(w > 0.0f) || !(h > 0.0f)) return 0.0f;
  // The longer side is set to 1,600 pixels, which fixes the proportions that the loop below works
  // toward.
  const float d = std::max(w, h) / 1600.0f;
  const float neededRows = std::trunc(h / d + 0.5f);
  const float neededColumns = std::trunc(w / d + 0.5f);
  std::int64_t rows = roundDownToPowerOfTwo(neededRows);
  std::int64_t columns = roundDownToPowerOfTwo(neededColumns);
  const std::int64_t budget = pixelBudget(quality);
  // Each pass doubles the side that is further behind its needed count. For an 800 by 400 box at
  // level 1, 1,600 x 800 needed gives 1,024 x 512; columns double to 2,048, the product reaches
  // 1,048,576 and the loop ends. The result is then 0.7 * 800 / 2048.2, about 0.273.
  while (rows * columns < budget) {
    if (static_cast<float>(columns) / neededColumns <= static_cast<float>(rows) / neededRows)
      columns *= 2;
    else
      rows *= 2;
  }
  // The smaller size is taken so that neither direction gets fewer pixels than its count.
  return 0.7f * std::min(h / (static_cast<float>(rows) + 0.2f), w / (static_cast<float>(columns) + 0.2f));
}

std::vector<std::uint8_t> sampleBackgroundPicture(const engine::ImageItem* image, std::int32_t viewWidth,
                                                  std::int32_t columns, std::int32_t viewHeight,
                                                  std::int32_t rows, std::uint32_t backgroundColour,
                                                  bool flipRows, const BackgroundPlacement placement) {
  const engine::ImagePixels* p = loadedPixels(image);
  const engine::PixelFetcher fetch = p ? engine::getPixelFetcher(*p) : nullptr;
  if (!fetch || !placement || viewWidth <= 0 || viewHeight <= 0 || columns <= 0 || rows <= 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "sampleBackgroundPicture", __LINE__);
    return {};
  }
  std::vector<std::uint8_t> out =
      newBlock(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 3, "sampleBackgroundPicture", __LINE__);
  if (out.empty()) return out;
  const engine::GreyTable grey = engine::buildGreyTable(*image);
  // Source pixels per view pixel, taken from the height and used in both directions to keep the
  // picture's proportions. A 600-row picture in a 300-pixel view gives 2, whatever rows and
  // columns are.
  const double s = static_cast<double>(p->height) / viewHeight;
  const double v = flipRows ? placement[1] : 1.0 - placement[2];
  const double y0 = std::round(viewHeight * v) * s;
  // With a horizontal offset of 0 in a view 400 wide this is -200, so output column 200 falls on
  // the picture's middle column.
  const double shift = std::round(viewWidth * static_cast<double>(placement[3])) - viewWidth / 2;
  // The low byte is red: 0x00FF8000 is stored as 0, 128, 255.
  const std::uint8_t background[3] = {static_cast<std::uint8_t>(backgroundColour & 0xFF),
                                      static_cast<std::uint8_t>((backgroundColour >> 8) & 0xFF),
                                      static_cast<std::uint8_t>((backgroundColour >> 16) & 0xFF)};
  for (std::int32_t r = 0; r < rows; ++r) {
    const double along = y0 + r * s;
    // Flipping counts from the picture's last row: with 600 rows and no offset, output row 0 reads
    // source row 599.
    const double row = flipRows ? (p->height - 1) - along : along;
    const bool rowInside = row >= 0.0 && row < p->height;
    for (std::int32_t c = 0; c < columns; ++c) {
      const double column = (c + shift) * s + p->width / 2;
      std::uint8_t* to = &out[(static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)) * 3];
      // The range is tested before the conversion to integers, because -0.5 would truncate to 0
      // and smear the picture's edge outward.
      if (rowInside && column >= 0.0 && column < p->width)
        fetch(*p, grey, static_cast<std::int32_t>(row), static_cast<std::int32_t>(column), to);
      else
        std::memcpy(to, background, 3);
    }
  }
  return out;
}

}  // namespace render
