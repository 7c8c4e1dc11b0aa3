#pragma once
// Merging type tables when items move between workspaces. Items refer to
// their workspace's tables by number (line-type codes 41..79, font numbers,
// colour groups of class 1000 + n); when they move, the definitions go with
// them: equal definitions are shared, definitions the moved items use are
// added, the others are left behind, and the moved items are renumbered.
// Also the reload of a workspace's cached tables (RECOLOR).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/item.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct FileLayer;
struct SectionCursor;

// The NEGate option, which asks a merge without a source to mirror.
inline constexpr int kOptionNegate = 170;
// Merge mode that mirrors side-bevel widths.
inline constexpr int kMergeMirrored = 2;

// One line-type definition as merging compares it.
struct LineTypeMembers {
  int16_t gentp = 0;
  int16_t tcode = 0;
  float width = 0.0f;
  float cut = 0.0f;
  float gap = 0.0f;
  float land = 0.0f;
  std::string name;
};

// Definition n ("TYPES.TP<n>.") of the workspace; false when it is missing.
// A member that cannot be read leaves WIDTH, CUT and GAP 0; the reads report
// into the status word given, which is left blank.
bool readLineTypeMembers(EngineContext* workspace, int n, LineTypeMembers& out, platform::StatusWord& status);
// The first definition of the workspace equal to the members (same GENTP and
// name; WIDTH within 0.005 for base types 1 and 13, else CUT and GAP, and
// LAND for base type 5); false when there is none.
bool findEqualLineType(EngineContext* destination, const LineTypeMembers& members, LineTypeMembers& match,
                       platform::StatusWord& status);
// Copies the source's definition sourceN into the destination as definition
// n with every member, then sets its TCODE and WIDTH.
void copyLineTypeDefinition(EngineContext* source, EngineContext* destination, int sourceN, int n,
                            int16_t code, float width, platform::StatusWord& status);

// Merges the source's colours, fonts and line types into the cursor's
// workspace for the items of the cursor's section, renumbering them, and
// rebuilds the destination's cached tables. Mode 2 mirrors side-bevel
// widths, as does mode 0 without a source when the current command has NEGate.
// The work reports into the status word given: a code set by the colours
// stops the fonts and line types, and the cached tables are rebuilt anyway
// (which leaves the word blank).
void mergeTypeTables(EngineContext* source, int mode, const SectionCursor& destination, platform::StatusWord& status);
// The same for a list of items bound for the destination (nothing when the
// workspaces are the same or the list is empty); the list keeps its order.
void mergeTypeTablesForList(EngineContext* source, EngineContext* destination, int mode, Item** list,
                            platform::StatusWord& status);
// Merges the tables of a native design file into the cursor's workspace
// (mode 0), the merge reporting into the status word given. A file that
// cannot be read leaves its status in the file layer ("UFANEX" for a missing
// one) and merges nothing; false then.
bool mergeTypeTablesFromFile(FileLayer& fl, const std::string& fileName, const SectionCursor& destination,
                             platform::StatusWord& status);
// Frees and reloads the workspace's line types and fonts and gives user line
// types unique names (the RECOLOR command).
void reloadTypeTables(EngineContext* workspace);

// Turns the sides of the workspace's one-sided user line types: every
// definition with GENTP 13 or SIDBEV (and with H-notches, HNOTCH) whose code
// the filter passes (none given: all) has its WIDTH negated, the old value
// kept for undo while a step records; when a width changed the cached
// tables are rebuilt. The number of widths changed.
int reverseLineTypeSides(EngineContext* workspace, bool withHNotches,
                         const std::function<bool(int16_t code)>& usedOnlyInSelection = {});

// Copies the source's user line type of the code (41..79) into the
// destination as its next definition after the consecutive TYPES.TP1.,
// TYPES.TP2., ... it holds, sets TYPES.NTYPE and the new definition's TCODE,
// and reloads the destination's line types. 1 and the new code; 0 and code 0
// when the code is no user type, the source has no such definition, the
// destination has no TYPES. group, or it holds 39 user types already. The
// status is left blank.
int mergeUserLineTypes(EngineContext* source, int code, EngineContext* destination, int& newCode);

}  // namespace engine
