#pragma once
// Changing a standard design's parameter menus (held under "STDV.", see
// engine/variables/std_menus): deleting a whole menu or one of its variables
// or restrictions, with the engine variables they name. Deleting a variable
// also takes the " DN" mark off the ENDIMP commands of the history.
// Out-of-range numbers change nothing and answer 0.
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

}  // namespace engine
