#pragma once
// Reading and measuring packed device-independent bitmaps: the bitmap
// header, directly followed by its colour table and pixel rows, as a BMP
// file holds them after its 14-byte file header. A block is always measured
// with its size: a header, colour table or field that does not fit the
// block answers 0, null or no palette, and nothing beyond the block is read.
//
// Header forms by their first 32-bit field: 12 the core form (16-bit width
// and height, 3-byte colour entries), 40 the information form and 52, 56,
// 108 and 124 its longer forms (32-bit width and height, 4-byte entries);
// any other size is no bitmap header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pal/gdi/dc.h"
#include "pal/win_types.h"

namespace engine {

// The little-endian 16- and 32-bit fields of bitmap headers.
inline uint16_t dibField16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t dibField32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The packed bitmap of an open BMP file (read from its start): the bytes
// behind the file header, in a zeroed block 14 bytes larger than they need.
// False, with the block empty, when the size cannot be taken, the file
// header does not begin "BM" (checked before anything is allocated), the
// header's file size field (when not 0) is larger than the file, or fewer
// bytes arrive than the file's size.
[[nodiscard]] bool readBmpFile(pal::HANDLE file, std::vector<uint8_t>& block);

// Colour-table entries: the information form's non-zero colours-used
// field, else 2, 16 or 256 for 1, 4 or 8 bits a pixel, else 0.
uint32_t dibColourCount(const uint8_t* dib, size_t size);
// Bytes of the colour table (3 an entry in the core form, 4 in the others;
// the colours-used field kept to 16 bits).
uint16_t dibPaletteSize(const uint8_t* dib, size_t size);
// The first pixel row: header + header size + colour table; null when that
// lies past the block.
const uint8_t* dibBits(const uint8_t* dib, size_t size);
int32_t dibWidth(const uint8_t* dib, size_t size);
int32_t dibHeight(const uint8_t* dib, size_t size);

// A logical palette of the colour table (red, green, blue, flags 0); none
// for a bitmap of 16 bits a pixel or more, a colours-used field that is 0
// once kept to 16 bits, more entries than the depth can index, or a table
// that does not fit the block.
pal::HPALETTE createDibPalette(const std::vector<uint8_t>& block);

}  // namespace engine
