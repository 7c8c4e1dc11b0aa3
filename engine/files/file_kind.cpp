#include "engine/files/file_kind.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/big_endian.h"
#include "engine/files/hpgl_scanner.h"
#include "engine/plot/hpgl_mnemonics.h"

namespace engine {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < text.size()) {
    const size_t j = text.find_first_of("\r\n", i);
    const size_t stop = j == std::string_view::npos ? text.size() : j;
    if (stop > i) lines.push_back(text.substr(i, stop - i));
    i = stop + 1;
  }
  return lines;
}

// One integer with blanks allowed around it.
bool parseCodeLine(std::string_view line, long& value) {
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  size_t j = i;
  if (j < line.size() && (line[j] == '-' || line[j] == '+')) ++j;
  const size_t digits = j;
  while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
  if (j == digits) return false;
  const std::string number(line.substr(i, j - i));
  while (j < line.size() && std::isspace(static_cast<unsigned char>(line[j]))) ++j;
  if (j != line.size()) return false;
  value = std::strtol(number.c_str(), nullptr, 10);
  return true;
}

bool isDxf(const std::vector<std::string_view>& lines) {
  long code = -1;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (n % 2 == 0) {
      if (!parseCodeLine(lines[n], code) || (code != 0 && code != 999)) return false;
      continue;
    }
    if (code == 999) continue;
    std::string_view v = lines[n];
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    return startsWith(v, "SECTION");
  }
  return false;
}

bool pairInFirstLines(const std::vector<std::string_view>& lines, std::string_view first,
                      std::string_view second, std::string_view alt = {}) {
  bool seen = false;
  for (size_t n = 0; n < lines.size() && n < 100; ++n) {
    if (seen && (startsWith(lines[n], second) || (!alt.empty() && startsWith(lines[n], alt)))) return true;
    if (startsWith(lines[n], first)) seen = true;
  }
  return false;
}

// Blank-separated numbers, or nothing.
bool onlyNumbers(std::string_view params) {
  size_t i = 0;
  while (i < params.size()) {
    if (params[i] == ' ') {
      ++i;
      continue;
    }
    if (params[i] == '+' || params[i] == '-') ++i;
    size_t digits = 0;
    while (i < params.size() && std::isdigit(static_cast<unsigned char>(params[i]))) ++i, ++digits;
    if (i < params.size() && params[i] == '.') {
      ++i;
      while (i < params.size() && std::isdigit(static_cast<unsigned char>(params[i]))) ++i, ++digits;
    }
    if (digits == 0 || (i < params.size() && params[i] != ' ')) return false;
  }
  return true;
}

// Scores the text as a run of plotter commands.
bool isHpgl(std::string_view text) {
  int score = 0;
  int count = 0;
  size_t pos = 0;
  std::string params;
  for (;;) {
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n' || text[pos] == ' ' || text[pos] == ';')) ++pos;
    if (pos >= text.size()) break;
    const int index = scanHpglCommand(text, pos, params, kHpglLabelTerminator);
    if (index < 0) {
      score -= 2;
    } else if (index == kHpglLabel || onlyNumbers(params)) {
      ++score;
      ++count;
    } else {
      score -= 2;
    }
  }
  return score > 6 || (score >= 1 && count > 1);
}

}  // namespace

int detectFileKind(std::uint8_t* buffer, bool dwgReader) {
  if (std::memcmp(buffer, "I-code ", 7) == 0) return buffer[15] == 15 ? 1 : 0;
  if (buffer[1] == 1 && buffer[2] == 0 && buffer[3] == 3) return 2;
  if ((static_cast<std::uint32_t>(getBE32(buffer)) & ~0xFu) == 0x00ABCDE0u) return 12;

  for (int c = 0; c < 20; ++c) {
    if (buffer[c] >= 33) {
      std::memmove(buffer, buffer + c, kFileKindBytes - c);
      std::memset(buffer + kFileKindBytes - c, 0, c);
      break;
    }
  }
  buffer[kFileKindBytes - 1] = 0;
  const std::string_view text(reinterpret_cast<const char*>(buffer));

  if (startsWith(text, "%PDF")) return 13;
  if (startsWith(text, "%!PS")) return 3;
  const std::string_view whole(reinterpret_cast<const char*>(buffer), kFileKindBytes);
  if (whole.find("%!PS") != std::string_view::npos) return 3;

  const std::vector<std::string_view> lines = splitLines(text);
  if (isDxf(lines)) return dwgReader ? 14 : 4;

  if (startsWith(text, "DDES2")) return 5;
  if (startsWith(text, "DDES3.0")) return 11;
  if (startsWith(text, "TREVAN")) return 6;
  if (pairInFirstLines(lines, "$BOF", "MAIN", "ORDER")) return 8;
  if (pairInFirstLines(lines, "D]", "U]")) return 10;

  if (!text.empty() && isHpgl(text)) return 7;

  if (startsWith(text, "AC10") || startsWith(text, "AutoCAD Binary DXF")) return 14;
  return 0;
}

}  // namespace engine
