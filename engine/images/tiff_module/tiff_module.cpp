// The TIFF library's module: the calls into the library that
// engine/images/tiff_codec.cpp makes through TiffEntries once the module is
// loaded. The first picture is read through the library's RGBA reader, so
// every photometric kind it knows arrives as RGB.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/images/tiff_module/tiff_entries.h"

namespace engine::tiff_module {

// The bytes the library reads from (a window on the caller's buffer), and
// the library's handle on them.
struct TiffPicture {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
  TIFF* tif = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
};

namespace {

tmsize_t sourceRead(thandle_t handle, void* buffer, tmsize_t count) {
  auto* s = static_cast<TiffPicture*>(handle);
  if (count <= 0 || s->offset >= s->size) return 0;
  const size_t n = std::min(static_cast<size_t>(count), s->size - s->offset);
  std::memcpy(buffer, s->data + s->offset, n);
  s->offset += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t sourceWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t sourceSeek(thandle_t handle, toff_t offset, int whence) {
  auto* s = static_cast<TiffPicture*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->offset;
  if (whence == SEEK_END) base = s->size;
  const uint64_t target = base + offset;
  if (target < base || target > s->size) return static_cast<toff_t>(-1);
  s->offset = static_cast<size_t>(target);
  return target;
}

int sourceClose(thandle_t) { return 0; }
toff_t sourceSize(thandle_t handle) { return static_cast<TiffPicture*>(handle)->size; }
int sourceMap(thandle_t, void**, toff_t*) { return 0; }
void sourceUnmap(thandle_t, void*, toff_t) {}

// The library's messages would go to the standard error stream; a picture
// that fails is reported by its caller instead.
int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

int32_t resolutionOf(TIFF* tif, int32_t defaultResolution) {
  float x = 0.0f;
  uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 1 || !std::isfinite(x) || x < 1.0f) return defaultResolution;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) x *= 2.54f;
  if (unit == RESUNIT_NONE || x > 100000.0f) return defaultResolution;
  return static_cast<int32_t>(std::lround(x));
}

void close(TiffPicture* picture) {
  if (picture == nullptr) return;
  if (picture->tif != nullptr) TIFFClose(picture->tif);
  delete picture;
}

TiffPicture* open(const uint8_t* data, size_t size, int32_t defaultResolution, uint32_t& width, uint32_t& height,
                  int32_t& resolution) {
  if (data == nullptr || size == 0) return nullptr;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
  auto* picture = new TiffPicture{data, size, 0, nullptr, 0, 0};
  picture->tif = TIFFClientOpenExt("memory", "rm", picture, sourceRead, sourceWrite, sourceSeek, sourceClose,
                                   sourceSize, sourceMap, sourceUnmap, options);
  TIFFOpenOptionsFree(options);
  if (picture->tif == nullptr || TIFFGetField(picture->tif, TIFFTAG_IMAGEWIDTH, &picture->width) != 1 ||
      TIFFGetField(picture->tif, TIFFTAG_IMAGELENGTH, &picture->height) != 1) {
    close(picture);
    return nullptr;
  }
  width = picture->width;
  height = picture->height;
  resolution = resolutionOf(picture->tif, defaultResolution);
  return picture;
}

bool readRgb(TiffPicture* picture, uint8_t* rgb, size_t rowBytes) {
  char message[1024] = {};
  if (picture == nullptr || TIFFRGBAImageOK(picture->tif, message) != 1) return false;
  const uint32_t width = picture->width;
  const uint32_t height = picture->height;
  // The library's RGBA raster (top row first), then packed to RGB triples.
  std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
  if (TIFFReadRGBAImageOriented(picture->tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1) return false;
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t* in = raster.data() + static_cast<size_t>(row) * width;
    uint8_t* out = rgb + static_cast<size_t>(row) * rowBytes;
    for (uint32_t col = 0; col < width; ++col) {
      out[3 * col] = static_cast<uint8_t>(TIFFGetR(in[col]));
      out[3 * col + 1] = static_cast<uint8_t>(TIFFGetG(in[col]));
      out[3 * col + 2] = static_cast<uint8_t>(TIFFGetB(in[col]));
    }
  }
  return true;
}

constexpr TiffEntries kEntries{kEntriesVersion, &open, &readRgb, &close};

}  // namespace

}  // namespace engine::tiff_module

extern "C" __attribute__((visibility("default"))) const engine::tiff_module::TiffEntries* zorezaTiffEntries() {
  return &engine::tiff_module::kEntries;
}
