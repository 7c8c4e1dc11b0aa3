#pragma once
// Picture files into image items: the picture kind of a file name, the
// reading of Windows bitmap files (.BMP, .DIB) from their device-independent
// bitmap form, the building of an image item from bitmap rows, and the
// import of a picture file as a placed image item.
//
// Every bitmap header is checked against the bytes read: nothing beyond them
// is read, and a bitmap whose header, colour table or rows do not fit them
// makes no item.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImageItem;

// Picture kinds by name.
enum PictureKind : int {
  kPictureTiff = 0,
  kPicturePng = 1,
  kPictureJpeg = 2,
  kPictureVector = 3,  // PDF or Illustrator
  kPictureBmp = 4,
  kPictureDib = 5,
  kPictureOther = 6,
};
// Import results.
inline constexpr int kImportPlaced = 1;
inline constexpr int kImportBadHeader = 2;
inline constexpr int kImportUnreadable = 3;
inline constexpr int kImportCompressed = 4;
inline constexpr int kImportNoBitmap = 5;
inline constexpr int kImportNotPicture = 14;

// The kind of a file name: an upper-case copy (at most 4,095 bytes) is tested
// for containing ".TIF", ".PNG", ".JPG" or ".JPEG", ".PDF" or ".AI", ".BMP",
// ".DIB", in this order; the first hit decides.
int imageFileKind(const std::string& name);

// A bitmap's rows as they lie in the DIB: bottom row first.
struct DibPicture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 0;
  int32_t rowBytes = 0;        // stride of the stored rows
  const uint8_t* rows = nullptr;  // into the DIB bytes; height rows of rowBytes
  std::vector<std::array<uint16_t, 3>> palette;  // red, green, blue in the high byte
};

// The bitmap file's DIB: the bytes behind its 14-byte file header, which
// must begin "BM". False when the file cannot be read or is no bitmap file.
[[nodiscard]] bool readBmpFile(const std::string& path, std::vector<uint8_t>& dib);
// Decodes a DIB held in `size` bytes: 0 when usable, else the import result
// (2 unusable header, 4 compressed, 5 no bitmap data). Header kinds: 12
// (core), 40, 52, 56, 108 and 124 (the information header and its longer
// forms, read alike); any other size is unusable.
int dibToPixels(const uint8_t* dib, size_t size, DibPicture& out);
// The image item of a decoded bitmap (resolution 100 or from the physical
// size, photometric 2), placed at (x, y) with pixelSize millimetres a pixel
// (times the axis factors), or by its physical size when one is given;
// attributes set and registered. Null when the picture cannot be held.
ImageItem* imageFromDibPixels(const DibPicture& dib, float pixelSize, float x, float y, float xFactor,
                              float yFactor, const std::string& name, float widthMm, float heightMm);

// A picture file as a placed image item: TIFF and vector kinds are not read
// (3), PNG and JPEG are read and placed at (x, y) by their resolution, BMP
// and DIB files are decoded here (a repository path is read from its local
// copy). The import result; on 1 the item in `out`, owned by the caller.
int imageItemFromPictureFile(const std::string& name, float x, float y, float pixelSize, ImageItem*& out);

}  // namespace engine
