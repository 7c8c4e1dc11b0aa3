#include "engine/parser/word_checks.h"

#include <algorithm>

#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kPartLength = 10;         // characters of one section-name part
constexpr int kPartLengthWithVn = 12;   // how far into a part a ".VN" may begin

bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upcase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The character at a position of the statement; a blank outside it.
char charAt(const ParserState& g, int position) {
  return position >= 1 && position <= g.lineLength ? g.commandLine[static_cast<size_t>(position)] : ' ';
}

bool failSectionName(ParserState& g, platform::StatusWord& st, platform::StatusCode code, int position) {
  st.set(code);
  g.errorColumn = static_cast<int16_t>(position);
  return false;
}

// Whether ".VN" (any case) begins at position i.
bool vnSuffixAt(const ParserState& g, int i, int last) {
  return i + 2 <= last && charAt(g, i) == '.' && upcase(charAt(g, i + 1)) == 'V' && upcase(charAt(g, i + 2)) == 'N';
}

}  // namespace

void checkErrorCodePattern(std::span<char, 6> code, platform::StatusWord& st) {
  for (char& c : code) {
    if (c == '?') continue;
    if (c >= 'a' && c <= 'z') {
      c = upcase(c);
    } else if (!isUpperLetter(c) && !isDigit(c)) {
      st.set(status::UIEINV);
    }
  }
}

bool checkSectionName(ParserState& g, bool allowCompound, int first, int last, platform::StatusWord& st) {
  int i = first;
  if (charAt(g, first) == '^') {
    if (!allowCompound) return failSectionName(g, st, status::UISCOM, first);
    while (i <= last && charAt(g, i) == '^') ++i;
    if (i <= last && charAt(g, i) == ':') return failSectionName(g, st, status::UISNAM, i);
  }
  int partStart = i;
  for (; i <= last; ++i) {
    const char c = upcase(charAt(g, i));
    if (c == ':') {
      if (!allowCompound) return failSectionName(g, st, status::UISCOM, i);
      if (i == first) continue;
      if (charAt(g, i - 1) == ':' || i == last) return failSectionName(g, st, status::UISNAM, i);
      partStart = i + 1;
    } else if (isUpperLetter(c) || (isDigit(c) && !(i > first && charAt(g, i - 1) == ':'))) {
      if (i - partStart >= kPartLength) return failSectionName(g, st, status::USNLNG, i);
    } else if (allowCompound && c == '.' && vnSuffixAt(g, i, last)) {
      if (i - partStart >= kPartLengthWithVn) return failSectionName(g, st, status::USNLNG, i);
      // the "V" and "N" that follow are checked as letters
    } else {
      return failSectionName(g, st, status::UISNAM, i);
    }
  }
  return true;
}

bool readIntegerArgument(const ParserState& g, int16_t& out, platform::StatusWord& st) {
  if (g.argumentStart <= 0) {
    st.set(status::UIDMIS);
    return false;
  }
  const int first = g.argumentStart;
  const int last = std::min<int>(g.lineLength, kCommandLineSize);
  long value = 0;
  bool digits = false;
  for (int i = first; i <= last; ++i) {
    const char c = g.commandLine[i];
    if (c == ' ') {
      st.set(status::UIDSUR);
      return false;
    }
  }
  int i = first;
  const bool negative = g.commandLine[i] == '-';
  if (negative || g.commandLine[i] == '+') ++i;
  for (; i <= last; ++i) {
    const char c = g.commandLine[i];
    if (!isDigit(c)) {
      st.set(status::UIDINV);
      return false;
    }
    digits = true;
    value = std::min(value * 10 + (c - '0'), 1000000L);
  }
  if (!digits) {
    st.set(status::UIDINV);
    return false;
  }
  if (value > (negative ? 32768 : 32767)) {
    st.set(status::UIDVAL);
    return false;
  }
  out = static_cast<int16_t>(negative ? -value : value);
  return true;
}

}  // namespace engine
