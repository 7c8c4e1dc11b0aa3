#pragma once
// Commands that compare the sub-sections of sections and hand the results to
// a program in record variables (MATCHSEC, CONGSEC), and the switch of
// congruent editing (BEGINCONG .. ENDCONG).
#include "engine/dispatch/dispatcher.h"

namespace engine {

// MATCHSEC VARiable G. [FILe/SECtion target]: for each sub-section of the
// view's section, G.S<i>. holds its name (SEC$), item number (INUM) and the
// name of the first closed sub-section of the target whose area it reaches
// (HOLE$, empty for none).
void matchSectionsCommand(const CommandCall& call);
// CONGSEC [FILe/SECtion] [ROTate] [GAP g] [VARiable G.]: the target's
// sub-sections grouped by congruent contents; G.N groups, G.C<i>.N members,
// G.C<i>.I<j>. with BYX, BYY, ROTATE, SEC$ and NEG$.
void congruentSectionsCommand(const CommandCall& call);
// BEGINCONG [refs] [ROTate] [NEGate] [CHECK]: the referenced items (or the
// section's under the selection options) become the master of congruent
// editing; ENDCONG brings the instances up to date and ends it.
void beginCongruentCommand(const CommandCall& call);
void endCongruentCommand(const CommandCall& call);

void addSectionAnalysisHandlers(CommandHandlers& table);

}  // namespace engine
