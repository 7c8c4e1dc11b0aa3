#pragma once
// A view rendered into an image for output kind 4 is written into an open
// text stream as comment lines of hexadecimal colour values: "%" and at most
// 60 lower-case digits a line, eight digits a pixel (cyan, magenta, yellow as
// 255 minus red, green, blue, then black 0), a pixel's digits possibly split
// across two lines.
#include <cstdint>
#include <cstdio>

namespace engine {

// The stride of a row of width pixels of three bytes, filled up to a
// multiple of four bytes.
std::size_t rgbRowStride(int width);
// Writes the height rows of width pixels (red, green, blue; each row at a
// multiple of its stride, its fill bytes not written). Nothing for a width or
// height of 0.
void writeCmykHexLines(std::FILE* stream, int width, int height, const std::uint8_t* rows);

}  // namespace engine
