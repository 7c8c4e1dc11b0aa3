/*
 * Builds the text a dimension shows and fits its extension lines to the geometry around it.
 * expandValueField sets the result of formatDimensionValue into the dimension's own text; the
 * latter adds number, unit mark, kind symbol, second value and tolerance in a fixed order, because
 * a mark added at the end belongs to whatever was written last. An overlong value is reported
 * through the shared engine status, not a return value. fitExtensionLines stands apart: it moves
 * points 3 and 4 of the dimension and returns the room found.
 */
#include "engine/dimensions/dimension_text.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/extension_gap.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/points.h"
#include "engine/plot/charset.h"
#include "engine/session/builtin_names.h"
#include "engine/session/engine_state.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kAngle = 6;
constexpr int kRadius = 7;
constexpr int kDiameter = 8;
constexpr size_t kMaxWidth = 128;
constexpr size_t kMaxText = kDimensionTextLength;
constexpr float kInch = 25.4f;

int dualUnitMode(const DimensionItem& dim) { return dim.settings[1]; }
int roundingDenominator(const DimensionItem& dim) { return dim.words[0]; }
int symbolPosition(const DimensionItem& dim) { return dim.words[1]; }

void appendName(int n, std::string& text) {
  if (const char* name = getBuiltinName(n)) appendText(name, text);
}

// An angle keeps the width and decimals of its format but is written with the letter D whatever
// the code says.
void appendNumber(double value, NumberFormatCode code, bool angle, std::string& text) {
  char letter = 'D';
  int16_t width = 0, decimals = 0;
  unpackNumberFormat(code, letter, width, decimals);
  if (angle) letter = 'D';
  appendText(formattedNumber(value, letter, width, decimals), text);
}

float rounded(int n, float value) {
  double v = value;
  roundToFraction(n, v);
  return static_cast<float>(v);
}


}  // namespace

void appendText(std::string_view text, std::string& buffer) { buffer.append(text); }

void insertTextAtFront(std::string_view text, std::string& buffer) { buffer.insert(0, text); }

void expandValueField(const EngineContext* workspace, const DimensionItem& dim, std::string& out) {
  const size_t length = static_cast<size_t>(std::clamp<int>(dim.textLength, 0, kDimensionTextLength));
  const std::string_view text(dim.text.data(), length);
  const size_t field = text.find("{V}");
  out.assign(text.substr(0, field));
  // Without a field the whole text has been copied by now; only an empty text goes on, to become
  // the value alone.
  if (field == std::string_view::npos && !text.empty()) return;
  std::string value;
  formatDimensionValue(workspace, dim, value);
  // The length still counts the three characters of the field, so a text of 10 with a field takes
  // a value of up to 122. On overflow the field disappears and the text around it stays.
  if (engineStatus().statusCode.isBlank() && length + value.size() > kMaxText) {
    engineStatus().statusCode.set(status::UITBUF);
  } else {
    out += value;
  }
  if (field != std::string_view::npos) out.append(text.substr(field + 3));
}

void expandOwnValueField(const DimensionItem& dim, std::string& out) {
  expandValueField(nullptr, dim, out);
}

void formatDimensionValue(const EngineContext* workspace, const DimensionItem& dim, std::string& out) {
  out.clear();
  char letter = 'D';
  int16_t width = 0, decimals = 0;
  unpackNumberFormat(dim.format, letter, width, decimals);
  if (static_cast<size_t>(width) > kMaxWidth) {
    engineStatus().statusCode.set(status::UITBUF);
    return;
  }
  const bool angle = dim.dimensionKind == kAngle;
  const int mode = dualUnitMode(dim);
  float value = dim.value;
  float second = value;
  // The second value comes from the unrounded first: mode 3 turns 2 into 50.8, mode 4 turns 50.8
  // into 2. Modes 5 and 6 never print it and only mark the first.
  if (mode >= 3 && mode <= 8) second = mode % 2 == 1 ? value * kInch : value / kInch;
  const int n = roundingDenominator(dim);
  // One number at most is rounded: the first in mode 0 and the odd modes, the second in modes 4, 6
  // and 8, neither in mode 2.
  if (n > 0) {
    if (mode == 0 || mode % 2 == 1)
      value = rounded(n, value);
    else if (mode > 2)
      second = rounded(n, second);
  }
  appendNumber(value, dim.format, angle, out);
  if (mode == 5 || mode == 7) appendName(1, out);
  if (mode == 6 || mode == 8) appendName(0, out);
  // The buffer holds just the first value and its mark here, so a symbol added at the end stays on
  // the first line.
  appendKindSymbol(dim, out);
  if (mode == 3 || mode == 4 || mode == 7 || mode == 8) {
    appendText("{NL}", out);
    const bool brackets = mode == 3 || mode == 4;
    if (brackets) appendText("[", out);
    appendNumber(second, dim.settings[0], angle, out);
    if (brackets) appendText("]", out);
    if (mode == 7) appendName(0, out);
    if (mode == 8) appendName(1, out);
  }
  std::string tolerance;
  // A tolerance that would bring the text to 132 characters or more is dropped without setting a
  // status.
  if (formatToleranceText(workspace, dim, tolerance) > 0 && out.size() + tolerance.size() < kMaxText)
    out += tolerance;
}

int formatToleranceText(const EngineContext* workspace, const DimensionItem& dim, std::string& out) {
  out.clear();
  if (dim.toleranceCount <= 0 || !workspace || dim.dimensionKind == kAngle) return 0;
  const std::string& prefix = workspace->tolerancePrefix;
  if (dim.toleranceTwoSided == 0) {
    out = prefix;
    appendNumber(dim.toleranceUpper, dim.format, false, out);
  } else {
    // The signs are written out here, so the prefix gives only its leading blanks, or all of
    // itself when it is nothing but blanks.
    out.assign(prefix.substr(0, prefix.find_first_not_of(' ')));
    out += '+';
    appendNumber(dim.toleranceUpper, dim.format, false, out);
    out += workspace->toleranceSeparator;
    out += '-';
    appendNumber(dim.toleranceLower, dim.format, false, out);
  }
  return static_cast<int>(out.size());
}

void appendKindSymbol(const DimensionItem& dim, std::string& text) {
  const int position = symbolPosition(dim);
  switch (dim.dimensionKind) {
    case kRadius:
      if (position == 1)
        appendText("R", text);
      else if (position == 2)
        insertTextAtFront("R", text);
      else
        appendName(2, text);
      break;
    case kAngle: appendName(3, text); break;
    case kDiameter:
      if (position == 1) {
        if (const char* mark = getBuiltinName(21)) insertTextAtFront(mark, text);
      } else {
        appendName(4, text);
      }
      break;
    default: break;
  }
}

// Letter and decimals are input and output. Without a workspace the unit factor counts as 1, so U
// ends as D with 2 decimals.
void resolveDimensionFormat(const EngineContext* workspace, char& letter, int16_t& decimals,
                            DimensionItem& dim) {
  const float unitFactor = workspace ? workspace->unitFactor : 1.0f;
  if (letter == 'U') {
    // U replaces the caller's decimals as well, and the default may itself be U, which the unit
    // factor then settles.
    letter = workspace ? workspace->textDefaults.formatLetter : 'U';
    decimals = workspace ? workspace->textDefaults.numberFormat : 99;
    if (letter == 'U') letter = unitFactor < 10.0f ? 'D' : 'Q';
  }
  // Automatic decimals override the letter too for angles and small unit factors; otherwise the
  // letter stays and gets 3 decimals.
  if (decimals == 99) {
    if (unitFactor < 10.0f || dim.dimensionKind == kAngle) {
      letter = 'D';
      decimals = 2;
    } else {
      decimals = 3;
    }
  }
  dim.format = packNumberFormat(letter, 0, decimals);
}


// Each side is searched separately and its end moved at once, so the ends may have changed even
// when the mismatch value is returned.
float fitExtensionLines(EngineContext* workspace, DimensionItem& dim, float gap, int flip,
                        bool keepFirst, bool keepSecond, float maximumLength) {
  constexpr float kMismatch = -0.000001f;
  if (!workspace) return kMismatch;
  // At the root the dimension classes stay out of the search.
  ItemFilter filter;
  initItemFilter(&filter);
  const bool atRoot = workspace->currentSection.section == workspace->root;
  if (atRoot) {
    const EngineView* view = currentView();
    if (!engineInitialised())
      excludeFilterValue(kCatClasses, 999, &filter);
    else if (view && findFilterCategory(&view->filter, kCatClasses))
      copyFilterCategory(&view->filter, kCatClasses, &filter);
    else
      excludeFilterValue(kCatClasses, 99, &filter);
  }
  const float size = dim.placement.size;
  const float half = size * 0.5f;
  float searchGap = gap;
  int mode = 1;
  // A gap above the tolerance is used as given in mode 1. Otherwise the workspace's gap is used,
  // or half a text size when that is too small, in mode 2 or, for a negative gap, mode 3.
  if (gap <= kPointTolerance) {
    searchGap = workspace->extensionGap < kPointTolerance ? half : workspace->extensionGap;
    mode = gap < 0.0f ? 3 : 2;
  }
  // A kept side stays at half and so passes the minimum test below; only the short-angle rule can
  // still move its end.
  float found[2] = {half, half};
  for (int side = 0; side < 2; ++side) {
    const Point2D measured = dim.points[static_cast<size_t>(side)];
    Point2D& end = dim.points[static_cast<size_t>(side + 2)];
    Point2D direction;
    float length = 0.0f;
    // The direction must be taken before the search, which may move end through its reference.
    unitVectorBetween(end, measured, direction, length);
    const bool keep = side == 0 ? keepFirst : keepSecond;
    if (!keep)
      found[side] = extensionLineGap(workspace, atRoot ? &filter : nullptr, mode, size, searchGap, flip,
                                     measured, end, maximumLength);
    const bool shortAngle = dim.dimensionKind == kAngle && pointDistance(measured, end) < half;
    // With size 4, a room of 1.2 is raised to 2 and the end is put 2 from the measured point.
    if (found[side] < half || shortAngle) {
      found[side] = half;
      end = {measured.x - half * direction.x, measured.y - half * direction.y};
    }
  }
  resetItemFilter(&filter);
  // With size 4 the sides may differ by 0.4 plus the tolerance: rooms of 2 and 2.3 give 2, rooms
  // of 2 and 3 the mismatch value.
  if (std::fabs(found[0] - found[1]) > size * 0.1f + kPointTolerance) return kMismatch;
  return std::min(found[0], found[1]);
}

// Decimals take the low 4 bits, the width the next 8 and the kind those above: Q with width 0 and
// 3 decimals gives 8195. Nothing is masked, so decimals above 15 or a width above 255 run into the
// next field.
int16_t packFormatCode(int width, int decimals, char letter) {
  int kind = 7;
  switch (letter) {
    case 'D': kind = 0; break;
    case 'F': kind = 1; break;
    case 'Q': kind = 2; break;
    case '.': kind = 3; break;
    case kGraveAccent: kind = 4; break;
    case 'f': kind = 5; break;
    case 'q': kind = 6; break;
    default: break;
  }
  return static_cast<int16_t>(width * 16 + decimals + kind * 0x1000);
}

void roundToFraction(int n, double& value) {
  value = std::trunc(value * n + 0.5) / n;
}

float textWidthFactor(float width, int widthClass) {
  switch (widthClass) {
    case 0:
    case 5: return width;
    case 1: return width * 0.46f;
    case 2: return width * 0.58f;
    case 3: return width * 0.71f;
    case 4: return width * 0.85f;
    case 6: return width * 1.15f;
    default: return width * 1.3f;
  }
}

int foldRoman8Letter(int c) { return baseLetterOf(c); }

}  // namespace engine
