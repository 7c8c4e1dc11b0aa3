#pragma once
// The command dispatcher: the command code of a parsed statement selects the
// handler that does its work.
//
// Handlers belong to the subsystems that own what they change; each installs
// its handler into the dispatch table under the code of the command that owns
// it (commands that share a handler reach it through the owner's slot). A
// command whose handler is not installed answers "UICSYS" ("This feature is
// not available in this edition") and changes nothing. Statements that run
// only as compiled I-code answer "UICCOD"; the assignments leave a blank
// status; a few commands do nothing at all.
//
// The table is process-wide and written at start-up (or by a test), then only
// read, under the engine lock.
#include <string_view>

#include "engine/context/current_context.h"
#include "engine/parser/parser_state.h"

namespace engine {

// What a handler is given: the command being run (after the dispatcher's
// rewrites), the current workspace and view, and UNDO's value 1.
struct CommandCall {
  CommandCode command = kNoCommand;
  EngineContext* workspace = nullptr;
  EngineView* view = nullptr;
  int value = 0;
};
using CommandHandler = void (*)(const CommandCall& call);

// Handler slots: the code of the owning command, and one slot beyond the
// commands for SMOOTH with FROm (curve smoothing; SMOOTH's own slot is the
// image smoothing).
inline constexpr int kCurveSmoothingSlot = kNoCommand + 1;
inline constexpr int kHandlerSlotCount = kCurveSmoothingSlot + 1;

// The command code of a command word spelled as in the command table
// ("ZOOm", "CHANGETEXt"); kNoCommand for none.
CommandCode commandCodeOf(std::string_view tableSpelling);

// How the dispatcher answers a code without looking at handlers.
enum class DispatchKind {
  kHandler,      // runs a handler (or answers "UICSYS" when none is installed)
  kCompiledOnly, // "UICCOD": runs only as compiled I-code
  kAssignment,   // the status's first character is blanked
  kNothing,      // nothing happens
};
DispatchKind dispatchKind(CommandCode command);
// The slot whose handler serves the command (its own code for most).
int handlerSlot(CommandCode command);

// Installs or removes (nullptr) the handler of a slot; clears every slot.
void installCommandHandler(int slot, CommandHandler handler);
void clearCommandHandlers();

// Runs the handler of the parsed command (commandCode of the global block),
// with the rewrites of DELete, DELETEH, LISt, SMOOTH, KERf and DIMension.
void dispatchCommand();

}  // namespace engine
