// 16-colour run-length coded BMP pictures.
#include "engine/images/bmp_rle4.h"

#include <algorithm>
#include <cstring>

#include "engine/images/raster_image.h"

namespace engine {

namespace {

constexpr int32_t kLongestRun = 255;

void putWord(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void putLong(std::vector<uint8_t>& out, uint32_t v) {
  putWord(out, v & 0xFFFF);
  putWord(out, v >> 16);
}

// The pixels from `at` that repeat one index.
int32_t runLength(const uint8_t* row, int32_t at, int32_t width) {
  int32_t n = 1;
  while (at + n < width && n < kLongestRun && row[at + n] == row[at]) ++n;
  return n;
}

void putRun(std::vector<uint8_t>& out, uint8_t index, int32_t count) {
  out.push_back(static_cast<uint8_t>(count));
  out.push_back(static_cast<uint8_t>((index << 4) | index));
}

// A literal group of 3 or more indices, two to a byte, padded to 16 bits.
void putLiteral(std::vector<uint8_t>& out, const uint8_t* row, int32_t count) {
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(count));
  size_t bytes = 0;
  for (int32_t i = 0; i < count; i += 2, ++bytes)
    out.push_back(static_cast<uint8_t>((row[i] << 4) | (i + 1 < count ? row[i + 1] : 0)));
  if (bytes % 2 != 0) out.push_back(0);
}

// Two pixels as one coded pair (the count's pixels alternate between the
// byte's two indices).
void putPair(std::vector<uint8_t>& out, const uint8_t* pixels) {
  out.push_back(2);
  out.push_back(static_cast<uint8_t>((pixels[0] << 4) | pixels[1]));
}

void encodeRow(std::vector<uint8_t>& out, const uint8_t* row, int32_t width) {
  int32_t x = 0;
  while (x < width) {
    const int32_t run = runLength(row, x, width);
    if (run >= 3) {
      putRun(out, row[x], run);
      x += run;
      continue;
    }
    // Pixels up to the next run of three (or the row's end) go out as they
    // are: literal groups of an even count (some readers drop the last
    // pixel of an odd group), what is left as coded pairs and singles.
    int32_t end = x;
    while (end < width && end - x < kLongestRun - 1 && runLength(row, end, width) < 3) ++end;
    const int32_t literal = (end - x) & ~1;
    if (literal >= 4) {
      putLiteral(out, row + x, literal);
      x += literal;
    }
    for (; x + 1 < end; x += 2) putPair(out, row + x);
    if (x < end) putRun(out, row[x++], 1);
  }
}

}  // namespace

const std::array<uint32_t, 16>& standardPalette16() {
  static const std::array<uint32_t, 16> palette{
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return palette;
}

uint8_t nearestStandardColour(uint32_t colour) {
  const auto& palette = standardPalette16();
  uint8_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < palette.size(); ++i) {
    int64_t d = 0;
    for (int shift : {0, 8, 16}) {
      const int64_t a = (colour >> shift) & 0xFF;
      const int64_t b = (palette[i] >> shift) & 0xFF;
      d += (a - b) * (a - b);
    }
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

std::vector<uint8_t> encodeRle4(const uint8_t* indices, int32_t width, int32_t height) {
  if (!indices || width < 1 || height < 1) return {};
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (std::any_of(indices, indices + count, [](uint8_t i) { return i > 15; })) return {};
  std::vector<uint8_t> out;
  for (int32_t r = height - 1; r >= 0; --r) {
    encodeRow(out, indices + static_cast<size_t>(r) * static_cast<size_t>(width), width);
    out.push_back(0);
    out.push_back(r == 0 ? 1 : 0);  // end of row; after the top row, end of picture
  }
  return out;
}

std::vector<uint8_t> bmpRle4FileImage(int32_t width, int32_t height, const std::vector<uint8_t>& coded) {
  std::vector<uint8_t> out;
  out.reserve(kBmpRle4PixelOffset + coded.size());
  out.push_back('B');
  out.push_back('M');
  putLong(out, static_cast<uint32_t>(kBmpRle4PixelOffset + coded.size()));
  putLong(out, 0);  // two reserved words
  putLong(out, kBmpRle4PixelOffset);
  putLong(out, 40);
  putLong(out, static_cast<uint32_t>(width));
  putLong(out, static_cast<uint32_t>(height));
  putWord(out, 1);  // planes
  putWord(out, 4);  // bits per pixel
  putLong(out, kBiRle4);
  putLong(out, static_cast<uint32_t>(coded.size()));
  for (int i = 0; i < 4; ++i) putLong(out, 0);  // resolutions, colours used and important
  for (uint32_t c : standardPalette16()) {
    out.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));  // blue
    out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));   // green
    out.push_back(static_cast<uint8_t>(c & 0xFF));          // red
    out.push_back(0);
  }
  out.insert(out.end(), coded.begin(), coded.end());
  return out;
}

bool copyImageRow(const ImagePixels& image, int32_t row, uint8_t* buffer, int32_t& rowLength) {
  rowLength = image.bytesPerRow;
  if (!buffer || row < 0 || image.bytesPerRow <= 0) return false;
  const size_t start = static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(row);
  if (start + static_cast<size_t>(image.bytesPerRow) > image.pixels.size()) return false;
  std::memcpy(buffer, image.pixels.data() + start, static_cast<size_t>(image.bytesPerRow));
  return true;
}

}  // namespace engine
