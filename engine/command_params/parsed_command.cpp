#include "engine/command_params/parsed_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/tolerances.h"
#include "engine/command_params/param_report.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/parser/chars.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/display_settings.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr float kLengthLimit = 1000000.0f;
constexpr float kDegreesToRadians = 0.01745329f;
constexpr float kAngleLimit = 12.566371f;  // 4 pi in single precision
constexpr float kWholeTolerance = 0.02f;
constexpr float kCountLow = -0.02f;
constexpr float kCountHigh = 30000.0f;
constexpr float kNoneFrom = 1e10f;
constexpr float kItemLow = 0.9f;
constexpr float kItemHigh = 30000.1f;
constexpr float kSmallestGap = kPointTolerance;
constexpr int kLongTextLimit = 4095;

bool fail(EngineGlobals& g, platform::StatusCode code) {
  g.statusCode.set(code);
  return false;
}

float firstNumber(const EngineGlobals& g, int option, int offset = 0) {
  return numberAt(g, parameterSlot(g, option).firstNumber + offset);
}

// Ranges are written as "inside" tests so that a value that is not a number
// fails them too and never reaches a conversion to an integer.
bool within(float v, float low, float high) {
  return v >= low && v <= high;
}

// Rounds half up by truncating v + 0.5; v is known to be in range.
int32_t roundHalfUp(float v) {
  return static_cast<int32_t>(v + 0.5f);
}

bool isWhole(float v, int32_t rounded) {
  return std::fabs(v - static_cast<float>(rounded)) <= kWholeTolerance;
}

template <typename Int>
bool countRule(EngineGlobals& g, float v, Int& out) {
  out = 0;
  if (!within(v, kCountLow, kCountHigh)) return fail(g, status::UIDVAL);
  const int32_t rounded = roundHalfUp(v);
  if (!isWhole(v, rounded)) return fail(g, status::UIDINT);
  out = static_cast<Int>(rounded);
  return true;
}

// The item-number test shared by the getters; v is the typed value x 100.
bool hundredthsRule(EngineGlobals& g, float v, int16_t& out) {
  if (!within(v, kItemLow, kItemHigh)) return fail(g, status::UILINV);
  const int32_t rounded = roundHalfUp(v);
  out = static_cast<int16_t>(rounded);
  if (!isWhole(v, rounded)) return fail(g, status::UILINV);
  return true;
}

bool outsideLengthLimit(float v) {
  return !(std::fabs(v) <= kLengthLimit);
}

std::string_view firstText(const EngineGlobals& g, int option) {
  return textAt(g, parameterSlot(g, option).firstText);
}

// Copies as much of text as fits; "UITBUF" when some was left out.
int16_t copyBounded(EngineGlobals& g, std::string_view text, std::span<char> buffer) {
  const size_t n = std::min(text.size(), buffer.size());
  if (n > 0) std::memcpy(buffer.data(), text.data(), n);
  if (n < text.size()) g.statusCode.set(status::UITBUF);
  return static_cast<int16_t>(n);
}

bool copyWhole(EngineGlobals& g, std::string_view text, size_t limit, std::span<char> buffer,
               int16_t& length) {
  length = 0;
  if (text.size() > limit || text.size() > buffer.size()) return fail(g, status::UITBUF);
  length = copyBounded(g, text, buffer);
  return true;
}

std::string casedText(const EngineGlobals& g, int option) {
  std::string text(firstText(g, option));
  if (!optionPresent(g, kOptionLowercase)) {
    text = platform::copyStringToNul(text);
    platform::upperCaseInPlace(text);
  }
  return text;
}

EngineDisplaySettings& settings() {
  return engineDisplaySettings();
}

// The default format of the unit system: factor exactly 1.0, or any other.
void defaultFormatOf(float factor, char*& letter, int16_t*& decimals) {
  EngineDisplaySettings& s = settings();
  letter = factor == 1.0f ? &s.metricFormatLetter : &s.inchFormatLetter;
  decimals = factor == 1.0f ? &s.metricDecimals : &s.inchDecimals;
}

// The WITh argument of the given kind and name: its index among the
// arguments of that kind, or -1.
int findWithArgument(const EngineGlobals& g, std::string_view name, int32_t kind) {
  const ParsedCommand& p = g.parsed;
  int index = 0;
  for (int i = 0; i < p.withCount && i < kWithArgumentCount; ++i) {
    const WithArgument& arg = p.withArguments[static_cast<size_t>(i)];
    const bool isText = arg.kind == kTextVariable;
    if (isText != (kind == kTextVariable)) continue;
    if (variableNameText(arg) == name) return index;
    ++index;
  }
  return -1;
}

}  // namespace

// ---- recording ----

void clearCommandState(EngineGlobals& g) {
  ParsedCommand& p = g.parsed;
  p.numberCount = 0;
  p.textCount = 0;
  p.numberMark = 0;
  p.textMark = 0;
  p.withCount = 0;
  p.withTrailer = 0;
  p.present.reset();
  p.commandText.clear();
}

void recordOptionParameter(EngineGlobals& g, int option) {
  if (option < 0 || option >= kParameterSlotCount) return;
  ParsedCommand& p = g.parsed;
  p.present.set(static_cast<size_t>(option));
  ParameterSlot& slot = p.slots[static_cast<size_t>(option)];
  slot.firstNumber = static_cast<int16_t>(p.numberMark + 1);
  slot.numberCount = static_cast<int16_t>(p.numberCount - p.numberMark);
  slot.firstText = static_cast<int16_t>(p.textMark + 1);
  slot.textCount = static_cast<int16_t>(p.textCount - p.textMark);
  p.numberMark = p.numberCount;
  p.textMark = p.textCount;
}

bool pushNumber(EngineGlobals& g, float x) {
  ParsedCommand& p = g.parsed;
  if (p.numberCount >= kNumberStackSize) return fail(g, status::EXPLNG);
  ++p.numberCount;
  p.numbers[static_cast<size_t>(p.numberCount)] = x;
  return true;
}

bool pushPoint(EngineGlobals& g, Point2D point, float unitScale) {
  return pushNumber(g, point.x / unitScale) && pushNumber(g, point.y / unitScale);
}

bool pushLengthValue(EngineGlobals& g, float x, float unitFactor) {
  return pushNumber(g, x / unitFactor);
}

bool pushText(EngineGlobals& g, std::string_view text) {
  ParsedCommand& p = g.parsed;
  if (p.textCount == 0) p.textBounds[1] = 0;
  const int start = p.textBounds[static_cast<size_t>(p.textCount + 1)];
  if (p.textCount >= kTextBoundCount || text.size() > static_cast<size_t>(kParameterCharCount - start)) {
    return fail(g, status::UITBUF);
  }
  if (!text.empty()) std::memcpy(&p.chars[static_cast<size_t>(start)], text.data(), text.size());
  ++p.textCount;
  p.textBounds[static_cast<size_t>(p.textCount + 1)] = static_cast<int16_t>(start + text.size());
  return true;
}

bool pushWithArgument(EngineGlobals& g, const WithArgument& name) {
  ParsedCommand& p = g.parsed;
  if (p.withCount >= kWithArgumentCount) return fail(g, status::UIVNUM);
  p.withArguments[static_cast<size_t>(p.withCount++)] = name;
  return true;
}

// ---- reading the state ----

bool optionPresent(const EngineGlobals& g, int option) {
  return option >= 0 && option < kParameterSlotCount && g.parsed.present.test(static_cast<size_t>(option));
}

const ParameterSlot& parameterSlot(const EngineGlobals& g, int option) {
  static const ParameterSlot kEmpty;
  if (option < 0 || option >= kParameterSlotCount) return kEmpty;
  return g.parsed.slots[static_cast<size_t>(option)];
}

float numberAt(const EngineGlobals& g, int entry) {
  if (entry < 1 || entry > kNumberStackSize) return 0.0f;
  return g.parsed.numbers[static_cast<size_t>(entry)];
}

std::string_view textAt(const EngineGlobals& g, int k) {
  const ParsedCommand& p = g.parsed;
  if (k < 1 || k > p.textCount || k > kTextBoundCount) return {};
  const int start = std::clamp<int>(p.textBounds[static_cast<size_t>(k)], 0, kParameterCharCount);
  const int end = std::clamp<int>(p.textBounds[static_cast<size_t>(k + 1)], start, kParameterCharCount);
  return std::string_view(p.chars.data() + start, static_cast<size_t>(end - start));
}

std::string_view repeatedTextAt(const EngineGlobals& g, int k) {
  const std::string_view text = textAt(g, k);
  if (text != "*") return text;
  for (int j = k - 1; j >= 1; --j) {
    const std::string_view earlier = textAt(g, j);
    if (earlier.empty() || earlier[0] != '*') return earlier;
  }
  return text;
}

// ---- numeric getters ----

bool getLengthValue(EngineGlobals& g, int entry, float factor, float& out) {
  out = numberAt(g, entry) * factor;
  if (outsideLengthLimit(out)) return fail(g, status::UILSIZ);
  return true;
}

bool getLengthParam(EngineGlobals& g, int option, float factor, float& out) {
  return getLengthValue(g, parameterSlot(g, option).firstNumber, factor, out);
}

bool getAngleParam(EngineGlobals& g, int option, float factor, float& out) {
  out = firstNumber(g, option) * kDegreesToRadians;
  if (std::fabs(out) <= kAngleLimit) return true;
  describeFailedParam(g, option, factor);
  return fail(g, status::UIDVAL);
}

bool getPointParam(EngineGlobals& g, int option, float factor, Point2D& out) {
  out = {firstNumber(g, option) * factor, firstNumber(g, option, 1) * factor};
  if (!outsideLengthLimit(out.x) && !outsideLengthLimit(out.y)) return true;
  describeFailedParam(g, option, factor);
  return fail(g, status::UILSIZ);
}

bool getRectangleParam(EngineGlobals& g, int option, float factor, bool order, Point2D& a, Point2D& b) {
  a = {firstNumber(g, option) * factor, firstNumber(g, option, 1) * factor};
  b = {firstNumber(g, option, 2) * factor, firstNumber(g, option, 3) * factor};
  if (order && a.x > b.x) std::swap(a.x, b.x);
  if (order && a.y > b.y) std::swap(a.y, b.y);
  if (!outsideLengthLimit(a.x) && !outsideLengthLimit(a.y) && !outsideLengthLimit(b.x) &&
      !outsideLengthLimit(b.y)) {
    return true;
  }
  describeFailedParam(g, option, factor);
  return fail(g, status::UILSIZ);
}

bool getRectangleAndPointParam(EngineGlobals& g, int option, float factor, Point2D& a, Point2D& b,
                               Point2D& point) {
  const bool ok = getRectangleParam(g, option, factor, false, a, b);
  point = {firstNumber(g, option, 4) * factor, firstNumber(g, option, 5) * factor};
  return ok;
}

bool numberToCount(EngineGlobals& g, int entry, int16_t& out) {
  return countRule(g, numberAt(g, entry), out);
}

bool getCountParam(EngineGlobals& g, int option, int16_t& out) {
  return numberToCount(g, parameterSlot(g, option).firstNumber, out);
}

bool getSecondCountParam(EngineGlobals& g, int option, int16_t& out) {
  return numberToCount(g, parameterSlot(g, option).firstNumber + 1, out);
}

bool getCountParamInt(EngineGlobals& g, int option, int32_t& out) {
  return countRule(g, firstNumber(g, option), out);
}

bool numberToSignedInt(EngineGlobals& g, int entry, int16_t& out) {
  out = 0;
  const float v = numberAt(g, entry);
  const float magnitude = std::fabs(v);
  if (!(magnitude <= kCountHigh)) return fail(g, status::UIDVAL);
  const int32_t rounded = roundHalfUp(magnitude);
  if (!isWhole(magnitude, rounded)) return fail(g, status::UIDINT);
  out = static_cast<int16_t>(v < 0.0f ? -rounded : rounded);
  return true;
}

bool getSignedIntParam(EngineGlobals& g, int option, float factor, int16_t& out) {
  if (numberToSignedInt(g, parameterSlot(g, option).firstNumber, out)) return true;
  describeFailedParam(g, option, factor);
  return false;
}

void getIntParam(const EngineGlobals& g, int option, float& out) {
  out = firstNumber(g, option);
}

void numberIsNonZero(const EngineGlobals& g, int entry, int16_t& out) {
  out = numberAt(g, entry) == 0.0f ? 0 : 1;
}

bool getItemNumber(EngineGlobals& g, int entry, int16_t& out) {
  const float value = numberAt(g, entry);
  if (value >= kNoneFrom) {
    out = kNoItemNumber;
    return true;
  }
  out = 0;
  return hundredthsRule(g, value * 100.0f, out);
}

bool getItemNumberOrZero(EngineGlobals& g, int entry, int16_t& out) {
  const float value = numberAt(g, entry);
  if (value >= kNoneFrom) {
    out = kNoItemNumber;
    return true;
  }
  out = 0;
  const float v = value * 100.0f;
  if (!(v > -1.0f && std::trunc(v) <= kItemHigh)) return fail(g, status::UILINV);
  const float rounded = std::floor(v + 0.5f);
  out = static_cast<int16_t>(rounded);
  if (!(std::fabs(v - rounded) <= kWholeTolerance)) return fail(g, status::UILINV);
  return true;
}

bool getItemRangeParam(EngineGlobals& g, int option, float factor, int16_t& first, int16_t& last) {
  first = 0;
  last = 0;
  const ParameterSlot& slot = parameterSlot(g, option);
  bool ok = hundredthsRule(g, numberAt(g, slot.firstNumber) * 100.0f, first);
  if (ok && slot.numberCount > 1) ok = hundredthsRule(g, numberAt(g, slot.firstNumber + 1) * 100.0f, last);
  if (ok) return true;
  describeFailedParam(g, option, factor);
  return false;
}

bool getPointageParam(EngineGlobals& g, int16_t& out) {
  const float v = firstNumber(g, kOptionPointage);
  if (std::fabs(v - 1.5f) <= 0.01f) {
    out = 255;
    return true;
  }
  if (!within(v, -0.1f, 250.1f)) return fail(g, status::UIDVAL);
  const int32_t rounded = roundHalfUp(v);
  out = static_cast<int16_t>(rounded);
  if (!isWhole(v, rounded)) return fail(g, status::UIDINT);
  return true;
}

bool getJustificationOption(EngineGlobals& g, int16_t& out) {
  const bool top = optionPresent(g, kOptionTop);
  const bool bottom = optionPresent(g, kOptionBottom);
  const bool left = optionPresent(g, kOptionLeft);
  const bool right = optionPresent(g, kOptionRight);
  bool ok = true;
  int vertical = top ? 0 : bottom ? 2 : 1;
  int horizontal = left ? 0 : right ? 2 : 1;
  if (top && bottom) ok = fail(g, status::UIDSUR);
  if (left && right) ok = fail(g, status::UIDSUR);
  if (optionPresent(g, kOptionCenter) || vertical != 1 || horizontal != 1) {
    out = static_cast<int16_t>(vertical * 3 + horizontal);
  }
  return ok;
}

void getGapParam(const EngineGlobals& g, float factor, float& out) {
  if (!optionPresent(g, kOptionGap)) {
    out = settings().tolerance;
    return;
  }
  out = std::max(firstNumber(g, kOptionGap) * factor, kSmallestGap);
}

bool applyFormatOption(EngineGlobals& g, float factor, NumberFormatCode& out) {
  bool ok = true;
  if (optionPresent(g, kOptionFormat)) {
    int16_t code = 0;
    ok = getCountParam(g, kOptionFormat, code);
    setDefaultNumberFormat(factor, code);
  }
  char* letter = nullptr;
  int16_t* decimals = nullptr;
  defaultFormatOf(factor, letter, decimals);
  out = packNumberFormat(*letter, 1, *decimals);
  return ok;
}

void setDefaultNumberFormat(float factor, NumberFormatCode code) {
  char* letter = nullptr;
  int16_t* decimals = nullptr;
  defaultFormatOf(factor, letter, decimals);
  int16_t width = 0;
  unpackNumberFormat(code, *letter, width, *decimals);
}

// ---- text getters ----

bool getTextParam(EngineGlobals& g, int option, std::span<char> buffer, int16_t& length) {
  return copyWhole(g, firstText(g, option), kShortTextLimit, buffer, length);
}

bool getLongTextParam(EngineGlobals& g, int option, std::span<char> buffer, int16_t& length) {
  return copyWhole(g, firstText(g, option), kLongTextLimit, buffer, length);
}

bool getTextParamCString(EngineGlobals& g, int option, std::span<char> buffer) {
  if (buffer.empty()) return fail(g, status::UITBUF);
  const std::string_view text = firstText(g, option);
  const int16_t n = copyBounded(g, text, buffer.first(buffer.size() - 1));
  buffer[static_cast<size_t>(n)] = '\0';
  return static_cast<size_t>(n) == text.size();
}

bool getShortTextParamAsString(EngineGlobals& g, int option, std::string& out) {
  const std::string_view text = firstText(g, option);
  if (text.size() > static_cast<size_t>(kShortTextLimit)) return fail(g, status::UITBUF);
  out.assign(text);
  return true;
}

void getTextParamAsString(const EngineGlobals& g, int option, std::string& out) {
  out.assign(firstText(g, option));
}

void textParamToString(const EngineGlobals& g, int option, std::string& out) {
  getTextParamAsString(g, option, out);
}

bool getTextParamCased(EngineGlobals& g, int option, std::span<char, kCasedFieldSize> field) {
  const std::string text = casedText(g, option);
  std::fill(field.begin(), field.end(), '\0');
  return static_cast<size_t>(copyBounded(g, text, field)) == text.size();
}

void getTextParamCasedString(const EngineGlobals& g, int option, std::string& out) {
  out = casedText(g, option);
}

void getTextParamAsChainedString(const EngineGlobals& g, int option, ChainedString* out) {
  const std::string_view text = firstText(g, option);
  replaceString(out, text.data(), static_cast<int16_t>(text.size()));
}

bool getAlfaParam(EngineGlobals& g, int option, std::span<char, kAlfaFieldSize> name, int16_t& length) {
  std::fill(name.begin(), name.end(), ' ');
  const std::string_view text = repeatedTextAt(g, parameterSlot(g, option).firstText);
  length = copyBounded(g, text, name);
  return static_cast<size_t>(length) == text.size();
}

bool getShortTextParam(EngineGlobals& g, int option, float factor, std::span<char, kAlfaFieldSize> field) {
  std::fill(field.begin(), field.end(), ' ');
  const std::string_view text = firstText(g, option);
  if (text.size() > static_cast<size_t>(kAlfaFieldSize)) {
    g.statusCode.set(status::UIDINV);
    describeFailedParam(g, option, factor);
    return false;
  }
  copyBounded(g, text, field);
  return true;
}

void getTextParamUpper(const EngineGlobals& g, int option, std::string& out) {
  out = platform::copyStringToNul(std::string(firstText(g, option)));
  platform::upperCaseInPlace(out);
}

int16_t getTextValue(EngineGlobals& g, int k, std::span<char> buffer) {
  return copyBounded(g, repeatedTextAt(g, k), buffer);
}

void copyTextValue(EngineGlobals& g, int k, std::span<char> buffer, int16_t& length) {
  length = 0;
  length = copyBounded(g, textAt(g, k), buffer);
}

void textValueToUpperString(const EngineGlobals& g, int k, std::string& out) {
  out.assign(textAt(g, k));
  for (char& c : out) c = upcaseChar(c);
}

void textValueToUpperUtf8String(const EngineGlobals& g, int k, std::string& out) {
  out.assign(textAt(g, k));
  platform::upperCaseInPlace(out);
}

void findSectionByTextValue(EngineGlobals& g, int k, SectionCursor* cursor) {
  std::array<char, kParameterCharCount> buffer;
  const int16_t n = getTextValue(g, k, buffer);
  findSectionByName(buffer.data(), n, cursor);
}

void findSectionParam(EngineGlobals& g, int k, SectionCursor* cursor) {
  std::array<char, kParameterCharCount> buffer;
  const int16_t n = getTextValue(g, k, buffer);
  if (EngineView* view = currentView()) {
    findSectionFrom(buffer.data(), n, view->targetCursor, cursor);
  } else if (EngineContext* workspace = currentWorkspace()) {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    findSectionFrom(buffer.data(), n, root, cursor);
  } else {
    setSectionCursor(nullptr, nullptr, cursor);
  }
}

bool getWithTextArg(const EngineGlobals& g, std::string_view name, std::span<char> buffer) {
  const int k = findWithArgument(g, name, kTextVariable);
  if (k < 0 || buffer.empty()) return false;
  const std::string_view text = textAt(g, parameterSlot(g, kOptionWith).firstText + k);
  const size_t n = std::min(text.size(), buffer.size() - 1);
  if (n > 0) std::memcpy(buffer.data(), text.data(), n);
  buffer[n] = '\0';
  return true;
}

bool getWithNumberArg(const EngineGlobals& g, std::string_view name, float& out) {
  out = 0.0f;
  const int k = findWithArgument(g, name, kNumberVariable);
  if (k < 0) return false;
  out = numberAt(g, parameterSlot(g, kOptionWith).firstNumber + k);
  return true;
}

}  // namespace engine
