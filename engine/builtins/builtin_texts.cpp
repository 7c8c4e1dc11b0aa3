// Text functions of the command language: searching, cutting, comparing and
// converting texts, reading numbers out of texts and building the short
// control texts the engine's text output interprets (reference marks, cursor
// positions, colour blocks). Positions are 1-based; 0 means not found.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/colour_model.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/parser/text_utils.h"
#include "engine/session/number_parse.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {
namespace {

constexpr char kReferenceMark = 6;
constexpr char kReferenceEnd = static_cast<char>(128);
constexpr char kCursorPosition = static_cast<char>(148);
constexpr char kColourBlock = static_cast<char>(149);
constexpr int kControlOffset = 8;
constexpr int kLastCursorColumn = 60;

std::string_view topText(const EngineGlobals& g, int below = 0) { return textAt(g, g.parsed.textCount - below); }
void dropTexts(EngineGlobals& g, int k) {
  g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - k);
}

void textLength(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const auto n = static_cast<float>(topText(g).size());
  dropTexts(g, 1);
  (void)pushNumber(g, n);
}

void character(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const char c = static_cast<char>(static_cast<uint32_t>(truncatedWhole(numberSlot(g))) & 0xFFu);
  dropNumbers(g, 1);
  (void)pushText(g, std::string_view(&c, 1));
}

// 1-based position of the first (or last) occurrence of p in s; 0 for an
// empty or absent p.
int findIn(std::string_view s, std::string_view p, bool last) {
  if (p.empty() || p.size() > s.size()) return 0;
  const size_t at = last ? s.rfind(p) : s.find(p);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void findText(EngineGlobals& g, int code) {
  if (!haveArguments(g, 0, 2)) return;
  static const int kBackward = builtinCodeOf("BSTRing");
  const int position = findIn(topText(g), topText(g, 1), code == kBackward);
  dropTexts(g, 2);
  (void)pushNumber(g, static_cast<float>(position));
}

// FSTRINGS(words, s): the position of the first of the words found in s.
void findWords(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 2)) return;
  const std::string_view s = topText(g);
  const std::string_view words = topText(g, 1);
  int position = 0;
  size_t i = 0;
  while (position == 0 && i < words.size()) {
    while (i < words.size() && words[i] == ' ') ++i;
    size_t j = i;
    while (j < words.size() && words[j] != ' ') ++j;
    if (j > i) position = findIn(s, words.substr(i, j - i), false);
    i = j;
  }
  dropTexts(g, 2);
  (void)pushNumber(g, static_cast<float>(position));
}

// COMpare(t1, ..., tn, n): 1 when t1 equals one of the others.
void compareTexts(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int n = roundedWhole(numberSlot(g));
  if (n < 0) return (void)g.statusCode.set(status::UIDVAL);
  if (n > g.parsed.textCount) return (void)g.statusCode.set(status::CICODE);
  bool equal = false;
  if (n > 1) {
    const std::string_view first = topText(g, n - 1);
    for (int k = n - 2; k >= 0 && !equal; --k) equal = topText(g, k) == first;
  }
  dropTexts(g, n);
  numberSlot(g) = equal ? 1.0f : 0.0f;
}

// SUBstring(text, start, length): negative start and length count from the
// end; the result is padded with blanks to the length.
void substring(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 1)) return;
  int length = roundedWhole(numberSlot(g));
  int start = roundedWhole(numberSlot(g, 1));
  dropNumbers(g, 2);
  const std::string text = copyTopText(g);
  const auto n = static_cast<int>(text.size());
  if (start < 0) start += n + 1;
  if (length < 0) length += n + 1;
  if (start <= 0 || length < 0) return (void)g.statusCode.set(status::UIDARG);
  if (length > kBuiltinTextLimit) length = kBuiltinTextLimit;  // the pool holds no more
  std::string result;
  if (start <= n) result = text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::min(length, n - start + 1)));
  result.resize(static_cast<size_t>(length), ' ');
  replaceTopText(g, result);
}

// Upper-cased in place, each character keeping its number of bytes.
void upperCase(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  ParsedCommand& p = g.parsed;
  const int start = p.textBounds[static_cast<size_t>(p.textCount)];
  const int end = p.textBounds[static_cast<size_t>(p.textCount + 1)];
  if (end - start >= kBuiltinTextLimit) return (void)g.statusCode.set(status::UITBUF);
  platform::upperCaseKeepingLength(&p.chars[static_cast<size_t>(start)], static_cast<size_t>(end - start));
}

// Leading and trailing blanks removed, inner runs of blanks made one.
void packBlanks(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  if (topText(g).size() >= static_cast<size_t>(kBuiltinTextLimit)) return (void)g.statusCode.set(status::UITBUF);
  std::string text(topText(g));
  int last = static_cast<int>(text.size());
  squeezeBlanks(text, 1, last);
  text.resize(static_cast<size_t>(std::max(last, 0)));
  replaceTopText(g, text);
}

// Reads the number written in the span, blanks around it ignored, through the
// command line: "UIDMIS" when nothing is written, "UIDINV" when malformed.
float readNumber(EngineGlobals& g, std::string_view span) {
  while (!span.empty() && span.front() == ' ') span.remove_prefix(1);
  while (!span.empty() && span.back() == ' ') span.remove_suffix(1);
  if (span.empty()) {
    g.statusCode.set(status::UIDMIS);
    return 0.0f;
  }
  if (span.size() >= static_cast<size_t>(kCommandLineSize)) {
    g.statusCode.set(status::UIDINV);
    return 0.0f;
  }
  std::memcpy(&g.commandLine[1], span.data(), span.size());
  g.lineLength = static_cast<int16_t>(span.size());
  float value = 0.0f;
  parseNumberText(1, g.lineLength, value);
  return g.statusCode.isBlank() ? value : 0.0f;
}

void number(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text(topText(g));
  dropTexts(g, 1);
  const float value = readNumber(g, text);
  (void)pushNumber(g, value);
}

// The item number inside an item reference text: after the last comma that
// follows the last "(", else after that "(", up to the next ")".
void referenceNumber(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text(topText(g));
  dropTexts(g, 1);
  size_t begin = 0;
  const size_t open = text.rfind('(');
  if (open != std::string::npos) {
    const size_t comma = text.rfind(',');
    begin = comma != std::string::npos && comma > open ? comma + 1 : open + 1;
  }
  size_t end = text.find(')', begin);
  if (end == std::string::npos) end = text.size();
  const float value = readNumber(g, std::string_view(text).substr(begin, end - begin));
  (void)pushNumber(g, value);
}

// The section name inside an item reference text: between the blanks after
// the last "(" and the last comma; empty without a comma.
void referenceSectionName(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text(topText(g));
  const size_t open = text.rfind('(');
  size_t begin = open == std::string::npos ? 0 : open + 1;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  const size_t comma = text.rfind(',');
  std::string name;
  if (comma != std::string::npos && comma >= begin) name = text.substr(begin, comma - begin);
  replaceTopText(g, name);
}

// ANGLEREF (1..8: "A".."H") and ARCREF (1, 2: "M", "N") reference marks.
void referenceMark(EngineGlobals& g, int code) {
  if (!haveArguments(g, 1, 0)) return;
  const int n = roundedWhole(numberSlot(g));
  dropNumbers(g, 1);
  static const int kAngle = builtinCodeOf("ANGLEREF");
  const bool angle = code == kAngle;
  if (n < 1 || n > (angle ? 8 : 2)) return (void)g.statusCode.set(status::UIDARG);
  const char mark[3] = {kReferenceMark, static_cast<char>((angle ? 64 : 76) + n), kReferenceEnd};
  (void)pushText(g, std::string_view(mark, 3));
}

void cursorPosition(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const float column = numberSlot(g);
  const float row = numberSlot(g, 1);
  dropNumbers(g, 2);
  if (column < 0.0f || column > static_cast<float>(kLastCursorColumn) ||
      row > static_cast<float>(textScreen().rows)) {
    return (void)g.statusCode.set(status::UIDARG);
  }
  const char text[3] = {kCursorPosition, static_cast<char>(roundedWhole(row) + kControlOffset),
                        static_cast<char>(roundedWhole(column) + kControlOffset)};
  (void)pushText(g, std::string_view(text, 3));
}

// A channel byte: the rounded value plus 8, held within a byte.
char channelByte(double value) {
  const int v = truncatedWhole(value * 2.55 + 8.5);
  return static_cast<char>(std::clamp(v, 0, 255));
}

void colourBlock(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const InkPercent inks{numberSlot(g, 3), numberSlot(g, 2), numberSlot(g, 1), numberSlot(g)};
  dropNumbers(g, 4);
  const ColourChannels rgb = cmykToRgbPercent(inks);
  const char text[4] = {kColourBlock, channelByte(rgb.red), channelByte(rgb.green), channelByte(rgb.blue)};
  (void)pushText(g, std::string_view(text, 4));
}

// The text of row n of the text screen; n stays on the number stack.
void screenRowText(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int n = roundedWhole(numberSlot(g));
  const TextScreen& screen = textScreen();
  if (n < 1 || n > screen.rows) {
    g.statusCode.set(status::UIDROW);
    (void)pushText(g, {});
    return;
  }
  const ScreenRow* row = screenRow(screen, n);
  if (row == nullptr) return (void)pushText(g, {});
  const int length = std::clamp<int>(row->length, 0, kScreenRowWidth);
  (void)pushText(g, std::string_view(row->newChars.data(), static_cast<size_t>(length)));
}

}  // namespace

void addTextFunctions(BuiltinFunctions& table) {
  const struct {
    const char* keyword;
    BuiltinFunction member;
  } members[] = {
      {"SLEngth", textLength},       {"CHR", character},          {"FSTring", findText},
      {"BSTRing", findText},         {"FSTRINGS", findWords},     {"COMpare", compareTexts},
      {"SUBstring", substring},      {"UPPercase", upperCase},    {"PACk", packBlanks},
      {"NUMber", number},            {"INUMBER", referenceNumber}, {"ISECNAME", referenceSectionName},
      {"ANGLEREF", referenceMark},   {"ARCREF", referenceMark},   {"DCA", cursorPosition},
      {"COLORBLOCK", colourBlock},   {"MTEXT", screenRowText},
  };
  for (const auto& m : members) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
