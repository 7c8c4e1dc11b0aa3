#pragma once
// Parsers of the numbers typed in command lines. They read the command-line
// buffer of the global block at 1-based positions, first and last inclusive,
// and report through its status word ("UIDINV" invalid data, "UIDVAL" value
// too large, "UIDMIS" missing data) and its error column. They never clear a
// status already set: callers clear it first and test it afterwards. A span
// reaching outside the buffer is invalid data.
#include <cstdint>
#include <string_view>

namespace engine {

// An unsigned decimal integer. Every position must hold a digit; the scan
// always runs to the last position, a later error replacing an earlier one.
void parseDigits(int first, int last, int32_t& value);
// A decimal number ("-" sign allowed, "+" not), or whole units and parts
// after a grave accent (sixteenths, twentieths in twentieths mode). Only the
// first ten decimals count.
void parseNumberText(int first, int last, float& value);
// A number that may end in a fraction: 3/8, 2+1/2, -2-1/2. Leading blanks
// are skipped; 0 on every failure.
void parseMixedNumber(int first, int last, float& value);
// Copies the characters at positions first..last of source (position p is
// source[p - 1], as in the command line) to the same positions of the command
// line, then parseMixedNumber.
void parseMixedNumberFrom(std::string_view source, int first, int last, float& value);
// Whole units, a grave accent and sixteenths ("3`5"), independent of the
// twentieths mode. 0 when the text is not of that form, else nonzero.
int parseSixteenthsText(const char* text, float& value);

}  // namespace engine
