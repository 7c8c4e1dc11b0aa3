/*
 * Turns TIFF bytes, or a TIFF file, into a 24-bit RGB picture by calling a separately loaded
 * module through its table of functions. readTiffFile reads the file, has decodeTiffBytes produce
 * the rows, then moves them into a new image item and registers it. The decoder and the closer of
 * open pictures share one function table, held in a function static. Failures reach the caller as
 * TIFFIL in the status word.
 */
#include "engine/images/tiff_codec.h"

#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/images/tiff_module/tiff_entries.h"
#include "pal/shared_module.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int32_t kDefaultResolution = 100;
constexpr uint16_t kRgbModel = 4;

// The TIFF library's calls, its module loaded at the first picture (for the
// rest of the process); null when it cannot be loaded, which refuses every
// TIFF picture as unreadable.
const tiff_module::TiffEntries* tiffLibrary() {
  // Beside the library that holds this code (or the program it is linked
  // into), else where the build made it.
  static std::string error;
  // Initialised once, so a failed load stays null and is not tried again in this process.
  static const auto* const entries = static_cast<const tiff_module::TiffEntries*>(pal::loadModuleEntriesBeside(
      reinterpret_cast<const void*>(&decodeTiffBytes), ZOREZA_TIFF_MODULE_DIR, tiff_module::kModuleFile,
      tiff_module::kEntriesSymbol, tiff_module::kEntriesVersion, error));
  return entries;
}

// unique_ptr calls this only for a non-null picture, which exists only once the table has loaded,
// so the table pointer can be used unchecked.
struct PictureCloser {
  void operator()(tiff_module::TiffPicture* picture) const { tiffLibrary()->close(picture); }
};

}  // namespace

bool decodeTiffBytes(const uint8_t* data, size_t size, DecodedPicture& out, int32_t& resolution,
                     platform::StatusWord& status) {
  out = DecodedPicture{};
  resolution = kDefaultResolution;
  const tiff_module::TiffEntries* tiff = data && size > 0 ? tiffLibrary() : nullptr;
  uint32_t width = 0, height = 0;
  std::unique_ptr<tiff_module::TiffPicture, PictureCloser> picture(
      tiff ? tiff->open(data, size, kDefaultResolution, width, height, resolution) : nullptr);
  // The INT32_MAX tests must come first, since the casts would make larger sizes negative. At
  // three bytes a pixel the 54,000-byte row limit allows widths up to 18,000.
  if (!picture || width > INT32_MAX || height > INT32_MAX ||
      !imageSizeUsable(static_cast<int32_t>(width), static_cast<int32_t>(height), 24)) {
    // A successful open has already written the file's resolution, so a refusal puts the default
    // back.
    resolution = kDefaultResolution;
    status.set(status::TIFFIL);
    return false;
  }
  const int32_t bytesPerRow = imageBytesPerRow(static_cast<int32_t>(width), 24);
  std::vector<uint8_t> pixels(static_cast<size_t>(bytesPerRow) * height, 0);
  if (!tiff->readRgb(picture.get(), pixels.data(), static_cast<size_t>(bytesPerRow))) {
    resolution = kDefaultResolution;
    status.set(status::TIFFIL);
    return false;
  }
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  out.bitsPerPixel = 24;
  out.colourModel = kRgbModel;
  out.photometric = 2;
  out.bytesPerRow = bytesPerRow;
  out.pixels = std::move(pixels);
  return true;
}

ImageItem* readTiffFile(const std::string& path, platform::StatusWord& status) {
  std::vector<uint8_t> bytes;
  if (!readFileBytes(path, bytes)) {
    status.set(status::TIFFIL);
    return nullptr;
  }
  DecodedPicture picture;
  int32_t resolution = kDefaultResolution;
  if (!decodeTiffBytes(bytes.data(), bytes.size(), picture, resolution, status)) return nullptr;
  // High byte colour model, low byte bits: 4 * 256 + 24 = 1048.
  const int32_t format = (kRgbModel << 8) | 24;
  ItemPtrOf<ImageItem> image(newRasterImageHeader(picture.width, picture.height, format, resolution, 2));
  if (!image) {
    status.set(status::TIFFIL);
    return nullptr;
  }
  adoptDecodedPixels(picture, *image->pixels);
  ImagePixels& p = *image->pixels;
  // Marks the picture as PNG although storedData holds no bytes yet.
  p.storedKind = 2;
  p.pixelsValid = true;
  placeImageCornersByResolution(false, *image);
  setImageAttributes(*image, 0, path, 0.0f, 0.0f);
  registerImage(true, *image);
  return image.release();
}

}  // namespace engine
