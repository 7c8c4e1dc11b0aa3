#pragma once
// The handlers of the commands that work the interpreter's file channels:
// OPEn (OUTput, APPend or GET), CLOse and PUT; GET and PROmpt read their line
// through readChannelLine (file_channels.h) from the front end's handler.
// Each reads the parsed command and leaves its status in the status word.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void openCommand(const CommandCall& call);
void closeCommand(const CommandCall& call);
void putCommand(const CommandCall& call);

}  // namespace engine
