#pragma once
// MTRY and MRECOVER: a menu program marks the point it can go back to when
// the user's work in the menu fails. MTRY saves the view's state (the
// current section and, with LN, the numbering, position and direction of new
// items) and the names of the sections the menu is about to make (SNAmes);
// MRECOVER, or an error caught by the menu's ACTion inside the try, deletes
// those sections and puts the saved state back.
//
// Options: SELection (226), SNAmes (235), LN (157), SN (234). With SELection
// MRECOVER also takes the point marks and marked lines off the view. The
// selection list itself belongs to the user interface's views.
#include "engine/session/engine_globals.h"

namespace engine {

// MTRY. A try already open is closed first (MRECOVER), except from inside a
// block opened after it: "UICCON".
void menuTry(EngineGlobals& g);
// MRECOVER: clears the rest of the prompt line; with a try open, deletes
// the SNAmes sections, returns to the kept section and restores the kept
// numbering ("UILEXT" when an item with the kept number exists by now), or
// continues numbering after the section's last item. The try is closed.
void menuRecover(EngineGlobals& g);

}  // namespace engine
