// Numbers written as printf writes them.
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLastExactPower = 22;

char* writeGeneralSlowly(float value, char* out) {
  return std::to_chars(out, out + kNumberTextRoom, value, std::chars_format::general, 6).ptr;
}

// The six significant digits of v (> 0) rounded to nearest, ties to even, as
// n (100000..999999) times 10 to the power exponent - 5. A float is exact
// in a double, and v scaled by a power of ten that a double holds exactly is
// rounded once: off by far less than 1e-9 below 10^6. False where that does
// not decide the rounding (a scaled value this near a half) or the power is
// not exact: printf's own digits are taken there.
bool sixDigits(double v, uint32_t& n, int& exponent) {
  int binary = 0;
  (void)std::frexp(v, &binary);
  int x = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
  double scaled = 0.0;
  for (int tries = 0;; ++tries) {
    const int q = x - 5;
    if (q > kLastExactPower || q < -kLastExactPower || tries == 3) return false;
    scaled = q >= 0 ? v / kPowersOfTen[q] : v * kPowersOfTen[-q];
    if (scaled >= 1e6) {
      ++x;
    } else if (scaled < 1e5) {
      --x;
    } else {
      break;
    }
  }
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-7) return false;
  n = static_cast<uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
  if (n == 1000000) {
    n = 100000;
    ++x;
  }
  exponent = x;
  return true;
}

}  // namespace

char* writeGeneralNumber(float value, char* out) {
  const double v = std::fabs(static_cast<double>(value));
  uint32_t n = 0;
  int x = 0;
  // Zeros, infinities, not-a-numbers and the far ends of the range take
  // printf's own way.
  if (!(v >= 1e-30 && v < 1e30) || !sixDigits(v, n, x)) return writeGeneralSlowly(value, out);
  char digits[6];
  for (int i = 5; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  int last = 5;  // the last digit kept: trailing zeros are dropped
  while (last > 0 && digits[last] == '0') --last;
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  if (x < -4 || x >= 6) {
    *p++ = digits[0];
    if (last > 0) {
      *p++ = '.';
      for (int i = 1; i <= last; ++i) *p++ = digits[i];
    }
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int e = x < 0 ? -x : x;
    *p++ = static_cast<char>('0' + e / 10);
    *p++ = static_cast<char>('0' + e % 10);
    return p;
  }
  if (x < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > x; --i) *p++ = '0';
    for (int i = 0; i <= last; ++i) *p++ = digits[i];
    return p;
  }
  for (int i = 0; i <= x; ++i) *p++ = digits[i];
  if (last > x) {
    *p++ = '.';
    for (int i = x + 1; i <= last; ++i) *p++ = digits[i];
  }
  return p;
}

char* writeHundredths(int n, char* out) {
  char* p = out;
  const auto magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  if (n < 0) *p++ = '-';
  p = std::to_chars(p, out + kNumberTextRoom, magnitude / 100).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + magnitude % 100 / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return p;
}

}  // namespace platform
