#pragma once
// The command dispatcher: the command code of a parsed statement selects the
// handler that does its work.
//
// Handlers belong to the subsystems that own what they change; each adds its
// handler to the command handlers of the services record
// (engine/context/command_tables.h) under the code of the command that owns
// it (commands that share a handler reach it through the owner's slot). A
// command without a handler answers "UICSYS" ("This feature is not available
// in this edition") and changes nothing. Statements that run
// only as compiled I-code answer "UICCOD"; the assignments leave a blank
// status; a few commands do nothing at all.
//
// The dispatcher runs the handlers of the current workspace's record, and of
// the start-up record between workspaces (runningServices).
#include <string_view>

#include "engine/context/command_tables.h"
#include "engine/context/current_context.h"
#include "engine/parser/parser_state.h"

namespace engine {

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

// Runs the handler of the parsed command (commandCode of the global block),
// with the rewrites of DELete, DELETEH, LISt, SMOOTH, KERf and DIMension.
void dispatchCommand();

}  // namespace engine
