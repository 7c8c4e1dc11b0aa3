#pragma once
// Copying variables to another name, in one workspace or from one workspace
// into another.
//
// Groups are copied whole: a deep copy of the source's member table (numbers,
// texts and sub-groups at any depth, in the source's order, blocks packed
// full) is made before anything is written, so a group may be copied into one
// of its own members, and a copy that fails part-way (cells used up) is
// released and leaves the destination as it was. The destination group is
// replaced, not merged; a missing last part of it is created. The name "#W."
// (first packed part 1) stands for the whole table of its workspace, which
// must be open ("UWSCUR"); a whole-table destination is emptied and its
// top-level counter set back before the copy, its new top-level variables
// taking cells from 3265 on.
//
// A number or a text is copied onto a name of its own kind. Source and
// destination of different kinds give "UIVTYP"; a missing source or a
// missing inner part of the destination "UIVUND"; a record field without a
// current record "NOCREC"; exhausted cell ranges "UIVNUM".
#include <string_view>

#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

// A deep copy of a table into the destination store's cells: with fresh set
// the entries take the destination's next top-level cells (for a whole table
// being replaced), else member cells. False with the status, and out empty,
// when the cells run out.
bool copyVariableGroup(VariableWorkspace& from, platform::StatusWord& status, const VariableTable& source,
                       VariableWorkspace& to, bool fresh, VariableTable& out);
inline bool copyVariableGroupBetween(VariableWorkspace& from, VariableWorkspace& to,
                                     platform::StatusWord& status, const VariableTable& source,
                                     VariableTable& out) {
  return copyVariableGroup(from, status, source, to, false, out);
}

// createMode is the look-up mode of the destination: 1 a missing last part
// is created, 0 it must exist ("UIVUND").
void copyVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& source,
                      int createMode, const VariableName& target);
// The destination is looked up in create mode.
void copyVariableBetweenWorkspaces(VariableWorkspace* from, VariableWorkspace* to,
                                   platform::StatusWord& status, const VariableName& source,
                                   const VariableName& target);
// The same with both names as text ("TYPES.F3."), the destination created
// when missing. 1 copied; 0 when a name is refused or the copy fails. The
// status word is left as it was found.
int copyVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view from,
                 std::string_view to);
int copyVariableFrom(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
                     std::string_view fromName, std::string_view toName);
// Every top-level variable and group of one store defined and copied into
// another, beside what the other holds; the status word is left as it was found.
void copyAllVariables(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status);

// The record groups a design carries of its customer, designer, owner and
// salesperson, under DBREC. (a canvas part's under DB<n>.).
inline constexpr const char* kDbRecordGroups[] = {"CUST.", "DSGNR.", "OWNER.", "SLSPN."};

// Copies DBREC.CUST., DBREC.DSGNR., DBREC.OWNER. (only with includeOwner)
// and DBREC.SLSPN. from one workspace onto the same names of the other, each
// replacing the destination's; a group that cannot be copied (missing in
// the source) leaves the others to go on. keep is always 0.
void copyDbRecordNames(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status, int keep,
                       int includeOwner);

// Copies every member of the source group but the four record groups (set
// 2, the only set) onto the destination group, which is defined when
// missing: numbers and texts one by one beside what the destination holds,
// sub-groups whole. 1 done; 0 when a name is refused, the source group is
// missing, a member cannot be copied, or the destination is nearly full
// (member cells past 263,499 or top-level cells past 6,383). The status is
// cleared.
int copyDesignInfoVariables(VariableWorkspace* from, VariableWorkspace* to, platform::StatusWord& status,
                            int set, std::string_view sourceGroup, std::string_view targetGroup);

}  // namespace engine
