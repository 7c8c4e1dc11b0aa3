#pragma once
// Expression entry points and small forms of the compiler: parses that keep
// their nodes for the caller, a text checked for a kind without code, the
// keypad's range line, the comma check, list elements with their recorded
// item numbers, and variables read word by word.
//
// Spans are 1-based columns of the command-line buffer; everything reports
// through the status word and error column.
#include "engine/expressions/expression_code.h"

namespace engine {

// As parseExpressionOfKind, but the nodes of the parse stay out of the free
// list: `root` is the checked tree. The caller releases them
// (releaseExprNodes) when it is done with the tree.
[[nodiscard]] bool parseExpressionKeepNodes(IcodeCompiler& c, int start, int end, ExpressionKind kind,
                                            ExprNode*& root);
// Makes the text the command line and parses and checks it for the kind;
// nothing is written. The nodes stay with the caller as above.
[[nodiscard]] bool compileTextAsKind(IcodeCompiler& c, std::string_view text, ExpressionKind kind, ExprNode*& root);
// "UIDSUR" at the column after a comma between the two columns.
[[nodiscard]] bool checkNoComma(int start, int end);
// The keypad's line: a logical expression, or a range "low..high" of two
// numbers where an empty low end is 0 (code 9) and an empty high end is open
// (code 12).
[[nodiscard]] bool compileRangeText(IcodeCompiler& c);
// One element of an item list with the list's kind; while item references
// are recorded, an element's item number is noted in hundredths.
[[nodiscard]] bool compileTackArgument(IcodeCompiler& c, int start, int end, ExpressionKind kind);
// The next word from the parse position as a variable reference (a computed
// name followed by code 59); `count` goes up by one. False with "UIDMIS" when
// no word is left.
[[nodiscard]] bool compileNextVariableWord(IcodeCompiler& c, int& count);
// The next word as a reference, and the word after it when there is one.
[[nodiscard]] bool compileOneOrTwoVariables(IcodeCompiler& c);

}  // namespace engine
