#include "engine/parser/chars.h"

#include <cctype>

#include "platform/strings.h"

namespace engine {

int utf8LengthBefore(std::string_view text, size_t position) {
  if (position == 0 || position > text.size()) return 0;
  size_t lead = position - 1;
  while (lead > 0 && platform::isUtf8Continuation(static_cast<unsigned char>(text[lead]))) --lead;
  return platform::utf8SequenceLength(static_cast<unsigned char>(text[lead]));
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
