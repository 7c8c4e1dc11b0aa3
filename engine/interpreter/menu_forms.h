#pragma once
// The menu forms that MTITle opens on the text screen, as the block
// statements and the error recovery see them: a form is pushed when its
// MTITle runs and popped when the menu closes (by the cancel key, by an error
// the menu does not catch, or when its program level is unwound). Building
// a form's entries and showing it for a choice belong to the menu
// statements, which run as commands of their own.
#include "engine/session/engine_globals.h"

namespace engine {

// Control-level kinds of menus: an MTITle block being defined, a menu being
// shown, a finished menu (ENDMENu read) and a REAd block.
inline constexpr int32_t kMenuDefinitionBlock = 233;
inline constexpr int32_t kMenuShownBlock = 251;
inline constexpr int32_t kMenuFinishedBlock = 109;
inline constexpr int32_t kReadBlock = 293;

// Pushes a new, empty form on the text screen for an MTITle statement.
// "AEXLEV" when the screen already holds its 15 forms.
[[nodiscard]] bool openMenuForm(EngineGlobals& g);
// Pops the current form; its exit code stays on the screen. Nothing when no
// form is open.
void closeMenuForm(EngineGlobals& g);
// At level 0, a form still open when the programs have ended is closed with
// the line "**Internal menu level error".
void closeLeftoverForms(EngineGlobals& g);
// Sets the running level back to where the innermost menu block started: a
// text file's reader to the MTITle line, a compiled program's position to
// the block's start.
void resumeMenuPosition(EngineGlobals& g);
// Ends a REAd block at its ENDMENu: the command line the REAd put aside is
// taken back and run as a whole command from the menu's position, and the
// block becomes a menu being shown. A failure of that command goes to the
// text screen's exit code (the status is cleared); false then. stop tells
// whether the command stopped on a command for the dispatcher.
bool finishRead(EngineGlobals& g, uint8_t& stop);
// Deletes the complete (not shown) pull-down menus that the levels above the
// input level made: those registered after the number the input level
// recorded (its inputLevelValue), newest first.
void deleteLevelPullDowns(EngineGlobals& g);

}  // namespace engine
