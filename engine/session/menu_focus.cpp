// Entry look-ups and focus moves of menu forms.
#include "engine/session/menu_focus.h"

#include "platform/status_codes.h"

namespace engine {

// Finds a form's entries by index or code and decides which one has the focus. Look-ups go through
// formEntry, whose null result for an index out of range or an empty slot callers must test. The
// focus is the pair choiceIndex and choiceCode, which have to change together. chooseFocusEntry
// uses up the screen's pending choice when a form starts, while applyPendingChoice reads it and
// leaves it in place.
MenuEntry* formEntry(const MenuForm& form, int index) {
  if (index < 1 || index > form.entryCount || index > kMenuEntrySlots) return nullptr;
  return form.entries[static_cast<size_t>(index)].get();
}

int16_t entryCode(const MenuForm& form, int index) {
  const MenuEntry* e = formEntry(form, index);
  // Indexes end at 133 and key codes start at 201, so the two can share one number without
  // clashing.
  if (e != nullptr && e->kind == kEntryButton && e->code > 0) return e->code;
  return static_cast<int16_t>(index);
}

int16_t entryIndexOfCode(const MenuForm& form, int code) {
  if (code > kLastEntryCode) {
    // The search runs on after a match, so with code 201 on entries 3 and 7 the result is 7.
    int16_t found = 0;
    for (int i = 1; i <= form.entryCount; ++i) {
      const MenuEntry* e = formEntry(form, i);
      if (e != nullptr && e->kind == kEntryButton && e->code == code) found = static_cast<int16_t>(i);
    }
    return found;
  }
  // Only the range is checked; the slot itself may be empty.
  return code >= 1 && code <= form.entryCount ? static_cast<int16_t>(code) : 0;
}

bool isSelectableEntry(const MenuForm& form, int index) {
  const MenuEntry* e = formEntry(form, index);
  // Must come before the null test, since formEntry also gives null for these indexes and a key
  // code would then be refused.
  if (index < 1 || index > form.entryCount) return index > kLastEntryCode;
  if (e == nullptr || e->enabled == 0) return false;
  return e->kind == kEntryButton || e->kind == kEntryPrompt || e->kind == kEntrySubmenu;
}

int16_t nextSelectableEntry(const MenuForm& form, int start) {
  int16_t last = 0;
  for (int i = start + 1; i <= form.entryCount; ++i) {
    const MenuEntry* e = formEntry(form, i);
    if (e == nullptr) continue;
    bool candidate = false;
    if (e->kind == kEntryButton) {
      // A key button qualifies even when disabled or without a group. The group matters here
      // because addKeyButtons sets it to 0.
      candidate = e->code > kLastEntryCode || (e->group != 0 && e->enabled != 0);
    } else if (e->kind == kEntrySubmenu) {
      candidate = e->group != 0 && e->enabled != 0;
    } else if (e->kind == kEntryPrompt) {
      candidate = e->enabled != 0;
    } else {
      continue;
    }
    if (candidate) return static_cast<int16_t>(i);
    // Remembers a passed-over entry as the fallback. With a check box at 1 and a disabled prompt
    // at 2, a search from 0 returns 2; the check box is never a fallback.
    last = static_cast<int16_t>(i);
  }
  return last;
}

void firstSelectableEntry(MenuForm& form, int16_t& index, int16_t& code) {
  index = 0;
  code = 0;
  for (int i = 1; i <= form.entryCount; ++i) {
    // The second test lets a disabled key button take the focus, which isSelectableEntry alone
    // would refuse.
    if (isSelectableEntry(form, i) || entryCode(form, i) > kLastEntryCode) {
      index = static_cast<int16_t>(i);
      code = entryCode(form, i);
      break;
    }
  }
  form.choiceIndex = index;
  form.choiceCode = code;
}

bool chooseFocusEntry(TextScreen& s, MenuForm& form, platform::StatusWord& status) {
  // A new form drops a choice left pending from before.
  if (form.newForm != 0) s.pendingChoice = 0;
  if (s.pendingChoice <= 0) {
    if (form.displayed == form.newForm || form.complete != 0) {
      form.choiceCode = kKeyAccept;
      form.choiceIndex = entryIndexOfCode(form, kKeyAccept);
    } else {
      setFormChoice(form, nextSelectableEntry(form, 0));
    }
  } else {
    form.choiceCode = s.pendingChoice;
    form.choiceIndex = entryIndexOfCode(form, s.pendingChoice);
    s.pendingChoice = 0;
  }
  s.choiceMade = 1;
  // Reached with index 0 when the form has no ACCEPT button or the pending code matches no entry.
  // setFormChoice then replaces the unmatched code as well, so index and code agree again.
  if (form.choiceIndex == 0) setFormChoice(form, nextSelectableEntry(form, 0));
  form.choiceFlags = 0;
  if (form.choiceIndex == 0) {
    status.set(status::NOSEED);
    return false;
  }
  return true;
}

void applyPendingChoice(const TextScreen& s, MenuForm& form) {
  if (s.pendingChoice <= 0) return;
  const int16_t index = entryIndexOfCode(form, s.pendingChoice);
  const MenuEntry* e = formEntry(form, index);
  // A choice that names no enabled entry leaves the focus where it was.
  if (e == nullptr || e->enabled == 0) return;
  if (e->kind == kEntryButton || e->kind == kEntryPrompt || e->kind == kEntrySubmenu) {
    form.choiceIndex = index;
    form.choiceCode = s.pendingChoice;
  }
}

void setFormChoice(MenuForm& form, int index) {
  form.choiceIndex = static_cast<int16_t>(index);
  // Index 0 means no focus and carries code 0.
  form.choiceCode = index > 0 ? entryCode(form, index) : 0;
}

void markForm(TextScreen& s, MenuForm& form) {
  form.marked = 1;
  s.redrawRequested = 1;
}

bool isAssistAvailable(const TextScreen& s, int record) {
  if (record < 1 || record > kPulldownSlots) return false;
  const PulldownSlot* assist = s.assistRecords[static_cast<size_t>(record - 1)].get();
  const MenuForm* form = currentForm(s);
  // The level must be checked before it indexes levelState below. That array is indexed by the
  // level itself, while assistRecords starts at 0 for record 1.
  if (assist == nullptr || s.formLevel < 1 || s.formLevel > kFormLevels) return false;
  if (form != nullptr && form->leftColumn > 0) return false;
  return assist->levelState[static_cast<size_t>(s.formLevel)] != 0;
}

bool parentFormStops(const TextScreen& s, int formLevel) {
  if (formLevel < 2 || formLevel > kFormLevels) return false;
  // Level n sits in forms[n - 1], so the parent of level 2 is forms[0]. Level 1 has no parent and
  // returned false above.
  const MenuForm* parent = s.forms[static_cast<size_t>(formLevel - 2)].get();
  return parent != nullptr && parent->complete != 0;
}

}  // namespace engine
