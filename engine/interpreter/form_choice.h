#pragma once
// What happens between the user's choice in a menu form and the program:
// typed input is stored into the variable a prompt is bound to, field values
// are checked, the action of a chosen entry (or the form's own OK action) is
// started as a level of its own, CANCEL and RESET put kept values back, and a
// form whose action has ended is shown again or finished.
//
// Check failures never set the status: they leave "VCHECK", "VSMALL",
// "VLARGE", "VSHORT" or the check's own status in the text screen's exit code
// and keep the focus on the field. Showing the form belongs to the user
// interface; this is the engine's side of it (state and choices).
//
// All on the current form of textScreen(), under the engine lock.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/session/engine_globals.h"

namespace engine {

// What formChoice did.
struct FormChoiceResult {
  bool formDone = false;      // the form is finished
  bool actionStarted = false; // an action level was started (or the form ends)
  bool stay = false;          // the form stays waiting for a choice
};

// Runs entry i's check and its length check; false with the failure in the
// exit code (the focus moves to the entry). hasCheck tells whether the
// entry has a check expression.
bool checkFieldValue(EngineGlobals& g, int index, bool& hasCheck);
// checkFieldValue for entries 1..entryCount until one fails; the failing
// index, 0 when all pass.
int16_t checkAllFieldValues(EngineGlobals& g);
// Stores the typed input into the variable of the prompt that has the focus
// and blanks the input.
void storePromptInput(EngineGlobals& g);
// The same for a text handed over by the front end; length becomes the
// characters stored; failed tells whether a number did not evaluate.
void storeFieldText(EngineGlobals& g, std::string_view text, int16_t& length, bool& failed);
// Stores the values kept for cancelling or resetting back into their cells;
// with redraw and the form on the screen the screen is drawn again.
void storePendingValues(EngineGlobals& g, bool redraw);
// Acts on the user's choice in the current form: entry index (0 = none) and
// code (an entry's code, or a key code above 200).
FormChoiceResult formChoice(EngineGlobals& g, bool fromAction, int index, int code);
// A level started by a form action has ended: continues the form.
void returnToForm(EngineGlobals& g);
// The front end shows the form again: it waits for a choice at its menu.
void restartFormWait(EngineGlobals& g);
// Resumes the running level after its menu and closes the menu's block and
// form: the form is finished.
void finishMenuLevel(EngineGlobals& g);
// Evaluates a text as a number expression; false with the status set.
[[nodiscard]] bool evalTextAsNumber(EngineGlobals& g, std::string_view text, float& value);

}  // namespace engine
