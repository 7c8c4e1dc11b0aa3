#pragma once
// The pixel data of an image item: size, colour model, rows of packed
// samples, the palette of palette images and the compressed JPEG or PNG
// bytes the image keeps. Image items that show equal pictures share one
// record (ImageItem::pixels).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/status_word.h"

namespace engine {

struct ImageItem;

// Longest row the row operations unpack (the size of a scan buffer).
inline constexpr int32_t kScanBufferBytes = 54000;
inline constexpr int kScanBufferCount = 5;

struct ImagePalette {
  std::vector<std::array<uint16_t, 3>> entries;  // red, green, blue; 8-bit value in the high byte
};

struct ImagePixels {
  int32_t width = 0;
  int32_t height = 0;
  int16_t bitsPerPixel = 0;
  uint16_t colourModel = 0;  // 0..3 grey, 4 RGB, 5 and 6 palette
  int16_t encoding = 0;      // photometric: 0 sample 0 shows white; 2 after reading complemented rows
  int32_t resolution = 100;
  int32_t bytesPerRow = 0;
  // height rows of bytesPerRow bytes, row 0 at the top. An image whose rows
  // are being read holds only the rows stored so far (storeImageRow grows
  // the buffer); completeImageRows gives it the rest as zero rows.
  std::vector<uint8_t> pixels;
  std::shared_ptr<ImagePalette> palette;
  // How the picture is stored in a workspace file: 0 and 1 rows, 2 and more
  // compressed data (JPEG or PNG bytes, decoded on demand).
  int16_t storageKind = 0;
  int32_t storedSize = 0;
  std::vector<uint8_t> storedData;
  bool decoded = false;
};

// The colour model a depth word gives: its high byte when not zero, else by
// bits per pixel (1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3, other -> 4).
uint16_t colourModelOfDepth(int32_t depthWord);

// A new image item with zeroed pixels: the depth word's low byte is the bits
// per pixel. Null when the size is unusable (a side not above 0, or more
// than 60000, a row longer than a scan buffer, or more than 256 MiB of pixels).
ImageItem* newRasterImage(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                          int32_t encoding);
// The same image without a pixel buffer yet, for a reader that stores the
// rows one by one or decodes the picture: no memory is taken for pixels
// that are not there.
ImageItem* newRasterImageHeader(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                                int32_t encoding);

// The five scan buffers shared by the image code.
std::array<std::vector<uint8_t>, kScanBufferCount>& getImageScanBuffers();

// Stores one row: colour model 4 rows are raw, the others PackBits-coded
// and unpacked first. A buffer that does not reach the row yet grows to it
// (the rows between stay zero). False (nothing stored) for a row number out
// of range.
bool storeImageRow(ImagePixels& image, int32_t row, const uint8_t* bytes, size_t count);
// Gives an image whose rows ended early its missing rows, zero.
void completeImageRows(ImagePixels& image);
// The bytes of the full pixel buffer: height rows of bytesPerRow.
int64_t fullPixelBytes(const ImagePixels& image);

// A palette of count entries, re-using a released one of the same count.
std::shared_ptr<ImagePalette> obtainPalette(int32_t count);

// Decodes the compressed bytes of an image (JPEG or PNG, told apart by their
// signature) into its pixels. "JPGERR" or "PNGERR" when they do not decode
// into a picture of the image's size and colour model.
void decodeStoredImage(ImagePixels& image, platform::StatusWord& status);

// Makes an image item's pixels available: compressed data not decoded yet
// is decoded now. Data that does not decode leaves the image without pixels
// and its status in the out word.
void loadImagePixels(ImageItem& image, platform::StatusWord& status);
// The four corners of an image from its placement, size and resolution:
// bottom-left, bottom-right, top-left, top-right.
void computeImageCorners(ImageItem& image);

}  // namespace engine
