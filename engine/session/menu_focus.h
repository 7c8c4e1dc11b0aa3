#pragma once
// Looking up the entries of a menu form by index and code, and moving its
// focus among the entries that can take it. Codes above 200 are key codes
// (201 ACCEPT, 202 CANCEL, ...); codes 1..entryCount name an entry by its
// index.
#include <cstdint>

#include "engine/session/text_screen.h"
#include "platform/status_word.h"

namespace engine {

// Key codes with a meaning of their own in a form.
inline constexpr int16_t kKeyAccept = 201;
inline constexpr int16_t kKeyCancel = 202;
inline constexpr int16_t kKeyReset = 206;
inline constexpr int16_t kKeyReinit = 207;
inline constexpr int16_t kLastEntryCode = 200;  // codes up to this name entries

// Entry i of the form, or null when i is outside 1..entryCount or empty.
MenuEntry* formEntry(const MenuForm& form, int index);
// A button's code when it is above 0, else the index itself.
int16_t entryCode(const MenuForm& form, int index);
// For a code above 200 the last button with that code (0 if none); for
// 1..entryCount the code itself; else 0.
int16_t entryIndexOfCode(const MenuForm& form, int code);
// An enabled button, prompt or sub-menu entry; an index outside the form
// counts exactly when it is above 200.
bool isSelectableEntry(const MenuForm& form, int index);
// The first entry after start that can take the focus; without one the last
// button, sub-menu entry or prompt seen; without those 0.
int16_t nextSelectableEntry(const MenuForm& form, int start);
// Moves the focus to the first entry that can take it, stopping at the first
// whose code is above 200; index and code are 0 when there is none.
void firstSelectableEntry(MenuForm& form, int16_t& index, int16_t& code);
// Chooses the entry that has the focus when the form starts: the pending
// choice, else the ACCEPT key of a form shown again or complete, else the
// first entry that can take it. "NOSEED" in status when there is none.
[[nodiscard]] bool chooseFocusEntry(TextScreen& s, MenuForm& form, platform::StatusWord& status);
// Moves the focus to the pending choice when it names an enabled button,
// prompt or sub-menu entry.
void applyPendingChoice(const TextScreen& s, MenuForm& form);
// Moves the focus to entry index (with its code).
void setFormChoice(MenuForm& form, int index);
// The form is to be shown again for a new choice.
void markForm(TextScreen& s, MenuForm& form);
// Whether ASSIST record number (1..20) is available at the current form
// level: never on a form with a left margin, else by the record's state for
// that level.
bool isAssistAvailable(const TextScreen& s, int record);
// Whether the form at the level (1..15) below the current one is complete:
// a sub-form that was accepted ends with it.
bool parentFormStops(const TextScreen& s, int formLevel);

}  // namespace engine
