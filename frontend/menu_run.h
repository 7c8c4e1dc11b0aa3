#pragma once
// ENDMENu: runs the menu form the program has just defined on the engine's
// text screen. The menu is drawn, the user moves between its fields with the
// keys (menu_navigation.h), types into prompt fields, toggles check boxes and
// radio buttons, asks for help with "?" and types a command after ">"; Enter
// chooses. A chosen field's action is started as a level of the program
// (formChoice, engine/interpreter/form_choice.h); when it ends the program
// comes back to the ENDMENu and the menu runs again. A button without an
// action, or the last prompt field, leaves the menu and the program goes on
// after the menu block.
//
// Messages go on the message line with attribute 137 and a bell: from column
// 1, or right-aligned to the screen width (at most 90) for a menu with a
// column offset. "INVKEY" for a key the menu has no use for (the End key 22
// does nothing), "NOHELP"/"NMHELP" for help, the field checks' "VCHECK",
// "VSMALL", "VLARGE", "VSHORT" (the field keeps its old value).
//
// A wait for a key that ends as the user's cancel (no input left) closes the
// menu as a cancel would.
#include <cstdint>
#include <string>

#include "engine/context/command_tables.h"
#include "frontend/fast_keys.h"
#include "frontend/menu_navigation.h"

namespace engine {

struct EngineGlobals;
struct EngineContext;
struct EngineView;

// How a menu run ended.
enum MenuExitState : int {
  kMenuStays = 0,          // the menu was left: the program goes on after it
  kMenuActionQueued = 1,   // a field's action runs; the menu comes back after it
  kMenuRedraw = 2,
  kMenuGoOn = 3,
  kMenuFieldAction = 4,
  kMenuTypedCommand = 5,
};

// Runs the current form with the keys given; the workspace's variables hold
// the fields' values and a typed command runs on the workspace and view.
// `cancelled` tells the reader ran dry (the caller's key reader sets it).
// With an event reader and the text screen in mouse mode the fields are
// chosen with clicks (navigateMenuByMouse); typing still reads the keys.
MenuExitState runMenuScreen(EngineGlobals& g, EngineContext* workspace, EngineView* view, const EditorKeyReader& keys,
                            const bool& cancelled, const MenuEventReader& events = nullptr);

// The ENDMENu handler: runMenuScreen with the keys of the engine's text
// window.
void endMenuCommand(const CommandCall& call);

}  // namespace engine
