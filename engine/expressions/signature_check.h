#pragma once
// Checking of parsed expressions against the kind the caller expects and the
// signatures of the built-in functions. checkExprNode walks the tree from the
// root, checks argument counts and kinds, classifies the leaves (numbers,
// variables, #-values, names, file names, section paths) and rewrites the
// tree where the language allows a short form: a list becomes a coordinate, a
// text concatenation or an item reference; a number where a text is wanted is
// converted by TEXTVAL1; keyword arguments and missing optional arguments
// become number constants. The first failure stops the walk with a status
// code and an error column in the global block.
//
// New nodes come from the state's pool and join its current parse chain, so
// they are released with the tree.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/expressions/expression_tree.h"

namespace engine {

// What the checker reads and writes besides the tree and the status. While
// the compiler records references, the checker also notes spans in the global
// block's reference recording (engine/expressions/reference_notes.h).
struct ExprCheckState {
  ExprNodePool* pool = nullptr;
  // While on, every number literal leaves its value, truncated, in lastInteger.
  uint8_t lastIntegerSwitch = 0;
  int32_t lastInteger = 0;
  // ":" characters of the command line replaced by a backquote because the
  // settings separate whole units from sixteenths with ":".
  int32_t colonReplacements = 0;
  // User #-names registered during one parse: upper case, blank-padded; a
  // name's value is 200 plus its position (from 1).
  std::vector<std::array<char, 10>> userNames;
};

// Checks the node (and its subtree) as the expected kind.
void checkExprNode(ExprCheckState& state, ExprNode& node, ExpressionKind expected);
// Parses positions start..end and checks the tree as the expected kind.
[[nodiscard]] bool parseCheckedExpression(ExprCheckState& state, int start, int end,
                                          ExpressionKind expected, ExprNode*& root);

// Sets the status for an expression of the wrong kind: 350 "UIDNUM", 281
// "UIDTEX", 348 "UIDLOG", 349 "UIDCOO", 354 "UIDREF", any other "UIDINV".
void reportKindError(ExpressionKind kind);
// Classifies a name leaf (341) as the expected kind.
void classifyExprLeaf(ExprCheckState& state, ExprNode& leaf, ExpressionKind expected);
// Makes the node a one-argument call of `kind` whose argument is a copy of
// the node's old content.
void wrapExprNode(ExprCheckState& state, ExprNode& node, ExpressionKind kind);
// Makes the node an item reference: an empty name child at the node's start
// and a copy of the node as the item number.
void makeItemReference(ExprCheckState& state, ExprNode& node);
// Moves the 2..5 arguments of a call from its list chain into its links.
void flattenArguments(ExprNode& call);

// The 208 special values of the "#name" form, position 1 first.
std::span<const std::string_view> specialValueNames();
// Position (from 1) of the special value that accepts the word, else 0.
int lookupSpecialValue(std::string_view word);

// An intersection selector: LASt, EXTend, LEFt (side 4), RIGht (side 5) or a
// digit 1..9 (index digit + 5).
struct IntersectionSelector {
  uint8_t last = 0;
  uint8_t extend = 0;
  uint8_t side = 0;
  uint8_t index = 0;
};
// Reads one selector argument: "UIDINV" for a non-name, "UIKNAM" for another
// word, the error column at the argument's start.
[[nodiscard]] bool readIntersectionSelector(const ExprNode& argument, IntersectionSelector& selector);
// The constant a selector stands for: the side if set, else the index if set,
// else extend * 2 + last.
int selectorValue(const IntersectionSelector& selector);

// The code of a "#...$" text at positions start..end: a display subject
// (its number), a text attribute (0, its code in attributeCode), a "DCAn.m"
// form ((n + 8) + 256 * (m + 8), attribute code 148), or else a user #-name
// (200 plus its position). "UIDINV" or "UIDVAL" at end.
[[nodiscard]] bool readSpecialCode(ExprCheckState& state, int start, int end, int32_t& code,
                                   int32_t& attributeCode);
// Registers the text after the "#" at hashPosition up to end as a user #-name
// (2 to 10 characters, else "UIDINV" at end) and gives 200 plus its position.
[[nodiscard]] bool registerUserName(ExprCheckState& state, int hashPosition, int end, int32_t& value);

}  // namespace engine
