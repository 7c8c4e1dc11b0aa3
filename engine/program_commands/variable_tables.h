#pragma once
// The statements that fill a group variable from elsewhere: COLORTABle (the
// lines of a text file) and DEFAULT (a default value looked up in the menu
// data READTABLE stored and in the workspace's definitions).
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineGlobals;
struct VariableName;

// The group the statement names with VARiable: "UIDMIS" without one,
// "UIVTYP" when it is not a group.
[[nodiscard]] bool targetGroup(EngineGlobals& g, VariableName& group);

// Reads the positional file (through the file units and the search path)
// into the group given with VARiable: each line that is not empty becomes
// the text member "L<n>$", and "NRECS" the number of those lines.
// "UIDMIS" without VARiable, "UIVTYP" when it is no group; file errors pass
// through and what was stored before one stays.
void colourTableCommand(const CommandCall& call);

// Looks the default of the positional name up in the menu table held in
// "&DEF.DFLT." (the first entry whose action text is the name gives the
// default record, its data record 1), then in the definitions "DEF.D<m>." of
// the workspace (name, form letter, limits, value or file). The result goes
// into the group given with VARiable: "CNFLCT" 0 and "VALUE" (or "FILE$"),
// or "CNFLCT" 1 with "NS" and "P1".. naming the definitions that disagree.
// "DEFNOT" when there is no such default; "&RNDTYP" (1 lower, 2 upper, else
// as the record says) chooses within a range.
void defaultValueCommand(const CommandCall& call);

}  // namespace engine
