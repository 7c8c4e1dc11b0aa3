#pragma once
// Changing a standard design's parameter menus (held under "STDV.", see
// engine/variables/std_menus): deleting a whole menu or one of its variables
// or restrictions, with the engine variables they name. Deleting a variable
// also takes the " DN" mark off the ENDIMP commands of the history.
// Out-of-range numbers change nothing and answer 0. Also here: evaluating a
// menu variable's formula and a restriction's default into the engine
// variables they name, and keeping only the first menus.
#include <string>
#include <vector>

#include "engine/variables/std_menus.h"

namespace engine {

struct EngineContext;

// NVVAR when defined, else NVAR; a restriction menu's restriction count.
int stdMenuVisibleCount(EngineContext* workspace, int menu);
// Deletes menu n and the variables its entries name; the menus after it move
// down one and the count drops by one. 1, or 0 when n is beyond the count or
// a menu could not be moved.
int deleteStdMenu(EngineContext* workspace, int n);
// Deletes entry n of the menu (a restriction of a restriction menu, else a
// variable) and the engine variable it names; the entries after it move
// down one. 1, or 0 when n is beyond the count or its name is missing.
int deleteStdMenuVariable(EngineContext* workspace, int menu, int n);
// Writes NVVAR of the menu.
void setStdMenuVisibleCount(EngineContext* workspace, int menu, int n);
// Keeps the first n menus: the tree is cut to them, each later menu's
// variables and then its group deleted, the count written again. Nothing when
// n is at least the count.
void truncateStdMenus(EngineContext* workspace, int n);
// Sets the engine variable of menu variable v from its formula: an empty
// formula defines it as 0 (or the empty text); a text formula is evaluated
// as a text; a number formula as a number, wrapped in ROUNDUP( or
// ROUNDDOWN( with the rounding step when the menu asks for rounding; a
// formula whose first word is EXE (as written) is run as a command line,
// and when it names &VALUE the variable takes that value. It runs only when
// called: opening a design never evaluates a formula. True when the value
// was set without error; the status is blank afterwards.
bool evaluateStdMenuVariable(EngineContext* workspace, int menu, int variable);
// Sets CURR$'s variable of restriction r to its default (DEF$ evaluated,
// else DEF) rounded half up; false when neither exists or it fails.
bool applyStdRestrictionDefault(EngineContext* workspace, int menu, int restriction);

}  // namespace engine
