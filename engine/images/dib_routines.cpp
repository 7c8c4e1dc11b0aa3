/*
 * Loads a BMP file into a packed bitmap block and answers questions about its header, colour table
 * and pixel rows. The measuring functions go through dibForm first, which checks that the whole
 * header lies in the block, so the field reads after it stay inside. Functions that need the
 * colour table's length take it from tableBytes, while createDibPalette applies tighter limits of
 * its own before it reads entries.
 */
#include "engine/images/dib_routines.h"

#include "engine/images/image_codecs.h"
#include "pal/file_api.h"

namespace engine {

namespace {

uint32_t le32(const uint8_t* p) { return dibField32(p); }
uint16_t le16(const uint8_t* p) { return dibField16(p); }

constexpr size_t kFileHeaderBytes = 14;

enum class DibForm { kNone, kCore, kInfo };

// The header's form, when the whole header lies in the block.
DibForm dibForm(const uint8_t* dib, size_t size) {
  // Four bytes are needed before the size field itself can be read.
  if (dib == nullptr || size < 4) return DibForm::kNone;
  const uint32_t headerSize = le32(dib);
  if (headerSize == 12) return size >= 12 ? DibForm::kCore : DibForm::kNone;
  const bool info = headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
  return info && size >= headerSize ? DibForm::kInfo : DibForm::kNone;
}

uint32_t bitsPerPixel(const uint8_t* dib, DibForm form) { return form == DibForm::kCore ? le16(dib + 10) : le16(dib + 14); }

uint32_t depthColours(uint32_t bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

// Bytes of the colour table before any cut to 16 bits.
size_t tableBytes(const uint8_t* dib, DibForm form) {
  // For 8 bits a pixel this gives 3 * 256 = 768 bytes in the core form and 4 * 256 = 1024 in the
  // others.
  if (form == DibForm::kCore) return 3 * size_t{depthColours(bitsPerPixel(dib, form))};
  const uint32_t used = le32(dib + 32);
  return 4 * size_t{used != 0 ? used : depthColours(bitsPerPixel(dib, form))};
}

}  // namespace

bool readBmpFile(pal::HANDLE file, std::vector<uint8_t>& block) {
  // Swapping with an empty vector also gives up the old memory, which clear() need not do.
  std::vector<uint8_t>().swap(block);
  pal::LONGLONG fileSize = 0;
  if (file == pal::INVALID_HANDLE_VALUE || !pal::GetFileSizeEx(file, &fileSize)) return false;
  uint8_t header[kFileHeaderBytes];
  pal::DWORD got = 0;
  if (!pal::SetFilePointerEx(file, 0, nullptr, pal::FILE_BEGIN) ||
      !pal::ReadFile(file, header, sizeof header, &got) || got != sizeof header)
    return false;
  if (le16(header) != 0x4D42) return false;  // "BM"
  if (fileSize < static_cast<pal::LONGLONG>(kFileHeaderBytes) || fileSize > kMaxPictureFileBytes) return false;
  // A file shorter than its header's own size field (0 when the writer left
  // it out) was cut short.
  if (static_cast<pal::LONGLONG>(le32(header + 2)) > fileSize) return false;
  const size_t rest = static_cast<size_t>(fileSize) - kFileHeaderBytes;
  block.assign(static_cast<size_t>(fileSize), 0);
  size_t filled = 0;
  // A read may deliver less than was asked for, so it is repeated until the rest is in; a read of
  // 0 bytes means the file has ended early.
  while (filled < rest) {
    pal::DWORD part = 0;
    if (!pal::ReadFile(file, block.data() + filled, static_cast<pal::DWORD>(rest - filled), &part) || part == 0) break;
    filled += part;
  }
  if (filled < rest) {
    std::vector<uint8_t>().swap(block);
    return false;
  }
  return true;
}

uint32_t dibColourCount(const uint8_t* dib, size_t size) {
  const DibForm form = dibForm(dib, size);
  if (form == DibForm::kNone) return 0;
  if (form == DibForm::kInfo && le32(dib + 32) != 0) return le32(dib + 32);
  return depthColours(bitsPerPixel(dib, form));
}

uint16_t dibPaletteSize(const uint8_t* dib, size_t size) {
  const DibForm form = dibForm(dib, size);
  if (form == DibForm::kNone) return 0;
  // The cast cuts the byte count, not the entry count: 16384 entries of 4 bytes make 65536, which
  // becomes 0. dibBits uses the uncut size.
  return static_cast<uint16_t>(tableBytes(dib, form));
}

const uint8_t* dibBits(const uint8_t* dib, size_t size) {
  const DibForm form = dibForm(dib, size);
  if (form == DibForm::kNone) return nullptr;
  // A 40-byte header at 8 bits a pixel with a colours-used field of 0 puts the rows at 40 + 1024 =
  // 1064. An offset equal to the block size is accepted, so the pointer may have no bytes behind
  // it.
  const size_t offset = size_t{le32(dib)} + tableBytes(dib, form);
  return offset <= size ? dib + offset : nullptr;
}

int32_t dibWidth(const uint8_t* dib, size_t size) {
  const DibForm form = dibForm(dib, size);
  if (form == DibForm::kNone) return 0;
  return form == DibForm::kCore ? le16(dib + 4) : static_cast<int32_t>(le32(dib + 4));
}

int32_t dibHeight(const uint8_t* dib, size_t size) {
  const DibForm form = dibForm(dib, size);
  if (form == DibForm::kNone) return 0;
  // The sign is passed on as stored; in the information form a negative height marks rows stored
  // top-down.
  return form == DibForm::kCore ? le16(dib + 6) : static_cast<int32_t>(le32(dib + 8));
}

pal::HPALETTE createDibPalette(const std::vector<uint8_t>& block) {
  const uint8_t* dib = block.data();
  const DibForm form = dibForm(dib, block.size());
  if (form == DibForm::kNone) return nullptr;
  const uint32_t depth = depthColours(bitsPerPixel(dib, form));
  uint32_t count = depth;
  if (form == DibForm::kInfo && le32(dib + 32) != 0) {
    // A field of 0x10002 counts as 2 entries, and 0x10000 as 0, which gives no palette.
    count = le32(dib + 32) & 0xFFFFu;
    if (count == 0) return nullptr;
  }
  // Depths without a table have a depth count of 0, so a non-zero colours-used field is refused
  // for them too. Past this test count is at most 256, which keeps the size sum below small.
  if (count == 0 || count > depth) return nullptr;
  const size_t entryBytes = form == DibForm::kCore ? 3 : 4;
  const size_t table = size_t{le32(dib)};
  if (table + count * entryBytes > block.size()) return nullptr;
  pal::LOGPALETTE palette;
  palette.palVersion = 0x300;
  palette.palPalEntry.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = dib + table + i * entryBytes;  // blue, green, red
    palette.palPalEntry[i] = pal::PALETTEENTRY{entry[2], entry[1], entry[0], 0};
  }
  return pal::CreatePalette(palette);
}

}  // namespace engine
