/*
 * Makes a copy of a picture at another pixel size by taking, for each target pixel, the source
 * pixel at the same relative position in integer arithmetic. Source rows are unpacked to one byte
 * per sample (three per 24-bit pixel), picked from and packed again, so one loop serves the
 * accepted bit widths. When enlarging, neighbouring target rows reuse the source row already
 * unpacked.
 */
#include "engine/images/image_resample.h"

#include <cstddef>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/images/raster_image.h"

namespace engine {

ImageItem* resampleRasterImage(const ImageItem& source, int32_t columns, int32_t rows) {
  const ImagePixels* from = source.pixels.get();
  if (!from || from->width <= 0 || from->height <= 0 || columns <= 0 || rows <= 0)
    return nullptr;
  const int32_t bits = from->bitsPerPixel;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24) return nullptr;
  const int32_t depthWord = (static_cast<int32_t>(from->colourModel) << 8) | bits;
  ImageItem* image = newRasterImage(columns, rows, depthWord, source.resolutionX, from->photometric);
  if (!image) return nullptr;
  ImagePixels& to = *image->pixels;
  to.colourModel = from->colourModel;
  // The palette is shared, not copied; recyclePalette keeps a palette off the free list while
  // another picture holds it.
  to.palette = from->palette;
  const size_t sample = bits == 24 ? 3 : 1;
  std::vector<uint8_t> in(static_cast<size_t>(unpackedRowBytes(bits, from->bytesPerRow)));
  std::vector<uint8_t> out(static_cast<size_t>(unpackedRowBytes(bits, to.bytesPerRow)));
  const size_t width = static_cast<size_t>(from->width);
  const size_t height = static_cast<size_t>(from->height);
  // height is no valid row, so the first pass always reads.
  size_t loaded = height;
  for (size_t r = 0; r < static_cast<size_t>(rows); ++r) {
    // Rounds down: 10 rows reduced to 4 take source rows 0, 2, 5 and 7.
    const size_t sr = r * height / static_cast<size_t>(rows);
    if (sr != loaded) {
      if (!readImageRowUnpacked(*from, static_cast<int32_t>(sr), in.data())) {
        Item* gone = image;
        freeItem(&gone);
        return nullptr;
      }
      loaded = sr;
    }
    for (size_t c = 0; c < static_cast<size_t>(columns); ++c) {
      const size_t sc = c * width / static_cast<size_t>(columns);
      for (size_t k = 0; k < sample; ++k) out[c * sample + k] = in[sc * sample + k];
    }
    (void)writeImageRowUnpacked(to, static_cast<int32_t>(r), out.data());
  }
  copyImagePlacement(*image, source);
  to.pixelsValid = from->pixelsValid;
  return image;
}

}  // namespace engine
