#pragma once
// The line scrambler of the text data files and of the scrambled output of a
// machine driver: a line is written as printable characters keyed by its line
// number, so that a scrambled file is still a plain text file with one line
// per source line, and the reader with the same number gets it back.
//
// Key 1 (the first line) leaves a line as it is. Any other key picks, by its
// value modulo 8, one of eight rows of thirty superincreasing weights. The
// line is cleaned, then cut into groups: a header group of the mode ("0" for
// a line of numeric text, "1" for any other) and the first three characters,
// a header group of the next four, and then groups of eight characters of a
// numeric line (base 13 over the numeric alphabet) or four of a text line
// (base 95 over the printable characters). Each group's value (at most 30
// bits) becomes the sum of the row's weights at its set bits, written as five
// printable base-95 digits. The last group is padded with blanks, and
// the blanks come back with the line.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kScrambleTextGroup = 4;     // characters of a text group and of each header group
inline constexpr int kScrambleNumericGroup = 8;  // characters of a numeric group
inline constexpr int kScrambleCodeGroup = 5;     // characters of one encoded group

// Keeps only printable characters (32..126): a tab becomes a blank; an
// accented letter of the engine's character set becomes its base letter;
// every other character is dropped.
void cleanLineText(std::string& text);
// The scrambled and the plain form of a line with its line number as key.
std::string scrambleLine(std::string_view line, int key);
std::string descrambleLine(std::string_view line, int key);

// The sum of the key's row of weights at the set bits of the 30-bit value,
// and its inverse.
std::uint64_t knapsackSum(std::uint32_t value, int key);
std::uint32_t knapsackValue(std::uint64_t sum, int key);
// The value as a numeric group (base 13 over the numeric alphabet) or, with
// text set, as a text group of printable digits.
std::string numericDigits(std::uint32_t value, bool text);

}  // namespace engine
