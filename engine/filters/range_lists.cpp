/*
 * Turns range texts into the RangeNode chains and measured bounds that filters use. There are two
 * list readers: parseRangeList takes whole numbers and lets an item inherit the low value before
 * it, while parseDecimalRangeList takes decimals, scales item numbers to hundredths and inherits
 * nothing. Measured ranges are split by splitRange, have their bounds read by evaluateNumberText
 * and are converted by parseScaledRange. That last step and the evaluation of expressions depend
 * on the current context.
 */
#include "engine/filters/range_lists.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool isBlankByte(char c) {
  // The cast gives the same answer whether plain char is signed or unsigned on the platform.
  auto s = static_cast<signed char>(c);
  return s <= 32;  // control characters, blank, and bytes of 128 and more
}

bool endsNumber(char c) { return c == '\0' || c == ',' || c == '.' || isBlankByte(c); }

// Holds values at the limits instead of letting them wrap: 40000 becomes 32767, not a negative
// number.
int16_t clamp16(long long v) { return int16_t(std::clamp<long long>(v, -32768, 32767)); }

// Reads the run at p (up to a comma, full stop, blank or the end). Returns
// false when the run has no leading integer; *tooLong when it exceeds the
// accepted length.
bool readRun(const char*& p, int16_t* value, bool* tooLong) {
  const char* start = p;
  while (!endsNumber(*p)) ++p;
  size_t length = size_t(p - start);
  *tooLong = length > size_t(kMaxRangeNumberLength);
  if (*tooLong || length == 0) return false;
  const char* q = start;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  long long v = 0;
  bool any = false;
  // Reading stops at the first character that is no digit, but p already stands behind the run, so
  // "12abc" gives 12 and the letters are dropped.
  while (q < p && std::isdigit(static_cast<unsigned char>(*q))) {
    any = true;
    // The cap keeps a run of up to 131 digits from overflowing, and it is still far beyond 16
    // bits, so clamp16 ends at the limit.
    v = std::min<long long>(v * 10 + (*q++ - '0'), 1000000);
  }
  if (!any) return false;
  *value = clamp16(negative ? -v : v);
  return true;
}

RangeNode* integerNode(int32_t category, int16_t low, int16_t high) {
  RangeNode* node = newRangeNode();
  node->category = category;
  node->low = low;
  node->high = high;
  return node;
}

std::string trimmed(const char* begin, const char* end) {
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  return std::string(begin, end);
}

// Splits a one-range text at its first "..": lower and upper texts and
// whether the separator was there.
bool splitRange(const char* text, std::string* lower, std::string* upper) {
  // The first pair of stops is the separator, so "1...5" splits into "1" and ".5".
  const char* dots = std::strstr(text, "..");
  if (!dots) {
    *lower = trimmed(text, text + std::strlen(text));
    upper->clear();
    return false;
  }
  *lower = trimmed(text, dots);
  *upper = trimmed(dots + 2, dots + std::strlen(dots));
  return true;
}

}  // namespace

RangeNode* parseRangeList(const char* text, int32_t category, platform::StatusWord* status) {
  if (!text) return nullptr;
  RangeNode* head = nullptr;
  // tail points at the link to be filled next, which lets the first and the later nodes be
  // appended in the same way.
  RangeNode** tail = &head;
  int16_t previousLow = 0;
  const char* p = text;
  while (*p) {
    if (*p == ',' || isBlankByte(*p)) {
      ++p;
      continue;
    }
    bool tooLong = false;
    bool refused = false;
    int16_t low = previousLow;
    // An item without a readable low number inherits the last one kept: "3,..5" gives 3..3 and
    // then 3..5.
    if (!readRun(p, &low, &tooLong)) low = previousLow;
    refused = tooLong;
    int16_t high = low;
    if (p[0] == '.' && p[1] == '.') {
      p += 2;
      if (endsNumber(*p)) {
        high = kOpenHigh;
      } else {
        int16_t value = 0;
        // An upper bound that does not read closes the range at its low value, so "7..x" becomes
        // 7..7 and not an open range.
        if (readRun(p, &value, &tooLong)) high = value;
        else high = low;
        refused = refused || tooLong;
      }
    }
    // A stray full stop (as in "1.5") ends the number; skip the rest of the
    // item.
    while (*p && *p != ',' && !isBlankByte(*p)) ++p;
    if (refused) {
      if (status) status->set(status::UIDVAL);
      continue;
    }
    // Set only for items that are kept, so a refused item does not change what the next one
    // inherits.
    previousLow = low;
    *tail = integerNode(category, low, high);
    tail = &(*tail)->nextRange;
  }
  return head;
}

void parseDecimalRangeList(int32_t category, const char* text, RangeNode** out) {
  *out = nullptr;
  if (!text) return;
  const double scale = category == kCatItems ? 100.0 : 1.0;
  auto scaled = [&](const std::string& s) {
    double v = std::strtod(s.c_str(), nullptr) * scale;
    // Texts such as "inf" or "1e400" do not give a finite number, and are held at the 16-bit
    // limits.
    if (!std::isfinite(v)) v = v < 0 ? -32768.0 : 32767.0;
    // The clamp in double must come before the cast, since converting a double outside the range
    // of long long is undefined.
    return clamp16(static_cast<long long>(std::clamp(v, -1e9, 1e9)));
  };
  RangeNode** tail = out;
  const char* p = text;
  while (*p) {
    // The first comma or blank after the first character ends the item.
    const char* end = p + 1;
    while (*end && *end != ',' && *end != ' ') ++end;
    std::string item = trimmed(p, end);
    p = *end ? end + 1 : end;
    if (item.empty()) continue;
    std::string lower;
    std::string upper;
    bool isRange = splitRange(item.c_str(), &lower, &upper);
    // A missing low bound is 0 here, whatever came before: "..3" in category 8 gives 0..300.
    int16_t low = lower.empty() ? 0 : scaled(lower);
    int16_t high = low;
    if (isRange) high = upper.empty() ? kOpenHigh : scaled(upper);
    *tail = integerNode(category, low, high);
    tail = &(*tail)->nextRange;
  }
}

bool evaluateNumberText(const char* text, float* value) {
  std::string s = text ? trimmed(text, text + std::strlen(text)) : std::string();
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // A text counts as a literal only when strtod uses up all of it. "2*3" stops after the 2 and
  // goes to the evaluator.
  if (end == s.c_str() + s.size() && std::isfinite(v) && !std::isalpha(static_cast<unsigned char>(s[0]))) {
    *value = float(v);
    return true;
  }
  float evaluated = 0.0f;
  const NumberTextEvaluator evaluator = runningServices(currentWorkspace()).numberText;
  const bool ok = evaluator && evaluator(s.c_str(), &evaluated);
  // Done on success as well, so after an evaluator call the status word tells nothing; callers
  // must go by the return value.
  clearStatus(engineStatus());
  if (ok) *value = evaluated;
  return ok;
}

// The outputs are written only after every bound present has been evaluated, so a false return
// leaves them untouched. A bare ".." fails, because its empty upper text does not evaluate.
bool parseMeasureRange(const char* text, float* low, float* high, int* form) {
  if (!text) return false;
  std::string lower;
  std::string upper;
  bool isRange = splitRange(text, &lower, &upper);
  float a = 0.0f;
  float b = 0.0f;
  if (!isRange) {
    if (!evaluateNumberText(lower.c_str(), &a)) return false;
    *low = *high = a;
    *form = 1;
    return true;
  }
  if (lower.empty()) {
    if (!evaluateNumberText(upper.c_str(), &b)) return false;
    *low = 0.0f;
    *high = b;
    *form = 0;
    return true;
  }
  if (!evaluateNumberText(lower.c_str(), &a)) return false;
  if (upper.empty()) {
    *low = a;
    *high = kOpenMeasureHigh;
    *form = 0;
    return true;
  }
  if (!evaluateNumberText(upper.c_str(), &b)) return false;
  *low = a;
  *high = b;
  *form = 2;
  return true;
}

bool parseScaledRange(const char* text, bool isLength, float* low, float* high) {
  int form = 0;
  if (!parseMeasureRange(text, low, high, &form)) return false;
  if (!isLength) {
    *low *= 0.01745329f;
    *high *= 0.01745329f;
    return true;
  }
  float scale = currentUnitScale();
  *low *= scale;
  *high *= scale;
  // The slack is added after scaling, so it does not grow with the unit. At scale 1 the text "10"
  // becomes 9.987046..10.012954; ranges open at one side (form 0) get none.
  float slack = form == 1 ? 0.012954f : form == 2 ? kPointTolerance : 0.0f;
  *low -= slack;
  *high += slack;
  return true;
}

bool isValidRangeText(const char* text, bool digitsOnly) {
  if (!text) return false;
  std::string lower;
  std::string upper;
  splitRange(text, &lower, &upper);
  auto valid = [digitsOnly](const std::string& bound) {
    if (bound.empty()) return true;
    if (digitsOnly)
      return bound.size() < 5 &&
             std::all_of(bound.begin(), bound.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    float value = 0.0f;
    return evaluateNumberText(bound.c_str(), &value);
  };
  // One bound may be missing but not both: "..5" can pass, ".." and a blank text cannot.
  if (lower.empty() && upper.empty()) return false;
  return valid(lower) && valid(upper);
}

}  // namespace engine
