// Expression entry points and small forms of the compiler.
#include "engine/expressions/expression_entries.h"

#include <algorithm>
#include <cctype>
#include <string>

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
  // A range needs two characters, so the loop stops before the last column and p + 1 stays inside
  // the line. "1...5" answers 2, which leaves ".5" as the high end.
  int depth = 0;
  for (int p = 1; p < length; ++p) {
    const char ch = commandLineCharAt(p);
    if (ch == '"' || ch == '\'') {
      // An unclosed quote runs q past the line, which ends the outer loop with 0: dots after it
      // count as quoted.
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
  // Unused operand slots are null, and the recursion below passes them in. The walk takes a node
  // before its arguments, so the outermost reference wins.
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
  // With no word left the parse position stays where it was; callers use it as the error column.
  if (p > g.lineLength) return false;
  start = p;
  while (p <= g.lineLength && !isBlank(commandLineCharAt(p))) ++p;
  end = p - 1;
  // The position ends on the blank after the word, or one past the line, so the next call goes on
  // from there.
  g.parsePosition = static_cast<int16_t>(p);
  return true;
}

}  // namespace

bool parseExpressionKeepNodes(IcodeCompiler& c, int start, int end, ExpressionKind kind, ExprNode*& root) {
  root = nullptr;
  ExprNodePool& pool = *c.check.pool;
  ++c.parseDepth;  // keeps an inner parse from releasing this one's nodes
  // Each stage runs only when the one before left the status blank, so no code is written for a
  // tree that failed its check. The answer comes from the status word and covers all three stages.
  if (parseExprTree(pool, start, end, root)) {
    checkExprNode(c.check, *root, kind);
    if (ok()) emitExprTree(c, *root);
  }
  --c.parseDepth;
  return ok();
}

bool compileTextAsKind(IcodeCompiler& c, std::string_view text, ExpressionKind kind, ExprNode*& root) {
  root = nullptr;
  if (text.size() > static_cast<size_t>(kCommandLineSize))
    return failAtColumn(globals(), status::UITBUF, kCommandLineSize);
  // This replaces the buffer, so columns the caller held for the previous line now point into the
  // new text. The length is tested first.
  setCommandLine(text);
  if (!parseExprTree(*c.check.pool, 1, globals().lineLength, root)) return false;
  checkExprNode(c.check, *root, kind);
  return ok();
}

// The scan is purely by character: a comma inside quotes or parentheses fails as well.
bool checkNoComma(int start, int end) {
  for (int p = start; p <= end; ++p)
    if (commandLineCharAt(p) == ',') return failAtColumn(globals(), status::UIDSUR, p + 1);
  return true;
}

namespace {

bool isNameStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '&'; }

// One end of a keypad range. "#DCAn.m" is the display-attribute reference
// (attribute 148, n + 8 and m + 8, as "#DCAn.m$" is written); "NAME:k" is
// element k of the array NAME, read as NAME[k] is; anything else a number.
bool compileRangeEnd(IcodeCompiler& c, int start, int end) {
  std::string text;
  // The upper-cased copy keeps one byte per column, so index i of the text is column start + i.
  for (int p = start; p <= end; ++p) text += static_cast<char>(std::toupper(static_cast<unsigned char>(commandLineCharAt(p))));
  if (text.size() > 4 && text.compare(0, 4, "#DCA") == 0 && text.back() != '$') {
    const size_t dot = text.find('.', 4);
    // Both numbers need at least one digit: "#DCA.5" and "#DCA5." fail here. A second dot fails
    // the digit test below.
    if (dot == std::string::npos || dot == 4 || dot + 1 >= text.size())
      return failAtColumn(globals(), status::UIDINV, end);
    int n = 0, m = 0;
    for (size_t i = 4; i < text.size(); ++i) {
      if (i == dot) continue;
      if (!std::isdigit(static_cast<unsigned char>(text[i])))
        return failAtColumn(globals(), status::UIDINV, end);
      int& v = i < dot ? n : m;
      // Capping at 1000 prevents overflow on long digit runs and still leaves the value above both
      // limits tested next.
      v = std::min(v * 10 + (text[i] - '0'), 1000);
    }
    if (n > 128 || m > 53) return failAtColumn(globals(), status::UIDVAL, end);
    // Zero counts as 1, so "#DCA12.3" gives the bytes 148, 20, 11 and "#DCA0.0" gives 148, 9, 9.
    // The array has no terminator, hence the explicit length 3 below.
    const char bytes[] = {static_cast<char>(148), static_cast<char>(std::max(n, 1) + 8),
                          static_cast<char>(std::max(m, 1) + 8)};
    return emitCodeText(c, icode::kText, std::string_view(bytes, 3));
  }
  const size_t colon = text.find(':');
  // The name must start with a letter or "&"; "12:3" starts with a digit and goes on to the number
  // expression.
  if (colon != std::string::npos && colon > 0 && isNameStart(text[0])) {
    const int subscriptStart = start + static_cast<int>(colon) + 1;
    if (subscriptStart > end) return failAtColumn(globals(), status::UITNUM, end);
    int k = 0;
    for (int p = subscriptStart; p <= end; ++p) {
      const char ch = commandLineCharAt(p);
      if (!std::isdigit(static_cast<unsigned char>(ch))) return failAtColumn(globals(), status::UITNUM, p);
      k = std::min(k * 10 + (ch - '0'), 32767);
    }
    // "sales:12" writes the text SALES, the integer 12, the subscript end and the computed-value
    // code, in that order. The chain stops at the first write that fails.
    return emitTextLiteral(c, text.substr(0, colon), false) && emitSmallInteger(c, k) &&
           emitIcodeByte(c, icode::kSubscriptEnd) && emitIcodeByte(c, icode::kComputedValue);
  }
  return parseExpressionOfKind(c, start, end, kNumber);
}

}  // namespace

bool compileRangeText(IcodeCompiler& c) {
  const int length = globals().lineLength;
  const int dots = rangeDots(length);
  if (dots == 0) return parseExpressionOfKind(c, 1, length, kLogical);
  // For "3 .. 7" dots is 3, lowEnd 1 and highStart ends at 6. With nothing before the dots lowEnd
  // is 0, below lowStart, and the zero code stands for the low end.
  const int lowEnd = lastNonBlank(1, dots - 1);
  int highStart = dots + 2;
  while (highStart <= length && isBlank(commandLineCharAt(highStart))) ++highStart;
  int lowStart = 1;
  while (lowStart <= lowEnd && isBlank(commandLineCharAt(lowStart))) ++lowStart;
  const bool low = lowEnd >= lowStart ? compileRangeEnd(c, lowStart, lowEnd) : emitIcodeByte(c, icode::kZero);
  if (!low) return false;
  if (highStart > length) return emitIcodeByte(c, icode::kOpenUpper);
  return compileRangeEnd(c, highStart, lastNonBlank(highStart, length));
}

bool compileTackArgument(IcodeCompiler& c, int start, int end, ExpressionKind kind) {
  // Without recording nobody needs the tree afterwards, so the ordinary parse, which gives its
  // nodes back itself, is enough.
  if (kind != kItemReference || !referenceRecording().itemReferences) return parseExpressionOfKind(c, start, end, kind);
  ExprNode* root = nullptr;
  const bool done = parseExpressionKeepNodes(c, start, end, kind, root);
  if (done) {
    const ExprNode* reference = findItemReference(root);
    // The second argument of the reference carries the item number. It is noted only when it is
    // one of the literal kinds below, since a computed number is not known while compiling.
    const ExprNode* number = reference != nullptr ? reference->arguments[1] : nullptr;
    if (number != nullptr && (number->kind == kItemNumber || number->kind == kNumberLiteral ||
                              number->kind == kInteger || number->kind == kByteInteger))
      noteRecordedItemNumber(number->number);
  }
  // This must follow the reading of the tree. Inside another parse the nodes stay, because
  // releasing empties the whole chain, including the outer tree still being written.
  if (c.parseDepth == 0) releaseExprNodes(*c.check.pool);
  return done;
}

bool compileNextVariableWord(IcodeCompiler& c, int& count) {
  int a = 0, b = 0;
  if (!nextWord(a, b)) return failAtColumn(globals(), status::UIDMIS, globals().parsePosition);
  bool computed = false;
  VariableName name;
  if (!readVariableRef(a, b, computed, name)) return false;
  // The conditional binds weaker than &&, so the reference code after the bracketed text belongs
  // to the computed branch alone.
  const bool done = computed ? compileBracketedText(c, a, b) && emitIcodeByte(c, icode::kComputedReference)
                             : emitVariableRef(c, icode::kVariableReference, name, a);
  if (done) ++count;
  return done;
}

bool compileOneOrTwoVariables(IcodeCompiler& c) {
  int count = 0;
  if (!compileNextVariableWord(c, count)) return false;
  int a = 0, b = 0;
  // The second word is only probed for; putting the position back lets compileNextVariableWord
  // read that same word again. A single word is a success.
  const int16_t saved = globals().parsePosition;
  if (!nextWord(a, b)) return true;
  globals().parsePosition = saved;
  return compileNextVariableWord(c, count);
}

}  // namespace engine
