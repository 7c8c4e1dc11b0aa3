#include "engine/files/icode_container.h"

#include <cstring>

#include "engine/files/big_endian.h"
#include "engine/files/page_cache.h"
#include "platform/status_codes.h"

namespace engine {

void lookupAddressTable(FileLayer& fl, int code, std::int32_t tablePosition, int entry,
                        std::int32_t& start, std::int32_t& end) {
  start = 0;
  end = 0;
  const std::int32_t page = tablePosition / kPageSize;
  std::int16_t slot = 0;
  fetchPage(fl, code, page, slot);
  if (!fl.status.isBlank()) return;
  const std::uint8_t* buf = slotBuffer(fl, slot);

  if (page == 1) {
    if (std::memcmp(buf, kIcodeTag, kTagLength) != 0) {
      fl.status.set(status::NICODE);
    } else {
      const std::int16_t kind = getBE16(buf + kKindOffset);
      if (kind == kCurrentFormatKind) {
        fl.status.clear();
      } else if (kind < 1000 || kind >= 2000) {
        fl.status.set(status::AICODE);
      } else if (kind > kCurrentFormatKind) {
        fl.status.set(status::UICODE);
      }
      fl.codes[code].legacyCharset = kind <= kLastLegacyCharsetKind ? 1 : 0;
    }
  }

  if (fl.status.isBlank()) {
    bool found = false;
    for (int off = tablePosition % kPageSize; off + kAddressEntrySize <= kPageSize; off += kAddressEntrySize) {
      const int number = getBE16(buf + off);
      if (number < kLowestEntry || number > kHighestEntry) break;
      if (number == entry) {
        start = getBE32(buf + off + 2);
        end = getBE32(buf + off + 6);
        found = true;
        break;
      }
    }
    if (!found) fl.status.set(status::ATABLE);
  }
  if (!fl.status.isBlank()) fl.nameInError = fl.codes[code].name;
}

namespace {

int recordLength(int first, int next) {
  return isCountedRecord(first) ? next : fixedRecordLength(first, kCurrentFormatKind);
}

}  // namespace

int fixedRecordLength(int type, int kind) {
  switch (type) {
    case 205: case 246: return 13;
    case 206: case 242: case 243: case 244: return 9;
    case 207: case 230: return 1;
    case 208: case 209: case 217: case 235: case 236: return 3;
    case 210: case 214: case 215: case 216: case 220: case 227: case 229:
    case 231: case 232: case 233: case 234: return 2;
    case 211: case 225: case 237: case 238: case 239: case 240: case 241: return 5;
    case 212: case 226: case 248: case 249: case 250: return 17;
    case 218: return kind < 1002 ? 35 : 78;
    case 219: return 34;
    case 228: return 21;
    case 247: return kind < 1002 ? 35 : (kind == 1002 ? 71 : 73);
    case 251: return kind < 1001 ? 33 : 25;
    case 252: return 25;
    case 253: return 26;
    default: return 0;
  }
}

bool isCountedRecord(int type) {
  return type == 213 || (type >= 221 && type <= 224) || type == 254 || type == 255;
}

int icodeOperandLength(const FileLayer& fl, ItemLengthMode mode, int slot, int pos) {
  if (pos < 1 || pos > kPageSize) return 0;
  const std::uint8_t* buf = slotBuffer(fl, slot);
  const int first = buf[pos - 1];
  // Items never cross a page end, so a count byte past the page reads as 0.
  const int next = pos < kPageSize ? buf[pos] : 0;
  return mode == ItemLengthMode::Icode ? icodeInstructionLength(first, next) : recordLength(first, next);
}

void icodeLineNumber(FileLayer& fl, int code, std::int32_t programTable, std::int32_t target,
                     std::int16_t& line) {
  line = 0;
  std::int32_t running = 0, icodeEnd = 0, tableStart = 0, tableEnd = 0;
  lookupAddressTable(fl, code, programTable, kEntryIcode, running, icodeEnd);
  if (!fl.status.isBlank()) return;
  lookupAddressTable(fl, code, programTable, kEntryLineNumbers, tableStart, tableEnd);
  if (fl.status == status::ATABLE) fl.status.clear();
  if (!fl.status.isBlank() || tableStart >= tableEnd) return;

  beginRecordRead(fl, code, tableStart, 2);
  int lastLines = 0;
  bool reached = false;
  while (running < target) {
    nextRecordHeader(fl);
    if (!fl.status.isBlank() || fl.record.position >= tableEnd) break;
    const std::int16_t entry = fl.record.header;
    int lines = 0, bytes = 0;
    if (entry >= 0) {
      lines = entry / 2048;
      bytes = entry % 2048;
    } else {
      lines = -entry;
      nextRecordHeader(fl);
      if (!fl.status.isBlank() || fl.record.position >= tableEnd) break;
      bytes = fl.record.header;
    }
    line = static_cast<std::int16_t>(line + lines);
    running += bytes;
    lastLines = lines;
    reached = running >= target;
  }
  if (reached) line = static_cast<std::int16_t>(line - lastLines);
}

void readProgramTableEntry(FileLayer& fl, int code, std::int32_t programTable, std::int32_t k,
                           bool table4Only, std::int32_t& value) {
  value = 0;
  int table = kEntryValues4;
  if (!table4Only) {
    std::int32_t s7 = 0, e7 = 0;
    lookupAddressTable(fl, code, programTable, kEntryValues4Count, s7, e7);
    if (!fl.status.isBlank()) return;
    if (k > e7 - s7) {
      k -= e7 - s7;
      table = kEntryValues5;
    }
  }
  std::int32_t start = 0, end = 0;
  lookupAddressTable(fl, code, programTable, table, start, end);
  if (!fl.status.isBlank()) return;
  beginRecordRead(fl, code, start, 4);
  skipRecords(fl, k);
  if (!fl.status.isBlank()) return;
  value = getBE32(slotBuffer(fl, fl.record.slot) + fl.record.offset);
}

void readDirectoryRecords(FileLayer& fl, int code, std::int32_t start, std::int32_t end,
                          std::vector<DirectoryRecord>& records) {
  records.clear();
  std::int32_t pos = start;
  bool afterRecord = false;
  while (pos < end && fl.status.isBlank()) {
    const std::int32_t page = pos / kPageSize;
    const int off = pos % kPageSize;
    std::int16_t slot = 0;
    fetchPage(fl, code, page, slot);
    if (!fl.status.isBlank()) return;
    const std::uint8_t* buf = slotBuffer(fl, slot);
    if (afterRecord && buf[off] == 0) {
      pos = (page + 1) * kPageSize;
      afterRecord = false;
      continue;
    }
    const void* zero = std::memchr(buf + off, 0, kPageSize - off);
    const int nameEnd = zero ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - buf) : kPageSize;
    if (nameEnd + 1 + 4 > kPageSize) {
      fl.status.set(status::NICODW);
      return;
    }
    DirectoryRecord rec;
    rec.name.assign(reinterpret_cast<const char*>(buf + off), nameEnd - off);
    rec.tablePosition = getBE32(buf + nameEnd + 1);
    records.push_back(std::move(rec));
    pos = page * kPageSize + nameEnd + 5;
    if (pos % kPageSize == 0) {
      afterRecord = false;
    } else {
      afterRecord = true;
    }
  }
}

}  // namespace engine
