#pragma once
// Character services shared by the parser, the tune files and the machine
// drivers: stepping over UTF-8 characters, upper-casing single bytes and
// matching the abbreviated option words of a driver.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// Byte length of the UTF-8 character that ends just before `position` (an
// offset into text): steps back over continuation bytes (0x80..0xBF) to the
// lead byte, never before the start of the text, and answers the sequence
// length of that byte. 0 when position is 0 or beyond the text.
int utf8LengthBefore(std::string_view text, size_t position);

// The byte upper-cased by the C library's toupper, passed as an unsigned byte so
// that bytes above 0x7F never reach it as negative values.
char upcaseChar(char c);

// An option word of a machine driver: a word of minLength..maxLength characters
// that agrees, upper-cased, with the start of `word` matches.
struct DriverKeyword {
  uint8_t maxLength;  // the keyword's full length
  uint8_t minLength;  // its shortest accepted abbreviation
  char word[9];       // upper case, blank-padded
};

// Whether positions first..last (1-based) of text hold a word that the driver
// keyword accepts. Positions outside the text never match.
bool matchAbbreviatedWord(std::string_view text, int first, int last, const DriverKeyword& keyword);

}  // namespace engine
