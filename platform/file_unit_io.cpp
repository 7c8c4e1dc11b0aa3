/*
 * Moves bytes between callers and a unit's target through the channel's single 1024-byte buffer,
 * which holds either input or waiting output. Reads go through readByte, which refills the used-up
 * buffer from the OS file or the callback; writes go through append, which hands a nearly full
 * buffer to flushChannel. Negative result codes become the unit's status and error state, and
 * reads and writes are refused while the unit or its linked partner is in error, except that the
 * line readers first lift a too-long-line state. Because one buffer serves both directions,
 * waiting output must be flushed before a seek.
 */
#include "platform/file_unit_io.h"

#include <algorithm>
#include <limits>
#include <cerrno>

#include "pal/clock.h"
#include "pal/win_error.h"

namespace platform {

namespace {

// Flushing above 1022 means at 1023 bytes, which leaves one byte of the 1024 for the NUL that
// flushChannel puts after the data.
constexpr std::int32_t kFlushAbove = 1022;

// For a line that is too long both fields count: code is negative, yet n gives the characters
// stored.
struct ReadResult {
  std::int32_t code;  // the count stored, or a negative code
  std::int32_t n;     // bytes stored in the caller's buffer
};

// Reaching the end of the file is not an error state, so it does not block.
bool blocked(const FileUnit& unit) {
  return unit.errorState != kUnitOk || (unit.linked != nullptr && unit.linked->errorState != kUnitOk);
}

// Disk files, cloud documents and callback streams can seek and end.
bool isSeekableKind(std::int32_t kind) {
  return kind == kUnitDiskFile || kind == kUnitCallback || kind == kUnitRepoDocument;
}

// The C library's error number after a failed callback, never 0.
std::int32_t negatedErrno() { return -(errno != 0 ? errno : static_cast<std::int32_t>(pal::ERROR_IO_DEVICE)); }

// Reads the next block into the buffer: the count read, or a negative code.
std::int32_t fill(FileUnit& unit) {
  FileChannel& ch = unit.channel;
  // Emptying the buffer first means that a failed read leaves no stale bytes to be served.
  ch.count = 0;
  ch.readPosition = 0;
  std::int32_t n = 0;
  if (ch.kind == kUnitCallback) {
    if (ch.callbacks == nullptr) return -static_cast<std::int32_t>(pal::ERROR_INVALID_HANDLE);
    // errno is cleared so that a callback failing without setting it is reported as a device
    // error, not with an old number.
    errno = 0;
    n = ch.callbacks->read(ch.handle, ch.data.data(), static_cast<std::int32_t>(ch.data.size()));
    if (n < 0) return negatedErrno();
  } else if (ch.kind == kUnitPrinter) {
    // A print job only takes output.
    return -static_cast<std::int32_t>(pal::ERROR_NOT_SUPPORTED);
  } else {
    // A count of 0 can mean the end or a failure. With the last error cleared beforehand, a value
    // found afterwards must come from this read.
    pal::SetLastError(pal::ERROR_SUCCESS);
    n = readOsFile(ch.handle, ch.data.data(), static_cast<int>(ch.data.size()));
    if (n <= 0 && pal::GetLastError() != pal::ERROR_SUCCESS) return -static_cast<std::int32_t>(pal::GetLastError());
  }
  ch.count = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(ch.data.size()));
  return ch.count;
}

// The position counts in 32 bits: past 2^31 - 1 bytes of a huge file or a
// device it stays there rather than wrap.
void countConsumedByte(FileChannel& ch) {
  if (ch.position < std::numeric_limits<std::int32_t>::max()) ++ch.position;
}

// One byte, with the line-end rule: after a line ended at CR (LF), a next LF
// (CR) is skipped. 1, or a negative code.
std::int32_t readByte(FileUnit& unit, char& c) {
  FileChannel& ch = unit.channel;
  c = '\0';
  if (!isStreamKind(ch.kind)) return kIoEndOfFile;
  for (;;) {
    if (ch.readPosition >= ch.count) {
      std::int32_t rc = fill(unit);
      if (rc < 0) return rc;
      if (ch.count == 0) return kIoEndOfFile;
    }
    c = ch.data[static_cast<size_t>(ch.readPosition++)];
    countConsumedByte(ch);
    // For "A\r\nB", readLine stops at the CR and remembers it; the next call drops the LF and
    // returns B. In "\r\r" the second CR does not match and is returned, giving an empty line. At
    // most one byte is skipped, and it counts in the position.
    if (ch.pendingLineEnd != 0) {
      char other = ch.pendingLineEnd == '\r' ? '\n' : '\r';
      ch.pendingLineEnd = 0;
      if (c == other) continue;
    }
    return 1;
  }
}

// One line of at most limit characters into buf (at least limit bytes).
ReadResult readLine(FileUnit& unit, std::int32_t limit, std::span<char> buf) {
  std::fill_n(buf.begin(), limit, ' ');
  std::int32_t n = 0;
  std::int32_t code = 0;
  while (n < limit) {
    char c;
    std::int32_t rc = readByte(unit, c);
    if (rc < 0) {
      code = rc;
      break;
    }
    if (c == '\r' || c == '\n') {
      unit.channel.pendingLineEnd = c;
      break;
    }
    buf[static_cast<size_t>(n++)] = c;
  }
  if (code < 0 && code != kIoEndOfFile) return {code, 0};  // the part read is lost
  // The line's end has not been seen once limit characters are stored, so a line of exactly limit
  // characters also counts as too long. With limit 5, "ABCDE" and a line end give five characters
  // and the code; the next read finds the line end and returns an empty line.
  if (n == limit && limit > 1) return {kIoLineTooLong, n};
  // A last line without a line end is returned normally, and the end is reported by the following
  // read.
  if (code == kIoEndOfFile && n == 0) return {kIoEndOfFile, 0};
  if (limit > 1) buf[static_cast<size_t>(n)] = '\0';
  return {n, n};
}

// Up to limit bytes, line ends included, into buf (at least limit bytes).
ReadResult readBytes(FileUnit& unit, std::int32_t limit, std::span<char> buf) {
  // No line end is remembered here, so CR LF pairs arrive whole; only the partner of a line end
  // left pending by an earlier line read is skipped.
  std::fill(buf.begin(), buf.end(), '\0');
  std::int32_t n = 0;
  std::int32_t code = 0;
  while (n < limit) {
    char c;
    std::int32_t rc = readByte(unit, c);
    if (rc < 0) {
      code = rc;
      break;
    }
    buf[static_cast<size_t>(n++)] = c;
  }
  if (code < 0 && code != kIoEndOfFile) return {code, 0};
  if (code == kIoEndOfFile && n == 0) return {kIoEndOfFile, 0};
  if (static_cast<size_t>(n) < buf.size()) buf[static_cast<size_t>(n)] = '\0';
  return {n, n};
}

// Before a read, the pending output of a linked writer goes out.
void flushLinkedWriter(FileUnit& unit) {
  if (unit.linked != nullptr && unit.linked->writing) flushFileUnit(*unit.linked);
}

void flushOrFail(FileUnit& unit) {
  if (!flushChannel(unit)) unit.errorState = kUnitFailed;
}

// Appends one byte, writing the buffer out once it holds 1023.
void append(FileUnit& unit, char c) {
  FileChannel& ch = unit.channel;
  if (ch.count >= static_cast<std::int32_t>(ch.data.size())) flushOrFail(unit);  // a full block of input
  // This is tested after the flush because the flush may just have failed; the byte is then
  // dropped.
  if (blocked(unit)) return;
  ch.data[static_cast<size_t>(ch.count++)] = c;
  if (ch.count > kFlushAbove) flushOrFail(unit);
}

// Reading after an overflow goes on with the rest of the long line.
void resumeAfterLongLine(FileUnit& unit) {
  // This has to run before the blocked test, which would otherwise refuse the read. The status is
  // blanked as well because setFileUnitIoError ignores new results while one is set. The byte and
  // character readers do not call this.
  if (unit.errorState != kUnitLineTooLong) return;
  unit.errorState = kUnitOk;
  unit.status.text[0] = ' ';
}

}  // namespace

// Falling back to a device error keeps the result from being 0, which osErrorToStatus would turn
// into a blank status.
std::int64_t lastSystemError() {
  pal::DWORD code = pal::GetLastError();
  return code != pal::ERROR_SUCCESS ? code : pal::ERROR_IO_DEVICE;
}

void failWithLastError(FileUnit& unit) {
  unit.errorState = kUnitFailed;
  osErrorToStatus(lastSystemError(), unit.status, unit.name);
}

// Hands the buffer to the target and returns whether the unit's status is blank. With nothing
// waiting, the answer reflects whatever status was there before; a successful write clears it.
bool flushChannel(FileUnit& unit) {
  FileChannel& ch = unit.channel;
  if (ch.count < 1) return unit.status.isBlank();
  if (static_cast<size_t>(ch.count) < ch.data.size()) ch.data[static_cast<size_t>(ch.count)] = '\0';
  if (isStreamKind(ch.kind)) {
    std::int64_t written;
    if (ch.kind == kUnitCallback) {
      written = ch.callbacks != nullptr ? ch.callbacks->write(ch.handle, ch.data.data(), ch.count) : -1;
    } else if (ch.kind == kUnitPrinter) {
      written = writePrinterUnit(ch.handle, ch.data.data(), ch.count);
    } else {
      written = writeOsFile(ch.handle, ch.data.data(), ch.count);
    }
    if (written < 0) {
      osErrorToStatus(lastSystemError(), unit.status, unit.name);
    } else {
      unit.status.clear();
    }
  }
  ch.count = 0;  // bytes that failed to go out are dropped
  return unit.status.isBlank();
}

// Moves the target to an offset from the start and discards the buffer without writing it, so
// writers must flush first. A printer cannot seek and gets kIoNotValid.
std::int32_t seekChannel(FileUnit& unit, std::int32_t offset) {
  FileChannel& ch = unit.channel;
  if (ch.kind == kUnitDiskFile || ch.kind == kUnitRepoDocument) {
    if (seekOsFile(ch.handle, offset, 0) < 0) return -static_cast<std::int32_t>(lastSystemError());
  } else if (ch.kind == kUnitCallback) {
    errno = 0;
    if (ch.callbacks == nullptr || ch.callbacks->seek(ch.handle, offset, 0) < 0) return negatedErrno();
  } else {
    return kIoNotValid;
  }
  ch.position = offset;
  ch.count = 0;
  ch.readPosition = 0;
  ch.data[0] = '\0';
  // A remembered CR would otherwise swallow an LF standing at the new offset.
  ch.pendingLineEnd = 0;
  return 0;
}

void putFileUnitChar(FileUnit& unit, char c) { append(unit, c); }

void writeFileUnitChars(FileUnit& unit, const char* text, std::int64_t count) {
  for (std::int64_t i = 0; text != nullptr && i < count; ++i) {
    if (blocked(unit)) return;
    append(unit, text[i]);
  }
  // The text goes out at once instead of waiting for a full buffer, unlike putFileUnitChar.
  if (!blocked(unit)) flushOrFail(unit);
}

void writeFileUnitLine(FileUnit& unit, const char* text, std::int16_t count) {
  for (std::int16_t i = 0; text != nullptr && i < count; ++i) {
    if (blocked(unit)) return;
    append(unit, text[i]);
  }
  endFileUnitLine(unit);
}

void endFileUnitLine(FileUnit& unit) {
  if (unit.unitClass < 3 || blocked(unit)) return;
  append(unit, '\r');
  // The CR may have filled the buffer and set off a flush that failed.
  if (blocked(unit)) return;
  append(unit, '\n');
  if (!blocked(unit)) flushOrFail(unit);
}

void flushFileUnit(FileUnit& unit) {
  if (!blocked(unit)) flushOrFail(unit);
}

void readFileUnitLine(FileUnit& unit, LineField& field, std::int16_t& length) {
  resumeAfterLongLine(unit);
  field.fill(' ');
  length = 0;
  if (blocked(unit)) return;
  flushLinkedWriter(unit);
  ReadResult r = readLine(unit, kUnitLineLength, field);
  if (r.code < 0) setFileUnitIoError(r.code, unit);
  // An overlong line still hands over its first part with its length; other failures give 0.
  length = static_cast<std::int16_t>(r.code == kIoLineTooLong || r.code >= 0 ? r.n : 0);
}

std::int32_t readFileUnitLineMax(FileUnit& unit, std::int32_t maxLength, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  // One byte is held back for the NUL written at the end. With an 80-byte buffer and maxLength 200
  // the limit is 79; a negative maxLength becomes 0 and reads nothing.
  std::int32_t limit = std::clamp<std::int32_t>(maxLength, 0, static_cast<std::int32_t>(buffer.size() - 1));
  resumeAfterLongLine(unit);
  std::fill_n(buffer.begin(), limit, ' ');
  std::int32_t length = 0;
  if (!blocked(unit)) {
    flushLinkedWriter(unit);
    ReadResult r = readLine(unit, limit, buffer);
    if (r.code < 0) setFileUnitIoError(r.code, unit);
    length = r.code == kIoLineTooLong || r.code >= 0 ? r.n : 0;
  }
  buffer[static_cast<size_t>(length)] = '\0';
  return length;
}

void readFileUnitBytes(FileUnit& unit, std::int16_t length, std::span<char> buffer, std::int16_t& count,
                       bool limit) {
  std::int32_t want = length;
  if (limit && want > kUnitLineLength) want = kUnitLineLength;
  // The count is kept within the buffer and not below 0, so that first() below gets a valid
  // length.
  want = std::clamp<std::int32_t>(want, 0, static_cast<std::int32_t>(buffer.size()));
  count = 0;
  if (blocked(unit)) {
    std::fill_n(buffer.begin(), want, '\0');
    return;
  }
  flushLinkedWriter(unit);
  ReadResult r = readBytes(unit, want, buffer.first(static_cast<size_t>(want)));
  if (r.code < 0) {
    setFileUnitIoError(r.code, unit);
    return;
  }
  count = static_cast<std::int16_t>(r.n);
  // The bytes are followed by a NUL only when the buffer has room, so use count rather than the
  // NUL to find the end.
  if (static_cast<size_t>(r.n) < buffer.size()) buffer[static_cast<size_t>(r.n)] = '\0';
}

char readFileUnitChar(FileUnit& unit, char& out) {
  out = '\0';
  if (blocked(unit)) return out;
  if (unit.unitClass >= 3) flushLinkedWriter(unit);
  if (!isStreamKind(unit.channel.kind)) {
    unit.atEnd = 1;
    return out;
  }
  std::int32_t rc = readByte(unit, out);
  if (rc < 0) {
    // readByte may have stored a skipped line end before failing, so the character is cleared
    // again.
    out = '\0';
    setFileUnitIoError(rc, unit);
  }
  return out;
}

bool fileUnitAtEnd(FileUnit& unit) {
  FileChannel& ch = unit.channel;
  if (!unit.reading || !isSeekableKind(ch.kind) || blocked(unit)) return unit.atEnd;
  // After the last line of "X\r\n" the LF is still unread. Consuming it here lets the refill below
  // find the end, instead of promising another line that does not exist.
  if (ch.pendingLineEnd != 0 && ch.readPosition < ch.count) {
    char other = ch.pendingLineEnd == '\r' ? '\n' : '\r';
    if (ch.data[static_cast<size_t>(ch.readPosition)] == other) {
      ++ch.readPosition;
      countConsumedByte(ch);
      ch.pendingLineEnd = 0;
    }
  }
  // Refilling is allowed only once the buffer is used up, because fill discards what it holds.
  // Bytes found stay there for the next read.
  if (ch.readPosition >= ch.count) {
    std::int32_t rc = fill(unit);
    if (rc == 0) unit.atEnd = 1;
    if (rc < 0) setFileUnitIoError(rc, unit);
  }
  return unit.atEnd;
}

int seekFileUnit(FileUnit& unit, std::int32_t offset) {
  if (!isSeekableKind(unit.channel.kind) || unit.errorState != kUnitOk || !(unit.reading || unit.writing)) {
    if (unit.status.isBlank()) {
      unit.errorState = kUnitFailed;
      osErrorToStatus(kIoNotValid, unit.status, unit.name);
    }
    return -1;
  }
  if (unit.reading) {
    std::int32_t rc = seekChannel(unit, offset);
    if (rc < 0) {
      setFileUnitIoError(rc, unit);
      return -1;
    }
    unit.atEnd = 0;
    return 0;
  }
  // seekChannel drops the buffer, so waiting output has to go out first, at the old position.
  flushOrFail(unit);
  if (seekChannel(unit, offset) < 0) {
    if (unit.status.isBlank()) failWithLastError(unit);
    unit.errorState = kUnitFailed;
    return -1;
  }
  unit.atEnd = 0;
  return 0;
}

// Goes back to the first byte through the OS handle. Unlike seekFileUnit it discards waiting
// output, so a writer flushes beforehand.
void rewindFileUnit(FileUnit& unit) {
  FileChannel& ch = unit.channel;
  unit.atEnd = 0;
  ch.count = 0;
  ch.readPosition = 0;
  ch.position = 0;
  // A line end remembered from before would swallow the file's first byte.
  ch.pendingLineEnd = 0;
  if (seekOsFile(ch.handle, 0, 0) < 0 && unit.status.isBlank()) failWithLastError(unit);
}

std::int32_t fileUnitPosition(const FileUnit& unit) { return unit.channel.position; }

void pauseFileUnit(FileUnit& unit, std::uint32_t milliseconds) {
  // Waiting output goes out before the pause, so it does not sit in the buffer meanwhile; the
  // pause follows even if the flush fails.
  flushFileUnit(unit);
  if (isStreamKind(unit.channel.kind)) pal::Sleep(milliseconds);
}

}  // namespace platform
