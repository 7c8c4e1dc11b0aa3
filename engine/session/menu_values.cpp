// Field values and marks of menu forms.
#include "engine/session/menu_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "engine/session/menu_entries.h"
#include "engine/session/menu_focus.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Shows the values of variables bound to menu entries as marks and prompt fields.
// showAllEntryValues passes each check box, radio group and prompt to showEntryValue, which reads
// the variable, brings choices into range and hands them to setEntryChoice, or hands a prompt's
// text to drawField. setEntryChoice marks through markEntry, which asks entryPosition where to
// draw. Output goes to the screen's cells and row buffers, and errors go to g.statusCode, which
// ends the walk over the entries.
constexpr uint8_t kCheckBoxMark = 5;
constexpr uint8_t kOtherMark = 4;
constexpr uint8_t kEnabledAttribute = 158;
constexpr uint8_t kDisabledAttribute = 128;
constexpr uint8_t kEmptyOptionalAttribute = 158;
constexpr int kTextCapacity = 4096;

bool isTextVariable(const MenuEntry& e) { return e.valueType == 1; }
// Either sign is enough for no variable: value type 2 or cell 0.
bool hasVariable(const MenuEntry& e) { return e.valueType != 2 && e.cell != 0; }

// Halves round up, so 0.5 becomes 1. Callers bring the value into range first, which keeps the
// cast within 16 bits.
int16_t roundWhole(float v) { return static_cast<int16_t>(std::floor(v + 0.5f)); }

std::string cellText(const VariableStore& store, int32_t cell) {
  std::string text(kTextCapacity, ' ');
  const int16_t n = getCellString(store, cell, text.data(), kTextCapacity);
  // The buffer starts at full capacity and is cut to the count returned; a negative count gives an
  // empty text.
  text.resize(static_cast<size_t>(std::max<int16_t>(n, 0)));
  return text;
}

// The field of a prompt: its text and attribute by the field's rules.
void drawField(EngineGlobals& g, TextScreen& s, const MenuEntry& e, std::string value, bool draw) {
  // With an error pending the field is drawn as empty: dots for an optional prompt, blanks for
  // another.
  if (!g.statusCode.isBlank()) value.clear();
  const int width = e.width;
  std::string shown;
  uint8_t attribute = kValueFieldAttribute;
  // A value too long is starred out rather than cut, so a part can't pass for the whole: "12345"
  // in width 4 shows "****".
  if (static_cast<int>(value.size()) > width) {
    shown.assign(static_cast<size_t>(width), '*');
  } else if (value.empty() && e.optional != 0) {
    shown.assign(static_cast<size_t>(width), '.');
    attribute = kEmptyOptionalAttribute;
  } else {
    shown = value;
    shown.resize(static_cast<size_t>(width), ' ');
  }
  // Comes after the choice above so that a disabled field overrides the attribute of an empty
  // optional one.
  if (e.enabled == 0) attribute = kDisabledAttribute;
  const int fieldRow = e.code;  // a prompt keeps its field's row here
  // Tested before the draw flag, so "UIDROW" is set even when nothing is to be drawn. On a screen
  // 80 wide, a field of 10 may start at column 70 at the latest.
  if (e.fieldColumn + width > s.width) return (void)g.statusCode.set(status::UIDROW);
  if (!draw || width <= 0) return;
  putCell(s, e.fieldColumn, fieldRow, attribute, shown[0]);
  // The shown cells are spoiled so that the whole field is sent again.
  if (fieldRow >= 1 && fieldRow <= kScreenRowCount) {
    if (ScreenRow* r = s.rowBuffers[static_cast<size_t>(fieldRow - 1)].get()) {
      // Screen columns count from 1 and the row's arrays from 0. Columns outside the row are
      // skipped to stay within the array.
      for (int c = e.fieldColumn; c < e.fieldColumn + width && c <= kScreenRowWidth; ++c) {
        if (c >= 1) r->shownChars[static_cast<size_t>(c - 1)] = '~';
      }
      r->dirty = 1;
    }
  }
  for (int i = 0; i < width; ++i) putCell(s, e.fieldColumn + i, fieldRow, attribute, shown[static_cast<size_t>(i)]);
}

}  // namespace

bool entryPosition(const MenuForm& form, int index, int member, int16_t& row, int16_t& column, int16_t& length,
                   bool& enabled) {
  const MenuEntry* e = formEntry(form, index);
  if (e == nullptr) return false;
  if (e->kind == kEntryRadioGroup) {
    // Members count from 1, so a group with no choice yet (0) has no position.
    if (member < 1 || member > static_cast<int>(e->members.size())) return false;
    const MenuMember& m = *e->members[static_cast<size_t>(member - 1)];
    // The position packs both coordinates: 0x0029000C is row 12, column 41.
    row = static_cast<int16_t>(m.position & 0xFFFF);
    column = static_cast<int16_t>((m.position >> 16) & 0xFFFF);
    length = m.length;
    enabled = m.enabled != 0;
    return true;
  }
  row = e->row;
  column = e->column;
  length = e->textLength;
  enabled = e->enabled != 0;
  return true;
}

void putEntryMark(TextScreen& s, int column, int row, int32_t kind, char mark) {
  putCell(s, column, row, kind == kEntryCheckBox ? kCheckBoxMark : kOtherMark, mark);
}

void markEntry(TextScreen& s, const MenuForm& form, int index, int32_t kind, char mark) {
  const MenuEntry* e = formEntry(form, index);
  if (e == nullptr) return;
  int16_t row = 0;
  int16_t column = 0;
  int16_t length = 0;
  bool enabled = false;
  // A radio group is marked at the member its choice names at this moment, so callers must set
  // choice before drawing and clear the old mark before changing it.
  const int member = e->kind == kEntryRadioGroup ? e->choice : 0;
  if (!entryPosition(form, index, member, row, column, length, enabled)) return;
  putEntryMark(s, column, row, kind, mark);
  if (row < 1 || row > kScreenRowCount) return;
  ScreenRow* r = s.rowBuffers[static_cast<size_t>(row - 1)].get();
  if (r == nullptr) return;
  // The mark takes the first column and the label the rest: column 10 with length 6 repaints 11 to
  // 15, clipped to the screen and the row buffer.
  const int last = std::min<int>(column + length - 1, std::min(s.width, kScreenRowWidth));
  for (int c = column + 1; c <= last; ++c) {
    const auto k = static_cast<size_t>(c - 1);
    // Graphic cells keep their look; the other label cells are rewritten with their own character
    // in the enabled or disabled attribute.
    if (c <= r->length && r->newAttributes[k] == kGraphicAttribute) continue;
    putCell(s, c, row, enabled ? kEnabledAttribute : kDisabledAttribute, c <= r->length ? r->newChars[k] : ' ');
  }
  r->dirty = 1;
}

void setEntryChoice(TextScreen& s, MenuForm& form, int index, int16_t value) {
  MenuEntry* e = formEntry(form, index);
  if (e == nullptr) return;
  const bool shown = form.displayed != 0;
  // Runs before choice changes, because markEntry finds a radio member through it. Going from
  // member 2 to 3 blanks the mark at 2 here and stars 3 below. A check box gets its final mark in
  // this one call.
  if (shown) markEntry(s, form, index, e->kind, e->kind == kEntryCheckBox && value > 0 ? '*' : ' ');
  e->choice = value;
  if (shown && e->kind == kEntryRadioGroup) markEntry(s, form, index, e->kind, '*');
}

void showEntryValue(EngineGlobals& g, TextScreen& s, VariableStore& store, int index, bool record, bool draw) {
  MenuForm* form = currentForm(s);
  MenuEntry* e = form != nullptr ? formEntry(*form, index) : nullptr;
  if (e == nullptr || !hasVariable(*e)) return;
  // Recorded before the range corrections below, so the original can be put back: a 7 in a group
  // of three is kept as 7 while the variable becomes 3.
  if (record && form->changeFilter == 0) {
    std::unique_ptr<ChangeNode> change = newChangeNode(s.menuPools);
    change->cell = e->cell;
    change->valueType = e->valueType;
    if (isTextVariable(*e)) {
      change->text = cellText(store, e->cell);
    } else {
      change->number = getCellNumber(store, e->cell);
    }
    form->changeList.push_back(std::move(change));
  }
  const bool shownPrompt = e->kind == kEntryPrompt && form->displayed != 0;
  // Text variables stop here, so the number rules below never see one; only a prompt on a shown
  // form draws its text.
  if (isTextVariable(*e)) {
    if (shownPrompt) drawField(g, s, *e, cellText(store, e->cell), draw);
    return;
  }
  const float v = getCellNumber(store, e->cell);
  if (e->kind == kEntryCheckBox) {
    const int16_t choice = v < 0.0f ? 0 : (v > 1.0f ? 1 : roundWhole(v));
    // The variable is rewritten only when out of range: -2 becomes 0, but 0.4 shows as unchecked
    // and stays 0.4.
    if (v < 0.0f || v > 1.0f) setCellNumber(store, e->cell, static_cast<float>(choice));
    setEntryChoice(s, *form, index, choice);
    return;
  }
  if (e->kind == kEntryRadioGroup) {
    // At least 1, so a group without members gets choice 1 and the upper limit never falls below
    // the lower one.
    const int members = std::max<int>(static_cast<int>(e->members.size()), 1);
    const int16_t choice = v < 1.0f ? 1 : (v > static_cast<float>(members) ? static_cast<int16_t>(members) : roundWhole(v));
    if (v < 1.0f || v > static_cast<float>(members)) setCellNumber(store, e->cell, static_cast<float>(choice));
    setEntryChoice(s, *form, index, choice);
    return;
  }
  if (!shownPrompt) return;
  std::string text;
  if (!(v == 0.0f && e->blankWhenZero != 0)) {
    // Formatting may change the status, so it is kept for comparison. It has to be put back before
    // drawField, which would otherwise empty the value, and so that showAllEntryValues goes on to
    // the next entry.
    const platform::StatusWord before = g.statusCode;
    text = formattedNumber(v, e->formatLetter, e->width, e->decimals);
    if (text.empty() || !(g.statusCode == before)) {
      // A value the format cannot hold shows as too long.
      g.statusCode = before;
      // One character more than the width sends drawField into its too-long case, which fills the
      // field with stars.
      text.assign(static_cast<size_t>(e->width) + 1, '*');
    } else {
      // Removes the leading blanks so the number starts at the field's left edge. The min turns
      // "not found" into the full size, so a text of blanks becomes empty.
      text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    }
  }
  drawField(g, s, *e, text, draw);
}

void showAllEntryValues(EngineGlobals& g, TextScreen& s, VariableStore& store) {
  MenuForm* form = currentForm(s);
  if (form == nullptr) return;
  // Stops at the first error, leaving later entries as they are on screen.
  for (int i = 1; i <= form->entryCount && g.statusCode.isBlank(); ++i) {
    const MenuEntry* e = formEntry(*form, i);
    if (e == nullptr) continue;
    if (e->kind == kEntryRadioGroup || e->kind == kEntryCheckBox || e->kind == kEntryPrompt) {
      // Passes false for record, so a redraw adds nothing to the form's change list.
      showEntryValue(g, s, store, i, false, true);
    }
  }
}

}  // namespace engine
