#pragma once
// Built-in variables: names answered before a workspace's variable tables are
// searched, and the typed getters the whole engine uses on top of the number
// getter.
//
// While a canvas's parts are composed into a design workspace (part-geometry
// mode 2 in EngineGlobals) the one-part names L, W, D, GRAIN, the board
// values CAL, IL, OG, CRRV, TEST, WGHARA, CSTARA, CSTWGH, HRRV, SRRV and the
// board texts BRD$, BDD$, FLU$, TST$ read the current part's values; the
// sheet sizes LAY.SHT1.SIZEX and LAY.SHT1.SIZEY read the current part's sheet
// whenever the workspace has a current part. Writes never redirect.
//
// addBuiltinVariables puts the two resolvers into a resolver table
// (variable_access.h); the start-up routine fills the one of the engine's
// services with them, and every workspace's store reaches it.
//
// Every operation runs under the engine lock. The getters here never leave a
// status behind.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/variables/variable_access.h"
#include "platform/status_word.h"

namespace engine {

// Sets resolveBuiltinVariable and resolveBuiltinStringVariable as the
// table's redirections.
void addBuiltinVariables(BuiltinVariableResolvers& resolvers);

// 1 when the name is a built-in number name (found and value are then the
// answer; found 0 reads as undefined), 0 when the tables must be searched.
int resolveBuiltinVariable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int& found, float& value);
// 1 when the name was rewritten into out (the caller reads out instead), 0 otherwise.
int resolveBuiltinStringVariable(VariableWorkspace* ws, platform::StatusWord& status,
                                 const VariableName& name, VariableName& out);

// 1 and the value when the tables hold the number variable, read without any
// redirection; else 0 and value 0. The muting switch is kept; any status is cleared.
int getTableNumberVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                           float& value);

// --- design-database records ("DBREC." or "DB<part>.", see dbRecordPrefix) ---

// 1 and the value rounded half away from zero, else 0 with 0 stored.
int getDbRecordInt(VariableWorkspace* ws, platform::StatusWord& status, const char* member, int& out);
// 1 and the NUL-terminated text (cut to capacity - 1), else 0 and an empty text.
int getDbRecordString(VariableWorkspace* ws, platform::StatusWord& status, const char* member, char* out,
                      int capacity);

// --- grain --------------------------------------------------------------------

// STDR.P<part>.GRAIN when part > 0 and it exists, else the workspace's own
// GRAIN read from the tables; truncated, 0 when undefined.
int getPartGrain(VariableWorkspace* ws, platform::StatusWord& status, int part);
// GRAIN through the number getter (the current part's grain in part-geometry
// mode 2), truncated; 0 when undefined or without variables.
int getGrainDirection(VariableWorkspace* ws, platform::StatusWord& status);

// --- typed getters ------------------------------------------------------------

// The value (or fallback, in degrees, when undefined) times 0.01745329.
float getAngleVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                       float fallbackDegrees);
// Result of the number getter; out is the value rounded half away from zero, 0 when not found.
int getIntVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name, int& out);
// The value truncated toward zero, 0 when not found.
int getIntVariableOr0(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name);
// floor(value + 0.5) in single precision, the fallback standing for the value
// when undefined.
float getRoundedVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                         float fallback);

// --- standard-design parameter kinds -----------------------------------------

// Parameter kinds answered by stdParamTypeByName.
inline constexpr int kParamPlainNumber = 0;  // an angle or plain number
inline constexpr int kParamLength = 1;
inline constexpr int kParamText = 3;
inline constexpr int kParamUnknown = 4;

// 1 and STDV.M<menu>.V<variable>.TYPE + 0.5 truncated, else 0 with 0 stored.
int getStdParamType(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable, int& out);
// The kind of a parameter by its name (any case): looked up in the
// parameter menus first, then in built-in name list 4. The command line is
// unchanged afterwards.
int stdParamTypeByName(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name);

// --- running program ----------------------------------------------------------

// Entry n (from 1) of the current program frame's slot table of the variable
// record; false and 0 when the frame has no such slot.
[[nodiscard]] bool programFrameSlot(const VariableGlobals& variables, int n, int32_t& out);

// --- built-in name lists ------------------------------------------------------

struct BuiltinName {
  char name[12];     // NUL-terminated, at most 11 characters
  int32_t isLength;  // 1: the value is a length in workspace units
};

// List 1: the size variables the variable list box shows; 2: the board and
// size values copied from a canvas part into the design composed from it;
// 3: the board values; 4: the names parameter kinds fall back on; any other
// number: the 23 built-in design variables. count gets the entry count.
const BuiltinName* builtinNameList(int list, int& count);
// Whether the name is one of the 23 built-in design variables (exact match);
// isLength gets its length flag.
bool isBuiltinDesignName(std::string_view name, int* isLength = nullptr);

}  // namespace engine
