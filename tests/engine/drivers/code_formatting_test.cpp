// Fixed-point texts, tape codes, format words, bit routines and the split of
// a placement into a normalised part and a machine mirror.
#include "engine/drivers/code_formatting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {
namespace code_formatting_test {

std::string fixed(int32_t value, int width, int decimals) {
  std::array<char, 40> buffer{};
  int16_t position = 0;
  formatFixedPoint(value, width, decimals, buffer, position);
  return std::string(buffer.data(), static_cast<size_t>(position));
}

TEST(FixedPoint, ScaledValuesAsDecimalText) {
  struct Case {
    int32_t value;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12345, 0, 3, "12.345"}, {12300, 0, 3, "12.3"}, {12300, 0, -3, "12.300"}, {5, 0, 2, ".05"},
      {-5, 3, 2, "-000.05"},   {700, -1, 2, "7."},     {7, -4, 0, "0007."},     {0, 0, 2, "0"},
      {0, 2, 2, "00"},         {-50, 0, 2, "-.5"},     {25, 0, 2, ".25"},       {-2147483647 - 1, 0, 0, "-2147483648"},
      {1000000000, 0, 9, "1"}, {123, 5, 0, "00123"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.width, c.decimals), c.text) << c.value;

  std::array<char, 8> buffer{};
  int16_t position = 0;
  formatIntField(5, -3, buffer, position);
  EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(position)), "005.");
  // Writes go on from the position and stop at the buffer's end.
  formatIntField(-12345, 0, buffer, position);
  EXPECT_EQ(position, 8);
  EXPECT_EQ(std::string(buffer.data(), 8), "005.-123");

  position = 0;
  emitDigits(0, 0, buffer, position);
  EXPECT_EQ(position, 0);
  emitDigits(-42, 4, buffer, position);
  EXPECT_EQ(std::string(buffer.data(), 4), "0042");
}

TEST(TapeCode, OddParityCodesOfTheTapeAlphabet) {
  const std::string digits = "0123456789";
  const uint8_t digitCodes[] = {0x20, 0x01, 0x02, 0x13, 0x04, 0x15, 0x16, 0x07, 0x08, 0x19};
  for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(toEiaCode(digits[i]), digitCodes[i]) << digits[i];
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const uint8_t letterCodes[] = {0x61, 0x62, 0x73, 0x64, 0x75, 0x76, 0x67, 0x68, 0x79, 0x51, 0x52, 0x43, 0x54,
                                 0x45, 0x46, 0x57, 0x58, 0x49, 0x32, 0x23, 0x34, 0x25, 0x26, 0x37, 0x38, 0x29};
  for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(toEiaCode(letters[i]), letterCodes[i]) << letters[i];
  const std::string marks = " %&+,-.\n";
  const uint8_t markCodes[] = {0x10, 0x0B, 0x0E, 0x70, 0x3B, 0x40, 0x6B, 0x80};
  for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(toEiaCode(marks[i]), markCodes[i]) << int(marks[i]);
  for (char c : std::string("a*/\r\t")) EXPECT_EQ(toEiaCode(c), 0) << int(c);
  // Odd parity: every code of a character carries an odd number of bits
  // (the line feed alone is the end-of-block mark).
  for (char c : digits + letters + " %&+,-.") {
    EXPECT_EQ(__builtin_popcount(toEiaCode(c)) % 2, 1) << c;
  }
}

TEST(FormatWords, FlagsAndDigitCounts) {
  NumberFormat f;
  ASSERT_TRUE(parseNumberFormat("01.2T", f));
  EXPECT_EQ(f.pad, 1);
  EXPECT_EQ(f.padCharacter, '0');
  EXPECT_EQ(f.integerDigits, 1);
  EXPECT_EQ(f.decimalPoint, 1);
  EXPECT_EQ(f.decimals, 2);
  EXPECT_EQ(f.trailing, 1);
  EXPECT_EQ(f.exponentDigits, 1);
  EXPECT_FLOAT_EQ(f.factor, 1.0f);
  EXPECT_FALSE(parseNumberFormat("01.2Q", f));

  // "," moves after the point without writing one; E and S in the exponent;
  // trailing blanks of the word do not pad.
  ASSERT_TRUE(parseNumberFormat("S 4,3E2S/D       ", f));
  EXPECT_EQ(f.numberSign, 1);
  EXPECT_EQ(f.pad, 1);
  EXPECT_EQ(f.padCharacter, ' ');
  EXPECT_EQ(f.integerDigits, 4);
  EXPECT_EQ(f.decimalPoint, 0);
  EXPECT_EQ(f.decimals, 3);
  EXPECT_EQ(f.exponent, 1);
  EXPECT_EQ(f.exponentDigits, 2);
  EXPECT_EQ(f.exponentSign, 1);
  EXPECT_EQ(f.slash, 1);

  // A factor, and the character after it passed over unread.
  ASSERT_TRUE(parseNumberFormat("F0.1Q3", f));
  EXPECT_FLOAT_EQ(f.factor, 0.1f);
  EXPECT_EQ(f.integerDigits, 3);
  ASSERT_TRUE(parseNumberFormat("10", f));
  EXPECT_EQ(f.integerDigits, 1);
}

TEST(BitRoutines, TestSetAndCompare) {
  uint8_t b = 0x05;
  EXPECT_EQ(testBit(b, 0), 1);
  EXPECT_EQ(testBit(b, 1), 0);
  EXPECT_EQ(testBit(0xFF, 8), 0);
  EXPECT_EQ(testBit(0xFF, -1), 0);
  setBit(b, 7);
  setBit(b, 0);
  setBit(b, 9);
  EXPECT_EQ(b, 0x85);
  EXPECT_EQ(differingBits(0xF0, 0x3C), 0xCC);
}

// (residual matrix) x (normalised matrix), applied with the residual's
// translation, must give back the placement.
void expectRecomposes(const Transform2D& t, const Transform2D& n, const Transform2D& r) {
  EXPECT_NEAR(r.a * n.a + r.b * n.c, t.a, 1e-6);
  EXPECT_NEAR(r.a * n.b + r.b * n.d, t.b, 1e-6);
  EXPECT_NEAR(r.c * n.a + r.d * n.c, t.c, 1e-6);
  EXPECT_NEAR(r.c * n.b + r.d * n.d, t.d, 1e-6);
  EXPECT_EQ(r.ox, t.ox);
  EXPECT_EQ(r.oy, t.oy);
  EXPECT_EQ(n.ox, 0.0f);
  EXPECT_EQ(n.oy, 0.0f);
}

TEST(MirrorSplit, PlacementsSplitIntoAProperPartAndAMirror) {
  const float s = std::sqrt(0.5f);
  struct Case {
    Transform2D t;
    int16_t code;
  };
  const Case cases[] = {
      {{5, 6, 1, 0, 0, 1}, 0},     // identity
      {{5, 6, -1, 0, 0, 1}, 1},    // mirrored in x
      {{5, 6, -1, 0, 0, -1}, 2},   // half turn
      {{5, 6, 1, 0, 0, -1}, 3},    // mirrored in y
      {{1, 2, 0, -1, 1, 0}, 0},    // quarter turn left
      {{1, 2, 0, 1, -1, 0}, 2},    // quarter turn right: second row points down
      {{0, 0, s, s, s, -s}, 1},    // a mirror about a slanted line
      {{0, 0, 2, 0, 0.004f, -3}, 3},
  };
  for (const Case& c : cases) {
    Transform2D n, r;
    int16_t code = -1;
    splitMirrorTransform(c.t, true, n, r, code);
    EXPECT_EQ(code, c.code) << c.t.a << " " << c.t.b << " " << c.t.c << " " << c.t.d;
    expectRecomposes(c.t, n, r);
    EXPECT_GT(n.a * n.d - n.b * n.c, 0.0f);  // no mirror left in it
  }
  // Without mirror handling the matrix stays whole.
  Transform2D n, r;
  int16_t code = -1;
  splitMirrorTransform({5, 6, -1, 0, 0, 1}, false, n, r, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(n.a, -1.0f);
  EXPECT_EQ(r.a, 1.0f);
  EXPECT_EQ(r.d, 1.0f);
  expectRecomposes({5, 6, -1, 0, 0, 1}, n, r);
}

}  // namespace code_formatting_test
}  // namespace
}  // namespace engine
