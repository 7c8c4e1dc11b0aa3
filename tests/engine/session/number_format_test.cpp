#include "engine/session/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"

namespace {
namespace number_format_test {

using namespace engine;

struct FormatCase {
  double value;
  char letter;
  int width;
  int decimals;
  const char* text;
};

class NumberFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    clearStatus(engineGlobals());
    engineDisplaySettings() = EngineDisplaySettings{};
  }
  void TearDown() override { engineDisplaySettings() = EngineDisplaySettings{}; }

  static void expectTexts(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
      EXPECT_EQ(formattedNumber(c.value, c.letter, c.width, c.decimals), c.text)
          << c.value << " " << c.letter << " w" << c.width << " j" << c.decimals;
      EXPECT_TRUE(engineGlobals().statusCode.isBlank());
    }
  }
};

TEST_F(NumberFormat, DecimalForms) {
  expectTexts({
      {2.5, 'D', 0, 3, "2.5"},  // trailing zeros dropped without a field
      {2.5, '.', 0, 3, "2.500"},
      {2.5, 'D', 8, 3, "   2.500"},  // a field keeps them
      {0.25, '.', 0, 1, "0.2"},  // digits by successive subtraction in double
      {12.5, 'D', 0, 0, "13"},
      {123456.789, '.', 0, 6, "123456.7890"},  // at most ten digits
      {1234567890.5, '.', 0, 3, "1234567891"},
      {1e25, 'D', 0, 2, "100000000000000000000"},
      {-1e200, 'D', 0, 0, "-100000000000000000000"},
      {-0.0004, '.', 0, 2, "0.00"},  // a value shown as zero has no sign
      {-2.25, '.', 0, 2, "-2.25"},
      {9.996, '.', 0, 2, "10.00"},
      {99.99, '.', 0, 1, "100.0"},
      {0.999, '.', 0, 2, "1.00"},
      {0.123456789012, '.', 0, 15, "0.1234567890"},
      {7.0, '.', 1, 2, " 7.00"},  // width 1 is one blank
      {12.345, '.', 6, 3, "12.345"},
      {12.345, '.', 5, 3, "12.35"},  // decimals dropped to fit, rounding at each
      {12.345, '.', 3, 3, " 12"},
      {123456.0, 'D', 3, 0, "123456"},  // never shortened below its digits
      {3.0, 'q', 0, 2, "3"},  // unknown letters take the decimal form
  });
}

// The decimal form with letter "." and no field, worked the long way: digit
// slots with a carry slot, each digit taken off by successive subtraction of
// the powers of ten in double precision, one rounding digit, carries to the
// left, no sign on a value shown as zero.
std::string decimalModel(double value, int decimals) {
  value = std::fmax(-1e99, std::fmin(1e99, value));
  const bool negative = value < 0.0;
  double g = std::fabs(value);
  auto power = [](int k) { return std::stod("1e" + std::to_string(k)); };
  int slots = 1;
  if (g > 1e20) {
    slots = 21;
    g = 1e20;
  } else if (g >= 1.0) {
    slots = 2;
    while (!(g < power(slots - 1))) ++slots;
  }
  int j = decimals;
  if (slots + j > 11) j = slots > 11 ? 0 : 11 - slots;
  const int n = slots + j;
  std::vector<int> digit(static_cast<size_t>(n + 1));
  for (int i = 0; i <= n; ++i) {
    const double p = power(slots - 1 - i);
    digit[static_cast<size_t>(i)] = static_cast<int>(std::trunc(g / p));
    g -= digit[static_cast<size_t>(i)] * p;
  }
  if (digit[static_cast<size_t>(n)] >= 5) ++digit[static_cast<size_t>(n - 1)];
  for (int i = n - 1; i > 0; --i)
    if (digit[static_cast<size_t>(i)] > 9) digit[static_cast<size_t>(i)] -= 10, ++digit[static_cast<size_t>(i - 1)];
  const int first = digit[0] != 0 || slots == 1 ? 0 : 1;
  std::string text;
  bool zero = true;
  for (int i = first; i < n; ++i) {
    if (i == slots) text += '.';
    text += static_cast<char>('0' + digit[static_cast<size_t>(i)]);
    zero = zero && digit[static_cast<size_t>(i)] == 0;
  }
  return negative && !zero ? "-" + text : text;
}

// Engine numbers are floats: random floats over twenty decades and 0 to 8
// decimals match the model digit for digit, and printf wherever the value is
// not within a hair of a rounding tie and the digits fit in ten.
TEST_F(NumberFormat, DecimalDigitsFollowTheSubtractionModel) {
  std::mt19937 random(20261231);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> decade(-8, 12), places(0, 8), sign(0, 1);
  int printfCompared = 0;
  for (int i = 0; i < 20000; ++i) {
    const float f = static_cast<float>(mantissa(random) * std::pow(10.0, decade(random)) * (sign(random) ? -1 : 1));
    const double value = f;
    const int j = places(random);
    const std::string text = formattedNumber(value, '.', 0, j);
    ASSERT_EQ(text, decimalModel(value, j)) << value << " j" << j;
    const double g = std::fabs(value);
    const int intDigits = g < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(g))) + 1;
    const double scaled = g * std::pow(10.0, j);
    const double tie = std::fabs(scaled - std::floor(scaled) - 0.5);
    if (intDigits + j > 10 || g >= 1e9 || tie < 1e-6 * std::fmax(1.0, scaled)) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*f", j, value);
    std::string reference = expected;
    if (reference.find_first_not_of("-0.") == std::string::npos && reference[0] == '-') reference.erase(0, 1);
    ASSERT_EQ(text, reference) << value << " j" << j;
    ++printfCompared;
  }
  EXPECT_GT(printfCompared, 5000);
}

TEST_F(NumberFormat, FractionForms) {
  expectTexts({
      {0.5, 'F', 0, 3, "1/2"},
      {0.015625, 'F', 0, 3, "1/64"},
      {0.375, 'F', 0, 3, "3/8"},
      {2.5, 'F', 0, 3, "2+1/2"},
      {-2.5, 'F', 0, 3, "-2-1/2"},
      {-0.5, 'F', 0, 3, "-1/2"},
      {2.5, 'Q', 0, 3, "{2+1/2}"},
      {3.0, 'Q', 0, 3, "3"},
      {0.3, 'F', 0, 3, "0.3"},  // not within 0.0005 of a 64th: decimals
      {0.3, 'f', 0, 3, "0.300"},
      {0.3, 'q', 0, 3, "0.300"},
      {1000.5, 'F', 0, 3, "1000.5"},
      {2.5, 'F', 4, 3, "2.50"},  // too wide: the decimal fallback shortened
      {2.5, 'F', 5, 3, "2+1/2"},
      {2.5, 'F', 7, 3, "  2+1/2"},
      {-0.00005, 'F', 0, 3, "0"},
      {0.0005, 'F', 0, 3, "0.001"},  // tiny values take decimals
      {2.9999, 'F', 0, 3, "3"},
  });
}

TEST_F(NumberFormat, SixteenthsForms) {
  expectTexts({
      {2.0625, '`', 0, 3, "2`01"},
      {-1.25, '`', 0, 3, "-1`04"},
      {3.3125, '\'', 0, 3, "3`05"},
      {4.0, '`', 0, 3, "4"},
      {2.3, '`', 0, 3, "2.300"},  // not a sixteenth: "." fallback
      {2.3, '\'', 0, 3, "2.3"},   // "D" fallback
      {20000.0, '`', 0, 1, "20000.0"},
      {1.5, '`', 6, 3, "  1`08"},
  });
  engineDisplaySettings().fractionSeparator = '-';
  expectTexts({{3.3125, '`', 0, 3, "3-05"}});
  engineDisplaySettings().twentiethsMode = 1;
  expectTexts({
      {2.0625, '`', 0, 3, "2.05"},
      {2.0625, '\'', 0, 3, "2.05"},
      {2.5, '`', 0, 3, "2.50"},
      {2.5, '\'', 0, 3, "2.5"},
  });
}

TEST_F(NumberFormat, NotANumberShowsAsZero) {
  const double nan = std::nan("");
  expectTexts({{nan, 'D', 0, 2, "0"}, {nan, '.', 0, 2, "0.00"}, {nan, 'F', 0, 2, "0"},
               {nan, '`', 0, 1, "0.0"}, {nan, '\'', 0, 1, "0"}});
}

TEST_F(NumberFormat, RoundToTwentieths) {
  const struct {
    float value, rounded;
  } cases[] = {{0.0625f, 0.05f}, {0.125f, 0.1f},  {0.1875f, 0.2f}, {0.3125f, 0.3f},
               {0.375f, 0.4f},   {0.98f, 1.0f},   {-2.0625f, -2.05f}, {3.0f, 3.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(roundToTwentieths(c.value), c.rounded) << c.value;
}

TEST_F(NumberFormat, PackAndUnpack) {
  EXPECT_EQ(packNumberFormat('Q', 10, 3), 2 * 4096 + 10 * 16 + 3);
  const char letters[] = {'D', 'F', 'Q', '.', '`', 'f', 'q', '\''};
  for (int kind = 0; kind < 8; ++kind) {
    const NumberFormatCode code = packNumberFormat(letters[kind], 10, 3);
    EXPECT_EQ(code >> 12, kind);
    char letter = 0;
    int16_t width = 0, decimals = 0;
    unpackNumberFormat(code, letter, width, decimals);
    EXPECT_EQ(letter, letters[kind]);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(decimals, 3);
  }
  EXPECT_EQ(packNumberFormat('X', 0, 2), 2);  // unknown letters pack as "D"
  char letter = 0;
  int16_t width = 0, decimals = 0;
  unpackNumberFormat(static_cast<NumberFormatCode>(0xB123), letter, width, decimals);
  EXPECT_EQ(letter, 'D');
  EXPECT_EQ(width, 0x12);
  EXPECT_EQ(decimals, 3);
}

TEST_F(NumberFormat, WritesAtStartAndStopsAtTheBufferEnd) {
  std::string buffer(kNumberBufferSize, '#');
  int16_t position = -1;
  formatNumber(2.5, '.', 0, 2, buffer, 10, position);
  EXPECT_EQ(position, 14);
  EXPECT_EQ(buffer.substr(9, 6), "#2.50#");  // no terminator
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());

  formatNumber(2.5, '.', 0, 2, buffer, kNumberBufferSize - 3, position);
  EXPECT_EQ(position, kNumberBufferSize - 3);
  EXPECT_EQ(engineGlobals().statusCode, "UITBUF");
  EXPECT_EQ(buffer.substr(kNumberBufferSize - 3), "###");  // nothing written
  clearStatus(engineGlobals());
  formatNumber(2.5, 'F', 0, 2, buffer, kNumberBufferSize - 5, position);  // "2+1/2" fits exactly
  EXPECT_EQ(position, kNumberBufferSize);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());

  std::string small(4, '#');  // a smaller buffer is never overrun
  formatNumber(123.0, 'D', 6, 0, small, 0, position);
  EXPECT_EQ(engineGlobals().statusCode, "UITBUF");
  EXPECT_EQ(small, "####");
}

TEST_F(NumberFormat, FormatNumberTextForTheUserInterface) {
  std::vector<char> buffer(64, '#');
  int32_t end = 0;
  formatNumberText(-2, -3, 0, 'F', 0.375, end, 10000.0, buffer);
  EXPECT_EQ(end, 5);
  EXPECT_STREQ(buffer.data() + 2, "3/8");
  // The finest step limits the fractions shown: 1/64 steps fall back to decimals.
  formatNumberText(0, 3, 0, 'F', 0.015625, end, 0.0625, buffer);
  EXPECT_STREQ(buffer.data(), "0.016");
  formatNumberText(0, 3, 0, 'F', 0.25, end, 0.0625, buffer);
  EXPECT_STREQ(buffer.data(), "1/4");
  formatNumberText(0, 3, 0, 'F', 0.5, end, 0.001, buffer);  // a step below 0.005 shows no fraction
  EXPECT_STREQ(buffer.data(), "0.5");
  // "q" and "'" are decimals here, "`" sixteenths.
  formatNumberText(0, 3, 0, 'q', 0.5, end, 10000.0, buffer);
  EXPECT_STREQ(buffer.data(), "0.500");
  formatNumberText(0, 3, 0, '\'', 2.0625, end, 10000.0, buffer);
  EXPECT_STREQ(buffer.data(), "2.063");
  formatNumberText(0, 3, 0, '`', 2.0625, end, 10000.0, buffer);
  EXPECT_STREQ(buffer.data(), "2`01");
}

}  // namespace number_format_test
}  // namespace
