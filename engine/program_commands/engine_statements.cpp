/*
 * Carries out the statements that close, end, delay or set the units of the engine. Each takes its
 * parameters from the parsed command in the engine globals and leaves a refusal in the status
 * word. Ending a program is itself signalled through that word: exitCommand sets a status even
 * when all went well, and the exit message holds the text that goes with it.
 */
#include "engine/program_commands/engine_statements.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/plot/screen_plot.h"
#include "engine/session/engine_state.h"
#include "engine/session/text_output.h"
#include "engine/workspace_commands/system_commands.h"
#include "pal/clock.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLongTextSize = 4096;
constexpr float kInchScale = 25.4f;
constexpr float kGapTolerance = kPointTolerance;

bool isStatusCodeText(std::string_view text) {
  if (text.size() != 6) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

void byeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  const bool inUse = call.workspace != nullptr && call.workspace->root != nullptr;
  // Only a workspace that holds something can refuse the statement; without a root the files are
  // closed whatever the window state.
  if (inUse && (engineInitialised() == 0 || !hasEngineWindow())) return (void)g.statusCode.set(status::UWSCLE);
  closeEngineFiles();
}

void parseHelpMessage(EngineGlobals& g, ExitMessage& message) {
  std::array<char, kLongTextSize> text{};
  int16_t length = 0;
  if (!getLongTextParam(g, kLeadingArgument, text, length)) return;
  // A negative length would turn into a huge size, hence the floor of 0.
  const std::string_view given(text.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
  if (isStatusCodeText(given)) {
    message.isCode = true;
    std::copy(given.begin(), given.end(), message.text.begin());
    return;
  }
  message.isCode = false;
  const size_t kept = std::min(given.size(), message.text.size());
  std::copy_n(given.begin(), kept, message.text.begin());
  message.length = static_cast<int16_t>(kept);
}

void exitCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, kLeadingArgument)) return (void)g.statusCode.set(status::ZZEXIT);
  ExitMessage& message = g.exitMessage;
  parseHelpMessage(g, message);
  // A text that could not be read keeps its own error instead of being replaced by an exit status.
  if (!g.statusCode.isBlank()) return;
  if (message.isCode) {
    g.statusCode.set(std::string_view(message.text.data(), 6));
  } else {
    g.statusCode.set(status::ZMEXIT);
  }
}

void pauseCommand(const CommandCall&) {
  const EngineGlobals& g = engineGlobals();
  // A statement without a number waits nothing.
  const float given = g.parsed.numberCount >= 1 ? numberAt(g, 1) : 0.0f;
  // Adding a half and truncating takes 2.5 to 3 and 0.4 to 0; -3 becomes -2 and fails the test
  // below.
  const double seconds = std::trunc(static_cast<double>(given) + 0.5);
  // The cap of 4,000,000 seconds makes 4,000,000,000 milliseconds, which still fits an unsigned
  // 32-bit count.
  if (seconds >= 1.0) pal::Sleep(static_cast<pal::DWORD>(std::min(seconds, 4.0e6) * 1000.0));
}

void unitsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  // Without a number the selector stays 0, so the statement only reports the units.
  int16_t selector = 0;
  if (g.parsed.numberCount >= 1 && !numberToCount(g, 1, selector)) return;
  if (selector == 1) workspace->unitFactor = kInchScale;
  if (selector == 2) workspace->unitFactor = 1.0f;
  // The variable store has its own copy of the scale, which must change together with the
  // workspace's.
  workspace->variables.store.unitScale = workspace->unitFactor;
  if (selector == 0 || g.interpreter.calls.executionLevel == 0) {
    TextOutput& out = textOutput();
    writeText(out, "Current input is in ");
    writeText(out, workspace->unitFactor == 1.0f ? "metric." : "inches.");
    writeNewLine(out);
    writeNewLine(out);
  }
  // Dividing keeps the tolerance the same real length in either unit: 0.005 becomes about 0.0002
  // for inch input.
  workspace->tolerance = kGapTolerance / workspace->unitFactor;
}

}  // namespace engine
