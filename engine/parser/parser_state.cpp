// Command-line services of the parser record.
#include "engine/parser/parser_state.h"

#include <algorithm>

#include "platform/status_codes.h"

namespace engine {

void setCommandLine(std::string_view text) {
  setCommandLine(parserState(), text);
}

void setCommandLine(ParserState& g, std::string_view text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(kCommandLineSize));
  std::copy_n(text.data(), n, g.commandLine.data() + 1);
  g.lineLength = static_cast<int16_t>(n);
}

bool setRawLine(ParserState& g, std::string_view text, platform::StatusWord& st) {
  if (text.size() > static_cast<size_t>(kCommandLineSize)) return failAtColumn(g, st, status::UITBUF, 0);
  std::copy_n(text.data(), text.size(), g.rawLine.data());
  g.rawLine[text.size()] = '\0';
  g.rawLength = static_cast<int16_t>(text.size());
  g.rawPosition = 0;
  return true;
}

std::string_view commandLineSpan(const ParserState& g, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kCommandLineSize);
  if (last < first) return {};
  return std::string_view(g.commandLine.data() + first, static_cast<size_t>(last - first + 1));
}

int16_t setCommandLineText(std::string_view text) {
  return setCommandLineText(parserState(), text);
}

void restoreCommandLineText() {
  restoreCommandLineText(parserState());
}

int16_t setCommandLineText(ParserState& g, std::string_view text) {
  g.savedCommandLine = g.commandLine;
  g.savedLineLength = g.lineLength;
  setCommandLine(g, text);
  return g.lineLength;
}

void restoreCommandLineText(ParserState& g) {
  g.commandLine = g.savedCommandLine;
  g.lineLength = g.savedLineLength;
}

bool failAtColumn(ParserState& g, platform::StatusWord& st, platform::StatusCode code, int position) {
  st.set(code);
  g.errorColumn = static_cast<int16_t>(position);
  return false;
}

char commandLineCharAt(int position) {
  const ParserState& g = parserState();
  return position >= 1 && position <= g.lineLength ? g.commandLine[static_cast<size_t>(position)] : ' ';
}

}  // namespace engine
