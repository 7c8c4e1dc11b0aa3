#pragma once
// Copying a variable, or a whole group with everything below it, to another
// name, in one workspace or from one workspace into another. The source is
// read completely before anything is written, so a group may be copied into
// one of its own members. Source and target must be of the same kind (number,
// text or group): "UIVTYP" otherwise; "UIVUND" when the source is missing;
// the failures of the store's writers (a missing parent group, a full cell
// range) pass through.
#include <string_view>

#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"

namespace engine {

// createMode is the define flag of the writes (1: DSET, 0: SET).
void copyVariablePath(VariableWorkspace* ws, const VariableName& source, int createMode,
                      const VariableName& target);
// The same with both names as text ("TYPES.F3."), defining the target with
// the define flag; the status word is left as it was found. False when a name
// is refused or the copy fails.
bool copyVariableByName(VariableWorkspace* ws, std::string_view from, std::string_view to);
void copyVariableBetweenWorkspaces(VariableWorkspace* from, VariableWorkspace* to,
                                   const VariableName& source, const VariableName& target);
// A variable or a group with all its members and sub-groups, named as text,
// copied from one store into another and defined there under its new name
// (the target's parent group must exist). The status word is left as it was
// found; false when a name is refused, the source is missing or the copy
// fails.
bool copyVariableByNameBetween(VariableWorkspace* from, VariableWorkspace* to, std::string_view fromName,
                               std::string_view toName);
// Every top-level variable and group of one store defined and copied into
// another; the status word is left as it was found.
void copyAllVariables(VariableWorkspace* from, VariableWorkspace* to);

}  // namespace engine
