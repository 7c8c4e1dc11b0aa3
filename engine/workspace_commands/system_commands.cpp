#include "engine/workspace_commands/system_commands.h"

#include <string>

#include "engine/base/file_text_guard.h"
#include "engine/report_commands/file_channels.h"
#include "engine/command_params/parsed_command.h"
#include "engine/interpreter/call_levels.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/files/file_layer.h"
#include "engine/files/page_cache.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "pal/process.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"
#include "platform/win_files.h"

namespace engine {

namespace {

constexpr std::size_t kPathLimit = 132;
constexpr std::size_t kCommandTextLimit = 4096;

bool atCommandLevel(const EngineGlobals& g) { return g.interpreter.calls.executionLevel == 0; }

float unitFactorOf(const CommandCall& call) {
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  return workspace ? workspace->unitFactor : 1.0f;
}

// A text that begins with a quote loses its first and last characters to
// blanks, as the shell would otherwise see the quotes of the command word.
void blankOuterQuotes(std::string& text) {
  if (text.empty() || (text.front() != '"' && text.front() != '\'')) return;
  text.front() = ' ';
  text.back() = ' ';
}

}  // namespace

void doCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (!checkProcessStartAllowed(g)) return;
  TextOutput& out = textOutput();
  beginFreeText(textScreen(), out, kNormalCode);
  flushTextOutput(out);
  std::string text;
  if (optionPresent(g, option::kLeadingArgument)) getTextParamAsString(g, option::kLeadingArgument, text);
  // The command line the shell gets holds at most 4,095 bytes; a longer one
  // is refused rather than cut, so that no part of a command runs.
  if (text.size() >= kCommandTextLimit) return (void)g.statusCode.set(status::UITBUF);
  blankOuterQuotes(text);
  const int result = pal::runSystemCommand(text);
  if (result == pal::kSystemCommandWaitFailed) g.statusCode.set(status::UICLNK);
  if (result == pal::kSystemCommandNotStarted && atCommandLevel(g)) {
    writeText(out, "Op system error");
    writeValueOrBig(out, 1.0f, unitFactorOf(call));
    writeLine(out, " from DO command.");
  }
  // What the command printed stands in the window: the page starts again.
  resetOutputLineCount(out);
}

void directoryCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  if (!checkProcessStartAllowed(g)) return;
  const bool hasPath = optionPresent(g, option::kLeadingArgument);
  if (hasPath) {
    std::string path;
    getTextParamAsString(g, option::kLeadingArgument, path);
    if (path.size() > kPathLimit) return (void)g.statusCode.set(status::UITBUF);
    if (platform::setCurrentDirectoryUtf8(path) != 0) return (void)g.statusCode.set(status::UFAVOL);
  }
  if (!g.statusCode.isBlank() || (hasPath && !atCommandLevel(g))) return;
  writeLine(textOutput(), platform::currentDirectoryUtf8().c_str());
}

namespace {

// Closes and deletes a unit; false when the close failed.
bool closeOwnedUnit(platform::FileUnit*& unit) {
  platform::StatusWord closing;
  platform::closeFileUnit(*unit, closing);
  platform::deleteFileUnit(unit);
  unit = nullptr;
  return closing.isBlank();
}

}  // namespace

void closeEngineFiles() {
  EngineGlobals& g = engineGlobals();
  TextOutput& out = g.output;
  clearStatus(g);
  if (g.interpreter.calls.executionLevel > 0) unwindCallLevels(g, true, false, true);
  g.rawPosition = g.rawLength;
  platform::FileUnit*& journal = g.interpreter.journal.journalUnit;
  if (journal) {
    writeLine(out, "Closing journal file.");
    platform::endFileUnitLine(*journal);
    if (!closeOwnedUnit(journal)) g.statusCode.set(status::UIJCLO);
  }
  if (out.traceChannel) {
    writeLine(out, "Closing TRACE file.");
    (void)closeOwnedUnit(out.traceChannel);
    // The message echo goes to that file only.
    out.messageEcho = 0;
  }
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
    clearStatus(g);
    const int16_t state = g.channels.states[static_cast<std::size_t>(channel)];
    if (state <= kChannelClosed) continue;
    writeLine(out, state == kChannelReading ? "Closing GET file." : "Closing OUTPUT file.");
    closeChannel(g, channel);
  }
  resetRecordCursor(engineFiles());
  textScreen().echoTyped = 1;
}

}  // namespace engine
