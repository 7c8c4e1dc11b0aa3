/*
 * Turns digits at given positions of the shared command line into integers and floats, layer upon
 * layer: mixed numbers are cut at their slash and inner sign, each piece goes to the decimal
 * parser, and that hands its whole part to the digit scanner. Errors travel through the global
 * status word instead of a return value, so each layer tests it after calling the one below and
 * leaves its result at zero once it is set. A status left over from earlier work therefore makes a
 * good number read as zero. The sixteenths parser at the end works on its own C string and touches
 * no global state.
 */
#include "engine/session/number_parse.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Entry k - 1 is the weight of the k-th decimal.
constexpr double kDecimalPlaces[10] = {1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};

void fail(platform::StatusCode code) { engineGlobals().statusCode.set(code); }

// A non-empty span must lie within the command line's positions 1..4096.
bool spanInBuffer(int first, int last) {
  // An empty span passes whatever its ends are, because the loops over it then never call at().
  if (first > last) return true;
  if (first >= 1 && last <= kCommandLineSize) return true;
  fail(status::UIDINV);
  return false;
}

char at(int position) { return engineGlobals().commandLine[static_cast<size_t>(position)]; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text begins with a decimal integer as strtol reads it (blanks
// and a sign before the digits).
bool startsWithInteger(const char* text, long& value) {
  // strtol leaves end at the start when it converts nothing, which tells a missing number from a
  // typed 0.
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text;
}

}  // namespace

void parseDigits(int first, int last, int32_t& value) {
  value = 0;
  if (!spanInBuffer(first, last)) return;
  for (int p = first; p <= last; ++p) {
    const char c = at(p);
    if (!isDigit(c)) {
      // The scan goes on after an error with the value unchanged, so the value is only meaningful
      // while the status is blank.
      fail(status::UIDINV);
    } else if (value >= 214748364) {
      // The test comes before the multiplication, so value * 10 + 9 stays within 32 bits: the
      // largest result is 2147483639.
      fail(status::UIDVAL);
    } else {
      value = value * 10 + (c - '0');
    }
  }
}

void parseNumberText(int first, int last, float& value) {
  value = 0.0f;
  EngineGlobals& g = engineGlobals();
  if (!spanInBuffer(first, last)) return;
  int start = first;
  bool negative = false;
  if (first <= last && at(first) == '-') {
    negative = true;
    ++start;
  }
  // Position 0 is never part of a valid span, so 0 can mean that no separator was found. The last
  // separator wins; with two of them, the earlier one falls into the whole part and parseDigits
  // rejects it.
  int separator = 0;
  bool parts = false;
  for (int p = start; p <= last; ++p) {
    if (at(p) == '.' || at(p) == kGraveAccent) separator = p;
    if (at(p) == kGraveAccent) parts = true;
  }
  int32_t whole = 0;
  // For ".5" this span is empty and the whole part is 0.
  parseDigits(start, separator ? separator - 1 : last, whole);
  if (!g.statusCode.isBlank()) return;
  float fraction = 0.0f;
  if (separator && parts) {
    int32_t n = 0;
    parseDigits(separator + 1, last, n);
    // "3`5" gives 3 + 5/16 = 3.3125, or 3 + 5/20 = 3.25 in twentieths mode.
    const int32_t divisor = engineDisplaySettings().twentiethsMode != 0 ? 20 : 16;
    if (n >= divisor) {
      fail(status::UIDINV);
      g.errorColumn = static_cast<int16_t>(last);
    }
    fraction = static_cast<float>(n) / static_cast<float>(divisor);
  } else if (separator) {
    for (int p = separator + 1, k = 1; p <= last; ++p, ++k) {
      const char c = at(p);
      if (!isDigit(c)) {
        fail(status::UIDINV);
        g.errorColumn = static_cast<int16_t>(p);
        continue;
      }
      // The bound on k keeps the index inside the table; later characters must still be digits but
      // add nothing.
      if (k <= 10) fraction += static_cast<float>((c - '0') * kDecimalPlaces[static_cast<size_t>(k - 1)]);
    }
  }
  if (!g.statusCode.isBlank()) return;
  value = static_cast<float>(whole) + fraction;
  // The sign is applied to the finished sum, so "-2.5" becomes -(2 + 0.5).
  if (negative) value = -value;
}

void parseMixedNumber(int first, int last, float& value) {
  value = 0.0f;
  EngineGlobals& g = engineGlobals();
  if (!spanInBuffer(first, last)) return;
  while (first < last && at(first) == ' ') ++first;
  if (first > last) {
    fail(status::UIDMIS);
    return;
  }
  int slash = 0;
  for (int p = first; p <= last; ++p) {
    if (static_cast<unsigned char>(at(p)) >= 128) {
      fail(status::UIDINV);
      return;
    }
    if (at(p) == '/') slash = p;
  }
  if (!slash) {
    parseNumberText(first, last, value);
    return;
  }
  int sign = 0;
  // The search starts after the first character so that a leading minus stays with the first
  // number. In "-2-1/2" the sign found is the second one: whole is -2, numerator -1, denominator
  // 2, and the result -2.5.
  for (int p = first + 1; p < slash; ++p)
    if (at(p) == '+' || at(p) == '-') sign = p;
  float whole = 0.0f, numerator = 0.0f, denominator = 0.0f;
  if (sign) {
    parseNumberText(first, sign - 1, whole);
    if (!g.statusCode.isBlank()) return;
    parseNumberText(sign + 1, slash - 1, numerator);
    if (at(sign) == '-') numerator = -numerator;
  } else {
    parseNumberText(first, slash - 1, numerator);
  }
  if (!g.statusCode.isBlank()) return;
  parseNumberText(slash + 1, last, denominator);
  if (!g.statusCode.isBlank()) return;
  // This rejects negative denominators as well as zero, before the division.
  if (denominator <= 0.00001f) {
    fail(status::UIDINV);
    return;
  }
  value = numerator / denominator + whole;
}

void parseMixedNumberFrom(std::string_view source, int first, int last, float& value) {
  value = 0.0f;
  if (!spanInBuffer(first, last)) return;
  // Position p reads source[p - 1], so the source needs at least last characters.
  if (first <= last && static_cast<size_t>(last) > source.size()) {
    fail(status::UIDINV);
    return;
  }
  for (int p = first; p <= last; ++p)
    engineGlobals().commandLine[static_cast<size_t>(p)] = source[static_cast<size_t>(p - 1)];
  parseMixedNumber(first, last, value);
}

int parseSixteenthsText(const char* text, float& value) {
  value = 0.0f;
  if (!text) return 0;
  const size_t length = std::strlen(text);
  const char* grave = std::strrchr(text, kGraveAccent);
  long whole = 0, sixteenths = 0;
  if (!grave) {
    // Without a grave accent the text counts as whole units alone, so "12" gives 12.
    if (length > 19 || !startsWithInteger(text, whole)) return 0;
  } else {
    const size_t before = static_cast<size_t>(grave - text);
    const size_t after = length - before - 1;
    if (before == 0 || before > 8 || after < 1 || after > 2) return 0;
    const std::string wholePart(text, before);
    if (!startsWithInteger(wholePart.c_str(), whole) || !startsWithInteger(grave + 1, sixteenths))
      return 0;
  }
  // One sixteenth is 0.0625, so "3`5" gives 3 + 0.3125 = 3.3125.
  value = static_cast<float>(whole) + static_cast<float>(sixteenths) * 0.0625f;
  return 1;
}

}  // namespace engine
