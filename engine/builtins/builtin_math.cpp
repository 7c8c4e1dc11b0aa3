// The mathematical family of the built-in functions: absolute value,
// trigonometry in degrees, square root, modulo, whole-number and step
// rounding, the step and interpolation tables of machine speeds and rule
// steps, the text hash and the functions that choose or convert values by the
// units of the current workspace. Results replace the first argument's slot.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/tolerances.h"
#include "engine/base/workshop_rounding.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDegree = 0.01745329f;  // radians per degree, as the language uses it
constexpr float kPi = 3.1415927f;
constexpr float kTolerance = 0.0001f;

bool setStatus(EngineGlobals& g, platform::StatusCode code) {
  g.statusCode.set(code);
  return false;
}

void absoluteValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  numberSlot(g) = std::fabs(numberSlot(g));
}

void squareRoot(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  float& x = numberSlot(g);
  if (x < 0.0f) return (void)setStatus(g, status::UIDARG);
  x = static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// Within 0.00001 of a whole number.
bool nearWhole(double v) { return std::fabs(v - std::floor(v + 0.5)) <= 0.00001; }

void trigonometry(EngineGlobals& g, int code) {
  if (!haveArguments(g, 1, 0)) return;
  float& x = numberSlot(g);
  if (std::fabs(x) > 720.0f) return (void)setStatus(g, status::UIDARG);
  const float angle = x * kDegree;
  const double a = static_cast<double>(angle);
  static const int kSin = builtinCodeOf("SIN");
  static const int kCos = builtinCodeOf("COS");
  static const int kTan = builtinCodeOf("TAN");
  if (code == kSin) {
    x = static_cast<float>(std::sin(a));
  } else if (code == kCos) {
    x = static_cast<float>(std::cos(a));
  } else if (code == kTan) {
    if (nearWhole(std::fabs(static_cast<double>(angle - 1.5707964f)) / static_cast<double>(kPi))) {
      return (void)setStatus(g, status::UIDARG);
    }
    x = static_cast<float>(std::sin(a)) / static_cast<float>(std::cos(a));
  } else {  // COTAN
    if (nearWhole(std::fabs(a / static_cast<double>(kPi)))) return (void)setStatus(g, status::UIDARG);
    x = static_cast<float>(std::cos(a)) / static_cast<float>(std::sin(a));
  }
}

// The direction of (dx, dy) in degrees, reduced to (-180, 180].
float directionDegrees(double dx, double dy) {
  double d = std::atan2(dy, dx) / static_cast<double>(kDegree);
  if (d <= -180.0) d += 360.0;
  return static_cast<float>(d);
}

void arcCosSin(EngineGlobals& g, int code) {
  if (!haveArguments(g, 1, 0)) return;
  float& x = numberSlot(g);
  if (x * x > 1.0f) return (void)setStatus(g, status::UIDARG);
  const double other = std::sqrt(1.0 - static_cast<double>(x) * static_cast<double>(x));
  static const int kArcCos = builtinCodeOf("ARCCos");
  x = code == kArcCos ? directionDegrees(x, other) : directionDegrees(other, x);
}

void arcTan(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  float& x = numberSlot(g);
  x = static_cast<float>(std::atan(static_cast<double>(x)) / 0.01745329052209854);
}

void modulo(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const float m = numberSlot(g);
  --g.parsed.numberCount;
  float& x = numberSlot(g);
  if (m < kTolerance) return (void)setStatus(g, status::UIDIVZ);
  float r = x - std::floor(x / m + 0.5f) * m;
  if (r < -kTolerance) r += m;
  else if (r < 0.0f) r = 0.0f;
  x = r;
}

// floor with a tolerance of 0.0001.
void integerPart(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  float& x = numberSlot(g);
  float r = std::floor(x + 0.5f);
  if (r > x + kTolerance) r -= 1.0f;
  x = r;
}

void roundToStep(EngineGlobals& g, int code) {
  if (!haveArguments(g, 2, 0)) return;
  const float step = numberSlot(g);
  --g.parsed.numberCount;
  float& x = numberSlot(g);
  if (static_cast<double>(step) <= 0.00001) return;
  float q = x / step;
  static const int kDown = builtinCodeOf("ROUNDDown");
  static const int kUp = builtinCodeOf("ROUNDUp");
  if (code == kDown || code == kUp) {
    const double m = std::fabs(static_cast<double>(q));
    const auto a = static_cast<float>(m <= 10.0 ? 0.49998 : 0.5 - m * 0.000005);
    q = code == kDown ? q - a : q + a;
  }
  if (!(std::fabs(q) <= 2147483646.0f)) return (void)setStatus(g, status::UIDVAL);
  const auto whole = static_cast<int32_t>(std::floor(static_cast<double>(q) + 0.5));
  x = static_cast<float>(whole) * step;
}

// The n numbers of a table function below its count: x and n - 1 values.
// The count is popped; `list` then points at the first value.
bool popTableArguments(EngineGlobals& g, int& n, float*& x, float*& list) {
  if (!popArgumentCount(g, n)) return false;
  if (n < 1) return setStatus(g, status::UIDVAL);
  x = &numberSlot(g, n - 1);
  list = x + 1;
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - (n - 1));
  return true;
}

void stepTable(EngineGlobals& g, int code) {
  int n = 0;
  float* x = nullptr;
  float* list = nullptr;
  if (!popTableArguments(g, n, x, list)) return;
  static const int kStepUp = builtinCodeOf("STEPUP");
  static const int kStepI = builtinCodeOf("STEPI");
  static const int kStepM = builtinCodeOf("STEPM");
  const bool haveWorkspace = currentWorkspace() != nullptr;
  const float scale = builtinUnitScale();
  const bool toMillimetres = code == kStepI && haveWorkspace && scale <= 1.0f;
  const bool toInches = code == kStepM && haveWorkspace && scale > 1.0f;
  const auto value = [&](int i) {
    const float v = list[i];
    if (toMillimetres) return roundToWorkshopMillimetres(v);
    if (toInches) return roundToWorkshopInches(v);
    return v;
  };
  const int count = n - 1;
  const float limit = code == kStepUp ? *x - kTolerance : *x + kTolerance;
  float previous = -1e10f;
  bool any = false;
  float result = 0.0f;
  for (int i = 0; i < count; i += 2) {
    result = value(i);
    any = true;
    if (i + 1 >= count) break;
    const float t = value(i + 1);
    if (t < previous + kTolerance) return (void)setStatus(g, status::UIRERR);
    if (t > limit) break;
    previous = t;
  }
  if (any) *x = result;
}

// Piecewise linear interpolation; a list ending on a threshold below x gives
// its last value.
void lineStep(EngineGlobals& g, int) {
  int n = 0;
  float* x = nullptr;
  float* list = nullptr;
  if (!popTableArguments(g, n, x, list)) return;
  const int count = n - 1;
  const double at = *x;
  double p = 0.0;
  double w = 0.0;
  bool any = false;
  double result = 0.0;
  for (int i = 0; i < count; i += 2) {
    const double y = list[i];
    any = true;
    result = y;
    if (i + 1 >= count) break;
    const double t = list[i + 1];
    if (t >= at) {
      if (i > 0 && t - p > 0.00001) {
        const double f = (at - p) / (t - p);
        result = (1.0 - f) * w + f * y;
      }
      break;
    }
    p = t;
    w = y;
  }
  if (any) *x = static_cast<float>(result);
}

// Average speed over the distance x with a speed for each section; a list
// ending on a distance below x keeps its last speed beyond it.
void speedStep(EngineGlobals& g, int) {
  int n = 0;
  float* x = nullptr;
  float* list = nullptr;
  if (!popTableArguments(g, n, x, list)) return;
  const int count = n - 1;
  const double distance = *x;
  double total = 0.0;
  double p = 0.0;
  double speed = 0.0;
  bool reached = false;
  const auto addSection = [&](double end, double r) {
    if (r > kPointToleranceD) total += (end - p) / r;
  };
  for (int i = 0; i < count && !reached; i += 2) {
    speed = list[i];
    const bool ended = i + 1 >= count;
    const double t = ended ? distance : list[i + 1];
    reached = ended || t >= distance;
    addSection(reached ? distance : t, speed);
    p = t;
  }
  if (!reached && count > 0) addSection(distance, speed);
  *x = total > kPointToleranceD ? static_cast<float>(distance / total) : 0.0f;
}

void runSpeed(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const float time = numberSlot(g);
  const float length = numberSlot(g, 1);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 2);
  float& most = numberSlot(g);
  if (time > 0.0f) {
    const float q = length / time;
    if (q > 0.0f && q < most) most = q;
  }
}

constexpr std::array<int32_t, 40> kHashWeights{
    10007, 10009, 10037, 10039, 10061, 10067, 10069, 10079, 10091, 10093, 10099, 10103, 10111, 10133,
    10139, 10141, 10151, 10159, 10163, 10169, 10177, 10181, 10193, 10211, 10223, 10243, 10247, 10253,
    10259, 10267, 10271, 10273, 10289, 10301, 10303, 10313, 10321, 10331, 10333, 10337};

// The weighted sum of the characters (signed bytes) in wrapping 32-bit
// arithmetic, taken as a signed number.
int32_t hashSum(std::string_view text) {
  uint32_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<int32_t>(static_cast<signed char>(text[i]));
    sum += static_cast<uint32_t>(c * kHashWeights[i % kHashWeights.size()]);
  }
  return static_cast<int32_t>(sum);
}

void hash(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  const std::string_view text = textAt(g, g.parsed.textCount);
  --g.parsed.textCount;
  int32_t sum = 0;
  if (text.size() >= static_cast<size_t>(kBuiltinTextLimit)) g.statusCode.set(status::UITBUF);
  else sum = hashSum(text);
  float& slot = numberSlot(g);
  const int m = roundedWhole(slot);
  if (m == 0) return (void)setStatus(g, status::UIDARG);
  slot = static_cast<float>(static_cast<int64_t>(sum) % m + 1);
}

void unitChoice(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const float b = numberSlot(g);
  --g.parsed.numberCount;
  if (builtinUnitScale() > 1.0f) numberSlot(g) = b;
}

void textUnitChoice(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 2)) return;
  const std::string b(textAt(g, g.parsed.textCount));
  --g.parsed.textCount;
  if (builtinUnitScale() > 1.0f) replaceTopText(g, b);
}

// INCH and MM convert only with a current workspace of the other unit.
void workshopUnits(EngineGlobals& g, int code) {
  if (!haveArguments(g, 1, 0)) return;
  if (currentWorkspace() == nullptr) return;
  float& x = numberSlot(g);
  const float scale = builtinUnitScale();
  static const int kInch = builtinCodeOf("INCH");
  if (code == kInch) {
    if (scale < 10.0f) x = roundToWorkshopMillimetres(x);
  } else if (scale > 10.0f) {
    x = roundToWorkshopInches(x);
  }
}

}  // namespace

void addMathFunctions(BuiltinFunctions& table) {
  const struct {
    const char* keyword;
    BuiltinFunction member;
  } members[] = {
      {"ABSolute", absoluteValue}, {"SQRT", squareRoot},     {"SIN", trigonometry},   {"COS", trigonometry},
      {"TAN", trigonometry},       {"COTAN", trigonometry},  {"ARCCos", arcCosSin},   {"ARCSin", arcCosSin},
      {"ARCTan", arcTan},          {"MOD", modulo},          {"INTeger", integerPart}, {"ROUnd", roundToStep},
      {"ROUNDDown", roundToStep},  {"ROUNDUp", roundToStep}, {"STEp", stepTable},     {"STEPUP", stepTable},
      {"STEPI", stepTable},        {"STEPM", stepTable},     {"LINESTEP", lineStep},  {"SPEEDSTEP", speedStep},
      {"RUNSPEED", runSpeed},      {"HASH", hash},           {"UNITS", unitChoice},   {"BUNITS", unitChoice},
      {"TUNITS", textUnitChoice},  {"INCH", workshopUnits},  {"MM", workshopUnits},
  };
  for (const auto& m : members) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
