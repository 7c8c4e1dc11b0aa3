#pragma once
// Expression trees of the command language: the node record, the one space of
// node kinds and expected kinds, the node pool, and the parser that turns one
// span of the command-line buffer into a tree by operator precedence.
//
// Order of use: parseExprTree builds the tree (every node comes from the pool
// and is pushed on the pool's current parse chain), checkExprNode
// (signature_check.h) checks and rewrites it, the I-code writer walks it, and
// releaseExprNodes hands the whole chain back to the free list. Nodes are
// owned by the pool: a tree never frees its nodes, and freeExprNodePool frees
// them at engine shutdown.
//
// The parser reads the command-line buffer of the global block at 1-based
// positions and reports through its status word and error column.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/session/engine_globals.h"
#include "engine/variables/variable_name.h"

namespace engine {

// Kinds of nodes and of expected values. 0..315 are built-in function
// numbers (their place in the function keyword table); 316..318 reuse the
// table's blank slots; 319..339 are the operator entries of the same table.
using ExpressionKind = int32_t;
namespace expr {
inline constexpr ExpressionKind kNone = 316;      // no function (result kind of non-functions)
inline constexpr ExpressionKind kGroup = 317;     // "(" group, or a call before its name is resolved
inline constexpr ExpressionKind kList = 318;      // "," or a separating blank
inline constexpr ExpressionKind kTconcat = 319;
inline constexpr ExpressionKind kOr = 320;
inline constexpr ExpressionKind kAnd = 321;
inline constexpr ExpressionKind kNot = 322;
inline constexpr ExpressionKind kEq = 323;
inline constexpr ExpressionKind kNe = 324;
inline constexpr ExpressionKind kLt = 325;
inline constexpr ExpressionKind kLe = 326;
inline constexpr ExpressionKind kGt = 327;
inline constexpr ExpressionKind kGe = 328;
inline constexpr ExpressionKind kTextVal1 = 329;  // number or logical value as text
inline constexpr ExpressionKind kTextVal = 330;   // ":" while parsing; a formatted number
inline constexpr ExpressionKind kTextWid = 331;   // a text in a field width
inline constexpr ExpressionKind kAdd = 332;
inline constexpr ExpressionKind kSub = 333;
inline constexpr ExpressionKind kMul = 334;
inline constexpr ExpressionKind kDiv = 335;
inline constexpr ExpressionKind kUnaryPlus = 336;
inline constexpr ExpressionKind kUnaryMinus = 337;
inline constexpr ExpressionKind kTextIref = 338;  // an item named by a text at run time
inline constexpr ExpressionKind kConcatInt = 339;
inline constexpr ExpressionKind kClose = 340;
inline constexpr ExpressionKind kName = 341;
inline constexpr ExpressionKind kNumberLiteral = 342;
inline constexpr ExpressionKind kVariable = 343;
inline constexpr ExpressionKind kHashValue = 344;
inline constexpr ExpressionKind kText = 345;
inline constexpr ExpressionKind kTextVariableLeaf = 346;
inline constexpr ExpressionKind kHashCodeText = 347;
inline constexpr ExpressionKind kLogical = 348;
inline constexpr ExpressionKind kCoordinate = 349;
inline constexpr ExpressionKind kNumber = 350;
inline constexpr ExpressionKind kByteInteger = 351;
inline constexpr ExpressionKind kInteger = 352;
inline constexpr ExpressionKind kItemNumber = 353;
inline constexpr ExpressionKind kItemReference = 354;
inline constexpr ExpressionKind kFileName = 355;
inline constexpr ExpressionKind kSectionName = 356;
inline constexpr ExpressionKind kSectionPath = 357;
inline constexpr ExpressionKind kConstructionLine = 358;
// Function numbers named by the checker.
inline constexpr ExpressionKind kCoordFunction = 63;  // COOrd
inline constexpr ExpressionKind kPackFunction = 212;  // PACk
inline constexpr ExpressionKind kLastFunction = 315;  // YORD, the last entry a name can reach
}  // namespace expr

inline constexpr int kExprArgumentLinks = 5;

// One node of a parsed expression. Nodes are linked by pointers that stay
// valid until the pool's chain is released.
struct ExprNode {
  ExpressionKind kind = 0;
  int16_t argumentCount = 0;  // for a call, the arguments the parser found
  // A call whose arguments have not been moved yet keeps its argument, or the
  // left-deep chain of list nodes, in the first link.
  std::array<ExprNode*, kExprArgumentLinks> arguments{};
  ExprNode* parent = nullptr;
  ExprNode* allocationNext = nullptr;  // the parse chain, or the free list
  int16_t start = 0;                   // 1-based, inclusive, in the command-line buffer
  int16_t end = 0;
  uint8_t flag = 0;  // a name holding "[", or a format node of ":"
  // The value: a constant, a #-value or #-code, a text literal's quote flag
  // (1 for backquotes), a format node's word (1 TEXTWID, 0 TEXTVAL), or a
  // variable's name.
  float number = 0.0f;
  int32_t integer = 0;
  VariableName variable;
};

// The pool of nodes: a free list, and the chain of every node handed out for
// the current parse (nodes the checker adds included).
struct ExprNodePool {
  ExprNode* freeList = nullptr;
  ExprNode* chain = nullptr;
  int32_t heapNodes = 0;  // nodes taken from the heap so far

  ExprNodePool() = default;
  ExprNodePool(const ExprNodePool&) = delete;
  ExprNodePool& operator=(const ExprNodePool&) = delete;
  ~ExprNodePool();
};

// The engine's one pool.
ExprNodePool& exprNodePool();

// Takes the first free node or a new one from the heap, clears it and pushes
// it on the current parse chain.
ExprNode* allocExprNode(ExprNodePool& pool);
// Appends the whole current chain to the free list and empties the chain.
void releaseExprNodes(ExprNodePool& pool);
// Frees every node of the pool, the current chain's included (engine shutdown).
void freeExprNodePool(ExprNodePool& pool);

// Copies the argument links, count, kind, start, end and flag; the whole
// variable name for variable leaves (343, 346), else the first value word.
void copyExprNode(const ExprNode& from, ExprNode& to);

// Builds the tree of positions start..end of the command-line buffer. The root
// is a group node (317) with one operand. Errors: "UIDMIS" blank span or
// missing operand, "UIDOPN" ")" without "(", "UIDCLO" "(" not closed,
// "UIDFUN" unknown function name, "UIDINV" an operand where an operator
// belongs or an operator after an operator, "UIQMIS" unmatched quote. The
// tree built so far stays on the chain; the caller releases it.
[[nodiscard]] bool parseExprTree(ExprNodePool& pool, int start, int end, ExprNode*& root);

// The function number of the name at positions start..end by the abbreviation
// rule; kNone with "UIDFUN" (error column = end) when no function has it.
[[nodiscard]] bool lookupFunctionName(int start, int end, ExpressionKind& function);

// True for the functions that read one attribute of one item (AT ... WSCALE).
bool isItemAttributeFunction(ExpressionKind function);

// Whether the command-line word at first..last matches the blank-padded
// keyword by the abbreviation rule: every upper-case letter of the keyword is
// given, and what is given agrees with it (either case). Words of 1 to 10
// characters; no effect on the status.
bool matchesKeywordAt(int first, int last, std::string_view keyword);
// The same on a text.
bool matchesKeywordText(std::string_view word, std::string_view keyword);

// Scanners of the command-line buffer.
// Moves position (on the opening quote) to the closing quote; two quotes in a
// row stand for one. "UIQMIS" at `end` when none is found.
[[nodiscard]] bool findClosingQuote(int end, int& position);
// The matching closing bracket of the "[" at `from`, skipping quoted texts and
// nested brackets; "UITCLO" at `to` when missing.
[[nodiscard]] bool findBracketEnd(int from, int to, int& position);
// Last non-blank position of start..end, or start - 1 when all are blank.
int lastNonBlank(int start, int end);
// Smallest start and largest end of the subtree, widened until the parentheses
// inside the span balance.
void exprSpanOfSubtree(const ExprNode& node, int& start, int& end);

}  // namespace engine
