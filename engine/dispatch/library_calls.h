#pragma once
// LIBRARY and TLIBRARY: a named action of the action library run as a
// function. The call takes its number and text arguments off the caller's
// stacks, runs the action as one more execution level with those arguments
// as its value arguments, and leaves one number (LIBRARY) or one text
// (TLIBRARY) in their place. Everything of the caller's evaluation state is
// kept aside for the call and put back afterwards; the status the action
// ended with stays for the caller.
//
// Arguments on the stacks, first pushed first: texts: the action name, then
// the c text arguments; numbers: the m number arguments, then the count of
// texts c + 1 (the name counts), then the count of all n = m + c + 1.
#include "engine/context/command_tables.h"
#include "engine/session/engine_globals.h"

namespace engine {

// The member of both keywords (TLIBRARY told apart by its code).
void callLibraryFunction(EngineGlobals& g, int functionCode);

// Adds the two keywords to the built-in functions.
void addLibraryFunctions(BuiltinFunctions& table);

}  // namespace engine
