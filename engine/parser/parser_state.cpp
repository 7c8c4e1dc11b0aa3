// Command-line services of the parser record.
#include "engine/parser/parser_state.h"

#include <algorithm>

#include "engine/base/engine_status.h"

namespace engine {

void setCommandLine(std::string_view text) {
  ParserState& g = parserState();
  const size_t n = std::min(text.size(), static_cast<size_t>(kCommandLineSize));
  std::copy_n(text.data(), n, g.commandLine.data() + 1);
  g.lineLength = static_cast<int16_t>(n);
}

std::string_view commandLineSpan(const ParserState& g, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kCommandLineSize);
  if (last < first) return {};
  return std::string_view(g.commandLine.data() + first, static_cast<size_t>(last - first + 1));
}

int16_t setCommandLineText(std::string_view text) {
  ParserState& g = parserState();
  g.savedCommandLine = g.commandLine;
  g.savedLineLength = g.lineLength;
  setCommandLine(text);
  return g.lineLength;
}

void restoreCommandLineText() {
  ParserState& g = parserState();
  g.commandLine = g.savedCommandLine;
  g.lineLength = g.savedLineLength;
}

bool failAtColumn(platform::StatusCode code, int position) {
  engineStatus().statusCode.set(code);
  parserState().errorColumn = static_cast<int16_t>(position);
  return false;
}

char commandLineCharAt(int position) {
  const ParserState& g = parserState();
  return position >= 1 && position <= g.lineLength ? g.commandLine[static_cast<size_t>(position)] : ' ';
}

}  // namespace engine
