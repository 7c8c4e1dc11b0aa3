// Pushing, popping and unwinding execution levels; the command-text files
// they run.
#include "engine/interpreter/call_levels.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/files/file_codes.h"
#include "engine/files/icode_container.h"
#include "engine/files/program_index.h"
#include "engine/files/program_search.h"
#include "engine/files/program_reader.h"
#include "engine/geometry/transform.h"
#include "engine/interpreter/form_choice.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/interpreter/program_variables.h"
#include "engine/interpreter/statement_index.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/session/dictionary_files.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/sections/section_cursor.h"
#include "engine/parser/statement.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The most lines a command-text program holds: a level numbers its lines
// in 16 bits.
constexpr size_t kMaxProgramLines = 32767;
constexpr int16_t kNoCommandCode = kNoCommand;
constexpr int16_t kIfBlock = 148;
constexpr int16_t kElseBlock = 101;
constexpr int16_t kRecoverBlock = 299;
constexpr int kMaxPlacementDepth = 3;
constexpr CommandCode kCmdKeepVariables = 187;  // QNVAREXE
constexpr int kCmdReturnCode = 311;
// A control level whose end is not known yet (an action's menu block).
constexpr int32_t kOpenEnd = 2147483646;

// Opens a program file for reading. Only a regular file is read: a device
// or a FIFO would be read without end or be waited on for ever, so it is
// refused as a file that cannot be opened for reading ("UIFACC") before
// anything is read from it.
bool openProgramUnit(const std::string& path, platform::FileUnit& unit, platform::StatusWord& status) {
  if (platform::setFileUnitName(path, unit, status) != 0) return false;
  platform::openFileUnit(true, false, false, false, unit, status);
  if (!status.isBlank()) return false;
  if (platform::isRegularFileUnit(unit)) return true;
  status.set(status::UIFACC);
  return false;
}

void closeProgramUnit(platform::FileUnit& unit) {
  platform::StatusWord closing;
  closing.clear();
  platform::closeFileUnit(unit, closing);
  platform::destroyFileUnit(unit);
}

// Reads every line of a command-text file, as the statement reader of
// program files takes them: a physical line longer than the file layer's
// line, or a file of more lines than a level can number, stops the reading
// there with "UITBUF", so that no more of a huge file is read than a program
// can hold. False with the status on failure.
bool readTextLines(EngineGlobals& g, const std::string& path, std::vector<std::string>& lines) {
  platform::FileUnit unit;
  platform::initFileUnit(unit);
  bool ok = openProgramUnit(path, unit, g.statusCode);
  platform::LineField field;
  while (ok) {
    int16_t length = 0;
    platform::readFileUnitLine(unit, field, length);
    if (unit.errorState == platform::kUnitLineTooLong || (!unit.atEnd && lines.size() >= kMaxProgramLines)) {
      g.statusCode.set(status::UITBUF);
      ok = false;
      break;
    }
    if (unit.atEnd) break;
    if (unit.errorState != platform::kUnitOk) {
      g.statusCode = unit.status;
      if (g.statusCode.isBlank()) g.statusCode.set(status::UFROPN);
      ok = false;
      break;
    }
    std::string line(field.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
    std::replace(line.begin(), line.end(), '\t', ' ');
    lines.push_back(std::move(line));
  }
  closeProgramUnit(unit);
  return ok;
}

// Whether the file at path is a compiled program: it starts with "I-code ".
bool isCompiledProgramPath(const std::string& path) {
  platform::FileUnit unit;
  platform::initFileUnit(unit);
  platform::StatusWord st;
  st.clear();
  bool compiled = false;
  if (openProgramUnit(path, unit, st)) {
    std::array<char, 16> head{};
    int16_t count = 0;
    platform::readFileUnitBytes(unit, 7, std::span<char>(head.data(), head.size()), count, false);
    compiled = count == 7 && std::string_view(head.data(), 7) == "I-code ";
  }
  closeProgramUnit(unit);
  return compiled;
}

// Opens a compiled program file for paged reading: its engine file code and
// the position of its program's address table (page 1). The table lookup
// checks the file's tag and format version ("NICODE", "AICODE", "UICODE").
bool openCompiledProgram(EngineGlobals& g, const std::string& path, uint8_t& code, int32_t& start) {
  FileLayer& fl = engineFiles();
  const int opened = findOrOpenFileCode(fl, path, kOpenRaw, CFILEREAD);
  if (opened <= 0 || !g.statusCode.isBlank()) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UFANEX);
    return false;
  }
  // The program directory names the file's program and its address table;
  // a file without one keeps the program's table on page 1.
  std::string stored;
  int32_t table = kProgramTablePosition;
  if (!readProgramHeader(fl, opened, stored, table)) {
    if (!(g.statusCode == status::NICODE)) {
      releaseFileCode(fl, opened);
      return false;
    }
    g.statusCode.clear();
    table = kProgramTablePosition;
  }
  int32_t first = 0;
  int32_t last = 0;
  lookupAddressTable(fl, opened, table, kEntryIcode, first, last);
  if (!g.statusCode.isBlank()) {
    releaseFileCode(fl, opened);
    return false;
  }
  code = static_cast<uint8_t>(opened);
  start = table;
  return true;
}

// A procedure of the compiled file the caller runs: that file's code with one
// more use and the procedure's table position. False (the status left blank)
// when the caller runs no compiled file or the file holds no such procedure.
bool findProcedureInCallerFile(EngineGlobals& g, uint8_t callerCode, const std::string& name, uint8_t& code,
                               int32_t& start) {
  FileLayer& fl = engineFiles();
  if (callerCode == 0 || callerCode >= kFirstTextProgramCode || callerCode >= fl.codes.size()) return false;
  const FileCodeEntry& entry = fl.codes[callerCode];
  if (entry.openState != kOpenRaw && entry.openState != kOpenRawI) return false;
  const platform::StatusWord saved = g.statusCode;
  const int32_t position = findProgramInFile(fl, name, callerCode);
  if (position == 0 || !g.statusCode.isBlank()) {
    g.statusCode = saved;  // not here: the search goes on by name
    return false;
  }
  useFileCode(fl, callerCode);
  code = callerCode;
  start = position;
  return true;
}

// Opens a program by name for the level above the running one: the file is
// found along the search path (or by its own name); a compiled program gets
// an engine file code and its start, a command-text file is read and given
// the text program code of that level.
bool openProgramText(EngineGlobals& g, const std::string& name, int level, uint8_t& code, int32_t& start) {
  // The search list in its order; "UFANEX" names the program not found.
  ProgramLocation found;
  if (!findProgramAlongSearchList(engineFiles(), name, found)) return false;
  if (found.libraryCode > 0) {
    code = static_cast<uint8_t>(found.libraryCode);
    start = found.start;
    return true;
  }
  const std::string& path = found.path;
  if (isCompiledProgramPath(path)) return openCompiledProgram(g, path, code, start);
  std::vector<std::string> lines;
  if (!readTextLines(g, path, lines)) return false;
  ProgramText& t = g.interpreter.calls.programTexts[static_cast<size_t>(level)];
  t = ProgramText{};
  t.name = name;
  t.lines = std::move(lines);
  t.users = 1;
  code = static_cast<uint8_t>(kFirstTextProgramCode + level);
  start = 0;
  return true;
}

// Empties a text program, field by field as a new one is (a field added to
// ProgramText is reset here too); its strings keep their buffers for the next
// program the level runs (a local subroutine's level is made on every call).
void clearProgramText(ProgramText& t) {
  t.name.clear();
  t.lines = ProgramLines();
  t.linesRead = 0;
  t.current.clear();
  t.rawPosition = 0;
  t.statementStart = 0;
  t.currentLine = 0;
  t.users = 0;
  t.index.reset();
  t.indexedLines = nullptr;
  t.indexedLineCount = 0;
  t.indexedLine = -1;
}

// Whether the text is a reader on the lines of `own` left by a local
// subroutine's level that has ended (releaseSubroutineReader): a new level of
// the same program then reads them again without taking them anew.
bool isWarmReaderOf(const ProgramText& t, const ProgramText& own) {
  return t.users == 0 && t.index != nullptr && t.index == own.index && t.lines.data() == own.lines.data() &&
         t.lines.size() == own.lines.size() && t.name == own.name;
}

void releaseProgramText(EngineGlobals& g, int code) {
  if (ProgramText* t = programTextOfCode(g, code)) {
    if (--t->users > 0) return;
    // The readers that local subroutines left on the program's lines go
    // with it.
    for (ProgramText& other : g.interpreter.calls.programTexts) {
      if (&other != t && isWarmReaderOf(other, *t)) clearProgramText(other);
    }
    clearProgramText(*t);
  }
}

// The reader of a local subroutine's level that ends: kept on its lines (no
// level runs it) for the next call of a subroutine of the same program.
void releaseSubroutineReader(EngineGlobals& g, int code) {
  if (ProgramText* t = programTextOfCode(g, code)) {
    if (--t->users > 0) return;
    if (t->index == nullptr) clearProgramText(*t);
  }
}

}  // namespace

// The text and file readers report into the engine's status word; a code
// they leave there goes on to the word the caller gave.
void readProgramTextStatement(ParserState& p, uint8_t channel, platform::StatusWord& status) {
  EngineGlobals& g = engineGlobals();
  ProgramText* t = programTextOfCode(g, channel);
  if (t == nullptr && (channel < 1 || channel > kFileCodes)) {
    status.set(status::UFROPN);
    return;
  }
  if (t == nullptr) {
    // A file behind an engine file code: the file layer's own reader.
    readFileStatement(engineFiles(), p, channel);
  } else {
    takeTextStatement(g, p, *t);
  }
  handOverStatus(g.statusCode, status);
}

namespace {

int32_t nextFreeCell() {
  EngineContext* ws = currentWorkspace();
  return ws != nullptr ? ws->variables.store.localCounter : 0;
}

bool isTextLevel(EngineGlobals& g, int level) { return levelProgramText(g, level) != nullptr; }
bool isCompiledLevel(EngineGlobals& g, int level) {
  return g.interpreter.calls.levelRecords[static_cast<size_t>(level)].fileCode != 0 && !isTextLevel(g, level);
}

// "RETURN to " and the caller's name, as one line of the trace.
void writeReturnTrace(EngineGlobals& g, const std::string& caller) {
  switchOutputChannel(g);
  writeStdString(g.output, "RETURN to ");
  writeStdString(g.output, caller);
  writeNewLine(g.output);
  restoreOutputChannel(g);
}

// The placement in force at a depth (1..3), or the identity at depth 0.
Transform2D placementAt(const CallLevels& c, int depth) {
  return depth > 0 ? c.placementStack[static_cast<size_t>(depth - 1)] : identityTransform();
}

// Section cursors of the current view and workspace follow the placement in
// force: the session's placement register is set from the stack first.
void applyPlacement(const CallLevels& c, int depth) {
  WorkspaceGlobals& w = workspaceGlobals();
  w.placementActive = depth > 0 ? 1 : 0;
  w.placement = placementAt(c, depth);
  EngineContext* ws = currentWorkspace();
  if (ws == nullptr) return;
  updateCursorTransform(true, &ws->currentSection);
  if (EngineView* view = currentView()) updateCursorTransform(true, &view->targetCursor);
}

// Maps the current view's cursor position and direction through t.
void mapViewCursor(const Transform2D& t) {
  EngineView* view = currentView();
  if (view == nullptr) return;
  Point2D p = view->currentPoint;
  transformPoint(p, t, view->currentPoint);
  transformAngle(t, view->currentAngle);
}

// A new placement for the level just entered: composed with the caller's
// (outer after inner) and pushed; "AEXLEV" beyond three.
bool pushPlacement(EngineGlobals& g, LevelRecord& level, const Transform2D& placement) {
  CallLevels& c = g.interpreter.calls;
  if (level.placementDepth >= kMaxPlacementDepth) {
    g.statusCode.set(status::AEXLEV);
    return false;
  }
  const int depth = ++level.placementDepth;
  Transform2D combined = placement;
  if (depth > 1) composeTransform(placement, c.placementStack[static_cast<size_t>(depth - 2)], combined);
  c.placementStack[static_cast<size_t>(depth - 1)] = combined;
  invertTransform(combined, c.inverseStack[static_cast<size_t>(depth - 1)]);
  // The cursor now reads in the program's own coordinates.
  Transform2D step;
  invertTransform(placement, step);
  mapViewCursor(step);
  applyPlacement(c, depth);
  return true;
}

// Program variables of a compiled program level: its tables are read from
// the program file.
void setUpCompiledVariables(EngineGlobals& g, int32_t type, const std::string& subroutine) {
  EngineContext* ws = currentWorkspace();
  LevelRecord& level = runningLevel(g);
  FileLayer& fl = engineFiles();
  loadLocalSubroutines(g, fl);
  if (!g.statusCode.isBlank()) return;
  if (!subroutine.empty()) {
    int32_t address = 0;
    if (!findLocalSubroutine(g, g.interpreter.calls.executionLevel, subroutine, address)) return;
    level.position = address;
  }
  (void)type;
  if (ws == nullptr) return;
  ProgramTables tables;
  if (!readProgramTables(fl, level.fileCode, level.codeStart, tables)) return;
  allocateLevelVariables(g, ws->variables.store, tables);
}

// The steps that finish a level by its call type.
void finishNewLevel(EngineGlobals& g, int32_t type, const Transform2D& placement, const std::string& subroutine, int L) {
  CallLevels& c = g.interpreter.calls;
  LevelRecord& level = runningLevel(g);
  const bool compiled = isCompiledLevel(g, c.executionLevel);
  EngineContext* ws = currentWorkspace();
  switch (type) {
    case kCallExecute:
    case kCallLibrary:
      c.inputLevel = c.executionLevel;
      if (type == kCallExecute && !isIdentityTransform(placement) && !pushPlacement(g, level, placement)) return;
      if (ws != nullptr) passArgumentValues(g, ws->variables.store, type);
      if (g.statusCode.isBlank() && compiled) setUpCompiledVariables(g, type, subroutine);
      break;
    case kCallMenuProgram:
      c.inputLevel = c.executionLevel;
      if (compiled) setUpCompiledVariables(g, type, subroutine);
      break;
    case kCallRead:
      if (c.lowestProgramLevel == L) c.lowestProgramLevel = static_cast<int16_t>(L + 1);
      if (compiled && ws != nullptr) {
        ProgramTables tables;
        if (readProgramTables(engineFiles(), level.fileCode, level.codeStart, tables)) {
          allocateLevelVariables(g, ws->variables.store, tables);
        }
      }
      break;
    default: break;
  }
}

// What code run in its caller's context took of it (pushCallLevel) goes back
// to the caller with what it defined: the variables, the externals and, but
// for compiled command text, the local subroutines (which that drops).
void giveContextBack(LevelVariables& ending, LevelVariables& caller, bool subroutines) {
  if (!ending.variables.empty() || !caller.variables.empty()) {
    caller.variables = std::move(ending.variables);
    ending.variables.clear();
  }
  for (size_t i = 0; i < caller.externalBlocks.size(); ++i) {
    if (caller.externalBlocks[i] || ending.externalBlocks[i]) caller.externalBlocks[i] = std::move(ending.externalBlocks[i]);
  }
  if (subroutines) caller.subroutines = std::move(ending.subroutines);
  ending.subroutines.clear();
}

// Gives back what a failed push took: the program it opened and the
// placement it pushed.
void abandonNewLevel(EngineGlobals& g, int L, int32_t type, uint8_t opened) {
  CallLevels& c = g.interpreter.calls;
  const LevelRecord& failed = c.levelRecords[static_cast<size_t>(L + 1)];
  if (type <= kCallMenuProgram && opened != 0) {
    if (programTextOfCode(g, opened) != nullptr) {
      releaseProgramText(g, opened);
    } else {
      const platform::StatusWord saved = g.statusCode;
      releaseFileCode(engineFiles(), opened);
      g.statusCode = saved;
    }
  }
  const int callerDepth = c.levelRecords[static_cast<size_t>(L)].placementDepth;
  if (failed.placementDepth > callerDepth) {
    mapViewCursor(c.placementStack[static_cast<size_t>(failed.placementDepth - 1)]);
    if (callerDepth > 0) mapViewCursor(c.inverseStack[static_cast<size_t>(callerDepth - 1)]);
    applyPlacement(c, callerDepth);
  }
  if (type >= kCallAction && type != kCallGosub && c.executionLevel == L + 1) {
    giveContextBack(c.levelVariables[static_cast<size_t>(L + 1)], levelVariablesOf(c, L), type != kCallCompiledText);
  }
  c.variablesBelow[static_cast<size_t>(L + 1)] = 0;
  if (EngineContext* ws = currentWorkspace(); ws != nullptr && type <= kCallRead) {
    const LevelRecord& record = c.levelRecords[static_cast<size_t>(L + 1)];
    if (c.executionLevel == L + 1) {
      c.levelVariables[static_cast<size_t>(L + 1)].variables.clear();
      c.levelVariables[static_cast<size_t>(L + 1)].subroutines.clear();
      ws->variables.store.localCounter = record.firstCell;
    }
  }
  c.executionLevel = static_cast<int16_t>(L);
}

}  // namespace

bool pushCallLevel(EngineGlobals& g, int32_t type, std::string& name, int32_t position) {
  return pushCallLevel(g, type, identityTransform(), name, std::string(), position);
}

bool pushCallLevel(EngineGlobals& g, int32_t type, const Transform2D& placement, std::string& name,
                   const std::string& subroutine, int32_t position) {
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
  static_cast<LevelFields&>(next) = caller;  // the name is set below
  uint8_t code = caller.fileCode;
  uint8_t opened = 0;
  if (type == kCallAction) {
    g.parsed.textCount = 0;
    name = caller.name;
  } else if (type == kCallCompiledText) {
    g.parsed.textCount = 0;
    code = 0;
  } else if (type == kCallGosub) {
    // A local subroutine the running level defined (DEFSUBrout) or its
    // compiled program lists.
    int32_t address = 0;
    if (findLocalSubroutine(g, L, name, address)) position = address;
  } else {
    g.interpreter.systemVariables.pendingSystemVariableCount = 0;
    if (findProcedureInCallerFile(g, caller.fileCode, name, code, position)) {
      opened = code;
    } else if (openProgramText(g, name, L + 1, code, position)) {
      opened = code;
    } else if (g.statusCode.isBlank()) {
      g.statusCode.set(status::UFANEX);
    }
  }
  if (!g.statusCode.isBlank()) return false;

  // The caller's resume point: its reader keeps its own place; the column of
  // the statement is noted for the trace.
  LevelRecord& callerRecord = c.levelRecords[static_cast<size_t>(L)];
  if (L > 0 && isTextLevel(g, L)) {
    callerRecord.position = (static_cast<int32_t>(c.errorLine) << 16) | (g.errorColumn & 0xFFFF);
  } else if (L == 0) {
    callerRecord.position = (callerRecord.position & ~0xFFFF) | (g.errorColumn & 0xFFFF);
  }

  c.executionLevel = static_cast<int16_t>(L + 1);
  // A subroutine called again mostly finds its name there.
  if (std::string_view(next.name) != std::string_view(name).substr(0, 259)) next.name.assign(name, 0, 259);
  next.fileCode = code;
  next.controlBase = k.controlLevelCount;
  next.labelBase = k.labelCount;
  next.errorCodeBase = k.errorCodeCount;
  next.keepVariables = type != kCallLibrary && g.commandCode == kCmdKeepVariables ? 1 : 0;
  next.callType = type == kCallCompiledText ? kCallAction : type;
  next.scratchEndSaved = 0;
  if (type == kCallCompiledText) {
    // The caller's scratch pages come back when the level ends.
    next.scratchEndSaved = std::max(position, 1);
    next.scratchWritePosSaved = g.interpreter.scratch.scratchWritePos;
    next.scratchLevelSaved = g.interpreter.scratch.scratchLevel;
  }
  next.firstCell = next.cellTop = nextFreeCell();
  next.argumentCount = 0;
  next.inputLevelValue = c.levelRecords[static_cast<size_t>(c.inputLevel)].inputLevelValue;
  next.pulldownSlotCount = g.pulldownSlotCount;
  next.placementDepth = caller.placementDepth;
  next.position = 0;
  // A local subroutine uses its caller's variables, externals and
  // subroutines where they lie: nothing moves in or out on a call. Any other
  // level starts with its own, empty.
  const bool shares = type == kCallGosub;
  c.variablesBelow[static_cast<size_t>(L + 1)] =
      shares ? static_cast<int16_t>(c.variablesBelow[static_cast<size_t>(L)] + 1) : 0;
  LevelVariables& owned = c.levelVariables[static_cast<size_t>(L + 1)];
  if (!shares) {
    owned.variables.clear();
    owned.subroutines.clear();
    owned.recordCount = 0;
    for (auto& block : owned.externalBlocks) {
      if (block) block.reset();
    }
  }
  const bool compiled = type == kCallCompiledText || (code != 0 && programTextOfCode(g, code) == nullptr);
  const bool inherits = type >= kCallAction;
  if (compiled) {
    if (inherits) {
      next.position = position;
      next.codeStart = caller.codeStart;
    } else {
      next.codeStart = position;
    }
  } else if (code != 0) {
    next.codeStart = inherits ? position : 0;
    if (type == kCallAction || type == kCallGosub) {
      // Code in the caller's own file (an action, or a local subroutine up
      // to its ENDSUBrout): a reader of its own on the same lines.
      ProgramText* own = programTextOfCode(g, code);
      ProgramText& t = c.programTexts[static_cast<size_t>(L + 1)];
      if (isWarmReaderOf(t, *own)) {
        t.statementStart = 0;
      } else {
        clearProgramText(t);
        t.name = own->name;
        t.lines = own->lines;
        shareStatementIndex(*own, t);
      }
      t.users = 1;
      next.fileCode = static_cast<uint8_t>(kFirstTextProgramCode + L + 1);
      const int32_t start = position < 0 ? -position : position;
      repositionTextFile(g, start / 256, start % 256);
      if (position < 0) {
        t.current += ";ENDACTion";  // an action of one line ends with it
      }
    }
  }
  if (inherits) next.cellTop = caller.cellTop;
  if (inherits && !shares) {
    // An action or compiled command text runs in the caller's context: its
    // variables, externals and (but for compiled command text) its local
    // subroutines; an action also its current records. They move to the new
    // level, which gives them back when it ends (the caller does not run
    // meanwhile).
    LevelVariables& from = levelVariablesOf(c, L);
    if (!from.variables.empty() || !owned.variables.empty()) {
      owned.variables = std::move(from.variables);
      from.variables.clear();
    }
    if (type != kCallCompiledText) {
      owned.subroutines = std::move(from.subroutines);
      from.subroutines.clear();
    }
    if (type == kCallAction) owned.recordCount = from.recordCount;
    for (size_t i = 0; i < owned.externalBlocks.size(); ++i) {
      if (from.externalBlocks[i]) owned.externalBlocks[i] = std::move(from.externalBlocks[i]);
    }
  }
  if (g.statusCode.isBlank()) finishNewLevel(g, type, placement, subroutine, L);
  if (!g.statusCode.isBlank()) {
    abandonNewLevel(g, L, type, opened);
    return false;
  }
  return true;
}

void popCallLevel(EngineGlobals& g, bool report) {
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  const int E = c.executionLevel;
  if (E <= 0) return;
  LevelRecord& ending = c.levelRecords[static_cast<size_t>(E)];
  k.controlLevelCount = ending.controlBase;
  k.labelCount = ending.labelBase;
  k.errorCodeCount = std::min(k.errorCodeCount, ending.errorCodeBase);
  LevelRecord& caller = c.levelRecords[static_cast<size_t>(E - 1)];
  LevelVariables& endingVariables = c.levelVariables[static_cast<size_t>(E)];
  const bool shared = c.variablesBelow[static_cast<size_t>(E)] > 0;
  c.variablesBelow[static_cast<size_t>(E)] = 0;
  const bool compiledProgram = isCompiledLevel(g, E);
  bool scratchRestored = false;
  if (ending.callType == kCallAction || ending.callType == kCallGosub) {
    if (ending.scratchEndSaved >= 1) {
      ScratchPages& scratch = g.interpreter.scratch;
      if (g.interpreter.systemVariables.systemVariableLevel == 0) {
        scratch = ScratchPages{};
      } else {
        scratch.scratchEnd = ending.scratchEndSaved;
        scratch.scratchWritePos = ending.scratchWritePosSaved;
        scratch.scratchLevel = ending.scratchLevelSaved;
      }
      scratchRestored = true;
    }
    // The caller takes over what the code in its context defined (a local
    // subroutine defined it where the caller's lie).
    caller.cellTop = ending.cellTop;
    if (!shared) giveContextBack(endingVariables, levelVariablesOf(c, E - 1), !scratchRestored);
    // A reader of its own on the caller's lines (an action) goes; a local
    // subroutine's stays on them for the next call.
    if (ending.fileCode != caller.fileCode) {
      if (ending.callType == kCallGosub) releaseSubroutineReader(g, ending.fileCode);
      else releaseProgramText(g, ending.fileCode);
    }
  } else {
    // Programs found by name give back their file, variables and subroutines.
    if (EngineContext* ws = currentWorkspace()) {
      releaseLevelVariables(g, ws->variables.store, E);
    } else {
      endingVariables.variables.clear();
      endingVariables.subroutines.clear();
    }
    retireLevelPhrases(E);  // the texts its programs showed
    if (compiledProgram) {
      const platform::StatusWord saved = g.statusCode;
      releaseFileCode(engineFiles(), ending.fileCode);
      g.statusCode = saved;
    } else {
      releaseProgramText(g, ending.fileCode);
    }
  }
  c.executionLevel = static_cast<int16_t>(E - 1);
  const bool placementChanged = caller.placementDepth != ending.placementDepth;
  if (caller.placementDepth < ending.placementDepth) {
    // The cursor reads in the caller's coordinates again.
    mapViewCursor(c.placementStack[static_cast<size_t>(ending.placementDepth - 1)]);
    if (caller.placementDepth > 0) mapViewCursor(c.inverseStack[static_cast<size_t>(caller.placementDepth - 1)]);
  }
  g.interpreter.currentOpcode = 1;
  g.commandCode = kNoCommandCode;
  if (placementChanged) applyPlacement(c, caller.placementDepth);
  if (c.executionLevel == 0) {
    c.errorLine = static_cast<int16_t>(caller.position >> 16);
    g.errorColumn = static_cast<int16_t>(caller.position & 0xFFFF);
    return;
  }
  const bool resumesCaller = ending.callType <= kCallRead || ending.callType == kCallGosub || scratchRestored;
  if (resumesCaller) {
    const TraceSwitches& t = g.interpreter.trace;
    if (t.traceCommands && t.tracedCommands.test(static_cast<size_t>(kCmdReturnCode))) writeReturnTrace(g, caller.name);
    if (isCompiledLevel(g, c.executionLevel)) {
      const platform::StatusWord saved = g.statusCode;
      openFileCode(engineFiles(), caller.fileCode);
      g.statusCode = saved;
    } else if (ProgramText* t2 = levelProgramText(g, c.executionLevel)) {
      c.errorLine = static_cast<int16_t>(t2->linesRead);
    }
  } else if (k.controlLevelCount > 0 && k.controlLevels[static_cast<size_t>(k.controlLevelCount)].end == kOpenEnd) {
    // The caller continues after the code that the action ran.
    caller.position = ending.position;
  } else if (report) {
    // A level a form's choice started has ended: back to the form.
    if (const MenuForm* form = currentForm(textScreen()); form != nullptr && form->formState != kFormDone) {
      returnToForm(g);
    }
  }
}

void unwindCallLevels(EngineGlobals& g, bool repeat, bool checkUnclosed, bool closeMenu) {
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
    } else if (!checkUnclosed && closeMenu) {
      popMenuForm(g);
    }
    const platform::StatusWord saved = g.statusCode;
    g.statusCode.clear();
    popCallLevel(g, !(saved == status::ZZSTOP) && saved.text[0] != 'A');
    g.pulldownSlotCount = c.levelRecords[static_cast<size_t>(c.executionLevel)].pulldownSlotCount;
    c.lowestProgramLevel = std::min(c.lowestProgramLevel, c.executionLevel);
    c.inputLevel = std::min(c.inputLevel, c.executionLevel);
    g.statusCode = saved;
    k.labelSearchState = 0;
    if (!repeat || !g.statusCode.isBlank()) break;
  }
  if (c.executionLevel == 0) {
    c.inputLevel = 0;
    checkMenuLevelsClosed(g);
  } else {
    while (c.inputLevel > 0) {
      const int32_t t = c.levelRecords[static_cast<size_t>(c.inputLevel)].callType;
      if (t == kCallExecute || t == kCallMenuProgram) break;
      --c.inputLevel;
    }
  }
  deleteLevelPullDowns(g);
  g.lineLength = 0;
}

void repositionTextFile(EngineGlobals& g, int line, int column) {
  CallLevels& c = g.interpreter.calls;
  ProgramText* t = levelProgramText(g, c.executionLevel);
  if (t == nullptr) return;
  const int target = std::clamp(line, 0, static_cast<int>(t->lines.size()));
  t->linesRead = target;
  t->indexedLine = -1;
  // A local subroutine's reader left on the lines mostly holds the line
  // already (the subroutine called again).
  if (target <= 0) t->current.clear();
  else if (const std::string& line = t->lines[static_cast<size_t>(target - 1)]; t->current != line) t->current = line;
  t->currentLine = target;
  t->rawPosition = static_cast<int16_t>(target > 0 ? column : 0);
  c.errorLine = static_cast<int16_t>(target);
  g.errorColumn = static_cast<int16_t>(column);
  runningLevel(g).position = (target << 16) | (column & 0xFFFF);
}

int32_t positionAfterStatement(EngineGlobals& g) {
  const int level = g.interpreter.calls.executionLevel;
  if (level <= 0) return 0;
  if (const ProgramText* text = levelProgramText(g, level)) return text->linesRead * 256 + text->rawPosition;
  return runningLevel(g).position;
}

}  // namespace engine
