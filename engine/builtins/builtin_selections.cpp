// The selections of the built-in functions: the value or text whose
// condition holds first (BCASE, CASE, TCASE), the largest and smallest of a
// list and a value held within limits. A condition holds when it is above 0.
#include <string>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// CASE(x1, c1, x2, c2, ..., [x], n): the first xi whose ci > 0; an odd n
// ends with a value chosen when no condition held, an even n gives the last
// value tested.
void caseValue(EngineGlobals& g, int) {
  int n = 0;
  if (!popArgumentCount(g, n)) return;
  if (n < 1) return (void)g.statusCode.set(status::UIDVAL);
  float* values = &numberSlot(g, n - 1);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - (n - 1));
  float chosen = values[0];
  for (int i = 1; 2 * i - 2 < n; ++i) {
    chosen = values[2 * i - 2];
    if (2 * i > n || values[2 * i - 1] > 0.0f) break;
  }
  values[0] = chosen;
}

// TCASE(t1, ..., c1, ..., n): texts and conditions on their own stacks; k = n
// div 2 conditions and k + 1 texts are taken. With no condition holding the
// last text reached is chosen: text k + 1 for an odd n, text k for an even n.
void caseText(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int n = roundedWhole(numberSlot(g));
  if (n < 0) return (void)g.statusCode.set(status::UIDVAL);
  const int k = n / 2;
  if (g.parsed.numberCount - 1 < k || g.parsed.textCount < k + 1) return (void)g.statusCode.set(status::CICODE);
  --g.parsed.numberCount;
  const float* conditions = &numberSlot(g, k - 1);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - k);
  const int first = g.parsed.textCount - k;
  int chosen = 0;
  for (int i = 0; i < k && chosen == 0; ++i) {
    if (conditions[i] > 0.0f) chosen = i + 1;
  }
  if (chosen == 0) chosen = n % 2 == 1 || k == 0 ? k + 1 : k;
  const std::string text(textAt(g, first + chosen - 1));
  replaceTextsFrom(g, first, text);
}

// MAXimum and MINimum: the kept value is replaced only by a strictly larger
// (smaller) one; with n <= 1 the value below the count is the result.
void extreme(EngineGlobals& g, int code) {
  if (!haveArguments(g, 2, 0)) return;
  const int n = roundedWhole(numberSlot(g));
  if (n > g.parsed.numberCount - 1) return (void)g.statusCode.set(status::CICODE);
  --g.parsed.numberCount;
  if (n <= 1) return;
  static const int kMax = builtinCodeOf("MAXimum");
  float kept = numberSlot(g);
  for (int i = 1; i < n; ++i) {
    --g.parsed.numberCount;
    const float v = numberSlot(g);
    if (code == kMax ? v > kept : v < kept) kept = v;
  }
  numberSlot(g) = kept;
}

void limitValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const float hi = numberSlot(g);
  const float lo = numberSlot(g, 1);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 2);
  float& x = numberSlot(g);
  if (lo > x) x = lo;
  else if (hi < x) x = hi;
}

}  // namespace

void addSelectionFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("BCASE"), caseValue);
  table.set(builtinCodeOf("CASE"), caseValue);
  table.set(builtinCodeOf("TCASE"), caseText);
  table.set(builtinCodeOf("MAXimum"), extreme);
  table.set(builtinCodeOf("MINimum"), extreme);
  table.set(builtinCodeOf("MINMAX"), limitValue);
}

}  // namespace engine
