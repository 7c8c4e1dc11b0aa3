#pragma once
// The program statements' place in the dispatcher: the statements every
// command-language program uses (BYE, EXIt, PAUSE, UNIts; PRInt, INPut,
// RECORD, DV, COLORTABle, DEFAULT, DEFSUBrout, LDEfault, PICKUP, POINTSEL,
// SNAPPOINT, XPENDINIT; JOUrnal, TRACe, MACro, RERUN, SEArch; READTABLE;
// OPTion). The start-up routine adds them to the services record it
// builds.

namespace engine {

struct CommandHandlers;

void addProgramCommandHandlers(CommandHandlers& table);

}  // namespace engine
