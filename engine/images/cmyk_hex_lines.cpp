/*
 * Inverts the RGB bytes of a picture into cyan, magenta and yellow and prints them as hexadecimal
 * comment lines. Digits collect in one string that runs on across rows, so a line can hold the end
 * of one row and the start of the next.
 */
#include "engine/images/cmyk_hex_lines.h"

#include <string>

namespace engine {

namespace {

constexpr std::size_t kDigitsPerLine = 60;

void appendHexByte(std::string& text, unsigned value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  text += kDigits[(value >> 4) & 0x0F];
  text += kDigits[value & 0x0F];
}

void writeLine(std::FILE* stream, const std::string& digits) { std::fprintf(stream, "%%%s\n", digits.c_str()); }

}  // namespace

std::size_t rgbRowStride(int width) {
  // Five pixels need 120 bits, which round up to 4 words of 32 bits, or 16 bytes.
  return width > 0 ? (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4 : 0;
}

void writeCmykHexLines(std::FILE* stream, int width, int height, const std::uint8_t* rows) {
  if (stream == nullptr || rows == nullptr || width <= 0 || height <= 0) return;
  const std::size_t stride = rgbRowStride(width);
  std::string pending;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixel = rows + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x, pixel += 3) {
      for (int c = 0; c < 3; ++c) appendHexByte(pending, 255u - pixel[c]);
      pending += "00";
      // Fewer than 60 digits are left over and a pixel adds eight, so one line at a time is
      // enough.
      if (pending.size() >= kDigitsPerLine) {
        writeLine(stream, pending.substr(0, kDigitsPerLine));
        pending.erase(0, kDigitsPerLine);
      }
    }
  }
  if (!pending.empty()) writeLine(stream, pending);
}

}  // namespace engine
