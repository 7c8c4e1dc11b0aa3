#pragma once
// Entries of a menu form made by the running menu statement, and key
// buttons: the key codes a program hands over (201 ACCEPT, 202 CANCEL, ...)
// become buttons named from the form's key-name table, in a row above the
// form's button row when the form is shown.
#include <string_view>

#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"

namespace engine {

// At most this many key codes become buttons in one call.
inline constexpr int kMaxKeyButtons = 6;

// Makes (or remakes) entry index of the current form from the running menu
// statement: its kind is the statement's command code, its variable the one
// the statement names (none without a name), its text the given one without
// trailing blanks and control characters, and the statement's options set
// the entry's OPTional, VERtical, UPPercase, LOWercase, BWZ and NOPACK
// flags. "VFMNUM" from index 134, "ABFORM" without a form; false then.
bool addMenuEntry(EngineGlobals& g, TextScreen& s, std::string_view text, int index);

// Turns the numbers on the number stack (at most six, each rounded to the
// nearest whole number) into key buttons of the current form; the number
// stack is emptied. "VFMNUM" when the form would hold more than 133 entries,
// "UIDROW" when a shown form has no room for them left of its right column,
// "ABFORM" without a form.
void addKeyButtons(EngineGlobals& g, TextScreen& s);

}  // namespace engine
