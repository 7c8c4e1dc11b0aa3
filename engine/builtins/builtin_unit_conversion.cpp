// Unit conversion of expressions and command texts, and CONVUNITS.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/workshop_rounding.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/unit_conversion.h"
#include "engine/command_params/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/call_description.h"
#include "engine/expressions/icode_writer.h"
#include "engine/expressions/option_values.h"
#include "engine/expressions/signature_check.h"
#include "engine/interpreter/form_choice.h"
#include "engine/parser/parser_state.h"
#include "engine/parser/statement.h"
#include "engine/session/number_format.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_name.h"
#include "engine/workspace/unit_change.h"
#include "platform/status_codes.h"

namespace engine {

// The one state shared by span recording and the unit walk. recordCommandSpans empties and refills
// argumentSpans through noteArgumentSpans, cleanArgumentSpans thins the list, and
// checkCommandUnits and convertCommandUnits then read it. The walk sets unitWarning and
// unitWarningName but does not clear them, so those two callers set unitWarning to 0 before
// converting an argument. A nested recording would overwrite the spans of the outer one.
UnitCheckState& unitCheckState() {
  static UnitCheckState state;
  return state;
}

namespace {

// Powers come out of float divisions and halvings: a base under exponent 3 with expected power 1
// gets 1/3, and 1/3 times 3 must still match 1. The same limit decides whether a power counts as
// 0.
constexpr float kPowerTolerance = 1e-4f;
// "Can not understand this expression".
constexpr platform::StatusCode kCannotUnderstand{"UIDEXP"};
constexpr double kInchesToMillimetres = 25.4;
constexpr double kMillimetresToInches = 0.03937007874015748;

bool near(float a, float b) {
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < kPowerTolerance;
}

// How the walk treats a code in its first step and in the combination.
enum class Rule {
  kKept,        // expectation kept, arguments open
  kLeafPlain,   // a leaf of power 0
  kLeafLength,  // a leaf of power 1
  kTrig,        // first two arguments plain; the node plain
  kSine,        // as kTrig; a zero-constant argument makes the node one
  kNot,
  kBcase,
  kCase,
  kStep,
  kExtreme,
  kRounding,  // ROUnd, ROUNDDown, ROUNDUp, ADD, SUB
  kUnits,
  kSign,  // UADD, USUB and parentheses
  kSqrt,
  kPower,
  kBunits,
  kLibrary,
  kCompare,
  kMul,
  kDiv,
};

const std::unordered_map<int, Rule>& rules() {
  static const std::unordered_map<int, Rule> table = [] {
    std::unordered_map<int, Rule> t;
    auto put = [&t](std::initializer_list<const char*> names, Rule r) {
      for (const char* n : names) {
        const int code = builtinCodeOf(n);
        // A negative code is not entered; otherwise several such keywords would share one key and
        // the last rule put there would win.
        if (code >= 0) t[code] = r;
      }
    };
    put({"ANGle", "AT", "CSRADAT", "FINish", "POIntage", "SUBTYPE", "TYPe"}, Rule::kLeafPlain);
    put({"ARCCos", "COS", "COTAN"}, Rule::kTrig);
    put({"ARCSin", "ARCTan", "SIN", "TAN"}, Rule::kSine);
    put({"CAL", "CRRV",    "DIStance", "IL",     "INCH",   "LENgth", "MM",    "MSIZE", "OFFset", "OFFSET2",
         "OG",  "PROJLEN", "PROJRAD",  "RADius", "SCATPT", "SIZe",   "STEPI", "STEPM", "XORD",   "YORD"},
        Rule::kLeafLength);
    put({"BCASE"}, Rule::kBcase);
    put({"CASE"}, Rule::kCase);
    put({"LINESTEP", "SPEEDSTEP", "STEp", "STEPUP"}, Rule::kStep);
    put({"MAXimum", "MINimum", "MINMAX"}, Rule::kExtreme);
    put({"ROUnd", "ROUNDDown", "ROUNDUp"}, Rule::kRounding);
    put({"UNITS"}, Rule::kUnits);
    put({"SQRT"}, Rule::kSqrt);
    put({"POWer"}, Rule::kPower);
    put({"BUNITS"}, Rule::kBunits);
    put({"LIBRARY"}, Rule::kLibrary);
    t[expr::kOr] = Rule::kTrig;
    t[expr::kAnd] = Rule::kTrig;
    t[expr::kNot] = Rule::kNot;
    t[expr::kAdd] = Rule::kRounding;
    t[expr::kSub] = Rule::kRounding;
    t[expr::kUnaryPlus] = Rule::kSign;
    t[expr::kUnaryMinus] = Rule::kSign;
    t[expr::kGroup] = Rule::kSign;  // parentheses pass the expectation through
    for (ExpressionKind k : {expr::kEq, expr::kNe, expr::kLt, expr::kLe, expr::kGt, expr::kGe})
      t[k] = Rule::kCompare;
    t[expr::kMul] = Rule::kMul;
    t[expr::kDiv] = Rule::kDiv;
    return t;
  }();
  return table;
}

// A kind without an entry, such as FILENUM, keeps the power expected of it and leaves its
// arguments open.
Rule ruleOf(ExpressionKind kind) {
  const auto& t = rules();
  const auto it = t.find(kind);
  return it == t.end() ? Rule::kKept : it->second;
}

bool isNumberLiteral(ExpressionKind k) {
  return k == expr::kNumberLiteral || k == expr::kByteInteger || k == expr::kInteger ||
         k == expr::kItemNumber;
}

// Read by valueClass, where these functions count as fixed whatever their arguments are. The power
// itself comes from rules(), so a function added here usually needs a rule there as well.
bool isFixedUnitFunction(ExpressionKind k) {
  static const std::vector<int> codes = [] {
    std::vector<int> v;
    for (const char* n :
         {"ANGle",  "AT",     "BUNITS",  "CAL",   "CRRV",    "DIStance", "FILENUM", "FINish", "IL",
          "INCH",   "LENgth", "LIBRARY", "MM",    "MSIZE",   "OFFset",   "OFFSET2", "OG",     "POIntage",
          "RADius", "SIZe",   "STEPI",   "STEPM", "SUBTYPE", "TYPe",     "XORD",    "YORD"})
      v.push_back(builtinCodeOf(n));
    return v;
  }();
  return std::find(codes.begin(), codes.end(), k) != codes.end();
}

// The arguments of a node in the order written.
std::vector<ExprNode*> argumentsOf(const ExprNode& node) {
  std::vector<ExprNode*> args;
  if (node.kind == expr::kVariable || node.kind == expr::kHashValue || isNumberLiteral(node.kind))
    return args;
  int code = 0;
  std::string text;
  describeCallNode(exprNodePool(), const_cast<ExprNode&>(node), code, text, args);
  // Absent arguments are taken out, so the positions used by the rules count the arguments
  // present, not the slots of the call.
  args.erase(std::remove(args.begin(), args.end(), nullptr), args.end());
  return args;
}

std::string spanText(const ExprNode& node) {
  int start = node.start, end = node.end;
  exprSpanOfSubtree(node, start, end);
  if (start < 1) start = 1;
  return std::string(commandLineSpan(parserState(), start, end));
}

// Positions count from 1 and both ends belong to the span. A start below 1 is lifted to 1 so that
// start - 1 is a valid offset into a string.
void subtreeSpan(const ExprNode& node, int& start, int& end) {
  start = node.start;
  end = node.end;
  exprSpanOfSubtree(node, start, end);
  if (start < 1) start = 1;
}

// Keeps the entries sorted by first position, which the rebuilding of the text relies on. The
// slots in use are the first table.count ones; the binary search looks at no others.
void recordEntry(UnitConversionTable& table, int first, int last, float value, float power) {
  auto begin = table.entries.begin();
  auto end = begin + table.count;
  auto at =
      std::lower_bound(begin, end, first, [](const UnitConversionEntry& e, int p) { return e.first < p; });
  const UnitConversionEntry entry{static_cast<int16_t>(first), static_cast<int16_t>(last), value, power};
  // A literal met again in a later round or pass replaces its earlier entry, so the power found
  // last is the one written back.
  if (at != end && at->first == first) {
    *at = entry;
    return;
  }
  // A full table takes no more: the conversion is then refused as a whole.
  if (table.count >= kUnitTableSize) {
    table.overflow = true;
    return;
  }
  // The check for a full table has to come first: this shift moves the tail one slot up and writes
  // to the slot just behind the entries in use.
  std::move_backward(at, end, end + 1);
  *at = entry;
  ++table.count;
}

// The standard-design parameter kind of a variable: 0 number, 1 distance,
// 2 and 3 other kinds, 4 not a parameter.
int parameterKindOf(const ExprNode& node, std::string& name) {
  name = variableNameText(node.variable);
  EngineContext* ws = currentWorkspace();
  return stdParamTypeByName(ws != nullptr ? &ws->variables.store : nullptr, engineStatus().statusCode, name);
}

// One walk over an expression tree. For each node, cls and pw go in as the expectation of its
// parent and come out as what was found: class 0 is open, 1 is fixed at length power pw (length 1,
// area 2, plain number 0), 2 is a zero that fits every power, and 3 comes from LIBRARY and takes
// part in no power arithmetic.
struct Walk {
  bool toMetric;
  // Mode 0 multiplies by the exact factor, mode 1 rounds lengths to workshop values, and mode 2
  // leaves the number alone so that entryText can write a unit factor behind it.
  int mode;
  // Pass 0 reports open literals with 3. Pass 1 accepts them and may settle a product by guesswork
  // about its literal. Pass 2 treats parameters that are not plain numbers as conflicts.
  int pass;
  UnitConversionTable& table;

  int node(ExprNode& n, int& cls, float& pw);
  int constant(ExprNode& n, int& cls, float& pw);
};

// Handles a subtree made of literals as one number: with power 1, to metric and in mode 0, "2*3"
// is evaluated to 6 and recorded as the single value 152.4 over the whole span. Returns 1 when an
// entry was recorded, 0 when nothing needs converting, and 3 when the power is still unknown in
// pass 0.
int Walk::constant(ExprNode& n, int& cls, float& pw) {
  int first = 0, last = 0;
  subtreeSpan(n, first, last);
  const float v = evalSpanAsNumber(first, last);
  // Zero is the same in both units, so it gets no entry and puts no demand on its neighbours. A
  // span that fails to evaluate also arrives here as 0.
  if (std::fabs(static_cast<double>(v)) < 1e-10) {
    cls = 2;
    pw = 0.0f;
    return 0;
  }
  // Without a known power the literal cannot be converted. The 3 makes the parent's result 3
  // unless a later round fixes this literal.
  if (cls == 0) return pass == 0 ? 3 : 0;
  if (std::fabs(pw) < kPowerTolerance) return 0;
  const double factor = toMetric ? kInchesToMillimetres : kMillimetresToInches;
  float value = v;
  if (near(pw, 1.0f)) {
    if (mode == 0) value = static_cast<float>(static_cast<double>(v) * factor);
    if (mode == 1) value = toMetric ? roundToWorkshopMillimetres(v) : roundToWorkshopInches(v);
  } else if (mode != 2) {
    // This is the factor raised to the power. An area of 2 going to metric is 2 * 25.4 * 25.4 =
    // 1290.32. Mode 1 takes this path too for powers other than 1, as the workshop rounding covers
    // plain lengths.
    value = static_cast<float>(std::exp(std::log(factor) * static_cast<double>(pw)) * static_cast<double>(v));
  }
  recordEntry(table, first, last, value, pw);
  return 1;
}

// Works in two steps: the switch below hands expectations down to the arguments, then the rounds
// walk the arguments and combine what they found into this node's class and power. The result is 1
// for a normal end, 2 for conflicting powers, 3 for a power still open and 4 for a parameter of a
// kind that has no power; a larger number outranks a smaller one.
int Walk::node(ExprNode& n, int& cls, float& pw) {
  const Rule rule = n.kind == expr::kVariable || n.kind == expr::kHashValue ? Rule::kKept : ruleOf(n.kind);
  std::vector<ExprNode*> args = argumentsOf(n);
  const size_t count = args.size();
  std::vector<int> ac(count, 0);
  std::vector<float> ap(count, 0.0f);
  bool conflict = false;
  bool leaf = false;

  // The node takes a stated power: against a fixed other power it is in
  // conflict; an open node is fixed by it.
  auto fromExpectation = [&](float stated) {
    // A node already fixed by its parent at another power is remembered as the conflicting one; a
    // node that was open is remembered as the one that fixed the power. Both are later quoted to
    // the user as text.
    if (cls == 1 && !near(pw, stated)) {
      conflict = true;
      table.conflicting = &n;
    } else if (cls == 0) {
      cls = 1;
      table.fixing = &n;
    }
    pw = stated;
  };
  // A position past the last argument is ignored, so a rule for two operands also serves a call
  // with one.
  auto expect = [&](size_t i, int c, float p) {
    if (i < count) {
      ac[i] = c;
      ap[i] = p;
    }
  };

  switch (rule) {
    case Rule::kLeafPlain:
      fromExpectation(0.0f);
      leaf = true;
      break;
    case Rule::kLeafLength:
      fromExpectation(1.0f);
      leaf = true;
      break;
    case Rule::kTrig:
    case Rule::kSine:
      expect(0, 1, 0.0f);
      expect(1, 1, 0.0f);
      fromExpectation(0.0f);
      break;
    case Rule::kNot:
      expect(0, 1, 0.0f);
      fromExpectation(0.0f);
      break;
    case Rule::kBcase:
      // Every second argument from the first is expected to be a plain number; the ones between
      // stay open.
      for (size_t i = 0; i < count; i += 2) expect(i, 1, 0.0f);
      break;
    case Rule::kCase:
      for (size_t i = 0; i < count; i += 2) expect(i, cls, pw);
      break;
    case Rule::kStep:
      for (size_t i = 1; i < count; i += 2) expect(i, cls, pw);
      break;
    case Rule::kExtreme:
      for (size_t i = 0; i < count; ++i) expect(i, cls, pw);
      break;
    case Rule::kRounding:
    case Rule::kUnits:
      expect(0, cls, pw);
      expect(1, cls, pw);
      break;
    case Rule::kSign:
      expect(0, cls, pw);
      break;
    case Rule::kSqrt:
      // The root halves the power, so the operand must have twice the expected one: a length as
      // result needs an area inside.
      expect(0, cls, pw * 2.0f);
      break;
    case Rule::kPower:
      expect(1, 1, 0.0f);
      // The base can be given a power when the exponent is made of literals and so has a known
      // value. With expected power 2 and exponent 2 the base gets 2 / 2 = 1. An exponent near 0 is
      // left out, as it would divide by zero.
      if (count >= 2 && valueClass(*args[1]) == 2) {
        int f = 0, l = 0;
        subtreeSpan(*args[1], f, l);
        const float b = evalSpanAsNumber(f, l);
        if (std::fabs(b) > kPowerTolerance) expect(0, cls, pw / b);
      }
      break;
    case Rule::kBunits:
      expect(0, 1, 0.0f);
      expect(1, 1, 0.0f);
      break;
    case Rule::kLibrary:
      cls = 3;
      pw = 0.0f;
      break;
    case Rule::kCompare:
      fromExpectation(0.0f);
      break;
    case Rule::kMul:
    case Rule::kDiv:
      break;
    case Rule::kKept:
      break;
  }
  // UNITS ends the walk here, before its arguments are visited, so literals inside it get no entry
  // and stay as written.
  if (rule == Rule::kUnits) return 1;

  // Of the hash values 1 to 7, the numbers 1, 2, 6 and 7 are lengths and 3, 4 and 5 are plain.
  // Others keep the power expected of them.
  if (n.kind == expr::kHashValue && n.integer >= 1 && n.integer <= 7)
    fromExpectation(n.integer == 1 || n.integer == 2 || n.integer == 6 || n.integer == 7 ? 1.0f : 0.0f);

  if (n.kind == expr::kVariable) {
    UnitCheckState& u = unitCheckState();
    std::string name;
    const int k = parameterKindOf(n, name);
    // Pass 2 runs after an earlier pass has recorded a power outside 0 to 1. A parameter that is
    // not a plain number then raises a warning and is counted as plain, and the node reports a
    // conflict.
    if (pass == 2 && k != 0) {
      const bool fixedLength = cls == 1 && std::fabs(pw) >= kPowerTolerance;
      u.unitWarningName = name;
      u.unitWarning = 2;
      pw = 0.0f;
      if (cls == 0) cls = 1;
      conflict = true;
      if (fixedLength) table.conflicting = &n;
    } else {
      // Kinds 2 and up have no length power, so the expression cannot be judged; 4 travels up
      // unchanged through the maximum of the argument results.
      if (k >= 2) return 4;
      if (cls == 0) {
        cls = 1;
      } else if (cls == 1 && !near(pw, static_cast<float>(k))) {
        // The warning is the parameter's kind plus 1: 1 for a plain number and 2 for a distance
        // standing where another power is expected.
        u.unitWarningName = name;
        u.unitWarning = k + 1;
        conflict = true;
        table.conflicting = &n;
      }
      // Kind and power coincide here: 0 for a number, 1 for a distance.
      pw = static_cast<float>(k);
    }
  }

  const int vc = valueClass(n);
  int argumentResult = 0;
  // A subtree without variables or fixed functions is converted as a whole, so its inner literals
  // are not visited and cannot be converted a second time.
  if (!leaf && vc == 2) return constant(n, cls, pw);
  // Classes 0, 4 and 6 skip the rounds: a variable has no operands to combine, and the arguments
  // of fixed functions and of nodes holding other hash values stay as written.
  if (!leaf && (vc == 1 || vc == 3 || vc == 5)) {
    // Fixing one argument can fix another, so the arguments are walked again. For "2*A" with A a
    // distance and expected power 1, round one finds the 2 open and A at power 1, and hands the 2
    // the power 1 - 1 = 0; round two then accepts it as a plain factor.
    for (int round = 0; round < 5; ++round) {
      conflict = false;
      // Reset for each round, because the 3 of a literal that was open before no longer holds once
      // it has been given a power.
      argumentResult = 0;
      for (size_t i = 0; i < count; ++i)
        argumentResult = std::max(argumentResult, node(*args[i], ac[i], ap[i]));
      bool repeat = false;
      const int o = count > 0 ? ac[0] : 0, t = count > 1 ? ac[1] : 0;
      const float p0 = count > 0 ? ap[0] : 0.0f, p1 = count > 1 ? ap[1] : 0.0f;
      switch (rule) {
        case Rule::kTrig:
          fromExpectation(0.0f);
          break;
        case Rule::kSine:
          // The function of a zero argument is itself zero, so the node becomes a zero that fits
          // whatever power its parent expects.
          if (o == 2)
            cls = 2;
          else
            fromExpectation(0.0f);
          break;
        case Rule::kStep: {
          int fixedAt = -1;
          bool open = false;
          // The arguments at even positions that are fixed are compared with the first fixed one,
          // whose power the node takes over. Those still open are given that power and walked
          // again.
          for (size_t i = 0; i < count; i += 2) {
            if (ac[i] == 0) open = true;
            if (ac[i] != 1) continue;
            if (fixedAt < 0)
              fixedAt = static_cast<int>(i);
            else if (!near(ap[i], ap[static_cast<size_t>(fixedAt)]))
              conflict = true;
          }
          if (fixedAt < 0) break;
          const float shared = ap[static_cast<size_t>(fixedAt)];
          if (cls == 1 && !near(pw, shared)) {
            conflict = true;
            table.conflicting = args[static_cast<size_t>(fixedAt)];
          } else if (cls == 0) {
            cls = 1;
            table.fixing = args[static_cast<size_t>(fixedAt)];
          }
          pw = shared;
          if (open) {
            for (size_t i = 0; i < count; i += 2)
              if (ac[i] == 0) expect(i, 1, shared);
            repeat = true;
          }
          break;
        }
        case Rule::kExtreme: {
          // With a power from the parent the arguments already had it as their expectation. This
          // also ends the extra round requested below, since the node is fixed by then.
          if (cls != 0) break;
          int fixedAt = -1;
          bool allFixed = true;
          for (size_t i = 0; i < count; ++i) {
            if (ac[i] != 1) {
              allFixed = false;
              continue;
            }
            if (fixedAt < 0) {
              fixedAt = static_cast<int>(i);
              cls = 1;
              pw = ap[i];
            } else if (!near(ap[i], pw)) {
              conflict = true;
            }
          }
          // One fixed argument decides for the open ones: in a maximum of a distance A and 5, the
          // 5 becomes a length as well.
          if (fixedAt >= 0 && !allFixed) {
            for (size_t i = 0; i < count; ++i)
              if (ac[i] == 0) expect(i, 1, pw);
            repeat = true;
          }
          break;
        }
        case Rule::kPower: {
          if (count < 2 || valueClass(*args[1]) != 2) break;
          int f = 0, l = 0;
          subtreeSpan(*args[1], f, l);
          const float b = evalSpanAsNumber(f, l);
          // The inverse of the expectation step: a base of power 1 under exponent 2 gives a node
          // of power 2. A zero or LIBRARY base passes its class on instead.
          if (o == 1)
            fromExpectation(p0 * b);
          else if (o == 2 || o == 3)
            cls = o;
          break;
        }
        case Rule::kSqrt:
          if (o == 1)
            fromExpectation(p0 * 0.5f);
          else if (o == 2 || o == 3)
            cls = o;
          break;
        case Rule::kSign:
          if (o == 1)
            fromExpectation(p0);
          else if (o == 2 || o == 3)
            cls = o;
          break;
        case Rule::kRounding:
        case Rule::kCompare: {
          const bool sum = rule == Rule::kRounding;
          // A sum with a known power handed it to both operands before the rounds, so there is
          // nothing left to combine.
          if (sum && cls != 0) break;
          if (o == 1) {
            if (sum) {
              cls = 1;
              pw = p0;
            }
            if (t == 1 && !near(p1, p0)) conflict = true;
            // The operands of a sum or comparison must have the same power, so the fixed one fixes
            // the open one. In "A>5" with A a distance, the 5 becomes a length, 127 when going to
            // metric in mode 0, while the comparison itself stays a plain number.
            if (t == 0) {
              expect(1, 1, p0);
              repeat = true;
            }
          } else if (t == 1) {
            if (sum) {
              cls = 1;
              pw = p1;
            }
            if (o == 0) {
              expect(0, 1, p1);
              repeat = true;
            }
          }
          if (!sum) fromExpectation(0.0f);
          break;
        }
        case Rule::kMul:
        case Rule::kDiv: {
          const bool mul = rule == Rule::kMul;
          // Beside a zero or a LIBRARY value the power of the other operand cannot be worked out.
          // An open one gets class 3, so that its literals stay unconverted and do not ask for
          // another pass.
          if (o >= 2) {
            if (t == 0) {
              expect(1, 3, p1);
              repeat = true;
            }
            if (cls == 0) cls = o;
          } else if (mul ? t >= 2 : t == 3) {
            // For a quotient this is reached by a LIBRARY divisor but not by a zero one, as a zero
            // divisor does not make the quotient zero.
            if (o == 0) {
              expect(0, 3, p0);
              repeat = true;
            }
            if (cls == 0) cls = mul ? t : 3;
          }
          if (o == 1 && t == 1) {
            // Powers add in a product and subtract in a quotient: length times length is 2, length
            // over length is 0.
            fromExpectation(mul ? p0 + p1 : p0 - p1);
          } else if (cls == 1) {
            if (o == 1) {
              if (t == 0) repeat = true;
              // Solves for the second operand from the expected power and the first. For expected
              // power 1 and a first operand of 0, a factor gets 1 - 0 = 1 and a divisor 0 - 1 =
              // -1.
              expect(1, 1, mul ? pw - p0 : p0 - pw);
            } else if (t == 1) {
              if (o == 0) repeat = true;
              // Solves for the first operand: a quotient of expected power 1 with a divisor of
              // power 1 needs a dividend of power 2.
              expect(0, 1, mul ? pw - p1 : p1 + pw);
            }
          } else if (pass >= 1 && cls == 0) {
            const bool secondConstant = count > 1 && valueClass(*args[1]) == 2;
            const bool firstConstant = count > 0 && valueClass(*args[0]) == 2;
            // When no power comes from outside, a literal beside a fixed operand is taken as a
            // plain factor. With A a distance, "A*2" and "A/2" become lengths; with N a plain
            // number, "N*2" becomes plain. "N/2" stays open, because the divisor could just as
            // well be a length.
            auto settle = [&](size_t constantArgument, float p) {
              const bool one = near(p, 1.0f);
              if (!one && !(mul && near(p, 0.0f))) return;
              expect(constantArgument, 1, 0.0f);
              cls = 1;
              pw = one ? 1.0f : 0.0f;
              table.fixing = &n;
              repeat = true;
            };
            if (o == 1 && t == 0 && secondConstant)
              settle(1, p0);
            else if (mul && t == 1 && o == 0 && firstConstant)
              settle(0, p1);
          }
          break;
        }
        default:
          break;
      }
      if (!repeat) break;
    }
  }
  // Trouble in an argument outranks the node's own outcome, so the cause found deepest in the tree
  // reaches the caller.
  if (argumentResult >= 2) return argumentResult;
  // Literals mixed with variables or fixed functions and still no power: the caller is asked for
  // pass 1.
  if ((vc == 3 || vc == 5) && cls == 0) return 3;
  if (conflict) return 2;
  return 1;
}

// The number of a table entry as it is written back.
std::string entryText(const UnitConversionEntry& e, bool toMetric, int mode) {
  const double a = std::fabs(static_cast<double>(e.value));
  // Fewer decimals for larger numbers keep the digits roughly constant: 50.8 and 152.4 are written
  // with up to 4 decimals, 1290.32 with up to 3.
  const int decimals = a < 5 ? 6 : a < 50 ? 5 : a < 500 ? 4 : a < 5000 ? 3 : 2;
  std::string text = formattedNumber(static_cast<double>(e.value), 'D', 0, decimals);
  if (mode != 2 || near(e.power, 0.0f)) return text;
  const char* unit = toMetric ? "#I" : "#M";
  // Rounds to the nearest whole power. The shift by 10 keeps the cast from truncating small
  // negative powers towards zero: -1 gives 9.5, then 9, then -1. Power 2 to metric adds "*#I*#I"
  // and power -1 adds "/#I"; 0.5 rounds to 1, does not match it, and takes the POWER form.
  const int r = static_cast<int>(e.power + 10.5f) - 10;
  if (near(e.power, static_cast<float>(r))) {
    for (int i = 0; i < std::abs(r); ++i) text += (r > 0 ? "*" : "/") + std::string(unit);
  } else {
    char factor[64];
    std::snprintf(factor, sizeof factor, "*POWER(%s,%6.4f)", unit, static_cast<double>(e.power));
    text += factor;
  }
  return text;
}

// Sets the command line aside and puts it back, with the node chain of a
// parse in progress.
struct NestedParse {
  // The members are initialised in this order before the constructor body runs, so the chain is
  // saved before it is emptied.
  ParserState& p = parserState();
  std::array<char, kCommandLineSize + 1> line = p.commandLine;
  int16_t length = p.lineLength;
  ExprNode* chain = exprNodePool().chain;
  NestedParse() { exprNodePool().chain = nullptr; }
  ~NestedParse() {
    // Releases the nodes made since construction and then hangs the outer chain back. Node
    // pointers from the nested parse are invalid after this, so texts and spans must be taken from
    // them while the object lives.
    releaseExprNodes(exprNodePool());
    exprNodePool().chain = chain;
    p.commandLine = line;
    p.lineLength = length;
  }
  NestedParse(const NestedParse&) = delete;
  NestedParse& operator=(const NestedParse&) = delete;
};

// Parses the command line's whole text as a number expression; the root
// without its outer group.
ExprNode* parseNumberLine(EngineGlobals& g) {
  // Status and error column are saved because a failed parse is an ordinary outcome here, told by
  // the null result and not by the caller's status.
  const platform::StatusWord before = g.statusCode;
  const int16_t column = g.errorColumn;
  g.statusCode.clear();
  ExprNode* root = nullptr;
  if (parseExprTree(exprNodePool(), 1, parserState().lineLength, root) && root != nullptr) {
    checkExprNode(icodeCompiler().check, *root, expr::kNumber);
  }
  const bool ok = g.statusCode.isBlank() && root != nullptr;
  g.statusCode = before;
  g.errorColumn = column;
  return ok ? root : nullptr;
}

// Lengths of the options of geometry commands: their values are points or
// lengths, every number of them a length.
int optionLengthPower(int option) {
  static const int kLengthOptions[] = {option::kBy,
                                       24,
                                       option::kByX,
                                       26,
                                       option::kCenter,
                                       29,
                                       option::kFrom,
                                       121,
                                       150,
                                       option::kOffset,
                                       210,
                                       229,
                                       option::kThrough,
                                       option::kTo,
                                       266,
                                       option::kToX,
                                       273};
  return std::find(std::begin(kLengthOptions), std::end(kLengthOptions), option) != std::end(kLengthOptions)
             ? 1
             : 0;
}

bool isByOrTo(int option) {
  return option == option::kByX || option == 26 || option == option::kToX || option == 273;
}

// Orders the recorded spans, drops the duplicates of the axis options and
// the spans that hold another span, and the repeated TO and FROm texts.
void cleanArgumentSpans() {
  UnitCheckState& u = unitCheckState();
  std::vector<ArgumentSpan> s(u.argumentSpans.begin(), u.argumentSpans.begin() + u.argumentSpanCount);
  for (size_t i = 0; i < s.size(); ++i)
    for (size_t j = i + 1; j < s.size();) {
      // The later of two records with the same start goes. This has to happen before the
      // containment step, where two equal spans would each count as holding the other and both be
      // dropped.
      if (s[j].first == s[i].first && s[i].lengthPower == 1 && s[j].lengthPower == 1 &&
          (isByOrTo(s[i].option) || isByOrTo(s[j].option)))
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(j));
      else
        ++j;
    }
  std::stable_sort(s.begin(), s.end(),
                   [](const ArgumentSpan& a, const ArgumentSpan& b) { return a.first < b.first; });
  std::vector<bool> drop(s.size(), false);
  // With spans 3 to 20 and 5 to 8 the outer one is dropped and the inner one stays, so the same
  // literal is not converted twice.
  for (size_t i = 0; i < s.size(); ++i)
    for (size_t j = 0; j < s.size(); ++j)
      if (i != j && s[i].first <= s[j].first && s[i].last >= s[j].last) drop[i] = true;
  auto isToFrom = [](int o) { return o == option::kTo || o == 266 || o == option::kFrom; };
  for (size_t i = 0; i < s.size(); ++i) {
    if (drop[i] || !isToFrom(s[i].option) || s[i].first <= 0) continue;
    // Texts are compared through the command line, so it must still hold the command whose spans
    // were recorded.
    const std::string_view a = commandLineSpan(parserState(), s[i].first, s[i].last);
    for (size_t j = i + 1; j < s.size(); ++j)
      if (!drop[j] && isToFrom(s[j].option) && commandLineSpan(parserState(), s[j].first, s[j].last) == a)
        drop[j] = true;
  }
  int16_t n = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!drop[i]) u.argumentSpans[static_cast<size_t>(n++)] = s[i];
  u.argumentSpanCount = n;
}

// XORD(P)+(Y-XORD(P)) is Y: the offset and its cancellation drop out.
void cancelOrdinateOffsets(std::string& text) {
  std::string out;
  size_t i = 0;
  // Works word by word between blanks, so an offset written with blanks inside it is left as it
  // is. The blanks themselves are copied unchanged.
  while (i < text.size()) {
    if (text[i] == ' ') {
      out += text[i++];
      continue;
    }
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word.size() > 6 && (upper.rfind("XORD(", 0) == 0 || upper.rfind("YORD(", 0) == 0)) {
      int depth = 0;
      size_t close = std::string::npos;
      // Finds the parenthesis that closes the one at index 4, so nested ones such as "XORD(P(1))"
      // are passed over.
      for (size_t k = 4; k < word.size(); ++k) {
        if (word[k] == '(') ++depth;
        if (word[k] == ')' && --depth == 0) {
          close = k;
          break;
        }
      }
      if (close != std::string::npos && close < 255) {
        const std::string x = word.substr(0, close + 1);
        const std::string tail = "-" + x + ")";
        // For "XORD(P)+(Y-XORD(P))" the head has 7 characters, so Y starts at 9; the tail
        // "-XORD(P))" has 9, and 19 - 9 - 9 = 1 character is kept: "Y". The second XORD must
        // repeat the first exactly, including its case.
        const size_t yStart = x.size() + 2;
        if (word.size() > yStart + tail.size() && word.compare(x.size(), 2, "+(") == 0 &&
            word.compare(word.size() - tail.size(), tail.size(), tail) == 0 &&
            word.size() - tail.size() - yStart < 255)
          word = word.substr(yStart, word.size() - tail.size() - yStart);
      }
    }
    out += word;
    i = end;
  }
  text = out;
}

// Parses the command of the command line with span recording on; the
// compiler's scratch state and the status are put back.
void recordCommandSpans(EngineGlobals& g) {
  UnitCheckState& u = unitCheckState();
  IcodeCompiler& c = icodeCompiler();
  ExprNodePool& pool = exprNodePool();
  ExprNode* const chain = pool.chain;
  pool.chain = nullptr;
  // The code goes to a page of its own, which is dropped.
  IcodeWriter saved = std::move(c.writer);
  c.writer = IcodeWriter{};
  c.writer.pages.resize(1);
  const int depth = c.parseDepth;
  u.recordArgumentSpans = 1;
  u.argumentSpanCount = 0;
  OptionValueObserver& observer = optionValueObserver();
  const OptionValueObserver outer = observer;
  // The observer is told of option values while the arguments are parsed; together with the flag
  // above this is what fills argumentSpans.
  observer = &noteArgumentSpans;
  scanCommandWord(g);
  lookupCommandWord(g, g.statusCode);
  // A word that is not a command leaves the status set and the list empty, which callers see as
  // nothing to convert.
  if (g.statusCode.isBlank()) parseCommandArguments(c);
  c.writer = std::move(saved);
  c.parseDepth = depth;
  releaseExprNodes(pool);
  pool.chain = chain;
  // The status is left blank, not as it was on entry; callers that need the earlier one save it
  // themselves.
  g.statusCode.clear();
  u.recordArgumentSpans = 0;
  observer = outer;
}

// CONVUNITS: a command text and three numbers, the middle one the direction.
void convertUnitsFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 1)) return;
  const int direction = roundedWhole(numberSlot(g, 1));
  // The three numbers go before the stacks are saved, so restoring them brings back the text alone
  // as this function's argument.
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 3);
  std::string text = copyTopText(g);
  std::string fixing, conflict;
  // The command parse clears the command state: the stacks are put back.
  auto stacks = std::make_unique<SavedEvaluationStacks>();
  saveEvaluationStacks(g, *stacks);
  const platform::StatusWord before = g.statusCode;
  const int result = convertCommandUnits(direction, text, fixing, conflict);
  restoreEvaluationStacks(g, *stacks);
  g.statusCode = before;
  if (result == 2)
    g.statusCode.set(status::UIVTYP);
  else if (result == 3)
    g.statusCode.set(kCannotUnderstand);
  else if (result == 4)
    g.statusCode.set(status::UIVUND);
  else if (result >= 5)
    g.statusCode.set(status::UIDINV);
  // The text is replaced after a refusal too. For results of 3 and up it is then the input with
  // ordinate offsets cancelled and its length limited, without converted numbers.
  replaceTopText(g, text);
}

}  // namespace

// Sorts a subtree by what it is made of: 0 a variable, 1 built from variables, 2 from literals, 3
// from fixed-unit parts and literals, 4 from fixed-unit parts, 5 from variables and literals, 6
// holding a hash value outside the listed ranges. So "2*3" is 2, "A*B" is 1 and "A+2" is 5.
int valueClass(const ExprNode& node) {
  if (node.kind == expr::kHashValue)
    return node.integer <= 7 || (node.integer >= 103 && node.integer <= 137) ? 4 : 6;
  if (node.kind == expr::kVariable) return 0;
  if (isNumberLiteral(node.kind)) return 2;
  if (isFixedUnitFunction(node.kind)) return 4;
  const std::vector<ExprNode*> args = argumentsOf(node);
  // A call without arguments that is not in the fixed list counts as a constant and is evaluated
  // like a literal.
  if (args.empty()) return 2;
  bool variables = false, literals = false, fixed = false;
  for (const ExprNode* a : args) {
    const int c = valueClass(*a);
    if (c == 6) return 6;
    if (c == 0 || c == 1 || c == 5) variables = true;
    if (c == 2 || c == 3 || c == 5) literals = true;
    if (c == 3 || c == 4) fixed = true;
  }
  if (variables) return literals ? 5 : 1;
  if (fixed) return literals ? 3 : 4;
  return 2;
}

// Evaluates part of the command line without disturbing the evaluation or parse around it: stacks,
// status, error column and node chain are set aside and put back. A text that does not evaluate
// gives 0, which callers cannot tell from a written zero.
float evalSpanAsNumber(int first, int last) {
  EngineGlobals& g = engineGlobals();
  const std::string text(commandLineSpan(parserState(), first, last));
  ExprNodePool& pool = exprNodePool();
  ExprNode* const chain = pool.chain;
  pool.chain = nullptr;
  const platform::StatusWord before = g.statusCode;
  const int16_t column = g.errorColumn;
  auto stacks = std::make_unique<SavedEvaluationStacks>();
  saveEvaluationStacks(g, *stacks);
  g.statusCode.clear();
  float value = 0.0f;
  if (!evalTextAsNumber(g, text, value)) value = 0.0f;
  restoreEvaluationStacks(g, *stacks);
  g.statusCode = before;
  g.errorColumn = column;
  releaseExprNodes(pool);
  pool.chain = chain;
  return value;
}

namespace {

// Parses the command line's whole text as an expression of the kind; the
// root (its outer group taken off), or null when it does not parse. The
// status is left as it was.
ExprNode* parseLineOfKind(EngineGlobals& g, ExpressionKind kind) {
  const platform::StatusWord before = g.statusCode;
  const int16_t column = g.errorColumn;
  g.statusCode.clear();
  ExprNode* root = nullptr;
  if (parseExprTree(exprNodePool(), 1, parserState().lineLength, root) && root != nullptr)
    checkExprNode(icodeCompiler().check, *root, kind);
  const bool ok = g.statusCode.isBlank() && root != nullptr;
  g.statusCode = before;
  g.errorColumn = column;
  // Peels off outer parentheses, so that "((A))" gives the node of A and its kind can be compared
  // directly.
  while (ok && root->kind == expr::kGroup) {
    const std::vector<ExprNode*> inner = argumentsOf(*root);
    if (inner.size() != 1) break;
    root = inner.front();
  }
  return ok ? root : nullptr;
}

// The truncated value of a literal argument; false for any other node.
bool literalValue(const ExprNode* node, int32_t& out) {
  // Options must be written as literals to be read; for a variable or a formula the result is
  // false and the caller keeps its default.
  if (!node || !isNumberLiteral(node->kind)) return false;
  int start = 0, end = 0;
  subtreeSpan(*node, start, end);
  out = static_cast<int32_t>(evalSpanAsNumber(start, end));
  return true;
}

// The operands of the kind among those of a text join, nested joins
// searched too.
void collectConcatOperands(const ExprNode& node, ExpressionKind kind, std::vector<ExprNode*>& out) {
  for (ExprNode* operand : argumentsOf(node)) {
    // The search goes down through joins and no further, so a call nested inside another function
    // is not found.
    if (operand->kind == expr::kTconcat) collectConcatOperands(*operand, kind, out);
    else if (operand->kind == kind) out.push_back(operand);
  }
}

// Compares all that decides how a number is shown and leaves numberText out, which is expected to
// differ between joined calls.
bool sameShape(const CalcExpression& a, const CalcExpression& b) {
  return a.kind == b.kind && a.unit == b.unit && a.format == b.format && a.decimals == b.decimals &&
         a.lower == b.lower;
}

}  // namespace

// Returns 0 for a text that is empty, too long or no text expression, otherwise 1. A return of 1
// does not mean that the form was recognised: in that case kind keeps its default and numberText
// holds the source.
int analyzeCalcExpression(std::string_view text, CalcExpression& out) {
  out = CalcExpression{};
  out.numberText = std::string(text);
  if (text.empty() || text.size() >= static_cast<size_t>(kCommandLineSize)) return 0;
  EngineGlobals& g = engineGlobals();
  NestedParse nested;
  setCommandLine(text);
  ExprNode* root = parseLineOfKind(g, expr::kText);
  if (!root) return 0;
  static const int kString = builtinCodeOf("STRing"), kNumText = builtinCodeOf("NUMTEXT"),
                   kConcat = expr::kTconcat, kLenUnit = builtinCodeOf("LENUNIT"),
                   kAreaUnit = builtinCodeOf("AREAUNIT");
  std::string source(text);
  if (root->kind == kString) {
    const size_t open = source.find('(', 1);
    const size_t close = source.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return 1;
    // The argument of STRing becomes the new source and is parsed again, so node positions from
    // here on are positions in source and not in the text passed in.
    source = source.substr(open + 1, close - open - 1);
    out.numberText = source;
    setCommandLine(source);
    root = parseLineOfKind(g, expr::kText);
    if (!root) return 1;
  }
  ExprNode* value = nullptr;
  if (root->kind == kNumText) {
    const std::vector<ExprNode*> args = argumentsOf(*root);
    if (args.empty()) return 1;
    int32_t v = 0;
    // An option that is absent or not a literal leaves the default in place.
    if (args.size() > 1 && literalValue(args[1], v)) out.format = v;
    if (args.size() > 2 && literalValue(args[2], v)) out.decimals = v;
    if (args.size() > 3 && literalValue(args[3], v)) out.lower = v;
    value = args[0];
  } else if (root->kind == kConcat) {
    constexpr int kMostCalls = 4;
    std::vector<ExprNode*> calls;
    collectConcatOperands(*root, kNumText, calls);
    const int count = static_cast<int>(calls.size());
    if (count == 0 || count > kMostCalls) return 1;
    // The calls' spans, then each call's own analysis (a nested parse).
    std::vector<std::pair<int, int>> spans;
    for (int i = 0; i < count; ++i) {
      int start = 0, end = 0;
      subtreeSpan(*calls[static_cast<size_t>(i)], start, end);
      spans.push_back({start, end});
    }
    std::sort(spans.begin(), spans.end());
    std::string rebuilt;
    size_t from = 0;
    CalcExpression common;
    for (size_t i = 0; i < spans.size(); ++i) {
      const size_t first = static_cast<size_t>(spans[i].first - 1), last = static_cast<size_t>(spans[i].second);
      // Spans that overlap or run past the source cannot be cut out and replaced, so the join is
      // given up as not recognised.
      if (first < from || last > source.size()) return 1;
      CalcExpression part;
      // The nested analysis puts the command line and node chain back when it returns. It works on
      // a piece of source, which is a copy, so changing the line does not affect it.
      if (analyzeCalcExpression(std::string_view(source).substr(first, last - first), part) != 1) return 1;
      if (i == 0) common = part;
      // One description has to serve for the whole join: calls with 2 and with 3 decimals cannot
      // share one, and the result then stays unrecognised.
      if (!sameShape(common, part)) return 1;
      // Swaps the call for its inner number text: with NUMTEXT(A,1,2) and NUMTEXT(B,1,2) in the
      // join, A and B stand in their places and the texts between are kept.
      rebuilt += source.substr(from, first - from) + part.numberText;
      from = last;
    }
    rebuilt += source.substr(from);
    const std::string kept = std::move(rebuilt);
    out = common;
    out.numberText = kept;
    return 1;
  } else {
    setCommandLine(source);
    value = parseLineOfKind(g, expr::kNumber);
    if (!value) return 1;
  }
  if (value->kind == kLenUnit || value->kind == kAreaUnit) {
    const std::vector<ExprNode*> args = argumentsOf(*value);
    out.kind = value->kind == kLenUnit ? 1 : 2;
    int32_t unit = 0;
    if (args.size() > 1 && literalValue(args[1], unit)) out.unit = unit;
    // LENUNIT(A,2) gives kind 1, unit 2 and the number text "A".
    if (!args.empty()) out.numberText = spanText(*args[0]);
  } else {
    out.kind = 3;
    out.numberText = spanText(*value);
  }
  return 1;
}

// Called with each option value while recordCommandSpans parses a command. Values of options
// without a length power are passed over, so the recorded spans have power 1.
void noteArgumentSpans(int option, int valueStart, int valueEnd) {
  UnitCheckState& u = unitCheckState();
  if (u.recordArgumentSpans == 0) return;
  const int power = optionLengthPower(option);
  if (power <= 0) return;
  EngineGlobals& g = engineGlobals();
  const ParserState& p = parserState();
  // Each number of the value, split at commas and blanks outside
  // parentheses and quotes; only pieces that are number expressions count.
  int depth = 0;
  char quote = 0;
  int start = valueStart;
  for (int k = valueStart; k <= valueEnd + 1; ++k) {
    // A comma is assumed one place behind the value, so the last piece is closed by the same test
    // as the others.
    const char c = k <= valueEnd ? p.commandLine[static_cast<size_t>(k)] : ',';
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Separators inside parentheses do not split: "10,(3+4)" gives the pieces "10" and "(3+4)".
    if (depth > 0 || (c != ',' && c != ' ')) continue;
    // Empty pieces, as between two blanks, are skipped. Pieces found after the list is full are
    // not recorded.
    if (k > start && u.argumentSpanCount < kArgumentSpanCapacity) {
      ExprNodePool& pool = exprNodePool();
      ExprNode* const chain = pool.chain;
      // The command's own parse is still running here, so its node chain is hidden from the
      // release below, which would otherwise free nodes in use.
      pool.chain = nullptr;
      const platform::StatusWord before = g.statusCode;
      const int16_t column = g.errorColumn;
      g.statusCode.clear();
      ExprNode* root = nullptr;
      bool number = parseExprTree(pool, start, k - 1, root) && root != nullptr;
      if (number) checkExprNode(icodeCompiler().check, *root, expr::kNumber);
      number = number && g.statusCode.isBlank();
      g.statusCode = before;
      g.errorColumn = column;
      releaseExprNodes(pool);
      pool.chain = chain;
      if (number)
        u.argumentSpans[static_cast<size_t>(u.argumentSpanCount++)] =
            ArgumentSpan{static_cast<int16_t>(start), static_cast<int16_t>(k - 1),
                         static_cast<int16_t>(option), static_cast<int16_t>(power), 0};
    }
    start = k + 1;
  }
}

// One pass with the given table. unitClass and lengthPower are the expectation on entry and the
// finding on return, so a second call with the same variables starts from what the first one left.
int inferExpressionUnits(ExprNode& node, bool toMetric, int mode, int pass, int& unitClass,
                         float& lengthPower, UnitConversionTable& table) {
  Walk walk{toMetric, mode, pass, table};
  return walk.node(node, unitClass, lengthPower);
}

// Returns 0 for nothing to convert, 1 for converted, 2 for conflicting powers with the two texts
// filled where known, 3 for a power left open or too many literals, 4 for a parameter without a
// power, and 5 for a text that is too long or does not parse. With 5, converted stays empty.
int convertExpressionUnits(std::string_view text, int lengthPower, bool toMetric, int mode,
                           std::string& converted, std::string& fixingText, std::string& conflictText) {
  converted.clear();
  fixingText.clear();
  conflictText.clear();
  if (text.empty()) return 0;
  if (text.size() >= static_cast<size_t>(kCommandLineSize)) return 5;
  EngineGlobals& g = engineGlobals();
  NestedParse nested;
  setCommandLine(text);
  ExprNode* root = parseNumberLine(g);
  if (root == nullptr) return 5;
  auto table = std::make_unique<UnitConversionTable>();
  int cls = 1;
  float pw = static_cast<float>(lengthPower);
  int result = inferExpressionUnits(*root, toMetric, mode, 0, cls, pw, *table);
  // The table is kept between passes; literals met again overwrite their entries, since these are
  // found by start position.
  if (result == 3) {
    result = inferExpressionUnits(*root, toMetric, mode, 1, cls, pw, *table);
  } else {
    const auto end = table->entries.begin() + table->count;
    if (std::any_of(table->entries.begin(), end,
                    [](const UnitConversionEntry& e) { return e.power < -0.0001f || e.power > 1.0001f; }))
      result = inferExpressionUnits(*root, toMetric, mode, 2, cls, pw, *table);
  }
  if (table->overflow) {
    // More literals than the table holds: converting some of them only
    // would mix the units of one text, so the text stays as it was.
    converted = std::string(text);
    return 3;
  }
  // The quoted texts are cut from the command line, so this has to happen before the nested parse
  // ends and puts the old line back.
  if (result == 2) {
    if (table->fixing != nullptr) fixingText = spanText(*table->fixing);
    if (table->conflicting != nullptr) conflictText = spanText(*table->conflicting);
  }
  // Positions of the entries are positions of the text (from 1).
  size_t from = 0;
  bool otherPower = false;
  for (int i = 0; i < table->count; ++i) {
    const UnitConversionEntry& e = table->entries[static_cast<size_t>(i)];
    const size_t first = static_cast<size_t>(e.first - 1);
    if (first < from || static_cast<size_t>(e.last) > text.size()) continue;
    // Copies the text between entries unchanged. With "A+2", A a distance, to metric in mode 0,
    // the entry covers position 3 with 50.8: "A+" is copied, the number follows, and copying
    // resumes after position 3. In mode 2 the 2 stays and gets "*#I" behind it.
    converted.append(text.substr(from, first - from));
    converted += entryText(e, toMetric, mode);
    from = static_cast<size_t>(e.last);
    if (mode == 2 && !near(e.power, 1.0f)) otherPower = true;
  }
  converted.append(text.substr(from));
  if (result == 1) result = table->count > 0 ? 1 : 0;
  // In mode 2 a literal of a power other than 1 is written with its unit factors but still
  // reported as a conflict, with the whole text as the cause.
  if (otherPower && result <= 1) {
    fixingText = std::string(text);
    result = 2;
  }
  return result;
}

int convertParameterExpression(std::string_view text, int lengthPower, bool toMetric,
                               std::string& converted) {
  converted.clear();
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The result 0 has two forms: here converted is empty, while an expression with nothing to
  // convert comes back as a copy. A caller should use its own text when it gets 0.
  if (text.empty() || upper.find("UNITS") != std::string::npos) return 0;  // BUNITS included
  std::string fixing, conflict;
  return convertExpressionUnits(text, lengthPower, toMetric, 0, converted, fixing, conflict);
}

// Reports the first parameter whose kind does not fit its place in the command. The conversion is
// run for its warning and its texts are thrown away. Returns 0 for no warning and leaves
// variableName alone in that case.
int checkCommandUnits(std::string_view commandText, std::string& variableName) {
  EngineGlobals& g = engineGlobals();
  UnitCheckState& u = unitCheckState();
  const platform::StatusWord before = g.statusCode;
  clearCommandState(g);
  setCommandLine(commandText.substr(0, kCommandLineSize - 1));
  const std::string copy(commandLineSpan(parserState(), 1, parserState().lineLength));
  recordCommandSpans(g);
  cleanArgumentSpans();
  u.unitWarning = 0;
  for (int i = 0; i < u.argumentSpanCount; ++i) {
    const ArgumentSpan& s = u.argumentSpans[static_cast<size_t>(i)];
    // A span without a valid range cannot be cut from the copy.
    if (s.first < 1 || s.last < s.first) continue;
    const std::string argument = copy.substr(
        static_cast<size_t>(s.first - 1), std::min<size_t>(4095, static_cast<size_t>(s.last - s.first + 1)));
    u.unitWarning = 0;
    std::string out, fixing, conflict;
    (void)convertExpressionUnits(argument, s.lengthPower, false, 0, out, fixing, conflict);
    if (u.unitWarning != 0) break;
  }
  // Command line and status are put back. What clearCommandState cleared is not restored here, so
  // a caller with values on the stacks has to save them first.
  setCommandLine(copy);
  g.statusCode = before;
  if (u.unitWarning != 0) variableName = u.unitWarningName;
  return u.unitWarning;
}

// Rewrites the lengths of a command in place, in mode 2: a literal keeps its value and gets a unit
// factor, "#I" for a direction other than 0 and "#M" for 0. The command state is cleared on the
// way, which is why CONVUNITS saves its stacks around the call.
int convertCommandUnits(int direction, std::string& text, std::string& fixingText,
                        std::string& conflictText) {
  EngineGlobals& g = engineGlobals();
  UnitCheckState& u = unitCheckState();
  fixingText.clear();
  conflictText.clear();
  // Runs before the line is set, because the recorded spans are offsets into the shortened text.
  cancelOrdinateOffsets(text);
  if (text.size() > 4095) text.resize(4095);
  clearCommandState(g);
  setCommandLine(text);
  recordCommandSpans(g);
  cleanArgumentSpans();
  if (u.argumentSpanCount == 0) return 0;
  const bool toMetric = direction != 0;
  std::string rebuilt;
  size_t from = 0;
  int result = 0;
  bool anyConverted = false;
  bool conflictSeen = false;
  std::string keptFixing, keptConflict;
  for (int i = 0; i < u.argumentSpanCount; ++i) {
    const ArgumentSpan& s = u.argumentSpans[static_cast<size_t>(i)];
    const size_t first = static_cast<size_t>(s.first - 1);
    const size_t last = static_cast<size_t>(s.last);
    // Spans come sorted by start; one that begins before the end of the last one copied is
    // skipped, as its text is already in the result.
    if (s.first < 1 || first < from || last > text.size()) continue;
    rebuilt.append(text, from, first - from);
    const std::string argument = text.substr(first, last - first);
    std::string out;
    if (s.lengthPower > 0) {
      u.unitWarning = 0;
      std::string fixing, conflict;
      result = convertExpressionUnits(argument, s.lengthPower, toMetric, 2, out, fixing, conflict);
      // One argument that cannot be judged stops the whole command. The text has not been given
      // the rebuilt form yet, so it does not end up with mixed units.
      if (result >= 3) return result;
      if (result == 1) anyConverted = true;
      if (result == 2) {
        anyConverted = true;
        conflictSeen = true;
        keptFixing = fixing;
        keptConflict = conflict;
      }
    } else {
      out = argument;
      result = 1;
    }
    if (s.wantsSign != 0 && result == 1 && s.lengthPower >= 0 && !out.empty() && out[0] != '+' &&
        out[0] != '-')
      out.insert(out.begin(), '+');
    rebuilt += out;
    from = last;
  }
  rebuilt.append(text, from, std::string::npos);
  // result holds the outcome of the last argument. If that had nothing to convert but an earlier
  // one did, the command still counts as converted.
  if (result == 0 && anyConverted) result = 1;
  text = rebuilt.substr(0, 4095);
  // A conflict in one argument is reported after the whole command has been rewritten; with
  // several, the texts of the last one are returned.
  if (conflictSeen) {
    fixingText = keptFixing;
    conflictText = keptConflict;
    return 2;
  }
  return result;
}

void addUnitConversionFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("CONVUNITS"), convertUnitsFunction);
}

// The walk starts with expected power 1, so a formula that is just "2" becomes 50.8 in
// millimetres, while in "2*A" with A a distance the 2 stays a plain factor.
int convertParameterLengths(const std::string& text, bool toMillimetres, std::string& converted) {
  // The formulas of standard-design parameters are lengths.
  return convertParameterExpression(text, 1, toMillimetres, converted);
}

}  // namespace engine
