#include "engine/parser/statement.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/parser/keywords.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr char kBlank = ' ';
constexpr int16_t kCommentPosition = 4095;

void readProgramStatement(ProgramStatementReader reader, ParserState& g, uint8_t channel,
                          platform::StatusWord& st) {
  if (reader == nullptr) {
    st.set(status::UFROPN);
    return;
  }
  reader(g, channel, st);
}

// Program lines that are not valid UTF-8 were written in the system's ANSI code
// page; they are converted before they are split. A converted line that no
// longer fits the buffer keeps its whole characters that do and fails with
// "UITBUF".
void convertAnsiLine(std::span<char> line, int16_t& length, platform::StatusWord& st) {
  const int n = std::clamp<int>(length, 0, static_cast<int>(line.size()));
  if (platform::isValidUtf8Chars(line.data(), n)) return;
  const std::string utf8 = platform::codePageCharsToUtf8(line.data(), n, platform::kCodePageAnsi);
  size_t keep = utf8.size();
  if (keep > line.size()) {
    keep = line.size();
    while (keep > 0 && platform::isUtf8Continuation(static_cast<unsigned char>(utf8[keep]))) --keep;
    st.set(status::UITBUF);
  }
  std::memcpy(line.data(), utf8.data(), keep);
  length = static_cast<int16_t>(keep);
}

bool pardoned(std::string_view word) {
  if (word.find('[') != std::string_view::npos) return true;
  return word.size() >= 4 && (word.substr(0, 3) == "MAC" || word.substr(0, 3) == "mac");
}

}  // namespace

void scanCommandWord(ParserState& g) {
  const auto& line = g.commandLine;
  const int length = std::clamp<int>(g.lineLength, 0, kCommandLineSize);
  g.lineLength = static_cast<int16_t>(length);

  int start = 1;
  while (start <= length && line[start] == kBlank) ++start;
  // A multi-byte character cut off by the end of the statement ends the word
  // at the statement's end.
  int end = start;
  while (end <= length && line[end] != kBlank) {
    end = std::min(end + platform::utf8SequenceLength(static_cast<unsigned char>(line[end])), length + 1);
  }
  g.wordStart = static_cast<int16_t>(start);
  g.wordEnd = static_cast<int16_t>(end);
  g.wordLength = static_cast<int16_t>(end - start);
  g.argumentStart = 0;
  g.parsePosition = static_cast<int16_t>(length + 1);
  if (g.wordLength <= 0) return;

  int last = length;
  while (line[last] == kBlank) --last;  // stops at the word at the latest
  g.lineLength = static_cast<int16_t>(last);
  g.parsePosition = static_cast<int16_t>(last + 1);
  if (last < end) return;

  int arg = end;
  while (line[arg] == kBlank) ++arg;
  g.argumentStart = static_cast<int16_t>(arg);
  g.parsePosition = static_cast<int16_t>(arg);
}

void lookupCommandWord(ParserState& g, platform::StatusWord& st) {
  if (g.wordLength <= 0 || g.wordStart < 1 || g.wordStart + g.wordLength > kCommandLineSize + 1) {
    g.commandCode = kNoCommand;
    return;
  }
  const std::string_view typed(&g.commandLine[g.wordStart], g.wordLength);
  g.commandCode = kNoCommand;
  if (g.wordLength >= 2 && g.wordLength <= 9) {
    char padded[10];
    std::memset(padded, kBlank, sizeof padded);
    for (int i = 0; i < g.wordLength; ++i) {
      const char c = typed[i];
      padded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view word(padded, g.wordLength);
    const CommandCode verb = lookupCommandVerb(word);
    if (verb != kNoCommand) {
      g.commandCode = verb;
      return;
    }
    if (isDrawingStarterOption(lookupOptionWord(std::string_view(padded, sizeof padded)))) {
      g.commandCode = kImpliedDrawCommand;
      g.parsePosition = g.wordStart;
      return;
    }
  }
  st.set(status::UICNAM);
  if (pardoned(typed)) st.text[0] = kBlank;
}

void takeNextStatement(ParserState& g, std::span<char> line, int16_t& length, platform::StatusWord& st) {
  convertAnsiLine(line, length, st);
  const int n = std::clamp<int>(length, 0, static_cast<int>(line.size()));
  int pos = std::max<int>(g.rawPosition, 0) + 1;
  g.statementStart = static_cast<int16_t>(pos);
  bool comment = false;
  char quote = 0;
  for (; pos <= n; ++pos) {
    const char c = line[pos - 1];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == ';') {
      break;
    } else if (c == '!') {
      if (pos == g.statementStart || line[pos - 2] != '[') {
        comment = true;
        break;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    }
  }
  const int count = std::clamp(pos - g.statementStart, 0, kCommandLineSize);
  if (count > 0) std::memcpy(&g.commandLine[1], &line[g.statementStart - 1], count);
  g.lineLength = static_cast<int16_t>(count);
  g.rawPosition = comment ? kCommentPosition : static_cast<int16_t>(pos);
}

void readNextStatement(ParserState& g, uint8_t channel, platform::StatusWord& st,
                       ProgramStatementReader reader) {
  g.wordLength = 0;
  if (channel == 0) {
    takeNextStatement(g, std::span<char>(g.rawLine.data(), kCommandLineSize), g.rawLength, st);
  } else {
    readProgramStatement(reader, g, channel, st);
  }
  while (st.isBlank()) {
    scanCommandWord(g);
    if (g.wordLength == 0 && channel != 0) {
      readProgramStatement(reader, g, channel, st);
      continue;
    }
    lookupCommandWord(g, st);
    return;
  }
}

}  // namespace engine
