// The statement reader of command-text files and its index of the lines read.
#include "engine/interpreter/statement_index.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/files/program_reader.h"
#include "engine/interpreter/statement_input.h"
#include "engine/parser/statement.h"
#include "platform/strings.h"

namespace engine {

// One statement of a joined line, as the reader splits the line from its
// start: where it stands, what it copies into the command line, and the word
// positions and command code that scanning and looking it up give.
struct IndexedStatement {
  int16_t start = 0;  // statementStart
  int16_t after = 0;  // the reader's place after it
  int16_t count = 0;  // characters copied into the command line
  int16_t lineLength = 0;
  int16_t wordStart = 0;
  int16_t wordEnd = 0;
  int16_t wordLength = 0;  // 0: an empty statement, read on past
  int16_t argumentStart = 0;
  int16_t parsePosition = 0;
  CommandCode commandCode = kNoCommand;
  bool statusSet = false;  // the lookup left a status (a command word not known)
  platform::StatusWord status;
  TranslationSlot translation;
};

// A joined line (a line and the continuation lines after it) taken at a
// physical line.
struct IndexedLine {
  bool clean = false;  // read without a failure, valid UTF-8, not empty
  bool plain = false;  // clean; commands only, each known, at least one
  int32_t next = 0;    // the lines taken once it is read
  std::string text;
  std::vector<IndexedStatement> statements;
  // The first line from here, in reading order, that is not plain (the line
  // count: the end of the program), and the last plain line before it.
  int32_t skipTo = -1;
  int32_t lastPlain = -1;
};

struct StatementIndex {
  // By physical line: its entry, null until read. The entries stay where they
  // were made (a deque moves none as it grows).
  std::vector<IndexedLine*> entryOf;
  std::deque<IndexedLine> entries;
};

namespace {

// The parser record the index splits lines with, apart from the engine's.
ParserState& scratchParser() {
  static const std::unique_ptr<ParserState> parser = std::make_unique<ParserState>();
  return *parser;
}

bool holdsIndex(const ProgramText& t) {
  return t.index != nullptr && t.indexedLines == t.lines.data() && t.indexedLineCount == t.lines.size();
}

StatementIndex& indexOf(ProgramText& t) {
  if (!holdsIndex(t)) {
    t.index = std::make_shared<StatementIndex>();
    t.index->entryOf.assign(t.lines.size(), nullptr);
    t.indexedLines = t.lines.data();
    t.indexedLineCount = t.lines.size();
    t.indexedLine = -1;
  }
  return *t.index;
}

// The first line at or after `line` that is not empty, as takeProgramLine
// looks for it.
int32_t firstFilledLine(const std::vector<std::string>& lines, int32_t line) {
  const auto count = static_cast<int32_t>(lines.size());
  while (line < count && lines[static_cast<size_t>(line)].empty()) ++line;
  return line;
}

// Splits the line as the reader does, noting each statement; false when a
// statement does not read as the line stands.
bool splitStatements(IndexedLine& entry) {
  ParserState& p = scratchParser();
  platform::StatusWord& status = engineStatus().statusCode;
  const platform::StatusWord saved = status;
  const auto size = static_cast<int>(entry.text.size());
  std::vector<char> buffer;
  bool clean = true;
  p.rawPosition = 0;
  while (clean && p.rawPosition < size) {
    buffer.assign(entry.text.begin(), entry.text.end());
    auto length = static_cast<int16_t>(size);
    status.clear();
    takeNextStatement(p, std::span<char>(buffer.data(), buffer.size()), length, status);
    if (!status.isBlank() || length != size) {
      clean = false;
      break;
    }
    IndexedStatement s;
    s.start = p.statementStart;
    s.after = p.rawPosition;
    s.count = p.lineLength;
    scanCommandWord(p);
    if (p.wordLength > 0) {
      lookupCommandWord(p, status);
      s.commandCode = p.commandCode;
      s.statusSet = !(status == platform::StatusWord());
      s.status = status;
    }
    s.lineLength = p.lineLength;
    s.wordStart = p.wordStart;
    s.wordEnd = p.wordEnd;
    s.wordLength = p.wordLength;
    s.argumentStart = p.argumentStart;
    s.parsePosition = p.parsePosition;
    entry.statements.push_back(std::move(s));
  }
  status = saved;
  return clean;
}

bool isPlainCommand(const IndexedStatement& s) { return !s.statusSet && !isBlockStatement(s.commandCode); }

// Reads the joined line at a filled physical line into the index.
IndexedLine& indexedLine(StatementIndex& index, const std::vector<std::string>& lines, int32_t line) {
  IndexedLine*& place = index.entryOf[static_cast<size_t>(line)];
  if (place != nullptr) return *place;
  IndexedLine& entry = index.entries.emplace_back();
  place = &entry;
  int32_t read = line;
  int32_t first = 0;
  platform::StatusWord status;
  if (!takeProgramLine(lines, read, entry.text, first, status) || !status.isBlank() || entry.text.empty() ||
      !platform::isValidUtf8Chars(entry.text.data(), entry.text.size())) {
    return entry;
  }
  entry.next = read;
  entry.clean = splitStatements(entry);
  if (!entry.clean) return entry;
  bool commands = false;
  bool plain = true;
  for (const IndexedStatement& s : entry.statements) {
    if (s.wordLength == 0) continue;
    commands = true;
    plain = plain && isPlainCommand(s);
  }
  entry.plain = commands && plain;
  return entry;
}

bool atLineEnd(const ProgramText& t) {
  return t.rawPosition >= static_cast<int>(t.current.size()) || t.linesRead == 0;
}

// Where reading statement `n` of the line leaves the reader; `takesLine`
// when the reader took the line for it.
void placeReader(ProgramText& t, int32_t line, const IndexedLine& entry, size_t n, bool takesLine) {
  const IndexedStatement& s = entry.statements[n];
  if (takesLine) {
    t.linesRead = entry.next;
    if (t.current != entry.text) t.current = entry.text;
    t.currentLine = line + 1;
  }
  t.indexedLine = line;
  t.rawPosition = s.after;
  t.statementStart = s.start;
}

// What reading statement `n` of the line leaves in the parser record.
void applyStatementRecord(EngineGlobals& g, int32_t line, const IndexedLine& entry, size_t n) {
  const IndexedStatement& s = entry.statements[n];
  g.interpreter.calls.errorLine = static_cast<int16_t>(line + 1);
  if (s.count > 0) std::memcpy(&g.commandLine[1], entry.text.data() + s.start - 1, static_cast<size_t>(s.count));
  g.errorColumn = s.start;
  g.lineLength = s.lineLength;
  g.wordStart = s.wordStart;
  g.wordEnd = s.wordEnd;
  g.wordLength = s.wordLength;
  g.argumentStart = s.argumentStart;
  g.parsePosition = s.parsePosition;
  if (s.wordLength <= 0) return;
  g.commandCode = s.commandCode;
  if (s.statusSet) g.statusCode = s.status;
}

// What reading statement `n` of the line left, in the reader and the record.
void applyStatement(EngineGlobals& g, ProgramText& t, int32_t line, const IndexedLine& entry, size_t n,
                    bool takesLine) {
  placeReader(t, line, entry, n, takesLine);
  applyStatementRecord(g, line, entry, n);
}

// Reads the next statement from the index; false when the index does not
// lead there (the caller reads it itself).
bool readIndexed(EngineGlobals& g, ProgramText& t) {
  if (!holdsIndex(t) && !t.lines.empty()) (void)indexOf(t);
  if (!holdsIndex(t)) return false;
  StatementIndex& index = *t.index;
  if (atLineEnd(t)) {
    const int32_t line = firstFilledLine(t.lines, t.linesRead);
    if (line >= static_cast<int32_t>(t.lines.size())) return false;
    const IndexedLine& entry = indexedLine(index, t.lines, line);
    if (!entry.clean) return false;
    applyStatement(g, t, line, entry, 0, true);
    return true;
  }
  if (t.indexedLine < 0) return false;
  const IndexedLine& entry = indexedLine(index, t.lines, t.indexedLine);
  if (!entry.clean || entry.text.size() != t.current.size()) return false;
  int16_t before = 0;
  for (size_t n = 0; n < entry.statements.size(); ++n) {
    if (before == t.rawPosition) {
      applyStatement(g, t, t.indexedLine, entry, n, false);
      return true;
    }
    before = entry.statements[n].after;
  }
  return false;
}

// The first line from `line` on that is not plain, and the last plain line
// on the way there (-1 when `line` itself is not plain); every plain line
// passed keeps the answer.
int32_t skipTarget(StatementIndex& index, const std::vector<std::string>& lines, int32_t line, int32_t& last) {
  const auto count = static_cast<int32_t>(lines.size());
  std::vector<int32_t> passed;
  int32_t at = line;
  last = -1;
  while (at < count) {
    IndexedLine& entry = indexedLine(index, lines, at);
    if (entry.skipTo >= 0) {
      last = entry.lastPlain;
      at = entry.skipTo;
      break;
    }
    if (!entry.plain) break;
    passed.push_back(at);
    last = at;
    at = firstFilledLine(lines, entry.next);
  }
  for (int32_t p : passed) {
    IndexedLine& entry = *index.entryOf[static_cast<size_t>(p)];
    entry.skipTo = at;
    entry.lastPlain = last;
  }
  return at;
}

// The first statement that is not empty from statement n of the line on,
// going on to the lines after it.
StatementPlace settledPlace(ProgramText& t, int32_t line, size_t n) {
  StatementIndex& index = *t.index;
  while (line < static_cast<int32_t>(t.lines.size())) {
    const IndexedLine& entry = indexedLine(index, t.lines, line);
    if (!entry.clean) return {};
    for (; n < entry.statements.size(); ++n) {
      if (entry.statements[n].wordLength > 0) return {line, static_cast<int16_t>(n)};
    }
    line = firstFilledLine(t.lines, entry.next);
    n = 0;
  }
  return {};
}

const IndexedStatement* statementOf(const ProgramText& t, StatementPlace p) {
  if (!holdsIndex(t) || p.line < 0 || static_cast<size_t>(p.line) >= t.index->entryOf.size()) return nullptr;
  const IndexedLine* entry = t.index->entryOf[static_cast<size_t>(p.line)];
  if (entry == nullptr || !entry->clean || static_cast<size_t>(p.statement) >= entry->statements.size()) return nullptr;
  return &entry->statements[static_cast<size_t>(p.statement)];
}

}  // namespace

StatementPlace readerPlace(const ProgramText& t) {
  if (t.indexedLine < 0 || !holdsIndex(t)) return {};
  const IndexedLine* entry = t.index->entryOf[static_cast<size_t>(t.indexedLine)];
  if (entry == nullptr || !entry->clean || entry->text.size() != t.current.size()) return {};
  for (size_t n = 0; n < entry->statements.size(); ++n) {
    const IndexedStatement& s = entry->statements[n];
    if (s.after == t.rawPosition && s.start == t.statementStart) return {t.indexedLine, static_cast<int16_t>(n)};
  }
  return {};
}

StatementPlace nextReaderPlace(ProgramText& t) {
  if (!holdsIndex(t) && !t.lines.empty()) (void)indexOf(t);
  if (!holdsIndex(t)) return {};
  if (atLineEnd(t)) return settledPlace(t, firstFilledLine(t.lines, t.linesRead), 0);
  if (t.indexedLine < 0) return {};
  const IndexedLine& entry = indexedLine(*t.index, t.lines, t.indexedLine);
  if (!entry.clean || entry.text.size() != t.current.size()) return {};
  int16_t before = 0;
  for (size_t n = 0; n < entry.statements.size(); ++n) {
    if (before == t.rawPosition) return settledPlace(t, t.indexedLine, n);
    before = entry.statements[n].after;
  }
  return {};
}

StatementPlace placeAfter(ProgramText& t, StatementPlace p) {
  if (statementOf(t, p) == nullptr) return {};
  return settledPlace(t, p.line, static_cast<size_t>(p.statement) + 1);
}

StatementPlace firstPlace(ProgramText& t) {
  if (!holdsIndex(t) && !t.lines.empty()) (void)indexOf(t);
  if (!holdsIndex(t)) return {};
  return settledPlace(t, firstFilledLine(t.lines, 0), 0);
}

bool statementWord(ProgramText& t, StatementPlace p, CommandCode& code, std::string_view& argument) {
  const IndexedStatement* s = statementOf(t, p);
  if (s == nullptr || s->statusSet || s->wordLength <= 0 || s->lineLength > s->count) return false;
  const std::string& text = t.index->entryOf[static_cast<size_t>(p.line)]->text;
  code = s->commandCode;
  argument = {};
  if (s->argumentStart > 0 && s->argumentStart <= s->lineLength) {
    argument = std::string_view(text).substr(static_cast<size_t>(s->start - 1 + s->argumentStart - 1),
                                             static_cast<size_t>(s->lineLength - s->argumentStart + 1));
  }
  return true;
}

TranslationSlot* translationSlot(ProgramText& t, StatementPlace p) {
  const IndexedStatement* s = statementOf(t, p);
  return s != nullptr ? const_cast<TranslationSlot*>(&s->translation) : nullptr;
}

void takeStatementAt(EngineGlobals& g, ProgramText& t, StatementPlace p) {
  if (statementOf(t, p) == nullptr) return;
  applyStatement(g, t, p.line, *t.index->entryOf[static_cast<size_t>(p.line)], static_cast<size_t>(p.statement), true);
}

void placeReaderAt(ProgramText& t, StatementPlace p) {
  if (statementOf(t, p) == nullptr) return;
  placeReader(t, p.line, *t.index->entryOf[static_cast<size_t>(p.line)], static_cast<size_t>(p.statement), true);
}

void takeStatementRecordAt(EngineGlobals& g, const ProgramText& t, StatementPlace p) {
  if (statementOf(t, p) == nullptr) return;
  applyStatementRecord(g, p.line, *t.index->entryOf[static_cast<size_t>(p.line)], static_cast<size_t>(p.statement));
}

void takeTextStatement(EngineGlobals& g, ParserState& p, ProgramText& t) {
  t.indexedLine = -1;
  while (t.rawPosition >= static_cast<int>(t.current.size()) || t.linesRead == 0) {
    // Lines are read by the rules of program files: continuations joined,
    // control bytes reported, empty lines skipped.
    t.rawPosition = 0;
    if (!takeProgramLine(t.lines, t.linesRead, t.current, t.currentLine, g.statusCode) || !g.statusCode.isBlank()) {
      p.lineLength = 0;
      return;
    }
  }
  g.interpreter.calls.errorLine = static_cast<int16_t>(t.currentLine > 0 ? t.currentLine : t.linesRead);
  const int16_t savedPosition = p.rawPosition;
  const int16_t savedStart = p.statementStart;
  std::vector<char> line(t.current.begin(), t.current.end());
  line.resize(std::max<size_t>(line.size(), 1));
  auto length = static_cast<int16_t>(t.current.size());
  p.rawPosition = t.rawPosition;
  takeNextStatement(p, std::span<char>(line.data(), line.size()), length, g.statusCode);
  t.current.assign(line.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
  t.rawPosition = p.rawPosition;
  t.statementStart = p.statementStart;
  p.errorColumn = t.statementStart;
  p.rawPosition = savedPosition;
  p.statementStart = savedStart;
}

void readTextStatement(EngineGlobals& g, ProgramText& t) {
  g.wordLength = 0;
  if (!g.statusCode.isBlank()) {
    takeTextStatement(g, g, t);
    return;
  }
  while (true) {
    if (readIndexed(g, t)) {
      if (g.wordLength > 0) return;
      continue;  // an empty statement: the next one
    }
    takeTextStatement(g, g, t);
    if (!g.statusCode.isBlank()) return;
    scanCommandWord(g);
    if (g.wordLength == 0) continue;
    lookupCommandWord(g, g.statusCode);
    return;
  }
}

bool skipPlainLines(EngineGlobals& g, ProgramText& t) {
  if (!atLineEnd(t) || t.lines.empty()) return false;
  StatementIndex& index = indexOf(t);
  const int32_t line = firstFilledLine(t.lines, t.linesRead);
  if (line >= static_cast<int32_t>(t.lines.size())) return false;
  int32_t last = -1;
  (void)skipTarget(index, t.lines, line, last);
  if (last < 0) return false;
  // The reader is left as the last line passed leaves it.
  const IndexedLine& entry = indexedLine(index, t.lines, last);
  for (size_t n = 0; n < entry.statements.size(); ++n) applyStatement(g, t, last, entry, n, n == 0);
  return true;
}

void shareStatementIndex(const ProgramText& from, ProgramText& to) {
  if (!holdsIndex(from) || from.lines.size() != to.lines.size()) return;
  to.index = from.index;
  to.indexedLines = to.lines.data();
  to.indexedLineCount = to.lines.size();
  to.indexedLine = -1;
}

}  // namespace engine
