// Key buttons of a menu form.
#include "engine/session/menu_buttons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/session/menu_entries.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Fills entries of the current menu form and turns queued key codes into a row of buttons.
// addKeyButtons drains the number stack, looks up the names, checks entry count and column, and
// only then calls addMenuEntry for one code after another. addMenuEntry fills a slot from the
// running statement but leaves entryCount alone, so addKeyButtons raises it after each button.
// Both report failure through g.statusCode.
constexpr platform::StatusCode kTooManyEntries{"VFMNUM"};
constexpr int16_t kFirstKeyCode = 201;
constexpr uint8_t kButtonAttribute = 158;
constexpr uint8_t kGapAttribute = 128;
constexpr int kButtonGap = 2;
constexpr int kLeftmostButtonColumn = 41;
// Options of the entry statements.
constexpr int kOptionBlankWhenZero = 21;
constexpr int kOptionLowercase = 160;
constexpr int kOptionNoPack = 177;
constexpr int kOptionOptional = 184;
constexpr int kOptionUppercase = 281;
constexpr int kOptionVertical = 287;

// The name of a key code from the form's table, without its blanks.
std::string keyName(const MenuForm& form, int16_t code) {
  // Code 201 maps to name 0. A code outside the table gives an empty name, and its button still
  // takes up an entry and a gap.
  const int i = code - kFirstKeyCode;
  if (i < 0 || i >= kKeyNameCount) return {};
  std::string name;
  for (char c : form.keyNames[static_cast<size_t>(i)]) {
    // Blanks inside a name go too, not just the padding, so the size of the result is the button's
    // width on screen.
    if (c != ' ' && c != '\0') name.push_back(c);
  }
  return name;
}

}  // namespace

bool addMenuEntry(EngineGlobals& g, TextScreen& s, std::string_view text, int index) {
  // This test comes before the form look-up, so index 134 gives "VFMNUM" even without a form.
  // Index 0 or below shares "ABFORM" with the missing form.
  if (index > kMenuEntrySlots) {
    g.statusCode.set(kTooManyEntries);
    return false;
  }
  MenuForm* form = currentForm(s);
  if (form == nullptr || index < 1) {
    g.statusCode.set(status::ABFORM);
    return false;
  }
  std::unique_ptr<MenuEntry>& slot = form->entries[static_cast<size_t>(index)];
  // A filled slot keeps its record when remade, so fields not assigned below, such as members,
  // decimals and actionPosition, carry over. A new record starts cleared.
  if (!slot) slot = newMenuEntry(s.menuPools, *form);
  MenuEntry& e = *slot;
  const OptionPresentSet& present = g.parsed.present;
  e.kind = g.commandCode;
  e.group = s.entryGroup;
  if (g.interpreter.names.nameSlotCount == 0) {
    e.cell = 0;
    e.valueType = 2;
  } else {
    e.cell = s.entryCell;
    e.valueType = s.entryValueType;
  }
  e.enabled = s.entriesEnabled;
  e.helpCode = {'N', 'O', 'H', 'E', 'L', 'P'};
  e.defaultFlag = form->defaultFlag;
  e.optional = present.test(kOptionOptional) ? 1 : 0;
  e.width = 0;
  // The cut drops bytes up to the space (32). The unsigned comparison keeps characters from 128
  // up, which would count as negative where char is signed.
  size_t length = text.size();
  while (length > 0 && static_cast<unsigned char>(text[length - 1]) < '!') --length;
  e.text.assign(text.substr(0, length));
  e.row = 0;
  e.column = 0;
  e.textLength = 0;
  e.promptLength = 0;
  e.code = 0;
  // choice and layoutFlag change meaning with the kind: for a prompt they hold the case mode and
  // the packing, for a check box or radio button the value and the vertical layout.
  if (e.kind == kEntryCheckBox || e.kind == kEntryRadioButton) {
    e.choice = 0;
    e.layoutFlag = present.test(kOptionVertical) ? 1 : 0;
  } else if (e.kind == kEntryPrompt) {
    // Upper case wins when both case options are present.
    e.choice = present.test(kOptionUppercase) ? 1 : (present.test(kOptionLowercase) ? 2 : 0);
    e.blankWhenZero = present.test(kOptionBlankWhenZero) ? 1 : 0;
    e.layoutFlag = present.test(kOptionNoPack) ? 0 : 1;
  }
  return true;
}

void addKeyButtons(EngineGlobals& g, TextScreen& s) {
  ParsedCommand& stack = g.parsed;
  MenuForm* form = currentForm(s);
  const int count = std::clamp<int>(stack.numberCount, 0, kMaxKeyButtons);
  std::vector<int16_t> codes;
  for (int i = 1; i <= count; ++i) {
    // Halves round up: 201.5 becomes 202. The numbers are read from element 1 on.
    codes.push_back(static_cast<int16_t>(std::floor(stack.numbers[static_cast<size_t>(i)] + 0.5f)));
  }
  // Emptied before the first error return, so the codes are used up even when no form exists.
  stack.numberCount = 0;
  if (form == nullptr) return (void)g.statusCode.set(status::ABFORM);
  if (codes.empty()) return;

  std::vector<std::string> names;
  int total = 0;
  for (int16_t code : codes) {
    names.push_back(keyName(*form, code));
    total += static_cast<int>(names.back().size());
  }
  // Gaps lie only between buttons: three names of 6 characters need 18 + 4 = 22 columns.
  total += kButtonGap * (static_cast<int>(codes.size()) - 1);
  // The whole batch is checked beforehand, so none of it is added if it doesn't fit: 130 entries
  // plus 4 codes is refused.
  if (form->entryCount + static_cast<int>(codes.size()) > kMenuEntrySlots) {
    return (void)g.statusCode.set(kTooManyEntries);
  }
  const bool shown = form->displayed != 0;
  const int row = form->buttonRow - 1;
  // The row ends at the right column unless that would start it beyond column 41. With 22 columns
  // and no left margin, right column 60 gives 39, while right column 80 gives 59, cut to 41.
  int column = std::min(form->rightColumn - total + 1, kLeftmostButtonColumn) + form->leftColumn;
  if (shown && column < 1) return (void)g.statusCode.set(status::UIDROW);

  // A status already set on entry means no buttons are made, though the stack has been emptied.
  for (size_t k = 0; k < codes.size() && g.statusCode.isBlank(); ++k) {
    const int index = form->entryCount + 1;
    if (!addMenuEntry(g, s, names[k], index)) break;
    MenuEntry* entry = form->entries[static_cast<size_t>(index)].get();
    // Replaces what addMenuEntry took from the running statement, whose command code and group
    // don't describe a key button.
    entry->kind = kEntryButton;
    entry->enabled = 1;
    entry->group = 0;
    entry->code = codes[k];
    const int length = static_cast<int>(names[k].size());
    // On a form not shown, row, column and lengths stay at the 0 addMenuEntry gave them.
    if (shown) {
      entry->row = static_cast<int16_t>(row);
      entry->column = static_cast<int16_t>(column);
      entry->textLength = static_cast<int16_t>(length);
      entry->promptLength = static_cast<int16_t>(length);
      for (int i = 0; i < length; ++i) {
        putCell(s, column + i, row, kButtonAttribute, names[k][static_cast<size_t>(i)]);
      }
      column += length;
      if (k + 1 < codes.size()) {
        fillCells(s, column, row, kGapAttribute, ' ', kButtonGap);
        column += kButtonGap;
      }
    }
    form->entryCount = static_cast<int16_t>(index);
  }
}

}  // namespace engine
