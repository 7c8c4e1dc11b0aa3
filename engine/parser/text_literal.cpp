// Texts written as command-language literals.
#include "engine/parser/text_literal.h"

#include <cstring>

#include "engine/parser/keywords.h"
#include "platform/strings.h"

namespace engine {
namespace {

// Text attribute that carries a column and a row in the next two bytes.
constexpr uint8_t kDcaCode = 148;

bool isPlainChar(unsigned char c) {
  return c >= ' ' && c <= '~';
}

// Length of the run character at text[i]: 1 for blank..tilde, the length of
// a whole valid UTF-8 character, 0 for a byte that must be written as a code.
size_t runCharLength(std::string_view text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (isPlainChar(c)) return 1;
  if (c < 0x80) return 0;
  const size_t n = static_cast<size_t>(platform::utf8SequenceLength(c));
  if (n < 2 || i + n > text.size() || !platform::isValidUtf8Chars(text.data() + i, n)) return 0;
  return n;
}

void appendQuotedRun(std::string_view run, std::string& out) {
  const bool hasDouble = run.find('"') != std::string_view::npos;
  const bool hasSingle = run.find('\'') != std::string_view::npos;
  if (hasDouble && !hasSingle) {
    out += '\'';
    out += run;
    out += '\'';
    return;
  }
  out += '"';
  for (char c : run) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
}

std::string upperCaseLetters(const KeywordSlot& keyword) {
  std::string out;
  for (char c : std::string_view(keyword.text, 10)) {
    if (c >= 'A' && c <= 'Z') out += c;
  }
  return out;
}

// A row and column the reader takes back unchanged: n in 1..128 and m in
// 1..53 (0 would be read as 1).
bool dcaFits(std::string_view text, size_t i) {
  if (i + 2 >= text.size()) return false;
  const int n = static_cast<unsigned char>(text[i + 1]) - 8;
  const int m = static_cast<unsigned char>(text[i + 2]) - 8;
  return n >= 1 && n <= 128 && m >= 1 && m <= 53;
}

// Writes the special code of text[i]; answers how many bytes it took.
size_t appendSpecialCode(std::string_view text, size_t i, std::string& out) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  out += '#';
  for (const TextAttribute& a : textAttributes()) {
    if (a.code != c) continue;
    if (c == kDcaCode && !dcaFits(text, i)) break;
    out += upperCaseLetters(a.keyword);
    if (c != kDcaCode) {
      out += '$';
      return 1;
    }
    out += std::to_string(static_cast<unsigned char>(text[i + 1]) - 8) + "." +
           std::to_string(static_cast<unsigned char>(text[i + 2]) - 8) + "$";
    return 3;
  }
  out += std::to_string(c) + "$";
  return 1;
}

}  // namespace

std::string formatTextLiteral(std::string_view text) {
  if (text.empty()) return "\"\"";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (i > 0) out += ' ';
    size_t end = i;
    while (end < text.size()) {
      const size_t n = runCharLength(text, end);
      if (n == 0) break;
      end += n;
    }
    if (end > i) {
      appendQuotedRun(text.substr(i, end - i), out);
      i = end;
    } else {
      i += appendSpecialCode(text, i, out);
    }
  }
  return out;
}

bool formatTextLiteral(std::string_view text, std::span<char> out, int16_t& length) {
  const std::string literal = formatTextLiteral(text);
  if (length < 0 || static_cast<size_t>(length) > out.size() || literal.size() > out.size() - length) return false;
  std::memcpy(out.data() + length, literal.data(), literal.size());
  length = static_cast<int16_t>(length + literal.size());
  return true;
}

bool isSafeReferencePath(std::string_view path) {
  for (unsigned char c : path)
    if (c < 32 || c == 127 || c == '(' || c == ')' || c == ',' || c == '"' || c == '\'') return false;
  return true;
}

}  // namespace engine
