#pragma once
// Telling the user which parameter was rejected, and writing texts back as
// command-language literals.
//
// describeFailedParam rebuilds, in the command-line buffer (from length 0),
// the text by which the user could have written one parameter of the command
// being run: the option keyword's abbreviation and its values in command
// form, or the values of the leading argument (option 295) in the form of the
// current command. The error report shows it after the status message. The
// buffer is bounded: a text that does not fit is left out, or cut, with
// "UITBUF".
//
// quoteCommandText is the one way engine command text is built from names,
// paths, references and any other outside text: whatever the text holds, the
// result reads back as that text and cannot end a statement, start a comment
// or open a computed part.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"

namespace engine {

// Rebuilds the text of one parameter in commandLine[1..lineLength]. Numbers
// are written in the default number format for a unit factor of 1 when the
// factor is below 10, else in the default format for other factors.
void describeFailedParam(EngineGlobals& g, int option, float unitFactor);

// The text as a command-language literal:
//   - an empty text is "";
//   - each run of printable characters (blank to tilde, and whole valid UTF-8
//     characters) is quoted: in single quotes when it holds a double quote but
//     no single quote, else in double quotes with every double quote doubled;
//   - every other byte is a special code between "#" and "$": the letters of
//     its text attribute (DCA followed by its row and column as n.m), else its
//     decimal code;
//   - pieces after the first are separated by one blank.
std::string quoteCommandText(std::string_view text);
// The same written into out[length..]; length grows by what was written. When
// the result does not fit, nothing is written and the answer is false.
[[nodiscard]] bool quoteTextForCommand(std::string_view text, std::span<char> out, int16_t& length);
// Whether a piece of command syntax (an item-list reference, an expression,
// the rest of a statement) may be put into command text as it stands: it is
// not empty and holds no quote, ";" or control code, which would open a
// literal or end the statement. Text that is not syntax is quoted instead.
[[nodiscard]] bool isSpliceableCommandText(std::string_view text);

// Every letter and digit of a keyword (up to its padding), upper-cased.
std::string keywordLetters(const KeywordSlot& keyword);
// The abbreviation written for an option keyword: its upper-case letters and
// digits, and a lower-case fourth letter when it ends the word ("AXIS", "BOT").
std::string optionAbbreviation(const KeywordSlot& keyword);

}  // namespace engine
