/*
 * Delivers program source as joined lines and statements, and fetches single texts stored in
 * compiled files. Source comes either from a channel's file unit, through readFileStatement and
 * storeReadLine, or from lines in memory, through takeProgramLine. Both ways append physical lines
 * with appendBytes, so tabs, control bytes and overlong lines are treated alike, and both join a
 * line ending in "&" with the one after it. For files, the channel keeps the joined line and its
 * line counts, while the parser state keeps the position reached in it, so one buffer can serve
 * several calls.
 */
#include "engine/files/program_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <clocale>
#include <cstdlib>

#include "engine/base/engine_status.h"
#include "engine/files/file_codes.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/parser/statement.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

// A control byte: bits 5 and 6 both clear (0-31, 128-159), or 127 or 255.
// Bytes 128-159 of a line that is valid UTF-8 are parts of its characters,
// not control bytes.
bool isControlByte(unsigned char c, bool utf8Line) {
  if (c == 127 || c == 255) return true;
  // Byte 0x85 has both bits clear and counts as a control byte, except in a UTF-8 line, where it
  // can be the second byte of a character.
  if ((c & 0x60) != 0) return false;
  return c < 128 || !utf8Line;
}

// Appends the bytes of one physical line to a buffer that holds `length`
// bytes and has room for kJoinedLineLimit.
void appendBytes(platform::StatusWord& st, std::span<const char> line, char* buffer, std::int16_t& length) {
  int step = 1;
  if (!line.empty()) {
    // Looks only at the first character of the line. When the locale takes it as several bytes,
    // the whole line is copied as it stands, without replacing tabs or looking for control bytes.
    step = std::mblen(line.data(), std::min<size_t>(line.size(), MB_CUR_MAX));
    // A call with null puts mblen back into its initial shift state, so one line cannot affect the
    // next.
    std::mblen(nullptr, 0);
  }
  const bool utf8Line = platform::isValidUtf8Chars(line.data(), line.size());
  for (char c : line) {
    if (step <= 1) {
      if (c == '\t') c = ' ';
      if (isControlByte(static_cast<unsigned char>(c), utf8Line)) st.set(status::INVCHR);
    }
    if (length >= kJoinedLineLimit) {
      st.set(status::UITBUF);
      // Bytes beyond the limit are dropped, but the loop goes on so that they are still checked.
      continue;
    }
    buffer[length++] = c;
  }
}

// Appends the bytes of one physical line to the channel's buffer.
void appendLine(platform::StatusWord& st, FileChannel& ch, std::span<const char> line) {
  appendBytes(st, line, ch.lineBuffer.data(), ch.lineLength);
}

// Reads one physical line of the unit: its length, or -1 with the status
// set (the end of the file included).
int readPhysicalLine(platform::StatusWord& st, platform::FileUnit& unit, platform::LineField& field) {
  if (unit.atEnd) {
    st.set(status::UIFEOF);
    return -1;
  }
  int16_t length = 0;
  platform::readFileUnitLine(unit, field, length);
  if (unit.errorState == platform::kUnitLineTooLong) {
    st.set(status::UITBUF);
    return -1;
  }
  if (unit.errorState != platform::kUnitOk) {
    st = unit.status;
    if (st.isBlank()) st.set(status::UFROPN);
    return -1;
  }
  // A last line without a line end is still delivered. Only the next call, stopped by the atEnd
  // test at the top, reports the end of the file.
  if (unit.atEnd && length == 0) {
    st.set(status::UIFEOF);
    return -1;
  }
  return length;
}

platform::FileUnit* channelUnit(FileLayer& fl, int channel) {
  if (channel < 1 || channel > kChannels) return nullptr;
  return fl.channels[static_cast<size_t>(channel)].unit.get();
}

constexpr std::uint8_t kTextOpcode = 169;
constexpr std::uint8_t kTranslatableTextOpcode = 170;
constexpr int kTextEndCode = 793;
// Codes up to 220 take one byte. Above that the first byte carries the excess: 223 followed by 25
// gives 3 * 256 + 25 = 793, the end code of a text.
constexpr int kLastOneByteCode = 220;

// The code at a 0-based offset of the page in the slot, which may continue
// on the next page; -1 when the page cannot be fetched.
int codeAt(FileLayer& fl, int fileCode, std::int32_t page, int offset) {
  std::int16_t slot = 0;
  if (offset >= kPageSize) {
    ++page;
    offset -= kPageSize;
  }
  fetchPage(fl, fileCode, page, slot);
  if (!fl.status.isBlank() || slot <= 0) return -1;
  const int first = slotBuffer(fl, slot)[offset];
  if (first <= kLastOneByteCode) return first;
  if (offset + 1 >= kPageSize) return -1;  // a two-byte code stays within its page
  return (first - kLastOneByteCode) * 256 + slotBuffer(fl, slot)[offset + 1];
}

}  // namespace

void storeReadLine(FileLayer& fl, int channel, std::span<const char> line) {
  if (channel < 1 || channel > kChannels) return;
  FileChannel& ch = fl.channels[static_cast<size_t>(channel)];
  ch.lineLength = 0;
  // Taken from the first physical line and kept for the whole join: if that line starts with a
  // multi-byte character, a final "&" is ordinary text.
  int step = line.empty() ? 1 : std::mblen(line.data(), std::min<size_t>(line.size(), MB_CUR_MAX));
  std::mblen(nullptr, 0);
  appendLine(fl.status, ch, line);
  platform::LineField field;
  while (fl.status.isBlank() && step <= 1 && ch.lineLength > 0 &&
         ch.lineBuffer[static_cast<size_t>(ch.lineLength - 1)] == '&') {
    ++ch.linesRead;
    // Dropping the "&" lets the next line start in its place. A file that ends after an "&" leaves
    // "UIFEOF".
    --ch.lineLength;
    platform::FileUnit* unit = channelUnit(fl, channel);
    if (unit == nullptr) {
      writeLine(engineGlobals().output, "Internal error READCONTBUF");
      fl.status.set(status::UFROPN);
      return;
    }
    const int n = readPhysicalLine(fl.status, *unit, field);
    if (n < 0) return;
    appendLine(fl.status, ch, std::span<const char>(field.data(), static_cast<size_t>(n)));
  }
}

void readFileStatement(FileLayer& fl, ParserState& g, int fileCode) {
  if (fileCode < 1 || fileCode > kFileCodes) {
    fl.status.set(status::UFROPN);
    return;
  }
  openFileCode(fl, fileCode);
  const int channel = fl.codes[static_cast<size_t>(fileCode)].channel;
  platform::FileUnit* unit = fl.status.isBlank() ? channelUnit(fl, channel) : nullptr;
  if (fl.status.isBlank() && unit == nullptr) fl.status.set(status::UFROPN);
  if (fl.status.isBlank()) {
    FileChannel& ch = fl.channels[static_cast<size_t>(channel)];
    platform::LineField field;
    // A new line is read only when the parser has used up the buffered one. An empty line leaves
    // lineLength at 0, so the loop passes over it but still counts it.
    while (fl.status.isBlank() && g.rawPosition >= ch.lineLength) {
      g.rawPosition = 0;
      ++ch.linesRead;
      ch.lineNumber = ch.linesRead;
      g.currentLineNumber = ch.linesRead;
      ch.lineLength = 0;
      const int n = readPhysicalLine(fl.status, *unit, field);
      if (n > 0) storeReadLine(fl, channel, std::span<const char>(field.data(), static_cast<size_t>(n)));
    }
    if (fl.status.isBlank()) {
      takeNextStatement(g, std::span<char>(ch.lineBuffer.data(), ch.lineBuffer.size()), ch.lineLength,
                        fl.status);
    }
  }
  if (!fl.status.isBlank()) fl.failingFileCode = static_cast<std::uint8_t>(fileCode);
}

// The in-memory counterpart of storeReadLine. It returns true once a line was found, even if
// joining it set the status, so the caller must test both.
bool takeProgramLine(const std::vector<std::string>& lines, std::int32_t& linesRead, std::string& out,
                     std::int32_t& firstLine, platform::StatusWord& status) {
  const auto count = static_cast<std::int32_t>(lines.size());
  while (linesRead < count && lines[static_cast<size_t>(linesRead)].empty()) ++linesRead;
  if (linesRead >= count) {
    status.set(status::UIFEOF);
    return false;
  }
  firstLine = linesRead + 1;
  std::array<char, kJoinedLineLimit> buffer{};
  std::int16_t length = 0;
  const std::string& first = lines[static_cast<size_t>(linesRead++)];
  const bool joins = first.empty() || std::mblen(first.data(), std::min<size_t>(first.size(), MB_CUR_MAX)) <= 1;
  std::mblen(nullptr, 0);
  appendBytes(status, first, buffer.data(), length);
  while (joins && status.isBlank() && length > 0 && buffer[static_cast<size_t>(length - 1)] == '&') {
    --length;
    if (linesRead >= count) {
      // The last line asked for a continuation that does not exist. What was joined so far still
      // goes to out, without its "&".
      status.set(status::UIFEOF);
      break;
    }
    appendBytes(status, lines[static_cast<size_t>(linesRead++)], buffer.data(), length);
  }
  out.assign(buffer.data(), static_cast<size_t>(length));
  return true;
}

// The stored form is an opcode byte, a length byte, the text and an end code. If the data at the
// position has another form, length stays 0 without a status being set here.
void readStoredText(FileLayer& fl, int fileCode, int number, std::span<char> out, std::int16_t& length) {
  length = 0;
  std::int32_t start = 0, end = 0;
  lookupAddressTable(fl, fileCode, kPage1TablePosition, number, start, end);
  // Page 1 starts at position kPageSize, so a smaller start does not point into any page.
  if (!fl.status.isBlank() || start < kPageSize) return;
  const std::int32_t page = start / kPageSize;
  const int offset = start % kPageSize;
  std::int16_t slot = 0;
  fetchPage(fl, fileCode, page, slot);
  if (!fl.status.isBlank() || slot <= 0 || offset + 1 >= kPageSize) return;
  const std::uint8_t* bytes = slotBuffer(fl, slot);
  if (bytes[offset] != kTextOpcode && bytes[offset] != kTranslatableTextOpcode) return;
  const int count = bytes[offset + 1];
  if (offset + 2 + count > kPageSize) return;  // the text keeps to its page
  // Held apart from the slot because codeAt fetches pages again, and out must stay untouched until
  // the end code is confirmed. The length is one byte, at most 255, so 256 is enough.
  std::array<char, 256> text{};
  std::memcpy(text.data(), bytes + offset + 2, static_cast<size_t>(count));
  // When the text fills its page to the last byte, the end code is the first code of the next
  // page, which codeAt fetches.
  if (codeAt(fl, fileCode, page, offset + 2 + count) != kTextEndCode) return;
  if (static_cast<size_t>(count) > out.size()) {
    fl.status.set(status::UITBUF);
    return;
  }
  std::memcpy(out.data(), text.data(), static_cast<size_t>(count));
  length = static_cast<std::int16_t>(count);
}

}  // namespace engine
