/*
 * Builds big-endian record bytes and queues them as functions that write nothing until a section
 * is played onto an IcodeWriter. The item methods compose a RecordBytes and hand it to record(),
 * while the free functions return a Piece that can join the stream through piece() or fill a
 * section of its own through piecesSection(). Pieces run in the order they were added. Since page
 * offsets are known only at that point, padding and page breaks depend on where the section
 * starts.
 */
#include "testkit/item_stream_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace testkit {

// Keeps the low eight bits only, so 256 is stored as 0 and -1 as 255.
RecordBytes& RecordBytes::u8(int v) {
  bytes.push_back(static_cast<std::uint8_t>(v));
  return *this;
}
// Going through an unsigned type lets one method take both -1 and 65535, which give the same two
// bytes, FF FF.
RecordBytes& RecordBytes::i16(int v) {
  const auto u = static_cast<std::uint16_t>(v);
  bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  bytes.push_back(static_cast<std::uint8_t>(u));
  return *this;
}
RecordBytes& RecordBytes::i32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
  return *this;
}
// Stores the bit pattern of the float, not its rounded value: 1.0f becomes 3F 80 00 00.
RecordBytes& RecordBytes::f32(float v) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
RecordBytes& RecordBytes::text(const std::string& s) {
  bytes.insert(bytes.end(), s.begin(), s.end());
  return *this;
}
// The count must not be negative, because the cast would turn it into a huge size.
RecordBytes& RecordBytes::zeros(int n) {
  bytes.insert(bytes.end(), static_cast<size_t>(n), 0);
  return *this;
}

// The bytes are copied into the piece, so the caller's record may change or go away before the
// section is written.
ItemStreamBuilder& ItemStreamBuilder::record(const RecordBytes& r) {
  auto bytes = r.bytes;
  pieces_.push_back([bytes](IcodeWriter& w) { w.placeRecord(bytes); });
  return *this;
}

// The offset is compared when the piece runs. At offset 1000, padTo(1020) adds 20 zeros; at 1020
// or beyond it adds nothing and does not go on to the next page.
ItemStreamBuilder& ItemStreamBuilder::padTo(int offset) {
  pieces_.push_back([offset](IcodeWriter& w) {
    const int at = w.position() % kPageSize;
    if (at < offset) w.placeRun(std::vector<std::uint8_t>(static_cast<size_t>(offset - at), 0));
  });
  return *this;
}

// Each filler byte is a complete one-byte record, the same as bare(207), so any number of them
// leaves the stream at a record boundary.
ItemStreamBuilder& ItemStreamBuilder::fillTo(int offset) {
  pieces_.push_back([offset](IcodeWriter& w) {
    const int at = w.position() % kPageSize;
    if (at < offset) w.placeRun(std::vector<std::uint8_t>(static_cast<size_t>(offset - at), 207));
  });
  return *this;
}

ItemStreamBuilder& ItemStreamBuilder::piece(Piece p) {
  pieces_.push_back(std::move(p));
  return *this;
}

ItemStreamBuilder& ItemStreamBuilder::byteAttr(int type, int value) {
  return record(RecordBytes{}.u8(type).u8(value));
}
ItemStreamBuilder& ItemStreamBuilder::shortAttr(int type, int value) {
  return record(RecordBytes{}.u8(type).i16(value));
}
ItemStreamBuilder& ItemStreamBuilder::floatsRecord(int type, std::vector<float> values) {
  RecordBytes r;
  r.u8(type);
  for (float v : values) r.f32(v);
  return record(r);
}
ItemStreamBuilder& ItemStreamBuilder::bare(int type) { return record(RecordBytes{}.u8(type)); }

// The length byte counts the type byte and itself as well as head and text. Head and text together
// may therefore take at most 253 bytes; more would wrap the length in u8().
ItemStreamBuilder& ItemStreamBuilder::counted(int type, const RecordBytes& head,
                                              const std::string& text) {
  RecordBytes r;
  r.u8(type).u8(static_cast<int>(2 + head.bytes.size() + text.size()));
  r.bytes.insert(r.bytes.end(), head.bytes.begin(), head.bytes.end());
  r.text(text);
  return record(r);
}

namespace {
// Splits a long text into a first record of length 255 and continuation
// records of up to 253 characters, the last shorter than 255 bytes.
std::vector<std::string> continuationPieces(const std::string& rest) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    // Only a piece under 253 characters ends the loop, so a rest of exactly 253 yields a full
    // piece and then an empty one. An empty rest still yields one empty piece.
    const size_t n = std::min<size_t>(253, rest.size() - at);
    out.push_back(rest.substr(at, n));
    at += n;
    if (n < 253) break;
  }
  return out;
}
}  // namespace

ItemStreamBuilder& ItemStreamBuilder::text(float x, float y, int justification,
                                           const std::string& s) {
  RecordBytes head;
  head.f32(x).f32(y).u8(justification);
  // The head takes 9 bytes, so 243 characters give length 254, and one more would reach the 255
  // that marks a continued record. A text of 500 characters is split into 244, 253 and 3; one of
  // 244 is followed by an empty 223 record of length 2.
  if (s.size() <= 243) return counted(254, head, s);
  counted(224, head, s.substr(0, 244));
  for (const std::string& piece : continuationPieces(s.substr(244)))
    counted(223, RecordBytes{}, piece);
  return *this;
}

ItemStreamBuilder& ItemStreamBuilder::pendingText(int type, const std::string& s) {
  // Other types are never split, so their text must fit the 253 bytes that counted() allows. A 221
  // text of exactly 253 characters already takes the long form and ends with an empty 223 record.
  if (type != 221 || s.size() < 253) return counted(type, RecordBytes{}, s);
  counted(221, RecordBytes{}, s.substr(0, 253));
  for (const std::string& piece : continuationPieces(s.substr(253)))
    counted(223, RecordBytes{}, piece);
  return *this;
}

ItemStreamBuilder& ItemStreamBuilder::dimension(float x, float y, int subtype,
                                                const std::vector<float>& eleven, int unitWord,
                                                const std::string& s) {
  RecordBytes head;
  head.f32(x).f32(y).u8(subtype);
  // Exactly eleven floats are written: missing ones become zero and extra ones are ignored. The
  // head is thus always 55 bytes, which leaves 198 for the text.
  for (int i = 0; i < 11; ++i) head.f32(i < static_cast<int>(eleven.size()) ? eleven[i] : 0.0f);
  head.i16(unitWord);
  return counted(255, head, s);
}

// The record has no length byte; its size follows from the type and the format kind alone. A wrong
// kind_ would therefore shift everything after it for a reader.
ItemStreamBuilder& ItemStreamBuilder::imageRecord(int type, const ImageRecordSpec& s) {
  RecordBytes r;
  r.u8(type).f32(s.a).f32(s.b).f32(s.c).f32(s.d).f32(s.ox).f32(s.oy);
  r.i16(s.width).i16(s.height).i16(s.depth).i16(s.resolution).u8(s.encoding);
  if (kind_ >= 1002) {
    r.u8(s.cornerFlag);
    for (int i = 0; i < 8; ++i) r.f32(i < static_cast<int>(s.corners.size()) ? s.corners[i] : 0.0f);
    r.f32(s.scale);
    // This return must come before the shared number, which type 247 carries only in kinds above
    // 1002. Those records are 73 bytes long, while type 218 adds five more for 78 from kind 1002
    // on.
    if (type == 247 && kind_ == 1002) return record(r);  // 71 bytes
    r.i16(s.sharedNumber);
    if (type == 218) r.u8(s.storageKind).i32(s.storedSize);
  } else {
    r.u8(0);  // 35 bytes in the oldest layout
  }
  return record(r);
}

// The record is always 34 bytes, with the fields in the order of the parameters.
ItemStreamBuilder& ItemStreamBuilder::fileWin(int fileType, int fileNumber, float scale,
                                              int windowCode, int orientation, float margin,
                                              int sideUp, std::int32_t layers, float x0, float y0,
                                              float x1, float y1) {
  return record(RecordBytes{}.u8(219).u8(fileType).u8(fileNumber).f32(scale).u8(windowCode)
                    .u8(orientation).f32(margin).u8(sideUp).i32(layers).f32(x0).f32(y0)
                    .f32(x1).f32(y1));
}

SectionSpec ItemStreamBuilder::section(std::int16_t entry) const {
  // The section gets its own copy of the pieces, so it outlives the builder and is unaffected by
  // later calls on it.
  auto pieces = pieces_;
  return SectionSpec{entry, [pieces](IcodeWriter& w) {
                       for (const Piece& p : pieces) p(w);
                     }};
}

SectionSpec piecesSection(std::int16_t entry, std::vector<Piece> pieces) {
  return SectionSpec{entry, [pieces](IcodeWriter& w) {
                       for (const Piece& p : pieces) p(w);
                     }};
}

// Each row's count is a record and stays in one page, while its bytes may run over the page end.
// An empty row leaves just a zero count.
Piece imageRowsBlock(const std::vector<std::vector<std::uint8_t>>& rows) {
  return [rows](IcodeWriter& w) {
    for (const auto& row : rows) {
      w.placeRecord(RecordBytes{}.i16(static_cast<int>(row.size())).bytes);
      if (!row.empty()) w.placeRun(row);
    }
  };
}

Piece compressedImageBlock(const std::vector<std::uint8_t>& data) {
  return [data](IcodeWriter& w) {
    w.placeRecord(RecordBytes{}.i32(static_cast<std::int32_t>(data.size())).bytes);
    if (!data.empty()) w.placeRun(data);
  };
}

// Every component is a record of its own, so a page end may fall between the three values of one
// entry but never inside a value.
Piece paletteBlock(const std::vector<std::array<std::uint16_t, 3>>& entries, bool withCount) {
  return [entries, withCount](IcodeWriter& w) {
    if (withCount) w.placeRecord(RecordBytes{}.i16(static_cast<int>(entries.size())).bytes);
    for (const auto& e : entries)
      for (std::uint16_t v : e) w.placeRecord(RecordBytes{}.i16(v).bytes);
  };
}

// The count bytes are written as given and not derived from the vectors, so the caller has to keep
// them in step. The whole entry, 12 bytes plus 4 per float, is one record.
Piece bridgeEntry(const BridgeEntrySpec& e) {
  RecordBytes r;
  r.u8(e.mode).u8(e.code2).u8(e.count).u8(e.widthCountByte).f32(e.gap).f32(e.second);
  for (float v : e.widths) r.f32(v);
  for (float v : e.positions) r.f32(v);
  for (float v : e.secondWidths) r.f32(v);
  for (float v : e.secondPositions) r.f32(v);
  auto bytes = r.bytes;
  return [bytes](IcodeWriter& w) { w.placeRecord(bytes); };
}

// The stored size is in bytes and leaves out the closing zero. An empty text is the 14-byte header
// alone, without that zero.
Piece storedTextRecord(int kind, const std::string& text, std::int32_t key1, std::int32_t key2) {
  return [=](IcodeWriter& w) {
    w.placeRecord(RecordBytes{}.i16(kind).i32(static_cast<std::int32_t>(text.size())).i32(key1).i32(key2).bytes);
    if (!text.empty()) w.placeRun(RecordBytes{}.text(text).u8(0).bytes);
  };
}

// Everything goes out as one run, so even the four-byte size may be split by a page end, unlike
// the sizes in the record-based blocks.
Piece embeddedFile(const std::string& name, const std::string& contents) {
  return [=](IcodeWriter& w) {
    w.placeRun(RecordBytes{}.text(name).u8(0).i32(static_cast<std::int32_t>(contents.size())).text(contents).bytes);
  };
}

Piece recordTypeNames(std::int16_t word, const std::vector<std::pair<int, int>>& typeLengths,
                      const std::vector<std::string>& names) {
  return [=](IcodeWriter& w) {
    RecordBytes r;
    r.i16(word);
    for (size_t i = 0; i < typeLengths.size(); ++i)
      r.u8(typeLengths[i].first).u8(typeLengths[i].second).text(i < names.size() ? names[i] : "").u8(0);
    // A zero in place of a type ends the table, so 0 cannot be used as a type in typeLengths.
    r.u8(0);
    w.placeRun(r.bytes);
  };
}

// Packs six character codes into one number: five digits in base 37, then a last one in base 39,
// which leaves room for the codes 37 and 38. "A" gives 1 * 37^4 * 39 = 73092279 and "A$" gives
// 73092316. The part should start with a letter, which keeps the result within 32 bits.
std::int32_t packedNamePart(const std::string& part) {
  auto code = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= '0' && c <= '9') return c - '0' + 27;
    if (c == '$') return 37;
    if (c == '.') return 38;
    return 0;
  };
  std::array<int, 6> slots{};
  std::string body = part;
  int suffix = 0;
  // A trailing '$' or '.' always moves to the sixth slot, however short the name. The size limit
  // leaves at most five characters before it, so that slot is free; in a seven-character part the
  // mark is dropped with everything past the sixth.
  if (!body.empty() && (body.back() == '$' || body.back() == '.') && body.size() < 7) {
    suffix = code(body.back());
    body.pop_back();
  }
  for (size_t i = 0; i < body.size() && i < 6; ++i) slots[i] = code(body[i]);
  if (suffix) slots[5] = suffix;
  std::int32_t v = 0;
  for (int i = 0; i < 5; ++i) v = v * 37 + slots[i];
  return v * 39 + slots[5];
}

Piece storedNumber(const std::string& part, float value) {
  const std::int32_t word = packedNamePart(part);
  return [=](IcodeWriter& w) { w.placeRecord(RecordBytes{}.i32(word).f32(value).bytes); };
}

// Writes the head only; the member records have to follow as pieces of their own, and their number
// is not checked against members.
Piece storedGroup(const std::string& part, int members) {
  const std::int32_t word = packedNamePart(part);
  return [=](IcodeWriter& w) { w.placeRecord(RecordBytes{}.i32(word).i16(members).bytes); };
}

}  // namespace testkit
