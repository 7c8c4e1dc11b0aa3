/*
 * Recognises file formats, either from the first 1024 bytes of the content or from the extension
 * of the name alone. The content tests run in a fixed order and the first match decides: binary
 * signatures at fixed offsets come first, then text prefixes, line patterns and a score of plotter
 * commands. The buffer is shifted and terminated between the binary and the text tests, so these
 * two groups can't change places. The variant for a named file fills the buffer with page 1
 * through the paged file layer.
 */
#include "engine/files/file_kind.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status_codes.h"

#include "engine/files/big_endian.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/files/page_cache.h"
#include "engine/files/hpgl_scanner.h"
#include "engine/plot/hpgl_mnemonics.h"

namespace engine {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The views point into the text and hold only while its buffer is unchanged. Empty lines are
// dropped, so "\r\n" doesn't yield an extra line between two real ones.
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

// Lines alternate between a group code (even index) and its value. Comments, code 999, are passed
// over, and the first value under code 0 decides: "999", "note", "0", "SECTION" is accepted at n =
// 3, while a leading code 5 is refused at once.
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
    // Tested before seen is set, so the second text must stand on a later line than the first.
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
    // "10 -5.5" passes; "10,20" fails at the comma and a lone "." for want of digits. Empty
    // parameters pass, as the loop never runs.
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
    // Nothing else here steps past a command, so the loop ends only if the scan moves pos on, for
    // unknown commands too.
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
  // Five good commands and two bad ones give 5 - 4 = 1 with count 5 and pass; a single good
  // command gives score 1 with count 1 and fails.
  return score > 6 || (score >= 1 && count > 1);
}

}  // namespace

int detectFileKind(std::uint8_t* buffer, bool dwgReader) {
  // An "I-code " header whose byte 15 isn't 15 ends as unknown; no later test sees it.
  if (std::memcmp(buffer, "I-code ", 7) == 0) return buffer[15] == 15 ? 1 : 0;
  if (buffer[1] == 1 && buffer[2] == 0 && buffer[3] == 3) return 2;
  if ((static_cast<std::uint32_t>(getBE32(buffer)) & ~0xFu) == 0x00ABCDE0u) return 12;

  // Drops up to 19 leading blanks and control bytes so that the prefix tests start at real text.
  // With two leading line feeds c is 2: 1022 bytes move down and the last 2 become zero.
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
  // Unlike text, which ends at the first zero byte, this view spans the full kilobyte, so the mark
  // is also found behind binary data.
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

namespace engine {

int detectFileKindOfFile(FileLayer& fl, const std::string& name, bool dwgReader) {
  std::unique_ptr<PagedFileHandle> handle = openPagedHandle(fl, name, false, 0, nullptr);
  if (!handle) return 0;
  PageBuffer page{};
  readPage(fl, *handle, 1, page.data());
  // Reaching the end of a file shorter than a page is expected; another status stays set and makes
  // the result 0.
  if (fl.status == status::UIFEOF) fl.status.clear();
  const bool read = fl.status.isBlank();
  closePagedHandle(fl, handle);
  return read ? detectFileKind(page.data(), dwgReader) : 0;
}

namespace {

struct Foreign3DKind {
  int kind;
  const char* extension;
};

// In the order they are compared.
constexpr Foreign3DKind kForeign3DKinds[] = {
    {31, ".WRL"},     {32, ".MSH"},        {39, ".sat"},     {39, ".asat"},      {39, ".sab"},
    {39, ".asab"},    {40, ".stp"},        {40, ".step"},    {41, ".igs"},       {41, ".iges"},
    {42, ".MODEL"},   {42, ".EXP"},        {42, ".session"}, {43, ".CATPart"},   {43, ".CATProduct"},
    {44, ".prt"},     {44, ".asm"},        {46, ".sldprt"},  {46, ".sldasm"},    {59, ".dae"},
    {60, ".zae"},     {61, ".obj"},        {61, ".eoc"},     {63, ".xcgm"},      {64, ".x_t"},
    {64, ".xmt_txt"}, {64, ".x_b"},        {64, ".xmt_bin"}, {65, ".ipt"},       {65, ".iam"},
    {67, ".stl"},     {68, ".jt"},         {79, ".gltf"},    {79, ".glb"},
};

constexpr std::size_t kUpperNameLimit = 4096;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// From the last "." on, unless that "." is the name's first character. A
// byte of a UTF-8 sequence is never ".", so a byte walk finds the same dot.
std::string_view extensionOf(std::string_view name) {
  // Folder separators aren't looked at: "x.prt/lid" yields ".prt/lid", which equals no table
  // entry.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot);
}

}  // namespace

int foreign3DFileKind(const char* name) {
  if (!name) return 0;
  const std::string_view whole(name);
  const std::string_view extension = extensionOf(whole);
  if (extension.empty()) return 0;
  for (const Foreign3DKind& entry : kForeign3DKinds)
    if (sameIgnoringCase(extension, entry.extension)) return entry.kind;

  // Numbered versions: BOX.ASM.12, lid.prt.3.
  std::string upperName(whole.substr(0, kUpperNameLimit));
  for (char& c : upperName) c = upper(c);
  // For BOX.ASM.12 the extension is ".12", so ".ASM.12" is looked for in the upper-case name. The
  // extension itself stays as written, which makes no difference to digits.
  const std::string extensionText(extension);
  if (upperName.find(".ASM" + extensionText) != std::string::npos) return 44;
  if (upperName.find(".PRT" + extensionText) != std::string::npos) return 44;
  return 0;
}

}  // namespace engine
