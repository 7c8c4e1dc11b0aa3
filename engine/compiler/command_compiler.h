#pragma once
// The command-line compiler: once the command word of the line in the
// command-line buffer has been looked up (commandCode and parsePosition set),
// parseCommandArguments turns the rest of the line into I-code: for each value
// the code that computes it, then the code of its option, and last the code of
// the command. compileCommandText does the same for a text handed in and gives
// the bytes back without leaving them in the program's pages.
//
// The line is scanned once in stretches: a stretch is the value of the
// current option (at first the leading argument) and ends where an option
// keyword that the command accepts begins (by its option groups) or at the
// end of the line. The compiler state (icode_writer.h) is process-wide and
// used under the engine lock only.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/command_params/option_groups.h"
#include "engine/expressions/option_values.h"

namespace engine {

// The options met while one command is compiled.
struct OptionOccurrences {
  bool leadingCompiled = false;
  OptionGroupSet groups;             // the groups the command accepts now
  std::array<int32_t, 20> seen{};    // options met so far (the first 20)
  int16_t count = 0;
};

// Compiles one option occurrence (the leading argument is option 295): the
// value, code 61 after a non-empty leading argument that a keyword follows, a
// retry with the following same-word options when the value fails, and
// "UIKDUP" for an option given twice (COOrd may repeat). `option` comes back
// as the option whose code was written.
[[nodiscard]] bool compileOptionOccurrence(IcodeCompiler& c, int& option, int next, int valueStart, int valueEnd,
                                           int keywordStart, int keywordEnd, OptionOccurrences& occurrences);

// Told of every option value compileOptionOccurrence compiled (the option
// whose code was written and the value's positions in the command line).
// Null by default; the unit conversion sets it while it records the length
// arguments of a command text.
using OptionValueObserver = void (*)(int option, int valueStart, int valueEnd);
OptionValueObserver& optionValueObserver();

// Compiles the arguments of the line for the current command; the result is
// the status word (and error column).
void parseCommandArguments(IcodeCompiler& c);

// A line compiled before in the compiler's plain state is taken from the
// store of compiled lines (compiled_lines.h) with what its compilation left.

// The kind of compileCommandText that compiles a whole command line.
inline constexpr ExpressionKind kCommandLineKind = 316;
// The shortest output of compileCommandText; the rest is zero-filled.
inline constexpr int kMinimumCompiledBytes = 80;

// Compiles the text (a command line for kind 316, else an expression of the
// kind) and gives back its bytes, closed by the end code 1 and zero-filled to
// 80 bytes. A text longer than the line buffer is refused with "UITBUF", one
// holding "[" outside quotes with "UITUSE"; code longer than one page is
// refused with "EXPLNG". The program's pages are left as they were.
[[nodiscard]] bool compileCommandText(IcodeCompiler& c, std::string_view text, std::vector<uint8_t>& out,
                                      ExpressionKind kind);

// The statement in the command-line buffer compiled as compileCommandText
// does, except that a line holding "[" is compiled as a computed line.
[[nodiscard]] bool compileStatementBytes(IcodeCompiler& c, std::vector<uint8_t>& out);

// The line in the buffer compiled as compileCommandText does, for the kind;
// with `computedAllowed` a line holding "[" outside quotes is compiled as a
// computed text, and `computed` tells that this happened.
[[nodiscard]] bool compileLineBytes(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed,
                                    std::vector<uint8_t>& out, bool& computed);
// The same two without a copy: the code, or null on failure, valid until the
// next compilation.
const std::vector<uint8_t>* compileLineCode(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed,
                                            bool& computed);
const std::vector<uint8_t>* compileTextCode(IcodeCompiler& c, std::string_view text, ExpressionKind kind);

// Compiles the line in the buffer as a command (kind 316) or an expression of
// the kind. With `computedAllowed`, a line holding "[" outside quotes is
// compiled as a computed text closed by code 5 (command), 4 (logical) or 3
// and 46 (other kinds), for the machine to compile when it runs; `computed`
// tells that this happened.
[[nodiscard]] bool compileLineOfKind(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed, bool& computed);

}  // namespace engine
