#pragma once
// Rewriting of command-language texts for the built-ins and the user
// interface: cancelling the offsets that edited coordinate expressions pick
// up, and reducing an expression to the item references it mentions.
#include <string>
#include <string_view>

namespace engine {

// Every blank-separated word of more than six characters of the form
// X+(Y-X), where X is an XORD(...) or YORD(...) call (either case) up to the
// parenthesis closing its first "(", is replaced by Y; the rest of the text
// closes up behind it. Words whose X or Y part has 255 characters or more
// stay as they are.
void simplifyCoordinateOffsets(std::string& text);

// Reduces the expression text (upper-cased) to the item references it names,
// separated by single blanks, into `out`: calls of functions that take an
// item reference keep their parenthesised arguments, INTERsect and INTOFFSET
// their first two, ANCHORREF, DIVide, HANDLEPT and RADIAL their first; other
// calls lose their parentheses and are searched inside; words that cannot
// begin a reference go, and a number range M..N keeps its first number.
// Answers the code of the first built-in function called, 316 when none.
int extractItemReferences(std::string_view text, std::string& out);

}  // namespace engine
