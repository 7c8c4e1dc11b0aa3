#pragma once
// Texts written as command-language literals: the one quoting helper of the
// engine. Every command text the engine builds from a name, a path or a
// user's text, and every text it shows in literal form, goes through it, so
// the text reads back as exactly the characters it was made from.
//
// Printable runs (blank to tilde, and whole valid UTF-8 characters) are
// written in double quotes; a run that holds a double quote and no single
// quote is written in single quotes, a run with both doubles its double
// quotes. Every other byte is written as "#", then the capital letters of its
// text-attribute keyword and "$" (a cursor address also with its column and
// row joined by "."), or else its number and "$". Pieces after the first are
// preceded by a blank. An empty text is written as two double quotes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string formatTextLiteral(std::string_view text);

// The same written into out[length..]; length grows by what was written.
// When the literal does not fit, nothing is written and the answer is false.
[[nodiscard]] bool formatTextLiteral(std::string_view text, std::span<char> out, int16_t& length);

// Whether a section path can stand unquoted in an item reference of command
// text ("(path,number)", "END(path:BORDER,k)"): no control byte, no
// parenthesis, comma or quote that would end the reference early. A path
// that is not is refused by the code that builds the command.
bool isSafeReferencePath(std::string_view path);

}  // namespace engine
