// TEXTIREF: splits an item reference text "(path,number)" into its path,
// which replaces the text on the text stack, and its number, pushed on the
// number stack.
#include "engine/builtins/builtin_families.h"

#include <string>
#include <string_view>

#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/parser/parser_state.h"
#include "engine/session/number_parse.h"
#include "platform/status_codes.h"

namespace engine {

void splitReferenceText(EngineGlobals& g) {
  if (g.parsed.textCount <= 0) return (void)g.statusCode.set(status::UIDMIS);
  const std::string whole = copyTopText(g);
  if (!g.statusCode.isBlank()) return;
  g.lineLength = 0;
  std::string_view rest = whole;
  // Outer parentheses, however deep; an unmatched one is reported but
  // stripped all the same.
  bool unclosed = false;
  while (!rest.empty() && rest.front() == '(') {
    if (rest.size() < 2 || rest.back() != ')') unclosed = true;
    rest = rest.size() < 2 ? std::string_view() : rest.substr(1, rest.size() - 2);
  }
  if (unclosed) return (void)g.statusCode.set(status::UIDCLO);
  if (rest.empty()) return (void)g.statusCode.set(status::UIDMIS);
  if (rest.back() == ')') return (void)g.statusCode.set(status::UIDOPN);
  const size_t comma = rest.rfind(',');
  const std::string path(comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma));
  const std::string numberText(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
  setCommandLine(numberText);
  float value = 0.0f;
  parseNumberText(1, static_cast<int>(numberText.size()), value);
  if (!g.statusCode.isBlank()) return;
  std::string popped;
  if (!popTextC(g, false, popped)) return (void)g.statusCode.set(status::UIDMIS);
  if (!pushBuiltinText(g, path.data(), static_cast<int>(path.size()))) return;
  (void)pushNumber(g, value);
}

}  // namespace engine
