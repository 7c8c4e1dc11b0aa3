/*
 * Opens a drawing container and decodes the values stored in it. open checks the header, loads the
 * class and length tables, passes the other sections to the caller's handler, then leaves the
 * stream at the data offset for the getters. The getters share that one stream position, so
 * callers must ask for fields in exactly the stored order, and must read or skip each one. The
 * class table also tells which product version wrote the drawing, and the length table turns
 * indexed record lengths into real ones.
 */
#include "engine/import/drawing_file.h"

#include <cstring>

#include "platform/strings.h"

namespace engine {
namespace {

// The position in this table is the class id used throughout, for example 31 for "file", so
// entries must not be reordered or removed.
constexpr std::string_view kClassNames[kDrawingClassCount] = {
    "",         "line",     "point",    "ellipse",  "spline",   "clump",    "hatch",    "fill",     "wall",
    "instanc2", "arc",      "arctan",   "arcctr",   "arc3pt",   "dimen",    "adimen",   "ldimen",   "arclendi",
    "rdimen",   "raddimen", "diadimen", "wplane",   "bitmap",   "meta",     "style",    "symbmast", "textEd",
    "balloon",  "gdt",      "label",    "colorTab", "file",     "gobject",  "layrtbl",  "#bezier",  "#path",
    "clone",    "brline",   "brarc",    "brspline", "brellips", "panel",    "RegData",  "volume",   "nurbsurf",
};

// The section handlers run in this order when reading: class table (1) and
// length table (5) first, then layers, symbols, variables and planes.
constexpr int kReadOrder[] = {1, 5, 2, 3, 4, 6};

// The class versions each product version writes (columns), per class.
constexpr std::int32_t kProductVersions[10] = {100, 101, 212, 213, 250, 270, 271, 299, 300, 700};
struct ProductRow {
  // versions runs parallel to kProductVersions: versions[8] is what product version 300 writes for
  // this class.
  int classId;
  std::uint16_t versions[10];
};
constexpr ProductRow kProductRows[] = {
    {31, {5, 6, 11, 11, 11, 11, 11, 6, 12, 15}}, {15, {1, 1, 2, 2, 3, 3, 3, 3, 3, 4}},
    {25, {1, 1, 2, 2, 2, 2, 3, 2, 2, 2}},        {26, {2, 2, 1, 1, 1, 1, 1, 1, 1, 1}},
    {18, {2, 2, 3, 3, 6, 6, 6, 6, 6, 6}},        {6, {2, 2, 3, 3, 3, 3, 3, 3, 3, 3}},
    {28, {1, 1, 3, 3, 3, 3, 3, 3, 3, 3}},        {29, {0, 0, 1, 1, 2, 2, 2, 2, 2, 2}},
    {16, {2, 2, 3, 4, 4, 5, 5, 5, 5, 5}},        {7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {27, {1, 4, 1, 1, 4, 4, 4, 4, 4, 4}},        {10, {3, 3, 3, 3, 3, 4, 4, 4, 4, 4}},
    {1, {2, 2, 2, 2, 3, 3, 3, 3, 3, 3}},
};

// High words of the one-byte reals 0x00..0x0F.
constexpr std::uint32_t kConstantReals[16] = {
    0x00000000u, 0x3FF00000u, 0x40000000u, 0x00000000u, 0x00000000u, 0x3FD00000u, 0x3FE00000u, 0x3FE80000u,
    0x80000000u, 0xBFF00000u, 0xC0000000u, 0x00000000u, 0x00000000u, 0xBFD00000u, 0xBFE00000u, 0xBFE80000u,
};

// The characters that travel as 0xFF and a code 1..5.
constexpr std::uint8_t kSpecialCharacters[6] = {0, 0xFF, 0xB0, 0xB1, 0xD8, 0xAD};

// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would overflow
// a signed int.
std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

double realFromPattern(std::uint64_t pattern) {
  double value = 0.0;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

// Only the low four bits of lead count, and bit 3 is the sign: 0x05 gives 0.25 and 0x0D gives
// -0.25. The low word of these values is zero.
double constantReal(std::uint8_t lead) {
  return realFromPattern(static_cast<std::uint64_t>(kConstantReals[lead & 0xFu]) << 32);
}

std::string_view drawingClassName(int classId) {
  return classId > 0 && classId < kDrawingClassCount ? kClassNames[classId] : std::string_view();
}

int drawingClassIdByName(std::string_view name) {
  // Starts at 1 so that an empty name does not match slot 0; 0 is the answer for an unknown name.
  for (int id = 1; id < kDrawingClassCount; ++id)
    if (kClassNames[id] == name) return id;
  // An alternative spelling found in files is mapped to the table's own; the recursion ends there
  // because "balloon" is in the table.
  return name == "ballon" ? drawingClassIdByName("balloon") : 0;
}

// The fourth component is left as the caller set it, so a point keeps its 1 and a direction its 0.
void readDrawingVector(DrawingFile& file, DrawingVector& v) {
  for (int i = 0; i < 3; ++i) v[i] = file.getDouble();
}

DrawingFile::~DrawingFile() { (void)close(); }

int DrawingFile::close() {
  if (!stream_) return 0;
  // The error state must be fetched before fclose, after which the stream may no longer be
  // touched.
  const int result = std::ferror(stream_) ? kDrawingStreamError : 0;
  std::fclose(stream_);
  stream_ = nullptr;
  return result;
}

bool DrawingFile::readHeader(std::uint32_t flags) {
  std::uint8_t header[kDrawingHeaderSize];
  if (std::fread(header, 1, sizeof header, stream_) != sizeof header) return false;
  const std::uint32_t magic = bigEndian32(header);
  // The low four bits of the magic are a variant number and take no part in the comparison.
  if ((magic & ~0xFu) != kDrawingMagic && !(flags & kDrawingAnyMagic)) {
    failed_ = true;  // kDrawingBadMagic, told by open
    return false;
  }
  magicVariant = static_cast<std::uint8_t>(magic & 0xFu);
  formatVersion = static_cast<std::uint16_t>((header[6] << 8) | header[7]);
  dataOffset = bigEndian32(header + 8);
  // Section numbers start at 1, so section s has its offset in sectionOffsets[s - 1].
  for (int s = 0; s < 6; ++s) sectionOffsets[s] = bigEndian32(header + 12 + 4 * s);
  timeStamp = bigEndian32(header + 60);
  return true;
}

// Returns 0 or one of the kDrawing codes; each failure after the stream was opened closes it
// again. readSection may be null, in which case its sections are passed over.
int DrawingFile::open(const std::string& path, std::uint32_t flags, SectionReader readSection, void* context) {
  if (path.empty() || (flags & kDrawingOpenRead) == 0) return kDrawingBadArgument;
  stream_ = platform::openFileUtf8(path.c_str(), "rb");
  if (!stream_) return kDrawingCannotOpen;
  failed_ = false;
  if (!readHeader(flags)) {
    // readHeader returns false for a short read as well as for a wrong magic; failed_, cleared
    // just before, tells the two apart.
    const int code = failed_ ? kDrawingBadMagic : kDrawingNoHeader;
    (void)close();
    return code;
  }
  if (formatVersion > kDrawingMaxFormatVersion) {
    (void)close();
    return kDrawingBadVersion;
  }
  std::fseek(stream_, 0, SEEK_END);
  const long size = std::ftell(stream_);
  // The class and length tables come first so that a handler can already use classVersion and
  // resolveLength.
  for (int section : kReadOrder) {
    const std::uint32_t offset = sectionOffsets[section - 1];
    // fseek accepts positions past the end, so the offset is compared with the file size here.
    if (static_cast<std::uint64_t>(size) < offset) {
      (void)close();
      return kDrawingTruncated;
    }
    // An offset of 0 marks a section that the file does not have.
    if (offset == 0 || !seek(static_cast<long>(offset))) continue;
    if (section == 1) readClassTable();
    else if (section == 5) readLengthTable();
    else if (readSection) readSection(*this, section, context);
  }
  (void)seek(static_cast<long>(dataOffset));
  // Needs the class table, and does not move the stream from the data offset.
  detectProductVersion();
  return 0;
}

void DrawingFile::readClassTable() {
  classes.clear();
  const std::int32_t count = getLong();
  // The end-of-file test bounds the loop when the stored count is larger than what the file holds.
  for (std::int32_t i = 0; i < count && !std::feof(stream_); ++i) {
    ClassTableEntry entry;
    entry.name = getCountedText(255);
    // Format version 0 stores no class versions, so reading one there would consume part of the
    // next entry.
    if (formatVersion > 0) entry.version = static_cast<std::uint16_t>(getLong());
    // The id is looked up from the full name, before the stored name is cut to 27 characters.
    entry.classId = drawingClassIdByName(entry.name);
    if (entry.name.size() > 27) entry.name.resize(27);
    classes.push_back(std::move(entry));
  }
}

void DrawingFile::readLengthTable() {
  lengths.clear();
  (void)getLong();  // reserved
  const std::int32_t count = getLong();
  for (std::int32_t i = 0; i < count && !std::feof(stream_); ++i) lengths.push_back(getLong());
}

// The first product version whose class versions all fit the class table.
void DrawingFile::detectProductVersion() {
  // Classes without a row do not restrict the result, and the first fitting column wins. "file" at
  // 6 fits 101 and 299; if "ldimen" is at 5 as well, 101 drops out and the result is 299.
  for (int column = 0; column < 10; ++column) {
    bool fits = true;
    for (const ClassTableEntry& entry : classes) {
      for (const ProductRow& row : kProductRows) {
        if (row.classId == entry.classId && row.versions[column] != entry.version) fits = false;
      }
      if (!fits) break;
    }
    if (fits) {
      productVersion = kProductVersions[column];
      return;
    }
  }
  productVersion = 999;
}

// A class not in the table is appended, so this call can change classes and invalidate references
// or iterators into it.
std::uint16_t DrawingFile::classVersion(int classId) {
  for (const ClassTableEntry& entry : classes)
    if (entry.classId == classId) return entry.version;
  ClassTableEntry added;
  added.classId = classId;
  added.name = std::string(drawingClassName(classId));
  classes.push_back(std::move(added));
  return 0;
}

// A length with kLengthTableBit set is an index into lengths: with lengths 40 and 96, the bit plus
// 1 gives 96. An index outside the table falls back to the low 16 bits.
std::int32_t DrawingFile::resolveLength(std::int32_t length) const {
  if ((length & kLengthTableBit) == 0) return length;
  const std::int32_t index = length & ~kLengthTableBit;
  if (index >= 0 && static_cast<std::size_t>(index) < lengths.size()) return lengths[static_cast<std::size_t>(index)];
  return length & 0xFFFF;
}

// The end of the stream reads as 0xFF, the same as a real 0xFF byte, so loops have to test for the
// end themselves.
std::uint8_t DrawingFile::getByte() {
  const int c = stream_ ? std::fgetc(stream_) : EOF;
  return c == EOF ? 0xFF : static_cast<std::uint8_t>(c);
}

std::int32_t DrawingFile::getLong() {
  return decodeCompactLong([this] { return getByte(); });
}

double DrawingFile::getDouble() {
  return decodeCompactReal([this] { return getByte(); });
}

// Repacks the bits of the value read: its top 16 bits supply sign and exponent, its low 32 bits
// the mantissa, and the 16 bits between are ignored. A top of 0x3FFF with low 0 becomes 0x3FF00000
// in the high word, which is 1.0; low 0x80000000 makes it 1.5.
double DrawingFile::getLegacyDouble() {
  double read = getDouble();
  std::uint64_t pattern = 0;
  std::memcpy(&pattern, &read, sizeof pattern);
  const std::uint32_t top = static_cast<std::uint32_t>(pattern >> 48);
  const std::uint32_t low = static_cast<std::uint32_t>(pattern);
  if ((top & 0x3FFFu) <= 0x3C00u) return 0.0;
  const std::uint32_t highWord = ((top << 20) + 0x40000000u) | (low >> 12);
  const std::uint32_t lowWord = low << 20;
  return realFromPattern((static_cast<std::uint64_t>(highWord) << 32) | lowWord);
}

// fileBytes bytes of text with the two-byte forms turned back into their
// characters; at most capacity characters are kept. The text ends with the
// stream: a damaged length cannot keep the reader filling a text past the
// file's end.
std::string DrawingFile::decodeText(std::size_t fileBytes, std::size_t capacity) {
  std::string text;
  for (std::size_t i = 0; i < fileBytes; ++i) {
    const int next = stream_ ? std::fgetc(stream_) : EOF;
    if (next == EOF) break;
    std::uint8_t c = static_cast<std::uint8_t>(next);
    // A two-byte form uses up two of fileBytes, hence the extra step of i. FF 01 gives 0xFF
    // itself, FF 06 gives 'G' and FF 19 gives 'Z'. A 0xFF as the last byte has no code after it
    // and is kept as it is.
    if (c == 0xFF && i + 1 < fileBytes) {
      const std::uint8_t code = getByte();
      ++i;
      if (code >= 1 && code <= 5) c = kSpecialCharacters[code];
      else if (code >= 6 && code <= 25) c = static_cast<std::uint8_t>('A' + code);
      else c = 0xA5;
    }
    // Characters beyond capacity are still read, which keeps the stream at the start of the next
    // field.
    if (text.size() < capacity) text.push_back(static_cast<char>(c));
  }
  return text;
}

std::string DrawingFile::getCountedText(std::size_t capacity) {
  const std::int32_t n = getLong();
  return n > 0 ? decodeText(static_cast<std::size_t>(n), capacity) : std::string();
}

// The stored count is one more than the bytes that follow. A count of 1 is therefore a present but
// empty text and returns true, while 0 or less means no text and returns false.
bool DrawingFile::getOwnedText(std::string& out) {
  const std::int32_t n = getLong();
  out.clear();
  if (n <= 0) return false;
  out = decodeText(static_cast<std::size_t>(n - 1), static_cast<std::size_t>(n));
  return true;
}

std::string DrawingFile::getText() {
  const std::int32_t n = getLong();
  return n > 0 ? decodeText(static_cast<std::size_t>(n), static_cast<std::size_t>(n)) : std::string();
}

// Reads one field per code into the next argument, whose pointed-to type must match the code, as
// nothing checks it. "3d" fills three doubles from one pointer. A null argument still reads its
// field but drops the value. Returns -1 once a stream error has been seen.
int DrawingFile::format(std::string_view codes, std::initializer_list<void*> arguments) {
  const void* const* next = arguments.begin();
  // When the arguments run out the remaining codes act as if given null, so their fields are
  // skipped.
  auto take = [&]() -> void* { return next != arguments.end() ? const_cast<void*>(*next++) : nullptr; };
  int repeat = 1;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const char code = codes[k];
    if (code >= '0' && code <= '9') {
      repeat = 0;
      while (k < codes.size() && codes[k] >= '0' && codes[k] <= '9') repeat = repeat * 10 + (codes[k++] - '0');
      // The digit loop stops on the code itself; stepping back lets the outer loop's increment
      // land on it.
      --k;
      continue;
    }
    if (code == '*' || code == 'A') {
      // The count is fetched only when its code is reached, so it can be a value that an earlier
      // code of the same call has just read.
      const int* n = static_cast<const int*>(take());
      repeat = n ? *n : 0;
      continue;
    }
    void* target = nullptr;
    switch (code) {
      case 'b': case 'c': {
        auto* p = static_cast<std::uint8_t*>(take());
        for (int i = 0; i < repeat; ++i) {
          // 'c' takes one raw byte, while 'b' takes a compact integer, which may span several
          // bytes, and narrows it.
          const std::uint8_t value = code == 'c' ? getByte() : static_cast<std::uint8_t>(getLong());
          if (p) p[i] = value;
        }
        break;
      }
      case 's': {
        auto* p = static_cast<std::int16_t*>(take());
        for (int i = 0; i < repeat; ++i) {
          const auto value = static_cast<std::int16_t>(getLong());
          if (p) p[i] = value;
        }
        break;
      }
      case 'i': case 'l': {
        auto* p = static_cast<std::int32_t*>(take());
        for (int i = 0; i < repeat; ++i) {
          const std::int32_t value = getLong();
          if (p) p[i] = value;
        }
        break;
      }
      case 'f': {
        auto* p = static_cast<float*>(take());
        for (int i = 0; i < repeat; ++i) {
          const auto value = static_cast<float>(getDouble());
          if (p) p[i] = value;
        }
        break;
      }
      case 'd': case 'R': case 'E': case 'x': case 'D': {
        auto* p = static_cast<double*>(take());
        for (int i = 0; i < repeat; ++i) {
          const double value = code == 'D' ? getLegacyDouble() : getDouble();
          if (p) p[i] = value;
        }
        break;
      }
      case '.': {
        // Takes two arguments, a mask and a target, and the character after the dot gives the
        // target's width. One stored integer sets or clears the mask's bits and leaves the others:
        // mask 4 on 0x09 gives 0x0D when it is nonzero.
        const int* mask = static_cast<const int*>(take());
        target = take();
        const char width = k + 1 < codes.size() ? codes[++k] : 'b';
        const bool set = getLong() != 0;
        const std::uint32_t bits = mask ? static_cast<std::uint32_t>(*mask) : 0u;
        if (!target) break;
        if (width == 's') {
          auto* v = static_cast<std::uint16_t*>(target);
          *v = static_cast<std::uint16_t>(set ? (*v | bits) : (*v & ~bits));
        } else if (width == 'i' || width == 'l') {
          auto* v = static_cast<std::uint32_t*>(target);
          *v = set ? (*v | bits) : (*v & ~bits);
        } else {
          auto* v = static_cast<std::uint8_t*>(target);
          *v = static_cast<std::uint8_t>(set ? (*v | bits) : (*v & ~bits));
        }
        break;
      }
      case 'C': {
        auto* p = static_cast<std::string*>(take());
        std::string text = getCountedText(255);
        if (p) *p = std::move(text);
        break;
      }
      case 'S': case 'T': {
        auto* p = static_cast<std::string*>(take());
        std::string text;
        // The two codes differ in bytes consumed: for a stored count of 5, 'S' reads four and 'T'
        // five.
        if (code == 'S') (void)getOwnedText(text);
        else text = getText();
        if (p) *p = std::move(text);
        break;
      }
      default:
        break;  // separators and codes without meaning here
    }
    // A repeat count holds for the one code right after it; even a separator in between resets it.
    repeat = 1;
  }
  // Reaching the end of the file is not a stream error, so a field cut short there does not by
  // itself give -1.
  if (stream_ && std::ferror(stream_)) failed_ = true;
  return failed_ ? -1 : 0;
}

long DrawingFile::tell() const { return stream_ ? std::ftell(stream_) : -1; }

// A successful seek also clears the end-of-file state, so the feof tests in the table loops start
// afresh.
bool DrawingFile::seek(long position) { return stream_ && std::fseek(stream_, position, SEEK_SET) == 0; }

}  // namespace engine
