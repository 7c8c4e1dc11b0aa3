#pragma once
// Checks of single words of the statement in the command line: the error-code
// patterns a TRY statement lists, the section name a system command is given,
// and the one whole-number argument of a statement such as a label. Each
// reports through the status word it is given and, where a position
// matters, the parser's error column.
#include <cstdint>
#include <span>

#include "engine/parser/parser_state.h"
#include "platform/status_word.h"

namespace engine {

// A six-character error-code pattern, upper-cased in place. "?" stays (it
// matches any character); a character that is neither a letter nor a digit
// leaves "UIEINV" and the rest is still upper-cased.
void checkErrorCodePattern(std::span<char, 6> code, platform::StatusWord& status);

// The section name at commandLine[first..last]: one part of upper-case
// letters and digits (at most ten), optionally after a run of "^", or with
// allowCompound several parts joined by ":" (a part may carry ".VN", whose
// letters count toward the ten). Leaves "UISCOM", "UISNAM" or "USNLNG" with the error
// column at the offending character; answers whether the name passed.
[[nodiscard]] bool checkSectionName(ParserState& g, bool allowCompound, int first, int last,
                                    platform::StatusWord& status);

// The statement's single whole-number argument (argumentStart..lineLength):
// "UIDMIS" without one, "UIDSUR" when it holds a blank, "UIDINV" when it is
// not a whole number, "UIDVAL" above 32767. out is written only on success.
[[nodiscard]] bool readIntegerArgument(const ParserState& g, int16_t& out, platform::StatusWord& status);

}  // namespace engine
