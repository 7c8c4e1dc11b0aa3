/*
 * Turns a picture into a 1-bit one by comparing a value per pixel with a threshold. The threshold
 * comes either from a percentage of the largest possible value or, for a level of zero or less,
 * from a first pass over the pixels that finds the middle of their range. A second pass then
 * unpacks, compares and packs row by row. Both passes use the shared scan buffers, so their
 * contents do not survive these calls.
 */
#include "engine/images/image_threshold.h"

#include <algorithm>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"

namespace engine {

namespace {

int32_t bytesPerSample(const ImagePixels& p) { return std::max<int32_t>(p.bitsPerPixel / 8, 1); }

// The tested value of pixel i of an unpacked row.
int32_t testedValue(const uint8_t* row, int32_t i, int32_t bytes, int32_t channels) {
  if (bytes != 3) return row[i];
  const int32_t r = row[3 * i], g = row[3 * i + 1], b = row[3 * i + 2];
  switch (channels) {
    case 0: return r + g + b;
    case 1: return r;
    case 2: return g;
    case 3: return b;
    case 4: return g + b;
    case 5: return r + b;
    case 6: return r + g;
    default: return r;
  }
}

}  // namespace

int32_t imageMidLevel(const ImageItem& source, int32_t channels) {
  const ImagePixels* p = source.pixels.get();
  if (!p || !p->pixelsValid) return 0;
  std::vector<uint8_t>& row = getImageScanBuffers()[0];
  const int32_t bytes = bytesPerSample(*p);
  // The start value lies above the largest possible sum, 3 * 255 = 765, so the first pixel read
  // replaces it.
  int32_t largest = 0, smallest = 32767;
  for (int32_t r = 0; r < p->height; ++r) {
    if (!readImageRowUnpacked(*p, r, row.data())) continue;
    for (int32_t i = 0; i < p->width; ++i) {
      const int32_t v = testedValue(row.data(), i, bytes, channels);
      largest = std::max(largest, v);
      smallest = std::min(smallest, v);
    }
  }
  return (largest + smallest) / 2;
}

int32_t thresholdForLevel(const ImageItem& source, int32_t channels, float level) {
  const ImagePixels* p = source.pixels.get();
  if (!p) return 0;
  if (level <= 0.0f) return imageMidLevel(source, channels);
  float factor = 0.0f;
  switch (p->bitsPerPixel) {
    case 8: factor = 255.0f; break;
    case 4: factor = 15.0f; break;
    case 2: factor = 3.0f; break;
    default:
      if (p->bitsPerPixel > 8) factor = channels == 0 ? 765.0f : (channels > 3 ? 510.0f : 255.0f);
      break;
  }
  const float product = level * factor;
  // Truncates: level 50 of an 8-bit picture gives 12750 / 100 = 127, so samples from 128 up become
  // 1.
  return static_cast<int32_t>(product / 100.0f);
}

ImageItem* thresholdImage(const ImageItem& source, int32_t channels, float level, bool registerResult) {
  const ImagePixels* p = source.pixels.get();
  if (!p || !p->pixelsValid) return nullptr;
  auto& buffers = getImageScanBuffers();
  std::vector<uint8_t>& in = buffers[0];
  std::vector<uint8_t>& out = buffers[1];
  const int32_t bytes = bytesPerSample(*p);
  // Must come before the row loop, because the automatic level overwrites scan buffer 0.
  const int32_t t = thresholdForLevel(source, channels, level);
  ImageItem* result = copyRasterImageHeader(1, source);
  if (!result) return nullptr;
  ImagePixels& q = *result->pixels;
  // The header copy takes over the source's colour model, which would not fit 1-bit rows, so it is
  // set to 0 here.
  q.colourModel = 0;
  q.bitsPerPixel = 1;
  q.width = p->width;
  q.bytesPerRow = (p->width + 7) / 8;
  q.pixelsValid = true;
  for (int32_t r = 0; r < p->height; ++r) {
    // Clears the padding samples behind the width, and leaves a row that cannot be read as all 0.
    std::fill(out.begin(), out.end(), uint8_t{0});
    if (readImageRowUnpacked(*p, r, in.data()))
      for (int32_t i = 0; i < p->width; ++i) out[static_cast<size_t>(i)] = testedValue(in.data(), i, bytes, channels) > t;
    writeImageRowUnpacked(q, r, out.data());
  }
  if (registerResult) registerImage(false, *result);
  return result;
}

}  // namespace engine
