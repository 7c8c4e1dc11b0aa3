#pragma once
// Key buttons of a menu form: the key codes a program hands over (201
// ACCEPT, 202 CANCEL, ...) become buttons named from the form's key-name
// table, in a row above the form's button row when the form is shown.
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"

namespace engine {

// At most this many key codes become buttons in one call.
inline constexpr int kMaxKeyButtons = 6;

// Turns the numbers on the number stack (at most six, each rounded to the
// nearest whole number) into key buttons of the current form; the number
// stack is emptied. "VFMNUM" when the form would hold more than 133 entries,
// "UIDROW" when a shown form has no room for them left of its right column,
// "ABFORM" without a form.
void addKeyButtons(EngineGlobals& g, TextScreen& s);

}  // namespace engine
