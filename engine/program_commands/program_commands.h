#pragma once
// The program statements' place in the dispatcher: the statements every
// command-language program uses (BYE, EXIt, PAUSE, UNIts; PRInt, INPut,
// RECORD, DV, COLORTABle, DEFAULT, DEFSUBrout, LDEfault, PICKUP, POINTSEL,
// SNAPPOINT, XPENDINIT; JOUrnal, TRACe, MACro, RERUN, SEArch; READTABLE;
// OPTion). The front end's start-up (or a test) calls it once before
// commands run.

namespace engine {

void installProgramCommandHandlers();

}  // namespace engine
