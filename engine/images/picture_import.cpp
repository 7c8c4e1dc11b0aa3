/*
 * Turns a picture file into a placed image item, choosing the path by the file's name. PNG and
 * JPEG files go to the codec reader. Bitmap files are read whole, checked by dibToPixels, which
 * yields a view into those bytes, and then converted row by row by imageFromDibPixels into a new
 * image that is placed and registered. The file's bytes must therefore stay alive until the
 * conversion ends. Failures travel back as import result codes, with the item pointer left null.
 */
#include "engine/images/picture_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/base/item.h"
#include "engine/images/dib_routines.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "pal/file_api.h"
#include "platform/cloud_docs.h"

namespace engine {

namespace {

uint32_t le32(const uint8_t* p) { return dibField32(p); }
uint16_t le16(const uint8_t* p) { return dibField16(p); }

bool isInfoHeader(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Rounds a row up to whole bytes and then to a multiple of four: 3 pixels of 24 bits need 9 bytes
// and take 12.
int32_t alignedRowBytes(int64_t width, int64_t bits) {
  return static_cast<int32_t>(((width * bits + 7) / 8 + 3) / 4 * 4);
}

struct DibHeader {
  uint32_t size = 0;
  int64_t width = 0, height = 0;
  int32_t bits = 0;
  uint32_t compression = 0, imageSize = 0, coloursUsed = 0;
};

// The header fields; 0 or the import result of an unusable header.
int readDibHeader(const uint8_t* dib, size_t size, DibHeader& h) {
  if (size < 4) return kImportBadHeader;
  h.size = le32(dib);
  // The 12-byte header has 16-bit sizes and no compression, image size or colour count, so those
  // fields keep their zeros.
  if (h.size == 12) {
    if (size < 12) return kImportBadHeader;
    h.width = le16(dib + 4);
    h.height = le16(dib + 6);
    h.bits = le16(dib + 10);
    return 0;
  }
  if (!isInfoHeader(h.size) || size < h.size) return kImportBadHeader;
  // The cast through a signed 32-bit value makes a negative size visible, so that the test below
  // can refuse it; a negative height marks a bitmap stored top row first.
  h.width = static_cast<int32_t>(le32(dib + 4));
  h.height = static_cast<int32_t>(le32(dib + 8));
  h.bits = le16(dib + 14);
  h.compression = le32(dib + 16);
  h.imageSize = le32(dib + 20);
  h.coloursUsed = le32(dib + 32);
  if (h.width < 0 || h.height < 0) return kImportBadHeader;
  // 0 is plain rows and 3 is plain rows described by bit masks; the other values are refused as
  // compressed.
  if (h.compression != 0 && h.compression != 3) return kImportCompressed;
  return 0;
}

int64_t defaultPaletteCount(int32_t bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

}  // namespace

int imageFileKind(const std::string& name) {
  std::string upper = name.substr(0, std::min<size_t>(name.size(), 4095));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto has = [&upper](const char* text) { return upper.find(text) != std::string::npos; };
  // The text may stand anywhere in the name, so the order of the tests matters: "scan.tif.bmp"
  // counts as TIFF.
  if (has(".TIF")) return kPictureTiff;
  if (has(".PNG")) return kPicturePng;
  // ".JPG" is not contained in ".JPEG": both name a JPEG.
  if (has(".JPG") || has(".JPEG")) return kPictureJpeg;
  if (has(".PDF") || has(".AI")) return kPictureVector;
  if (has(".BMP")) return kPictureBmp;
  if (has(".DIB")) return kPictureDib;
  return kPictureOther;
}

bool readBmpFile(const std::string& path, std::vector<uint8_t>& dib) {
  dib.clear();
  pal::HANDLE file = pal::CreateFile(path, pal::GENERIC_READ, pal::FILE_SHARE_READ, pal::OPEN_EXISTING, 0);
  if (file == pal::INVALID_HANDLE_VALUE) return false;
  const bool read = readBmpFile(file, dib);
  pal::CloseHandle(file);
  // The block keeps the file header's 14 bytes of room at its end; the
  // bitmap is measured against what the file held.
  if (read) dib.resize(dib.size() - 14);
  return read;
}

// On success out.rows points into dib, so the caller has to keep those bytes until the rows have
// been converted. A return of 0 means usable here, unlike the import results, where success is 1.
int dibToPixels(const uint8_t* dib, size_t size, DibPicture& out) {
  out = DibPicture{};
  if (!dib || size == 0) return kImportNoBitmap;
  DibHeader h;
  if (const int error = readDibHeader(dib, size, h)) return error;
  if (h.width == 0 || h.height == 0) return kImportBadHeader;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
    return kImportBadHeader;
  const bool core = h.size == 12;
  // Colour table entries are blue, green, red in the 12-byte form and carry a fourth, unused byte
  // in the others.
  const int64_t entryBytes = core ? 3 : 4;
  int64_t count = core ? defaultPaletteCount(h.bits) : (h.coloursUsed ? h.coloursUsed : defaultPaletteCount(h.bits));
  // A colour table of 16 bits and more is no palette; one that leaves the data is an unusable header.
  if (h.bits >= 16) count = core ? 0 : h.coloursUsed;
  const int64_t tableStart = h.size;
  if (count < 0 || tableStart + count * entryBytes > static_cast<int64_t>(size)) return kImportBadHeader;
  if (h.bits < 16) {
    // A table longer than the depth can index keeps only the entries it can.
    const int64_t kept = std::min<int64_t>(count, int64_t{1} << h.bits);
    out.palette.resize(static_cast<size_t>(kept));
    for (int64_t i = 0; i < kept; ++i) {
      const uint8_t* e = dib + tableStart + i * entryBytes;  // blue, green, red
      out.palette[static_cast<size_t>(i)] = {static_cast<uint16_t>(e[2] << 8), static_cast<uint16_t>(e[1] << 8),
                                             static_cast<uint16_t>(e[0] << 8)};
    }
  }
  // Counts the whole table, including entries not kept in the palette, because the rows lie behind
  // all of them.
  int64_t rowsStart = tableStart + count * entryBytes;
  // 16- and 32-bit rows of a 40-byte header with bit fields follow its three colour masks.
  if (h.size == 40 && h.compression == 3 && (h.bits == 16 || h.bits == 32)) rowsStart += 12;
  int64_t rowBytes = 0;
  if (!core && h.imageSize != 0) rowBytes = h.imageSize / h.height;
  // The stride follows from the stated image size unless that is missing or below half a byte per
  // pixel. A 1-bit bitmap of 64 x 64 states 512 bytes, less than 2048, so its stride is computed
  // as 8. An 8-bit one of 10 x 2 stating 24 bytes keeps 24 / 2 = 12.
  if (rowBytes == 0 || (!core && h.imageSize < h.width * h.height / 2)) rowBytes = alignedRowBytes(h.width, h.bits);
  const int64_t needed = (h.width * h.bits + 7) / 8;
  // The stride is tested as well as the total: with too short a stride, converting the last row
  // would read past the data even though the total fits.
  if (rowBytes < needed || rowsStart + rowBytes * h.height > static_cast<int64_t>(size)) return kImportNoBitmap;
  out.width = static_cast<int32_t>(h.width);
  out.height = static_cast<int32_t>(h.height);
  out.bitCount = h.bits;
  out.rowBytes = static_cast<int32_t>(rowBytes);
  out.rows = dib + rowsStart;
  return 0;
}

namespace {

// True when the first of exactly two colours is the darker one, judged by the sum of its three
// high bytes. A palette of another length gives false.
bool darkFirst(const std::vector<std::array<uint16_t, 3>>& palette) {
  if (palette.size() != 2) return false;
  auto sum = [](const std::array<uint16_t, 3>& e) { return (e[0] >> 8) + (e[1] >> 8) + (e[2] >> 8); };
  return sum(palette[0]) < sum(palette[1]);
}

// One stored row (bottom-up order already resolved) into image row r.
void convertDibRow(const DibPicture& dib, const uint8_t* in, ImagePixels& p, int32_t r, bool invert,
                   uint8_t* scratch) {
  const int32_t w = dib.width;
  switch (dib.bitCount) {
    case 8:
      if (p.colourModel == 5) {
        // Indices as 4-bit samples; the row is padded in the scratch buffer,
        // never read beyond the stored row.
        std::memset(scratch, 0, static_cast<size_t>(2 * p.bytesPerRow));
        std::memcpy(scratch, in, static_cast<size_t>(w));
        writeImageRowUnpacked(p, r, scratch);
        return;
      }
      writeImageRowRaw(p, r, in, static_cast<size_t>(w));
      return;
    case 1:
      writeImageRowRaw(p, r, in, static_cast<size_t>(p.bytesPerRow));
      if (invert) {
        uint8_t* row = p.pixels.data() + static_cast<size_t>(r) * p.bytesPerRow;
        // Flips the image's own copy, leaving the DIB bytes as they were. Padding bits flip too,
        // but the pixel fetchers refuse columns beyond the width.
        for (int32_t i = 0; i < p.bytesPerRow; ++i) row[i] = static_cast<uint8_t>(~row[i]);
      }
      return;
    case 4: writeImageRowRaw(p, r, in, static_cast<size_t>(p.bytesPerRow)); return;
    default: break;
  }
  for (int32_t x = 0; x < w; ++x) {
    uint8_t* rgb = scratch + 3 * x;
    if (dib.bitCount == 16) {
      const unsigned word = le16(in + 2 * x);
      rgb[0] = static_cast<uint8_t>((word >> 8) & 0xF8);
      rgb[1] = static_cast<uint8_t>(((word >> 5) & 0x3F) << 2);
      rgb[2] = static_cast<uint8_t>((word & 0x1F) << 3);
    } else {
      // Stored bytes run blue, green, red; the fourth byte of a 32-bit pixel is skipped.
      const int step = dib.bitCount / 8;
      rgb[0] = in[step * x + 2];
      rgb[1] = in[step * x + 1];
      rgb[2] = in[step * x];
    }
  }
  writeImageRowRaw(p, r, scratch, 3 * static_cast<size_t>(w));
}

// Colour model and bits of the image a bitmap becomes.
void modelOfDib(const DibPicture& dib, uint16_t& model, int32_t& bits) {
  const size_t count = dib.palette.size();
  bits = dib.bitCount < 16 ? dib.bitCount : 24;
  // The order of the cases matters. 1-bit bitmaps become two grey levels without a palette,
  // whatever colours they had. An 8-bit bitmap with exactly 16 colours is narrowed to 4-bit
  // indices, and other 8-bit ones with a palette keep 8.
  if (dib.bitCount == 1) model = 0;
  else if (bits == 24 || count == 0 || count > 256) model = 4, bits = 24;
  else if (dib.bitCount == 4 || count == 16) model = 5, bits = 4;
  else model = 6;
}

}  // namespace

ImageItem* imageFromDibPixels(const DibPicture& dib, float pixelSize, float x, float y, float xFactor,
                              float yFactor, const std::string& name, float widthMm, float heightMm) {
  if (!dib.rows || dib.width <= 0 || dib.height <= 0) return nullptr;
  const bool physical = widthMm > 0.0f && heightMm > 0.0f;
  int32_t resolution = 100;
  // Pixels per inch averaged over both axes: 300 x 200 pixels on 76.2 x 50.8 mm give 500 / (3 + 2)
  // = 100.
  if (physical)
    resolution = static_cast<int32_t>(std::lround((dib.width + std::abs(dib.height)) /
                                                  (widthMm / 25.4 + heightMm / 25.4)));
  uint16_t model = 0;
  int32_t bits = 0;
  modelOfDib(dib, model, bits);
  ImageItem* image = newRasterImage(dib.width, dib.height, (model << 8) | bits, std::max(resolution, 1), 2);
  if (!image) return nullptr;
  ImagePixels& p = *image->pixels;
  if (model == 5 || model == 6) {
    p.palette = takePalette(static_cast<int32_t>(dib.palette.size()));
    p.palette->entries = dib.palette;
  }
  // Colour model 0 with photometric 2 shows sample 0 as black. When the first colour is not the
  // darker one, the bits are flipped to match, so a stored 0xF0 becomes 0x0F.
  const bool invert = dib.bitCount == 1 && !darkFirst(dib.palette);
  // newRasterImage has refused pictures whose unpacked row exceeds a scan buffer, so a converted
  // row fits here.
  auto& scratch = getImageScanBuffers()[2];
  for (int32_t r = 0; r < dib.height; ++r) {
    // Stored rows run bottom up: of 3 rows, image row 0 takes stored row 2.
    const uint8_t* in = dib.rows + static_cast<size_t>(dib.height - 1 - r) * static_cast<size_t>(dib.rowBytes);
    convertDibRow(dib, in, p, r, invert, scratch.data());
  }
  Transform2D& t = image->placement;
  t = identityTransform();
  if (physical) {
    t.ox = x, t.oy = y;
    setImageCornersBySize(*image, widthMm, heightMm);
    image->cornerSwitch = 1;
  } else {
    // Scale relative to the picture's natural size: at resolution 100 a pixel measures 0.254 mm,
    // so a pixelSize of 0.254 gives k = 1 and 0.508 gives 2.
    const float k = static_cast<float>(resolution) * pixelSize / 25.4f;
    t.a = k * xFactor, t.d = k * yFactor, t.ox = x, t.oy = y;
    resetImageCorners(*image);
  }
  setImageAttributes(*image, 0, name, 0.0f, 0.0f);
  p.pixelsValid = true;
  // Comes last, so the item enters the registry with its rows, corners and attributes already set.
  registerImage(true, *image);
  return image;
}

namespace {

int importBitmap(const std::string& name, float x, float y, float pixelSize, ImageItem*& out) {
  std::string path = name;
  std::unique_ptr<platform::CINetDocContext> context;
  // The context supplies the local path and stays open until the file has been read and converted.
  // If none can be opened, the name itself is tried as a path.
  if (platform::IsRepoDocument(name)) {
    platform::StatusWord status;
    context = platform::OpenRepoDocContext(name, false, status, false);
    if (context) path = context->GetLocalPath();
  }
  std::vector<uint8_t> dib;
  int result = kImportUnreadable;
  if (readBmpFile(path, dib)) {
    DibPicture picture;
    result = dibToPixels(dib.data(), dib.size(), picture);
    // Translates the decoder's 0 into the import result for success; its error codes pass through
    // unchanged.
    if (result == 0) {
      out = imageFromDibPixels(picture, pixelSize, x, y, 1.0f, 1.0f, "", 0.0f, 0.0f);
      result = out ? kImportPlaced : kImportUnreadable;
    }
  }
  if (context) {
    platform::StatusWord ignored;
    (void)context->Close(ignored);
  }
  return result;
}

int importCodedPicture(const std::string& name, float x, float y, ImageItem*& out) {
  out = readImageFile(name);
  if (!out) return kImportUnreadable;
  out->placement.ox = x;
  out->placement.oy = y;
  placeImageCornersByResolution(false, *out);
  return kImportPlaced;
}

}  // namespace

int imageItemFromPictureFile(const std::string& name, float x, float y, float pixelSize, ImageItem*& out) {
  out = nullptr;
  switch (imageFileKind(name)) {
    // pixelSize is not used for these two kinds.
    case kPicturePng:
    case kPictureJpeg: return importCodedPicture(name, x, y, out);
    case kPictureTiff:  // no TIFF reader: never placed
    case kPictureVector: return kImportUnreadable;
    case kPictureBmp:
    case kPictureDib: return importBitmap(name, x, y, pixelSize, out);
    default: return kImportNotPicture;
  }
}

}  // namespace engine
