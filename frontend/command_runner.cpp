/*
 * Runs a line of the command language and reduces its outcome to a six-letter code whose blank
 * first letter means success. runEngineCommand makes the workspace and view current, loads the
 * line, executes it until nested programs have ended, and then clears the context again. It takes
 * no lock itself, while engineRunCommand and engineRunStartupCommand take the engine lock around
 * it and pass the one shared last-error buffer as status.
 */
#include "frontend/command_runner.h"

#include "engine/base/engine_lock.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"

namespace engine {

namespace {

StatusBuffer& lastError() {
  static StatusBuffer buffer{' ', ' ', ' ', ' ', ' ', ' '};
  return buffer;
}

void copyCode(const platform::StatusWord& code, StatusBuffer& to) {
  for (size_t i = 0; i < to.size(); ++i) to[i] = code.text[i];
}

}  // namespace

bool tracing(const EngineGlobals& g) { return g.interpreter.trace.traceCommands || g.output.messageEcho; }

void writeTraceLine(EngineGlobals& g, std::string_view first, std::string_view second) {
  TextOutput& out = g.output;
  // Text already waiting is flushed before the channel is switched, so it still goes to the old
  // channel; the flush after the new line does the same for the trace text.
  flushTextOutput(out);
  platform::FileUnit* const savedChannel = out.outputChannel;
  const uint8_t savedRedirected = out.outputRedirected;
  if (out.traceChannel) {
    out.outputChannel = out.traceChannel;
    out.outputRedirected = 1;
  }
  writeStdString(out, first);
  writeStdString(out, second);
  writeNewLine(out);
  flushTextOutput(out);
  out.outputChannel = savedChannel;
  out.outputRedirected = savedRedirected;
}

int runEngineCommand(EngineContext* workspace, EngineView* view, void* owner, std::string_view text,
                     StatusBuffer& status) {
  EngineGlobals& g = engineGlobals();
  const int16_t depth = g.interpreter.calls.executionLevel;
  const int16_t undefinedParameters = g.interpreter.calls.undefinedParameterCount;
  if (tracing(g)) writeTraceLine(g, "!iruncommand: ", text);
  setCurrentContext(workspace, view);
  if (view) view->ownerCommand = owner;
  g.statusCode.text[0] = ' ';
  clearCommandState(g);
  status.fill(' ');
  if (!setRawLine(g, text, g.statusCode)) {
    copyCode(g.statusCode, status);
  } else {
    // The status is blanked on each round, so only the last round's error survives. If the line
    // starts a program at depth 0 and the level rises to 1, the rounds go on until it is 0 again.
    do {
      status[0] = ' ';
      char result = ' ';
      platform::StatusWord code;
      executeParsedCommand(result, &code);
      if (result != ' ') {
        copyCode(code, status);
        // The result letter replaces the first letter of the copied code, so it alone decides
        // between error, warning and success.
        status[0] = result;
      }
    } while (g.interpreter.calls.executionLevel > depth);
  }
  g.statusCode.text[0] = ' ';
  setCurrentContext(nullptr, nullptr);
  // Only the first letter is blanked: "WABCDE" becomes " ABCDE" and the call returns 1.
  if (status[0] == 'W') status[0] = ' ';
  g.interpreter.calls.undefinedParameterCount = undefinedParameters;
  if (tracing(g)) {
    std::string line = "!RETURN to gui";
    if (status[0] != ' ') line.append(" with error = ").append(status.data(), status.size());
    writeTraceLine(g, line, "");
  }
  if (view) view->ownerCommand = nullptr;
  return status[0] == ' ' ? 1 : 0;
}

int engineRunCommand(EngineContext* workspace, EngineView* view, void* owner, std::string_view text) {
  EngineLockGuard lock(engineLock());
  return runEngineCommand(workspace, view, owner, text, lastError());
}

void takeEngineErrorCode() {
  EngineGlobals& g = engineGlobals();
  StatusBuffer& buffer = lastError();
  buffer[0] = ' ';
  if (!g.statusCode.isBlank()) {
    copyCode(g.statusCode, buffer);
    g.statusCode.text[0] = ' ';
  }
  // Copied second, so the pending code wins when both are set.
  if (!g.pendingStatusCode.isBlank()) {
    copyCode(g.pendingStatusCode, buffer);
    g.pendingStatusCode.text[0] = ' ';
  }
}

const StatusBuffer& engineLastErrorCode() { return lastError(); }

void clearEngineLastError() { lastError()[0] = ' '; }

int engineRunStartupCommand() {
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  int ok = 0;
  {
    EngineLockGuard lock(engineLock());
    ok = runEngineCommand(&workspace, view.get(), nullptr, "EXE TRVNIXSTARTUP", lastError());
  }
  view.reset();
  releaseWorkspace(&workspace);
  return ok;
}

}  // namespace engine
