#pragma once
// The parameter menus of a standard design, as far as the built-in variables
// and the unit change read and write them. A standard design keeps its
// parameters as ordinary workspace variables and describes them in menus
// held under "STDV.":
//   STDV.NMEN (STDV.NMEN2 when above 150)   number of menus
//   STDV.M<m>.EXE$, .GTPRM, .NVAR, .NRST    program, value source, counts
//   STDV.M<m>.V<v>.VAR$, .TYPE              parameter name and type
//   STDV.M<m>.V<v>.FORM$, .CHECK$, .ECHK$   formula, check, error check
//   STDV.M<m>.RAD<r>.CURR$                  variable a restriction sets
// Parameter types: 0 length, 1 or 2 plain number, 3 a number whose negative
// values count as lengths, 4 text (a name ending in "$" is always 4).
// Menus, variables and restrictions are numbered from 1. No status is left.
#include <string>
#include <string_view>

#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

// Menu program kinds; 2 is a restriction (radio) menu.
inline constexpr int kRestrictionMenu = 2;

struct StdMenuVariable {
  std::string name;        // VAR$, at most 7 characters, upper-cased
  int type = 0;            // TYPE (missing: 0); 4 for a name ending in "$"
  std::string form;        // FORM$ ("0" when missing or empty, unless type 4)
  std::string check;       // CHECK$
  std::string errorCheck;  // ECHK$
  float number = 0.0f;     // current value of a number parameter
  std::string text;        // current value of a text parameter
};

// STDV.NMEN2 when defined, else STDV.NMEN, else 0; rounded.
int stdMenuCount(VariableWorkspace* ws, platform::StatusWord& status);
// 1 without a program; 5 when GTPRM is above 0; 2 when NRST exists; else by
// the upper-cased program: 3 "UTBFTMEN", 4 "GETLWD", 6 "STY", otherwise 1.
int stdMenuProgramKind(VariableWorkspace* ws, platform::StatusWord& status, int menu);
// NVAR and NRST of a menu, rounded; 0 when missing.
int stdMenuVariableCount(VariableWorkspace* ws, platform::StatusWord& status, int menu);
int stdMenuRestrictionCount(VariableWorkspace* ws, platform::StatusWord& status, int menu);
// VAR$ of variable v, or for a restriction menu CURR$ of restriction v.
bool getStdMenuVariableName(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string& out);
// 0 when the menu, the variable or its VAR$ is missing; 1 for a name longer
// than 7 characters (value not read); else 2 with the current value read.
int stdMenuVariableInfo(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                        StdMenuVariable& out);
// Store FORM$, CHECK$ and ECHK$ of variable v; false when refused.
bool setStdMenuVariableForm(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string_view text);
bool setStdMenuVariableCheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                             std::string_view text);
bool setStdMenuVariableEcheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                              std::string_view text);

}  // namespace engine
