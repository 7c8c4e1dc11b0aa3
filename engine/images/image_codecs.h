#pragma once
// Decoding of the JPEG and PNG bytes that images keep in memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/status_word.h"

namespace engine {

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

// Bytes per row of a picture: (bits * width + 7) / 8.
int32_t imageBytesPerRow(int32_t width, int32_t bitsPerPixel);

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

// Largest width or height a decoder accepts; larger pictures are refused.
inline constexpr int32_t kMaxDecodedSide = 60000;
// Largest pixel buffer of one picture (256 MiB): a file that asks for more
// is refused rather than let a few bytes claim gigabytes.
inline constexpr int64_t kMaxImageBytes = int64_t{256} << 20;

}  // namespace engine
