// Expression tree parser and node pool. One left-to-right pass: every token
// gets a node; operands fill the free slot of the current node, binary
// operators climb by precedence (the kind number) and take over the last
// operand, and a ")" climbs to its group and resolves the group's function
// name.
#include "engine/expressions/expression_tree.h"

#include <algorithm>

#include "engine/base/engine_status.h"
#include "engine/parser/keywords.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {
namespace {

using namespace expr;

constexpr bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetterAscii(char c) { return isUpperAscii(c) || (c >= 'a' && c <= 'z'); }
constexpr bool isDigitAscii(char c) { return c >= '0' && c <= '9'; }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool isHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

void failAt(platform::StatusCode code, int position) {
  failAtColumn(engineGlobals(), code, position);
}

// '\0' outside the line matches no token character, which lets the parser look at b - 1 and b + 1
// freely.
char lineAt(int position) {
  const EngineGlobals& g = engineGlobals();
  if (position < 1 || position > g.lineLength) return '\0';
  return g.commandLine[static_cast<size_t>(position)];
}


bool statusBlank() { return engineGlobals().statusCode.isBlank(); }

// Operand slots of a node that can hold operands while parsing.
int operandSlots(ExpressionKind kind) {
  // A call also has one slot while parsing: its arguments hang there as a chain of kList nodes.
  return kind == kGroup || kind == kNot || kind == kUnaryPlus || kind == kUnaryMinus ? 1 : 2;
}

// A comma or separating blank is a kList node and is placed like any other operator. "A,B,C"
// therefore becomes List(List(A,B),C), leaning to the left.
bool isBinaryOperator(ExpressionKind kind) {
  return kind == kList || kind == kOr || kind == kAnd || (kind >= kEq && kind <= kGe) ||
         kind == kTextVal || (kind >= kAdd && kind <= kDiv);
}

// "-" shares its precedence with "+", "/" with "*".
ExpressionKind precedenceOf(ExpressionKind kind) {
  // With equal rank the later operator takes the earlier one as its left operand: "A-B+C" becomes
  // (A-B)+C. Different ranks would bind one of the two tighter.
  if (kind == kSub) return kAdd;
  if (kind == kDiv) return kMul;
  return kind;
}

bool canStartOperand(char c) {
  return isLetterAscii(c) || isDigitAscii(c) || isHighByte(c) || c == '.' || c == '$' || c == '&' ||
         c == '#' || c == '^' || c == '_' || c == '`' || c == '\'' || c == '"';
}

bool continuesWord(char c) {
  return isLetterAscii(c) || isDigitAscii(c) || isHighByte(c) || c == '#' || c == '$' || c == '&' ||
         c == '.' || c == '^' || c == '_' || c == '`';
}

// A call group remembers that its span is a function name.
constexpr int32_t kNamedCall = 1;

// State of one parse. The nodes belong to the pool, not to the parser, so a failed parse leaves
// them on the pool's chain until the next release.
struct Parser {
  ExprNodePool& pool;
  int last = 0;                 // last non-blank position of the span
  // The node whose last slot is to be filled, or was filled last; new operators climb from here.
  ExprNode* current = nullptr;
  bool operandExpected = true;
  // Open parentheses, counted as tokens are read; blanks separate operands differently inside
  // them.
  int depth = 0;
  ExpressionKind previous = kGroup;  // kind of the previous token

  void placeOperand(ExprNode* node) {
    // A binary node already has its left operand in slot 0, so the new operand goes to slot 1.
    const int slot = operandSlots(current->kind) == 1 ? 0 : 1;
    current->arguments[static_cast<size_t>(slot)] = node;
    node->parent = current;
  }

  ExprNode* newNode(ExpressionKind kind, int start, int end) {
    ExprNode* n = allocExprNode(pool);
    n->kind = kind;
    n->start = static_cast<int16_t>(start);
    n->end = static_cast<int16_t>(end);
    return n;
  }

  // Blank at b: whether it separates operands; b moves to the run's last blank.
  bool blankSeparates(int& b) const {
    while (b < last && lineAt(b + 1) == ' ') ++b;
    const char next = lineAt(b + 1);
    // Inside parentheses a blank separates only after ")" or a quoted text and before an operand.
    // "('x' B)" is a list, while the B of "(A B)" arrives where an operator belongs and fails with
    // "UIDINV".
    if (depth > 0) return (previous == kClose || previous == kText) && canStartOperand(next);
    // After a list separator or a comparison the blank is mere padding, as it is before a
    // comparison or a comma.
    if (previous >= kList && previous <= kGe) return false;
    return !(next == '<' || next == '=' || next == '>' || next == ',');
  }

  // Reads the word from b; returns its last position (0 after an error).
  int scanWord(int b) const {
    // ":" and "/" are part of the word only after a kTextVal operator or when the word itself
    // starts with ":"; elsewhere they end it.
    const bool colonForm = previous == kTextVal || lineAt(b) == ':';
    int p = b;
    while (p <= last) {
      const char c = lineAt(p);
      // The first character is taken whatever it is. Otherwise an unexpected character would give
      // an empty word, b would step back by one and the main loop would read the same column
      // forever.
      if (p == b && c != '[') {
        p += std::max(1, platform::utf8SequenceLength(static_cast<unsigned char>(c)));
      } else if (c == '[') {
        int close = p;
        // A bracketed part is taken whole, so blanks and operators inside "[..]" do not split the
        // word.
        if (!findBracketEnd(p, last, close)) return 0;
        p = close + 1;
      } else if (continuesWord(c) || (colonForm && (c == ':' || c == '/'))) {
        p += std::max(1, platform::utf8SequenceLength(static_cast<unsigned char>(c)));
      } else {
        break;
      }
    }
    // A multi-byte character cut off by the span's end would carry p beyond last.
    return std::min(p - 1, last);
  }

  bool opensQuote(int b) const {
    const char c = lineAt(b);
    if (c == '\'' || c == '"') return true;
    // A backquote in the last column has no room for a closing one and is read as part of a word.
    if (c != '`' || b >= last) return false;
    const char before = lineAt(b - 1);
    return !(isDigitAscii(before) || before == ':');
  }

  // Reads the operand token at b into a new node; b moves to its last position.
  ExprNode* readOperand(int& b) {
    if (opensQuote(b)) {
      // close goes in as the opening quote's column and comes back as the closing one; the node's
      // span includes both quotes.
      int close = b;
      if (!findClosingQuote(last, close)) return nullptr;
      ExprNode* n = newNode(kText, b, close);
      // Marks a text written in backquotes, before b moves off the opening quote.
      n->integer = lineAt(b) == '`' ? 1 : 0;
      b = close;
      return n;
    }
    const int wordEnd = scanWord(b);
    if (wordEnd == 0) return nullptr;
    ExpressionKind kind = kName;
    if (matchesKeywordAt(b, wordEnd, "OR")) kind = kOr;
    else if (matchesKeywordAt(b, wordEnd, "AND")) kind = kAnd;
    else if (matchesKeywordAt(b, wordEnd, "NOT")) kind = kNot;
    // Only a "(" directly after a name makes a call; "NOT(" stays an operator followed by a plain
    // group. The call node spans the name alone, and its "(" is consumed here, so depth must be
    // raised here too.
    if (kind == kName && wordEnd < last && lineAt(wordEnd + 1) == '(') {
      ExprNode* call = newNode(kGroup, b, wordEnd);
      call->integer = kNamedCall;
      b = wordEnd + 1;
      ++depth;
      return call;
    }
    ExprNode* n = newNode(kind, b, wordEnd);
    b = wordEnd;
    return n;
  }

  // Reads the token at b (nullptr for an ignored blank or after an error).
  ExprNode* readToken(int& b) {
    const char c = lineAt(b);
    auto single = [&](ExpressionKind kind) { return newNode(kind, b, b); };
    switch (c) {
      case ' ':
        return blankSeparates(b) ? single(kList) : nullptr;
      case '*': return single(kMul);
      case '+': return single(kAdd);
      case '-': return single(kSub);
      case '=': return single(kEq);
      case ',': return single(kList);
      case '<':
      case '>': {
        const char next = lineAt(b + 1);
        ExpressionKind kind = c == '<' ? kLt : kGt;
        if (c == '<' && next == '>') kind = kNe;
        if (next == '=') kind = c == '<' ? kLe : kGe;
        const int start = b;
        // For "<>", "<=" and ">=" b moves to the second character, since every token leaves b on
        // its last column and the main loop adds one.
        if (kind != kLt && kind != kGt) ++b;
        return newNode(kind, start, b);
      }
      case '(':
        ++depth;
        return single(kGroup);
      case ')':
        // A ")" without an open "(" fails before a node is made.
        if (--depth < 0) {
          failAt(status::UIDOPN, b);
          return nullptr;
        }
        return single(kClose);
      default:
        break;
    }
    // "/" and ":" are operators only after an operand; where an operand is expected they begin a
    // word instead.
    if (c == '/' && !operandExpected) return single(kDiv);
    if (c == ':' && !operandExpected) return single(kTextVal);
    return readOperand(b);
  }

  // An operator typed where an operand belongs changes a separator's kind.
  void retypeSeparator(ExprNode* op) {
    // Only a separator can be turned into another operator, so "A*=B" fails here. In "A OR B" the
    // first blank has already made a kList node, and OR changes that node instead of adding its
    // own.
    if (current->kind != kList) {
      failAt(status::UIDINV, op->end);
      return;
    }
    current->kind = op->kind;
    ExprNode* left = current->arguments[0];
    // In "A OR B AND C" the blank before AND has taken the whole OR as its left operand. The steps
    // below turn And(Or(A,B),_) into Or(A,And(B,_)).
    if (op->kind != kAnd || left == nullptr || left->kind != kOr) return;
    // AND binds tighter than OR: OR keeps its first operand and takes the AND.
    ExprNode* outer = current->parent;
    current->arguments[0] = left->arguments[1];
    if (current->arguments[0]) current->arguments[0]->parent = current;
    left->arguments[1] = current;
    current->parent = left;
    left->parent = outer;
    // The outer node still points at the AND and must now point at the OR. current stays the AND,
    // whose second slot waits for the next operand.
    for (ExprNode*& link : outer->arguments)
      if (link == current) link = left;
  }

  void placeWhereOperandExpected(ExprNode* t) {
    const ExpressionKind k = t->kind;
    if (k == kName || k == kText) {
      placeOperand(t);
      operandExpected = false;
    } else if (k == kGroup || k == kNot || k == kSub || k == kAdd) {
      if (k == kSub) t->kind = kUnaryMinus;
      if (k == kAdd) t->kind = kUnaryPlus;
      placeOperand(t);
      current = t;
    } else if (isBinaryOperator(k)) {
      retypeSeparator(t);
    } else {
      // A ")" arrives here when nothing precedes it in its group, so "F()" is refused.
      failAt(status::UIDINV, t->end);
    }
  }

  void closeGroup(ExprNode* t) {
    ExprNode* group = current;
    while (group && group->kind != kGroup) group = group->parent;
    // The root group stands for the whole span and has no parent; no ")" may close it.
    if (group == nullptr || group->parent == nullptr) {
      failAt(status::UIDOPN, t->start);
      return;
    }
    // One more than the kList nodes down the left side: "F(A,B,C)" counts 3. A list in its own
    // parentheses is a kGroup node and ends the walk, so "F((A,B))" counts 1.
    int count = 1;
    for (const ExprNode* l = group->arguments[0]; l && l->kind == kList; l = l->arguments[0]) ++count;
    group->argumentCount = static_cast<int16_t>(count);
    // The name is resolved only on closing, because the climb above recognises an open call by
    // kGroup. An unknown name leaves kNone and the status set.
    if (group->integer == kNamedCall) {
      ExpressionKind function = kNone;
      (void)lookupFunctionName(group->start, group->end, function);
      group->kind = function;
      group->integer = 0;
    }
    // The closed group is now a finished operand of its parent, and an operator is expected next.
    current = group->parent;
  }

  void placeBinary(ExprNode* op) {
    // Climbing passes operators that bind as tightly or tighter. It stops at an open group only as
    // long as the number of kGroup lies below those of the operators.
    const ExpressionKind k = precedenceOf(op->kind);
    while (current->parent && precedenceOf(current->kind) >= k) current = current->parent;
    const size_t slot = static_cast<size_t>(operandSlots(current->kind) - 1);
    // The operand last filled moves under the new operator as its left side, and the operator
    // takes its place.
    ExprNode* operand = current->arguments[slot];
    op->arguments[0] = operand;
    if (operand) operand->parent = op;
    current->arguments[slot] = op;
    op->parent = current;
    current = op;
    operandExpected = true;
  }

  void placeWhereOperatorExpected(ExprNode* t) {
    if (t->kind == kClose) closeGroup(t);
    else if (isBinaryOperator(t->kind)) placeBinary(t);
    else failAt(status::UIDINV, t->end);
  }

  void checkEnd() {
    // An open parenthesis is reported ahead of a missing operand.
    if (depth > 0) {
      failAt(status::UIDCLO, last);
      return;
    }
    // Nodes above current hold its branch in their last slot, so only current can lack an operand:
    // "A+" leaves slot 1 of the addition empty.
    const bool missing = current->arguments[0] == nullptr ||
                         (operandSlots(current->kind) == 2 && current->arguments[1] == nullptr);
    if (missing) failAt(status::UIDMIS, last);
  }
};

}  // namespace

ExprNodePool::~ExprNodePool() { freeExprNodePool(*this); }

ExprNodePool& exprNodePool() {
  // One pool for all callers: its chain holds the nodes of every parse not yet released, nested
  // ones included.
  static ExprNodePool pool;
  return pool;
}

ExprNode* allocExprNode(ExprNodePool& pool) {
  ExprNode* n = pool.freeList;
  if (n) {
    // The link has to be read before the node is reset, which clears it.
    pool.freeList = n->allocationNext;
    *n = ExprNode{};
  } else {
    n = new ExprNode{};
    // Counts nodes taken from the heap, not nodes in use; reuse from the free list leaves it
    // unchanged.
    ++pool.heapNodes;
  }
  // One link field serves both lists, so a node may be on the chain or on the free list but not on
  // both.
  n->allocationNext = pool.chain;
  pool.chain = n;
  return n;
}

void releaseExprNodes(ExprNodePool& pool) {
  if (pool.chain == nullptr) return;
  // The whole chain is spliced in front of the free list, whichever parse its nodes came from.
  // Trees built from them must not be used afterwards, since the next allocation resets and reuses
  // the nodes.
  ExprNode* tail = pool.chain;
  while (tail->allocationNext) tail = tail->allocationNext;
  tail->allocationNext = pool.freeList;
  pool.freeList = pool.chain;
  pool.chain = nullptr;
}

void freeExprNodePool(ExprNodePool& pool) {
  // Moves nodes still on the chain to the free list, so the loop below deletes those too.
  releaseExprNodes(pool);
  while (pool.freeList) {
    ExprNode* next = pool.freeList->allocationNext;
    delete pool.freeList;
    pool.freeList = next;
  }
  pool.heapNodes = 0;
}

void copyExprNode(const ExprNode& from, ExprNode& to) {
  // The arguments are shared, not cloned, and their parent still names the source node. parent and
  // allocationNext are left alone, as copying the link would tie the target into the wrong list.
  to.arguments = from.arguments;
  to.argumentCount = from.argumentCount;
  to.kind = from.kind;
  to.start = from.start;
  to.end = from.end;
  to.flag = from.flag;
  // Only these two kinds carry a variable; the others carry the number and integer fields.
  if (from.kind == kVariable || from.kind == kTextVariableLeaf) {
    to.variable = from.variable;
  } else {
    to.number = from.number;
    to.integer = from.integer;
  }
}

bool matchesKeywordText(std::string_view word, std::string_view keyword) {
  // Ten is the width of a function table entry; lookupFunctionName passes entries padded to it.
  if (word.empty() || word.size() > 10 || word.size() > keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (keyword[i] == ' ' || upper(word[i]) != upper(keyword[i])) return false;
  // Capitals in the keyword are the part that must be typed. For "ABSolute", "abs" and "absol"
  // match, while "ab" stops before a capital and fails.
  return word.size() == keyword.size() || !isUpperAscii(keyword[word.size()]);
}

bool matchesKeywordAt(int first, int last, std::string_view keyword) {
  // A span outside the line is simply no match; the status is not touched.
  if (first < 1 || last < first || last > engineGlobals().lineLength) return false;
  return matchesKeywordText(commandLineSpan(engineGlobals(), first, last), keyword);
}

bool lookupFunctionName(int start, int end, ExpressionKind& function) {
  function = kNone;
  const char first = lineAt(start);
  const int from = isLetterAscii(first) ? functionLetterStart(first) : kNoFunction;
  if (from != kNoFunction) {
    const auto table = functionKeywords();
    for (int e = from; e <= kLastFunction; ++e) {
      const std::string_view entry(table[static_cast<size_t>(e)].text, 10);
      // The search relies on entries with the same first letter standing together. The first match
      // wins, so their order decides between abbreviations that fit several entries.
      if (upper(entry[0]) != upper(first)) break;
      if (matchesKeywordAt(start, end, entry)) {
        // The function's kind is its position in the table, so table and kind numbers must stay in
        // step.
        function = e;
        return true;
      }
    }
  }
  // Reached for a name that starts with no letter as well as for an unknown one; the column is the
  // name's last.
  failAt(status::UIDFUN, end);
  return false;
}

bool isItemAttributeFunction(ExpressionKind function) {
  static constexpr ExpressionKind kAttributes[] = {
      13,  36,  42,  48,  49,  52,  55,  58,  59,  64,  93,  99,  101, 103, 104, 105, 106,
      107, 108, 109, 110, 150, 155, 160, 167, 168, 179, 194, 195, 210, 217, 218, 220, 230,
      255, 259, 260, 264, 272, 274, 275, 281, 287, 291, 307, 312};
  return std::find(std::begin(kAttributes), std::end(kAttributes), function) != std::end(kAttributes);
}

bool findClosingQuote(int end, int& position) {
  const char quote = lineAt(position);
  for (int p = position + 1; p <= end; ++p) {
    if (lineAt(p) != quote) continue;
    // Two quotes in a row stand for one inside the text: 'it''s' closes at column 7, not 4. On
    // failure position stays on the opening quote.
    if (p < end && lineAt(p + 1) == quote) {
      ++p;
      continue;
    }
    position = p;
    return true;
  }
  failAt(status::UIQMIS, end);
  return false;
}

bool findBracketEnd(int from, int to, int& position) {
  int level = 0;
  for (int p = from; p <= to; ++p) {
    const char c = lineAt(p);
    // Brackets inside single or double quotes do not count. An unclosed quote runs past to and
    // ends in "UITCLO".
    if (c == '\'' || c == '"') {
      int close = p;
      for (++close; close <= to && lineAt(close) != c; ++close) {}
      p = close;
    } else if (c == '[') {
      ++level;
    } else if (c == ']' && --level == 0) {
      // Nested brackets raise the level, so in "A[B[1]]" the search from column 2 answers 7.
      position = p;
      return true;
    }
  }
  failAt(status::UITCLO, to);
  return false;
}

int lastNonBlank(int start, int end) {
  // Only spaces are dropped, not tabs. A span of spaces alone gives start - 1, which callers see
  // as empty.
  int p = end;
  while (p >= start && lineAt(p) == ' ') --p;
  return p;
}

namespace {
void subtreeBounds(const ExprNode& node, int& start, int& end) {
  // A start of 0 means the node has no column and must not pull the lower bound down.
  if (node.start > 0) start = std::min(start, static_cast<int>(node.start));
  end = std::max(end, static_cast<int>(node.end));
  for (const ExprNode* a : node.arguments)
    if (a) subtreeBounds(*a, start, end);
}
}  // namespace

void exprSpanOfSubtree(const ExprNode& node, int& start, int& end) {
  start = node.start > 0 ? node.start : 1;
  end = node.end;
  subtreeBounds(node, start, end);
  // A call node spans only its name, and ")" tokens are not kept in the tree. For "ABS(A)" the
  // nodes cover columns 1 to 5 with one "(" open, and the loop below extends the end to 6.
  int balance = 0;
  for (int p = start; p <= end; ++p) balance += lineAt(p) == '(' ? 1 : lineAt(p) == ')' ? -1 : 0;
  const int length = engineGlobals().lineLength;
  while (balance > 0 && end < length) {
    ++end;
    balance += lineAt(end) == '(' ? 1 : lineAt(end) == ')' ? -1 : 0;
  }
  // Surplus closing parentheses widen the span to the left in the same way.
  while (balance < 0 && start > 1) {
    --start;
    balance += lineAt(start) == '(' ? 1 : lineAt(start) == ')' ? -1 : 0;
  }
}

bool parseExprTree(ExprNodePool& pool, int start, int end, ExprNode*& root) {
  EngineGlobals& g = engineGlobals();
  // Cleared first so that the end of the function can tell whether a failure has set its own
  // column.
  g.errorColumn = kNoErrorColumn;
  root = nullptr;
  end = std::min(end, static_cast<int>(g.lineLength));
  int first = std::max(start, 1);
  while (first <= end && lineAt(first) == ' ') ++first;
  if (first > end) {
    failAt(status::UIDMIS, start);
    return false;
  }
  Parser p{pool};
  p.last = lastNonBlank(first, end);
  // An implicit group around the whole span gives the first operand a parent and stops every
  // climb. It is not counted in depth. root is set from here on, so after a failure it holds an
  // unfinished tree.
  root = p.newNode(kGroup, first, p.last);
  root->argumentCount = 1;
  p.current = root;
  int b = first;
  // The status must be blank on entry, or no token is read and the answer is false. An error in
  // any step ends the loop the same way.
  for (; b <= p.last && statusBlank(); ++b) {
    ExprNode* token = p.readToken(b);
    if (token == nullptr) continue;
    // Taken before placement, which may turn a "-" into a unary minus; blankSeparates and scanWord
    // judge by the token as it was read.
    const ExpressionKind raw = token->kind;
    if (p.operandExpected) p.placeWhereOperandExpected(token);
    else p.placeWhereOperatorExpected(token);
    p.previous = raw;
  }
  if (statusBlank()) p.checkEnd();
  if (statusBlank()) return true;
  // After the last token b is one past the span, so the column is held to its last character.
  if (g.errorColumn == kNoErrorColumn) g.errorColumn = static_cast<int16_t>(std::min(b, p.last));
  return false;
}

}  // namespace engine
