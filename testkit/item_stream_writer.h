#pragma once
// Writers of the design sections that carry items: the item stream, stored
// image data, bridge-set tables, stored UTF-8 texts, embedded files, the
// table of record-type names and stored number variables. Each builds the
// bytes of its section on an IcodeWriter, with the page rules of the files
// (records never cross a page end; runs of bytes do).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testkit/icode_writer.h"

namespace testkit {

using Piece = std::function<void(IcodeWriter&)>;

// Big-endian record bytes.
struct RecordBytes {
  std::vector<std::uint8_t> bytes;
  RecordBytes& u8(int v);
  RecordBytes& i16(int v);
  RecordBytes& i32(std::int32_t v);
  RecordBytes& f32(float v);
  RecordBytes& text(const std::string& s);
  RecordBytes& zeros(int n);
};

// The fields of an image record (types 218 and 247).
struct ImageRecordSpec {
  float a = 1, b = 0, c = 0, d = 1, ox = 0, oy = 0;
  int width = 1, height = 1, depth = 8, resolution = 100, encoding = 2;
  int cornerFlag = 0;
  std::vector<float> corners;  // eight values when cornerFlag > 0
  float scale = 1.0f;
  int sharedNumber = 0;
  int storageKind = 0;
  std::int32_t storedSize = 0;
};

class ItemStreamBuilder {
 public:
  explicit ItemStreamBuilder(int formatKind = 1100) : kind_(formatKind) {}

  // A record as it stands (placed whole in one page).
  ItemStreamBuilder& record(const RecordBytes& r);
  // Zero bytes up to a page offset, so that the next record starts there.
  ItemStreamBuilder& padTo(int offset);
  // No-op records (207) up to a page offset.
  ItemStreamBuilder& fillTo(int offset);
  // Any piece of bytes (image blocks of older files lie in the stream).
  ItemStreamBuilder& piece(Piece p);

  ItemStreamBuilder& byteAttr(int type, int value);
  ItemStreamBuilder& shortAttr(int type, int value);
  ItemStreamBuilder& floatsRecord(int type, std::vector<float> values);
  ItemStreamBuilder& bare(int type);  // 207, 230
  // A counted record: type, length byte, head bytes, text.
  ItemStreamBuilder& counted(int type, const RecordBytes& head, const std::string& text);

  ItemStreamBuilder& itemNumber(int hundredths) { return shortAttr(235, hundredths); }
  ItemStreamBuilder& moveTo(float x, float y) { return floatsRecord(243, {x, y}); }
  ItemStreamBuilder& lineTo(float x, float y) { return floatsRecord(244, {x, y}); }
  ItemStreamBuilder& arc(float cx, float cy, float sweep) { return floatsRecord(246, {cx, cy, sweep}); }
  // TEXT (254), or 224 with 223 continuation records for a long text.
  ItemStreamBuilder& text(float x, float y, int justification, const std::string& s);
  // The pending texts 221 (continued by 223) and 222.
  ItemStreamBuilder& pendingText(int type, const std::string& s);
  ItemStreamBuilder& dimension(float x, float y, int subtype, const std::vector<float>& eleven,
                               int unitWord, const std::string& s);
  ItemStreamBuilder& imageRecord(int type, const ImageRecordSpec& spec);
  ItemStreamBuilder& fileWin(int fileType, int fileNumber, float scale, int windowCode,
                             int orientation, float margin, int sideUp, std::int32_t layers,
                             float x0, float y0, float x1, float y1);

  // The stream section (entry 11).
  SectionSpec section(std::int16_t entry = 11) const;

 private:
  int kind_;
  std::vector<Piece> pieces_;
};

// Image data blocks.
Piece imageRowsBlock(const std::vector<std::vector<std::uint8_t>>& rows);
Piece compressedImageBlock(const std::vector<std::uint8_t>& data);
// A palette: with a count word (format kind 1005 and later) or without.
Piece paletteBlock(const std::vector<std::array<std::uint16_t, 3>>& entries, bool withCount);
SectionSpec piecesSection(std::int16_t entry, std::vector<Piece> pieces);

// Bridge-set entry of section 21 (or 32 with the second value set).
struct BridgeEntrySpec {
  int mode = 1, code2 = 0, count = 0, widthCountByte = 0;
  float gap = 0, second = 0;
  std::vector<float> widths, positions, secondWidths, secondPositions;
};
Piece bridgeEntry(const BridgeEntrySpec& e);

// Stored UTF-8 text record (section 33).
Piece storedTextRecord(int kind, const std::string& text, std::int32_t key1, std::int32_t key2);
// Embedded file entry (section 22).
Piece embeddedFile(const std::string& name, const std::string& contents);
// Table of record-type names (page-1 entry 19).
Piece recordTypeNames(std::int16_t word, const std::vector<std::pair<int, int>>& typeLengths,
                      const std::vector<std::string>& names);

// Packed name part of a variable (magnitude, as files store it).
std::int32_t packedNamePart(const std::string& part);
// Stored variable records (section 14): a number, a group head.
Piece storedNumber(const std::string& part, float value);
Piece storedGroup(const std::string& part, int members);

}  // namespace testkit
