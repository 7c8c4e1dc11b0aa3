/*
 * Builds an image item from raw RGB rows, and frees picture data only after checking for other
 * uses. freeImageItemAndData relies on the registry's use count to choose between giving up one
 * use and freeing the picture.
 */
#include "engine/images/image_release.h"

#include <cstring>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"

namespace engine {

ImageItem* wrapRgbPixels(int32_t width, int32_t height, const uint8_t* data) {
  if (!data) return nullptr;
  ImageItem* image = newRasterImage(width, height, (4 << 8) | 24, 100, 2);
  if (!image) return nullptr;
  ImagePixels& p = *image->pixels;
  const size_t row = static_cast<size_t>(width) * 3;
  // The caller's rows are packed without gaps, while the record's rows are bytesPerRow apart, so
  // each is copied separately.
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(p.pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(p.bytesPerRow),
                data + static_cast<size_t>(r) * row, row);
  p.pixelsValid = true;
  return image;
}

bool isImageUsedBy3DScene(const ImagePixels&) { return false; }

void freeImageUnlessUsed(ImagePixels& image) {
  if (!isImageUsedBy3DScene(image)) freeImageData(image);
}

void releaseImageIfUnused(ImagePixels& image) {
  if (image.pinned == 0) freeImageUnlessUsed(image);
}

void freeImageItemAndData(ImageItem*& image) {
  if (!image) return;
  ImagePixels* entry = sharedEntry(*image);
  if (entry && image->holdsEntryUse && entry->useCount > 1) {
    releaseImageReference(*image);
  } else if (image->pixels) {
    // The entry leaves the list before its data go, so no search can match an emptied record;
    // image->pixels keeps the record itself alive.
    if (entry) removeImageEntry(*entry);
    freeImageData(*image->pixels);
  }
  Item* item = image;
  freeItem(&item);
  image = nullptr;
}

}  // namespace engine
