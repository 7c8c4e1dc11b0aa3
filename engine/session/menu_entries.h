#pragma once
// The records of a menu form's entries and their free lists: entries
// (buttons, check boxes, prompts, radio buttons, sub-menu entries and radio
// groups), the members of radio groups and the value changes a form records.
//
// Ownership: a form owns its entries (slots 1..133) and its change list; an
// entry owns the members of its radio group. Records handed back go to the
// free lists of the text screen (MenuRecordPools) and are taken from there
// again before the heap is asked; resetTextScreen empties the free lists.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MenuForm;

inline constexpr int kMenuEntrySlots = 133;

// One member of a radio group.
struct MenuMember {
  int32_t position = 0;  // row in the low half, column in the high half
  int16_t length = 0;
  std::string text;
  uint8_t enabled = 0;
};

struct MenuEntry {
  int32_t kind = 0;       // command code of the menu statement that made it
  int32_t group = 0;
  int32_t cell = 0;       // cell of the bound variable, 0 = none
  int32_t valueType = 0;  // 1 text variable, 2 no variable, other number variable
  uint8_t defaultFlag = 0;
  uint8_t enabled = 0;
  int16_t row = 0;
  int16_t column = 0;
  int16_t textLength = 0;
  int16_t promptLength = 0;
  std::string text;  // trailing blanks removed
  uint8_t shown = 1;
  std::array<char, 6> helpCode{'N', 'O', 'H', 'E', 'L', 'P'};
  int32_t formSetting = 0;
  uint8_t optional = 0;
  int16_t width = 0;
  int16_t code = 0;      // a button's code; a prompt's field row
  int16_t fieldColumn = 0;
  int16_t decimals = 0;
  char formatLetter = 0;
  int16_t choice = 0;    // a check box's value, a radio group's member; a prompt's case mode
  uint8_t layoutFlag = 0;
  uint8_t blankWhenZero = 0;
  std::vector<std::unique_ptr<MenuMember>> members;  // a radio group's members
  // The entry's action and check: code positions (an I-code position, or in
  // a command-text file line * 256 + column + 1), 0 = none.
  int32_t actionPosition = 0;
  int32_t checkPosition = 0;
  int32_t actionState = 0;    // the form's reshow value while the action runs, 0 = keep
  uint8_t done = 0;           // the entry was dealt with
  uint8_t valid = 0;          // its value passed its checks
  int16_t inputLength = 0;    // characters of a prompt's value taken from the input
  int16_t minimumLength = 0;  // a text field must hold at least this many characters
};

// Kinds of entries (the command codes of the statements that make them).
inline constexpr int32_t kEntryButton = 199;
inline constexpr int32_t kEntryCheckBox = 200;
inline constexpr int32_t kEntryPrompt = 222;
inline constexpr int32_t kEntryRadioButton = 224;
inline constexpr int32_t kEntrySubmenu = 231;
inline constexpr int32_t kEntryRadioGroup = 111;

// A prompt's case mode lives in choice: 1 upper case, 2 lower case.
inline int16_t caseMode(const MenuEntry& e) { return e.choice; }

// A value a form changed, kept so that it can be put back.
struct ChangeNode {
  int32_t cell = 0;
  int32_t valueType = 0;
  float number = 0.0f;
  std::string text;
};

// An item of the variable list the menu statements keep: a variable (by its
// name and cell) with the kind of use the statement made of it.
struct VariableListItem {
  int16_t kind = 0;
  int32_t cell = 0;
  std::string name;
};
using VariableItemList = std::vector<std::unique_ptr<VariableListItem>>;

// The free lists of the menu records.
struct MenuRecordPools {
  std::vector<std::unique_ptr<MenuEntry>> entries;
  std::vector<std::unique_ptr<MenuMember>> members;
  std::vector<std::unique_ptr<ChangeNode>> changes;
  VariableItemList items;
};

// A cleared entry from the free list, else from the heap, with the form's
// default flag and no text.
std::unique_ptr<MenuEntry> newMenuEntry(MenuRecordPools& pools, const MenuForm& form);
std::unique_ptr<MenuMember> newMemberNode(MenuRecordPools& pools);
std::unique_ptr<ChangeNode> newChangeNode(MenuRecordPools& pools);
std::unique_ptr<VariableListItem> newVariableListItem(MenuRecordPools& pools);
// Moves the items of kinds 2 and 3, or all items, of the list to their free
// list; the others keep their order.
void releaseItemsOfKind(MenuRecordPools& pools, VariableItemList& list);
void releaseAllItems(MenuRecordPools& pools, VariableItemList& list);

// Hands every entry of the form (and the members of its radio groups) back
// to the free lists; the entry count becomes 0.
void freeFormEntries(MenuRecordPools& pools, MenuForm& form);
// Hands the form's change records back to their free list.
void freeChangeList(MenuRecordPools& pools, MenuForm& form);
// Frees every record of the free lists.
void emptyMenuFreeLists(MenuRecordPools& pools);

}  // namespace engine
