#include "engine/images/raster_image.h"

#include <algorithm>
#include <cstring>

#include "engine/base/item.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_codecs.h"
#include "engine/images/packbits.h"

namespace engine {

uint16_t colourModelOfDepth(int32_t depthWord) {
  const int high = (depthWord >> 8) & 0xFF;
  if (high != 0) return static_cast<uint16_t>(high);
  switch (depthWord & 0xFF) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 4;
  }
}

ImageItem* newRasterImage(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                          int32_t encoding) {
  ImageItem* item = newRasterImageHeader(width, height, depthWord, resolution, encoding);
  if (item) completeImageRows(*item->pixels);
  return item;
}

ImageItem* newRasterImageHeader(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                                int32_t encoding) {
  const int32_t bits = depthWord & 0xFF;
  if (width <= 0 || height <= 0 || width > kMaxDecodedSide || height > kMaxDecodedSide ||
      bits <= 0)
    return nullptr;
  const int32_t bytesPerRow = imageBytesPerRow(width, bits);
  if (bytesPerRow > kScanBufferBytes || static_cast<int64_t>(bytesPerRow) * height > kMaxImageBytes)
    return nullptr;
  auto pixels = std::make_shared<ImagePixels>();
  pixels->width = width;
  pixels->height = height;
  pixels->bitsPerPixel = static_cast<int16_t>(bits);
  pixels->colourModel = colourModelOfDepth(depthWord);
  pixels->encoding = static_cast<int16_t>(encoding);
  pixels->resolution = resolution;
  pixels->bytesPerRow = bytesPerRow;
  ImageItem* item = newItemOf<ImageItem>();
  item->depth = static_cast<int16_t>(depthWord);
  item->columns = width;
  item->rows = height;
  item->resolutionX = resolution;
  item->resolutionY = resolution;
  item->placement = identityTransform();
  item->pixels = std::move(pixels);
  return item;
}

std::array<std::vector<uint8_t>, kScanBufferCount>& getImageScanBuffers() {
  static std::array<std::vector<uint8_t>, kScanBufferCount> buffers;
  for (auto& b : buffers)
    if (b.size() != static_cast<size_t>(kScanBufferBytes)) b.assign(kScanBufferBytes, 0);
  return buffers;
}

bool storeImageRow(ImagePixels& image, int32_t row, const uint8_t* bytes, size_t count) {
  if (row < 0 || row >= image.height || image.bytesPerRow <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(image.bytesPerRow);
  const size_t reach = rowBytes * (static_cast<size_t>(row) + 1);
  if (image.pixels.size() < reach) image.pixels.resize(reach, 0);
  uint8_t* dst = image.pixels.data() + rowBytes * static_cast<size_t>(row);
  if (image.colourModel == 4) {
    std::memcpy(dst, bytes, std::min(count, rowBytes));
  } else {
    unpackPackBitsRow(bytes, count, rowBytes, dst);
  }
  return true;
}

int64_t fullPixelBytes(const ImagePixels& image) {
  if (image.bytesPerRow <= 0 || image.height <= 0) return 0;
  return static_cast<int64_t>(image.bytesPerRow) * image.height;
}

void completeImageRows(ImagePixels& image) {
  const size_t full = static_cast<size_t>(fullPixelBytes(image));
  if (image.pixels.size() < full) image.pixels.resize(full, 0);
}

std::shared_ptr<ImagePalette> obtainPalette(int32_t count) {
  auto palette = std::make_shared<ImagePalette>();
  palette->entries.resize(static_cast<size_t>(std::max(count, 0)));
  return palette;
}

void decodeStoredImage(ImagePixels& image, platform::StatusWord& status) {
  const auto& data = image.storedData;
  DecodedPicture pic;
  const bool isPng = data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' &&
                     data[3] == 'G';
  const bool ok = isPng ? decodePngBytes(data.data(), data.size(), pic, status)
                        : decodeJpegBytes(data.data(), data.size(), pic, status);
  if (!ok) return;
  image.width = pic.width;
  image.height = pic.height;
  image.bitsPerPixel = pic.bitsPerPixel;
  image.colourModel = pic.colourModel;
  image.encoding = pic.photometric;
  image.bytesPerRow = pic.bytesPerRow;
  image.pixels = std::move(pic.pixels);
  if (!pic.palette.empty()) {
    image.palette = obtainPalette(static_cast<int32_t>(pic.palette.size()));
    image.palette->entries = std::move(pic.palette);
  }
  image.decoded = true;
}

void loadImagePixels(ImageItem& image, platform::StatusWord& status) {
  ImagePixels* pixels = image.pixels.get();
  if (!pixels || pixels->decoded || pixels->storageKind < 2 || pixels->storedData.empty()) return;
  decodeStoredImage(*pixels, status);
}

void computeImageCorners(ImageItem& image) {
  const float xres = image.resolutionX > 0 ? static_cast<float>(image.resolutionX) : 100.0f;
  const float yres = image.resolutionY > 0 ? static_cast<float>(image.resolutionY) : 100.0f;
  const float w = 25.4f / xres * static_cast<float>(image.columns);
  const float h = 25.4f / yres * static_cast<float>(image.rows);
  const Point2D local[4] = {{0.0f, -h}, {w, -h}, {0.0f, 0.0f}, {w, 0.0f}};
  for (int i = 0; i < 4; ++i) transformPoint(local[i], image.placement, image.corners[i]);
}

}  // namespace engine
