#pragma once
// Reading drawings of the foreign drawing format with the 64-byte big-endian
// header: the container (header, six sections, class and length tables) and
// the record codec (compact integers, reals and texts driven by format
// strings). This edition only reads these files; the document and its
// objects are built on top of it (engine/import/drawing_document.h).
//
// File layout: bytes 0-3 the magic word 0x00ABCDE0 with a variant in its low
// four bits, 6-7 the format version (at most 7), 8-11 the offset of the data
// segment, 12-35 the offsets of sections 1 to 6 (0 = absent), 60-63 a time
// stamp. Section 1 is the class table, 5 the length table, 2 the layers,
// 3 the symbols, 4 the variables, 6 the planes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Failures of opening a drawing file.
inline constexpr int kDrawingBadArgument = -100;
inline constexpr int kDrawingCannotOpen = -101;
inline constexpr int kDrawingNoHeader = -102;
inline constexpr int kDrawingBadMagic = -103;
inline constexpr int kDrawingBadVersion = -104;
inline constexpr int kDrawingTruncated = -105;
inline constexpr int kDrawingStreamError = -1;

inline constexpr std::uint32_t kDrawingOpenRead = 1;
inline constexpr std::uint32_t kDrawingAnyMagic = 8;
inline constexpr std::uint32_t kDrawingMagic = 0x00ABCDE0u;
inline constexpr std::uint16_t kDrawingMaxFormatVersion = 7;
inline constexpr int kDrawingHeaderSize = 64;
inline constexpr std::int32_t kLengthTableBit = 0x100000;

// Object class ids of the registry (names by drawingClassName).
inline constexpr int kDrawingClassCount = 45;
enum DrawingClassId : std::uint16_t {
  kDrawLine = 1,
  kDrawPoint = 2,
  kDrawEllipse = 3,
  kDrawSpline = 4,
  kDrawClump = 5,
  kDrawHatch = 6,
  kDrawArc = 10,
  kDrawArcTangent = 11,
  kDrawArcCentre = 12,
  kDrawArcThreePoint = 13,
  kDrawDimensionFirst = 14,
  kDrawDimension = 14,
  kDrawAngularDimension = 15,
  kDrawLinearDimension = 16,
  kDrawArcLengthDimension = 17,
  kDrawRadiusDimension = 18,
  kDrawRadiusDimension2 = 19,
  kDrawDiameterDimension = 20,
  kDrawDimensionLast = 20,
  kDrawWorkPlane = 21,
  kDrawStyle = 24,
  kDrawText = 26,
  kDrawBalloon = 27,
  kDrawTolerance = 28,
  kDrawLabel = 29,
  kDrawFile = 31,
  kDrawGObject = 32,
  kDrawLayerTable = 33,
  kDrawBezier = 34,
  kDrawBridgedLine = 37,
  kDrawBridgedArc = 38,
  kDrawBridgedSpline = 39,
  kDrawBridgedEllipse = 40,
  kDrawPanel = 41,
  kDrawVolume = 43,
  kDrawNurbSurface = 44,
};

// The registry name of a class id ("" for 0 and ids outside 1..44).
std::string_view drawingClassName(int classId);
// The class id of the first registry entry 1..44 with that name; "ballon"
// stands for "balloon"; 0 for any other name.
int drawingClassIdByName(std::string_view name);

struct ClassTableEntry {
  std::int32_t classId = 0;  // 0: the name is no registered class
  std::uint16_t version = 0;
  std::string name;          // cut to 27 characters
};

// One open drawing file being read.
class DrawingFile {
 public:
  DrawingFile() = default;
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;
  ~DrawingFile();

  // Opens for reading (flags 1, with 8 any magic word is taken): checks the
  // header, reads the class table and the length table, hands the other
  // present sections to readSection in the order 2, 3, 4, 6 and stands at
  // the data segment. 0 or one of the codes above.
  using SectionReader = void (*)(DrawingFile& file, int section, void* context);
  int open(const std::string& path, std::uint32_t flags, SectionReader readSection = nullptr,
           void* context = nullptr);
  // Closes the stream; kDrawingStreamError when it met an error.
  int close();

  // --- header ---
  std::uint8_t magicVariant = 0;
  std::uint16_t formatVersion = 0;
  std::uint32_t dataOffset = 0;
  std::array<std::uint32_t, 6> sectionOffsets{};
  std::uint32_t timeStamp = 0;
  // The product version the class versions fit (100..700), 999 when none.
  std::int32_t productVersion = 212;

  std::vector<ClassTableEntry> classes;
  std::vector<std::int32_t> lengths;

  // The version recorded for a class, adding it with version 0 when absent.
  std::uint16_t classVersion(int classId);
  // A length with bit 0x100000 refers to the length table.
  std::int32_t resolveLength(std::int32_t length) const;

  // --- codec (reading) ---
  // A raw byte; 0xFF at the end of the stream.
  std::uint8_t getByte();
  std::int32_t getLong();
  double getDouble();
  // Legacy real ("D").
  double getLegacyDouble();
  // "C": a counted text; at most capacity characters are kept, the rest is
  // consumed.
  std::string getCountedText(std::size_t capacity = 255);
  // "S": false for the null text; "T": never null.
  bool getOwnedText(std::string& out);
  std::string getText();
  // Runs a format string of the codec with one pointer per code (a "."
  // code takes its mask as a further argument, passed as a pointer to an
  // int). Codes: digits and "*" repeat counts; b s i l f d R E x D c; ".b"
  // ".s" ".i" ".l"; C (std::string*, capacity 255), S and T (std::string*).
  // -1 when the stream is in error after the call, else 0.
  int format(std::string_view codes, std::initializer_list<void*> arguments);

  long tell() const;
  bool seek(long position);
  bool failed() const { return failed_; }

 private:
  bool readHeader(std::uint32_t flags);
  void readClassTable();
  void readLengthTable();
  void detectProductVersion();
  std::string decodeText(std::size_t fileBytes, std::size_t capacity);

  std::FILE* stream_ = nullptr;
  bool failed_ = false;
};

// The compact forms, decoded from any byte source: next() gives the next
// byte, 0xFF past the end.
double realFromPattern(std::uint64_t pattern);
template <typename NextByte>
std::int32_t decodeCompactLong(NextByte&& next) {
  const std::uint8_t lead = next();
  int count = 0;
  std::int32_t flip = 0;
  switch (lead >> 4) {
    case 0x4: case 0xB: count = 1; flip = 0x40; break;
    case 0x5: case 0xA: count = 2; flip = 0x50; break;
    case 0x6: case 0x9: count = 3; flip = 0x60; break;
    case 0x7: case 0x8: count = 4; flip = 0x70; break;
    default: return static_cast<std::int8_t>(lead);
  }
  auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(lead)) ^ flip);
  for (int i = 0; i < count; ++i) value = value * 256u + next();
  return static_cast<std::int32_t>(value);
}
// Constant (1 byte), short (2), packed (3..8) and full (9) forms.
double constantReal(std::uint8_t lead);
template <typename NextByte>
double decodeCompactReal(NextByte&& next) {
  const std::uint8_t lead = next();
  const int high = lead >> 4;
  if (high == 0) return constantReal(lead);
  if (high == 1 || high == 9) {
    const std::uint64_t sign = (lead & 0x80u) ? 1u : 0u;
    const std::uint64_t exponent = 1016u + (lead & 0xFu);
    const std::uint64_t top = next();
    return realFromPattern((sign << 63) | (exponent << 52) | (top << 44));
  }
  std::uint64_t pattern = 0;
  if ((lead & 0xF0u) == 0x80u) {
    for (int i = 0; i < 8; ++i) pattern = (pattern << 8) | next();
    return realFromPattern(pattern);
  }
  const int n = (lead >> 4) & 7;
  pattern = static_cast<std::uint64_t>(lead & 0x8Fu) << 56;
  for (int i = 0; i < n; ++i) pattern |= static_cast<std::uint64_t>(next()) << (48 - 8 * i);
  pattern += static_cast<std::uint64_t>(0x3800u) << 48;
  return realFromPattern(pattern);
}

// The 3D points and vectors of drawing objects: x, y, z and w.
using DrawingVector = std::array<double, 4>;
// "3d": three compact reals into x, y and z.
void readDrawingVector(DrawingFile& file, DrawingVector& v);

}  // namespace engine
