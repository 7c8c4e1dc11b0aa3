// Description of one expression node for the built-in function evaluator.
#include "engine/expressions/call_description.h"

#include <algorithm>

#include "engine/expressions/icode_ops.h"
#include "engine/expressions/signature_table.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

using namespace expr;

constexpr ExpressionKind kStringFunction = 270;   // STRing
constexpr ExpressionKind kNumTextFunction = 205;  // NUMTEXT

// Columns are 1-based. Anything outside the line reads as NUL, which is neither a digit nor a
// point, so scans stop there without their own bounds test.
char lineAt(int position) {
  const EngineGlobals& g = engineGlobals();
  if (position < 1 || position > g.lineLength) return '\0';
  return g.commandLine[static_cast<size_t>(position)];
}

// The range test has to come first because the kind then indexes the signature table.
bool keepsChain(ExpressionKind kind) {
  return kind >= 0 && kind <= kLastFunction &&
         (functionSignatures()[static_cast<size_t>(kind)].flags & kChained) != 0;
}

int codeOf(const ExprNode& node) {
  const ExpressionKind k = node.kind;
  // Tested ahead of the function range so that this kind gets its own code whatever that range
  // covers.
  if (k == kStringFunction) return kDescribedString;
  if (k >= 0 && k < kClose) return icode::functionOpcode(k);
  switch (k) {
    case kText:
    case kHashCodeText: return kDescribedTextLiteral;
    case kNumberLiteral:
    case kByteInteger:
    case kInteger:
    case kItemNumber: return kDescribedNumber;
    case kVariable: return kDescribedVariable;
    case kTextVariableLeaf: return kDescribedTextVariable;
    default: return k - kText;
  }
}

std::string sourceText(const ExprNode& node) {
  int start = 0, end = 0;
  exprSpanOfSubtree(node, start, end);
  // A span of 0..0 becomes 1..0 here and so yields an empty text.
  start = std::max(start, 1);
  end = std::min<int>(end, engineGlobals().lineLength);
  if (end < start) return {};
  return std::string(commandLineSpan(engineGlobals(), start, end));
}

// The arguments kept in the list chain: the bottom first, then the right
// operands going up (a concatenated text's chain has become TCONcat nodes).
void chainArguments(const ExprNode& call, std::vector<ExprNode*>& out) {
  // For three arguments linked as ((a, b), c) the walk collects c, b, then a, and the reversal
  // gives a, b, c. The whole vector is reversed, so it must be empty on entry.
  ExprNode* p = call.arguments[0];
  // Taking at most argumentCount - 1 links keeps a first argument that is itself a TCONcat in one
  // piece.
  for (int level = 1; level < call.argumentCount && p && (p->kind == kList || p->kind == kTconcat); ++level) {
    out.push_back(p->arguments[1]);
    p = p->arguments[0];
  }
  out.push_back(p);
  std::reverse(out.begin(), out.end());
}

void linkArguments(const ExprNode& node, std::vector<ExprNode*>& out) {
  const ExprNode* first = node.arguments[0];
  // Both operands hang below the first argument when the second slot of a two-argument call is
  // empty.
  if (node.argumentCount == 2 && node.arguments[1] == nullptr && first && first->arguments[1]) {
    out.push_back(first->arguments[0]);
    out.push_back(first->arguments[1]);
    return;
  }
  // Empty slots are dropped, so later arguments move up: a, null, c gives a, c.
  for (ExprNode* a : node.arguments)
    if (a) out.push_back(a);
}

ExprNode* newConstant(ExprNodePool& pool, const ExprNode& at, int value) {
  ExprNode* n = allocExprNode(pool);
  n->kind = kByteInteger;
  n->number = static_cast<float>(value);
  n->start = at.start;
  n->end = at.end;
  return n;
}

// value:F8. and its kin become NUMTEXT(value, kind, width, dot).
void rewriteFormat(ExprNodePool& pool, ExprNode& node) {
  ExprNode* value = node.arguments[0];
  const ExprNode* format = node.arguments[1];
  int kind = 3, width = 0, dot = 0;
  if (format && format->start >= 1 && format->end >= format->start) {
    // Clearing bit 0x20 folds case: 'f' (0x66) becomes 'F' (0x46).
    const char letter = static_cast<char>(lineAt(format->start) & ~0x20);
    kind = letter == 'D' ? 0 : letter == 'F' ? 1 : letter == 'Q' ? 2 : 3;
    // "F8." gives kind 1, width 8, dot 1. The cap holds "F12345" at 9999 and keeps longer digit
    // runs from overflowing.
    for (int p = format->start + 1; p <= format->end && lineAt(p) >= '0' && lineAt(p) <= '9'; ++p)
      width = std::min(width * 10 + (lineAt(p) - '0'), 9999);
    dot = lineAt(format->end) == '.' ? 1 : 0;
  }
  const ExprNode& at = format ? *format : node;
  node.kind = kNumTextFunction;
  node.arguments = {value, newConstant(pool, at, kind), newConstant(pool, at, width), newConstant(pool, at, dot),
                    nullptr};
  node.argumentCount = 4;
  // The new constants have no parent link until this loop sets it.
  for (ExprNode* a : node.arguments)
    if (a) a->parent = &node;
}

}  // namespace

// The rewrite changes the tree itself and must precede codeOf and the argument collection, which
// then see NUMTEXT with four arguments. For function kinds the result is the node's argument
// count, which can exceed the size of the vector when slots are empty.
int describeCallNode(ExprNodePool& pool, ExprNode& node, int& code, std::string& text,
                     std::vector<ExprNode*>& arguments) {
  arguments.clear();
  text = sourceText(node);
  if (node.kind == kTextVal && node.arguments[1] && node.arguments[1]->flag) rewriteFormat(pool, node);
  code = codeOf(node);
  if (keepsChain(node.kind)) chainArguments(node, arguments);
  else linkArguments(node, arguments);
  if (node.kind >= 0 && node.kind < kClose) return node.argumentCount;
  return static_cast<int>(arguments.size());
}

}  // namespace engine
