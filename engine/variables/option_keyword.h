#pragma once
// Whether a span of the command line spells an option keyword, which may not
// be used as a variable name in an assignment.

namespace engine {

struct ParserState;

// True when positions first..last of the parser record's command line hold
// two to nine letters that an option keyword accepts by the abbreviation rule.
bool isOptionKeyword(const ParserState& parser, int first, int last);

}  // namespace engine
