#pragma once
// The menu forms that MTITle opens on the text screen, one per level
// (1..15), as the block statements and the error recovery see them: a level
// is pushed when an MTITle runs and popped when its menu closes (by the
// cancel key, by an error the menu does not catch, or when its program level
// is unwound); the form record of a level is made once and used again by
// every later form of that level. Building a form's entries and showing it
// for a choice belong to the menu statements, which run as commands of
// their own.
//
// Errors inside a menu travel out of it in the screen's exit code and
// become the status when the last form closes while the engine has a window.
#include "engine/session/engine_globals.h"

namespace engine {

// Control-level kinds of menus: an MTITle block being defined, a menu being
// shown, a finished menu (ENDMENu read) and a REAd block.
inline constexpr int32_t kMenuDefinitionBlock = 233;
inline constexpr int32_t kMenuShownBlock = 251;
inline constexpr int32_t kMenuFinishedBlock = 109;
inline constexpr int32_t kReadBlock = 293;

// The next form level, its record made when the level has none yet and
// emptied otherwise (with the screen's twelve key words); its waiting mode
// cleared and the data text's first character blanked. "AEXLEV" when the
// screen already holds its 15 forms.
[[nodiscard]] bool pushMenuForm(EngineGlobals& g);
// Closes the current form: its chosen entry becomes the screen's, a form
// that holds the view's plot state releases it, the exit code takes a
// failing status (or "ZZEXIT" for entry 202), the entries are released and
// the level drops. Below it: the form now current is marked for a redraw
// when the closed one was shown, and on an exit code or entry 203 it is
// shown again at its return entry. At level 0 the screen is made ready
// again, the exit code becomes the status while the engine has a window,
// and the exit code and terminate flag are cleared. Nothing when no form is
// open.
void popMenuForm(EngineGlobals& g);
// The MTITle statement's set-up of the current form: a redraw for a new
// form (1 when the form one up is shown), targets and entries 0, OVERview
// and the initialised flag from the statement's options (INItial 0, or a
// value above 1.5 or no INItial after ENDINIt, initialise it), the shown
// flag from the screen's default unless an uninitialised overview; then
// resetMenuFormWords.
void initMenuForm(EngineGlobals& g);
// The menu step values 1, 40, 1, 0; the form takes the screen's twelve words
// and short value; no entries and no ASSIST target.
void resetMenuFormWords();
// A form of level 1 or more is marked shown (asking for a redraw when it
// has neither a redraw nor the shown flag).
void markFormShown(int level);
// The screen's chosen entry becomes the entry, or a button's code; when
// that gives 0, every entry but radio-group ends and check boxes is chosen
// in turn, so the last wins. On a shown form the chosen entry's position
// values go to the screen (a radio-group end gives 0 for the first).
void selectMenuEntry(int entry);
// Whether the form one up of a level of 2 or more, not shown, waits on an
// overview whose return entry lies before its current one.
bool parentSeedPending(int level);
// Pops the control levels above the running level's base; each menu level
// (defined or shown) pops its form too.
void unwindMenuFrames(EngineGlobals& g);
// The top control level, when it is a menu, pops its form.
void closeTopMenuFrame(EngineGlobals& g);
// At level 0, a form still open when the programs have ended writes the
// line "**Internal menu level error" and is closed.
void checkMenuLevelsClosed(EngineGlobals& g);
// Positions the running level at the innermost menu block: where its
// ENDMENu was reached when the form needs no redraw, else where the block
// began (the MTITle line of a text file); a text file's reader by line and
// column (position / 256, position mod 256).
void resumeAfterMenu(EngineGlobals& g);
// Leaves the innermost menu block after a failure: the running level goes
// on after the block's ENDMENu, the form level is popped and the block's
// control level dropped.
void abandonMenuBlock(EngineGlobals& g);
// Ends a REAd block at its ENDMENu: the command line the REAd put aside is
// taken back and run as a whole command from the menu's position, and the
// block becomes a menu being shown. A failure of that command goes to the
// text screen's exit code (the status is cleared); false then. stop tells
// whether the command stopped on a command for the dispatcher.
bool runMenuReadChoice(EngineGlobals& g, uint8_t& stop);
// Deletes the complete (not shown) pull-down menus that the levels above the
// input level made: those registered after the number the input level
// recorded (its inputLevelValue), newest first.
void deleteLevelPullDowns(EngineGlobals& g);

}  // namespace engine
