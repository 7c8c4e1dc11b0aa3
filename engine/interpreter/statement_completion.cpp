// Statement completion, error recovery and the interpreter's trace output.
#include "engine/base/engine_status.h"
#include "engine/interpreter/statement_completion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/files/icode_container.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/program_variables.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/interpreter/menu_try.h"
#include "engine/parser/keywords.h"
#include "engine/session/message_output.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Both skip values are stored in labelSearchState for the innermost block and in the state of the
// control levels; catchInText shows how they are spread over nested blocks.
constexpr int32_t kSkipToRecover = 1;  // skip state: up to the innermost block's RECover
constexpr int32_t kSkipInner = 2;      // skip state: the blocks inside the catching one
// Blocks of these three kinds never catch an error themselves: recoverError steps over them and
// only takes back the error codes added since they were opened.
constexpr int32_t kIfKind = 148;
constexpr int32_t kRecoverKind = 299;
constexpr int32_t kMinitKind = 212;
constexpr int32_t kFormStateCatching = 5;  // a shown form whose ACTion is waiting
constexpr CommandCode kCmdDv = 99;
constexpr CommandCode kCmdMvariable = 237;
constexpr CommandCode kCmdRecord = 298;
constexpr CommandCode kCmdChange = 35;
// buildCommandEcho writes this option of kCmdChange between the two groups that optionGroup forms,
// so appendOptionTexts leaves it out.
constexpr int kChangeLastOption = 266;

// Codes starting with Z ask to leave or stop programs rather than report a mistake. They are not
// kept as the last error, and a block that lists no codes lets them pass.
bool isZCode(const platform::StatusWord& s) { return s.text[0] == 'Z'; }

// The command line counts from 1, so the terminator goes to element 1 and element 0 is left alone.
void emptyCommandLine(EngineGlobals& g) {
  g.lineLength = 0;
  g.commandLine[1] = '\0';
}

// Writes one line to the trace output. The normal channel is put back before the prompt, so the
// question does not end up in the trace file.
void writeTraceErrorLine(EngineGlobals& g, const platform::StatusWord& s) {
  switchOutputChannel(g);
  TextOutput& out = g.output;
  // For these two codes the variable's name tells more than the code; it is taken from the last
  // name part that failed.
  if (s == status::UIVUND || s == status::UIVDEF) {
    writeStdString(out, "TRACE variable ");
    writeNamePart(out, variableGlobals().lastFailingPart, false);
    writeStdString(out, s == status::UIVUND ? " undefined" : " already defined");
  } else {
    writeStdString(out, "TRACE error ");
    writeStdString(out, std::string_view(s.text.data(), s.text.size()));
  }
  writeNewLine(out);
  restoreOutputChannel(g);
  if (g.interpreter.trace.tracePrompt) showTracePrompt(g);
}

// The levels as the call trace reads them: entry i is level i.
void writeLevelTrace(EngineGlobals& g, const platform::StatusWord& s) {
  CallLevels& c = g.interpreter.calls;
  // Entry 0 stays unused so that indexes equal level numbers; three running levels need four
  // entries.
  std::vector<CallTraceLevel> levels(static_cast<size_t>(c.executionLevel) + 1);
  for (int i = 1; i <= c.executionLevel; ++i) {
    const LevelRecord& level = c.levelRecords[static_cast<size_t>(i)];
    CallTraceLevel& entry = levels[static_cast<size_t>(i)];
    // A caller's line is where it stopped, kept in its record when it called.
    entry.lineNumber = i == c.executionLevel ? c.errorLine : (level.position >> 16);
    entry.fileKind = kTextCommandFile;
    entry.callType = level.callType;
    entry.name = level.name;
    entry.fileName = level.name;
  }
  writeCallTrace(g.output, textScreen(), s, levels);
}

// Where the error happened: the failing level's file, the name of the level
// called by name at or below it, and the line or I-code position.
void recordErrorPlace(EngineGlobals& g, int level) {
  CallLevels& c = g.interpreter.calls;
  ErrorRecovery& r = g.interpreter.recovery;
  const LevelRecord& failing = c.levelRecords[static_cast<size_t>(level)];
  // The file code comes from the failing level itself, while the name below may come from a lower
  // level.
  r.errorFileCode = failing.fileCode;
  // Levels with a call type from kCallAction up are passed over, as their name is not the one to
  // report. If level 4 is such a level and level 3 is not, the file code is that of level 4 and
  // the name that of level 3.
  int named = level;
  while (named > 0 && c.levelRecords[static_cast<size_t>(named)].callType >= kCallAction) --named;
  const LevelRecord& owner = c.levelRecords[static_cast<size_t>(named)];
  r.errorFileName = owner.name;
  // A compiled owner is located by code start and position, command text by its line. The start is
  // zeroed for text so that none from an earlier compiled error remains.
  if (levelProgramText(g, named) == nullptr && owner.fileCode != 0) {
    r.errorCodeStart = owner.codeStart;
    r.errorPosition = owner.position;
  } else {
    r.errorCodeStart = 0;
    r.errorTextLine = c.errorLine;
  }
}

// The level was started by QNVAREXE: its system-variable level ends with it.
void endSystemVariableLevel(EngineGlobals& g) {
  SystemVariableLevels& s = g.interpreter.systemVariables;
  if (s.systemVariableLevel <= 0) return;
  const auto k = static_cast<size_t>(s.systemVariableLevel);
  for (auto& name : s.systemVariableNames[k]) name.fill(' ');
  // Cuts the shared list of texts back to where this level began: base 3 with five texts leaves
  // the first three. A negative base counts as 0, and a base at or past the end leaves the list as
  // it is.
  const auto base = static_cast<size_t>(std::max<int16_t>(s.systemVariableTextBase[k], 0));
  if (base < s.systemVariableTexts.size()) s.systemVariableTexts.resize(base);
  --s.systemVariableLevel;
}

bool codeMatches(const std::array<char, 6>& pattern, const platform::StatusWord& s) {
  for (size_t j = 0; j < 6; ++j) {
    if (pattern[j] != '?' && pattern[j] != s.text[j]) return false;
  }
  return true;
}

// The catch by an ACTion block: the form shows the error and its menu runs on.
void catchByAction(EngineGlobals& g, int k) {
  ControlStack& cs = g.interpreter.control;
  ErrorRecovery& r = g.interpreter.recovery;
  // recoverError stored the code here just before it cleared statusCode, so the form can still
  // show it.
  r.menuErrorField = g.interpreter.recovery.deferredErrorStatus;
  textScreen().exitCode = r.menuErrorField;  // the form shows the error in its field
  cs.labelSearchState = 0;
  // Forgets the error codes added since the catching block was opened.
  cs.errorCodeCount = cs.controlLevels[static_cast<size_t>(k)].savedErrorCodeCount;
  cs.controlLevels[static_cast<size_t>(cs.controlLevelCount)].kind = kControlShownMenu;
  // The menu resumes at its action position once the levels above the
  // catching one have ended (finishStatement).
  r.actionCaught = 1;
  // The menu's try takes back what the failed work made.
  if (r.menuTryOpen && k >= r.menuTryLevel) {
    // recoverError has already cleared the status to mark the error as caught; the saved copy
    // keeps menuRecover from leaving another one in its place.
    const platform::StatusWord saved = g.statusCode;
    menuRecover(g);
    g.statusCode = saved;
  }
  // The step the failed work opened ends here, so that UNDO takes it back
  // as one.
  if (EngineContext* ws = currentWorkspace(); ws != nullptr && ws->undo.groupOpen != 0) endUndoGroup(ws, false);
}

// The catch by another block of a command-text file: the executor skips to
// the block's RECover.
void catchInText(EngineGlobals& g, int k) {
  ControlStack& cs = g.interpreter.control;
  // When the catching block is the innermost there is nothing inside it to pass, so the search for
  // its RECover starts directly.
  if (k == cs.controlLevelCount) {
    cs.labelSearchState = kSkipToRecover;
    return;
  }
  // With blocks inside the catching one, only the first of them gets the skip to RECover and the
  // deeper ones the inner skip. For k = 2 and four open blocks, level 3 gets state 1, level 4
  // state 2, and labelSearchState becomes 2.
  cs.controlLevels[static_cast<size_t>(k + 1)].state = kSkipToRecover;
  for (int j = k + 2; j <= cs.controlLevelCount; ++j) cs.controlLevels[static_cast<size_t>(j)].state = kSkipInner;
  cs.labelSearchState = kSkipInner;
}

// The catch by another block of a compiled program: execution goes on at
// the block's RECover part with the block and those inside it closed.
void catchInCompiled(EngineGlobals& g, int level, int k) {
  ControlStack& cs = g.interpreter.control;
  // Stays a valid reference to the end of the function: lowering controlLevelCount closes levels
  // without touching their entries.
  const ControlLevel& block = cs.controlLevels[static_cast<size_t>(k)];
  cs.errorCodeCount = block.savedErrorCodeCount;
  g.interpreter.calls.levelRecords[static_cast<size_t>(level)].position = block.end;
  // The rebuild flag goes back to its value from when the block was opened, since the failed code
  // may have changed it.
  if (EngineContext* ws = currentWorkspace()) ws->rebuilding = block.savedRebuildFlag > 0 ? 1 : 0;
  // Closes block k too, unlike catchInText, which leaves its blocks open: catching at k = 3 leaves
  // two levels.
  cs.controlLevelCount = static_cast<int16_t>(k - 1);
}

// A '*' accepts the rest of the name at once, so pattern characters after it have no effect: "A*Z"
// matches "ABC". Without '*' the lengths must agree: "L?" matches "L1" but neither "L" nor "L12".
bool matchesPattern(std::string_view pattern, std::string_view name) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= name.size() || (pattern[i] != '?' && pattern[i] != name[i])) return false;
  }
  return i == name.size();
}

// The line number of a traced line: at levels above 0 only.
void writeTraceLineNumber(EngineGlobals& g) {
  if (g.interpreter.calls.executionLevel > 0) writeCurrentLineNumber(g.output, g.interpreter.calls.errorLine);
}

// Closing half of a trace line that began with switchOutputChannel. The line end must be written
// before the channel is restored, and the prompt comes after it.
void endTraceLine(EngineGlobals& g) {
  writeNewLine(g.output);
  restoreOutputChannel(g);
  if (g.interpreter.trace.tracePrompt) showTracePrompt(g);
}

// The text describeFailedParam gives for one option; the command line is
// kept as it was.
std::string optionText(EngineGlobals& g, int option) {
  // describeFailedParam writes its text into the command line, so the line, its length and the
  // status are borrowed here and put back before returning.
  const auto savedLine = g.commandLine;
  const int16_t savedLength = g.lineLength;
  const platform::StatusWord savedStatus = g.statusCode;
  // Makes the option's text start at character 1 instead of following the command being traced.
  g.lineLength = 0;
  describeFailedParam(g, option, currentUnitScale());
  std::string text(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
  g.commandLine = savedLine;
  g.lineLength = savedLength;
  g.statusCode = savedStatus;
  return text;
}

// Group 1: keywords whose last non-blank character is a lower-case "s", and
// options 2, 107, 135, 225.
int optionGroup(int option) {
  // These options count as group 1 whatever their keyword looks like. For the others the spelling
  // decides, and an option outside the keyword table falls into group 0.
  if (option == 2 || option == 107 || option == 135 || option == 225) return 1;
  const auto table = optionKeywords();
  if (option < 0 || option >= static_cast<int>(table.size())) return 0;
  // Keywords are fixed fields of 10 characters padded with blanks, so the last letter has to be
  // searched for from the end.
  const std::string_view word(table[static_cast<size_t>(option)].text, 10);
  const size_t last = word.find_last_not_of(' ');
  return last != std::string_view::npos && word[last] == 's' ? 1 : 0;
}

}  // namespace

// Ends a failed statement in stages: warnings return at once, skippable dimension errors next,
// then the blocks of the running levels are asked from the top down through recoverError. Only an
// error that none of them catches is reported and ends levels. With statusOut given, the code of a
// warning or of an uncaught error goes to the caller and its message is not printed.
StatementOutcome finishStatement(EngineGlobals& g, int16_t errorColumn, platform::StatusWord* statusOut,
                                 bool undo) {
  CallLevels& c = g.interpreter.calls;
  ControlStack& cs = g.interpreter.control;
  // A pending code counts only when the statement left no code of its own; it is cleared in either
  // case so that it cannot show up at a later statement.
  platform::StatusWord s = g.statusCode.isBlank() ? g.pendingStatusCode : g.statusCode;
  g.pendingStatusCode.clear();
  g.statusCode = s;
  if (!(s == status::ZZEXIT)) textScreen().keepFormFlag = 0;
  if (g.interpreter.trace.traceErrors) writeTraceErrorLine(g, s);

  // A warning ends no level and asks no block. Its message is printed only at level 0 and without
  // statusOut; inside a program it passes silently.
  if (s.isWarning()) {
    g.statusCode.clear();
    if (c.executionLevel == 0) {
      g.errorColumn = g.rawLength;
      cs.labelSearchState = 0;
      if (statusOut == nullptr) writeMessage(g, g.output, s);
    }
    emptyCommandLine(g);
    if (statusOut != nullptr) *statusOut = s;
    clearCommandState(g);
    return StatementOutcome::kWarning;
  }

  // Must come before the recovery, so that a program which catches the error can still find out
  // which one it was.
  if (!isZCode(s)) g.interpreter.recovery.lastErrorStatus = s.text;
  g.errorColumn = errorColumn;
  int failing = c.executionLevel;
  if (c.executionLevel == 0) {
    g.errorColumn = kNoErrorColumn;
  } else {
    // A file code of 0 marks a level without a file of its own.
    if (runningLevel(g).fileCode == 0) {
      // Compiled command text: the error belongs to the level below.
      --c.executionLevel;
      failing = c.executionLevel;
    }
    // Tested before any block is asked, so a skipped dimension error neither reaches a RECover nor
    // drops an undo record.
    const CommandCode command = g.commandCode;
    if ((command == kCmdAngle || command == kCmdDiameter || command == kCmdDistance || command == kCmdRadius) &&
        isDimensionErrorSkipped(g, g.statusCode)) {
      g.statusCode.clear();
      g.commandCode = kNoCommand;
      clearCommandState(g);
      return StatementOutcome::kSkipped;
    }
    // Taking off a level without a file can bring failing down to 0; the place is then read from
    // level 1.
    recordErrorPlace(g, std::max(failing, 1));
  }

  // The record the failed statement opened in the step being recorded goes.
  EngineContext* workspace = currentWorkspace();
  // Remembered here because the recording flag is taken back only after the blocks have been
  // asked.
  const bool pendingUndo = workspace != nullptr && workspace->undo.recording != 0;
  if (pendingUndo) dropNewestUndoRecord(workspace, undo);

  // A block of the failing level or of a caller may catch the error.
  int caughtAt = 0;
  // Level 0 has no blocks to ask. The loop also stops when the status has become blank.
  for (int level = failing; level >= 1 && !g.statusCode.isBlank(); --level) {
    if (recoverError(g, level)) {
      caughtAt = level;
      break;
    }
    const LevelRecord& record = c.levelRecords[static_cast<size_t>(level)];
    if (record.keepVariables) endSystemVariableLevel(g);
    // Drops the blocks of a level that did not catch. recoverError starts at the innermost open
    // block, so the count must end with the blocks of the next lower level before that one is
    // asked.
    cs.controlLevelCount = record.controlBase;
  }
  if (pendingUndo) workspace->undo.recording = 0;
  if (caughtAt > 0) {
    // End the levels above the catching one; its blocks stay as they are.
    const int16_t blocks = cs.controlLevelCount;
    while (c.executionLevel > caughtAt) popCallLevel(g, false);
    cs.controlLevelCount = blocks;
    ErrorRecovery& r = g.interpreter.recovery;
    // Set by catchByAction only. The flag is cleared before the menu resumes, so a later catch by
    // another kind of block does not resume it again.
    if (r.actionCaught != 0) {
      r.actionCaught = 0;
      resumeAfterMenu(g);
    }
    g.interpreter.currentOpcode = kOpcodeEnded;
    clearCommandState(g);
    return StatementOutcome::kCaught;
  }

  // Nothing caught the code. Errors are reported here, while other Z codes than "ZZSTOP" leave
  // through the branch below without a call trace.
  if (!isZCode(s)) {
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    if (statusOut == nullptr) {
      // The position is shown only while the command line still holds the statement, which is why
      // the line is emptied after the report.
      if (g.lineLength > 0) showErrorPosition(g.output, g, textScreen().width, g.errorColumn);
      writeMessage(g, g.output, s);
      ErrorRecovery& r = g.interpreter.recovery;
      // The name is cleared once printed, so the next error does not name the same file.
      if (!r.pendingFileName.empty()) {
        writeStdString(g.output, "File ");
        writeStdString(g.output, r.pendingFileName);
        writeNewLine(g.output);
        r.pendingFileName.clear();
      }
    }
    emptyCommandLine(g);
  } else if (!(s == status::ZZSTOP)) {
    // "ZZEXIT", "ZMEXIT" and their kin: leave the programs without a report.
    g.statusCode.clear();
    while (c.executionLevel > c.lowestProgramLevel) popCallLevel(g, false);
    // Of the codes that leave programs only "ZMEXIT" prints a message, and only when the caller
    // does not take the status.
    if (statusOut != nullptr) {
      *statusOut = s;
    } else if (s == status::ZMEXIT) {
      writeMessage(g, g.output, s);
    }
    clearCommandState(g);
    return StatementOutcome::kLeft;
  }
  // "ZZSTOP" and reported errors: the call trace, then every level ends.
  g.statusCode.clear();
  if (c.executionLevel > 0) {
    // The trace reads the level records, so it has to be written before they are unwound.
    if (statusOut == nullptr) writeLevelTrace(g, s);
    unwindCallLevels(g, true, false, true);
    // Cleared again because ending the levels may have set a new status.
    g.statusCode.clear();
  }
  if (statusOut != nullptr) *statusOut = s;
  clearCommandState(g);
  return StatementOutcome::kReported;
}

// Searches the blocks of one level from the innermost outwards. On a catch it returns true with
// statusCode cleared and the machine set to go on at the recovery part; otherwise the status stays
// for the next level. The open blocks must end with those of this level.
bool recoverError(EngineGlobals& g, int level) {
  ControlStack& cs = g.interpreter.control;
  CallLevels& calls = g.interpreter.calls;
  const platform::StatusWord s = g.statusCode;
  const LevelRecord& record = calls.levelRecords[static_cast<size_t>(level)];
  const bool compiled = record.fileCode != 0 && levelProgramText(g, level) == nullptr;
  const int k0 = cs.controlLevelCount;
  auto nothingCaught = [&] {
    if (level == 0) g.errorColumn = g.rawLength;
    return false;
  };
  // No block of this level is open, or the innermost one is already being skipped and cannot
  // catch.
  if (k0 <= record.controlBase || cs.controlLevels[static_cast<size_t>(k0)].state == kSkipInner) {
    return nothingCaught();
  }
  // Upper end of the codes that belong to the block being looked at: they are the entries saved +
  // 1 to c. With saved = 2 and c = 4 the block lists codes 3 and 4, and the next outer block is
  // then searched with c = 2.
  int c = cs.errorCodeCount;
  for (int k = k0; k > record.controlBase; --k) {
    ControlLevel& block = cs.controlLevels[static_cast<size_t>(k)];
    int32_t kind = block.kind;
    const int saved = block.savedErrorCodeCount;
    if (kind == kIfKind || kind == kRecoverKind || kind == kMinitKind) {
      c = saved;
      continue;
    }
    // A shown menu catches only while its ACTion waits, seen from the form or from the block's
    // state. Any other menu is closed on the way outwards, except in command text that is already
    // skipping.
    if (kind == kControlMenu || kind == kControlShownMenu) {
      MenuForm* form = currentForm(textScreen());
      const bool waiting = form != nullptr && form->formState == kFormStateCatching;
      if (kind == kControlShownMenu && (waiting || block.state == kFormStateCatching)) {
        block.state = 1;
        if (waiting) form->formState = kFormActionRuns;
        // Changes the local copy only, to choose the ACTion rules below; the kind in the stack is
        // set by catchByAction.
        kind = kControlAction;  // caught as an ACTion would
      } else {
        if ((compiled || cs.labelSearchState == 0) && textScreen().formLevel <= 0) {
          writeLine(g.output, "**Menu recovery error");
        } else if (compiled || cs.labelSearchState == 0) {
          popMenuForm(g);
        }
        c = saved;
        continue;
      }
    }
    // The interpreter's block structure errors; a code given to EXIt is the
    // program's own.
    if (s.text[0] == 'A' && g.commandCode != kCmdExit) return nothingCaught();
    bool caught = false;
    // An ACTion catches everything except "ZZSTOP", so even a request to leave such as "ZZEXIT"
    // stops here.
    if (kind == kControlAction) {
      // A block without codes of its own catches every error but no Z code.
      caught = !(s == status::ZZSTOP);
    } else if (saved >= c) {
      caught = !isZCode(s);
    } else {
      // With a list, only listed codes are caught, and here a Z code can match too if the program
      // names it.
      for (int e = c; e > saved && !caught; --e) caught = codeMatches(cs.errorCodes[static_cast<size_t>(e)], s);
    }
    if (!caught) {
      c = saved;
      continue;
    }
    ErrorRecovery& r = g.interpreter.recovery;
    // Must be saved before the status is cleared, as catchByAction reads it from here.
    r.deferredErrorStatus = s.text;
    g.statusCode.clear();
    if (kind == kControlAction) {
      catchByAction(g, k);
    } else if (compiled) {
      catchInCompiled(g, level, k);
    } else {
      catchInText(g, k);
    }
    return true;
  }
  return nothingCaught();
}

bool isDimensionErrorSkipped(EngineGlobals& g, const platform::StatusWord& s) {
  EngineContext* ws = currentWorkspace();
  ControlStack& cs = g.interpreter.control;
  // At level 0 dimension errors are passed over only while the workspace is being rebuilt; typed
  // directly, they are reported.
  if (g.interpreter.calls.executionLevel == 0) {
    if (ws == nullptr || !ws->rebuilding) return false;
  } else if (cs.controlLevelCount > runningLevel(g).controlBase) {
    // A TRY that lists codes wants to see the error itself, so it is not skipped. One with
    // savedErrorCodeCount 2 while errorCodeCount is 3 has one code of its own.
    const ControlLevel& inner = cs.controlLevels[static_cast<size_t>(cs.controlLevelCount)];
    if (inner.kind == kControlTry && inner.savedErrorCodeCount < cs.errorCodeCount) return false;
  }
  // This edition keeps no placed-part counters of a parent canvas, so
  // "UILNEX" is skipped like the other dimension errors.
  const bool skipped = s == status::UIDZER || s == status::UILARC || s == status::UILSHT ||
                       s == status::UINPLL || s == status::UILNEX;
  // The clamp keeps the index between 0 and kNoCommand whatever the command code is.
  if (skipped && g.interpreter.trace.traceCommands &&
      g.interpreter.trace.tracedCommands.test(static_cast<size_t>(std::clamp(g.commandCode, 0, kNoCommand)))) {
    switchOutputChannel(g);
    writeStdString(g.output, "Dimension error skipped");
    endTraceLine(g);
  }
  return skipped;
}

// Opens a trace line and must be paired with restoreOutputChannel. There is one place for the
// saved channel, so a second switch before the restore would overwrite it.
void switchOutputChannel(EngineGlobals& g) {
  TextOutput& out = g.output;
  TraceSwitches& t = g.interpreter.trace;
  // Text still buffered belongs to the old channel and has to leave before the channel changes.
  flushTextOutput(out);
  t.savedOutputChannel = out.outputChannel;
  t.savedOutputRedirected = out.outputRedirected;
  if (out.traceChannel != nullptr) {
    out.outputChannel = out.traceChannel;
    out.outputRedirected = 1;
  } else {
    // Without a trace file the trace goes to the screen, even if normal output is being
    // redirected.
    out.outputRedirected = 0;
    clearTextScreen(textScreen(), out);
    writeChar(out, static_cast<char>(kClearToEndOfLineCode));
  }
}

void restoreOutputChannel(EngineGlobals& g) {
  TextOutput& out = g.output;
  TraceSwitches& t = g.interpreter.trace;
  // The flush comes first, or the buffered trace text would go to the normal channel.
  flushTextOutput(out);
  out.outputChannel = static_cast<platform::FileUnit*>(t.savedOutputChannel);
  out.outputRedirected = t.savedOutputRedirected;
}

void stopTracing(EngineGlobals& g) {
  TraceSwitches& t = g.interpreter.trace;
  t.traceCommands = t.traceAssignments = t.tracePrompt = t.traceErrors = t.traceCheck = t.fullTrace = 0;
  g.output.messageEcho = 0;
  // Takes the hook out of the variable code, so assignments no longer call back into the trace.
  variableGlobals().assignmentTrace = nullptr;
  TextOutput& out = g.output;
  // The close status goes to a local, so a failing close does not disturb the engine's status.
  // Setting the pointer to null sends later trace lines to the screen and makes a second call
  // harmless.
  if (out.traceChannel != nullptr) {
    platform::StatusWord closing;
    platform::closeFileUnit(*out.traceChannel, closing);
    platform::destroyFileUnit(*out.traceChannel);
    delete out.traceChannel;
    out.traceChannel = nullptr;
  }
}

void traceStatement(EngineGlobals& g) {
  switchOutputChannel(g);
  writeTraceLineNumber(g);
  writeStdString(g.output, std::string_view(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0))));
  endTraceLine(g);
}

void showTracePrompt(EngineGlobals& g) {
  // The prompt names the running program, and at level 0 there is none.
  if (g.interpreter.calls.executionLevel <= 0) return;
  TextOutput& out = g.output;
  resetOutputLineCount(out);
  writeStdString(out, runningLevel(g).name);
  writeStdString(out, " TRACE> ");
  std::array<char, 80> answer{};
  int16_t length = 0;
  readLine(out, static_cast<int16_t>(answer.size()), answer, length);
}

bool isAssignmentTraced(const EngineGlobals& g, const VariableName& name) {
  const TraceSwitches& t = g.interpreter.trace;
  // Tracing the SET command traces every assignment.
  constexpr size_t kSetCommandCode = 335;
  if (t.traceCommands && t.tracedCommands.test(kSetCommandCode)) return true;
  if (!t.traceAssignments) return false;
  std::string_view patterns = t.traceVariablePatterns;
  // With assignment tracing on, a blank pattern list means every variable.
  if (patterns.find_first_not_of(' ') == std::string_view::npos) return true;
  const std::string text = variableNameText(name);
  // Takes the patterns apart at blanks: "DX* N?" tries "DX*" first, then "N?". The last pattern
  // has no blank after it, so its end is limited to the size of the rest.
  while (!patterns.empty()) {
    const size_t start = patterns.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    patterns.remove_prefix(start);
    const size_t end = std::min(patterns.find(' '), patterns.size());
    if (matchesPattern(patterns.substr(0, end), text)) return true;
    patterns.remove_prefix(end);
  }
  return false;
}

// Goes between '=' and the value, as in "A=FILE PART 3.5", and writes nothing outside a file
// context.
void writeFileContextPrefix(EngineGlobals& g) {
  const std::string& name = g.interpreter.fileContextName;
  if (name.empty()) return;
  writeStdString(g.output, "FILE ");
  writeStdString(g.output, name);
  writeChar(g.output, ' ');
}

void traceNamedAssignment(EngineGlobals& g, VariableWorkspace* ws, const VariableName& name, int type) {
  // After a failed statement the assignment may not have happened, so nothing is traced.
  if (!g.statusCode.isBlank() || !isAssignmentTraced(g, name)) return;
  TextOutput& out = g.output;
  switchOutputChannel(g);
  writeTraceLineNumber(g);
  if (type == 0 || type == 1 || type == 2) {
    writeStdString(out, type == 0 ? "SET " : type == 1 ? "DSET " : "ISET ");
  } else {
    writeStdString(out, "ISET(");
    const StatementNames& names = g.interpreter.names;
    // Types above 2 are name slot numbers counted from 1: type 3 writes nameSlots[2]. A number
    // outside the slots leaves the brackets empty.
    if (type > 0 && type <= names.nameSlotCount) writeVariableName(out, names.nameSlots[static_cast<size_t>(type - 1)]);
    writeStdString(out, ") ");
  }
  writeVariableName(out, name);
  writeChar(out, '=');
  writeFileContextPrefix(g);
  if (ws != nullptr) {
    // Reading the value back may fail; the restored status keeps the trace from turning that into
    // an error of the statement.
    const platform::StatusWord saved = g.statusCode;
    if (name.kind == kTextVariable) {
      std::string text;
      getStringVariablePathStd(ws, engineStatus().statusCode, name, text);
      writeStdString(out, quoteCommandText(text));
    } else {
      float value = 0.0f;
      getNumberVariablePath(ws, engineStatus().statusCode, name, value);
      writeNumberAuto(out, value, 1, currentUnitScale());
    }
    g.statusCode = saved;
  }
  endTraceLine(g);
}

namespace {

// The level whose program declared the variables of the running code.
int declaringLevel(const EngineGlobals& g) {
  // Walks down past levels whose call type lies above kCallMenuProgram, which run on the variables
  // of a program below them. The result is 0 when there is no such program.
  const CallLevels& c = g.interpreter.calls;
  int level = c.executionLevel;
  while (level > 0 && c.levelRecords[static_cast<size_t>(level)].callType > kCallMenuProgram) --level;
  return level;
}

// The packed name part of variable v of the program at a level; 0 when it
// cannot be read.
int32_t slotNamePart(EngineGlobals& g, int level, int v, bool local, int32_t cell) {
  const CallLevels& c = g.interpreter.calls;
  const LevelRecord& record = c.levelRecords[static_cast<size_t>(level)];
  // An argument keeps the cell it was given by the caller, so its name is found by looking for the
  // cell instead of the slot number.
  if (!local && v >= 1 && v <= record.argumentCount) {
    // An argument: the level's own table holds its cell under its name; an
    // action running in its context holds the table while it runs, a local
    // subroutine's level shares it.
    for (const VariablePair& pair : tablePairs(levelVariablesOf(c, c.executionLevel).variables)) {
      if (pair.cell == cell) return -std::abs(pair.key);  // tables keep magnitudes
    }
    return 0;
  }
  // Only a compiled program has a name table to read; for command text or a level without a file
  // the answer is 0.
  if (record.fileCode == 0 || levelProgramText(g, level) != nullptr) return 0;
  FileLayer& fl = engineFiles();
  // An unreadable table entry yields part 0 and leaves the status as it was.
  const platform::StatusWord saved = g.statusCode;
  int32_t part = 0;
  readProgramTableEntry(fl, record.fileCode, record.codeStart, v, local, part);
  g.statusCode = saved;
  return part;
}

}  // namespace

// Compiled code knows a variable only by slot and cell, so the name is looked up first and then
// checked against the trace patterns like a typed one.
void traceVariableSlot(EngineGlobals& g, VariableWorkspace* ws, int v, bool local, int32_t cell) {
  if (!g.statusCode.isBlank() || !g.pendingStatusCode.isBlank() || ws == nullptr) return;
  const int level = declaringLevel(g);
  const int32_t part = slotNamePart(g, level, v, local, cell);
  VariableName name;
  name.parts[0] = part;
  name.count = 1;
  name.kind = variableKindOfPart(part) == 1 ? kTextVariable : kNumberVariable;
  if (!isAssignmentTraced(g, name)) return;
  TextOutput& out = g.output;
  switchOutputChannel(g);
  writeTraceLineNumber(g);
  const int running = g.interpreter.calls.executionLevel;
  // The verb is added unless the running level is a command-text file.
  if (runningLevel(g).fileCode == 0 || levelProgramText(g, running) == nullptr) writeStdString(out, "SET ");
  writeNamePart(out, part, false);
  writeChar(out, '=');
  writeFileContextPrefix(g);
  const VariableStore& store = variableStoreOf(*ws);
  if (name.kind == kTextVariable) {
    // A cell that does not exist is shown as an empty quoted text.
    const VariableCell* c = cellAt(store, cell);
    writeStdString(out, quoteCommandText(c != nullptr ? std::string_view(c->text) : std::string_view()));
  } else {
    writeNumberAuto(out, getCellNumber(store, cell), 1, currentUnitScale());
  }
  endTraceLine(g);
}

// Shows the name of the source after '=' and not its value, so no cell is read.
void traceVariableCopy(EngineGlobals& g, const VariableName& target, const VariableName& source, bool define) {
  if (!isAssignmentTraced(g, target)) return;
  switchOutputChannel(g);
  writeTraceLineNumber(g);
  writeStdString(g.output, define ? "DSET " : "SET ");
  writeVariableName(g.output, target);
  writeChar(g.output, '=');
  writeFileContextPrefix(g);
  writeVariableName(g.output, source);
  endTraceLine(g);
}

// Rebuilds the command as typed from the parsed options: the verb in capitals, then the text of
// each option present. It relies on g.parsed still belonging to g.commandCode.
std::string buildCommandEcho(EngineGlobals& g) {
  std::string echo;
  bool written = false;
  const CommandCode command = g.commandCode;
  const auto verbs = commandKeywords();
  if (command >= 0 && command < 391 && command < static_cast<CommandCode>(verbs.size())) {
    const std::string_view word(verbs[static_cast<size_t>(command)].text, 10);
    const size_t end = word.find_last_not_of(' ') + 1;
    size_t keep = end;
    // Words of up to 6 characters are kept whole: "RECord" gives "RECORD". Longer ones are cut
    // after the last capital or digit: "RECTangle" gives "RECT".
    if (end > 6) {
      // Up to the last capital letter or digit: the shortest accepted form.
      keep = 0;
      for (size_t i = 0; i < end; ++i) {
        const char ch = word[i];
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) keep = i + 1;
      }
    }
    for (size_t i = 0; i < keep; ++i) {
      const char ch = word[i];
      echo += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
    written = !echo.empty();
  }
  const OptionPresentSet& present = g.parsed.present;
  // The leading argument follows the verb without a blank of its own. Three commands ask for its
  // text even when it is not marked present.
  if (present.test(kLeadingArgument) || command == kCmdDv || command == kCmdMvariable || command == kCmdRecord) {
    echo += optionText(g, kLeadingArgument);
  }
  if (command == kCmdChange) {
    // This command needs its options in a fixed order: group 1, then the last option, then group
    // 0. All other commands list them by ascending number.
    appendOptionTexts(g, 1, echo, written);
    if (present.test(kChangeLastOption)) {
      if (written) echo += ' ';
      echo += optionText(g, kChangeLastOption);
      written = true;
    }
    appendOptionTexts(g, 0, echo, written);
    return echo;
  }
  for (int option = 0; option < kLeadingArgument; ++option) {
    if (!present.test(static_cast<size_t>(option))) continue;
    if (written) echo += ' ';
    echo += optionText(g, option);
    written = true;
  }
  return echo;
}

// Appends the present options of one group by ascending number. The caller shares written across
// calls, so a blank goes between texts but not before the first; the two options the caller places
// itself are left out.
void appendOptionTexts(EngineGlobals& g, int selector, std::string& echo, bool& written) {
  for (int option = 0; option <= kLeadingArgument; ++option) {
    if (option == kChangeLastOption || option == kLeadingArgument) continue;
    if (!g.parsed.present.test(static_cast<size_t>(option)) || optionGroup(option) != selector) continue;
    if (written) echo += ' ';
    echo += optionText(g, option);
    written = true;
  }
}

// Variant for callers that hold no EngineGlobals; it uses the global one.
void traceStoreAssignment(VariableWorkspace* ws, const VariableName& name, int type) {
  traceNamedAssignment(engineGlobals(), ws, name, type);
}

}  // namespace engine
