#include "engine/parser/text_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/parser/chars.h"
#include "platform/strings.h"

namespace engine {

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// Length of the terminated text in a buffer (the whole buffer when no
// terminator is found).
int boundedLength(std::span<const char> text) {
  const void* nul = std::memchr(text.data(), 0, text.size());
  return nul ? static_cast<int>(static_cast<const char*>(nul) - text.data()) : static_cast<int>(text.size());
}

// Cuts a buffer's text at n, within the buffer.
void terminateAt(std::span<char> text, int n) {
  if (text.empty()) return;
  text[std::min<size_t>(static_cast<size_t>(std::max(n, 0)), text.size() - 1)] = 0;
}

bool isTokenSeparator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 33 || u >= 128;
}

// White space of the wide-character class: ASCII tab..carriage return and
// blank, and the Unicode spaces.
bool isWideSpace(char32_t c) {
  if ((c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point of the UTF-8 sequence at text[i..i+n); a malformed sequence
// gives a value that is never a space.
char32_t decodeUtf8(const char* text, int n) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (n == 1) return b0 < 0x80 ? b0 : 0xFFFD;
  char32_t c = b0 & (0xFF >> (n + 1));
  for (int k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(text[k]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (b & 0x3F);
  }
  return c;
}

}  // namespace

// ---- words of the command line ----

bool matchesKeyword(const ParserState& g, int first, int last, const KeywordSlot& keyword) {
  const int length = last - first + 1;
  if (first < 1 || length < 1 || length > 10 || last > kCommandLineSize) return false;
  for (int i = 0; i < length; ++i) {
    if (upcaseChar(g.commandLine[first + i]) != upcaseChar(keyword.text[i])) return false;
  }
  if (length == 10) return true;
  const char next = keyword.text[length];
  return next == ' ' || isLower(next);
}

bool matchesPreviousWord(const ParserState& g, const KeywordSlot& keyword) {
  if (g.wordStart < 1) return false;
  return matchesKeyword(g, g.wordStart, g.scanPosition - 1, keyword);
}

void scanNextWord(ParserState& g) {
  const int length = std::min<int>(g.lineLength, kCommandLineSize);
  int p = std::max<int>(g.scanPosition, 1);
  while (p <= length && g.commandLine[p] == ' ') ++p;
  if (p > length) {
    g.wordStart = 0;
    g.scanPosition = static_cast<int16_t>(p);
    return;
  }
  g.wordStart = static_cast<int16_t>(p);
  while (p <= length && g.commandLine[p] != ' ') {
    p += platform::utf8SequenceLength(static_cast<unsigned char>(g.commandLine[p]));
  }
  g.scanPosition = static_cast<int16_t>(std::min(p, length + 1));
}

// ---- word patterns ----

bool matchPatternFrom(int wordPosition, int patternPosition, int patternEnd, const PatternMatch& match) {
  const std::string_view pattern = match.patterns;
  const std::string_view word = match.word;
  const int wordLength = static_cast<int>(word.size());
  int w = wordPosition;
  for (int p = patternPosition; p < patternEnd; ++p, ++w) {
    const char c = pattern[p];
    if (c == match.wildcard) {
      if (p + 1 == patternEnd) return true;
      const char anchor = pattern[p + 1];
      for (int k = w; k < wordLength; ++k) {
        if (word[k] != anchor) continue;
        if (p + 2 == patternEnd) {
          if (k == wordLength - 1) return true;
        } else if (matchPatternFrom(k + 1, p + 2, patternEnd, match)) {
          return true;
        }
      }
      return false;
    }
    if (w >= wordLength) return false;
    if (c != '?' && c != word[w]) return false;
  }
  return w == wordLength;
}

bool matchWordPatterns(char wildcard, std::span<char> patterns, std::span<char> word) {
  for (char& c : patterns) c = upcaseChar(c);
  for (char& c : word) c = upcaseChar(c);
  const PatternMatch match{std::string_view(patterns.data(), patterns.size()),
                           std::string_view(word.data(), word.size()), wildcard};
  const int end = static_cast<int>(patterns.size());
  int p = 0;
  while (p < end) {
    while (p < end && patterns[p] == ' ') ++p;
    if (p >= end) break;
    int q = p;
    while (q < end && patterns[q] != ' ') ++q;
    if (matchPatternFrom(0, p, q, match)) return true;
    p = q;
  }
  return false;
}

// ---- tokens and blanks ----

TokenKind nextToken(std::string_view text, int position, int& next, std::span<char> token) {
  const int end = static_cast<int>(text.size());
  int p = std::max(position, 0);
  std::string out;
  while (p < end && isTokenSeparator(text[p])) ++p;
  TokenKind kind = kNoToken;
  if (p < end && (text[p] == '\'' || text[p] == '"')) {
    const char quote = text[p++];
    kind = kQuotedToken;
    while (p < end) {
      if (text[p] == quote) {
        if (p + 1 < end && text[p + 1] == quote) {
          out += quote;
          p += 2;
          continue;
        }
        ++p;
        break;
      }
      out += text[p++];
    }
  } else if (p < end) {
    kind = kPlainToken;
    while (p < end && !isTokenSeparator(text[p])) out += text[p++];
  }
  next = p;
  copyAlfaBounded(out.c_str(), token);
  return kind;
}

void squeezeBlanks(std::span<char> chars, int first, int& last) {
  const int size = static_cast<int>(chars.size());
  if (first < 1) first = 1;
  last = std::min(last, size);
  int from = first;
  while (from <= last && chars[from - 1] == ' ') ++from;
  int to = last;
  while (to >= from && chars[to - 1] == ' ') --to;
  int out = first;
  for (int p = from; p <= to; ++p) {
    if (chars[p - 1] == ' ' && p > from && chars[p - 2] == ' ') continue;
    chars[out - 1] = chars[p - 1];
    ++out;
  }
  last = out - 1;
}

// ---- C strings ----

void copyAlfaBounded(const char* source, std::span<char> destination) {
  if (!source || destination.empty()) return;
  const size_t length = strnlen(source, destination.size());
  const size_t count = std::min(length, destination.size() - 1);
  std::memmove(destination.data(), source, count);
  destination[count] = 0;
}

void cutAtFirstBlank(std::span<char> text, int n) {
  const int length = boundedLength(text);
  int cut = std::min(length, std::max(n, 0));
  for (int i = 0; i < cut; ++i) {
    if (text[i] == ' ') {
      cut = i;
      break;
    }
  }
  if (cut < length) terminateAt(text, cut);
}

void blankPadField(std::span<char> field, int n) {
  const int width = std::min<int>(n, static_cast<int>(field.size()));
  for (int i = boundedLength(field); i < width; ++i) field[i] = ' ';
}

bool padCopy(std::span<char> destination, const char* source, char fill, int n) {
  const std::string_view text = source ? std::string_view(source) : std::string_view();
  const size_t total = std::max(text.size(), static_cast<size_t>(std::max(n, 0)));
  if (total + 1 > destination.size()) return false;
  std::memmove(destination.data(), text.data(), text.size());
  std::fill(destination.begin() + static_cast<std::ptrdiff_t>(text.size()),
            destination.begin() + static_cast<std::ptrdiff_t>(total), fill);
  destination[total] = 0;
  return true;
}

void keepFirstChars(int n, std::span<char> text) {
  const int length = boundedLength(text);
  const int keep = std::min({std::max(n, 0), length, kMaxKeptText});
  if (keep < length) terminateAt(text, keep);
}

void stripLeadingChars(int n, std::span<char> text) {
  const int length = boundedLength(text);
  const int drop = std::max(n, 0);
  if (drop >= length) {
    terminateAt(text, 0);
    return;
  }
  const int keep = std::min(length - drop, kMaxKeptText);
  std::memmove(text.data(), text.data() + drop, static_cast<size_t>(keep));
  terminateAt(text, keep);
}

bool copyUpToChar(std::span<char> destination, const char* source, char c) {
  if (destination.empty()) return false;
  const std::string_view text = source ? std::string_view(source) : std::string_view();
  const std::string_view part = text.substr(0, std::min(text.find(c), text.size()));
  const size_t count = std::min(part.size(), destination.size() - 1);
  std::memmove(destination.data(), part.data(), count);
  destination[count] = 0;
  return count == part.size();
}

void trimTrailingSpaces(std::span<char> text) {
  const int length = boundedLength(text);
  int keep = 0;
  for (int i = 0; i < length;) {
    const int n = std::min(platform::utf8SequenceLength(static_cast<unsigned char>(text[i])), length - i);
    if (!isWideSpace(decodeUtf8(&text[i], n))) keep = i + n;
    i += n;
  }
  if (keep < length) terminateAt(text, keep);
}

bool sameTextIgnoreCase(const char* a, const char* b) {
  return platform::compareUtf8NoCase(a ? a : "", b ? b : "") == 0;
}

char* upcaseTextInPlace(std::span<char> text) {
  if (text.empty()) return text.data();
  if (boundedLength(text) < static_cast<int>(text.size())) {
    (void)platform::upperCaseInPlace(text.data(), text.size());
  }
  return text.data();
}

int findSubstring(const char* needle, const char* text) {
  if (!needle || !text) return -1;
  const std::string_view t(text);
  const size_t at = t.find(needle);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int findTextFrom(const char* text, const char* needle, int start) {
  if (!text || !needle || !*needle || start < 1) return 0;
  const std::string_view t(text);
  if (static_cast<size_t>(start) > t.size()) return 0;
  const size_t at = t.find(needle, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

namespace {

std::string quoted(std::string_view text, char q) {
  std::string out(1, q);
  for (char c : text) {
    out += c;
    if (c == q) out += q;
  }
  out += q;
  return out;
}

}  // namespace

bool quoteString(std::span<char> text, char q) {
  const std::string out = quoted(std::string_view(text.data(), static_cast<size_t>(boundedLength(text))), q);
  if (static_cast<int>(out.size()) > kMaxQuotedText || out.size() + 1 > text.size()) return false;
  std::memcpy(text.data(), out.c_str(), out.size() + 1);
  return true;
}

bool quoteStdString(std::string& text, char q) {
  std::string out = quoted(text, q);
  if (static_cast<int>(out.size()) > kMaxQuotedText) return false;
  text = std::move(out);
  return true;
}

bool isShortDigitString(const char* text) {
  if (!text) return true;
  const size_t length = strnlen(text, 5);
  if (length >= 5) return false;
  return std::all_of(text, text + length, [](char c) { return c >= '0' && c <= '9'; });
}

void formatSmallNumberField(int n, std::span<char, 7> out) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", n);
  std::fill(out.begin(), out.end(), ' ');
  std::memcpy(out.data(), digits, static_cast<size_t>(std::min(length, 7)));
}

}  // namespace engine
