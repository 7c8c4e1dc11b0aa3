#pragma once
// The statements that act on the engine as a whole: BYE (closes what the
// engine has open), EXIt (ends the running programs, with a status code or
// a message of its own), PAUSE (waits whole seconds) and UNIts (inch or
// metric input). Each reads its parameters from the parsed command and
// leaves its outcome in the status word.
#include "engine/dispatch/dispatcher.h"
#include "engine/session/engine_globals.h"

namespace engine {

// Refused with "UWSCLE" while the workspace holds a design and the engine
// has no graphics window of its own (or has not been started); otherwise the
// engine's files are closed (closeEngineFiles).
void byeCommand(const CommandCall& call);

// Without a text "ZZEXIT". With one, read by parseHelpMessage into the exit
// message: a status code becomes the status itself, any other text gives
// "ZMEXIT", whose message is that text.
void exitCommand(const CommandCall& call);

// Reads the statement's positional text (at most 4,095 characters, else
// "UITBUF") into the message: exactly six capitals, digits or '-' make a
// status code (isCode set, the code in the first six places, the length left
// as it was); any other text is kept to its first 80 characters.
void parseHelpMessage(EngineGlobals& g, ExitMessage& message);

// Waits number 1 of the statement rounded to whole seconds (none for less
// than half a second or a negative number).
void pauseCommand(const CommandCall& call);

// Number 1 (a count 0..30000): 1 inch input (unit scale 25.4), 2 metric
// (1.0), other values change nothing. With 0, or typed at the command level,
// the line "Current input is in metric." (or "inches.") and an empty line
// are written. The gap tolerance becomes 0.005 over the unit scale. Without
// a workspace "UWSCUR".
void unitsCommand(const CommandCall& call);

}  // namespace engine
