// Built-in text functions that lower-case, replace substrings and words, pick
// the n-th word, escape, compare with wildcard patterns and format a number.
// The result is written where the first text argument began, so the other
// text arguments disappear with it.
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>
#include <cmath>

#include "engine/base/text_escapes.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/parser/text_utils.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Upper-case letters of the 8-bit character set with their lower-case forms
// (besides A..Z).
constexpr std::array<std::pair<uint8_t, uint8_t>, 31> kAccentedLower{{
    {0xA1, 0xC8}, {0xA2, 0xC0}, {0xA3, 0xC9}, {0xA4, 0xC1}, {0xA5, 0xCD}, {0xA6, 0xD1}, {0xA7, 0xDD},
    {0xAD, 0xCB}, {0xAE, 0xC3}, {0xB1, 0xB2}, {0xB4, 0xB5}, {0xB6, 0xB7}, {0xD0, 0xD4}, {0xD2, 0xD6},
    {0xD3, 0xD7}, {0xD8, 0xCC}, {0xDA, 0xCE}, {0xDB, 0xCF}, {0xDC, 0xC5}, {0xDF, 0xC2}, {0xE0, 0xC4},
    {0xE1, 0xE2}, {0xE3, 0xE4}, {0xE5, 0xD5}, {0xE6, 0xD9}, {0xE7, 0xC6}, {0xE8, 0xCA}, {0xE9, 0xEA},
    {0xED, 0xC7}, {0xEE, 0xEF}, {0xF0, 0xF1},
}};

char lowerChar(char c) {
  const auto u = static_cast<uint8_t>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + ('a' - 'A'));
  for (const auto& [upper, lower] : kAccentedLower) {
    if (upper == u) return static_cast<char>(lower);
  }
  return c;
}

char upperAscii(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

void lowerCaseText(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  ParsedCommand& p = g.parsed;
  const int start = p.textBounds[static_cast<size_t>(p.textCount)];
  const int end = p.textBounds[static_cast<size_t>(p.textCount + 1)];
  for (int i = start; i < end; ++i) p.chars[static_cast<size_t>(i)] = lowerChar(p.chars[static_cast<size_t>(i)]);
}

// Pops the top text; a text of 4,096 characters or more is "UITBUF" and empty.
std::string popText(EngineGlobals& g) {
  std::string text = copyTopText(g);
  --g.parsed.textCount;
  return text;
}

// Every occurrence of the search text replaced; with whole words the match
// ignores case and must stand between characters that are no letters or
// digits. An empty search text leaves the text as it is.
std::string replacedSubstrings(std::string_view text, std::string_view search, std::string_view replacement,
                               bool wholeWords) {
  if (search.empty()) return std::string(text);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool match = i + search.size() <= text.size();
    for (size_t k = 0; match && k < search.size(); ++k) {
      const char c = wholeWords ? upperAscii(text[i + k]) : text[i + k];
      match = c == search[k];
    }
    if (match && wholeWords) {
      const size_t after = i + search.size();
      match = (i == 0 || !isWordChar(text[i - 1])) && (after >= text.size() || !isWordChar(text[after]));
    }
    if (match) {
      out.append(replacement);
      i += search.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

void replaceSubstrings(EngineGlobals& g, int code) {
  if (!haveArguments(g, 0, 3)) return;
  static const int kWholeWords = builtinCodeOf("RVSTring");
  const bool wholeWords = code == kWholeWords;
  const std::string text = popText(g);
  const std::string replacement = popText(g);
  std::string search = copyTopText(g);
  if (wholeWords) {
    for (char& c : search) c = upperAscii(c);
  }
  replaceTopText(g, replacedSubstrings(text, search, replacement, wholeWords));
}

// The first blank-separated word equal to the word replaced; an empty
// replacement takes one blank with the word (the one after a first word).
std::string replacedWord(const std::string& text, std::string_view word, std::string_view replacement) {
  size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (std::string_view(text).substr(i, j - i) == word) {
      size_t before = i;
      size_t after = j;
      if (replacement.empty()) {
        if (!first && before > 0) --before;
        else if (first && after < text.size()) ++after;
      }
      return text.substr(0, before) + std::string(replacement) + text.substr(after);
    }
    first = false;
    i = j;
  }
  return text;
}

void replaceWord(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 3)) return;
  const std::string text = popText(g);
  const std::string replacement = popText(g);
  const std::string word = copyTopText(g);
  replaceTopText(g, replacedWord(text, word, replacement));
}

// The n-th blank-separated word, counted from the end for n < 0; empty for
// n = 0 and beyond the words.
std::string_view nthWordOf(std::string_view text, int n) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    words.push_back(text.substr(i, j - i));
    i = j;
  }
  const auto count = static_cast<int>(words.size());
  if (n > 0 && n <= count) return words[static_cast<size_t>(n - 1)];
  if (n < 0 && -n <= count) return words[static_cast<size_t>(count + n)];
  return {};
}

void nthWord(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  const float value = numberSlot(g);
  --g.parsed.numberCount;
  if (std::fabs(value) > 32767.1f) return (void)g.statusCode.set(status::UIDVAL);
  const int n = roundedWhole(value);
  const std::string text = copyTopText(g);
  const std::string word(nthWordOf(text, n));
  if (word.size() + text.size() > static_cast<size_t>(kBuiltinTextLimit)) {
    g.statusCode.set(status::UITBUF);
    return replaceTopText(g, {});
  }
  replaceTopText(g, word);
}

void convertText(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  const int mode = truncatedWhole(numberSlot(g));
  --g.parsed.numberCount;
  const std::string text = copyTopText(g);
  switch (mode) {
    case 0: return;
    case 1:
    case 3: return replaceTopText(g, xmlEncode(text));
    case 2: return replaceTopText(g, percentEncode(text));
    default: return replaceTopText(g, {});
  }
}

void compareWithPatterns(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 2)) return;
  std::string patterns = popText(g);
  std::string text = popText(g);
  const bool match = matchWordPatterns('*', patterns, text);
  (void)pushNumber(g, match ? 1.0f : 0.0f);
}

// The format letter of a format number (1 ".", 2 "f", 3 "q", others "`"),
// upper-case unless lower is set; format 0 takes the default of the units.
void numberTextFormat(int format, bool lower, char& letter, int& decimals) {
  if (format == 0) {
    const EngineDisplaySettings& s = engineDisplaySettings();
    const bool inch = currentWorkspace() != nullptr && currentUnitScale() > 10.0f;
    const char d = inch ? s.inchFormatLetter : s.metricFormatLetter;
    decimals = inch ? s.inchDecimals : s.metricDecimals;
    if (d == 'F' || d == 'f') format = 2;
    else if (d == 'Q' || d == 'q') format = 3;
    else if (d == '.' || d == 'D') format = 1;
    else format = 4;
  }
  switch (format) {
    case 1: letter = lower ? '.' : 'D'; break;
    case 2: letter = lower ? 'f' : 'F'; break;
    case 3: letter = lower ? 'q' : 'Q'; break;
    default: letter = lower ? kGraveAccent : '\''; break;
  }
}

void numberToText(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const bool lower = numberSlot(g) > 0.0f;
  int decimals = truncatedWhole(static_cast<double>(numberSlot(g, 1)) + 0.1);
  const int format = truncatedWhole(static_cast<double>(numberSlot(g, 2)) + 0.1);
  const float value = numberSlot(g, 3);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 4);
  char letter = 'D';
  numberTextFormat(format, lower, letter, decimals);
  decimals = std::clamp(decimals, 0, 15);
  const std::string text = formattedNumber(static_cast<double>(value), letter, 0, decimals);
  (void)pushText(g, text);
}

}  // namespace

void addCaseWordFunctions(BuiltinFunctions& table) {
  const struct {
    const char* keyword;
    BuiltinFunction member;
  } members[] = {
      {"LOWERcase", lowerCaseText}, {"RSTring", replaceSubstrings}, {"RVSTring", replaceSubstrings},
      {"RWORD", replaceWord},       {"WORD", nthWord},              {"MB2UTF8", convertText},
      {"STRCONV", convertText},     {"TCOMPare", compareWithPatterns}, {"NUMTEXT", numberToText},
  };
  for (const auto& m : members) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
