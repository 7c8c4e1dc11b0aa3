#pragma once
// The handlers of the commands that work the interpreter's file channels:
// OPEn (OUTput, APPend or GET), CLOse, GET (which also serves PROmpt) and PUT.
// Each reads the parsed command and leaves its status in the status word.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void openCommand(const CommandCall& call);
void closeCommand(const CommandCall& call);
void getCommand(const CommandCall& call);
void putCommand(const CommandCall& call);

}  // namespace engine
