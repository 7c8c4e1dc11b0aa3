#pragma once
// The values of a menu form's fields on the text screen: the marks of check
// boxes and radio groups and the value fields of prompts, shown from the
// variables the entries are bound to. Values out of a mark's range are
// corrected and written back to their variables.
#include <cstdint>

#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_table.h"

namespace engine {

// Where entry index (for a radio group: its member number member, 1-based)
// stands: row, column, length and whether it can be chosen; false when there
// is no such entry or member.
bool entryPosition(const MenuForm& form, int index, int member, int16_t& row, int16_t& column, int16_t& length,
                   bool& enabled);
// Puts a mark character with attribute 5 for a check box, else 4.
void putEntryMark(TextScreen& s, int column, int row, int32_t kind, char mark);
// Draws the mark cell of an entry (a radio group's chosen member) and
// highlights the rest of its text: 158 when it is enabled, else 128; cells
// of graphic sequences keep their attribute.
void markEntry(TextScreen& s, const MenuForm& form, int index, int32_t kind, char mark);
// Sets a check box's value or a radio group's chosen member, redrawing the
// marks when the form is on the screen.
void setEntryChoice(TextScreen& s, MenuForm& form, int index, int16_t value);
// Shows entry index's value from its variable. With record the current value
// is kept on the form's change list (unless the form filters changes); with
// draw a prompt's field is drawn. "UIDROW" when a field reaches past the
// screen's width.
void showEntryValue(EngineGlobals& g, TextScreen& s, VariableStore& store, int index, bool record, bool draw);
// showEntryValue for every radio group, check box and prompt of the current
// form while the status is blank.
void showAllEntryValues(EngineGlobals& g, TextScreen& s, VariableStore& store);

}  // namespace engine
