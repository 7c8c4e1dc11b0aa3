// One statement from fetch to error report.
#include "engine/dispatch/statement_runner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/builtins/expression_services.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/unit_conversion.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/library_calls.h"
#include "engine/files/file_layer.h"
#include "engine/files/icode_container.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/command_journal.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/menu_try.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/interpreter/statement_input.h"
#include "engine/parser/statement.h"
#include "engine/session/message_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kGosubOption = 126;  // EXEcute's local subroutine to start at
constexpr CommandCode kCmdMenuRecover = 225;  // MRECOVER
constexpr CommandCode kCmdMenuTry = 234;      // MTRY
constexpr CommandCode kCmdRead = 293;         // REAd
// The program name that EXEcute takes as "raise the last error again".
constexpr std::string_view kReraiseProgram = "AZHXRQKEWX";

// Runs compiled code from the next scratch page; nested texts take the
// pages after it; code that only pushes a constant needs no page. The
// scratch state is given back by the caller.
void runCompiled(EngineGlobals& g, const std::vector<uint8_t>& code, int32_t& position) {
  ScratchPages& scratch = g.interpreter.scratch;
  const int slot = scratch.scratchLevel;
  if (slot < kFirstCompileSlot || slot > kLastCompileSlot) {
    g.statusCode.set(status::EXPLNG);
    return;
  }
  FileLayer& files = engineFiles();
  position = 0;
  g.interpreter.currentOpcode = 0;
  if (runConstantSnippet(g, files, code, position)) return;
  // The page holds the code and zeros after it: only what the code put there
  // before beyond this code is cleared.
  PageBuffer& page = files.buffers[static_cast<size_t>(slot)];
  int16_t& filled = files.compiledBytes[static_cast<size_t>(slot)];
  const size_t used = std::min(code.size(), page.size());
  std::copy_n(code.begin(), used, page.begin());
  if (static_cast<size_t>(filled) > used) {
    std::fill(page.begin() + static_cast<std::ptrdiff_t>(used), page.begin() + filled, 0);
  }
  filled = static_cast<int16_t>(used);
  scratch.scratchLevel = static_cast<int16_t>(slot + 1);
  scratch.scratchWritePos = static_cast<int16_t>(used);
  scratch.scratchEnd = (slot - kFirstCompileSlot + 1) * kPageSize + static_cast<int32_t>(used);
  position = 0;
  g.interpreter.currentOpcode = 0;
  runIcode(g, files, 0, 0, position, static_cast<int16_t>(slot));
}

void runCompiled(EngineGlobals& g, const std::vector<uint8_t>& code) {
  const ScratchPages saved = g.interpreter.scratch;
  int32_t position = 0;
  runCompiled(g, code, position);
  g.interpreter.scratch = saved;
}

// Hands the code of a text compiled at a statement's start to whoever asked
// for it (the statement input, translating the statement).
void captureCode(const std::vector<uint8_t>* code) {
  std::vector<uint8_t>*& capture = compiledCodeCapture();
  if (capture == nullptr) return;
  if (code != nullptr) *capture = *code;
  else capture->clear();
  capture = nullptr;
}

bool isMacroDelimiter(char c) {
  return std::strchr(" ;,=><+-*/'\"():", c) != nullptr && c != '\0';
}

// Takes the next statement of rawLine, compiles it and runs it up to its
// command code. An empty statement runs nothing.
void fetchStatement(EngineGlobals& g) {
  if (replayStatement(g)) return;
  readNextStatement(g, 0, g.statusCode);
  g.interpreter.currentOpcode = kOpcodeEnded;
  if (!g.statusCode.isBlank() || g.wordLength <= 0) return;
  if (!g.interpreter.macroList.empty()) expandCommandMacros(g);
  // Block statements belong to command-text files.
  if (isBlockStatement(g.commandCode)) return (void)g.statusCode.set(status::UMCINP);
  g.parsed.commandText.assign(commandLineSpan(g, 1, g.lineLength));
  noteTypedStatement(g);
  uint8_t stop = 0;
  compileAndRunText(g, kCommandTextKind, true, stop);
  if (!stop) g.interpreter.currentOpcode = kOpcodeEnded;
}

// The source line of the running compiled program's statement (0 when the
// program has no line table).
int16_t compiledLineNumber(EngineGlobals& g) {
  const LevelRecord& level = runningLevel(g);
  if (level.fileCode == 0) return 0;
  const platform::StatusWord saved = g.statusCode;
  int16_t line = 0;
  icodeLineNumber(engineFiles(), level.fileCode, level.codeStart, level.position, line);
  g.statusCode = saved;
  return line;
}

// With command tracing on, a traced command is echoed on the alternate
// channel in its normalised form before it runs.
void traceCommandEcho(EngineGlobals& g) {
  const TraceSwitches& t = g.interpreter.trace;
  if (!t.traceCommands || g.commandCode < 0 || g.commandCode > kNoCommand) return;
  if (!t.tracedCommands.test(static_cast<size_t>(g.commandCode)) || g.commandCode == kNoCommand) return;
  // A command-text file traces its statements as they are read.
  const int level = g.interpreter.calls.executionLevel;
  if (level > 0 && levelProgramText(g, level) != nullptr) return;
  const std::string echo = buildCommandEcho(g);
  switchOutputChannel(g);
  if (level > 0) writeCurrentLineNumber(g.output, compiledLineNumber(g));
  writeStdString(g.output, echo);
  writeNewLine(g.output);
  restoreOutputChannel(g);
  if (t.tracePrompt) showTracePrompt(g);
}

}  // namespace

void compileAndRunText(EngineGlobals& g, int kind, bool lateEvaluation, uint8_t& stop) {
  ScratchPages& scratch = g.interpreter.scratch;
  const ScratchPages saved = scratch;
  const CommandCode command = g.commandCode;
  if ((command == kCmdDo || command == kCmdDirectory || command == kCmdSearch) && scratch.scratchWritePos > 0) {
    lateEvaluation = false;  // inside another compilation: substituted now
  }
  stop = 1;
  bool computed = false;
  const std::vector<uint8_t>* code = compileLineCode(icodeCompiler(), kind, lateEvaluation, computed);
  const bool compiled = code != nullptr;
  captureCode(code);
  if (kind != kCommandTextKind && !computed) stop = 0;
  if (compiled && g.interpreter.systemVariables.pendingSystemVariableCount > 0) {
    // System variables are defined by the programs that QNVAREXE runs, never
    // by a text compiled here.
    g.statusCode.set(status::UIDINV);
  } else if (compiled) {
    int32_t position = 0;
    runCompiled(g, *code, position);
    if (!computed && g.interpreter.currentOpcode == kOpcodeEnded) {
      // The machine passed the end code: the whole text ran.
      g.interpreter.currentOpcode = 0;
      stop = 0;
    }
  }
  scratch = saved;
}

void compileAndRunText(EngineGlobals& g, std::string_view text, int kind) {
  const std::vector<uint8_t>* code = compileTextCode(icodeCompiler(), text, kind);
  captureCode(code);
  if (code == nullptr) return;
  runCompiled(g, *code);
}

void expandCommandMacros(EngineGlobals& g) {
  const std::vector<MacroDefinition>& macros = g.interpreter.macroList;
  int i = 1;
  while (i + 2 < g.lineLength) {
    const auto at = [&](int k) { return g.commandLine[static_cast<size_t>(k)]; };
    const bool starts = (i == 1 || isMacroDelimiter(at(i - 1))) && (at(i) == 'M' || at(i) == 'm') &&
                        (at(i + 1) == 'A' || at(i + 1) == 'a') && (at(i + 2) == 'C' || at(i + 2) == 'c');
    if (!starts) {
      ++i;
      continue;
    }
    int end = i + 3;
    while (end <= g.lineLength && !isMacroDelimiter(at(end))) ++end;
    const int length = end - (i + 3);
    const MacroDefinition* found = nullptr;
    if (length >= 1 && length <= 10) {
      std::array<char, 10> name;
      name.fill(' ');
      for (int k = 0; k < length; ++k) name[static_cast<size_t>(k)] = static_cast<char>(std::toupper(static_cast<unsigned char>(at(i + 3 + k))));
      for (const MacroDefinition& m : macros) {
        if (m.name == name) {
          found = &m;
          break;
        }
      }
    }
    if (found == nullptr) {
      ++i;
      continue;
    }
    const int removed = end - i;
    const int n = static_cast<int>(found->text.size());
    if (g.lineLength - removed + n > kCommandLineSize - 1) return;  // too long: the rest stays unexpanded
    std::string line(&g.commandLine[1], static_cast<size_t>(g.lineLength));
    line.replace(static_cast<size_t>(i - 1), static_cast<size_t>(removed), found->text);
    std::copy(line.begin(), line.end(), g.commandLine.begin() + 1);
    g.lineLength = static_cast<int16_t>(line.size());
    g.commandLine[static_cast<size_t>(g.lineLength) + 1] = '\0';
    i += n;  // the inserted text is not expanded again
    scanCommandWord(g);
    lookupCommandWord(g, g.statusCode);
  }
}

void runCompiledCode(EngineGlobals& g, const std::vector<uint8_t>& code) { runCompiled(g, code); }

// EXEcute name [GOSUB subroutine]: runs the program of that name (a command
// file or a compiled program) as a new level; the command runner then takes
// its statements until it ends. GOSUB name runs a local subroutine of the
// running program in its context; REAd name runs a command file at a read
// level, whose variables stay with its caller. Subroutine names are
// upper-cased unless LOWercase is given, as DEFSUBrout keeps them; program
// and file names stay as written (the file layer resolves them without
// regard to case). The program "AZHXRQKEWX" is never run: EXEcute of it
// raises the last error a statement ended with again.
void executeProgram(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (slot.textCount <= 0) return (void)g.statusCode.set(status::UIDMIS);
  std::string name;
  if (call.command == kCmdGosub) {
    getTextParamCasedString(g, kLeadingArgument, name);
    (void)pushCallLevel(g, kCallGosub, name, 0);
    return;
  }
  name = textAt(g, slot.firstText);
  if (call.command == kCmdRead) {
    (void)pushCallLevel(g, kCallRead, name, 0);
    return;
  }
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == kReraiseProgram) {
    const platform::StatusWord last(std::string_view(g.interpreter.recovery.lastErrorStatus.data(), 6));
    if (g.statusCode.isBlank() && !last.isBlank()) g.statusCode = last;
    return;
  }
  std::string subroutine;
  const ParameterSlot& start = parameterSlot(g, kGosubOption);
  if (g.parsed.present.test(kGosubOption) && start.textCount > 0) getTextParamCasedString(g, kGosubOption, subroutine);
  // The program's placement comes from the same options as a copy's (BY,
  // ROTate, SCAle, NEGate, ABOut, FROm, POSition ...); none places nothing.
  Transform2D placement = identityTransform();
  if (!getPlacementPoint(g, currentUnitScale(), placement)) return;
  (void)pushCallLevel(g, kCallExecute, placement, name, subroutine, 0);
}

// RETurn stopped on by a compiled program: the level ends and its caller
// resumes (in a command-text file the statement input ends the level).
void returnFromProgram(EngineGlobals& g) {
  if (g.interpreter.calls.executionLevel <= 0) return (void)g.statusCode.set(status::UMCINP);
  popCallLevel(g, true);
}

void addStatementServices(EngineServices& services) {
  IcodeServices& icode = services.icode;
  icode.compileAndRunText = &compileAndRunText;
  icode.compileAndRunLine = &compileAndRunText;
  icode.translatedText = &compileAndRunText;
  icode.translatedLine = &compileAndRunText;
  icode.expandCommandMacros = &expandCommandMacros;
  icode.addPartArgumentsToCommandLine = &addPartArgumentsToCommandLine;
  services.commandLine = &runEngineCommandLine;
  addBuiltinEvaluator(icode);
  addBuiltinExpressionServices(services.builtinExpressions);
  addBuiltinFunctions(services.builtins);
  addLibraryFunctions(services.builtins);
  services.expressionUnits = &convertParameterLengths;
  CommandHandlers& table = services.commands;
  table.set(kCmdExecute, &executeProgram);
  table.set(kCmdGosub, &executeProgram);
  table.set(handlerSlot(kCmdMenuTry), [](const CommandCall&) { menuTry(engineGlobals()); });
  table.set(handlerSlot(kCmdMenuRecover), [](const CommandCall&) { menuRecover(engineGlobals()); });
}

void executeParsedCommand(char& result, platform::StatusWord* reported) {
  EngineGlobals& g = engineGlobals();
  // The variable names a statement collects are its own: a command that
  // stores into its names must not see those of the statement before it.
  g.interpreter.names.nameSlotCount = 0;
  if (g.interpreter.calls.executionLevel == 0) {
    fetchStatement(g);
  } else {
    bool ready = false;
    nextStatement(g, ready);
  }
  WorkspaceGlobals& session = workspaceGlobals();
  if (session.interruptRequested) {
    g.statusCode.set(status::ZZSTOP);
    session.interruptRequested = 0;
  } else if (g.statusCode.isBlank() && g.interpreter.currentOpcode != kOpcodeEnded) {
    traceCommandEcho(g);
    if (g.commandCode == kCmdReturn) {
      returnFromProgram(g);
    } else {
      dispatchCommand();
    }
  }
  if (!g.interpreter.journal.journalLine.empty()) {
    // The typed statement ran: the journal keeps it (a failed one is dropped).
    if (commandSucceeded(g)) journalTypedLine(g, moreTypedStatements(g));
    g.interpreter.journal.journalLine.clear();
  }
  if (!commandSucceeded(g)) {
    // Warnings, skipped dimension errors, errors a block catches and errors
    // that end the programs: the statement completion decides and reports.
    const platform::StatusWord code = g.statusCode.isBlank() ? g.pendingStatusCode : g.statusCode;
    switch (finishStatement(g, g.errorColumn, nullptr, false)) {
      case StatementOutcome::kWarning: result = 'W'; break;
      case StatementOutcome::kLeft:
      case StatementOutcome::kReported: result = code.text[0]; break;
      default: break;
    }
    if (reported != nullptr && result != ' ') *reported = code;
  }
  clearCommandState(g);
}

void executeCommandText(std::string_view text) {
  EngineGlobals& g = engineGlobals();
  if (!setRawLine(g, text, g.statusCode)) return;
  const int16_t level = g.interpreter.calls.executionLevel;
  g.interpreter.calls.executionLevel = 0;
  clearCommandState(g);
  char result = ' ';
  platform::StatusWord code;
  executeParsedCommand(result, &code);
  if (result != ' ' && result != 'W') g.statusCode = code;
  g.interpreter.calls.executionLevel = level;
}

}  // namespace engine
