#pragma once
// The picture of an image item (kind 12): its size, colour model, rows of
// packed samples, the palette of palette pictures and the compressed JPEG or
// PNG bytes the picture keeps. The item record itself (placement, corners,
// resolutions, name) is ImageItem (engine/base/item.h); items that show the
// same picture share one ImagePixels through ImageItem::pixels, and while
// the picture stands in the image registry that record is the registry's
// entry (engine/images/image_registry.h).
//
// Colour models: 0..3 grey of 1, 2, 4 and 8 bits; 4 RGB, three bytes a
// pixel; 5 and 6 palette indices of 4 and 8 bits. Samples below 8 bits are
// packed from the most significant bit; bits of a row's last byte beyond its
// last pixel are padding. Row 0 is the top row; rows carry no padding beyond
// (width * bits + 7) / 8 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status_word.h"

namespace engine {

struct ImageItem;

// Longest row the row operations unpack (the size of a scan buffer): a
// picture is usable only when its unpacked row fits.
inline constexpr int32_t kScanBufferBytes = 54000;
inline constexpr int kScanBufferCount = 5;
// Largest width or height of a picture; larger pictures are refused.
inline constexpr int32_t kMaxDecodedSide = 60000;
// Largest pixel buffer of one picture (256 MiB): a file that asks for more
// is refused rather than let a few bytes claim gigabytes.
inline constexpr int64_t kMaxImageBytes = int64_t{256} << 20;

struct ImagePalette {
  std::vector<std::array<uint16_t, 3>> entries;  // red, green, blue; 8-bit value in the high byte
  int32_t count() const { return static_cast<int32_t>(entries.size()); }
};

struct ImagePixels {
  int32_t width = 0;
  int32_t height = 0;
  int16_t bitsPerPixel = 0;
  uint16_t colourModel = 0;
  // 0: sample 0 shows white (values shown inverted); nonzero: 0 shows black.
  int16_t photometric = 0;
  int32_t resolution = 100;
  int32_t bytesPerRow = 0;
  // height rows of bytesPerRow bytes, row 0 at the top. A picture whose rows
  // are being read from a design holds only the rows stored so far
  // (storeImageRow grows the buffer); completeImageRows gives it the rest.
  std::vector<uint8_t> pixels;
  std::shared_ptr<ImagePalette> palette;  // colour models 5 and 6
  // The compressed file image: 0 no kind chosen yet, 2 PNG, 3 JPEG (a design
  // may store other kinds of 2 and more: their bytes are told by signature).
  int16_t storedKind = 0;
  int32_t storedSize = 0;
  std::vector<uint8_t> storedData;
  bool pixelsValid = false;  // pixels holds the decoded picture
  // Registry state (engine/images/image_registry.h).
  bool registered = false;
  int32_t useCount = 0;
  int16_t pinned = 0;       // nonzero: a release never frees the data
  std::string entryName;    // the name of the item that registered the picture
};

// The colour model a pixel format gives: its high byte when not zero, else
// by bits per pixel (1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3, other -> 4).
uint16_t colourModelOfDepth(int32_t depthWord);
// Bytes per row of a picture: (bits * width + 7) / 8.
int32_t imageBytesPerRow(int32_t width, int32_t bitsPerPixel);
// Bytes a row takes unpacked (one sample a byte below 8 bits).
int64_t unpackedRowBytes(int32_t bitsPerPixel, int32_t bytesPerRow);
// Whether a picture of this size fits the limits: sides 1..60000, an
// unpacked row of at most 54,000 bytes (1-bit rows count eight samples a
// byte), at most 256 MiB of pixels.
bool imageSizeUsable(int32_t width, int32_t height, int32_t bitsPerPixel);

// A new image item with a zeroed pixel buffer: the pixel format's low byte is
// the bits per pixel, its high byte (when nonzero) the colour model. Both
// resolutions take `resolution`; corners from size (identity placement).
// Null, before any memory is taken for pixels, when the size is unusable.
ImageItem* newRasterImage(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                          int32_t photometric);
// The same image without a pixel buffer yet, for a reader that stores the
// rows one by one: no memory is taken for pixels that are not there.
ImageItem* newRasterImageHeader(int32_t width, int32_t height, int32_t depthWord, int32_t resolution,
                                int32_t photometric);
// Gives the picture a zeroed buffer of byteCount bytes; false (no buffer)
// beyond the pixel limit.
[[nodiscard]] bool allocImagePixels(ImagePixels& image, int64_t byteCount);
// A new image with the source's size, x resolution (both resolutions),
// photometric, colour model, item number, type code, placement, corners,
// tone factor, source size and window and a copy of its name; the given
// pixel format; a zeroed buffer and no stored bytes. Null as newRasterImage.
ImageItem* copyRasterImageHeader(int32_t depthWord, const ImageItem& source);
// Gives `image` the number, type, placement, corners, tone, source window and
// name of `source` (the name copied); the pixels are left alone.
void copyImagePlacement(ImageItem& image, const ImageItem& source);
// A 24-bit RGB image (resolution 100, photometric 2) whose row i is the
// first 3 * width bytes of rows + i * stride, stride ((width * 24 + 31) / 32) * 4.
ImageItem* rgbImageFromDibRows(int32_t width, int32_t height, const uint8_t* rows);

// The five scan buffers shared by the image code, 54,000 bytes each.
std::array<std::vector<uint8_t>, kScanBufferCount>& getImageScanBuffers();
void freeScanBuffers();

// Rows (r from 0). The unpacked forms hold unpackedRowBytes bytes: one
// sample a byte below 8 bits (padding included), the packed bytes for 8 and
// 24 bits; colour model 5 is treated like 2 and 6 like 3. False, nothing
// written, for a row out of range, a picture without its rows or a bit
// width other than 1, 2, 4, 8 and 24 (that one also writes
// "!Unsupported data width" to the standard error stream).
bool readImageRowUnpacked(const ImagePixels& image, int32_t r, uint8_t* out);
bool writeImageRowUnpacked(ImagePixels& image, int32_t r, const uint8_t* in);
// n packed bytes (at most bytesPerRow) to the start of row r.
bool writeImageRowRaw(ImagePixels& image, int32_t r, const uint8_t* in, size_t n);
// Row r's packed bytes; its length is bytesPerRow. False out of range.
bool readImageRowRaw(const ImagePixels& image, int32_t r, uint8_t* out);
// PackBits bytes (inCount of them) decoded as row r: colour model 4 copies
// bytesPerRow raw bytes instead.
bool writeImageRowPackBits(ImagePixels& image, int32_t r, const uint8_t* in, size_t inCount);
// Packing of n packed bytes: unpack writes n * (8 / bits) samples, pack reads
// them; 8 and 24 bits copy n bytes. False for another bit width.
bool unpackPixelRow(int32_t bitsPerPixel, size_t n, const uint8_t* in, uint8_t* out);
bool packPixelRow(int32_t bitsPerPixel, size_t n, const uint8_t* in, uint8_t* out);

// Stores one row as a design holds it: colour model 4 raw, the others
// PackBits-coded. A buffer that does not reach the row yet grows to it.
bool storeImageRow(ImagePixels& image, int32_t row, const uint8_t* bytes, size_t count);
// Gives an image whose rows ended early its missing rows, zero.
void completeImageRows(ImagePixels& image);
// The bytes of the full pixel buffer: height rows of bytesPerRow.
int64_t fullPixelBytes(const ImagePixels& image);

// The grey lookup table of one picture: n levels of step s by colour model
// (2 of 255, 4 of 85, 16 of 17, else 256 of 1), the step times the item's
// tone factor; entry j = round(j * s) (inverted order for photometric 0),
// 255 above 255; entries beyond n stay 0.
using GreyTable = std::array<uint8_t, 256>;
GreyTable buildGreyTable(const ImageItem& image);
// A pixel's red, green and blue by colour model (grey table for 0..4, the
// palette for 5 and 6). A pixel outside the picture or its buffer, or a
// palette index beyond the palette, gives black.
using PixelFetcher = void (*)(const ImagePixels& image, const GreyTable& table, int32_t row,
                              int32_t column, uint8_t* rgb);
// The fetcher of the picture's colour model; null outside 0..6.
PixelFetcher getPixelFetcher(const ImagePixels& image);

// A palette of count entries: the first free-list palette of exactly that
// count, taken out of the list, else a new one.
std::shared_ptr<ImagePalette> takePalette(int32_t count);
// Puts a palette on the free list: only when no other picture holds it, so a
// palette is never handed out again while in use.
void recyclePalette(std::shared_ptr<ImagePalette>&& palette);
void freePaletteList();
size_t freePaletteCount();

// Frees a picture's data: the palette of colour models 5 and 6 to the free
// list, the stored bytes and the pixels; pixelsValid 0. Items that share the
// record see an empty picture, never freed memory.
void freeImageData(ImagePixels& image);

// Decodes the compressed bytes of a picture (JPEG or PNG, by signature) into
// its pixels. "JPGERR" or "PNGERR" when they do not decode, or decode into a
// picture of another size than a picture that has one.
void decodeStoredImage(ImagePixels& image, platform::StatusWord& status);

// Moves a decoded picture's rows, depth, colour model and palette into the
// image's data and marks them valid; size and photometric are the caller's.
struct DecodedPicture;
void adoptDecodedPixels(DecodedPicture& pic, ImagePixels& image);

// The four corners of an image from its placement, size and resolution:
// bottom-left, bottom-right, top-left, top-right.
void computeImageCorners(ImageItem& image);

}  // namespace engine
