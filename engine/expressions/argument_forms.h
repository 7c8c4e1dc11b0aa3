#pragma once
// Argument forms that are not plain expressions, compiled straight into
// I-code: value and item lists with ranges, section ranges, search targets,
// keyword values (keypad keys, OPTion settings, path segments, display modes,
// input devices, axis values), user #-names, name words, variable lists and
// formatted variables.
//
// Values are spans of 1-based columns of the command-line buffer, split into
// parts at the separator marks of the compiler state (markSeparators). Forms
// that read words go on from the parse position of the parser state. Every
// form reports through the status word and error column and stops at the
// first failure.
#include <cstdint>

#include "engine/expressions/expression_code.h"

namespace engine {

// Next part of start..end (in-out `position`) between separator marks, blanks
// and trailing commas trimmed; false when nothing is left.
bool nextValuePart(const IcodeCompiler& c, int& position, int end, int& partStart, int& partEnd);

// Each non-blank part as an expression of the kind; "UIDMIS" when empty.
[[nodiscard]] bool compileValueList(IcodeCompiler& c, int start, int end, ExpressionKind kind, int& count);

// A list of values and ranges ("1..5", "7..", "..3"): elements cut at marks,
// blanks and commas; each ".." joins two elements.
struct ListElement {
  int start = 0, end = 0;
  int connection = 1;  // 1 none, 2 open upper end, 3 open lower end before the next, 4..6 ranges
  int kind = 1;        // after fixRangeList: 1 single, 3 open lower end, 4 range start
};
[[nodiscard]] bool splitListElements(int start, int end, std::vector<ListElement>& elements);
[[nodiscard]] bool fixRangeList(std::vector<ListElement>& elements);
[[nodiscard]] bool compileItemList(IcodeCompiler& c, int start, int end, ExpressionKind kind);

// A list given as a section path followed by item numbers and ranges
// (":L1 1 2..5 7.."): parsed as a tree, the path checked; for each further
// element its item number, or the ends of its range (9 before a missing
// lower end, 12 after a missing upper end), code 13 after a single number,
// then the section path again as an upper-cased name literal. While item
// references are recorded each end is noted in hundredths (30000 for an open
// end). "UIDMIS" when no item number follows the path.
[[nodiscard]] bool compileTackList(IcodeCompiler& c, int start, int end);

// Two section names joined by "..", each after an optional parent path.
[[nodiscard]] bool compileRangeSelection(IcodeCompiler& c, int start, int end);
// SEArch targets from the parse position to the line's end.
[[nodiscard]] bool compileSearchTargets(IcodeCompiler& c);

// Keyword values.
[[nodiscard]] bool compileKeypadKey(IcodeCompiler& c, int start, int end);
[[nodiscard]] bool compilePathSegments(IcodeCompiler& c, int start, int end);
[[nodiscard]] bool compileOptionSetting(IcodeCompiler& c);
[[nodiscard]] bool compileDisplayMode(IcodeCompiler& c);
[[nodiscard]] bool readInputDevice(int& device);
// "X 10" or "Y 10": the option becomes its X or Y variant (the next entry for
// Y) and the number its value; any other value is a coordinate.
[[nodiscard]] bool compileAxisValue(IcodeCompiler& c, int start, int end, int option, int& chosen);

// The user #-names registered during the parse: for each, its index, the name
// as a text and the codes 833 and 834.
bool emitRegisteredNames(IcodeCompiler& c);
// NAME=rest of line: the word upper-cased as a text, then the rest as written.
[[nodiscard]] bool compileNameWord(IcodeCompiler& c);

// Variables separated by blanks or commas, each with an optional "(default)".
[[nodiscard]] bool readNextVariable(IcodeCompiler& c, int end, int& position, int& nameStart, int& nameEnd,
                                    bool& computed, VariableName& name);
[[nodiscard]] bool compileVariableList(IcodeCompiler& c, int start, int end);
// VARIABLE:width[:decimals] with an optional final "/" or backquote.
[[nodiscard]] bool compileFormattedVariable(IcodeCompiler& c, int start, int end);

}  // namespace engine
