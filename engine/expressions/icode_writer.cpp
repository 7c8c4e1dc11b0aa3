// The I-code page writer and the compiler state.
#include "engine/expressions/icode_writer.h"

#include <cmath>
#include <cstring>

#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

void fail(platform::StatusCode code) { engineGlobals().statusCode.set(code); }

// Encodes a code in one or two bytes; answers the byte count.
int encodeCode(int code, uint8_t* out) {
  if (code <= icode::kLastOneByteCode) {
    out[0] = static_cast<uint8_t>(code);
    return 1;
  }
  out[0] = static_cast<uint8_t>(icode::kLastOneByteCode + code / 256);
  out[1] = static_cast<uint8_t>(code % 256);
  return 2;
}

bool nextPage(IcodeCompiler& c) {
  IcodeWriter& w = c.writer;
  IcodePage& current = w.pages.back();
  std::memset(current.data() + w.position, 0, static_cast<size_t>(icode::kPageBytes - w.position));
  if (w.pageSink) {
    if (!w.pageSink(w.page, current)) return false;
    current.fill(0);
  } else {
    if (w.page >= icode::kMemoryPages) {
      fail(status::EXPLNG);
      return false;
    }
    w.pages.emplace_back().fill(0);
  }
  ++w.page;
  w.position = 0;
  return true;
}

}  // namespace

IcodeCompiler& icodeCompiler() {
  static IcodeCompiler compiler = [] {
    IcodeCompiler c;
    c.check.pool = &exprNodePool();
    return c;
  }();
  return compiler;
}

void resetIcodeCompiler(IcodeCompiler& c) {
  ExprNodePool* pool = c.check.pool;
  auto sink = std::move(c.writer.pageSink);
  auto pageSource = std::move(c.writer.pageSource);
  std::string source = std::move(c.sourceName);
  c = IcodeCompiler{};
  c.check.pool = pool;
  c.writer.pageSink = std::move(sink);
  c.writer.pageSource = std::move(pageSource);
  c.sourceName = std::move(source);
}

bool emitIcodeField(IcodeCompiler& c, std::span<const uint8_t> field) {
  IcodeWriter& w = c.writer;
  if (w.pages.empty()) w.pages.emplace_back().fill(0);
  if (w.position + static_cast<int>(field.size()) > icode::kPageBytes && !nextPage(c)) return false;
  IcodePage& page = w.pageSink ? w.pages.back() : w.pages[static_cast<size_t>(w.page - 1)];
  std::memcpy(page.data() + w.position, field.data(), field.size());
  w.lastField = w.position;
  w.position += static_cast<int32_t>(field.size());
  return true;
}

bool emitIcodeByte(IcodeCompiler& c, int code) {
  uint8_t bytes[2];
  const int n = encodeCode(code, bytes);
  return emitIcodeField(c, {bytes, static_cast<size_t>(n)});
}

bool emitCodeByte(IcodeCompiler& c, int code, uint8_t value) {
  uint8_t bytes[3];
  int n = encodeCode(code, bytes);
  bytes[n++] = value;
  return emitIcodeField(c, {bytes, static_cast<size_t>(n)});
}

bool emitCode16(IcodeCompiler& c, int code, int32_t value) {
  uint8_t bytes[4];
  int n = encodeCode(code, bytes);
  bytes[n++] = static_cast<uint8_t>((value >> 8) & 0xFF);
  bytes[n++] = static_cast<uint8_t>(value & 0xFF);
  return emitIcodeField(c, {bytes, static_cast<size_t>(n)});
}

bool emitCode32(IcodeCompiler& c, int code, int32_t value) {
  uint8_t bytes[6];
  int n = encodeCode(code, bytes);
  const auto u = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes[n++] = static_cast<uint8_t>((u >> shift) & 0xFF);
  return emitIcodeField(c, {bytes, static_cast<size_t>(n)});
}

bool emitCodeFloat(IcodeCompiler& c, int code, float value) {
  uint32_t bits = 0;
  if (std::fabs(value) >= 1e-10f) std::memcpy(&bits, &value, sizeof bits);
  return emitCode32(c, code, static_cast<int32_t>(bits));
}

bool emitCodeText(IcodeCompiler& c, int code, std::string_view text) {
  uint8_t bytes[2 + 1 + 255];
  int n = encodeCode(code, bytes);
  const size_t length = text.size() > 255 ? 255 : text.size();
  bytes[n++] = static_cast<uint8_t>(length);
  std::memcpy(bytes + n, text.data(), length);
  return emitIcodeField(c, {bytes, static_cast<size_t>(n) + length});
}

void rewindIcode(IcodeCompiler& c, int32_t position) {
  IcodeWriter& w = c.writer;
  const int32_t page = position / icode::kPageBytes;
  if (position >= absolutePosition(w) || page < 1) return;
  if (w.pageSink && page != w.page) return;
  if (!w.pageSink && static_cast<size_t>(page) > w.pages.size()) return;
  if (!w.pageSink) w.pages.resize(static_cast<size_t>(page));
  IcodePage& target = w.pages.back();
  const int32_t offset = position % icode::kPageBytes;
  std::memset(target.data() + offset, 0, static_cast<size_t>(icode::kPageBytes - offset));
  w.page = page;
  w.position = offset;
}

std::vector<uint8_t> icodeBytesSince(const IcodeCompiler& c, int32_t from) {
  std::vector<uint8_t> out;
  const IcodeWriter& w = c.writer;
  if (w.pageSink) return out;
  const int32_t to = absolutePosition(w);
  for (int32_t p = from; p < to; ++p) {
    const auto page = static_cast<size_t>(p / icode::kPageBytes - 1);
    if (page >= w.pages.size()) break;
    out.push_back(w.pages[page][static_cast<size_t>(p % icode::kPageBytes)]);
  }
  return out;
}

void markSeparators(IcodeCompiler& c, int start, int end) {
  const ParserState& g = engineGlobals();
  auto at = [&](int p) { return p >= 1 && p <= g.lineLength ? g.commandLine[static_cast<size_t>(p)] : ' '; };
  for (int p = start; p <= end + 1 && p < static_cast<int>(c.marks.size()); ++p) c.marks[static_cast<size_t>(p)] = 0;
  int depth = 0;
  for (int p = start; p <= end; ++p) {
    const char ch = at(p);
    if (ch == '"' || ch == '\'') {
      int q = p + 1;
      while (q <= end && !(at(q) == ch && at(q + 1) != ch)) q += at(q) == ch ? 2 : 1;
      p = q;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      --depth;
    } else if (depth == 0 && ch == ',') {
      c.marks[static_cast<size_t>(p)] = 1;
    } else if (depth == 0 && ch == ' ' && at(p + 1) != ' ' && p < end) {
      c.marks[static_cast<size_t>(p)] = 1;
    }
  }
  if (end + 1 < static_cast<int>(c.marks.size())) c.marks[static_cast<size_t>(end + 1)] = 1;
}

}  // namespace engine
