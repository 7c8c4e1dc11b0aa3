#pragma once
// What the machine drivers share for writing their files: fixed-point
// numbers as decimal text, the EIA RS-244 punched-tape code, the number
// layouts that drivers describe by a short format word, bit routines of
// tool-bit bytes, and the split of a placement into a normalised part and a
// machine mirror.
//
// The formatters write into a caller's character buffer at a 0-based write
// position that they advance; no terminator is written, and characters
// beyond the buffer's end are dropped.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/transform2d.h"

namespace engine {

// The number layout of a format word.
struct NumberFormat {
  uint8_t trailing = 0;       // T
  uint8_t pad = 0;            // integer digits padded to their width
  uint8_t decimalPoint = 0;   // a "." is written
  uint8_t numberSign = 0;     // S before the exponent
  uint8_t exponentSign = 0;   // S in the exponent
  uint8_t exponent = 0;       // E
  uint8_t slash = 0;          // /
  int16_t decimals = 0;
  int16_t integerDigits = 0;
  int16_t exponentDigits = 1;
  char padCharacter = ' ';
  float factor = 1.0f;
};

// The unsigned digits of |value|, at least minimumDigits of them (zeros on
// the left): the value 0 writes nothing with 0, "0" with 1.
void emitDigits(int32_t value, int minimumDigits, std::span<char> buffer, int16_t& position);
// A value held in units of 10^-|decimals|: "-" when negative; the integer
// part with at least |width| digits when width is not 0 (with width 0 a
// zero integer part before a fraction is left out); "." and the fraction
// digits when there is a fraction, trailing zeros dropped unless decimals is
// negative; a negative width writes the "." even without a fraction. No
// rounding: (12300, 0, 3) gives 12.3, (5, 0, 2) .05, (7, -4, 0) 0007.
void formatFixedPoint(int32_t value, int width, int decimals, std::span<char> buffer, int16_t& position);
// formatFixedPoint with 0 decimals.
void formatIntField(int32_t value, int width, std::span<char> buffer, int16_t& position);

// The EIA RS-244 tape code (odd parity) of a character: digits, capital
// letters, blank, "%", "&", "+", ",", "-", "." and the line feed (0x80, end
// of block); 0 for every other character.
uint8_t toEiaCode(char c);

// Reads a format word of up to 132 characters (trailing blanks ignored):
// blank and "0" before the point pad (with "0" as the pad character for
// "0"), digits count integer digits, decimals or exponent digits, "." and
// "," move after the point (only "." writes one), E starts the exponent, S
// asks for a sign, T for trailing, "/" for a slash, D is passed over and F
// takes the real number that follows as the factor (the character right
// after it is passed over). False when any other character occurs.
bool parseNumberFormat(std::string_view text, NumberFormat& format);

// Bit n (0..7) of a byte; 0 for other n.
int testBit(uint8_t byte, int n);
// Sets bit n (0..7) of the byte.
void setBit(uint8_t& byte, int n);
// The bits in which a and b differ.
uint8_t differingBits(uint8_t a, uint8_t b);

// Splits a placement for a machine. Without mirror handling the normalised
// part is t without its translation and the residual t's translation alone
// (code 0). With it, the normalised matrix is made a proper one facing up:
// code 1 when its first row was negated (a negative determinant), plus 2
// when the whole matrix was turned a half turn (its second row pointing
// down); the residual is t's translation with the matrix of the code (1
// mirror in x, 2 half turn, 3 mirror in y), so that residual after
// normalised is t again.
void splitMirrorTransform(const Transform2D& t, bool withMirror, Transform2D& normalised, Transform2D& residual,
                          int16_t& code);

}  // namespace engine
