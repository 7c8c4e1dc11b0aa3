/*
 * Rejects a span by its length and by non-letters first, so that the parser's option word match
 * sees two to nine ASCII letters.
 */
#include "engine/variables/option_keyword.h"

#include "engine/parser/keywords.h"
#include "engine/parser/parser_state.h"

namespace engine {

bool isOptionKeyword(const ParserState& g, int first, int last) {
  const int length = last - first + 1;
  if (length < 2 || length > 9) return false;
  for (char c : commandLineSpan(g, first, last)) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return isOptionWordAt(g, first, last);
}

}  // namespace engine
