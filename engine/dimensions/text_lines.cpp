/*
 * Multi-line texts with {...} markup are taken apart here into single text items appended to a
 * list. explodeTextLines splits at the line breaks, places each line by its measured width and the
 * justification, and hands it to explodeTextLineMarkup. That walks the line with a running advance
 * x, in text sizes, and emits plain runs, stacked fractions and symbols. These pieces all go
 * through emitTextPiece, which turns advance and raise into a position. substituteStandardFont
 * stands apart: it rescales one existing text item for measuring without a font record.
 */
#include "engine/dimensions/text_lines.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/dimensions/text_placement.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/text_measure.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr float kLinePitch = 1.5f;
constexpr float kWidthAllowance = 0.53f;
constexpr char kDiameterSign[] = "\xC3\x98";

// The line's frame and what every piece of it shares.
struct TextLineContext {
  const FontMetrics* font = nullptr;
  const TextLineStyle* style = nullptr;
  Point2D start;
  Point2D along;  // size * baseline direction
  Point2D up;     // size * slanted up direction
  Item** out = nullptr;
};

std::string toCodePage(std::string_view text) {
  // Code page 1252 has one byte per character, so runWidth can take the byte count as the
  // character count when there is no font.
  return platform::utf8ToCodePage(std::string(text).c_str(), 1252);
}

// Width of plain characters in text sizes: in the font, or their count.
float runWidth(const FontMetrics* font, float spacing, std::string_view run, float scale = 1.0f) {
  const std::string bytes = toCodePage(run);
  if (!font) return float(bytes.size()) * scale;
  return textWidthInFont(*font, spacing, bytes, scale);
}

void emitTextPiece(std::string_view piece, float advance, float raise, float scale, float extraSlant,
                   const TextLineContext& line) {
  if (piece.empty()) return;
  const TextLineStyle& style = *line.style;
  // The width factor stretches only the advance along the baseline, not the raise. Both are in
  // full text sizes, whatever the piece's own scale.
  const float a = advance * style.widthFactor;
  const Point2D position{line.start.x + line.along.x * a + line.up.x * raise,
                         line.start.y + line.along.y * a + line.up.y * raise};
  TextPlacement block;
  block.size = style.block.size * scale;
  block.angle = style.block.angle;
  block.slant = style.block.slant + extraSlant;
  Item* item = nullptr;
  makeTextItem(line.font, style.spacing, style.widthFactor, piece, position, block, style.fontNumber, &item);
  appendItem(line.out, item);
}

// The symbol groups: the character, its raise and scale, its advance.
bool symbolGroup(std::string_view group, float& advance) {
  if (group == kDiameterSign) {  // the O-stroke written in UTF-8
    advance = 1.2f;
    return true;
  }
  bool found = false;
  advance = symbolCodeWidth(group, found);
  return found;
}

// Where the numerator of a fraction group starts: after the last sign before
// the slash, else at 0.
size_t numeratorStart(std::string_view group) {
  const size_t slash = group.find('/');
  for (size_t i = slash; i-- > 0;)
    if (group[i] == '+' || group[i] == '-') return i + 1;
  return 0;
}

struct MarkupMetrics {
  float w = 1.0f;  // width of the digit 0 in text sizes
  float f2 = 0.5f, f3 = 0.55f, f4 = 0.0f, f5 = 0.3f;
};

MarkupMetrics markupMetrics(const FontMetrics* font) {
  MarkupMetrics m;
  if (!font) return m;
  m.w = font->widths['0' - 32] / font->fontSize;
  m.f2 = font->fractionLow;
  m.f3 = font->fractionHigh;
  m.f4 = font->fractionAngle;
  m.f5 = font->digitSpacing;
  return m;
}

// Draws a stacked fraction at x and returns the advance past it.
float emitFraction(std::string_view group, float v, float x, const MarkupMetrics& m, const TextLineContext& line) {
  const float c = line.style->spacing;
  const float t = 0.64f * c;
  const FontMetrics* font = line.font;
  const size_t q = numeratorStart(group);
  const size_t slash = group.find('/');
  // For "3+1/2" q is 2 and the sign is dropped, leaving "3", "1" and "2"; for "-1/2" q is 1 and
  // the sign itself is kept as the whole part.
  const std::string_view whole = group.substr(0, q > 1 ? q - 1 : q);
  const std::string_view numerator = group.substr(q, slash - q);
  const std::string_view denominator = group.substr(slash + 1);
  emitTextPiece(whole, x, 0.0f, 1.0f, 0.0f, line);
  // Without a font and with spacing 0, "3+1/2" at x = 0 puts the numerator at 0.91, the slash at
  // 1.18 and the denominator at about 1.5.
  const float g = font ? runWidth(font, c, whole) + 0.2f * m.w - 0.45f * m.f5 + t
                       : float(whole.size()) - 0.09f + t;
  const float x1 = x + g;
  emitTextPiece(numerator, x1, 0.66f, 0.64f, 0.0f, line);
  const float h = font ? runWidth(font, c, numerator, 0.64f) : 0.64f * float(numerator.size());
  const float x2 = x1 + h + t + 0.01f * m.w - 0.2f * m.f5 - 0.64f * m.f2;
  emitTextPiece(group.substr(slash, 1), x2, 0.32f, 0.64f, m.f4, line);
  const float x3 = x2 + t + 0.08f * m.w - 0.38f * m.f5 + 0.64f * m.f3;
  emitTextPiece(denominator, x3, 0.06f, 0.64f, 0.0f, line);
  if (whole.size() > 1) v += float(whole.size()) * c;
  return v + (float(numerator.size() + denominator.size()) + 1.1f) * t - 0.3f * m.f5;
}

void emitSymbol(std::string_view group, float x, const MarkupMetrics& m, const TextLineContext& line) {
  const float t = 0.64f * line.style->spacing;
  const float at = x + t + 0.67f - 0.4f * m.f5 - 0.6f * m.w;
  if (group == "R")
    emitTextPiece(group, at, 0.82f, 0.6f, 0.0f, line);
  else if (group == "D")
    emitTextPiece(kDiameterSign, at, 0.0f, 1.0f, 0.0f, line);
  else
    emitTextPiece(group, at, 0.92f, 0.5f, 0.0f, line);
}

}  // namespace

void explodeTextLineMarkup(const FontMetrics* font, std::string_view text, size_t first, size_t end,
                           Point2D lineStart, const TextLineStyle& style, Item** out) {
  const TextPlacement& block = style.block;
  const float s = font ? font->slant + block.slant - 0.5f * font->fractionAngle : block.slant;
  const float ca = std::cos(block.angle), sa = std::sin(block.angle), ts = std::tan(s);
  // A raise follows the slant: up is the upright direction plus tan(s) times the baseline
  // direction. At angle 0, size 10 and tan(s) 0.2, a raise of 0.66 moves a piece by (1.32, 6.6).
  TextLineContext line{font, &style, lineStart, {block.size * ca, block.size * sa},
                       {block.size * (-sa + ts * ca), block.size * (ca + ts * sa)}, out};
  const MarkupMetrics m = markupMetrics(font);
  const float c = style.spacing;
  const float t = 0.64f * c;
  // Cut at the line's end so that a brace in a later line cannot close a group, while indexes
  // still count from the start of the whole text.
  const std::string_view all = text.substr(0, end);
  float x = 0.0f;
  size_t l = first;
  while (l < end) {
    const size_t open = all.find('{', l);
    const size_t close = open == std::string_view::npos ? open : all.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view group = all.substr(open + 1, close - open - 1);
    float advance = 0.0f;
    bool valid = false;
    const bool symbol = symbolGroup(group, advance);
    if (!symbol) {
      advance = fractionCodeWidth(group, valid);
      // One invalid group ends the markup for the line: l has not moved yet, so the text from
      // there on is drawn as written, braces and later groups included.
      if (!valid) break;
      // 0.75 of the advance is a fixed part; only the rest follows digit width and spacing: 2.75
      // with m.w 0.6 and spacing 0.5 gives 2 * 0.6 * 1.5 + 0.75 = 2.55.
      if (font) advance = (advance - 0.75f) * m.w * (c + 1.0f) + 0.75f;
    } else {
      advance += t;
    }
    const std::string_view before = all.substr(l, open - l);
    emitTextPiece(before, x, 0.0f, 1.0f, 0.0f, line);
    x += runWidth(font, c, before);
    if (symbol) {
      emitSymbol(group, x, m, line);
      x += advance;
    } else {
      x += emitFraction(group, advance, x, m, line);
    }
    l = close + 1;
  }
  if (l < end) emitTextPiece(all.substr(l), x, 0.0f, 1.0f, 0.0f, line);
}

void explodeTextLines(EngineContext* workspace, std::string_view text, const TextLineStyle& style,
                      Item** out) {
  if (!engineStatus().statusCode.isBlank() || text.empty()) return;
  if (text.size() >= size_t(kUnpackedTextLimit)) {
    engineStatus().statusCode.set(status::UITBUF);
    return;
  }
  const FontMetrics* font = workspace ? getFontTable(workspace, style.fontNumber) : nullptr;
  const TextPlacement& block = style.block;
  const float p = kLinePitch * block.size;
  const int row = style.justification / 3;
  const int column = style.justification % 3;
  // Adding 0.3 lets 0.7 of a pitch count as a line: size 10 has pitch 15, and a height of 26 gives
  // 1.73 + 0.3, so 2 lines.
  const float lines = p > 0.0f ? std::floor(block.height / p + 0.3f) : 0.0f;
  // Line k sits k pitches below f. With that height, row 2 gives f = 30 and baselines 15 and 0
  // above the position; row 1 lowers them by half the height, row 0 by all of it.
  const float f = float(row - 2) * 0.5f * block.height + lines * p;
  const Point2D dir{std::cos(block.angle), std::sin(block.angle)};
  size_t j = 0;
  for (int k = 1; j < text.size() && engineStatus().statusCode.isBlank(); ++k) {
    const size_t brk = findLineBreak(text, j);
    const size_t end = brk == std::string_view::npos ? text.size() : brk;
    float w = 0.0f;
    measureTextSegment(font, style.spacing, toCodePage(text.substr(j, end - j)), block.size, w);
    const float m = kWidthAllowance * block.size;
    // An allowance of 0.53 sizes is kept out of the stretching: size 10, w 45.3 and factor 0.8
    // give 40 * 0.8 + 5.3 = 37.3.
    const float wide = (w - m) * style.widthFactor + m;
    const float shift = float(column) * -0.5f * wide;
    const float rise = f - float(k) * p;
    const Point2D start{block.position.x + dir.x * shift - dir.y * rise,
                        block.position.y + dir.y * shift + dir.x * rise};
    explodeTextLineMarkup(font, text, j, end, start, style, out);
    if (brk == std::string_view::npos) break;
    // Skips the four bytes of the break. An empty line emits nothing but still counts in k, and a
    // break at the very end adds no line.
    j = brk + 4;
  }
}

void substituteStandardFont(EngineContext* workspace, TextItem& item) {
  if (stringLength(item.text) >= kUnpackedTextLimit) {
    engineStatus().statusCode.set(status::UITBUF);
    return;
  }
  const FontMetrics* font = getFontTable(workspace, item.typeCode);
  // The font number was read from typeCode just above, so it can be cleared only now. It is
  // cleared even when no font is found; size and place then stay unchanged.
  item.typeCode = 0;
  if (!font) return;
  static constexpr std::string_view kSample = "Standard text 012345";
  float fontWidth = 0.0f, strokeWidth = 0.0f, height = 0.0f;
  measureText(font, item.expand, kSample, 100.0f, fontWidth, height);
  measureText(nullptr, 0.0f, kSample, 100.0f, strokeWidth, height);
  if (strokeWidth <= kPointTolerance) return;
  const float r = fontWidth / strokeWidth;
  TextPlacement& block = item.placement;
  block.size *= r;
  // Sample widths of 900 and 1000 give r = 0.9: size 10 becomes 9, g is 0.098, and the text moves
  // 0.882 up at right angles to its baseline. The shift uses the new size, and r above 1 moves the
  // text down.
  const float g = (1.0f - r) * 0.98f;
  block.position.x += block.size * g * -std::sin(block.angle);
  block.position.y += block.size * g * std::cos(block.angle);
  measureText(nullptr, item.expand, stringToStd(item.text), block.size, block.width, block.height);
}

}  // namespace engine
