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
// Menus, variables and restrictions are numbered from 1. No status is left:
// a missing member, or one of the wrong kind, reads as missing. A copy of
// another design's menus has the same layout under "STDVF." (the from-file
// form of the readers).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

// Menu program kinds; 2 is a restriction (radio) menu.
inline constexpr int kRestrictionMenu = 2;

// Rounding modes of ROUND.
inline constexpr int kRoundNone = 1;
inline constexpr int kRoundUp = 2;
// Longest name a menu entry uses, and the most menus, names and choices held.
inline constexpr size_t kStdMenuNameLength = 7;
inline constexpr int kStdMenuCountLimit = 150;
inline constexpr int kStdRestrictionChoices = 20;

struct StdMenuVariable {
  std::string name;        // VAR$, at most 7 characters, upper-cased
  std::string description;       // DESC$ (100)
  int type = 0;            // TYPE (missing: 0); 4 for a name ending in "$"
  std::string form;        // FORM$ ("0" when missing or empty, unless type 4)
  std::string check;       // CHECK$
  std::string checkDescription;  // CHKDS$ (100)
  std::string errorCheck;  // ECHK$
  std::string errorCheckDescription;  // ECHKD$ (100)
  int roundMode = kRoundNone;  // ROUND (missing: 1)
  std::string roundText;       // ROUND$
  float number = 0.0f;     // current value of a number parameter
  std::string text;        // current value of a text parameter
};

struct StdRestriction {
  std::string name;         // CURR$, at most 7 characters
  int choiceCount = 0;      // NRIT, at most 20
  std::string defaultText;  // DEF$, else DEF as a number, else "0"
  int value = 0;            // current value (rounded)
  std::string title;        // RTL$ (80)
  std::vector<std::string> choices;  // B<i>$ (80 each)
};

struct StdMenuEntry {
  std::string title;  // TIT$ (80)
  int variableCount = 0;
  int shownCount = 0;
};

struct StdMenuValue {
  std::string name;
  float value = 0.0f;
};

// A name slot of collectImportedMenuVariables: up to 7 characters with their
// length (a 7-character name fills the slot and has no terminator).
struct StdMenuNameSlot {
  std::array<char, kStdMenuNameLength> chars{};
  uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

// STDV.NMEN2 when defined, else STDV.NMEN, else 0; rounded.
int stdMenuCount(VariableWorkspace* ws, platform::StatusWord& status);
// 1 without a program; 5 when GTPRM is above 0; 2 when NRST exists; else by
// the upper-cased program: 3 "UTBFTMEN", 4 "GETLWD", 6 "STY", otherwise 1.
int stdMenuProgramKind(VariableWorkspace* ws, platform::StatusWord& status, int menu);
// NVAR and NRST of a menu, rounded; 0 when missing.
int stdMenuVariableCount(VariableWorkspace* ws, platform::StatusWord& status, int menu, bool fromFile = false);
int stdMenuRestrictionCount(VariableWorkspace* ws, platform::StatusWord& status, int menu, bool fromFile = false);
// VAR$ of variable v, or for a restriction menu CURR$ of restriction v.
bool getStdMenuVariableName(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string& out);
// 0 when the menu, the variable or its VAR$ is missing; 1 for the from-file
// form or a name longer than 7 characters (value not read); else 2 with the
// current value read (a number, or a text unless the name ends in ".").
int stdMenuVariableInfo(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                        StdMenuVariable& out, bool fromFile = false);
// 0 when missing; 2 with the current value (rounded) when not from a file,
// the name has at most 7 characters and its variable exists; else 1.
int stdRestrictionInfo(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                       StdRestriction& out, bool fromFile = false);
// The first n menus (at most the count), stopping at the first without a
// group or title.
int readStdMenuEntries(VariableWorkspace* ws, platform::StatusWord& status, int n, std::vector<StdMenuEntry>& out,
                       bool fromFile = false);
// Names and current values of up to n variables of the menu (at most NVAR);
// names of 8 or more characters are cut to 7 and listed with value 0.
int listStdMenuVariables(VariableWorkspace* ws, platform::StatusWord& status, int menu, int n,
                         std::vector<StdMenuValue>& out, bool fromFile = false);
// FORM$ of variable v; DEF$ and CURR$ of restriction r: false when missing.
bool getStdMenuFormula(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                       std::string& out);
bool getStdRestrictionDefault(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                              std::string& out);
bool getStdRestrictionVariableName(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                                   std::string& out);
bool setStdRestrictionDefault(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                              std::string_view text);
// The names of the length parameters (type 0) of the "STDVF." menus that
// take their values from the user (no program, or one that is no value
// source, no restriction menu, no "UTBFTMEN", and "GETLWD" or no "STY"), at
// most 150; "STDVF." is deleted afterwards. 0 when its count is negative.
int collectImportedMenuVariables(VariableWorkspace* ws, platform::StatusWord& status,
                                 std::vector<StdMenuNameSlot>& out);
// "STDR.P<a>.PVARS." copied onto part b when "STDR.P<b>." exists (b's
// "PVARS." deleted when a has none).
void copyPartParameterVariables(VariableWorkspace* ws, platform::StatusWord& status, int a, int b);
// Each number and text member of "STDR.P<a>.PVARS." set, under its own
// name, as a variable of the other workspace, the 23 built-in design
// variables skipped. A missing group does nothing; the status is blank
// afterwards.
void copyPartParametersTo(VariableWorkspace* ws, platform::StatusWord& status, int a, VariableWorkspace* other);
// Store FORM$, CHECK$ and ECHK$ of variable v; false when refused.
bool setStdMenuVariableForm(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string_view text);
bool setStdMenuVariableCheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                             std::string_view text);
bool setStdMenuVariableEcheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                              std::string_view text);

}  // namespace engine
