#pragma once
// The registry of the pull-down menus that programs define: entry 0 is the
// menu bar, entries 1 .. count - 1 the named menus in the order they were
// begun. A menu goes from 2 (being defined) to 1 (complete) to 3 (shown or
// finished). Records of deleted menus stay allocated past the count and are
// reused by the next menu begun; cleared item records stay with their menu.
//
// The registry keeps a cursor that the pull-down statements and the front
// end share: the current menu (item operations apply to it), its current
// item (item queries read it), the current data entry and the item the user
// chose. A menu holds at most 20 items and 20 data entries and the registry
// 50 menus: the operations that would pass a limit answer false and change
// nothing. Engine thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kMaxPullDownMenus = 50;
inline constexpr int kMaxPullDownItems = 20;
inline constexpr int kMaxPullDownData = 20;
inline constexpr int kMaxFastKeys = 20;
inline constexpr size_t kPullDownNameLimit = 50;
inline constexpr size_t kPullDownTextLimit = 259;       // command and subroutine texts
inline constexpr size_t kPullDownSelectionLimit = 79;   // compiled selection code

enum PullDownState : int32_t {
  kPullDownComplete = 1,
  kPullDownDefining = 2,
  kPullDownFinished = 3,
};

// Kinds of items: a button, a sub-menu entry, a cascade entry of the menu
// bar, a cascade entry, the menu bar's title, a button of the menu bar.
enum PullDownItemKind : int32_t {
  kPullDownButton = 1,
  kPullDownSubmenuEntry = 2,
  kPullDownBarCascade = 3,
  kPullDownCascade = 4,
  kPullDownBarTitle = 5,
  kPullDownBarButton = 6,
};

struct PullDownMenu;

struct PullDownItem {
  std::string text;            // trimmed, at most 50 characters
  int32_t dividerAfter = 0;
  int32_t kind = kPullDownButton;
  std::string commandText;     // at most 259 characters
  std::string subroutineText;  // at most 259 characters
  std::string selectionText;   // compiled selection code, at most 79 bytes
  int32_t selectionLength = 0;
  int32_t ticked = 1;
  PullDownMenu* subMenu = nullptr;  // kinds 3 and 4
  std::array<int32_t, 2> frontEndValues{};  // kept for the front end (menu bar entries)
};

struct PullDownData {
  char code = ' ';
  std::string first;   // at most 259 characters
  std::string second;  // at most 259 characters
  std::string hint;    // at most 79 characters
  int32_t length = 0;
};

// A key that runs a command of a named menu.
struct PullDownFastKey {
  char key = ' ';
  std::string commandText;     // at most 259 characters
  std::string subroutineText;  // at most 259 characters
  std::vector<uint8_t> selectionCode;
};

struct PullDownMenu {
  std::string name;  // trimmed, at most 50 characters
  int32_t state = kPullDownDefining;
  int32_t dataCount = 0;
  std::vector<std::unique_ptr<PullDownData>> data;   // records 0 .. dataCount - 1 in use
  std::vector<std::unique_ptr<PullDownItem>> items;  // allocated records (itemCapacity)
  int32_t itemCount = 0;
  std::vector<PullDownFastKey> fastKeys;  // at most 20
};

struct PullDownRegistry {
  std::vector<std::unique_ptr<PullDownMenu>> menus;  // allocated records; [0] the menu bar
  int32_t count = 0;                                 // registered menus, the bar included
  PullDownMenu* current = nullptr;
  PullDownItem* currentItem = nullptr;
  PullDownData* currentData = nullptr;
  PullDownItem* chosenItem = nullptr;
};

// The engine's one registry (created with the menu bar registered).
PullDownRegistry& pullDownMenus();
// Forgets every menu; the menu bar is registered again and is the current
// menu.
void resetPullDownMenus(PullDownRegistry& r);

// Registers a new menu of that name (state 2, no items or data); it is not
// made current. Null when the registry holds its 50 menus.
PullDownMenu* beginPullDown(PullDownRegistry& r, std::string_view name);
// The first named menu whose trimmed name equals the trimmed name, or null.
PullDownMenu* findPullDown(PullDownRegistry& r, std::string_view name);
// findPullDown; a menu found becomes current, with its first item (none when
// it has no items) the current item.
bool selectPullDown(PullDownRegistry& r, std::string_view name);
// The current item's sub-menu becomes the current menu (none without one).
void enterSubMenu(PullDownRegistry& r);
// Removes the named menu: the menus after it move one place down and its
// record waits past the count for reuse; its items are cleared.
void deletePullDown(PullDownRegistry& r, std::string_view name);
// Removes the sub-menus of the menu's cascade items (kinds 3 and 4) from the
// registry, clearing them the same way, and empties the menu.
void clearPullDownItems(PullDownRegistry& r, PullDownMenu& menu);
// The menu's index among the registered menus (count - 1 when not registered).
int pullDownIndex(const PullDownRegistry& r, const PullDownMenu* menu);

// What an item is made of.
struct PullDownItemTexts {
  std::string_view text;
  int32_t kind = kPullDownButton;
  std::string_view commandText;
  std::string_view subroutineText;
  std::string_view selectionText;
  int32_t selectionLength = 0;
  int32_t ticked = 1;
  std::string_view subMenuName;  // kinds 3 and 4: the menu the item opens
  int32_t dividerAfter = 0;
};
// Appends an item to the current menu; it becomes the current item. False
// (nothing added) without a current menu or when it holds 20 items.
bool addPullDownItem(PullDownRegistry& r, const PullDownItemTexts& item);
// The menu bar: a cascade entry (kind 3) opening the menu named as its text,
// a button (kind 6, subroutine text " "), and emptying it down to a title
// item (kind 5). The bar becomes the current menu. False when the bar holds
// 20 items. The front end redraws its bar after resetMenuBar.
bool addMenuBarCascade(PullDownRegistry& r, std::string_view text, int32_t value1, int32_t value2,
                       std::string_view commandText, std::string_view subroutineText, int32_t ticked);
bool addMenuBarButton(PullDownRegistry& r, std::string_view text, std::string_view commandText, int32_t ticked);
void resetMenuBar(PullDownRegistry& r, std::string_view title);

// The divider flag and the tick of the current item (when the current menu
// has items).
void setDividerAfter(PullDownRegistry& r, int32_t flag);
void setItemTicked(PullDownRegistry& r, int32_t value);
int32_t pullDownItemCount(const PullDownRegistry& r);
// The walk over the current menu's items: the first, then the next (false
// after the last, the current item unchanged). An item that is not the
// current menu's prints "*** Internal pulldown menu error (pdloopnext).\n" to
// the standard output and answers false.
bool firstPullDownItem(PullDownRegistry& r);
bool nextPullDownItem(PullDownRegistry& r);
// The current item's texts padded with blanks to 260 characters; its
// selection code padded to its length.
void getPullDownItemTexts(const PullDownRegistry& r, std::string& commandText, std::string& subroutineText);
void getPullDownSelection(const PullDownRegistry& r, std::string& text, int32_t& length);
// The current data entry: a blank code, 261 blanks and its hint padded to its
// length.
void getPullDownData(const PullDownRegistry& r, char& code, std::string& text, std::string& hint, int32_t& length);
// The chosen item's texts; the flag is 1 unless it is a button of the menu bar.
void getChosenItemTexts(const PullDownRegistry& r, std::string& commandText, std::string& subroutineText,
                        int32_t& flag);
// Adds a data entry to the named menu; false when the menu is missing or
// holds 20 entries.
bool addPullDownData(PullDownRegistry& r, std::string_view menuName, char code, std::string_view first,
                     std::string_view second, std::string_view hint, int32_t length);
// Gives the named menu a fast key; false when the menu is missing or has
// its 20 keys.
bool addFastKey(PullDownRegistry& r, std::string_view menuName, const PullDownFastKey& key);
// 1: the current menu is complete (false when it has no items); 2: its items
// are cleared and it is being defined again; 3: a complete menu and the
// menus its cascade items open are finished. False without a current menu.
bool setPullDownMode(PullDownRegistry& r, int mode);
// The first open sub-menu below the menu bar: 1000 for one being defined,
// 1001 for one finished, with its parent current and the item opening it the
// current item; 0 when none is open.
int findOpenPullDown(PullDownRegistry& r);

}  // namespace engine
