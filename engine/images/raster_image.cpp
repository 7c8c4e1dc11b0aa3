/*
 * Creates raster pictures and moves their rows between packed storage and one byte per sample. A
 * new picture passes the size limits first; its rows are then filled unpacked, raw, from PackBits
 * or from a decoded PNG or JPEG. To show it, a caller builds a grey table and picks a fetcher by
 * colour model, which turns a row and column into red, green and blue. Scan buffers and the list
 * of unused palettes are static state shared by all callers and not locked, so data in a scan
 * buffer lasts only until the next user writes there.
 */
#include "engine/images/raster_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_codecs.h"
#include "engine/images/packbits.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool supportedWidth(int32_t bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24;
}

void reportUnsupportedWidth() { std::fputs("!Unsupported data width\n\n", stderr); }

// Bits per sample the unpacked row operations use: model 5 as 2 (4 bits),
// 6 as 3 (8 bits); else the picture's bits per pixel.
int32_t rowSampleBits(const ImagePixels& image) { return image.bitsPerPixel; }

// Tests the bytes really held, not just the height, because a picture made from a header alone
// starts without rows. Callers need this test before rowAt, which checks nothing.
bool rowInBuffer(const ImagePixels& image, int32_t r) {
  if (r < 0 || r >= image.height || image.bytesPerRow <= 0) return false;
  return image.pixels.size() >= static_cast<size_t>(image.bytesPerRow) * (static_cast<size_t>(r) + 1);
}

uint8_t* rowAt(ImagePixels& image, int32_t r) {
  return image.pixels.data() + static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(r);
}
const uint8_t* rowAt(const ImagePixels& image, int32_t r) {
  return image.pixels.data() + static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(r);
}

// Palettes waiting for reuse. recyclePalette adds to the list, takePalette removes from it by
// entry count, and freePaletteList empties it.
struct PaletteList {
  std::vector<std::shared_ptr<ImagePalette>> free;
};
PaletteList& paletteList() {
  static PaletteList list;
  return list;
}

// Gives the buffers as they are, possibly empty, so that freeScanBuffers need not allocate them
// first.
std::array<std::vector<uint8_t>, kScanBufferCount>& scanBuffers() {
  static std::array<std::vector<uint8_t>, kScanBufferCount> buffers;
  return buffers;
}

}  // namespace

// A non-zero high byte names the model directly, so (5 << 8) | 4 gives 5. Otherwise the bit count
// picks a grey model, such as 3 for 8 bits, or model 4 for the remaining counts.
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

// Rounds up to whole bytes: 10 pixels of 1 bit take 2. The product is formed in 64 bits so that a
// large width cannot overflow it.
int32_t imageBytesPerRow(int32_t width, int32_t bitsPerPixel) {
  return static_cast<int32_t>((static_cast<int64_t>(bitsPerPixel) * width + 7) / 8);
}

// Counts padding samples too: 3 pixels of 4 bits lie in 2 bytes and unpack to 4 samples, so a
// buffer of just the width would be too short.
int64_t unpackedRowBytes(int32_t bitsPerPixel, int32_t bytesPerRow) {
  const int64_t n = bytesPerRow;
  if (bitsPerPixel > 0 && bitsPerPixel < 8) return n * (8 / bitsPerPixel);
  return n;
}

// The scan buffer limit matters as much as the memory limit, since the row functions write
// unpacked rows without being told the buffer's length.
bool imageSizeUsable(int32_t width, int32_t height, int32_t bits) {
  if (width <= 0 || height <= 0 || width > kMaxDecodedSide || height > kMaxDecodedSide || bits <= 0 ||
      bits > 32)
    return false;
  const int32_t bytesPerRow = imageBytesPerRow(width, bits);
  return unpackedRowBytes(bits, bytesPerRow) <= kScanBufferBytes &&
         static_cast<int64_t>(bytesPerRow) * height <= kMaxImageBytes;
}

// Leaves the pixel vector empty, so rows can be added later by storeImageRow or completeImageRows.
// pixelsValid is left to the code that supplies the picture.
ImageItem* newRasterImageHeader(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                                int32_t photometric) {
  const int32_t bits = depthWord & 0xFF;
  if (!imageSizeUsable(width, height, bits)) return nullptr;
  auto pixels = std::make_shared<ImagePixels>();
  pixels->width = width;
  pixels->height = height;
  pixels->bitsPerPixel = static_cast<int16_t>(bits);
  pixels->colourModel = colourModelOfDepth(depthWord);
  pixels->photometric = static_cast<int16_t>(photometric);
  pixels->resolution = resolution;
  pixels->bytesPerRow = imageBytesPerRow(width, bits);
  ImageItem* item = newItemOf<ImageItem>();
  item->depth = static_cast<int16_t>(depthWord);
  item->columns = width;
  item->rows = height;
  item->resolutionX = resolution;
  item->resolutionY = resolution;
  item->placement = identityTransform();
  item->typeCode = 14;
  item->pixels = std::move(pixels);
  // Needs the columns, rows, resolution and placement set above.
  computeImageCorners(*item);
  return item;
}

ImageItem* newRasterImage(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                          int32_t photometric) {
  ImageItem* item = newRasterImageHeader(width, height, depthWord, resolution, photometric);
  if (item) completeImageRows(*item->pixels);
  return item;
}

bool allocImagePixels(ImagePixels& image, int64_t byteCount) {
  // Old pixels are dropped even when the new size is refused, so a failed call leaves no rows
  // behind.
  image.pixels.clear();
  if (byteCount < 0 || byteCount > kMaxImageBytes) {
    image.pixels.shrink_to_fit();
    return false;
  }
  image.pixels.assign(static_cast<size_t>(byteCount), 0);
  return true;
}

ImageItem* copyRasterImageHeader(int32_t depthWord, const ImageItem& source) {
  const ImagePixels* from = source.pixels.get();
  if (!from) return nullptr;
  ImageItem* image =
      newRasterImage(from->width, from->height, depthWord, source.resolutionX, from->photometric);
  if (!image) return nullptr;
  copyImagePlacement(*image, source);
  // Overrides the model that depthWord implied. A caller asking for another depth must set a
  // fitting model afterwards, as thresholdImage does; the palette is not carried over.
  image->pixels->colourModel = from->colourModel;
  return image;
}

// The corners are copied rather than computed, so a picture with fewer pixels still covers the
// source's area.
void copyImagePlacement(ImageItem& image, const ImageItem& source) {
  image.number = source.number;
  image.typeCode = source.typeCode;
  image.placement = source.placement;
  image.cornerSwitch = source.cornerSwitch;
  image.corners = source.corners;
  image.toneFactor = source.toneFactor;
  image.sourceSize = source.sourceSize;
  image.sourceWindow = source.sourceWindow;
  image.name = copyString(source.name);
}

ImageItem* rgbImageFromDibRows(int32_t width, int32_t height, const uint8_t* rows) {
  if (!rows) return nullptr;
  ImageItem* image = newRasterImage(width, height, 24, 100, 2);
  if (!image) return nullptr;
  // Rows are padded to four bytes: width 5 has 15 bytes of colour in a stride of 16. Row order and
  // byte order are taken as given, without the flip that imageFromDibPixels makes.
  const size_t stride = static_cast<size_t>((static_cast<int64_t>(width) * 24 + 31) / 32 * 4);
  for (int32_t r = 0; r < height; ++r)
    writeImageRowRaw(*image->pixels, r, rows + stride * static_cast<size_t>(r), 3 * static_cast<size_t>(width));
  return image;
}

// Restores a buffer only when its size is wrong, so contents otherwise carry over from earlier
// users. Code that depends on zeros has to clear the buffer itself.
std::array<std::vector<uint8_t>, kScanBufferCount>& getImageScanBuffers() {
  auto& buffers = scanBuffers();
  for (auto& b : buffers)
    if (b.size() != static_cast<size_t>(kScanBufferBytes)) b.assign(kScanBufferBytes, 0);
  return buffers;
}

void freeScanBuffers() {
  // Swapping with an empty vector releases the memory, which clear() need not do.
  for (auto& b : scanBuffers()) std::vector<uint8_t>().swap(b);
}

// n counts packed bytes, not pixels, so out needs n * 8 / bits bytes for widths below 8.
bool unpackPixelRow(int32_t bits, size_t n, const uint8_t* in, uint8_t* out) {
  if (!supportedWidth(bits)) return reportUnsupportedWidth(), false;
  if (bits >= 8) {
    std::memcpy(out, in, n);
    return true;
  }
  // The leftmost pixel sits in the highest bits: at 2 bits, 0xB4 unpacks to 2, 3, 1, 0.
  const int perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < perByte; ++k)
      out[i * perByte + k] = static_cast<uint8_t>((in[i] >> (8 - bits * (k + 1))) & mask);
  return true;
}

// The reverse of unpackPixelRow, with n again counting packed bytes. Each sample is masked so that
// it cannot spill into its neighbours: at 4 bits, 1 and 2 give 0x12, and a sample of 17 is stored
// as 1.
bool packPixelRow(int32_t bits, size_t n, const uint8_t* in, uint8_t* out) {
  if (!supportedWidth(bits)) return reportUnsupportedWidth(), false;
  if (bits >= 8) {
    std::memcpy(out, in, n);
    return true;
  }
  const int perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (size_t i = 0; i < n; ++i) {
    unsigned b = 0;
    for (int k = 0; k < perByte; ++k) b |= (in[i * perByte + k] & mask) << (8 - bits * (k + 1));
    out[i] = static_cast<uint8_t>(b);
  }
  return true;
}

bool readImageRowUnpacked(const ImagePixels& image, int32_t r, uint8_t* out) {
  if (!supportedWidth(rowSampleBits(image))) return reportUnsupportedWidth(), false;
  // A missing row returns false without a message and leaves out untouched, so a caller that
  // ignores the result works on the previous row.
  if (!rowInBuffer(image, r)) return false;
  return unpackPixelRow(rowSampleBits(image), static_cast<size_t>(image.bytesPerRow), rowAt(image, r), out);
}

bool writeImageRowUnpacked(ImagePixels& image, int32_t r, const uint8_t* in) {
  if (!supportedWidth(rowSampleBits(image))) return reportUnsupportedWidth(), false;
  if (!rowInBuffer(image, r)) return false;
  return packPixelRow(rowSampleBits(image), static_cast<size_t>(image.bytesPerRow), in, rowAt(image, r));
}

bool writeImageRowRaw(ImagePixels& image, int32_t r, const uint8_t* in, size_t n) {
  if (!rowInBuffer(image, r)) return false;
  // Cuts off bytes beyond the row; a shorter input leaves the rest of the row as it was.
  std::memcpy(rowAt(image, r), in, std::min(n, static_cast<size_t>(image.bytesPerRow)));
  return true;
}

bool readImageRowRaw(const ImagePixels& image, int32_t r, uint8_t* out) {
  if (!rowInBuffer(image, r)) return false;
  std::memcpy(out, rowAt(image, r), static_cast<size_t>(image.bytesPerRow));
  return true;
}

bool writeImageRowPackBits(ImagePixels& image, int32_t r, const uint8_t* in, size_t inCount) {
  if (!rowInBuffer(image, r)) return false;
  const size_t rowBytes = static_cast<size_t>(image.bytesPerRow);
  uint8_t* dst = rowAt(image, r);
  // Rows of colour model 4 arrive uncompressed and are copied directly.
  if (image.colourModel == 4) {
    std::memcpy(dst, in, std::min(inCount, rowBytes));
    return true;
  }
  // Decoded into a scan buffer: at most width bytes, then bytesPerRow stored.
  auto& buffer = getImageScanBuffers()[1];
  // Bytes the packed data do not supply come out as 0 instead of remains from the buffer's last
  // user.
  std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(rowBytes), 0);
  const size_t limit = std::min(static_cast<size_t>(image.width), buffer.size());
  decodePackBitsRow(in, inCount, limit, rowBytes, buffer.data());
  std::memcpy(dst, buffer.data(), rowBytes);
  return true;
}

bool storeImageRow(ImagePixels& image, int32_t row, const uint8_t* bytes, size_t count) {
  if (row < 0 || row >= image.height || image.bytesPerRow <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(image.bytesPerRow);
  // Grows the storage just far enough for this row: row 2 of 10-byte rows needs 30 bytes. Rows may
  // thus come in any order, and skipped ones read as 0. Unlike writeImageRowPackBits, a short row
  // keeps the old bytes at its end.
  const size_t reach = rowBytes * (static_cast<size_t>(row) + 1);
  if (image.pixels.size() < reach) image.pixels.resize(reach, 0);
  uint8_t* dst = rowAt(image, row);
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
  // Only adds zero bytes, so rows already stored stay as they are.
  if (image.pixels.size() < full) image.pixels.resize(full, 0);
}

GreyTable buildGreyTable(const ImageItem& image) {
  GreyTable table{};
  const uint16_t model = image.pixels ? image.pixels->colourModel : 3;
  const bool inverted = image.pixels && image.pixels->photometric == 0;
  int n = 256;
  double step = 1.0;
  // The step spreads the samples over 0 to 255, for example 255 / 3 = 85 for four levels.
  if (model == 0) n = 2, step = 255.0;
  else if (model == 1) n = 4, step = 85.0;
  else if (model == 2) n = 16, step = 17.0;
  step *= image.toneFactor;
  for (int j = 0; j < n; ++j) {
    // With tone factor 1, sample 7 of 16 levels becomes 7 * 17 = 119, or 8 * 17 = 136 when
    // photometric 0 reverses the scale. Larger tone factors are cut off at 255.
    const double level = (inverted ? n - j - 1 : j) * step;
    table[static_cast<size_t>(j)] = level > 255.0 ? 255 : static_cast<uint8_t>(std::floor(level + 0.5));
  }
  return table;
}

namespace {

// The byte holding (row, column) at bits per sample `bits`; null outside.
const uint8_t* pixelByte(const ImagePixels& p, int32_t row, int32_t column, int32_t bytesPerPixel,
                         int32_t samplesPerByte) {
  if (row < 0 || row >= p.height || column < 0 || column >= p.width) return nullptr;
  // Whole bytes before the pixel: column 5 at two samples per byte lies in byte 2 of its row. The
  // end is tested against the stored size because rows may be missing.
  const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(p.bytesPerRow) +
                        static_cast<size_t>(column) * bytesPerPixel / samplesPerByte;
  if (offset + static_cast<size_t>(bytesPerPixel) > p.pixels.size()) return nullptr;
  return p.pixels.data() + offset;
}

void grey(uint8_t value, uint8_t* rgb) { rgb[0] = rgb[1] = rgb[2] = value; }

void fromPalette(const ImagePixels& p, unsigned index, uint8_t* rgb) {
  // A missing palette or an index beyond its end shows black.
  if (!p.palette || index >= p.palette->entries.size()) return grey(0, rgb);
  const auto& e = p.palette->entries[index];
  rgb[0] = static_cast<uint8_t>(e[0] >> 8);
  rgb[1] = static_cast<uint8_t>(e[1] >> 8);
  rgb[2] = static_cast<uint8_t>(e[2] >> 8);
}

template <int Bits>
int sampleAt(const ImagePixels& p, int32_t row, int32_t column) {
  constexpr int perByte = 8 / Bits;
  const uint8_t* b = pixelByte(p, row, column, 1, perByte);
  // -1 marks a pixel outside the picture, since 0 is a valid sample.
  if (!b) return -1;
  // At 2 bits, column 5 is the second sample of its byte, so the shift is 8 - 2 * 2 = 4.
  const int shift = 8 - Bits * (column % perByte + 1);
  return (*b >> shift) & ((1 << Bits) - 1);
}

template <int Bits>
void fetchGrey(const ImagePixels& p, const GreyTable& t, int32_t row, int32_t column, uint8_t* rgb) {
  const int s = sampleAt<Bits>(p, row, column);
  grey(s < 0 ? 0 : t[static_cast<size_t>(s)], rgb);
}

void fetchRgb(const ImagePixels& p, const GreyTable& t, int32_t row, int32_t column, uint8_t* rgb) {
  const uint8_t* b = pixelByte(p, row, column, 3, 1);
  if (!b) return grey(0, rgb);
  // Each channel passes through the grey table, so tone factor and reversal affect colour pictures
  // too.
  for (int i = 0; i < 3; ++i) rgb[i] = t[b[i]];
}

// The table is accepted only to match the other fetchers' signature; tone factor and photometric
// have no effect on palette pictures.
template <int Bits>
void fetchPalette(const ImagePixels& p, const GreyTable&, int32_t row, int32_t column, uint8_t* rgb) {
  const int s = sampleAt<Bits>(p, row, column);
  if (s < 0) return grey(0, rgb);
  fromPalette(p, static_cast<unsigned>(s), rgb);
}

}  // namespace

// The colour model alone decides how many bits are read, so it must agree with the way the rows
// were packed. An unknown model gives null, which the caller has to test.
PixelFetcher getPixelFetcher(const ImagePixels& image) {
  switch (image.colourModel) {
    case 0: return fetchGrey<1>;
    case 1: return fetchGrey<2>;
    case 2: return fetchGrey<4>;
    case 3: return fetchGrey<8>;
    case 4: return fetchRgb;
    case 5: return fetchPalette<4>;
    case 6: return fetchPalette<8>;
    default: return nullptr;
  }
}

// A reused palette still holds its former colours, so the caller must set the entries. Without a
// match a new one is made, and a negative count gives it no entries.
std::shared_ptr<ImagePalette> takePalette(int32_t count) {
  auto& list = paletteList().free;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->count() == count) {
      auto palette = std::move(*it);
      list.erase(it);
      return palette;
    }
  }
  auto palette = std::make_shared<ImagePalette>();
  palette->entries.resize(static_cast<size_t>(std::max(count, 0)));
  return palette;
}

// Takes the caller's pointer in either case, but lists the palette only when no one else holds it.
// Otherwise a later takePalette could hand out, and its caller recolour, a palette another picture
// still uses.
void recyclePalette(std::shared_ptr<ImagePalette>&& palette) {
  auto held = std::move(palette);
  if (held && held.use_count() == 1) paletteList().free.push_back(std::move(held));
}

void freePaletteList() { paletteList().free.clear(); }
size_t freePaletteCount() { return paletteList().free.size(); }

void freeImageData(ImagePixels& image) {
  // Has to precede the reset, which would drop the palette instead of keeping it for reuse.
  if (image.colourModel == 5 || image.colourModel == 6) recyclePalette(std::move(image.palette));
  image.palette.reset();
  std::vector<uint8_t>().swap(image.storedData);
  std::vector<uint8_t>().swap(image.pixels);
  image.storedSize = 0;
  image.pixelsValid = false;
}

void decodeStoredImage(ImagePixels& image, platform::StatusWord& status) {
  const auto& data = image.storedData;
  DecodedPicture pic;
  const bool isPng = data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' &&
                     data[3] == 'G';
  // Data without the PNG signature is tried as JPEG.
  const bool ok = isPng ? decodePngBytes(data.data(), data.size(), pic, status)
                        : decodeJpegBytes(data.data(), data.size(), pic, status);
  if (!ok) return;
  // A width set beforehand makes the expected size binding: a mismatch sets the status and leaves
  // the image unchanged. With width 0 the decoded size is accepted.
  if (image.width > 0 && (pic.width != image.width || pic.height != image.height)) {
    status.set(isPng ? ::status::PNGERR : ::status::JPGERR);
    return;
  }
  image.width = pic.width;
  image.height = pic.height;
  image.photometric = pic.photometric;
  adoptDecodedPixels(pic, image);
}

void adoptDecodedPixels(DecodedPicture& pic, ImagePixels& image) {
  image.bitsPerPixel = pic.bitsPerPixel;
  image.colourModel = pic.colourModel;
  image.bytesPerRow = pic.bytesPerRow;
  // The pixels are moved, so pic cannot be used as a picture afterwards.
  image.pixels = std::move(pic.pixels);
  if (!pic.palette.empty()) {
    image.palette = takePalette(static_cast<int32_t>(pic.palette.size()));
    image.palette->entries = std::move(pic.palette);
  }
  image.pixelsValid = true;
}

void computeImageCorners(ImageItem& image) {
  const float xres = image.resolutionX > 0 ? static_cast<float>(image.resolutionX) : 100.0f;
  const float yres = image.resolutionY > 0 ? static_cast<float>(image.resolutionY) : 100.0f;
  const float w = 25.4f / xres * static_cast<float>(image.columns);
  const float h = 25.4f / yres * static_cast<float>(image.rows);
  // With y pointing up, the order is lower left, lower right, upper left, upper right, and the
  // upper left corner is the local origin. 300 columns at resolution 100 give w = 76.2 mm.
  const Point2D local[4] = {{0.0f, -h}, {w, -h}, {0.0f, 0.0f}, {w, 0.0f}};
  for (int i = 0; i < 4; ++i) transformPoint(local[i], image.placement, image.corners[i]);
}

}  // namespace engine
