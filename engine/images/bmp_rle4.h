#pragma once
// 16-colour run-length coded BMP pictures (BI_RLE4): the standard 16-colour
// palette, the run-length coding of 4-bit rows, and the complete file image
// (14-byte file header, 40-byte information header, 16 palette entries, the
// coded rows), plus the row access the image encoders read pictures through.
//
// Layout: rows are coded bottom-up (positive height). Each row is a sequence
// of runs (a count and a byte holding two alternating colour indices) and
// literal groups (0, an even count of 4 or more, the indices two to a byte,
// padded to a 16-bit boundary), ended by 0, 0; the picture ends with 0, 1.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct ImagePixels;

inline constexpr uint32_t kBiRle4 = 2;
// File header + information header + 16 palette entries.
inline constexpr uint32_t kBmpRle4PixelOffset = 14 + 40 + 16 * 4;

// The standard 16-colour palette as 0x00BBGGRR values, in index order.
const std::array<uint32_t, 16>& standardPalette16();
// The index of the palette colour nearest to the colour (0x00BBGGRR), by the
// squared distance of red, green and blue; the lower index on a tie.
uint8_t nearestStandardColour(uint32_t colour);

// The run-length coded rows of a picture given as one colour index (0..15)
// per pixel, rows top-down (row 0 at the top). Empty for a size below 1 or
// an index above 15.
std::vector<uint8_t> encodeRle4(const uint8_t* indices, int32_t width, int32_t height);
// The complete BMP file image of coded rows with the standard palette.
std::vector<uint8_t> bmpRle4FileImage(int32_t width, int32_t height, const std::vector<uint8_t>& coded);

// Copies row `row` (0-based, from the top) of a picture's pixel buffer into
// buffer (which holds bytesPerRow bytes) and answers bytesPerRow through
// rowLength; false, nothing copied, for a row outside the buffer.
[[nodiscard]] bool copyImageRow(const ImagePixels& image, int32_t row, uint8_t* buffer, int32_t& rowLength);

}  // namespace engine
