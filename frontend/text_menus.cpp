/*
 * Turns the pull-down tables into system menus by recursion and takes a chosen command number back
 * to its table entry. That number is the one link between a shown item and its entry: buildMenuAt
 * makes it from menu and entry index, menuCommandToEntry splits it again, and setMenuEntryState
 * uses it to find the live item. Whether an entry is enabled is held twice, in the table and in
 * the built menu, and both must be changed together. Changes to the bar count barRedraws up.
 */
#include "frontend/text_menus.h"

#include <string>

#include "engine/plot/charset.h"
#include "pal/qt_wnd/win_defs.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Cuts before converting, so the limit counts bytes of the legacy text. The conversion writes over
// its own source buffer, hence the copy taken by value.
std::u16string menuText(std::string text) {
  if (text.size() > kMenuTextLimit) text.resize(kMenuTextLimit);
  convertLegacyCharset(text.data(), text.size(), text.data());
  return platform::codePageToWide(text.c_str(), platform::kCodePageAnsi);
}

// The cut comes before the trimming, so blanks that the cut leaves at the end go too. A word of
// blanks ends up empty.
std::string trimmedExitWord(std::string_view word) {
  std::string w(word.substr(0, 10));
  while (!w.empty() && w.back() == ' ') w.pop_back();
  return w;
}

// Searches depth first. An item that opens a popup is never the answer itself, since buildMenuAt
// gives such items no command. The pointer leads into the menu's own items and is good only while
// that menu stays unchanged.
SystemMenuItem* findCommand(SystemMenu& menu, uint32_t command) {
  for (SystemMenuItem& item : menu.items) {
    if (item.command == command && !item.popup) return &item;
    if (item.popup)
      if (SystemMenuItem* found = findCommand(*item.popup, command)) return found;
  }
  return nullptr;
}

// Menus one build may make: tables that open each other in a ring (or a
// deep fan of cascades) end there with empty popups.
constexpr int kMenuBuildBudget = 1000;

SystemMenuHandle buildMenuAt(const EngineWindowLayer& layer, const PullDownRegistry& menus, int k, int& budget);

}  // namespace

SystemMenuHandle buildMenu(const EngineWindowLayer& layer, const PullDownRegistry& menus, int k) {
  int budget = kMenuBuildBudget;
  return buildMenuAt(layer, menus, k, budget);
}

namespace {

// The budget is shared by reference across the whole recursion, not counted per branch: the first
// call takes it from 1000 to 999, and popups are followed while it is above 0. The result is never
// null; a bad index or a missing table gives an empty menu.
SystemMenuHandle buildMenuAt(const EngineWindowLayer& layer, const PullDownRegistry& menus, int k, int& budget) {
  --budget;
  auto menu = std::make_shared<SystemMenu>();
  menu->bar = k == 0;
  if (k < 0 || k >= menus.count || k >= static_cast<int>(menus.menus.size()) || !menus.menus[static_cast<size_t>(k)])
    return menu;
  const PullDownMenu& table = *menus.menus[static_cast<size_t>(k)];
  // The declared count and the stored items may differ, so the smaller one bounds the loop.
  const int n = std::min<int>(table.itemCount, static_cast<int>(table.items.size()));
  std::vector<int> order;
  if (k == 0) {
    if (n > 0) order.push_back(0);
    // With four entries the bar's order is 0, 3, 2, 1. The values stay table indexes, so display
    // order has no effect on command numbers.
    for (int i = n - 1; i >= 1; --i) order.push_back(i);
  } else {
    for (int i = 0; i < n; ++i) order.push_back(i);
  }
  for (int i : order) {
    const PullDownItem* entry = table.items[static_cast<size_t>(i)].get();
    // A skipped entry still uses up its index, so the numbers of later entries do not shift.
    if (!entry || entry->kind < 1 || entry->kind > 6) continue;
    const bool greyed = entry->ticked == 0;
    SystemMenuItem item;
    item.greyed = greyed;
    if (entry->kind == 3 || entry->kind == 4) {
      item.text = menuText(entry->text);
      // Index 0 is refused as well as -1, so the bar can never be hung below itself; such an entry
      // gets an empty popup.
      const int sub = entry->subMenu ? pullDownIndex(menus, entry->subMenu) : -1;
      item.popup = sub >= 1 && budget > 0 ? buildMenuAt(layer, menus, sub, budget) : std::make_shared<SystemMenu>();
      menu->items.push_back(std::move(item));
      continue;
    }
    if (entry->kind == 5) {
      item.greyed = true;
      item.ownerDrawn = true;
      menu->items.push_back(std::move(item));
      continue;
    }
    std::string text = entry->text;
    char mark = 0;
    // "#1Grid" gives a checked item "Grid". The second character is dropped whatever it is, and a
    // lone "#" leaves an empty text.
    if (!text.empty() && (text[0] == '#' || text[0] == '*')) {
      mark = text[0];
      item.checked = text.size() > 1 && text[1] == '1';
      text = text.size() > 2 ? text.substr(2) : std::string();
    }
    if (text.size() > kMenuTextLimit) text.resize(kMenuTextLimit);
    if (entry->kind == 2) text += "...";
    // "Save Ctrl+S" has "Ctrl" at 5, so the blank at 4 becomes the tab that sets off the shortcut.
    // At position 0 there is no character before it to replace.
    if (const size_t ctrl = text.find("Ctrl"); ctrl != std::string::npos && ctrl > 0) text[ctrl - 1] = '\t';
    item.text = menuText(text);
    if (item.text.size() > kMenuTextLimit + 3) item.text.resize(kMenuTextLimit + 3);
    // Entry 7 of menu 2 gets 1207. Numbers stay distinct only while a table has at most 100
    // entries.
    item.command = kFirstMenuCommand + 100u * static_cast<uint32_t>(k) + static_cast<uint32_t>(i);
    if (mark != 0) {
      // "#" takes images 0 and 1, "*" takes 2 and 3, the checked one first in each pair.
      const size_t pair = mark == '#' ? 0 : 2;
      item.checkedImage = layer.windows.markImages[pair];
      item.uncheckedImage = layer.windows.markImages[pair + 1];
    }
    const bool separator = entry->dividerAfter != 0;
    menu->items.push_back(std::move(item));
    if (separator) {
      SystemMenuItem rule;
      rule.separator = true;
      menu->items.push_back(std::move(rule));
    }
  }
  return menu;
}

}  // namespace

void installMenuBar(EngineWindowLayer& layer, const PullDownRegistry& menus) {
  if (!textWindowExists(layer)) return;
  layer.menus.menuBar = buildMenu(layer, menus, 0);  // the bar it replaces is destroyed
  layer.menus.barRedraws += 1;
}

void clearMenuBar(EngineWindowLayer& layer) {
  if (!textWindowExists(layer)) return;
  auto bar = std::make_shared<SystemMenu>();
  bar->bar = true;
  SystemMenuItem gap;
  gap.greyed = true;
  gap.ownerDrawn = true;
  bar->items.push_back(std::move(gap));
  layer.menus.menuBar = std::move(bar);
  layer.menus.barRedraws += 1;
}

// Searches the bar's table alone and compares the whole raw text; the first match wins. The table
// is changed even without a menu, so a bar built later shows the same state.
void setMenuEntryState(EngineWindowLayer&, PullDownRegistry& menus, std::string_view text, SystemMenu* menu,
                       int32_t enabled) {
  if (menus.count < 1 || menus.menus.empty() || !menus.menus[0]) return;
  PullDownMenu& bar = *menus.menus[0];
  const int n = std::min<int>(bar.itemCount, static_cast<int>(bar.items.size()));
  for (int i = 0; i < n; ++i) {
    PullDownItem* entry = bar.items[static_cast<size_t>(i)].get();
    if (!entry || entry->text != text) continue;
    entry->ticked = enabled;
    if (menu)
      if (SystemMenuItem* item = findCommand(*menu, kFirstMenuCommand + static_cast<uint32_t>(i)))
        item->greyed = enabled == 0;
    return;
  }
}

void enableExitEntry(EngineWindowLayer& layer, PullDownRegistry& menus, std::string_view exitWord, int32_t enabled) {
  const std::string word = trimmedExitWord(exitWord);
  setMenuEntryState(layer, menus, word, layer.menus.menuBar.get(), enabled);
  if (textWindowExists(layer)) layer.menus.barRedraws += 1;
}

// Both answers are zeroed first, so every early return means no choice and leaves chosenItem
// alone. 1207 less 1000 is 207, which gives menu 2, entry 7.
void menuCommandToEntry(PullDownRegistry& menus, pal::WPARAM wParam, std::string_view exitWord, int32_t& event,
                        int32_t& exit) {
  event = 0;
  exit = 0;
  const int c = pal::LOWORD(wParam);
  if (c < static_cast<int>(kFirstMenuCommand)) return;  // not a menu command of the tables
  const int k = (c - static_cast<int>(kFirstMenuCommand)) / 100;
  const int i = (c - static_cast<int>(kFirstMenuCommand)) % 100;
  if (k >= menus.count || k >= static_cast<int>(menus.menus.size()) || !menus.menus[static_cast<size_t>(k)]) return;
  PullDownMenu& menu = *menus.menus[static_cast<size_t>(k)];
  if (i >= menu.itemCount || i >= static_cast<int>(menu.items.size()) || !menu.items[static_cast<size_t>(i)]) return;
  PullDownItem* entry = menu.items[static_cast<size_t>(i)].get();
  menus.chosenItem = entry;
  event = kMenuChoiceEvent;
  // The entry's text against the exit word over the text's length.
  exit = entry->text.size() <= exitWord.size() && exitWord.substr(0, entry->text.size()) == entry->text ? 1 : 0;
}

void setPromptColumn(EngineWindowLayer& layer, int32_t column) { layer.menus.promptColumn = column; }

}  // namespace engine
