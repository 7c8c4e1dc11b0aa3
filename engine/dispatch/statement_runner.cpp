// One statement from fetch to error report.
#include "engine/dispatch/statement_runner.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/commands/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/files/file_layer.h"
#include "engine/files/program_reader.h"
#include "engine/interpreter/icode_machine.h"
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

void installStatementServices() {
  icodeServices().compileAndRunText = &compileAndRunText;
  installProgramStatementReader();
}

void executeParsedCommand(char& result) {
  EngineGlobals& g = engineGlobals();
  fetchStatement(g);
  WorkspaceGlobals& session = workspaceGlobals();
  if (session.interruptRequested) {
    g.statusCode.set(status::ZZSTOP);
    session.interruptRequested = 0;
  } else if (g.statusCode.isBlank() && g.interpreter.currentOpcode != kOpcodeEnded) {
    dispatchCommand();
  }
  if (!commandSucceeded(g)) reportCommandError(g, result);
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
