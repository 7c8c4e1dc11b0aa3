// Translated statements: number expressions as small stack programs, and the
// parser record a statement leaves.
#include "engine/base/engine_status.h"
#include "engine/interpreter/translated_statements.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/command_params/parsed_command.h"
#include "engine/expressions/icode_ops.h"
#include "engine/expressions/opcode_tables.h"
#include "engine/files/big_endian.h"
#include "engine/files/icode_container.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"

namespace engine {
namespace {

// The constants the machine pushes (pushConstant), by code and operands.
bool constantOf(int code, const uint8_t* operands, float& value) {
  // The operands are read only for the four codes that carry a value in the instruction; 9 to 12
  // stand for fixed numbers. A hundredths operand of 1250 gives 12.5. For other codes value is
  // left alone and false sends translateNumberCode on to try the code as an operator.
  switch (code) {
    case 9: value = 0.0f; return true;
    case 10: value = 1.0f; return true;
    case 11: value = 2.0f; return true;
    case 12: value = 1e11f; return true;
    case icode::kByteInteger: value = static_cast<float>(operands[0]); return true;
    case icode::kHundredths: value = static_cast<float>(getBE16(operands)) / 100.0f; return true;
    case icode::kShortInteger: value = static_cast<float>(getBE16(operands)); return true;
    case icode::kNumberLiteral: value = getBE32Float(operands); return true;
    default: return false;
  }
}

// A variable has one entry for reading and another for writing, because createMode is part of the
// match. A statement that adds 1 to a variable and stores it back therefore gets two cells with
// the same key, one with mode 0 and one with mode 1, while a second read of that variable shares
// the first entry.
int16_t cellOfKey(NumberCode& out, int32_t key, int createMode) {
  for (size_t i = 0; i < out.cells.size(); ++i) {
    if (out.cells[i].key == key && out.cells[i].createMode == createMode) return static_cast<int16_t>(i);
  }
  TranslatedCell cell;
  cell.key = key;
  cell.createMode = createMode;
  out.cells.push_back(cell);
  return static_cast<int16_t>(out.cells.size() - 1);
}

// The cell of a translated variable: the one found before while no table
// changed and the scope is the same, else the one the variable store
// remembers from its last look-up of the name; null when neither knows it or
// the built-in variables answer the name.
VariableCell* findCell(const CellScope& scope, TranslatedCell& c) {
  // The lowest new frame matters for writes alone, so reads compare a constant 0 and a change of
  // that frame does not make their cells stale.
  const int16_t lowest = c.createMode == 0 ? int16_t{0} : scope.lowestNew;
  // The pointer in c.cell may be used again only while the table changes, store, frame and lowest
  // frame all equal those it was found under; a difference in one of them forces a new look-up.
  if (c.changes != scope.changes || c.store != scope.store || c.frame != scope.frame || c.lowest != lowest) {
    const int32_t found = rememberedOnePartCell(scope.store, c.key, c.createMode);
    VariableCell* cell = found != 0 ? cellAt(*scope.store, found) : nullptr;
    // Returning before the fields are updated keeps the entry marked with its old scope, so the
    // next use tries the look-up again.
    if (cell == nullptr) return nullptr;
    c.changes = scope.changes;
    c.store = scope.store;
    c.frame = scope.frame;
    c.lowest = lowest;
    c.cell = cell;
  }
  // A read has to ask whether the name is redirected even when its cell is still good, since the
  // answer does not depend on the table. The null return leaves c.run unset, so another use in the
  // same run asks again.
  if (c.createMode == 0) {
    VariableName name;
    name.parts[0] = c.key;
    name.count = 1;
    name.kind = variableKindOfPart(c.key);
    if (name.kind == kNumberVariable ? numberReadRedirected(scope.store, engineStatus().statusCode, name)
                                     : textReadRedirected(scope.store, engineStatus().statusCode, name)) {
      return nullptr;
    }
  }
  // From here on cellOf hands out c.cell for the rest of the run without any check, which relies
  // on no table or scope changing during the run.
  c.run = scope.run;
  return c.cell;
}

// Run numbers start at 1 and a new TranslatedCell has run 0, so a cell that was never found cannot
// pass this test.
inline VariableCell* cellOf(const CellScope& scope, TranslatedCell& c) {
  return c.run == scope.run ? c.cell : findCell(scope, c);
}

}  // namespace

CellScope beginCellScope(VariableStore& store, const IcodeServices& services) {
  // The counter is shared by all stores, so a new scope gets a number no earlier scope had and the
  // cells marked in older runs are checked once more.
  static uint64_t runs = 0;
  const VariableGlobals& v = variableGlobals();
  return CellScope{&store, variableTableChanges(), v.currentFrame, v.lowestNewLocalFrame, ++runs, &services};
}

// These are the same conditions findCell tests for one cell, asked here for the whole scope. The
// store is compared by address, not by content.
bool cellScopeHolds(const CellScope& scope, const VariableStore& store) {
  const VariableGlobals& v = variableGlobals();
  return variableTableChanges() == scope.changes && v.currentFrame == scope.frame &&
         v.lowestNewLocalFrame == scope.lowestNew && &store == scope.store;
}

// "12" and "12  " both give 12; an empty argument, a leading blank or "12 A" gives false. The
// label is written only on success.
bool constantLabel(std::string_view argument, int16_t& label) {
  size_t end = 0;
  long n = 0;
  while (end < argument.size() && argument[end] >= '0' && argument[end] <= '9') {
    // The value sticks at 100000, so a long row of digits cannot overflow and is still refused by
    // the 32768 limit below. "99999999" goes from 99999 to 100000 and stays there.
    n = std::min(n * 10 + (argument[end] - '0'), 100000L);
    ++end;
  }
  if (end == 0) return false;
  while (end < argument.size() && argument[end] == ' ') ++end;
  if (end < argument.size() || n >= 32768) return false;
  label = static_cast<int16_t>(n);
  return true;
}

// On false neither the position nor the outputs have changed, as they are set only after the whole
// instruction is known to fit.
bool takeInstruction(std::span<const uint8_t> code, size_t& at, int& op, const uint8_t*& operands) {
  if (at >= code.size()) return false;
  const int b = code[at];
  // A first byte at the very end of the code is paired with 0; the length test below then refuses
  // it if the instruction needs more bytes.
  const int next = at + 1 < code.size() ? code[at + 1] : 0;
  const int length = icodeInstructionLength(b, next);
  if (length == 0 || at + static_cast<size_t>(length) > code.size()) return false;
  // First bytes from 221 up combine with the next byte: 221 followed by 5 gives 256 + 5 = 261, so
  // combined codes start at 256 and cannot collide with the one-byte codes.
  op = b >= 221 ? (b - 220) * 256 + next : b;
  // The operands start after the first byte, so for a two-byte code operands[0] is the second byte
  // of the code itself.
  operands = code.data() + at + 1;
  at += static_cast<size_t>(length);
  return true;
}

bool translateNumberCode(std::span<const uint8_t> code, bool stores, const IcodeServices& services,
                         NumberCode& out) {
  // The code is checked by following how many numbers and texts it would hold at each point,
  // without computing anything. After a false return, out may hold the steps taken so far and must
  // not be run.
  out = NumberCode{};
  int depth = 0;
  int texts = 0;  // the texts the code holds
  size_t at = 0;
  while (at < code.size()) {
    int op = 0;
    const uint8_t* operands = nullptr;
    if (!takeInstruction(code, at, op, operands)) return false;
    NumberStep step;
    if (op == icode::kEnd) {
      // Whole when nothing but zero fill follows.
      if (std::any_of(code.begin() + static_cast<std::ptrdiff_t>(at), code.end(), [](uint8_t x) { return x != 0; })) {
        return false;
      }
      const bool stored = !out.steps.empty() && (out.steps.back().op == NumberStep::kStore ||
                                                 out.steps.back().op == NumberStep::kStoreText);
      const auto isValue = [](const NumberStep& x) { return x.op == NumberStep::kConstant || x.op == NumberStep::kLoad; };
      // Two values, an operator and a store make 4 steps, as in X = Y * 2; the same without the
      // store makes 3. A unary operator or a nested expression fails the test and is run step by
      // step.
      out.binaryForm = !out.usesTexts && out.steps.size() == (stored ? 4u : 3u) && isValue(out.steps[0]) &&
                       isValue(out.steps[1]) && out.steps[2].op == NumberStep::kBinary;
      if (texts != 0) return false;
      // An assignment must have used up its number, while an expression must leave exactly one.
      return stores ? stored && depth == 0 : !stored && depth == 1;
    }
    if (op == 0) continue;
    // Since nothing may follow a store, a run that fails at an earlier step has not yet changed a
    // variable. runNumberCode depends on this to leave everything as it was.
    if (!out.steps.empty() &&
        (out.steps.back().op == NumberStep::kStore || out.steps.back().op == NumberStep::kStoreText)) {
      return false;  // one store, last
    }
    TextFunctionShape shape;
    if (op == icode::kText || op == icode::kEmptyText) {
      // A text constant as the machine pushes it; bytes outside ASCII are
      // read through the character sets, left to the machine.
      const std::string_view text = op == icode::kEmptyText
                                        ? std::string_view{}
                                        : std::string_view(reinterpret_cast<const char*>(operands + 1), operands[0]);
      if (std::any_of(text.begin(), text.end(), [](char x) { return static_cast<unsigned char>(x) >= 0x80; })) {
        return false;
      }
      // For this kind of step the cell field is an index into texts, not into cells.
      step.op = NumberStep::kText;
      step.cell = static_cast<int16_t>(out.texts.size());
      out.texts.emplace_back(text);
      out.usesTexts = true;
      ++texts;
    } else if (op == icode::kNumberVariable || op == icode::kTextVariable ||
               ((op == icode::kStoreNumber || op == icode::kStoreText) && stores)) {
      const bool text = op == icode::kTextVariable || op == icode::kStoreText;
      const bool store = op == icode::kStoreNumber || op == icode::kStoreText;
      const int32_t key = getBE32(operands);
      // The kind the key itself implies must agree with the instruction, otherwise a number step
      // would use the text of a cell or the other way round.
      if (variableKindOfPart(key) != (text ? kTextVariable : kNumberVariable)) return false;
      step.op = text ? (store ? NumberStep::kStoreText : NumberStep::kLoadText)
                     : (store ? NumberStep::kStore : NumberStep::kLoad);
      step.cell = cellOfKey(out, key, store ? 1 : 0);
      // Loads and stores share this code; the reference picks the counter of the stack they work
      // on. A store with nothing on that stack would take it below zero and is refused.
      int& held = text ? texts : depth;
      held += store ? -1 : 1;
      if (held < 0) return false;
      out.usesTexts = out.usesTexts || text;
    } else if (op >= 16 && op <= 52 && services.textFunctionShape != nullptr &&
               services.textFunctionShape(icode::functionOfOpcode(op), shape)) {
      // Both stacks are checked before either count moves. A function that takes two texts and
      // leaves one number lowers texts by 2 and raises depth by 1.
      if (depth < shape.numbersTaken || texts < shape.textsTaken) return false;
      step.op = NumberStep::kFunction;
      step.function = icode::functionOfOpcode(op);
      depth += shape.numbersLeft - shape.numbersTaken;
      texts += shape.textsLeft - shape.textsTaken;
      out.usesTexts = true;
    } else if (constantOf(op, operands, step.value)) {
      step.op = NumberStep::kConstant;
      ++depth;
    } else {
      // Among the one-byte codes only 16 to 52 can be functions here; the combined codes are all
      // looked up.
      const int16_t function = op < 256 ? (op >= 16 && op <= 52 ? icode::functionOfOpcode(op) : icode::kNoCode)
                                        : icode::functionOfOpcode(op);
      if (function == icode::kNoCode || services.numberOperatorArity == nullptr) return false;
      const int arity = services.numberOperatorArity(function);
      if (arity < 1 || arity > 2 || depth < arity) return false;
      step.op = arity == 2 ? NumberStep::kBinary : NumberStep::kUnary;
      step.function = function;
      // A binary operator replaces two numbers by one, so depth falls by 1; a unary one leaves it
      // unchanged.
      depth -= arity - 1;
    }
    // The peak is taken after every step. A + B * 2 passes through 1, 2, 3, 2, 1 and gives 3,
    // which runNumberCode uses to test for room before it starts.
    out.depth = static_cast<int16_t>(std::max<int>(out.depth, depth));
    out.steps.push_back(step);
  }
  return false;  // no END
}

namespace {

// A constant or variable step's value; false when the variable's cell is not known.
inline bool valueOf(const CellScope& scope, NumberCode& code, const NumberStep& step, float& value) {
  // A step that is not a constant is taken to be a number load; binaryForm guarantees this for the
  // first two steps.
  if (step.op == NumberStep::kConstant) {
    value = step.value;
    return true;
  }
  const VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
  if (cell == nullptr) return false;
  value = cell->number;
  return true;
}

// The target cell is looked up after the operator has succeeded and written last, so every false
// return leaves the variables unchanged.
bool runBinaryForm(const CellScope& scope, NumberCode& code, float& value) {
  const IcodeServices& services = *scope.services;
  float a = 0.0f;
  float b = 0.0f;
  if (!valueOf(scope, code, code.steps[0], a) || !valueOf(scope, code, code.steps[1], b)) return false;
  // The operator is called directly in place of evalBuiltinFunction, which is valid only while the
  // installed evaluator is the one these operators belong to.
  if (services.evalBuiltinFunction != services.numberOperatorOwner) return false;
  if (!services.numberOperator(code.steps[2].function, a, b, value)) return false;
  if (code.steps.size() == 3) return true;
  VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(code.steps[3].cell)]);
  if (cell == nullptr) return false;
  cell->number = value;
  return true;
}

// The longest text a text variable takes, and the last place of the text
// pool a text constant may reach.
constexpr size_t kLongestStoredText = 4095;
constexpr int kLastPoolPosition = 4095;

// Code with texts, run on the evaluation stacks as the machine runs it; on
// failure the stacks, the status and the error column are as they were.
bool runStackCode(EngineGlobals& g, const CellScope& scope, NumberCode& code, float& value) {
  const IcodeServices& services = *scope.services;
  if (services.evalBuiltinFunction == nullptr || services.evalBuiltinFunction != services.numberOperatorOwner) {
    return false;
  }
  ParsedCommand& p = g.parsed;
  // The stacks may already hold entries when this starts. These counts mark where the code's own
  // entries begin, and later tests compare with them rather than with zero.
  const int16_t numbers = p.numberCount;
  const int16_t texts = p.textCount;
  const int16_t column = g.errorColumn;
  const platform::StatusWord status = g.statusCode;
  const auto fail = [&] {
    p.numberCount = numbers;
    p.textCount = texts;
    g.errorColumn = column;
    g.statusCode = status;
    return false;
  };
  // Text n lies between textBounds[n] and textBounds[n + 1]; bounds of 0 and 5 give five
  // characters. The view points into the pool, so it has to be used before the pool changes.
  const auto topText = [&p] {
    const auto start = static_cast<size_t>(p.textBounds[static_cast<size_t>(p.textCount)]);
    const auto end = static_cast<size_t>(p.textBounds[static_cast<size_t>(p.textCount + 1)]);
    return std::string_view(&p.chars[start], end - start);
  };
  for (const NumberStep& step : code.steps) {
    switch (step.op) {
      case NumberStep::kConstant:
        if (!pushNumber(g, step.value)) return fail();
        break;
      case NumberStep::kLoad: {
        const VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
        if (cell == nullptr || !pushNumber(g, cell->number)) return fail();
        break;
      }
      case NumberStep::kText: {
        const std::string& text = code.texts[static_cast<size_t>(step.cell)];
        // This is where the new text would start: the end bound of the top text, or 0 with no
        // texts held.
        const int end = p.textCount == 0 ? 0 : p.textBounds[static_cast<size_t>(p.textCount + 1)];
        if (end + static_cast<int>(text.size()) > kLastPoolPosition || !pushText(g, text)) return fail();
        break;
      }
      case NumberStep::kLoadText: {
        const VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
        if (cell == nullptr || !pushText(g, cell->text)) return fail();
        break;
      }
      case NumberStep::kBinary:
      case NumberStep::kUnary:
      case NumberStep::kFunction:
        // The function takes its operands from the stacks and leaves its result there; failure
        // shows only in the status, so the status is tested after each call.
        services.evalBuiltinFunction(g, step.function);
        if (!g.statusCode.isBlank()) return fail();
        break;
      case NumberStep::kStore: {
        VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
        // A count no higher than at the start means the top number was there before this code ran
        // and must not be taken.
        if (cell == nullptr || p.numberCount <= numbers) return fail();
        // The count is itself the index of the top number, so it is lowered after the read.
        value = p.numbers[static_cast<size_t>(p.numberCount--)];
        cell->number = value;
        break;
      }
      case NumberStep::kStoreText: {
        VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
        if (cell == nullptr || p.textCount <= texts) return fail();
        const std::string_view text = topText();
        // The length is tested before the assignment, so a text that is too long leaves the
        // variable with its old content.
        if (text.size() > kLongestStoredText) return fail();
        cell->text.assign(text);
        --p.textCount;
        break;
      }
    }
  }
  if (p.textCount != texts) return fail();
  // An expression leaves one number above the starting count and it is popped here. After a store
  // the counts are already equal; a text store leaves value untouched.
  if (p.numberCount == numbers + 1) {
    value = p.numbers[static_cast<size_t>(p.numberCount--)];
  } else if (p.numberCount != numbers) {
    return fail();
  }
  return true;
}

}  // namespace

bool runNumberCode(EngineGlobals& g, const CellScope& scope, NumberCode& code, float& value) {
  if (code.usesTexts) return runStackCode(g, scope, code, value);
  // Two numbers are held at once in this form. Room for them is required on the parser's number
  // stack although the run does not use it, so that a full stack still goes to the ordinary path.
  if (code.binaryForm) return g.parsed.numberCount + 2 <= kNumberStackSize && runBinaryForm(scope, code, value);
  const IcodeServices& services = *scope.services;
  // The stack the machine would fill must have room for it.
  if (g.parsed.numberCount + code.depth > kNumberStackSize) return false;
  // Numbers without texts are worked out on this local stack, leaving the parser's stack alone.
  // Code deeper than 32 is refused before its first step.
  std::array<float, 32> stack;
  if (code.depth > static_cast<int>(stack.size())) return false;
  int top = -1;
  for (const NumberStep& step : code.steps) {
    switch (step.op) {
      case NumberStep::kConstant: stack[static_cast<size_t>(++top)] = step.value; break;
      case NumberStep::kLoad: {
        const VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
        if (cell == nullptr) return false;
        stack[static_cast<size_t>(++top)] = cell->number;
        break;
      }
      case NumberStep::kBinary: {
        if (services.evalBuiltinFunction != services.numberOperatorOwner) return false;
        float result = 0.0f;
        // The left operand was pushed first and lies below the right one, which matters for
        // operators such as division. The result takes the left operand's place.
        if (!services.numberOperator(step.function, stack[static_cast<size_t>(top - 1)],
                                     stack[static_cast<size_t>(top)], result)) {
          return false;
        }
        stack[static_cast<size_t>(--top)] = result;
        break;
      }
      case NumberStep::kUnary: {
        if (services.evalBuiltinFunction != services.numberOperatorOwner) return false;
        float result = 0.0f;
        if (!services.numberOperator(step.function, stack[static_cast<size_t>(top)], 0.0f, result)) return false;
        stack[static_cast<size_t>(top)] = result;
        break;
      }
      case NumberStep::kStore: {
        VariableCell* cell = cellOf(scope, code.cells[static_cast<size_t>(step.cell)]);
        if (cell == nullptr) return false;
        value = stack[static_cast<size_t>(top--)];
        cell->number = value;
        // The store is the last step by translation, so the run ends here without the check on the
        // remaining numbers.
        return true;
      }
    }
  }
  if (top != 0) return false;
  value = stack[0];
  return true;
}

void takeSnapshot(const EngineGlobals& g, int16_t prefix, ParserSnapshot& out) {
  // The copy runs one character past the longer of prefix and line: prefix 3 and line length 10
  // give 11 characters. The clamp turns a negative length into nothing and keeps the copy within
  // the command line size.
  const auto n = static_cast<size_t>(std::clamp<int>(std::max<int>(prefix, g.lineLength) + 1, 0, kCommandLineSize));
  out.line.assign(&g.commandLine[1], n);
  out.lineLength = g.lineLength;
  out.wordStart = g.wordStart;
  out.wordEnd = g.wordEnd;
  out.wordLength = g.wordLength;
  out.argumentStart = g.argumentStart;
  out.parsePosition = g.parsePosition;
  out.scanPosition = g.scanPosition;
  out.errorColumn = g.errorColumn;
  out.commandCode = g.commandCode;
  out.status = g.statusCode;
}

void replaySnapshot(EngineGlobals& g, const ParserSnapshot& s) {
  // Only as many characters as were saved are put back, so the command line beyond them keeps what
  // it holds now. The number and text stacks are not part of the snapshot.
  std::memcpy(&g.commandLine[1], s.line.data(), s.line.size());
  g.lineLength = s.lineLength;
  g.wordStart = s.wordStart;
  g.wordEnd = s.wordEnd;
  g.wordLength = s.wordLength;
  g.argumentStart = s.argumentStart;
  g.parsePosition = s.parsePosition;
  g.scanPosition = s.scanPosition;
  g.errorColumn = s.errorColumn;
  g.commandCode = s.commandCode;
  g.statusCode = s.status;
}

}  // namespace engine
