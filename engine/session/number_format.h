#pragma once
// The engine's one number formatter. A number format is a letter, a field
// width and a number of decimals, stored packed in 16 bits as
// kind * 4096 + width * 16 + decimals:
//   kind 0 "D"  decimals; without a field width trailing zero decimals go
//   kind 1 "F"  whole units and a reduced fraction of 64ths (else as "D")
//   kind 2 "Q"  as "F" in braces (else as "D")
//   kind 3 "."  decimals with the given number of places
//   kind 4 "`"  whole units, the fraction separator and sixteenths (else ".")
//   kind 5 "f", kind 6 "q": as "F" and "Q" but falling back to "."
//   kind 7 "'"  as "`" but falling back to "D"
// The fallback is used when the value has no exact short form.
//
// Width 0 writes no blanks, width 1 exactly one blank before the number, and
// 2 or more a field of that many characters with the number right-aligned.
// Texts go into an output buffer of at most kNumberBufferSize characters; a
// number that would pass its end sets "UITBUF" and writes nothing. Engine
// numbers are single precision; the formatter works on the widened value.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

using NumberFormatCode = int16_t;

inline constexpr int kNumberBufferSize = 4096;
inline constexpr char kGraveAccent = '`';

// Packs a format; a letter not in the table packs as "D". Width (0..255) and
// decimals (0..15) are the caller's to keep within their fields.
NumberFormatCode packNumberFormat(char letter, int width, int decimals);
// The three fields; kind 0 and codes with bit 15 set give "D".
void unpackNumberFormat(NumberFormatCode code, char& letter, int16_t& width, int16_t& decimals);

// Writes the value in the format at out[start] and leaves position behind
// the text (at start when nothing was written). No terminator is written.
void formatNumber(double value, char letter, int16_t width, int16_t decimals,
                  std::span<char> out, int16_t start, int16_t& position);
// The decimal form: "D", "." and every letter that is neither.
void formatDecimal(double value, char letter, int16_t width, int16_t decimals,
                   std::span<char> out, int16_t start, int16_t& position);
// The fraction forms "F" and "Q". fallback 0 falls back to "D", 1 to ".".
// A finest step below 10 limits the fractions shown to denominators whose
// step 1/den is at least that step.
void formatFraction(double value, char letter, int fallback, int16_t width, int16_t decimals,
                    std::span<char> out, int16_t start, int16_t& position, double finestStep);
// The sixteenths forms ("`" and "'"); in twentieths mode two decimals.
void formatSixteenths(double value, int fallback, int16_t width, int16_t decimals,
                      std::span<char> out, int16_t start, int16_t& position);
// For the user interface: absolute values of start, width and decimals are
// used; "F", "Q" and "f" are fractions limited by the finest step, "`" is
// sixteenths, every other letter is the decimal form with that letter. The
// text is ended by a zero byte at end.
void formatNumberText(int32_t start, int32_t decimals, int32_t width, char letter, double value,
                      int32_t& end, double finestStep, std::span<char> out);

// The value rounded to twentieths as the twentieths mode shows it.
float roundToTwentieths(float value);

// formatNumber into a string of its own (empty when it set "UITBUF").
std::string formattedNumber(double value, char letter, int width, int decimals);

}  // namespace engine
