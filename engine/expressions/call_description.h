#pragma once
// What the built-in function evaluator needs to know of one node of a
// checked expression tree: the operation it runs, the source text it was
// written as, and its arguments in order.
#include <string>
#include <vector>

#include "engine/expressions/expression_tree.h"

namespace engine {

// Codes for nodes that are no function call.
inline constexpr int kDescribedTextLiteral = 20000;  // a quoted text or a #-code text
inline constexpr int kDescribedString = 20001;       // a call of STRing
inline constexpr int kDescribedNumber = 20002;       // a number literal or constant
inline constexpr int kDescribedVariable = 20003;
inline constexpr int kDescribedTextVariable = 20004;

// Describes the node: code is the function's I-code operation (20001 for
// STRing), one of the codes above, or else the node's kind less 345; text is
// the source text of its subtree; arguments are its argument nodes in order
// (from the list chain for the functions that keep their arguments there).
// A ":" format node is first rewritten in place into a NUMTEXT call of value,
// format kind (0 "D", 1 "F", 2 "Q", 3 other), width and a final-"." flag,
// whose new constants come from the pool. Answers the argument count.
int describeCallNode(ExprNodePool& pool, ExprNode& node, int& code, std::string& text,
                     std::vector<ExprNode*>& arguments);

}  // namespace engine
