// Fixed-point texts, tape codes, format words, bits and placement splits of
// the machine drivers.
#include "engine/drivers/code_formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/tolerances.h"
#include "engine/drivers/tune_files.h"

namespace engine {

namespace {

constexpr float kMirrorTolerance = kPointTolerance;
constexpr size_t kFormatWordLength = 132;

void put(char c, std::span<char> buffer, int16_t& position) {
  if (position < 0 || static_cast<size_t>(position) >= buffer.size()) return;
  buffer[static_cast<size_t>(position)] = c;
  ++position;
}

// emitDigits on a magnitude that may not fit 32 bits.
void emitMagnitude(int64_t v, int minimumDigits, std::span<char> buffer, int16_t& position) {
  int n = 0;  // digits of the value, none for 0
  for (int64_t rest = v; rest > 0; rest /= 10) ++n;
  for (int k = n; k < minimumDigits; ++k) put('0', buffer, position);
  char digits[12];
  for (int k = n - 1; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  for (int k = 0; k < n; ++k) put(digits[k], buffer, position);
}

}  // namespace

void emitDigits(int32_t value, int minimumDigits, std::span<char> buffer, int16_t& position) {
  emitMagnitude(std::llabs(static_cast<int64_t>(value)), minimumDigits, buffer, position);
}

void formatFixedPoint(int32_t value, int width, int decimals, std::span<char> buffer, int16_t& position) {
  const int places = std::min(std::abs(decimals), 9);
  int64_t p = 1;
  for (int k = 0; k < places; ++k) p *= 10;
  const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  const int64_t whole = magnitude / p;
  int64_t fraction = magnitude % p;
  if (value < 0) put('-', buffer, position);
  if (width != 0) {
    emitMagnitude(whole, std::abs(width), buffer, position);
  } else if (!(whole == 0 && fraction != 0)) {
    emitMagnitude(whole, 1, buffer, position);
  }
  if (fraction == 0) {
    if (width < 0) put('.', buffer, position);
    return;
  }
  put('.', buffer, position);
  int digits = places;
  if (decimals >= 0) {
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
  }
  emitMagnitude(fraction, digits, buffer, position);
}

void formatIntField(int32_t value, int width, std::span<char> buffer, int16_t& position) {
  formatFixedPoint(value, width, 0, buffer, position);
}

uint8_t toEiaCode(char c) {
  static constexpr uint8_t kDigits[10] = {0x20, 0x01, 0x02, 0x13, 0x04, 0x15, 0x16, 0x07, 0x08, 0x19};
  static constexpr uint8_t kLetters[26] = {0x61, 0x62, 0x73, 0x64, 0x75, 0x76, 0x67, 0x68, 0x79,
                                           0x51, 0x52, 0x43, 0x54, 0x45, 0x46, 0x57, 0x58, 0x49,
                                           0x32, 0x23, 0x34, 0x25, 0x26, 0x37, 0x38, 0x29};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  switch (c) {
    case ' ': return 0x10;
    case '%': return 0x0B;
    case '&': return 0x0E;
    case '+': return 0x70;
    case ',': return 0x3B;
    case '-': return 0x40;
    case '.': return 0x6B;
    case '\n': return 0x80;
    default: return 0;
  }
}

bool parseNumberFormat(std::string_view text, NumberFormat& format) {
  format = NumberFormat{};
  text = text.substr(0, std::min(text.size(), kFormatWordLength));
  if (!text.empty() && text.back() == ' ') {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  bool valid = true;
  bool afterPoint = false;
  bool inExponent = false;
  int16_t exponentDigits = 0;
  const int length = static_cast<int>(text.size());
  int i = 1;
  while (i <= length) {
    const char c = text[static_cast<size_t>(i - 1)];
    ++i;
    const bool beforePoint = !afterPoint && !inExponent;
    if (c == ' ') {
      if (beforePoint) format.pad = 1;
    } else if (c == '.') {
      format.decimalPoint = 1;
      afterPoint = true;
    } else if (c == ',') {
      afterPoint = true;
    } else if (c == '/') {
      format.slash = 1;
    } else if (c == '0') {
      if (beforePoint) {
        format.pad = 1;
        format.padCharacter = '0';
      }
    } else if (c >= '1' && c <= '9') {
      const int16_t d = static_cast<int16_t>(c - '0');
      int16_t& target = inExponent ? exponentDigits : (afterPoint ? format.decimals : format.integerDigits);
      target = static_cast<int16_t>(target * 10 + d);
    } else if (c == 'D' || c == 'd') {
    } else if (c == 'E' || c == 'e') {
      format.exponent = 1;
      inExponent = true;
    } else if (c == 'F' || c == 'f') {
      readTuneReal(text, length, i, format.factor);
      ++i;  // the character right after the number
    } else if (c == 'S' || c == 's') {
      (inExponent ? format.exponentSign : format.numberSign) = 1;
    } else if (c == 'T' || c == 't') {
      format.trailing = 1;
    } else {
      valid = false;
    }
  }
  if (exponentDigits > 0) format.exponentDigits = exponentDigits;
  return valid;
}

int testBit(uint8_t byte, int n) { return n >= 0 && n <= 7 ? (byte >> n) & 1 : 0; }

void setBit(uint8_t& byte, int n) {
  if (n >= 0 && n <= 7) byte = static_cast<uint8_t>(byte | (1u << n));
}

uint8_t differingBits(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a ^ b); }

void splitMirrorTransform(const Transform2D& t, bool withMirror, Transform2D& normalised, Transform2D& residual,
                          int16_t& code) {
  normalised = t;
  normalised.ox = 0.0f;
  normalised.oy = 0.0f;
  code = 0;
  if (withMirror) {
    if (t.a * t.d - t.b * t.c < -kMirrorTolerance) {
      normalised.a = -normalised.a;
      normalised.b = -normalised.b;
      code = 1;
    }
    if (normalised.c < -kMirrorTolerance ||
        (std::fabs(normalised.c) <= kMirrorTolerance && normalised.d < -kMirrorTolerance)) {
      normalised.a = -normalised.a;
      normalised.b = -normalised.b;
      normalised.c = -normalised.c;
      normalised.d = -normalised.d;
      code = static_cast<int16_t>(code + 2);
    }
  }
  static constexpr Transform2D kCodeMatrix[4] = {
      {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
      {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f},
      {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, -1.0f},
      {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f},
  };
  residual = kCodeMatrix[code];
  residual.ox = t.ox;
  residual.oy = t.oy;
}

}  // namespace engine
