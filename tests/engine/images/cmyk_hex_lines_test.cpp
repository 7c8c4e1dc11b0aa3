// Images written as comment lines of hexadecimal CMYK values.
#include "engine/images/cmyk_hex_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string written(int width, int height, const std::vector<std::uint8_t>& rows) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), std::fclose);
  writeCmykHexLines(stream.get(), width, height, rows.data());
  std::string text(static_cast<std::size_t>(std::ftell(stream.get())), '\0');
  std::rewind(stream.get());
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), stream.get()), text.size());
  return text;
}

// Rows of width pixels of one colour, each row filled up to its stride with 0xEE.
std::vector<std::uint8_t> rowsOf(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rows(rgbRowStride(width) * static_cast<std::size_t>(height), 0xEE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = rows.data() + static_cast<std::size_t>(y) * rgbRowStride(width) + 3 * x;
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  return rows;
}

TEST(CmykHexLines, PixelsBecomeEightDigitsInLinesOfSixty) {
  EXPECT_EQ(written(1, 1, {255, 255, 255, 0}), "%00000000\n");
  EXPECT_EQ(written(1, 1, {0, 0, 0, 0}), "%ffffff00\n");
  EXPECT_EQ(written(1, 1, {255, 0, 0, 0}), "%00ffff00\n");
  EXPECT_EQ(written(2, 1, {0x12, 0x34, 0x56, 0xA0, 0xB0, 0xC0, 0, 0}), "%edcba9005f4f3f00\n");

  // 15 pixels of one row: two full lines; 16 pixels over two rows of 8 (with
  // fill bytes that are not written): two lines and one of 8 digits.
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "00ffff00";
  EXPECT_EQ(written(15, 1, rowsOf(15, 1, 255, 0, 0)), "%" + fifteen.substr(0, 60) + "\n%" + fifteen.substr(60) + "\n");
  EXPECT_EQ(rgbRowStride(8), 24u);
  EXPECT_EQ(rgbRowStride(5), 16u);
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "ffffff00";
  EXPECT_EQ(written(5, 3, rowsOf(5, 3, 0, 0, 0)).size(), 8u * 15 + 2 * 2);
  EXPECT_EQ(written(8, 2, rowsOf(8, 2, 0, 0, 0)),
            "%" + sixteen.substr(0, 60) + "\n%" + sixteen.substr(60, 60) + "\n%" + sixteen.substr(120) + "\n");
  EXPECT_EQ(written(0, 4, rowsOf(1, 4, 0, 0, 0)), "");
  EXPECT_EQ(written(4, 0, rowsOf(4, 1, 0, 0, 0)), "");
}

}  // namespace
}  // namespace engine
