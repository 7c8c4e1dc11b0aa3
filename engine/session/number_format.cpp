/*
 * Turns a number into text in decimal, fraction or sixteenths form and places it in a caller's
 * buffer. formatNumber and formatNumberText choose the form by letter; the fraction and sixteenths
 * forms hand the value to formatDecimal when they cannot show it closely enough. The finished
 * texts go through emit, which pads them, checks the space and sets "UITBUF" in the engine's
 * globals on failure. Digits are produced by decimalText, which also writes the whole numbers
 * inside the other forms.
 */
#include "engine/session/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The doubles nearest to 10^k for k = -11..20.
constexpr std::array<double, 32> kPowersOfTen = {
    1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
    1e0,   1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
    1e11,  1e12,  1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};

// k must lie in -11..20; there is no check, and decimalText limits its digits to stay inside this
// range.
double powerOfTen(int k) { return kPowersOfTen[static_cast<size_t>(k + 11)]; }

// Fraction forms count as exact within these single-precision tolerances.
double exactTolerance(double magnitude) {
  return magnitude < 0.5 ? static_cast<double>(0.0001f) : static_cast<double>(0.0005f);
}

// The index is the kind number stored in packed codes, so changing the order would change the
// meaning of codes already packed.
constexpr char kKindLetters[8] = {'D', 'F', 'Q', '.', kGraveAccent, 'f', 'q', '\''};

// The digits of a decimal text: slot 0 takes a carry when the number has an
// integer part (e >= 2); slots 0..e-1 are the integer digits, then the
// decimals, then one rounding digit.
struct DigitRun {
  std::array<int, 40> d{};
  int e = 1;  // integer slots
  int j = 0;  // decimals kept
  bool negative = false;

  // Below 1 the single integer slot is printed even when it is 0, giving "0.5"; otherwise slot 0
  // appears only after a carry has filled it.
  int firstPrinted() const { return (d[0] != 0 || e == 1) ? 0 : 1; }
  // Looks only at the digits that will be printed, so -0.004 with two decimals becomes "0.00". The
  // answer can change as decimals are dropped, which is why length() asks again each time.
  bool signShown() const {
    if (!negative) return false;
    for (int i = firstPrinted(); i < e + j; ++i)
      if (d[static_cast<size_t>(i)] != 0) return true;
    return false;  // a value shown as zero carries no sign
  }
  int length() const { return (signShown() ? 1 : 0) + (e - firstPrinted()) + (j > 0 ? j + 1 : 0); }
  void carryFrom(int slot) {
    for (int i = slot; i > 0; --i) {
      auto& digit = d[static_cast<size_t>(i)];
      if (digit > 9) {
        digit -= 10;
        d[static_cast<size_t>(i - 1)] += 1;
      }
    }
  }
  std::string text() const {
    std::string s;
    if (signShown()) s.push_back('-');
    for (int i = firstPrinted(); i < e; ++i) s.push_back(static_cast<char>('0' + d[static_cast<size_t>(i)]));
    if (j > 0) {
      s.push_back('.');
      for (int i = e; i < e + j; ++i) s.push_back(static_cast<char>('0' + d[static_cast<size_t>(i)]));
    }
    return s;
  }
};

// The decimal text without its padding.
std::string decimalText(double value, char letter, int width, int decimals) {
  DigitRun r;
  // NaN has to go before the clamp, which would let it through to the digit conversion; it is
  // shown as 0.
  if (std::isnan(value)) value = 0.0;
  value = std::clamp(value, -1e99, 1e99);
  r.negative = value < 0.0;
  double g = std::fabs(value);
  // The power table ends at 1e20, so larger magnitudes, infinity included, are shown as 1 followed
  // by twenty zeros.
  if (g >= 1e20) {
    r.e = 21;
    g = 1e20;
  } else if (g < 1.0) {
    r.e = 1;
  } else {
    // Finds the number of integer slots, carry slot included: 123.456 ends with e = 4 and the
    // digits 0, 1, 2, 3 in slots 0 to 3.
    r.e = 2;
    while (g >= powerOfTen(r.e - 1)) ++r.e;
  }
  r.j = std::max(decimals, 0);
  // Integer slots and decimals together are held to 11, so 123.456 keeps at most 7 decimals. With
  // e = 1 and 10 decimals the rounding digit needs 1e-11, the smallest power in the table.
  if (r.e + r.j > 11) r.j = r.e > 11 ? 0 : 11 - r.e;
  const int n = r.e + r.j;
  for (int idx = 0; idx <= n; ++idx) {
    const double p = powerOfTen(r.e - 1 - idx);
    const double digit = std::trunc(g / p);
    r.d[static_cast<size_t>(idx)] = static_cast<int>(digit);
    g -= digit * p;
  }
  r.carryFrom(n);  // a quotient that came out one too large
  // Rounds half up on the magnitude. For 99.5 without decimals the digits 0, 9, 9 and 5 carry
  // through to 1, 0, 0, and the filled slot 0 makes the text "100".
  if (r.d[static_cast<size_t>(n)] >= 5) {
    r.d[static_cast<size_t>(n - 1)] += 1;
    r.carryFrom(n - 1);
  }
  if (width >= 2) {
    // Shorten to the field: drop decimals one at a time, rounding at each.
    while (r.j > 0 && r.length() > width) {
      const int dropped = r.e + r.j - 1;
      const int digit = r.d[static_cast<size_t>(dropped)];
      const int after = r.d[static_cast<size_t>(dropped + 1)];
      --r.j;
      // A 5 that came from rounding up must not round up again, and the digit after it tells.
      // 1.2449 with three decimals is held as 1.245 with 9 behind it, so cutting it to width 4
      // gives "1.24", not "1.25". Integer digits are never dropped, so a large number can still
      // exceed the field.
      if (digit > 5 || (digit == 5 && after < 5)) {
        r.d[static_cast<size_t>(dropped - 1)] += 1;
        r.carryFrom(dropped - 1);
      }
    }
  } else if (letter == 'D') {
    while (r.j > 0 && r.d[static_cast<size_t>(r.e + r.j - 1)] == 0) --r.j;
  }
  return r.text();
}

// Blanks before a text of the given length in a field of the given width.
int padding(int width, size_t length) {
  if (width <= 0) return 0;
  if (width == 1) return 1;
  return std::max(0, width - static_cast<int>(length));
}

size_t bufferLimit(std::span<char> out) {
  return std::min(out.size(), static_cast<size_t>(kNumberBufferSize));
}

// Writes the padded text at out[start]; "UITBUF" when it would not fit.
void emit(std::span<char> out, int start, int width, const std::string& text, int16_t& position) {
  // Set before the check, so a refused text leaves position at start and the buffer untouched.
  position = static_cast<int16_t>(start);
  const int pad = padding(width, text.size());
  // The sign test comes first because a negative start would turn into a huge value in the cast.
  if (start < 0 || static_cast<size_t>(start) + static_cast<size_t>(pad) + text.size() > bufferLimit(out)) {
    engineGlobals().statusCode.set(status::UITBUF);
    return;
  }
  size_t at = static_cast<size_t>(start);
  for (int i = 0; i < pad; ++i) out[at++] = ' ';
  for (char c : text) out[at++] = c;
  position = static_cast<int16_t>(at);
}

char fallbackLetter(int fallback) { return fallback == 1 ? '.' : 'D'; }

std::string wholeText(double value) { return decimalText(value, 'D', 0, 0); }

}  // namespace

NumberFormatCode packNumberFormat(char letter, int width, int decimals) {
  int kind = 0;
  // Kind 0 is left out of the search since it is also the result for unknown letters. "." with
  // width 8 and 2 decimals packs as 3 * 4096 + 8 * 16 + 2 = 12418.
  for (int k = 1; k < 8; ++k)
    if (kKindLetters[k] == letter) kind = k;
  return static_cast<NumberFormatCode>(kind * 4096 + width * 16 + decimals);
}

void unpackNumberFormat(NumberFormatCode code, char& letter, int16_t& width, int16_t& decimals) {
  // Going through the unsigned type keeps the shift from spreading the sign bit; codes with bit 15
  // set then give kinds 8 to 15, which read as "D".
  const auto bits = static_cast<uint16_t>(code);
  const int kind = bits >> 12;
  letter = kind < 8 ? kKindLetters[kind] : 'D';
  width = static_cast<int16_t>((bits >> 4) & 0xFF);
  decimals = static_cast<int16_t>(bits & 0xF);
}

void formatDecimal(double value, char letter, int16_t width, int16_t decimals, std::span<char> out,
                   int16_t start, int16_t& position) {
  emit(out, start, width, decimalText(value, letter, width, decimals), position);
}

// Rounds the magnitude to the nearest 64th, reduces it and keeps the fraction only if it is close
// enough to the value. 2.375 gives 24/64, then 3/8, and the text "2+3/8"; -2.375 gives "-2-3/8",
// and "Q" puts braces around it. 0.33 is nearest to 21/64, which is off by about 0.0019, so it
// goes to the decimal form.
void formatFraction(double value, char letter, int fallback, int16_t width, int16_t decimals,
                    std::span<char> out, int16_t start, int16_t& position, double finestStep) {
  position = start;
  const double g = std::fabs(value);
  bool exact = false;
  int whole = 0, numerator = 0, denominator = 1;
  // Larger values and NaN fail this test and keep exact false, which also keeps them away from the
  // int16_t conversion.
  if (g <= 1000.0) {
    whole = static_cast<int16_t>(std::trunc(g));
    numerator = static_cast<int>(std::floor((g - whole) * 64.0 + 0.5));
    denominator = 64;
    if (numerator == 64) {
      ++whole;
      numerator = 0;
    }
    // A zero numerator is halved along until the denominator is 1, so whole numbers pass the step
    // test below with a step of 1.
    while (numerator % 2 == 0 && denominator > 1) {
      numerator /= 2;
      denominator /= 2;
    }
    exact = std::fabs(g - whole - static_cast<double>(numerator) / denominator) <= exactTolerance(g);
  }
  bool useDecimal = !exact;
  // Without this, 0.00008 would count as an exact 0 and lose its digits although the caller asked
  // for enough decimals to show some of them.
  if (g > 0.000001 && g < 0.001 && decimals >= 3) useDecimal = true;
  if (finestStep < 10.0) {
    const double half = static_cast<double>(kPointTolerance);
    if (!(denominator > 0 && half <= finestStep && finestStep <= 1.0 / denominator + half))
      useDecimal = true;
  }
  const char decimalLetter = fallbackLetter(fallback);
  if (useDecimal) {
    formatDecimal(value, decimalLetter, width, decimals, out, start, position);
    return;
  }
  const bool braces = letter == 'Q' && numerator != 0;
  const bool negative = value < 0.0 && (whole != 0 || numerator != 0);
  std::string text;
  if (braces) text.push_back('{');
  if (negative) text.push_back('-');
  if (numerator == 0) {
    text += wholeText(whole);
  } else {
    if (whole > 0) {
      text += wholeText(whole);
      text.push_back(value < 0.0 ? '-' : '+');
    }
    text += wholeText(numerator) + "/" + wholeText(denominator);
    if (braces) text.push_back('}');
  }
  // A fraction cannot be shortened, whereas the decimal form can give up places to fit the field.
  if (width >= 2 && static_cast<int>(text.size()) > width) {
    formatDecimal(value, decimalLetter, width, decimals, out, start, position);
    return;
  }
  emit(out, start, width, text, position);
}

// Shows 3.25 as "3", the separator and "04"; the two digits are sixteenths, not decimals. Unlike
// formatFraction, a text wider than the field is written whole instead of falling back.
void formatSixteenths(double value, int fallback, int16_t width, int16_t decimals,
                      std::span<char> out, int16_t start, int16_t& position) {
  position = start;
  const char decimalLetter = fallbackLetter(fallback);
  const EngineDisplaySettings& settings = engineDisplaySettings();
  if (settings.twentiethsMode != 0) {
    formatDecimal(roundToTwentieths(static_cast<float>(value)), decimalLetter, width, 2, out, start,
                  position);
    return;
  }
  const double g = std::fabs(value);
  if (g > 10000.0 || std::isnan(g)) {
    formatDecimal(value, decimalLetter, width, decimals, out, start, position);
    return;
  }
  double whole = std::trunc(g);
  int sixteenths = static_cast<int>(std::trunc((g - whole) * 16.0 + 0.5));
  // Rounding can reach a full unit: 5.9999 gives 16 sixteenths, which becomes 6 and 0.
  if (sixteenths == 16) {
    whole += 1.0;
    sixteenths = 0;
  }
  if (std::fabs(g - whole - sixteenths / 16.0) > exactTolerance(g)) {
    formatDecimal(value, decimalLetter, width, decimals, out, start, position);
    return;
  }
  std::string text;
  if (value < 0.0 && (whole != 0.0 || sixteenths != 0)) text.push_back('-');
  text += wholeText(whole);
  if (sixteenths > 0) {
    text.push_back(settings.fractionSeparator);
    text.push_back(static_cast<char>('0' + sixteenths / 10));
    text.push_back(static_cast<char>('0' + sixteenths % 10));
  }
  emit(out, start, width, text, position);
}

void formatNumber(double value, char letter, int16_t width, int16_t decimals, std::span<char> out,
                  int16_t start, int16_t& position) {
  // Any value of 10 or more switches off the step test in formatFraction.
  constexpr double kNoStepLimit = 10000.0;
  switch (letter) {
    case '\'': formatSixteenths(value, 0, width, decimals, out, start, position); break;
    case kGraveAccent: formatSixteenths(value, 1, width, decimals, out, start, position); break;
    case 'F':
    case 'Q':
      formatFraction(value, letter, 0, width, decimals, out, start, position, kNoStepLimit);
      break;
    case 'f': formatFraction(value, 'F', 1, width, decimals, out, start, position, kNoStepLimit); break;
    case 'q': formatFraction(value, 'Q', 1, width, decimals, out, start, position, kNoStepLimit); break;
    default: formatDecimal(value, letter, width, decimals, out, start, position); break;
  }
}

void formatNumberText(int32_t start, int32_t decimals, int32_t width, char letter, double value,
                      int32_t& end, double finestStep, std::span<char> out) {
  // One place is kept for the terminator.
  const std::span<char> room = out.empty() ? out : out.first(out.size() - 1);
  auto magnitude = [](int32_t v, int64_t limit) {
    // Widened to 64 bits first, because the absolute value of the smallest int32_t does not fit in
    // 32 bits. The limits then make the narrowing to int16_t fit.
    return static_cast<int16_t>(std::min(std::abs(static_cast<int64_t>(v)), limit));
  };
  const int16_t at = magnitude(start, kNumberBufferSize);
  const int16_t w = magnitude(width, 255);
  const int16_t j = magnitude(decimals, 99);
  int16_t position = at;
  switch (letter) {
    case 'F':
    case 'Q': formatFraction(value, letter, 0, w, j, room, at, position, finestStep); break;
    case 'f': formatFraction(value, 'F', 1, w, j, room, at, position, finestStep); break;
    case kGraveAccent: formatSixteenths(value, 1, w, j, room, at, position); break;
    default: formatDecimal(value, letter, w, j, room, at, position); break;
  }
  // After a refused text, end equals the start position, so the zero byte closes whatever stood
  // before it.
  end = position;
  if (static_cast<size_t>(end) < out.size()) out[static_cast<size_t>(end)] = '\0';
}

// Works on the magnitude and restores the sign at the end, so both signs round alike. The bias
// shifts values lying midway between two twentieths to a chosen side: with a small positive
// kPointTolerance, 0.125 gives 0.10 and 0.375 gives 0.40. Near a quarter, a half and three
// quarters no shift is applied.
float roundToTwentieths(float value) {
  const double a = std::fabs(static_cast<double>(value));
  const double whole = std::trunc(a);
  const double f = a - whole;
  const double bias = static_cast<double>(kPointTolerance);
  double c = 0.0;
  if (f < 0.15) c = -bias;
  else if (f < 0.225) c = bias;
  else if (f < 0.275) c = 0.0;
  else if (f < 0.35) c = -bias;
  else if (f < 0.475) c = bias;
  else if (f < 0.525) c = 0.0;
  else if (f < 0.65) c = -bias;
  else if (f < 0.725) c = bias;
  else if (f < 0.775) c = 0.0;
  else if (f < 0.85) c = -bias;
  else if (f < 0.975) c = bias;
  const double q = std::trunc((f + c + 0.025) / 0.05);
  // From 0.975 up q reaches 20, and the value moves to the next whole number.
  const double result = q < 20.0 ? whole + q * 0.05 : whole + 1.0 + (q - 20.0) * 0.05;
  return static_cast<float>(value < 0.0f ? -result : result);
}

std::string formattedNumber(double value, char letter, int width, int decimals) {
  // Written in place, then copied: only the characters written are touched.
  std::array<char, kNumberBufferSize> buffer;
  // Stays 0 when formatting is refused, so the uninitialised buffer is not read and the string is
  // empty.
  int16_t position = 0;
  formatNumber(value, letter, static_cast<int16_t>(width), static_cast<int16_t>(decimals), buffer, 0,
               position);
  return std::string(buffer.data(), static_cast<size_t>(std::max<int16_t>(position, 0)));
}

}  // namespace engine
