// One statement from fetch to error report.
#include "engine/dispatch/statement_runner.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/commands/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/files/file_layer.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/statement_input.h"
#include "engine/parser/statement.h"
#include "engine/session/message_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The next free scratch page for compiled texts; nested texts take the next.
int& scratchSlot() {
  static int slot = kFirstCompileSlot;
  return slot;
}

// Compiles the command line in the buffer (or the text) and runs its code.
void runCompiled(EngineGlobals& g, const std::vector<uint8_t>& code) {
  int& slot = scratchSlot();
  if (slot > kLastCompileSlot) {
    g.statusCode.set(status::EXPLNG);
    return;
  }
  FileLayer& files = engineFiles();
  PageBuffer& page = files.buffers[static_cast<size_t>(slot)];
  page.fill(0);
  std::copy_n(code.begin(), std::min(code.size(), page.size()), page.begin());
  const int16_t mine = static_cast<int16_t>(slot++);
  int32_t position = 0;
  g.interpreter.currentOpcode = 0;
  runIcode(g, files, 0, 0, position, mine);
  --slot;
}

// Takes the next statement of rawLine, compiles it and runs it up to its
// command code. An empty statement runs nothing.
void fetchStatement(EngineGlobals& g) {
  readNextStatement(g, 0);
  g.interpreter.currentOpcode = kOpcodeEnded;
  if (!g.statusCode.isBlank() || g.wordLength <= 0) return;
  // Block statements belong to command-text files.
  if (isBlockStatement(g.commandCode)) return (void)g.statusCode.set(status::UMCINP);
  g.parsed.commandText.assign(commandLineSpan(g, 1, g.lineLength));
  std::vector<uint8_t> code;
  if (!compileStatementBytes(icodeCompiler(), code)) return;
  runCompiled(g, code);
}

// Reports a failed or warned statement: the message line, then the code's
// first letter for the caller; a warning is cleared after its message.
void reportCommandError(EngineGlobals& g, char& result) {
  const platform::StatusWord code = g.statusCode.isBlank() ? g.pendingStatusCode : g.statusCode;
  if (code.text[0] != 'Z') writeMessage(g, g.output, code);
  result = code.text[0];
  if (code.isWarning()) {
    clearStatus(g);
    g.pendingStatusCode.text[0] = ' ';
  }
}

}  // namespace

void compileAndRunText(EngineGlobals& g, std::string_view text, int kind) {
  std::vector<uint8_t> code;
  if (!compileCommandText(icodeCompiler(), text, code, kind)) return;
  runCompiled(g, code);
}

void runCompiledCode(EngineGlobals& g, const std::vector<uint8_t>& code) { runCompiled(g, code); }

// EXEcute name: runs the command file of that name as a new level; the
// command runner then takes its statements until it ends.
void executeProgram(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (slot.textCount <= 0) return (void)g.statusCode.set(status::UIDMIS);
  std::string name(textAt(g, slot.firstText));
  (void)pushCallLevel(g, kCallExecute, name, 0);
}

void installStatementServices() {
  icodeServices().compileAndRunText = &compileAndRunText;
  installBuiltinEvaluator();
  installProgramTextReader();
  installCommandHandler(kCmdExecute, &executeProgram);
}

void executeParsedCommand(char& result) {
  EngineGlobals& g = engineGlobals();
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
    dispatchCommand();
  }
  if (!g.statusCode.isBlank() && g.interpreter.calls.executionLevel > 0 && !g.statusCode.isWarning()) {
    // An error in a running program: a TRY of its text file may catch it;
    // otherwise it is reported and every program level ends.
    if (!catchInTextFile(g)) {
      reportCommandError(g, result);
      const platform::StatusWord error = g.statusCode;
      g.statusCode.clear();
      unwindCallLevels(g, true, false, true);
      g.statusCode = error;
    }
  } else if (!commandSucceeded(g)) {
    reportCommandError(g, result);
  }
  clearCommandState(g);
}

void executeCommandText(std::string_view text) {
  EngineGlobals& g = engineGlobals();
  if (!setRawLine(g, text)) return;
  const int16_t level = g.interpreter.calls.executionLevel;
  g.interpreter.calls.executionLevel = 0;
  clearCommandState(g);
  char result = ' ';
  executeParsedCommand(result);
  g.interpreter.calls.executionLevel = level;
}

}  // namespace engine
