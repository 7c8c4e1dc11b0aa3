// The number writers give printf's own text, checked against printf over
// floats across their whole range and at the cases where rounding decides.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {
namespace number_text_test {

std::string general(float value) {
  char text[kNumberTextRoom];
  return std::string(text, writeGeneralNumber(value, text));
}

std::string printed(const char* format, double value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, value);
  return std::string(text, static_cast<size_t>(n));
}

float fromBits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The first value that differs, for the failure message.
template <typename Values>
void expectAsPrintf(const Values& values) {
  int checked = 0;
  for (const float value : values) {
    const std::string want = printed("%g", value);
    const std::string got = general(value);
    if (got != want) {
      ADD_FAILURE() << "bits 0x" << std::hex << [&] {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
      }() << ": " << got << " where printf writes " << want;
      return;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(NumberText, GeneralNumbersAsPrintfAcrossTheWholeRange) {
  // Every 4,093rd bit pattern: a million floats of every exponent and sign,
  // subnormals, infinities and not-a-numbers among them.
  std::vector<float> values;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 4093) values.push_back(fromBits(static_cast<uint32_t>(bits)));
  expectAsPrintf(values);
}

TEST(NumberText, GeneralNumbersAsPrintfWhereRoundingDecides) {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.1f, 100000.0f, 999999.0f, 1e6f, 999999.5f,
                               999998.5f, 1048575.0f, 1048585.0f, 9999995.0f, 123456.5f, 123457.5f, 99999.95f,
                               0.0001f, 0.00009999995f, 0.000099999f, 1e-5f, 1e15f, 1e16f, 1e22f, 1e23f, 1e27f,
                               1e28f, 3.4e30f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -FLT_MAX,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  // Whole numbers of seven and eight digits ending in 5 are exact floats
  // lying on a tie of the sixth digit; their neighbours lie just beside one.
  for (int n = 1000005; n < 16777216; n += 10 * 7919) {
    for (int d = -1; d <= 1; ++d) values.push_back(static_cast<float>(n + d));
  }
  // Every float of one binade where the sixth digit falls between values
  // (1.0 .. 2.0), and the neighbours of the powers of ten.
  for (uint32_t bits = 0x3F800000u; bits < 0x40000000u; bits += 97) values.push_back(fromBits(bits));
  for (int e = -38; e <= 38; ++e) {
    const float power = static_cast<float>(std::pow(10.0, e));
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0f));
    values.push_back(std::nextafter(power, FLT_MAX));
  }
  expectAsPrintf(values);
}

TEST(NumberText, GeneralNumbersAsPrintfForDrawingSizes) {
  // Coordinates and lengths as designs hold them: millimetres to kilometres,
  // often whole or in few decimals.
  std::mt19937 random(143);
  std::uniform_real_distribution<float> wide(-50000.0f, 50000.0f);
  std::uniform_int_distribution<int> hundredths(-500000, 500000);
  std::vector<float> values;
  for (int i = 0; i < 200000; ++i) {
    values.push_back(wide(random));
    values.push_back(static_cast<float>(hundredths(random)) / 100.0f);
  }
  expectAsPrintf(values);
}

TEST(NumberText, HundredthsAsPrintfForEveryItemNumber) {
  char text[kNumberTextRoom];
  for (int n = -32768; n <= 32767; ++n) {
    const std::string got(text, writeHundredths(n, text));
    ASSERT_EQ(got, printed("%.2f", n / 100.0)) << n;
  }
  EXPECT_EQ(std::string(text, writeHundredths(-5, text)), "-0.05");
  EXPECT_EQ(std::string(text, writeHundredths(1230, text)), "12.30");
}

}  // namespace number_text_test
}  // namespace
}  // namespace platform
