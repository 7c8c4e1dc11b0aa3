// Expression entry points and small forms of the compiler.
#include "engine/expressions/expression_entries.h"

#include "engine/expressions/reference_recording.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

EngineGlobals& globals() { return engineGlobals(); }
bool ok() { return globals().statusCode.isBlank(); }
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The first ".." of 1..length outside quotes and parentheses; 0 when none.
int rangeDots(int length) {
  int depth = 0;
  for (int p = 1; p < length; ++p) {
    const char ch = commandLineCharAt(p);
    if (ch == '"' || ch == '\'') {
      int q = p + 1;
      while (q <= length && commandLineCharAt(q) != ch) ++q;
      p = q;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      --depth;
    } else if (depth == 0 && ch == '.' && commandLineCharAt(p + 1) == '.') {
      return p;
    }
  }
  return 0;
}

// The item-reference node of a checked tree, if any.
const ExprNode* findItemReference(const ExprNode* node) {
  if (node == nullptr) return nullptr;
  if (node->kind == kItemReference) return node;
  for (const ExprNode* a : node->arguments)
    if (const ExprNode* found = findItemReference(a)) return found;
  return nullptr;
}

// The next blank-separated word from the parse position.
bool nextWord(int& start, int& end) {
  EngineGlobals& g = globals();
  int p = g.parsePosition;
  while (p <= g.lineLength && isBlank(commandLineCharAt(p))) ++p;
  if (p > g.lineLength) return false;
  start = p;
  while (p <= g.lineLength && !isBlank(commandLineCharAt(p))) ++p;
  end = p - 1;
  g.parsePosition = static_cast<int16_t>(p);
  return true;
}

}  // namespace

bool parseExpressionKeepNodes(IcodeCompiler& c, int start, int end, ExpressionKind kind, ExprNode*& root) {
  root = nullptr;
  ExprNodePool& pool = *c.check.pool;
  ++c.parseDepth;  // keeps an inner parse from releasing this one's nodes
  if (parseExprTree(pool, start, end, root)) {
    checkExprNode(c.check, *root, kind);
    if (ok()) emitExprTree(c, *root);
  }
  --c.parseDepth;
  return ok();
}

bool compileTextAsKind(IcodeCompiler& c, std::string_view text, ExpressionKind kind, ExprNode*& root) {
  root = nullptr;
  if (text.size() > static_cast<size_t>(kCommandLineSize)) return failAtColumn(status::UITBUF, kCommandLineSize);
  setCommandLine(text);
  if (!parseExprTree(*c.check.pool, 1, globals().lineLength, root)) return false;
  checkExprNode(c.check, *root, kind);
  return ok();
}

bool checkNoComma(int start, int end) {
  for (int p = start; p <= end; ++p)
    if (commandLineCharAt(p) == ',') return failAtColumn(status::UIDSUR, p + 1);
  return true;
}

bool compileRangeText(IcodeCompiler& c) {
  const int length = globals().lineLength;
  const int dots = rangeDots(length);
  if (dots == 0) return parseExpressionOfKind(c, 1, length, kLogical);
  const int lowEnd = lastNonBlank(1, dots - 1);
  int highStart = dots + 2;
  while (highStart <= length && isBlank(commandLineCharAt(highStart))) ++highStart;
  const bool low = lowEnd >= 1 ? parseExpressionOfKind(c, 1, lowEnd, kNumber) : emitIcodeByte(c, icode::kZero);
  if (!low) return false;
  if (highStart > length) return emitIcodeByte(c, icode::kOpenUpper);
  return parseExpressionOfKind(c, highStart, lastNonBlank(highStart, length), kNumber);
}

bool compileTackArgument(IcodeCompiler& c, int start, int end, ExpressionKind kind) {
  if (kind != kItemReference || !referenceRecording().itemReferences) return parseExpressionOfKind(c, start, end, kind);
  ExprNode* root = nullptr;
  const bool done = parseExpressionKeepNodes(c, start, end, kind, root);
  if (done) {
    const ExprNode* reference = findItemReference(root);
    const ExprNode* number = reference != nullptr ? reference->arguments[1] : nullptr;
    if (number != nullptr && (number->kind == kItemNumber || number->kind == kNumberLiteral ||
                              number->kind == kInteger || number->kind == kByteInteger))
      noteRecordedItemNumber(number->number);
  }
  if (c.parseDepth == 0) releaseExprNodes(*c.check.pool);
  return done;
}

bool compileNextVariableWord(IcodeCompiler& c, int& count) {
  int a = 0, b = 0;
  if (!nextWord(a, b)) return failAtColumn(status::UIDMIS, globals().parsePosition);
  bool computed = false;
  VariableName name;
  if (!readVariableRef(a, b, computed, name)) return false;
  const bool done = computed ? compileBracketedText(c, a, b) && emitIcodeByte(c, icode::kComputedReference)
                             : emitVariableRef(c, icode::kVariableReference, name, a);
  if (done) ++count;
  return done;
}

bool compileOneOrTwoVariables(IcodeCompiler& c) {
  int count = 0;
  if (!compileNextVariableWord(c, count)) return false;
  int a = 0, b = 0;
  const int16_t saved = globals().parsePosition;
  if (!nextWord(a, b)) return true;
  globals().parsePosition = saved;
  return compileNextVariableWord(c, count);
}

}  // namespace engine
