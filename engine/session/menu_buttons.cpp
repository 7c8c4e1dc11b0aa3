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

constexpr platform::StatusCode kTooManyEntries{"VFMNUM"};
constexpr int16_t kFirstKeyCode = 201;
constexpr uint8_t kButtonAttribute = 158;
constexpr uint8_t kGapAttribute = 128;
constexpr int kButtonGap = 2;
constexpr int kLeftmostButtonColumn = 41;

// The name of a key code from the form's table, without its blanks.
std::string keyName(const MenuForm& form, int16_t code) {
  const int i = code - kFirstKeyCode;
  if (i < 0 || i >= kKeyNameCount) return {};
  std::string name;
  for (char c : form.keyNames[static_cast<size_t>(i)]) {
    if (c != ' ' && c != '\0') name.push_back(c);
  }
  return name;
}

}  // namespace

void addKeyButtons(EngineGlobals& g, TextScreen& s) {
  ParsedCommand& stack = g.parsed;
  MenuForm* form = currentForm(s);
  const int count = std::clamp<int>(stack.numberCount, 0, kMaxKeyButtons);
  std::vector<int16_t> codes;
  for (int i = 1; i <= count; ++i) {
    codes.push_back(static_cast<int16_t>(std::floor(stack.numbers[static_cast<size_t>(i)] + 0.5f)));
  }
  stack.numberCount = 0;
  if (form == nullptr) return (void)g.statusCode.set(status::ABFORM);
  if (codes.empty()) return;

  std::vector<std::string> names;
  int total = 0;
  for (int16_t code : codes) {
    names.push_back(keyName(*form, code));
    total += static_cast<int>(names.back().size());
  }
  total += kButtonGap * (static_cast<int>(codes.size()) - 1);
  if (form->entryCount + static_cast<int>(codes.size()) > kMenuEntrySlots) {
    return (void)g.statusCode.set(kTooManyEntries);
  }
  const bool shown = form->displayed != 0;
  const int row = form->buttonRow - 1;
  int column = std::min(form->rightColumn - total + 1, kLeftmostButtonColumn) + form->leftColumn;
  if (shown && column < 1) return (void)g.statusCode.set(status::UIDROW);

  for (size_t k = 0; k < codes.size() && g.statusCode.isBlank(); ++k) {
    const int index = form->entryCount + 1;
    std::unique_ptr<MenuEntry> entry = newMenuEntry(s.menuPools, *form);
    entry->kind = kEntryButton;
    entry->valueType = 2;  // no variable
    entry->enabled = 1;
    entry->group = 0;
    entry->code = codes[k];
    entry->text = names[k];
    const int length = static_cast<int>(names[k].size());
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
    form->entries[static_cast<size_t>(index)] = std::move(entry);
    form->entryCount = static_cast<int16_t>(index);
  }
}

}  // namespace engine
