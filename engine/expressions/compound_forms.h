#pragma once
// Value forms that split one argument value into several expressions or read
// it word by word: pairs and triples, coordinate lists, references or points,
// colours, THRough parts, file arguments, name=value pairs, WITh arguments,
// assignments, declared and typed variables, mixed lists, command-name lists,
// and the leading-argument forms of DICtionary, JOUrnal, UNIts and ITEm.
//
// Values are spans of 1-based columns of the command-line buffer; the parts
// of a value are cut at the separator marks of the compiler state
// (markSeparators), so quotes and brackets are never scanned twice. Every
// form writes I-code through the writer of icode_writer.h, reports through the
// status word and error column, and stops at the first failure.
#include <cstdint>

#include "engine/expressions/argument_forms.h"

namespace engine {

// Two expressions of the kind: the first part and the rest ("UIDMIS" when the
// value has one part only). The triple is the first part, then a pair.
[[nodiscard]] bool compileSplitPair(IcodeCompiler& c, int start, int end, ExpressionKind kind);
[[nodiscard]] bool compileSplitTriple(IcodeCompiler& c, int start, int end, ExpressionKind kind);

// Coordinates separated by marks; a part that fails is tried again together
// with the part after it ("x y" written with a blank). With required > 0,
// fewer parts give "UIDMIS" and more "UIDSUR" at the value end.
[[nodiscard]] bool compileCoordinateList(IcodeCompiler& c, int start, int end, int required, int& count);

// The first part as an item reference or else a coordinate, and the second
// part (if any) likewise. Selector: 1 when the first is a coordinate, plus 2
// when a second part exists, plus 2 more when it is a coordinate.
[[nodiscard]] bool compileReferenceOrPoints(IcodeCompiler& c, int start, int end, int& selector);

// Four integers and an optional text (CMYK colours).
[[nodiscard]] bool compileColourValues(IcodeCompiler& c, int start, int end);

// THRough: an integer head, then two or three parts each a reference or a
// coordinate, then an integer whose digits give 1 for a reference and 2 for a
// coordinate, in order. The references form takes an integer head and three
// item references.
[[nodiscard]] bool compileThroughParts(IcodeCompiler& c, int start, int end);
[[nodiscard]] bool compileThroughReferences(IcodeCompiler& c, int start, int end);

// A file argument: a value holding "(" is a text expression; otherwise a bare
// or quoted file name (a comma inside a bare name: "UIDSUR" at the comma).
[[nodiscard]] bool compileFileArgument(IcodeCompiler& c, int start, int end);

// name=value words (WITh of the tool commands): the variable as a reference,
// then the value as a text or number after the variable's type.
[[nodiscard]] bool compileNameValuePairs(IcodeCompiler& c, int start, int end);
// WITh of the other commands: each part a variable reference when it reads as
// a variable name, else a number, else a text.
[[nodiscard]] bool compileVariableArguments(IcodeCompiler& c, int start, int end);

// SET, DSET, ISET, SETI, SETM: "target = value", an optional FILe before the
// target. `command` tells SETI and SETM apart (their conversion codes).
[[nodiscard]] bool compileAssignment(IcodeCompiler& c, int start, int end, CommandCode command);

// DEFine, PARameter, MVARiable, OLDVAR, OVERLAYRD, RECORD: variable names
// separated by marks, each written as a reference.
[[nodiscard]] bool compileDeclaredVariables(IcodeCompiler& c, int start, int end, CommandCode command);

// Variables of one type (0 number, 1 text, 2 group), at most `maximum`.
[[nodiscard]] bool compileTypedVariables(IcodeCompiler& c, int start, int end, int maximum, int type);

// Parts between marks, each compiled by the kind: 316 a name literal as
// written, 343 a variable (DV) or upper-cased name, 355 a file argument, other
// kinds an expression.
[[nodiscard]] bool compileMixedList(IcodeCompiler& c, int start, int end, ExpressionKind kind, CommandCode command);

// TRACe and JOUrnal: ALL, IL, EXCept or command words, from the parse position.
[[nodiscard]] bool compileCommandNameList(IcodeCompiler& c, int start, int end);

// DSETCoord and SETCoord: two target variables, then a coordinate whose two
// values are stored into them (the second target first).
[[nodiscard]] bool compileCoordinateStore(IcodeCompiler& c, int start, int end, bool dset);

// Leading arguments read word by word.
[[nodiscard]] bool compileDictionaryWords(IcodeCompiler& c, int start, int end);
[[nodiscard]] bool compileJournalWords(IcodeCompiler& c, int start, int end);
[[nodiscard]] bool compileUnitsWord(IcodeCompiler& c, int start, int end);
[[nodiscard]] bool compileItemLeading(IcodeCompiler& c, int start, int end);

// Moves the writer to an absolute position (page times 1024 plus offset):
// going back on the page clears the code after it. In memory the position
// must lie on a page held. When the code goes to a file, another page is
// fetched back through the writer's page source (the current page is handed
// to the sink first, so nothing written is lost) and cleared from the offset
// on; without a page source "UICSYS" and nothing moves.
[[nodiscard]] bool seekIcodePosition(IcodeCompiler& c, int32_t position);

}  // namespace engine
