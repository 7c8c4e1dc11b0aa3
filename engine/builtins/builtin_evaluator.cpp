// The built-in function evaluator and the operators of the language.
#include "engine/builtins/builtin_evaluator.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/parser/keywords.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Comparisons of the language use this absolute tolerance.
constexpr float kCompareTolerance = 0.0001f;

float& top(EngineGlobals& g, int below = 0) { return numberSlot(g, below); }

// The operators on numbers: the result of a and b (b unused for one);
// false, with the result a, where the language refuses the operation.
bool numberOperation(int code, float a, float b, float& result) {
  result = a;
  switch (code) {
    case kOpAdd: result = a + b; break;
    case kOpSub: result = a - b; break;
    case kOpMul: result = a * b; break;
    case kOpDiv:
      // The quotient may not exceed 10^10 in magnitude; b = 0 included.
      if (std::fabs(static_cast<double>(a)) >= std::fabs(static_cast<double>(b)) * 1e10) return false;
      result = a / b;
      break;
    case kOpOr: if (a != 0.0f || b != 0.0f) result = 1.0f; break;
    case kOpAnd: if (b == 0.0f) result = 0.0f; break;  // a stays when both are true
    case kOpEq: result = std::fabs(static_cast<double>(a - b)) < kCompareTolerance ? 1.0f : 0.0f; break;
    case kOpNe: result = std::fabs(static_cast<double>(a - b)) >= kCompareTolerance ? 1.0f : 0.0f; break;
    case kOpLt: result = a < b - kCompareTolerance ? 1.0f : 0.0f; break;
    case kOpLe: result = a <= b + kCompareTolerance ? 1.0f : 0.0f; break;
    case kOpGt: result = a > b + kCompareTolerance ? 1.0f : 0.0f; break;
    case kOpGe: result = a >= b - kCompareTolerance ? 1.0f : 0.0f; break;
    case kOpUsub: result = -a; break;
    case kOpNot: result = a == 0.0f ? 1.0f : 0.0f; break;
    default: break;  // UADD: the number as it is
  }
  return true;
}

int numberOperatorArity(int code) {
  switch (code) {
    case kOpAdd: case kOpSub: case kOpMul: case kOpDiv: case kOpOr: case kOpAnd:
    case kOpEq: case kOpNe: case kOpLt: case kOpLe: case kOpGt: case kOpGe:
      return 2;
    case kOpUsub: case kOpNot: case kOpUadd:
      return 1;
    default:
      return 0;
  }
}

// The plain text work among the functions: joining, STRING, its formatted
// form and SLEngth, which read nothing but their arguments and the number
// settings.
bool textFunctionShape(int code, TextFunctionShape& shape) {
  static const int length = builtinCodeOf("SLEngth");
  if (code == kOpTconcat) shape = {0, 2, 0, 1};
  else if (code == kOpTextval1) shape = {1, 0, 0, 1};
  else if (code == kOpTextval) shape = {2, 0, 0, 1};
  else if (code == kOpConcatint) shape = {1, 1, 0, 1};
  else if (code == length && code >= 0) shape = {0, 1, 1, 0};
  else return false;
  return true;
}

// Two-number operators: b is popped, the result goes into a's slot.
void binary(EngineGlobals& g, int code) {
  if (!haveArguments(g, 2, 0)) return;
  const float b = top(g);
  float& a = top(g, 1);
  --g.parsed.numberCount;
  if (numberOperatorArity(code) != 2) return;
  if (!numberOperation(code, a, b, a)) g.statusCode.set(status::UIDIVZ);
}

void unary(EngineGlobals& g, int code) {
  if (!haveArguments(g, 1, 0)) return;
  float& a = top(g);
  (void)numberOperation(code, a, 0.0f, a);
}

// The two top texts lie back to back: joining only moves a boundary.
void joinTexts(EngineGlobals& g) {
  if (!haveArguments(g, 0, 2)) return;
  ParsedCommand& p = g.parsed;
  p.textBounds[static_cast<size_t>(p.textCount)] = p.textBounds[static_cast<size_t>(p.textCount + 1)];
  --p.textCount;
}

// Extends the top text by the characters given; "UITBUF" past the pool.
void appendToTopText(EngineGlobals& g, std::string_view more) {
  ParsedCommand& p = g.parsed;
  int16_t& end = p.textBounds[static_cast<size_t>(p.textCount + 1)];
  if (static_cast<size_t>(end) + more.size() > static_cast<size_t>(kParameterCharCount)) {
    g.statusCode.set(status::UITBUF);
    return;
  }
  std::memcpy(&p.chars[static_cast<size_t>(end)], more.data(), more.size());
  end = static_cast<int16_t>(end + more.size());
}

// The top text followed by the decimal digits of the popped whole number.
void concatInteger(EngineGlobals& g) {
  if (!haveArguments(g, 1, 1)) return;
  const float n = top(g);
  --g.parsed.numberCount;
  // Truncated and taken as unsigned: negative values become huge.
  const double whole = std::trunc(static_cast<double>(n));
  if (!(whole >= -4294967296.0 && whole < 4294967296.0)) return (void)g.statusCode.set(status::UIDVAL);
  const auto k = static_cast<uint32_t>(static_cast<int64_t>(whole));
  if (static_cast<double>(k) > 99999.4) return (void)g.statusCode.set(status::UIDVAL);
  const double r = std::floor(static_cast<double>(n) + 0.5);
  const double d = std::fabs(static_cast<double>(n) - r);
  if (d > 0.01 && (n < 100.0f || d > 0.1)) return (void)g.statusCode.set(status::UIDINT);
  appendToTopText(g, std::to_string(static_cast<long>(r)));
}

// Formats the top number, pushes the text, then pops the number.
void pushFormatted(EngineGlobals& g, char letter, int width, int decimals) {
  const std::string text = formattedNumber(static_cast<double>(top(g)), letter, width, decimals);
  if (text.empty()) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UITBUF);
    return;
  }
  if (!pushText(g, text)) return;
  --g.parsed.numberCount;
}

// Takes the packed number format off the number stack.
void popNumberFormat(EngineGlobals& g, char& letter, int16_t& width, int16_t& decimals) {
  const int f = roundedWhole(top(g));
  --g.parsed.numberCount;
  unpackNumberFormat(static_cast<NumberFormatCode>(f), letter, width, decimals);
}

void textValue(EngineGlobals& g) {
  if (!haveArguments(g, 2, 0)) return;
  char letter = 'D';
  int16_t width = 0;
  int16_t decimals = 0;
  popNumberFormat(g, letter, width, decimals);
  pushFormatted(g, letter, width, decimals);
}

void textValueDefault(EngineGlobals& g) {
  if (!haveArguments(g, 1, 0)) return;
  const EngineDisplaySettings& s = engineDisplaySettings();
  const bool inch = currentWorkspace() != nullptr && currentUnitScale() > 10.0f;
  pushFormatted(g, inch ? s.inchFormatLetter : s.metricFormatLetter, 1,
                inch ? s.inchDecimals : s.metricDecimals);
}

// The top text right-aligned in, or cut to, the width of the popped format.
void textWidth(EngineGlobals& g) {
  if (!haveArguments(g, 1, 1)) return;
  char letter = 'D';
  int16_t width = 0;
  int16_t decimals = 0;
  popNumberFormat(g, letter, width, decimals);
  ParsedCommand& p = g.parsed;
  const int start = p.textBounds[static_cast<size_t>(p.textCount)];
  int16_t& end = p.textBounds[static_cast<size_t>(p.textCount + 1)];
  const int length = end - start;
  if (width <= length) {
    end = static_cast<int16_t>(start + width);
    return;
  }
  if (start + width > kParameterCharCount) return (void)g.statusCode.set(status::UITBUF);
  const int shift = width - length;
  std::memmove(&p.chars[static_cast<size_t>(start + shift)], &p.chars[static_cast<size_t>(start)],
               static_cast<size_t>(length));
  std::memset(&p.chars[static_cast<size_t>(start)], ' ', static_cast<size_t>(shift));
  end = static_cast<int16_t>(start + width);
}

void evalOperator(EngineGlobals& g, int code) {
  switch (code) {
    case kOpTconcat: return joinTexts(g);
    case kOpNot:
    case kOpUsub: return unary(g, code);
    case kOpUadd: return;  // the compiler emits nothing for a unary plus
    case kOpTextval1: return textValueDefault(g);
    case kOpTextval: return textValue(g);
    case kOpTextwid: return textWidth(g);
    case kOpConcatint: return concatInteger(g);
    case kOpTextiref: return splitReferenceText(g);
    default: return binary(g, code);
  }
}

// Codes that have no behaviour: a corrupt program, or functions with an
// opcode but no work. Stacks and status stay as they are.
bool doesNothing(int code) {
  static const std::array<int, 6> quiet{builtinCodeOf("COOrd"),     builtinCodeOf("STRing"),
                                        builtinCodeOf("COSTC"),     builtinCodeOf("COSTC1000"),
                                        builtinCodeOf("TEXT2Coord"), builtinCodeOf("TEXTCoord")};
  if (code >= kFunctionCount && code < kFirstOperatorCode) return true;
  for (int q : quiet) {
    if (q == code) return true;
  }
  return false;
}

}  // namespace

int builtinCodeOf(std::string_view keyword) {
  const auto table = functionKeywords();
  for (size_t i = 0; i < table.size(); ++i) {
    std::string_view text(table[i].text, 10);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text == keyword) return static_cast<int>(i);
  }
  return -1;
}

void evalBuiltinFunction(EngineGlobals& g, int functionCode) {
  if (functionCode < 0 || functionCode >= kBuiltinCodeCount) return (void)g.statusCode.set(status::CICODE);
  if (functionCode >= kFirstOperatorCode) return evalOperator(g, functionCode);
  if (doesNothing(functionCode)) return;
  const BuiltinFunction member = runningServices(currentWorkspace()).builtins.at(functionCode);
  if (member == nullptr) return (void)g.statusCode.set(status::UICSYS);
  member(g, functionCode);
}

void addBuiltinFunctions(BuiltinFunctions& table) {
  addSelectionFunctions(table);
  addMathFunctions(table);
  addNumericTableFunctions(table);
  addKeywordFunctions(table);
  addCaseWordFunctions(table);
  addTextFunctions(table);
  addPointFunctions(table);
  addItemGeometryFunctions(table);
  addItemAttributeFunctions(table);
  addGeometricItemFunctions(table);
  addItemKindFunctions(table);
  addOutsideFunctions(table);
  addToolingFunctions(table);
  addBlankingFunctions(table);
  addCanvasFunctions(table);
  addVariableReferenceFunctions(table);
  addLinePickFunctions(table);
  addCostingFunctions(table);
  addUnitConversionFunctions(table);
  addBoardLegendFunctions(table);
  addCanvasJobFunctions(table);
  addStyleAndNameFunctions(table);
}

void addBuiltinEvaluator(IcodeServices& services) {
  services.evalBuiltinFunction = &evalBuiltinFunction;
  services.numberOperatorArity = &numberOperatorArity;
  services.numberOperator = &numberOperation;
  services.numberOperatorOwner = &evalBuiltinFunction;
  services.textFunctionShape = &textFunctionShape;
}

}  // namespace engine
