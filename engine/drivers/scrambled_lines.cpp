#include "engine/drivers/scrambled_lines.h"

#include <array>

#include "engine/plot/charset.h"

namespace engine {

namespace {

constexpr int kWeightRows = 8;
constexpr int kWeights = 30;

// Each row superincreasing; every row's total fits five base-95 digits.
constexpr std::array<std::array<std::uint64_t, kWeights>, kWeightRows> kWeightTable = {{
    {3u, 5u, 9u, 19u, 37u, 74u, 149u, 297u, 596u, 1191u, 2381u, 4762u, 9525u, 19050u, 38099u, 76199u, 152398u, 304796u, 609593u, 1219184u, 2438368u, 4876736u, 9753472u, 19506945u, 39013889u, 78027780u, 156055559u, 312111117u, 624222236u, 1248444472u},
    {2u, 4u, 8u, 15u, 30u, 62u, 124u, 247u, 494u, 988u, 1975u, 3952u, 7903u, 15807u, 31612u, 63224u, 126448u, 252898u, 505795u, 1011590u, 2023179u, 4046360u, 8092718u, 16185437u, 32370873u, 64741748u, 129483496u, 258966991u, 517933982u, 1035867965u},
    {3u, 4u, 10u, 18u, 36u, 72u, 145u, 290u, 580u, 1159u, 2318u, 4637u, 9275u, 18548u, 37097u, 74193u, 148386u, 296772u, 593545u, 1187090u, 2374180u, 4748361u, 9496721u, 18993442u, 37986884u, 75973769u, 151947536u, 303895074u, 607790148u, 1215580294u},
    {2u, 3u, 7u, 14u, 27u, 55u, 110u, 219u, 439u, 878u, 1755u, 3511u, 7022u, 14045u, 28089u, 56178u, 112357u, 224712u, 449425u, 898850u, 1797701u, 3595402u, 7190802u, 14381604u, 28763210u, 57526418u, 115052836u, 230105673u, 460211346u, 920422691u},
    {2u, 5u, 8u, 18u, 35u, 71u, 140u, 281u, 562u, 1125u, 2249u, 4498u, 8997u, 17993u, 35986u, 71972u, 143943u, 287886u, 575772u, 1151546u, 2303091u, 4606181u, 9212362u, 18424724u, 36849448u, 73698898u, 147397796u, 294795591u, 589591183u, 1179182364u},
    {2u, 5u, 8u, 17u, 33u, 67u, 135u, 268u, 536u, 1073u, 2145u, 4292u, 8583u, 17165u, 34331u, 68661u, 137322u, 274645u, 549291u, 1098581u, 2197163u, 4394324u, 8788648u, 17577297u, 35154595u, 70309188u, 140618377u, 281236755u, 562473509u, 1124947017u},
    {2u, 5u, 9u, 17u, 36u, 72u, 142u, 284u, 569u, 1137u, 2276u, 4550u, 9101u, 18202u, 36404u, 72807u, 145616u, 291231u, 582461u, 1164924u, 2329848u, 4659694u, 9319388u, 18638776u, 37277552u, 74555104u, 149110209u, 298220418u, 596440836u, 1192881673u},
    {2u, 3u, 7u, 14u, 29u, 56u, 113u, 225u, 451u, 903u, 1804u, 3608u, 7218u, 14435u, 28870u, 57739u, 115480u, 230959u, 461918u, 923836u, 1847672u, 3695344u, 7390688u, 14781376u, 29562752u, 59125505u, 118251008u, 236502018u, 473004036u, 946008071u},
}};

// The thirteen characters of numeric text, in the order of their values.
constexpr std::string_view kNumericAlphabet = " 0123456789.-";
static_assert(kNumericAlphabet.size() == 13);

constexpr int kPrintableBase = 95;
constexpr char kFirstPrintable = ' ';

bool isPrintable(int c) { return c >= 32 && c <= 126; }

const std::array<std::uint64_t, kWeights>& weightRow(int key) {
  return kWeightTable[static_cast<std::size_t>(((key % kWeightRows) + kWeightRows) % kWeightRows)];
}

bool isNumericLine(std::string_view line) {
  for (const char c : line)
    if (kNumericAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

// The character at i, a blank past the end.
char charAt(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : ' '; }

std::uint32_t printableValue(std::string_view text, std::size_t from, int length) {
  std::uint32_t value = 0;
  for (int i = 0; i < length; ++i)
    value = value * kPrintableBase + static_cast<std::uint32_t>(charAt(text, from + static_cast<std::size_t>(i)) - kFirstPrintable);
  return value;
}

std::uint32_t numericValue(std::string_view text, std::size_t from) {
  std::uint32_t value = 0;
  for (int i = 0; i < kScrambleNumericGroup; ++i) {
    const std::size_t digit = kNumericAlphabet.find(charAt(text, from + static_cast<std::size_t>(i)));
    value = value * static_cast<std::uint32_t>(kNumericAlphabet.size()) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

void appendCode(std::string& out, std::uint64_t sum) {
  char digits[kScrambleCodeGroup];
  for (int i = kScrambleCodeGroup - 1; i >= 0; --i) {
    digits[i] = static_cast<char>(kFirstPrintable + static_cast<int>(sum % kPrintableBase));
    sum /= kPrintableBase;
  }
  out.append(digits, kScrambleCodeGroup);
}

std::uint64_t readCode(std::string_view text, std::size_t from) {
  std::uint64_t sum = 0;
  for (int i = 0; i < kScrambleCodeGroup; ++i)
    sum = sum * kPrintableBase + static_cast<std::uint64_t>(charAt(text, from + static_cast<std::size_t>(i)) - kFirstPrintable);
  return sum;
}

}  // namespace

void cleanLineText(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const int c = static_cast<unsigned char>(ch);
    if (c == '\t') {
      out.push_back(' ');
    } else if (isPrintable(c)) {
      out.push_back(ch);
    } else if (const int folded = baseLetterOf(c); isPrintable(folded)) {
      out.push_back(static_cast<char>(folded));
    }
  }
  text = std::move(out);
}

std::uint64_t knapsackSum(std::uint32_t value, int key) {
  const auto& row = weightRow(key);
  std::uint64_t sum = 0;
  for (int bit = 0; bit < kWeights; ++bit)
    if (value & (std::uint32_t{1} << bit)) sum += row[static_cast<std::size_t>(bit)];
  return sum;
}

std::uint32_t knapsackValue(std::uint64_t sum, int key) {
  const auto& row = weightRow(key);
  std::uint32_t value = 0;
  for (int bit = kWeights - 1; bit >= 0 && sum != 0; --bit) {
    if (row[static_cast<std::size_t>(bit)] <= sum) {
      sum -= row[static_cast<std::size_t>(bit)];
      value |= std::uint32_t{1} << bit;
    }
  }
  return value;
}

std::string numericDigits(std::uint32_t value, bool text) {
  const int length = text ? kScrambleTextGroup : kScrambleNumericGroup;
  const std::uint32_t base = text ? kPrintableBase : static_cast<std::uint32_t>(kNumericAlphabet.size());
  std::string out(static_cast<std::size_t>(length), ' ');
  for (int i = length - 1; i >= 0; --i) {
    const std::uint32_t digit = value % base;
    out[static_cast<std::size_t>(i)] = text ? static_cast<char>(kFirstPrintable + static_cast<int>(digit))
                                            : kNumericAlphabet[digit];
    value /= base;
  }
  return out;
}

std::string scrambleLine(std::string_view line, int key) {
  std::string text(line);
  cleanLineText(text);
  if (key == 1) return text;
  const bool numeric = isNumericLine(text);
  const std::string header = std::string(1, numeric ? '0' : '1') + text;
  std::string out;
  appendCode(out, knapsackSum(printableValue(header, 0, kScrambleTextGroup), key));
  appendCode(out, knapsackSum(printableValue(header, kScrambleTextGroup, kScrambleTextGroup), key));
  const int group = numeric ? kScrambleNumericGroup : kScrambleTextGroup;
  for (std::size_t at = 2 * kScrambleTextGroup; at < header.size(); at += static_cast<std::size_t>(group)) {
    const std::uint32_t value = numeric ? numericValue(header, at) : printableValue(header, at, group);
    appendCode(out, knapsackSum(value, key));
  }
  return out;
}

std::string descrambleLine(std::string_view line, int key) {
  std::string text(line);
  cleanLineText(text);
  if (key == 1) return text;
  const std::string first = numericDigits(knapsackValue(readCode(text, 0), key), true);
  const bool numeric = first[0] == '0';
  std::string out = first.substr(1);
  out += numericDigits(knapsackValue(readCode(text, kScrambleCodeGroup), key), true);
  for (std::size_t at = 2 * kScrambleCodeGroup; at < text.size(); at += kScrambleCodeGroup)
    out += numericDigits(knapsackValue(readCode(text, at), key), !numeric);
  return out;
}

}  // namespace engine
