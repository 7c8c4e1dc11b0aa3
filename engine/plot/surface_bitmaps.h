#pragma once
// Device-independent bitmap sections in the depths the engine uses, the
// engine's fixed 256-colour palette (3-3-2), palettes taken from a section's
// colour table, the packed header that drawing a section on a printer or
// picture needs, and drawing a section stretched into a rectangle of any
// device context.
//
// Sections are top-down, one plane. Ownership: the caller owns every section
// and block made here.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pal/gdi/dc.h"

namespace engine {

// One colour-table entry (blue, green, red, reserved), as stored in a DIB.
struct DibColour {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

struct DibSection {
  int32_t width = 0;
  int32_t height = 0;  // rows, top-down
  int32_t bitsPerPixel = 0;
  int32_t rowBytes = 0;  // padded to 4 bytes
  std::vector<DibColour> colourTable;  // depths up to 8
  std::array<uint32_t, 3> masks{};     // red, green, blue bit fields of 16 and 32 bits
  std::vector<uint8_t> bits;
};

// Entry i of the 3-3-2 palette: red 32 (i mod 8), green 32 ((i div 8) mod 8),
// blue 64 (i div 64).
DibColour rgb332Entry(int32_t i);
std::vector<DibColour> createRgb332Palette();
// The colour table a section of the depth gets (2, 16 or 256 entries; other
// depths up to 8: 2^depth black entries; none above 8).
std::vector<DibColour> dibColourTable(int32_t bitsPerPixel);
// A zeroed section, or null when the size or depth cannot be made.
std::unique_ptr<DibSection> createDibSection(int32_t width, int32_t height, int32_t bitsPerPixel);
// The palette of a section: its colour table for 8 bits or fewer, else 3-3-2.
std::vector<DibColour> paletteFromDib(const DibSection& section);
// The 40-byte header, the bit-field masks of 16- and 32-bit sections and a
// colour table of up to 256 entries (the section's own for 8 bits or fewer,
// else the 3-3-2 palette with 256 colours used): 1,076 bytes with masks,
// 1,064 without.
std::vector<uint8_t> packedDibFromSection(const DibSection& section);
uint8_t* dibSectionBits(DibSection& section);
// The red, green and blue of the pixel at (x, y), as 0x00BBGGRR.
pal::COLORREF dibPixel(const DibSection& section, int32_t x, int32_t y);
// Draws the whole section into the rectangle (a right edge left of the left
// edge mirrors it); true when drawn.
bool drawBitmapStretched(pal::Dc* dc, const DibSection& section, const pal::RECT& rectangle);

}  // namespace engine
