#pragma once
// NICK and TICK: short marker lines across the rules of a die design. NICK
// marks one point of a cutting rule (line type 17, "Nick"); TICK marks every
// joint where two items of different line types run on smoothly into each
// other (line type 12). The marks are new items of the view's section.
#include "engine/context/command_tables.h"

namespace engine {

void addNickMarkCommandHandlers(CommandHandlers& table);

}  // namespace engine
