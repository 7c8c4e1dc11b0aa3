#pragma once
// Range-list texts: the chains of value ranges that filters are built from.
//
// Integer lists ("0..2,100.."): items separated by commas or blanks (every
// byte of 32 or less and of 128 or more counts as a blank); an item is a
// number, a range a..b or an open range a.. (high 32767); a number that does
// not read leaves the low value of the item before (0 for the first). Values
// are kept as 16-bit numbers (larger ones are held at the 16-bit limits).
#include <cstdint>

#include "engine/base/item_filter.h"
#include "platform/status_word.h"

namespace engine {

// Longest number accepted in an integer range-list item.
constexpr int kMaxRangeNumberLength = 131;
// The high bound of an open measured range.
constexpr float kOpenMeasureHigh = 9.9e9f;

// Chain of ranges of the category in text order (null for a null or empty
// text). An item whose number runs longer than 131 characters is refused:
// it yields no range and, when status is given, "UIDVAL" is left there. A
// single full stop ends the number it follows; the rest of that item is
// skipped.
RangeNode* parseRangeList(const char* text, int32_t category, platform::StatusWord* status = nullptr);
// Chain of ranges from decimal numbers, scaled by 100 for item numbers
// (category 8) and truncated to 16 bits: "1.5..2" in category 8 is 150..200.
void parseDecimalRangeList(int32_t category, const char* text, RangeNode** out);
// One real range whose bounds are engine expressions: "..b" (low 0) and
// "a.." (high 9.9e9) give form 0, "a" form 1, "a..b" form 2. False when a
// bound does not evaluate (the status word is left blank).
bool parseMeasureRange(const char* text, float* low, float* high, int* form);
// parseMeasureRange, then lengths by the current unit scale with 0.012954
// added round a single value and 0.005 round a range; angles from degrees to
// radians.
bool parseScaledRange(const char* text, bool isLength, float* low, float* high);
// Whether each bound present is a number: with digitsOnly a run of fewer
// than five decimal digits, otherwise an expression that evaluates.
bool isValidRangeText(const char* text, bool digitsOnly);

// The value of an engine expression text as a 32-bit float. Number literals
// (with sign, decimals and exponent, blanks around) are read here; any other
// text goes to the number-text evaluator of the services
// (engine/context/engine_services.h; the statement runner's,
// engine/dispatch/number_text_evaluation.h) that the current workspace runs
// with, and without one it returns false. A failure leaves the status word
// blank.
bool evaluateNumberText(const char* text, float* value);

}  // namespace engine
