// Pushing, popping and unwinding execution levels; the command-text files
// they run.
#include "engine/interpreter/call_levels.h"

#include <algorithm>
#include <span>

#include "engine/context/workspace.h"
#include "engine/context/current_context.h"
#include "engine/files/program_reader.h"
#include "engine/interpreter/program_variables.h"
#include "engine/parser/statement.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLongestLine = kCommandLineSize;
constexpr int16_t kNoCommandCode = kNoCommand;
constexpr int16_t kIfBlock = 148;
constexpr int16_t kElseBlock = 101;
constexpr int16_t kRecoverBlock = 299;

ProgramText* programTextOfCode(EngineGlobals& g, int code) {
  const int k = code - kFirstTextProgramCode;
  if (k < 0 || k >= kTextProgramCount) return nullptr;
  ProgramText& t = g.interpreter.calls.programTexts[static_cast<size_t>(k)];
  return t.users > 0 ? &t : nullptr;
}

// Reads every line of a text file; false with the unit's status on failure.
bool readTextLines(EngineGlobals& g, const std::string& path, std::vector<std::string>& lines) {
  platform::FileUnit unit;
  platform::initFileUnit(unit);
  bool ok = platform::setFileUnitName(path, unit, g.statusCode) == 0;
  if (ok) platform::openFileUnit(true, false, false, false, unit, g.statusCode);
  ok = ok && g.statusCode.isBlank();
  std::vector<char> buffer(static_cast<size_t>(kLongestLine) + 1);
  while (ok) {
    const int32_t n = platform::readFileUnitLineMax(unit, kLongestLine, std::span<char>(buffer));
    if (unit.atEnd) break;
    if (!g.statusCode.isBlank()) {
      ok = false;
      break;
    }
    std::string line(buffer.data(), static_cast<size_t>(std::max(n, 0)));
    std::replace(line.begin(), line.end(), '\t', ' ');
    lines.push_back(std::move(line));
  }
  if (g.statusCode == status::UIFEOF) g.statusCode.clear();
  platform::StatusWord closing;
  closing.clear();
  platform::closeFileUnit(unit, closing);
  platform::destroyFileUnit(unit);
  return ok && g.statusCode.isBlank();
}

// Opens a program by name for the level above the running one: the file is
// found along the search path (or by its own name), read, and given the text
// program code of that level.
bool openProgramText(EngineGlobals& g, const std::string& name, int level, uint8_t& code) {
  std::string path;
  if (!platform::findFileAlongSearchPath(name, platform::kSearchText, path) || path.empty()) {
    // The message of "UFANEX" names the program that was not found.
    platform::setLastFileName(name);
    g.statusCode.set(status::UFANEX);
    return false;
  }
  std::vector<std::string> lines;
  if (!readTextLines(g, path, lines)) return false;
  if (!lines.empty() && lines[0].rfind("I-code ", 0) == 0) {
    g.statusCode.set(status::UICSYS);  // compiled programs by name are not run here
    return false;
  }
  ProgramText& t = g.interpreter.calls.programTexts[static_cast<size_t>(level)];
  t = ProgramText{};
  t.name = name;
  t.lines = std::move(lines);
  t.users = 1;
  code = static_cast<uint8_t>(kFirstTextProgramCode + level);
  return true;
}

void releaseProgramText(EngineGlobals& g, int code) {
  if (ProgramText* t = programTextOfCode(g, code)) {
    if (--t->users <= 0) *t = ProgramText{};
  }
}

// The statement reader of command-text files: the next statement of the
// current line, reading further lines as they run out; "UIFEOF" at the end.
void readProgramTextStatement(ParserState& p, uint8_t channel) {
  EngineGlobals& g = engineGlobals();
  ProgramText* t = programTextOfCode(g, channel);
  if (t == nullptr) {
    g.statusCode.set(status::UFROPN);
    return;
  }
  while (t->rawPosition >= static_cast<int>(t->current.size()) || t->linesRead == 0) {
    // Lines are read by the rules of program files: continuations joined,
    // control bytes reported, empty lines skipped.
    t->rawPosition = 0;
    if (!takeProgramLine(t->lines, t->linesRead, t->current, t->currentLine, g.statusCode) ||
        !g.statusCode.isBlank()) {
      p.lineLength = 0;
      return;
    }
  }
  g.interpreter.calls.errorLine = static_cast<int16_t>(t->currentLine > 0 ? t->currentLine : t->linesRead);
  const int16_t savedPosition = p.rawPosition;
  const int16_t savedStart = p.statementStart;
  std::vector<char> line(t->current.begin(), t->current.end());
  line.resize(std::max<size_t>(line.size(), 1));
  int16_t length = static_cast<int16_t>(t->current.size());
  p.rawPosition = t->rawPosition;
  takeNextStatement(p, std::span<char>(line.data(), line.size()), length);
  t->current.assign(line.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
  t->rawPosition = p.rawPosition;
  t->statementStart = p.statementStart;
  p.errorColumn = t->statementStart;
  p.rawPosition = savedPosition;
  p.statementStart = savedStart;
}

int32_t nextFreeCell() {
  EngineContext* ws = currentWorkspace();
  return ws != nullptr ? ws->variables.store.localCounter : 0;
}

}  // namespace

LevelRecord& runningLevel(EngineGlobals& g) {
  CallLevels& c = g.interpreter.calls;
  return c.levelRecords[static_cast<size_t>(c.executionLevel)];
}

ProgramText* levelProgramText(EngineGlobals& g, int level) {
  if (level < 0 || level > kMaxExecutionLevel) return nullptr;
  return programTextOfCode(g, g.interpreter.calls.levelRecords[static_cast<size_t>(level)].fileCode);
}

bool pushCallLevel(EngineGlobals& g, int32_t type, std::string& name, int32_t position) {
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  const int L = c.executionLevel;
  // 39 levels of calls: one more while a REAd keeps its caller's variables.
  if (L >= (c.lowestProgramLevel > 0 ? kMaxExecutionLevel : kMaxExecutionLevel - 1)) {
    g.statusCode.set(status::AEXLEV);
    return false;
  }
  const LevelRecord& caller = c.levelRecords[static_cast<size_t>(L)];
  LevelRecord& next = c.levelRecords[static_cast<size_t>(L + 1)];
  next = caller;
  uint8_t code = caller.fileCode;
  if (type == kCallAction) {
    g.parsed.textCount = 0;
    name = caller.name;
  } else if (type == kCallCompiledText) {
    g.parsed.textCount = 0;
    code = 0;
  } else if (type == kCallGosub) {
    // A local subroutine of the caller's compiled program; a text file has none.
    int32_t address = 0;
    if (findLocalSubroutine(g, L, name, address)) position = address;
  } else if (!openProgramText(g, name, L + 1, code)) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UFANEX);
  }
  if (!g.statusCode.isBlank()) return false;

  // The caller's resume point: its reader keeps its own place; the column of
  // the statement is noted for the trace.
  LevelRecord& callerRecord = c.levelRecords[static_cast<size_t>(L)];
  if (L > 0 && levelProgramText(g, L) != nullptr) {
    callerRecord.position = (static_cast<int32_t>(c.errorLine) << 16) | (g.errorColumn & 0xFFFF);
  } else if (L == 0) {
    callerRecord.position = (callerRecord.position & ~0xFFFF) | (g.errorColumn & 0xFFFF);
  }

  c.executionLevel = static_cast<int16_t>(L + 1);
  next.name = name.substr(0, 259);
  next.fileCode = code;
  next.controlBase = k.controlLevelCount;
  next.labelBase = k.labelCount;
  next.errorCodeBase = k.errorCodeCount;
  next.keepVariables = 0;
  next.callType = type == kCallCompiledText ? kCallAction : type;
  next.firstCell = next.cellTop = nextFreeCell();
  next.argumentCount = 0;
  next.inputLevelValue = c.levelRecords[static_cast<size_t>(c.inputLevel)].inputLevelValue;
  next.placementDepth = caller.placementDepth;
  next.position = 0;
  const bool inherits = type >= kCallAction;
  if (type == kCallGosub) {
    next.codeStart = caller.codeStart;
    next.cellTop = caller.cellTop;
    next.position = position;
  } else if (inherits) {
    next.codeStart = position;
    next.cellTop = caller.cellTop;
    if (type == kCallAction && code != 0) {
      // Code in the caller's own file: a reader of its own on the same lines.
      ProgramText* own = programTextOfCode(g, code);
      ProgramText& t = c.programTexts[static_cast<size_t>(L + 1)];
      t = ProgramText{};
      t.name = own->name;
      t.lines = own->lines;
      t.users = 1;
      next.fileCode = static_cast<uint8_t>(kFirstTextProgramCode + L + 1);
      const int32_t start = position < 0 ? -position : position;
      repositionTextFile(g, start / 256, start % 256);
      if (position < 0) {
        t.current += ";ENDACTion";  // an action of one line ends with it
      }
    }
  } else {
    next.codeStart = 0;
  }
  switch (type) {
    case kCallExecute:
    case kCallLibrary:
    case kCallMenuProgram: c.inputLevel = c.executionLevel; break;
    case kCallRead:
      if (c.lowestProgramLevel == L) c.lowestProgramLevel = static_cast<int16_t>(L + 1);
      break;
    default: break;
  }
  return true;
}

void popCallLevel(EngineGlobals& g, bool report) {
  (void)report;  // menu forms are not built: nothing to resume but the caller
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  const int E = c.executionLevel;
  if (E <= 0) return;
  LevelRecord& ending = c.levelRecords[static_cast<size_t>(E)];
  k.controlLevelCount = ending.controlBase;
  k.labelCount = ending.labelBase;
  k.errorCodeCount = std::min(k.errorCodeCount, ending.errorCodeBase);
  LevelRecord& caller = c.levelRecords[static_cast<size_t>(E - 1)];
  // A compiled program's variables, externals and subroutines are given back.
  if (ending.fileCode != 0 && programTextOfCode(g, ending.fileCode) == nullptr) {
    if (EngineContext* ws = currentWorkspace()) releaseLevelVariables(g, ws->variables.store, E);
  }
  if (ending.callType == kCallAction || ending.callType == kCallGosub) {
    caller.cellTop = ending.cellTop;
  }
  // Every level that reads a text file has a reader of its own.
  if (ending.fileCode != caller.fileCode || ending.callType == kCallAction) {
    releaseProgramText(g, ending.fileCode);
  }
  c.executionLevel = static_cast<int16_t>(E - 1);
  g.interpreter.currentOpcode = 1;
  g.commandCode = kNoCommandCode;
  if (c.executionLevel == 0) {
    c.errorLine = static_cast<int16_t>(caller.position >> 16);
    g.errorColumn = static_cast<int16_t>(caller.position & 0xFFFF);
  } else if (ProgramText* t = levelProgramText(g, c.executionLevel)) {
    c.errorLine = static_cast<int16_t>(t->linesRead);
  }
}

void unwindCallLevels(EngineGlobals& g, bool repeat, bool checkUnclosed, bool closeMenu) {
  (void)closeMenu;  // menu forms are not built
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  while (c.executionLevel > 0) {
    const LevelRecord& level = runningLevel(g);
    if (checkUnclosed && levelProgramText(g, c.executionLevel) != nullptr) {
      if (k.controlLevelCount > level.controlBase) {
        const ControlLevel& open = k.controlLevels[static_cast<size_t>(k.controlLevelCount)];
        c.errorLine = static_cast<int16_t>(open.line);
        if (open.kind == kControlTry || open.kind == kRecoverBlock) {
          g.statusCode.set(status::AMENDT);
        } else if (open.kind == kIfBlock || open.kind == kElseBlock) {
          g.statusCode.set(status::AMENDI);
        } else {
          g.statusCode.set(status::AENDME);
        }
      }
      if (k.labelSearchState == 4) {
        c.errorLine = k.labelSearchLine;
        g.statusCode.set(status::ULBMIS);
      }
    }
    const platform::StatusWord saved = g.statusCode;
    g.statusCode.clear();
    popCallLevel(g, !(saved == status::ZZSTOP) && saved.text[0] != 'A');
    c.lowestProgramLevel = std::min(c.lowestProgramLevel, c.executionLevel);
    c.inputLevel = std::min(c.inputLevel, c.executionLevel);
    g.statusCode = saved;
    k.labelSearchState = 0;
    if (!repeat || !g.statusCode.isBlank()) break;
  }
  if (c.executionLevel == 0) {
    c.inputLevel = 0;
  } else {
    while (c.inputLevel > 0) {
      const int32_t t = c.levelRecords[static_cast<size_t>(c.inputLevel)].callType;
      if (t == kCallExecute || t == kCallMenuProgram) break;
      --c.inputLevel;
    }
  }
  g.lineLength = 0;
}

void repositionTextFile(EngineGlobals& g, int line, int column) {
  CallLevels& c = g.interpreter.calls;
  ProgramText* t = levelProgramText(g, c.executionLevel);
  if (t == nullptr) return;
  const int target = std::clamp(line, 0, static_cast<int>(t->lines.size()));
  t->linesRead = target;
  t->current = target > 0 ? t->lines[static_cast<size_t>(target - 1)] : std::string();
  t->currentLine = target;
  t->rawPosition = static_cast<int16_t>(target > 0 ? column : 0);
  c.errorLine = static_cast<int16_t>(target);
  g.errorColumn = static_cast<int16_t>(column);
  runningLevel(g).position = (target << 16) | (column & 0xFFFF);
}

void installProgramTextReader() { setProgramStatementReader(&readProgramTextStatement); }

}  // namespace engine
