/*
 * Creates bitmaps in memory with their colour tables, reads single pixels from them and stretches
 * them onto a device. The depth chosen at creation decides the rest: up to 8 bits a pixel is an
 * index into the section's colour table, above that it holds the colour itself and an evenly
 * stepped 256-colour palette stands in where a table is needed. Drawing converts other depths to
 * 24 bits through dibPixel, then copies by a path that depends on the kind of device.
 */
#include "engine/plot/surface_bitmaps.h"

#include <cstring>

namespace engine {

namespace {

constexpr int32_t kLargestSide = 65535;

DibColour rgb(uint8_t r, uint8_t g, uint8_t b) { return DibColour{b, g, r, 0}; }

// Writes the low byte first, as the header fields need it; the buffer must already reach to at +
// 4.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Bits 0 to 2 of the index are red, 3 to 5 green, 6 and 7 blue. Index 83 gives 96, 64, 64; the
// brightest entry, 255, gives 224, 224, 192 and so is not pure white.
DibColour rgb332Entry(int32_t i) {
  return rgb(static_cast<uint8_t>(32 * (i % 8)), static_cast<uint8_t>(32 * ((i / 8) % 8)),
             static_cast<uint8_t>(64 * (i / 64)));
}

std::vector<DibColour> createRgb332Palette() {
  std::vector<DibColour> palette(256);
  for (int32_t i = 0; i < 256; ++i) palette[i] = rgb332Entry(i);
  return palette;
}

std::vector<DibColour> dibColourTable(int32_t bits) {
  if (bits == 1) return {rgb(0, 0, 0), rgb(255, 255, 255)};
  if (bits == 4) {
    return {rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
            rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
            rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
            rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};
  }
  if (bits == 8) return createRgb332Palette();
  // The remaining small depths get a table of the right size with value-initialised entries, for
  // the caller to fill.
  if (bits > 0 && bits < 8) return std::vector<DibColour>(size_t{1} << bits);
  return {};
}

std::unique_ptr<DibSection> createDibSection(int32_t width, int32_t height, int32_t bits) {
  const bool knownDepth = (bits >= 1 && bits <= 8) || bits == 16 || bits == 24 || bits == 32;
  if (!knownDepth || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
  auto section = std::make_unique<DibSection>();
  section->width = width;
  section->height = height;
  section->bitsPerPixel = bits;
  // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, which round up to 8
  // units, or 32 bytes.
  section->rowBytes = static_cast<int32_t>(((static_cast<int64_t>(width) * bits + 31) / 32) * 4);
  section->colourTable = dibColourTable(bits);
  // Five bits for each colour with the top bit unused, the layout dibPixel assumes for 16 bits.
  if (bits == 16) section->masks = {0x7C00, 0x3E0, 0x1F};
  if (bits == 32) section->masks = {0xFF0000, 0xFF00, 0xFF};
  section->bits.assign(static_cast<size_t>(section->rowBytes) * height, 0);
  return section;
}

std::vector<DibColour> paletteFromDib(const DibSection& section) {
  if (section.bitsPerPixel <= 8) return section.colourTable;
  return createRgb332Palette();
}

std::vector<uint8_t> packedDibFromSection(const DibSection& s) {
  const bool bitFields = s.bitsPerPixel == 16 || s.bitsPerPixel == 32;
  const std::vector<DibColour> table = s.bitsPerPixel <= 8 ? s.colourTable : createRgb332Palette();
  // Holds the 40-byte header, three masks of 4 bytes for 16 and 32 bits, and room for 256 colours,
  // so 1064 or 1076 bytes. A shorter table leaves the rest zero, and the pixel rows are not
  // included.
  std::vector<uint8_t> block(bitFields ? 1076 : 1064, 0);
  put32(block, 0, 40);
  put32(block, 4, static_cast<uint32_t>(s.width));
  // A negative height means the top row comes first, which is the row order dibPixel reads.
  put32(block, 8, static_cast<uint32_t>(-s.height));
  block[12] = 1;
  block[14] = static_cast<uint8_t>(s.bitsPerPixel);
  put32(block, 16, bitFields ? 3u : 0u);  // BI_BITFIELDS or BI_RGB
  put32(block, 32, static_cast<uint32_t>(table.size()));
  size_t at = 40;
  if (bitFields) {
    for (uint32_t mask : s.masks) {
      put32(block, at, mask);
      at += 4;
    }
  }
  for (size_t i = 0; i < table.size() && i < 256; ++i, at += 4) {
    block[at] = table[i].blue;
    block[at + 1] = table[i].green;
    block[at + 2] = table[i].red;
  }
  return block;
}

uint8_t* dibSectionBits(DibSection& section) { return section.bits.data(); }

pal::COLORREF dibPixel(const DibSection& s, int32_t x, int32_t y) {
  // A point outside the bitmap reads as 0, which a caller cannot tell from black.
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  const uint8_t* row = s.bits.data() + static_cast<size_t>(y) * s.rowBytes;
  auto packed = [](uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<pal::COLORREF>(r | (g << 8) | (b << 16));
  };
  if (s.bitsPerPixel <= 8) {
    const int32_t bit = x * s.bitsPerPixel;
    // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 shifts by 4 and x
    // = 1 by 0; at 1 bit, x = 10 is in byte 1 and shifts by 5.
    const int32_t shift = 8 - s.bitsPerPixel - bit % 8;
    const uint32_t index = (row[bit / 8] >> shift) & ((1u << s.bitsPerPixel) - 1);
    if (index >= s.colourTable.size()) return 0;
    const DibColour& c = s.colourTable[index];
    return packed(c.red, c.green, c.blue);
  }
  if (s.bitsPerPixel == 16) {
    const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
    // Each 5-bit part is only shifted up, so full intensity 31 reads as 248, not 255.
    return packed(static_cast<uint8_t>(((v >> 10) & 31) << 3), static_cast<uint8_t>(((v >> 5) & 31) << 3),
                  static_cast<uint8_t>((v & 31) << 3));
  }
  // 24 and 32 bits both store blue, green, red in that order; the fourth byte of a 32-bit pixel is
  // skipped.
  const int32_t step = s.bitsPerPixel / 8;
  const uint8_t* p = row + static_cast<size_t>(x) * step;
  return packed(p[2], p[1], p[0]);
}

bool drawBitmapStretched(pal::Dc* dc, const DibSection& s, const pal::RECT& r) {
  if (!dc || s.width <= 0 || s.height <= 0) return false;
  // The device contexts here take 24-bit rows: other depths are brought to
  // 24 bits through their colour table or bit fields first.
  const std::vector<uint8_t>* bits = &s.bits;
  std::vector<uint8_t> converted;
  const auto rowBytes = static_cast<int32_t>(pal::dibRowBytes(s.width, 24));
  if (s.bitsPerPixel != 24) {
    converted.assign(static_cast<size_t>(rowBytes) * s.height, 0);
    for (int32_t y = 0; y < s.height; ++y) {
      for (int32_t x = 0; x < s.width; ++x) {
        const pal::COLORREF c = dibPixel(s, x, y);
        uint8_t* p = converted.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
      }
    }
    bits = &converted;
  }
  pal::BITMAPINFO info;
  info.bmiHeader.biWidth = s.width;
  info.bmiHeader.biHeight = -s.height;
  info.bmiHeader.biBitCount = 24;

  // A palette device maps the section's colours through its palette, taken
  // as a background palette for the drawing and put back afterwards.
  const bool paletteDevice = (dc->GetDeviceCaps(pal::RASTERCAPS) & pal::RC_PALETTE) != 0;
  pal::HPALETTE previous;
  if (paletteDevice) {
    pal::LOGPALETTE logical;
    for (const DibColour& c : paletteFromDib(s))
      logical.palPalEntry.push_back(pal::PALETTEENTRY{c.red, c.green, c.blue, 0});
    // The previous palette is kept for the end of the function. There is no return in between, so
    // it is put back even when the drawing fails.
    previous = dc->SelectPalette(pal::CreatePalette(logical), pal::TRUE);
    dc->RealizePalette();
  }
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  bool drawn = false;
  if (dc->GetDeviceCaps(pal::TECHNOLOGY) == pal::DT_RASDISPLAY) {
    // A display copies the bitmap from a memory context of its own kind.
    std::unique_ptr<pal::Dc> memory = dc->CreateCompatibleDc(s.width, s.height);
    if (memory) {
      // Copied at its own size here; the stretching to the target rectangle is left to StretchBlt.
      memory->StretchDIBits(0, 0, s.width, s.height, 0, 0, s.width, s.height, bits->data(), &info,
                            pal::DIB_RGB_COLORS, pal::SRCCOPY);
      drawn = dc->StretchBlt(r.left, r.top, width, height, *memory, 0, 0, s.width, s.height, pal::SRCCOPY) != 0;
    }
  } else {
    drawn = dc->StretchDIBits(r.left, r.top, width, height, 0, 0, s.width, s.height, bits->data(), &info,
                              pal::DIB_RGB_COLORS, pal::SRCCOPY) > 0;
  }
  if (paletteDevice) dc->SelectPalette(std::move(previous), pal::FALSE);  // the temporary palette goes
  return drawn;
}

}  // namespace engine
