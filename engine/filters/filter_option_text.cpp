/*
 * Turns an ItemFilter into option words. filterOptionText starts with the kind words, walks the
 * category list, lets filterCategoryOption write each keyword with its range chain, and ends with
 * the graphics word. The form from categoryForm decides whether a range goes through integerRange
 * or realRange. The filter is only read, and no state is kept between calls.
 */
#include "engine/filters/filter_option_text.h"

#include <cstdio>

#include "engine/base/item_filter.h"

namespace engine {

namespace {

constexpr double kRadiansPerDegree = 0.01745329;
constexpr float kOpenLowReal = -9.9e9f;
constexpr float kOpenHighReal = 9.9e9f;
constexpr int16_t kOpenLow = -32767;

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

bool isLength(int category) {
  switch (category) {
    case 14: case 17: case 18: case 23: case 33: case 39: case 40: case 42: case 44: return true;
    default: return false;
  }
}

bool isAngle(int category) { return category == 15 || category == 16 || category == 41 || category == 43; }

// Categories whose values are written as whole numbers; the other values
// held as 16-bit numbers are written as the decimals of the option text.
bool isWholeNumberCategory(int category) {
  switch (category) {
    case 10: case 21: case 22: case 25: case 35: case 36: case 38: return true;
    default: return false;
  }
}

// Ranges of 16-bit numbers: item numbers in hundredths, the others as they are.
std::string integerRange(const RangeNode& range) {
  const bool items = range.category == kCatItems;
  const int decimals = isWholeNumberCategory(range.category) ? 0 : 3;
  auto number = [items, decimals](int16_t value) {
    return items ? fixed(value / 100.0, 2) : fixed(value, decimals);
  };
  std::string text;
  // Equal bounds give a single number, so item 150..150 is written as "1.50", while a type range
  // from 3 to kOpenHigh becomes "3..". An open lower bound leaves the part before the dots empty,
  // as in "..5".
  if (range.low > kOpenLow) text += number(range.low);
  if (range.high > range.low) {
    text += "..";
    if (range.high != kOpenHigh) text += number(range.high);
  }
  return text;
}

// Open bounds are tested on the stored values, before any division, so the unit scale cannot move
// a value across the limits. A length of 50.8 with a scale of 25.4 is written as "2.000", and an
// angle of 0.7853981 radians as "45.000".
std::string realRange(const RangeNode& range, float unitScale) {
  auto number = [&](float value) {
    double shown = value;
    if (isLength(range.category)) shown /= unitScale;
    else if (isAngle(range.category)) shown /= kRadiansPerDegree;
    return fixed(shown, 3);
  };
  std::string text;
  if (range.lowReal > kOpenLowReal) text += number(range.lowReal);
  if (range.highReal > range.lowReal) {
    text += "..";
    if (range.highReal < kOpenHighReal) text += number(range.highReal);
  }
  return text;
}

}  // namespace

// Each word brings its own leading blank, so category options can follow without a special case
// for the first word. With arcs, fills and strokes set the text is " ARC".
std::string filterKindWords(const ItemFilter& filter) {
  std::string text;
  auto word = [&text](uint8_t flag, const char* keyword) {
    if (flag) text += std::string(" ") + keyword;
  };
  word(filter.straightLines, "STRAIGHT");
  word(filter.arcs, "ARC");
  word(filter.beziers, "BEZIER");
  word(filter.construction, "CON");
  word(filter.texts, "TEXT");
  word(filter.dimensions, "DIM");
  word(filter.arrows, "ARR");
  const bool both = filter.fills && filter.strokes;
  if (!both) {
    word(filter.fills, "FILL");
    word(filter.strokes, "STROKE");
  }
  word(filter.images, "IMAGE");
  word(filter.masks, "MAS");
  return text;
}

// filterOptionText leaves out a category whose keyword is empty, so a new category needs a case
// here to be written. Some words are also kind words: category 29 gives ARC, just as the arcs flag
// does.
std::string filterCategoryKeyword(int category) {
  switch (category) {
    case 0: return "LIN";
    case 1: return "TEXT";
    case 2: return "ARR";
    case 3: return "DIM";
    case 4: return "CON";
    case 5: return "MAS";
    case 6: return "BEZIER";
    case 7: return "IMAGE";
    case 8: return "ITE";
    // The option parser reads these back as subtypes and general types.
    case 9: return "SUBTYPE";
    case 10: return "TYPE";
    case 11: return "GENTYPE";
    case 12: return "FLAT";
    case 13: return "ROTARY";
    case 14: return "SIZ";
    case 15: return "ORI";
    case 16: return "SLA";
    case 17: return "LEN";
    case 18: return "RAD";
    case 19: return "POI";
    case 20: return "SLOTWIDTH";
    case 21: return "BRI";
    case 22: return "COR";
    case 23: return "WID";
    case 24: return "VAL";
    case 25: return "CLASS";
    case 26: return "SNA";
    case 27: return "INC";
    case 28: return "WIN";
    case 29: return "ARC";
    case 30: return "STRAIGHT";
    case 31: return "FILL";
    case 32: return "STROKE";
    case 33: return "SWID";
    case 34: return "COLOR";
    case 35: return "FONTTYPE";
    case 36: return "LINTYPE";
    case 37: return "LINPOI";
    case 38: return "BRINUM";
    case 39: return "BRIWIDTH";
    case 40: return "LINLEN";
    case 41: return "LINROT";
    case 42: return "TEXSIZE";
    case 43: return "TEXROT";
    case 44: return "NICKWIDTH";
    case 45: return "VANGLE";
    default: return {};
  }
}

// The form comes from the first node and serves the whole chain, so the nodes must share one
// category. Forms other than Presence and Integer go to realRange, which is why filterOptionText
// skips Text and Window first. Class nodes 0..2 and 100..kOpenHigh give "CLASS 0..2,100..".
std::string filterCategoryOption(const RangeNode& first, float unitScale) {
  std::string text = filterCategoryKeyword(first.category);
  const RangeForm form = categoryForm(first.category);
  if (form == RangeForm::Presence) return text;
  text += " ";
  bool any = false;
  for (const RangeNode* range = &first; range; range = range->nextRange) {
    if (any) text += ",";
    text += form == RangeForm::Integer ? integerRange(*range) : realRange(*range, unitScale);
    any = true;
  }
  return text;
}

std::string filterOptionText(const ItemFilter& filter, float unitScale) {
  // The negated comparison catches NaN as well as zero and negative scales, so realRange does not
  // divide by them.
  if (!(unitScale > 0.0f)) unitScale = 1.0f;
  std::string text = filterKindWords(filter);
  for (const RangeNode* category = filter.categories; category; category = category->nextCategory) {
    const RangeForm form = categoryForm(category->category);
    if (form == RangeForm::Text || form == RangeForm::Window) continue;
    if (filterCategoryKeyword(category->category).empty()) continue;
    text += " " + filterCategoryOption(*category, unitScale);
  }
  // The graphics mode: 1 graphics, any other non-zero value no graphics.
  if (filter.classMode == 1) text += " GRAPH";
  else if (filter.classMode != 0) text += " NOGRAPH";
  return text;
}

}  // namespace engine
