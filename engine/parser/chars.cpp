#include "engine/parser/chars.h"

#include <cctype>

namespace engine {

int utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

int utf8LengthBefore(std::string_view text, size_t position) {
  if (position == 0 || position > text.size()) return 0;
  size_t lead = position - 1;
  while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
  return utf8SequenceLength(static_cast<unsigned char>(text[lead]));
}

char upcaseChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool matchAbbreviatedWord(std::string_view text, int first, int last, const DriverKeyword& keyword) {
  if (first < 1 || last > static_cast<int>(text.size())) return false;
  const int length = last - first + 1;
  if (length < 1 || length < keyword.minLength || length > keyword.maxLength) return false;
  if (length > static_cast<int>(sizeof keyword.word)) return false;
  for (int i = 0; i < length; ++i) {
    if (upcaseChar(text[first - 1 + i]) != keyword.word[i]) return false;
  }
  return true;
}

}  // namespace engine
