/*
 * Turns a text into the width and height of its block: the text is converted, split at line
 * breaks, each line is measured and the widest one kept. Within a line, the text between inline
 * codes is measured at size 1, codes add their own widths, and the sum is multiplied by the size
 * once at the end. Stroke fonts are measured here from the width table and the kerning pairs,
 * TrueType records go to trueTypeTextWidth, and a null font counts one unit per byte.
 */
#include "engine/plot/text_measure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/plot/truetype_fonts.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr unsigned char kDiameterSign = 216;
constexpr float kFontAllowance = 0.53f;
constexpr float kPlainAllowance = 0.41f;

// The table starts at character 32, so widths[0] is the blank, which also stands in for control
// characters and for entries that are zero or negative.
float characterWidth(const FontMetrics& font, unsigned char c) {
  const float blank = font.widths[0];
  if (c < 32) return blank;
  const float w = font.widths[static_cast<size_t>(c - 32)];
  return w > 0.0f ? w : blank;
}

// The first matching pair wins and an unlisted pair adds nothing. Values count in 200ths of em: a
// value of -20 with em 10 gives -1 font unit.
float kerning(const FontMetrics& font, unsigned char first, unsigned char second) {
  for (size_t i = 0; i < font.kernPairs.size(); ++i)
    if (font.kernPairs[i].first == first && font.kernPairs[i].second == second)
      return static_cast<float>(font.kernValues[i]) * font.em / 200.0f;
  return 0.0f;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }


// The width of plain text at size 1: in the font, or one unit per character.
float plainWidth(const FontMetrics* font, float spacing, std::string_view text) {
  if (!font) return static_cast<float>(text.size());
  return textWidthInFont(*font, spacing, text, 1.0f);
}

}  // namespace

float textWidthInFont(const FontMetrics& font, float spacing, std::string_view text, float size) {
  if (text.empty()) return 0.0f;
  if (text.size() > static_cast<size_t>(kMaxMeasuredText)) text = text.substr(0, kMaxMeasuredText);
  if (font.isTrueType) return trueTypeTextWidth(font, spacing, text, size);
  const float k = size / font.fontSize;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // The last character has no successor to kern with, so it is added apart. Empty text has already
  // returned, so size() - 1 cannot wrap.
  float units = characterWidth(font, byte(text.size() - 1));
  for (size_t i = 0; i + 1 < text.size(); ++i)
    units += characterWidth(font, byte(i)) + kerning(font, byte(i), byte(i + 1));
  float width = units * k;
  if (spacing != 0.0f) width += static_cast<float>(text.size() - 1) * spacing * size;
  return width;
}

float symbolCodeWidth(std::string_view code, bool& found) {
  found = code.size() == 1;
  if (!found) return 0.0f;
  switch (static_cast<unsigned char>(code[0])) {
    case 'R':
    case 'r': return 0.5f;
    case 'O':
    case 'o': return 0.33f;
    case kDiameterSign: return 1.2f;
    case 'D': return 1.5f;
    default: found = false; return 0.0f;
  }
}

// A code is an optional whole part or sign, a numerator, a slash and a denominator. For "3+1/2"
// numerator is 2, so the two stacked digits give 1.28, the part before them 2 - 1, and 0.1 comes
// off: 2.18. "1/2" has numerator 0 and gives 1.18.
float fractionCodeWidth(std::string_view code, bool& valid) {
  valid = false;
  const size_t slash = code.find('/');
  if (slash == std::string_view::npos || slash == 0) return 0.0f;
  size_t numerator = 0;
  for (size_t i = slash; i-- > 0;)
    if (code[i] == '+' || code[i] == '-') {
      numerator = i + 1;
      break;
    }
  const char first = code[0];
  if (first != '+' && first != '-' && !isDigit(first)) return 0.0f;
  // Between the first character and the sign that opens the numerator: digits.
  for (size_t i = 1; i + 1 < numerator; ++i)
    if (!isDigit(code[i])) return 0.0f;
  const std::string_view num = code.substr(numerator, slash - numerator);
  const std::string_view den = code.substr(slash + 1);
  if (num.empty() || den.empty()) return 0.0f;
  if (!std::all_of(num.begin(), num.end(), isDigit) || !std::all_of(den.begin(), den.end(), isDigit))
    return 0.0f;
  valid = true;
  const float k = static_cast<float>(numerator);
  return static_cast<float>(num.size() + den.size()) * 0.64f + (k > 1.0f ? k - 1.0f : k) - 0.1f;
}

int measureTextSegment(const FontMetrics* font, float spacing, std::string_view line, float size,
                       float& width) {
  int kind = 0;
  float sum = 0.0f;
  size_t start = 0;
  // start moves past a code only once that code is measured. A missing closing brace or an unknown
  // code ends the loop, and everything from start on, later codes included, goes through
  // plainWidth below.
  for (;;) {
    const size_t open = line.find('{', start);
    if (open == std::string_view::npos) break;
    const size_t close = line.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view code = line.substr(open + 1, close - open - 1);
    bool symbol = false;
    bool fraction = false;
    float b = symbolCodeWidth(code, symbol);
    if (!symbol && code.size() != 1) {
      b = fractionCodeWidth(code, fraction);
      if (fraction && font) b += font->fractionHigh - font->fractionLow;
    }
    if (!symbol && !fraction) break;  // measured as ordinary text
    // Of a code's width 0.55 stays fixed, and the rest scales with the font's zero digit and the
    // spacing. With a zero half the font size wide and no spacing, 1.5 becomes 0.5 × 0.95 + 0.55 =
    // 1.025.
    if (font) b = (characterWidth(*font, '0') / font->fontSize) * (b - 0.55f) * (spacing + 1.0f) + 0.55f;
    sum += plainWidth(font, spacing, line.substr(start, open - start)) + b;
    kind = symbol ? 1 : 2;
    start = close + 1;
  }
  sum += plainWidth(font, spacing, line.substr(start)) + (font ? kFontAllowance : kPlainAllowance);
  width = sum * size;
  return kind;
}

namespace {

// The block of a text; a first line with a code grows it by codeGrowth ×
// size, or fractionGrowth × size when its last code is a fraction.
void measureBlock(const FontMetrics* font, float spacing, std::string_view text, float size, float codeGrowth,
                  float fractionGrowth, float& width, float& height) {
  // Converted before it is cut, so the limit counts single-byte characters and cannot split a
  // UTF-8 sequence.
  std::string bytes = platform::utf8ToCodePage(std::string(text).c_str(), 1252);
  if (bytes.size() > static_cast<size_t>(kMaxMeasuredText)) bytes.resize(kMaxMeasuredText);
  const std::string_view all(bytes);
  width = 0.0f;
  int lines = 0;
  int firstKind = 0;
  size_t start = 0;
  for (;;) {
    const size_t brk = findLineBreak(all, start);
    const std::string_view line = all.substr(start, brk == std::string_view::npos ? brk : brk - start);
    float w = 0.0f;
    const int kind = measureTextSegment(font, spacing, line, size, w);
    if (lines == 0) firstKind = kind;
    width = std::max(width, w);
    ++lines;
    if (brk == std::string_view::npos) break;
    start = brk + 4;
  }
  // Two lines at size 2 give (2 × 1.5 + 0.2) × 2 = 6.4. A break at the very end opens one more,
  // empty line, which counts too.
  height = (static_cast<float>(lines) * 1.5f + 0.2f) * size;
  if (firstKind != 0) height += (firstKind == 2 ? fractionGrowth : codeGrowth) * size;
}

}  // namespace

void measureText(const FontMetrics* font, float spacing, std::string_view text, float size,
                 float& width, float& height) {
  measureBlock(font, spacing, text, size, 0.04666674f, 0.04666674f, width, height);
}

void measureTextLines(const FontMetrics* font, float spacing, std::string_view text, float size,
                      bool fractionSwitch, float& width, float& height) {
  measureBlock(font, spacing, text, size, 0.0466667f, fractionSwitch ? 0.204f : 0.0466667f, width, height);
}

void applyTextExpand(TextPlacement& block, float expand) {
  if (expand == 1.0f) return;
  // The allowance measureTextSegment adds to a line in a font is taken off before stretching and
  // put back after: width 5.53 at size 1 with expand 2 gives 10.53.
  block.width = (block.width - kFontAllowance * block.size) * expand + kFontAllowance * block.size;
}

size_t findLineBreak(std::string_view text, size_t from) {
  for (size_t i = from; i + 4 <= text.size(); ++i)
    if (text[i] == '{' && std::toupper(static_cast<unsigned char>(text[i + 1])) == 'N' &&
        std::toupper(static_cast<unsigned char>(text[i + 2])) == 'L' && text[i + 3] == '}')
      return i;
  return std::string_view::npos;
}

}  // namespace engine
