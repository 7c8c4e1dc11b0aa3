/*
 * Turns a status code, a list of call levels or a command line into text for the output line. The
 * writers send their text through the TextOutput they are given, while appendUndefinedVariableName
 * works on the caller's own buffer. For "UIVUND", writeMessage reaches getMessageTextForVariable,
 * which overwrites the command line in g, so whatever still needs that line must use it first.
 */
#include "engine/session/message_output.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/session/messages.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// "ZZSTOP" and the other stop codes begin with "Z".
const char* innermostLead(const platform::StatusWord& code) {
  if (code.text[0] == ' ') return "          In";
  if (code.text[0] == 'Z') return "  Stopped in";
  return "    Error in";
}

// The name of the level that was called by name: the nearest level at or
// below i whose call type is below the inner ones.
std::string_view procedureName(std::span<const CallTraceLevel> levels, size_t i) {
  // The test compares k before lowering it, so the body sees i down to 0 and the unsigned index
  // never runs below zero. An inner level gets the name of the level that encloses it, or an empty
  // name when no level qualifies.
  for (size_t k = i + 1; k-- > 0;) {
    if (levels[k].callType < kFirstInnerCallType) return levels[k].name;
  }
  return {};
}

void writeTraceLine(TextOutput& out, std::span<const CallTraceLevel> levels, size_t i, const char* lead) {
  const CallTraceLevel& level = levels[i];
  writeText(out, lead);
  writeText(out, " line ");
  writeNumber(out, level.lineNumber, 2, 0);
  if (level.fileKind == kTextCommandFile) {
    writeText(out, " in file ");
  } else {
    writeChar(out, ' ');
    writeStdString(out, procedureName(levels, i));
    writeText(out, " file ");
  }
  writeStdString(out, level.fileName);
  writeNewLineAndEcho(out);
}

}  // namespace

bool appendUndefinedVariableName(const EngineGlobals& g, std::span<char> text) {
  if (!(g.statusCode == status::UIVUND) || text.empty()) return true;
  constexpr int kNameBuffer = 132;
  std::array<char, kNameBuffer + 1> name{};
  int16_t last = 0;
  unpackNamePart(g.lastFailingPart, 1, last, name.data(), kNameBuffer);
  const size_t nameLength = static_cast<size_t>(std::clamp<int>(last, 0, kNameBuffer));
  // One byte stays reserved for the terminator. A 10-byte buffer holding 5 characters has room for
  // 4, so a blank and "ABCDE" are cut to a blank and "ABC", and the result is false.
  const size_t length = strnlen(text.data(), text.size() - 1);
  std::string tail = " " + std::string(name.data(), nameLength);
  const size_t room = text.size() - 1 - length;
  const bool fits = tail.size() <= room;
  tail.resize(std::min(tail.size(), room));
  std::memcpy(text.data() + length, tail.data(), tail.size());
  text[length + tail.size()] = 0;
  return fits;
}

void writeMessage(EngineGlobals& g, TextOutput& out, const platform::StatusWord& code) {
  writeChar(out, static_cast<char>(kBellCode));
  std::string text;
  getMessageTextForVariable(g, code, text);
  writeStdString(out, text);
  writeNewLineAndEcho(out);
}

void writeCallTrace(TextOutput& out, const TextScreen& screen, const platform::StatusWord& code,
                    std::span<const CallTraceLevel> levels) {
  writeNewLine(out);
  if (levels.size() < 2) return;
  const int deepest = static_cast<int>(levels.size()) - 1;
  const int rows = screen.rows;
  // With 24 rows, up to 22 levels are all shown; with deepest at 30 the lowest is 30 - 20 = 10,
  // which gives 21 lines.
  const int lowest = deepest < rows - 1 ? 1 : deepest - std::max(rows - 4, 2);
  for (int i = deepest; i >= std::max(lowest, 1); --i) {
    writeTraceLine(out, levels, static_cast<size_t>(i), i == deepest ? innermostLead(code) : " Called from");
  }
}

void showErrorPosition(TextOutput& out, const ParserState& g, int32_t screenWidth, int16_t column) {
  const int n = std::clamp<int>(g.lineLength, 0, kCommandLineSize);
  const int w = screenWidth;
  int first = 1;
  while (first < n && g.commandLine[static_cast<size_t>(first)] == ' ') ++first;
  const int m = std::min<int>(column, n);
  // Trailing blanks are dropped, but not past the column, so the caret still has a character cell
  // above it.
  int e = n;
  while (e > m && e > 0 && g.commandLine[static_cast<size_t>(e)] == ' ') --e;
  int s = std::min(m, first);
  // Centres the window on the column, then pulls it back so it does not run past the text. For
  // width 80, text 1 to 200 and column 100, s becomes 60 and e 138; for column 190, s is 122 and e
  // 200.
  if (e - s >= w - 2) {
    if (s + w / 2 < m) s = m - w / 2;
    if (e - w + 2 < s) s = e - w + 2;
    e = s + w - 2;
  }
  for (int p = std::max(s, 1); p <= std::min(e, n); ++p) writeChar(out, g.commandLine[static_cast<size_t>(p)]);
  writeNewLine(out);
  if (column > n) return;
  for (int i = 0; i < m - s; ++i) writeChar(out, ' ');
  writeLine(out, "^");
}

}  // namespace engine
