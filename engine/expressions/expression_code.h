#pragma once
// I-code of expressions and of the literal and name forms of argument values.
//
// Order of use: parseExpressionOfKind parses a span of the command-line
// buffer into a tree (expression_tree.h), checks it for the kind the caller
// expects (signature_check.h) and writes its code post-order: the arguments
// first, then the node's own code. The literal writers (integers, texts,
// names), the computed "[..]" texts and the variable references are shared
// with the argument forms (argument_forms.h).
//
// Everything reports through the engine's status word and error column and
// stops at the first failure. Compiling never runs anything: a computed text
// that would run a command at run time is written as a literal.
#include <cstdint>
#include <string_view>

#include "engine/expressions/icode_writer.h"

namespace engine {

// Parse, check as `kind` and write the code of columns start..end. The nodes
// of this parse go back to the free list afterwards (not those of an outer
// parse still being written).
[[nodiscard]] bool parseExpressionOfKind(IcodeCompiler& c, int start, int end, ExpressionKind kind);
// Writes the code of a checked tree, arguments first.
bool emitExprTree(IcodeCompiler& c, const ExprNode& node);
// Writes the code of one node.
bool emitExprNode(IcodeCompiler& c, const ExprNode& node);

// n = 0, 1, 2 as codes 9, 10, 11; up to 255 as code 132 and a byte; larger as
// code 144 and 16 bits.
bool emitSmallInteger(IcodeCompiler& c, int32_t n);
// One text field: 169, or 170 when translatable and dictionary mode is on.
bool emitTextLiteral(IcodeCompiler& c, std::string_view text, bool translatable);
// The text in fields of at most 255 bytes (169 first, 168 for the rest), a
// field shortened so that it never ends inside a UTF-8 character.
bool emitTextChunks(IcodeCompiler& c, std::string_view text);
// One field (169) with the bytes of columns start..end as they stand.
bool emitRawLiteral(IcodeCompiler& c, int start, int end);
// A span holding "[" is a computed text; end 0 writes code 14; else one field,
// upper-cased in the buffer first when `upcase`.
bool emitNameLiteral(IcodeCompiler& c, int start, int end, bool upcase);
// As emitNameLiteral, and a quoted span is written without its outer quotes and
// with doubled quotes once; 256 bytes or more: "UIFLNG" at start + 255.
bool emitQuotedLiteral(IcodeCompiler& c, int start, int end, bool upcase);

// A text with "[..]" parts: plain pieces, array subscripts (code 35) and
// bracket contents compiled as texts (code 46), joined by code 16.
bool compileBracketedText(IcodeCompiler& c, int start, int end);
// The content of the bracket at open..close.
bool compileBracketContent(IcodeCompiler& c, int open, int close);
// A "." at bracket depth 0 before the last character.
bool hasDotOutsideBrackets(int start, int end);

// Reads columns start..end as a variable name. A name with "[..]" parts that
// is otherwise well formed is computed: the status is cleared and `name.kind`
// tells its type from the last character ("$" text, "." group).
[[nodiscard]] bool readVariableRef(int start, int end, bool& computed, VariableName& name);
// A variable by its name for a code 155..159, 177 or 179; the program's
// local and added tables give the short forms.
bool emitVariableRef(IcodeCompiler& c, int code, const VariableName& name, int start);
// The name after the code: one 32-bit part, or the long form.
bool emitVariableName(IcodeCompiler& c, int code, const VariableName& name);
// Collects the use of a variable while the collector is active.
void noteVariableUse(IcodeCompiler& c, const VariableName& name, int position);

// A number format: width, decimals and a letter, as one integer (constant
// parts) or as the code that builds it at run time. Spans are columns; a span
// with start 0 is absent.
struct FormatSpec {
  int widthStart = 0, widthEnd = 0;  // a bracketed width expression
  int width = 0;
  int decimalsStart = 0, decimalsEnd = 0;
  int decimals = 3;
  char letter = 'D';
};
// The code of the format letter: D 0, F 4096, Q 8192, "." 12288, backquote
// 16384, f 20480, q 24576, else 28672.
int formatLetterCode(char letter);
// Reads a format written at start..end ("12:3", "8.", "10//" ...).
[[nodiscard]] bool readFormatSpec(int start, int end, bool widthOnly, FormatSpec& spec);
bool compileFormatValue(IcodeCompiler& c, const FormatSpec& spec);
bool compileFormatSpec(IcodeCompiler& c, int start, int end);

}  // namespace engine
