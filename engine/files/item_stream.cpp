#include "engine/files/item_stream.h"

#include <algorithm>

#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/files/big_endian.h"
#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/files/section_bytes.h"
#include "engine/files/stored_images.h"
#include "engine/files/workspace_file.h"
#include "engine/plot/charset.h"
#include "platform/status_codes.h"

namespace engine {

// ---- bridge-set tables ----

bool BridgeSetTable::append(BridgeSet* set) {
  if (sets_.size() >= capacity_) return false;
  retainBridgeSet(set);
  sets_.push_back(set);
  return true;
}

void BridgeSetTable::clear() {
  for (BridgeSet* set : sets_) releaseBridgeSet(set);
  sets_.clear();
}

BridgeSet* BridgeSetTable::at(std::int64_t i) const {
  if (i < 0 || i >= static_cast<std::int64_t>(sets_.size())) return nullptr;
  return sets_[static_cast<size_t>(i)];
}

// ---- globals ----

ItemStreamGlobals& itemStreamGlobals() {
  static ItemStreamGlobals globals;
  return globals;
}

void resetItemStreamAttributes(ItemStreamState& s) {
  s.record = StreamRecord{};
  s.typeCode = 0;
  s.flagByte = 0;
  s.pointage = 0;
  s.bridgeCount = -101;
  s.bridgeGap = -101.0f;
  s.bridgeSetIndex = -1;
  s.sharedBridgeNumber = 0;
  s.textSize = -100.0f;
  s.textSlant = -100.0f;
  s.textAngle = -100.0f;
  s.penPosition = Point2D{};
  s.itemNumber = 0;
  s.previousNumber = 0;
  s.depth = 0;
  s.sectionCount = 0;
  s.windowMargins = {-100.0f, -100.0f, -100.0f};
  s.imageName.clear();
  s.imageMode = 0;
  s.imageSize = {0.0f, 0.0f};
  s.imageCropSet = 0;
  s.imageCrop = {};
  resetSectionAttributes(s);
}

void resetSectionAttributes(ItemStreamState& s) {
  s.sectionClass = 0;
  s.marginMode = 0;
  s.width = 0.0f;
  s.textPair = {0.0f, 1.0f};
  s.dimCodeA = 0;
  s.headCode = 0;
  s.dimUnit = {};
  s.dimCodeC = 0;
  s.dimCodeB = 0;
  s.dimOffsetSet = 0;
  s.dimOffsetDown = 0;
  s.dimOffset = {0.0f, 0.0f};
  s.textCode = 0;
  s.fileWindowNumber = 0;
  s.flagByte = 0;
  s.pendingText1.clear();
  s.pendingText2.clear();
  s.previousNumber = 0;
}

// ---- record layouts ----


namespace {

// Shortest length a counted record of the type can have.
int minimumCountedLength(int type) {
  switch (type) {
    case 213: case 224: case 254: return 11;
    case 255: return 57;
    default: return 2;
  }
}

bool isForeign(int type) { return type < 205 || type == 245; }

void corrupt(FileLayer& fl) { fl.status.set(status::NICODW); }

// The engine's deferred status: reported after the operation.
platform::StatusWord& deferred() { return engineStatus().pendingStatusCode; }

float fAt(const std::uint8_t* p, int off) { return getBE32Float(p + off); }
std::int32_t sAt(const std::uint8_t* p, int off) { return getBE16(p + off); }

void decodeFields(const std::uint8_t* p, int type, int length, int kind, StreamRecord& r) {
  auto floats = [&](int from, int count, int into = 0) {
    for (int i = 0; i < count; ++i) r.f[into + i] = fAt(p, from + 4 * i);
  };
  switch (type) {
    case 205: floats(1, 3); break;
    case 206: case 242: case 243: case 244: floats(1, 2); break;
    case 208: case 209: case 217: case 235: case 236: r.n[0] = sAt(p, 1); break;
    case 210: case 214: case 215: case 216: case 220: case 227: case 229:
    case 231: case 232: case 233: case 234: r.n[0] = p[1]; break;
    case 211: r.n[0] = getBE32(p + 1); break;
    case 212: case 226: case 248: case 249: case 250: floats(1, 4); break;
    case 213:
      r.n[0] = p[2];
      floats(3, 2);
      r.text.assign(reinterpret_cast<const char*>(p + 11), static_cast<size_t>(length - 11));
      break;
    case 218: case 247:
      floats(1, 6);              // a, b, c, d, ox, oy
      r.n[0] = sAt(p, 25);       // width
      r.n[1] = sAt(p, 27);       // height
      r.n[2] = sAt(p, 29);       // depth word
      r.n[3] = sAt(p, 31);       // resolution
      r.n[4] = p[33];            // encoding code
      r.f[14] = 1.0f;            // scale value
      if (kind >= 1002) {
        r.n[5] = p[34];          // corner flag
        if (r.n[5] > 0) floats(35, 8, 6);
        r.f[14] = fAt(p, 67);
      }
      if (kind >= 1003) r.n[6] = sAt(p, 71);  // shared image number
      if (type == 218 && kind >= 1002) {
        r.n[7] = p[73];                       // storage kind
        r.n[8] = getBE32(p + 74);             // stored data size
      }
      break;
    case 219:
      r.n[0] = p[1];
      r.n[1] = p[2];
      r.f[0] = fAt(p, 3);
      r.n[2] = p[7];
      r.n[3] = p[8];
      r.f[1] = fAt(p, 9);
      r.n[4] = p[13];
      r.n[5] = getBE32(p + 14);
      floats(18, 4, 2);
      break;
    case 221: case 222: case 223:
      r.text.assign(reinterpret_cast<const char*>(p + 2), static_cast<size_t>(length - 2));
      break;
    case 224: case 254:
      floats(2, 2);
      r.n[0] = p[10];
      r.text.assign(reinterpret_cast<const char*>(p + 11), static_cast<size_t>(length - 11));
      break;
    case 225: r.n[0] = sAt(p, 1); r.n[1] = p[3]; r.n[2] = p[4]; break;
    case 228: floats(1, 5); break;
    case 237: case 238: case 239: case 240: case 241: r.f[0] = fAt(p, 1); break;
    case 246: floats(1, 3); break;
    case 251: floats(1, kind < 1001 ? 8 : 6); break;
    case 252: floats(1, 6); break;
    case 253:
      r.n[0] = p[1];
      floats(2, 5);
      r.f[5] = fAt(p, 22);
      break;
    case 255:
      floats(2, 2);
      r.n[0] = p[10];
      floats(11, 11, 2);
      r.n[1] = sAt(p, 55);
      r.text.assign(reinterpret_cast<const char*>(p + 57), static_cast<size_t>(length - 57));
      break;
    default: break;
  }
}

// Moves past the empty rest of a page: at the page end, or on a zero byte
// where a type byte is expected, the cursor goes to the next page. False
// when the stream ends first or the page could not be fetched.
bool toNextTypeByte(FileLayer& fl, const ItemStreamState& s, bool& pageStartsWithZero) {
  pageStartsWithZero = false;
  if (fl.workspace.position >= s.streamEnd) return false;
  if (fl.workspace.offset >= kPageSize || *cursorBytes(fl) == 0) {
    const std::int32_t nextStart = (fl.workspace.page + 1) * kPageSize;
    if (nextStart >= s.streamEnd) {
      // The rest of the stream is empty: its end is reached without
      // fetching a page that may lie beyond the file.
      fl.workspace.page += 1;
      fl.workspace.offset = 0;
      fl.workspace.position = nextStart;
      return false;
    }
    nextWorkspacePage(fl);
    if (!fl.status.isBlank()) return false;
    if (fl.workspace.position >= s.streamEnd) return false;
    pageStartsWithZero = *cursorBytes(fl) == 0;
  }
  return true;
}

// The length of a counted or fixed record at the cursor, checked against
// its page and the stream; 0 with "NICODW" when it does not fit.
int checkedLength(FileLayer& fl, const ItemStreamState& s, int type) {
  int length;
  if (isCountedRecord(type)) {
    if (bytesLeftInPage(fl) < 2) return corrupt(fl), 0;
    length = cursorBytes(fl)[1];
    if (length < minimumCountedLength(type)) return corrupt(fl), 0;
  } else {
    length = fixedRecordLength(type, s.file.formatKind);
  }
  if (length > bytesLeftInPage(fl) ||
      static_cast<std::int64_t>(fl.workspace.position) + length > s.streamEnd)
    return corrupt(fl), 0;
  return length;
}

}  // namespace

bool appendContinuationText(FileLayer& fl, ItemStreamState& s, std::string& text) {
  for (;;) {
    bool zeroPage = false;
    if (!toNextTypeByte(fl, s, zeroPage)) return fl.status.isBlank();
    if (zeroPage) return corrupt(fl), false;
    if (*cursorBytes(fl) != 223) return true;
    const int length = checkedLength(fl, s, 223);
    if (length == 0) return false;
    text.append(reinterpret_cast<const char*>(cursorBytes(fl) + 2), static_cast<size_t>(length - 2));
    if (text.size() > static_cast<size_t>(kMaxStreamText)) return corrupt(fl), false;
    advanceCursor(fl, length);
    if (length < 255) return true;
  }
}

void readNextRecord(FileLayer& fl, ItemStreamState& s) {
  StreamRecord& r = s.record;
  r.type = 0;
  r.length = 0;
  r.f.fill(0.0f);
  r.n.fill(0);
  r.text.clear();
  if (!fl.status.isBlank()) return;
  // The record starts where the previous one ended, before any empty rest
  // of the page: that is the position the section table gives for a section
  // whose first record went to the next page.
  const std::int32_t start = fl.workspace.position;
  bool zeroPage = false;
  if (!toNextTypeByte(fl, s, zeroPage)) return;  // the end of the stream: nothing to make
  if (zeroPage) return corrupt(fl);
  r.start = start;
  fl.workspace.recordStart = r.start;
  int type = *cursorBytes(fl);
  int length = 0;
  if (isForeign(type)) {
    skipUnknownRecord(fl, s, type, length);
    if (!fl.status.isBlank()) return;
    if (length > bytesLeftInPage(fl) ||
        static_cast<std::int64_t>(fl.workspace.position) + length > s.streamEnd)
      return corrupt(fl);
    advanceCursor(fl, length);
    r.type = 0;
    r.length = length;
    r.textEnd = fl.workspace.position;
    return;
  }
  length = checkedLength(fl, s, type);
  if (length == 0) return;
  r.type = type;
  r.length = length;
  decodeFields(cursorBytes(fl), type, length, s.file.formatKind, r);
  advanceCursor(fl, length);
  if (type == 224 && length == 255) {
    if (!appendContinuationText(fl, s, r.text)) return;
  }
  r.textEnd = fl.workspace.position;
}


std::string recordText(const ItemStreamState& s, const CodePageConverter& converter,
                       bool legacyTranslate) {
  std::string raw = s.record.text;
  if (legacyTranslate && s.file.formatKind < 1004) convertLegacyCharset(raw.data(), raw.size(), raw.data());
  std::string out;
  convertText(converter, out, raw, kItemRecordTextKind, s.record.textEnd, s.record.type);
  return out;
}

void applyAttributeRecord(FileLayer& fl, ItemStreamState& s, const CodePageConverter& converter) {
  StreamRecord& r = s.record;
  auto& g = itemStreamGlobals();
  switch (r.type) {
    case 205: s.windowMargins = {r.f[0], r.f[1], r.f[2]}; break;
    case 206:
      s.dimOffset = {r.f[0], r.f[1]};
      s.dimOffsetSet = 0;
      s.dimOffsetDown = 0;
      if (r.f[0] != 0.0f || r.f[1] != 0.0f) {
        s.dimOffsetSet = 1;
        if (r.f[1] < 0.0f) s.dimOffset[1] = 0.0f;
        else s.dimOffsetDown = 1;
      }
      break;
    case 208: s.sharedBridgeNumber = static_cast<std::int16_t>(r.n[0]); break;
    case 209: case 232: s.typeCode = static_cast<std::int16_t>(r.n[0]); break;
    case 210: s.dimCodeA = static_cast<std::int16_t>(r.n[0]); break;
    case 211: s.fileWindowNumber = r.n[0]; break;
    case 212:
      // Stored in the order offset 1, 9, 5, 13.
      s.imageCrop = {r.f[0], r.f[2], r.f[1], r.f[3]};
      s.imageCropSet = 1;
      break;
    case 213:
      s.imageMode = static_cast<std::uint8_t>(r.n[0]);
      s.imageSize = {r.f[0], r.f[1]};
      s.imageName = recordText(s, converter, false);
      break;
    case 214: s.dimCodeB = static_cast<std::int16_t>(r.n[0]); break;
    case 215: s.dimCodeC = static_cast<std::int16_t>(r.n[0]); break;
    case 216: s.flagByte = static_cast<std::uint8_t>(r.n[0]); break;
    case 217: s.bridgeSetIndex = static_cast<std::int16_t>(r.n[0]); break;
    case 220: s.textCode = static_cast<std::int16_t>(r.n[0]); break;
    case 221: case 222: {
      if (r.type == 221 && r.length == 255) {
        if (!appendContinuationText(fl, s, r.text)) return;
        r.textEnd = fl.workspace.position;
      }
      std::string text = recordText(s, converter, false);
      (r.type == 221 ? s.pendingText1 : s.pendingText2) = std::move(text);
      break;
    }
    case 225:
      s.dimUnit = {static_cast<std::int16_t>(r.n[0]), static_cast<std::int16_t>(r.n[1]),
                   static_cast<std::int16_t>(r.n[2])};
      break;
    case 227: s.headCode = static_cast<std::int16_t>(r.n[0]); break;
    case 229: case 236: s.sectionClass = static_cast<std::int16_t>(r.n[0]); break;
    case 230: s.bridgeCount = -100; break;
    case 231: {
      int mode = r.n[0];
      if (s.file.formatVersion < 11400 && mode > 20) mode = mode % 10 + 10;
      s.marginMode = static_cast<std::int16_t>(mode);
      break;
    }
    case 233: s.pointage = static_cast<std::int16_t>(r.n[0]); break;
    case 234: s.bridgeCount = static_cast<std::int16_t>(r.n[0] == 255 ? -1 : r.n[0]); break;
    case 235:
      if (r.n[0] > s.previousNumber) {
        s.itemNumber = static_cast<std::int16_t>(r.n[0]);
      } else {
        s.itemNumber = static_cast<std::int16_t>(std::min(s.previousNumber + 1, 32767));
        if (!g.engineStarted && deferred().isBlank()) deferred().set(status::UILEXT);
      }
      break;
    case 237: s.textSize = r.f[0]; break;
    case 238: s.textSlant = r.f[0]; break;
    case 239: s.textAngle = r.f[0]; break;
    case 240: s.width = r.f[0]; break;
    case 241: s.bridgeGap = r.f[0]; break;
    case 242: s.textPair = {r.f[0], r.f[1]}; break;
    case 243: s.penPosition = Point2D{r.f[0], r.f[1]}; break;
    default: break;
  }
}

namespace {

// Reads the table of record-type names (page-1 entry 19) once for the
// design: a word, then entries of a type byte, a length byte and a
// NUL-terminated name, up to a type byte 0; the first entry of a type
// counts. False when the table cannot be read (its status stands).
bool indexRecordTypes(FileLayer& fl, ItemStreamState& s) {
  RecordTypeIndex& index = s.recordTypes;
  if (index.read) return true;
  auto& g = itemStreamGlobals();
  std::int32_t start = 0, end = 0;
  const WorkspaceCursor saved = fl.workspace;
  lookupAddressTable(fl, s.file.code, kPage1TablePosition, kEntryRecordTypeNames, start, end);
  if (!fl.status.isBlank()) {
    g.table19Word = 0;
    return false;
  }
  // The positions come from the file: their difference is taken wide.
  if (static_cast<std::int64_t>(end) - start >= 2 && seekCursor(fl, start)) {
    std::uint8_t hi = 0, lo = 0;
    if (takeRunByte(fl, hi) && takeRunByte(fl, lo))
      g.table19Word = static_cast<std::int16_t>((hi << 8) | lo);
    while (fl.status.isBlank() && fl.workspace.position < end) {
      std::uint8_t entryType = 0, entryLength = 0, c = 0;
      if (!takeRunByte(fl, entryType) || entryType == 0) break;
      if (fl.workspace.position >= end || !takeRunByte(fl, entryLength)) break;
      std::string entryName;
      while (fl.workspace.position < end && takeRunByte(fl, c) && c != 0)
        if (entryName.size() < static_cast<size_t>(kMaxForeignTypeName)) entryName.push_back(static_cast<char>(c));
      if (index.listed[entryType]) continue;
      index.listed[entryType] = true;
      index.length[entryType] = entryLength;
      index.name[entryType] = std::move(entryName);
    }
  }
  if (!fl.status.isBlank()) return false;
  if (!restoreCursor(fl, saved)) return false;  // back to the record
  index.read = true;
  return true;
}

}  // namespace

void skipUnknownRecord(FileLayer& fl, ItemStreamState& s, int& type, int& length) {
  auto& g = itemStreamGlobals();
  length = 0;
  if (!indexRecordTypes(fl, s)) return;
  const size_t t = static_cast<size_t>(type & 0xFF);
  if (!s.recordTypes.listed[t]) {
    g.lastForeignType = static_cast<std::int16_t>(type);
    corrupt(fl);
    return;
  }
  if (s.recordTypes.length[t] > 0) {
    length = s.recordTypes.length[t];
  } else {
    if (bytesLeftInPage(fl) < 2) return corrupt(fl);
    length = cursorBytes(fl)[1];
  }
  if (length == 0) return corrupt(fl);  // a record must move the cursor
  auto it = std::find_if(g.foreignTypes.begin(), g.foreignTypes.end(),
                         [&](const ForeignRecordType& f) { return f.type == type; });
  if (it != g.foreignTypes.end()) {
    ++it->count;
  } else if (g.foreignTypes.size() < static_cast<size_t>(kMaxForeignTypes)) {
    deferred().set(status::NICODW);
    g.foreignTypes.push_back({static_cast<std::int16_t>(type), 1, s.recordTypes.name[t]});
  }
  type = 0;
}

StreamFileInfo streamFileInfo(const WorkspaceFile& file) {
  StreamFileInfo info;
  info.code = file.fileCode;
  info.formatKind = file.formatKind;
  info.formatVersion = file.formatVersion;
  info.oldPlatform = file.oldPlatform != 0;
  info.skipImages = file.skipImages != 0;
  info.formatLevel = file.formatLevel;
  return info;
}

bool startDesignItemStream(FileLayer& fl, WorkspaceFile& file, ItemStreamState& state,
                           std::int32_t tablePosition) {
  state.file = streamFileInfo(file);
  state.recordTypes = RecordTypeIndex{};
  resetItemStreamAttributes(state);
  state.imageCount = 0;
  clearSharedImageNumbers();
  SectionSpan& stream = file.sections[kEntryItemStream];
  lookupAddressTable(fl, file.fileCode, tablePosition, kEntryItemStream, stream.start, stream.end);
  if (!fl.status.isBlank()) return false;
  if (stream.end < stream.start) {  // an end before the start: not an empty stream
    fl.status.set(status::NICODW);
    return false;
  }
  SectionSpan& images = file.sections[kEntryImages];
  images = SectionSpan{};
  if (state.file.formatKind >= 1003) {
    lookupAddressTable(fl, file.fileCode, tablePosition, kEntryImages, images.start, images.end);
    fl.status.clear();  // a design without images has no image data
  }
  state.streamStart = stream.start;
  state.streamEnd = stream.end;
  state.imageDataPosition = images.start;
  state.imageDataEnd = images.end;
  file.imageReadPosition = images.start;
  if (stream.empty()) return true;
  return seekCursor(fl, stream.start);
}

}  // namespace engine
