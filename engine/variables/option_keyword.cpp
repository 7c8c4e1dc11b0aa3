#include "engine/variables/option_keyword.h"

#include "engine/interpreter/engine_globals.h"
#include "engine/parser/keywords.h"

namespace engine {

bool isOptionKeyword(int first, int last) {
  const EngineGlobals& g = engineGlobals();
  const int length = last - first + 1;
  if (length < 2 || length > 9) return false;
  for (char c : commandLineSpan(g, first, last)) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return isOptionWordAt(g, first, last);
}

}  // namespace engine
