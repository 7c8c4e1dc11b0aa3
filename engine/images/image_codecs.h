#pragma once
// Decoding of the JPEG and PNG bytes that images keep in memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/images/raster_image.h"

#include "platform/status_word.h"

namespace engine {

struct ImageItem;

// A picture as a decoder delivers it: rows of packed samples, row 0 the top
// row, in one of the image colour models (0..3 grey of 1, 2, 4, 8 bits;
// 4 RGB; 5 and 6 palette indices of 4 and 8 bits).
struct DecodedPicture {
  int32_t width = 0;
  int32_t height = 0;
  int16_t bitsPerPixel = 0;
  uint16_t colourModel = 0;
  int16_t photometric = 0;  // 0: sample 0 shows white; 2: sample 0 shows black
  int32_t bytesPerRow = 0;
  std::vector<uint8_t> pixels;                       // height * bytesPerRow
  std::vector<std::array<uint16_t, 3>> palette;      // models 5 and 6: value in the high byte
};

// Decodes a JPEG file image. Greyscale gives 8 bits (model 3), colour and
// four-component pictures 24-bit RGB (model 4); photometric 2. A failure
// leaves "JPGERR" and returns false. Nothing beyond `size` bytes is read.
bool decodeJpegBytes(const uint8_t* data, size_t size, DecodedPicture& out,
                     platform::StatusWord& status);

// Decodes a PNG file image: 16-bit samples become 8 bits, alpha is dropped,
// palette pictures of 1 and 2 bits get one index per byte. A failure leaves
// "PNGERR" and returns false. Nothing beyond `size` bytes is read.
bool decodePngBytes(const uint8_t* data, size_t size, DecodedPicture& out,
                    platform::StatusWord& status);

// ---- The image layer over the decoders and encoders ----

// Stored kind of a picture file by its name: 3 (JPEG) when the name, upper
// case, contains ".JPG" or ".JPEG" anywhere, else 2 (PNG).
int16_t storedKindForFileName(const std::string& name);

// Decoders into image items. Mode 0 makes a new image item (JPEG: item
// number 100, pixel format 8 for grey else 24, photometric 2; PNG:
// photometric 2 unless the picture is 1-bit, which keeps 0); mode 2 decodes
// into the given image, whose width and height must be the picture's. The
// image (new or given) with pixelsValid set, or null with "JPGERR" or
// "PNGERR" (a new image is freed). Nothing beyond `size` bytes is read.
ImageItem* decodeJpegImage(int mode, const uint8_t* data, size_t size, ImageItem* image,
                           platform::StatusWord& status);
ImageItem* decodePngImage(int mode, const uint8_t* data, size_t size, ImageItem* image,
                          platform::StatusWord& status);

// Appends a JPEG file image of the picture to `sink` (colour models 3 and 4
// only, else "JPGERR" without writing; photometric 0 rows inverted; quality
// 0..100 with baseline tables). False with "JPGERR" on a library failure.
[[nodiscard]] bool encodeJpegImage(std::vector<uint8_t>& sink, ImageItem& image, int quality,
                                   platform::StatusWord& status);
// Appends a PNG file image (compression 9; grey at the picture's bit depth,
// RGB, or a palette of the picture's palette); samples as stored. False
// with "PNGERR" on failure.
[[nodiscard]] bool encodePngImage(std::vector<uint8_t>& sink, ImageItem& image,
                                  platform::StatusWord& status);

// File writers of drawn pictures. JPEG: rows of RGB triples, stride
// ((width * 24 + 31) / 32) * 4. PNG: with a palette (colours 0x00BBGGRR)
// 8-bit indices; without one, paletteCount -1 means RGB rows, any other RGBA;
// stride ((width * bits + 31) / 32) * 4. The picture is encoded in memory
// first and the file replaced only once it is completely written: a
// failure leaves no file (and an existing one unchanged) and answers false.
[[nodiscard]] bool writeJpegFile(int32_t width, int32_t height, int quality, const uint8_t* rows,
                                 const std::string& path);
[[nodiscard]] bool writePngFile(int32_t width, int32_t height, const uint32_t* palette,
                                int32_t paletteCount, const uint8_t* rows, const std::string& path);
// Writes bytes as the file at an engine path, replacing it only once the
// bytes are all written. False (old file kept, no new file) on failure.
[[nodiscard]] bool replaceFileWithBytes(const std::string& path, const uint8_t* data, size_t size);
// Reads a whole file at an engine path into bytes; false when it cannot be
// read or holds more than kMaxPictureFileBytes.
[[nodiscard]] bool readFileBytes(const std::string& path, std::vector<uint8_t>& out);
inline constexpr int64_t kMaxPictureFileBytes = int64_t{512} << 20;

// Reads a JPEG or PNG file (kind by storedKindForFileName) into a new image
// item: corners from size, pixelsValid, attributes reset, registered with a
// search for an identical picture. A JPEG keeps the file's bytes as its
// stored data (kind 3); a PNG gets stored kind 2 without bytes. Null for a
// missing or unreadable file or one that does not decode; no engine status.
ImageItem* readImageFile(const std::string& path);

}  // namespace engine
