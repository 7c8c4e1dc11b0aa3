#include "engine/images/tiff_codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int32_t kDefaultResolution = 100;
constexpr uint16_t kRgbModel = 4;

// The bytes the library reads from: a window on the caller's buffer.
struct TiffSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
};

tmsize_t sourceRead(thandle_t handle, void* buffer, tmsize_t count) {
  auto* s = static_cast<TiffSource*>(handle);
  if (count <= 0 || s->offset >= s->size) return 0;
  const size_t n = std::min(static_cast<size_t>(count), s->size - s->offset);
  std::memcpy(buffer, s->data + s->offset, n);
  s->offset += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t sourceWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t sourceSeek(thandle_t handle, toff_t offset, int whence) {
  auto* s = static_cast<TiffSource*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->offset;
  if (whence == SEEK_END) base = s->size;
  const uint64_t target = base + offset;
  if (target < base || target > s->size) return static_cast<toff_t>(-1);
  s->offset = static_cast<size_t>(target);
  return target;
}

int sourceClose(thandle_t) { return 0; }
toff_t sourceSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }
int sourceMap(thandle_t, void**, toff_t*) { return 0; }
void sourceUnmap(thandle_t, void*, toff_t) {}

// The library's messages would go to the standard error stream; a picture
// that fails is reported by status instead.
int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle openFromBytes(TiffSource& source) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &source, sourceRead, sourceWrite, sourceSeek, sourceClose,
                                sourceSize, sourceMap, sourceUnmap, options);
  TIFFOpenOptionsFree(options);
  return TiffHandle(tif);
}

int32_t resolutionOf(TIFF* tif) {
  float x = 0.0f;
  uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 1 || !std::isfinite(x) || x < 1.0f) return kDefaultResolution;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) x *= 2.54f;
  if (unit == RESUNIT_NONE || x > 100000.0f) return kDefaultResolution;
  return static_cast<int32_t>(std::lround(x));
}

}  // namespace

bool decodeTiffBytes(const uint8_t* data, size_t size, DecodedPicture& out, int32_t& resolution,
                     platform::StatusWord& status) {
  out = DecodedPicture{};
  resolution = kDefaultResolution;
  TiffSource source{data, size, 0};
  TiffHandle tif = data && size > 0 ? openFromBytes(source) : nullptr;
  uint32_t width = 0, height = 0;
  if (!tif || TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
      TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) != 1 || width > INT32_MAX || height > INT32_MAX ||
      !imageSizeUsable(static_cast<int32_t>(width), static_cast<int32_t>(height), 24)) {
    status.set(status::TIFFIL);
    return false;
  }
  char message[1024] = {};
  if (TIFFRGBAImageOK(tif.get(), message) != 1) {
    status.set(status::TIFFIL);
    return false;
  }
  // The library's RGBA raster (top row first), then packed to RGB triples.
  std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
  if (TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1) {
    status.set(status::TIFFIL);
    return false;
  }
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  out.bitsPerPixel = 24;
  out.colourModel = kRgbModel;
  out.photometric = 2;
  out.bytesPerRow = imageBytesPerRow(out.width, 24);
  out.pixels.assign(static_cast<size_t>(out.bytesPerRow) * height, 0);
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t* in = raster.data() + static_cast<size_t>(row) * width;
    uint8_t* rgb = out.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(out.bytesPerRow);
    for (uint32_t col = 0; col < width; ++col) {
      rgb[3 * col] = static_cast<uint8_t>(TIFFGetR(in[col]));
      rgb[3 * col + 1] = static_cast<uint8_t>(TIFFGetG(in[col]));
      rgb[3 * col + 2] = static_cast<uint8_t>(TIFFGetB(in[col]));
    }
  }
  resolution = resolutionOf(tif.get());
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
  const int32_t format = (kRgbModel << 8) | 24;
  ItemPtrOf<ImageItem> image(newRasterImageHeader(picture.width, picture.height, format, resolution, 2));
  if (!image) {
    status.set(status::TIFFIL);
    return nullptr;
  }
  adoptDecodedPixels(picture, *image->pixels);
  ImagePixels& p = *image->pixels;
  p.storedKind = 2;
  p.pixelsValid = true;
  placeImageCornersByResolution(false, *image);
  setImageAttributes(*image, 0, path, 0.0f, 0.0f);
  registerImage(true, *image);
  return image.release();
}

}  // namespace engine
