#pragma once
// Menu screens: the top row of a menu and the moves of its current field.
//
// The targets of a menu are its fields (the entries of its form) with every
// radio button on its own. A move with left or right goes to the nearest
// target on the same row in that direction; down and up to the target
// below or above whose distance, the column difference plus 200 times the
// row difference less 199, is smallest (the first found wins a tie), so a
// nearer row beats any column distance up to 200. Nothing in the direction:
// the selection stays.
//
// The top row holds the title centred between the menu's column offset and
// its bar items, which stand from the right end leftward, each as a blank,
// a marker ("\" disabled, "'" right-side, "~" otherwise) and its text. A
// title longer than its space is cut with "~" as its last visible character.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/context/command_tables.h"
#include "engine/session/text_screen.h"
#include "frontend/engine_window_layer.h"
#include "frontend/fast_keys.h"
#include "frontend/screen_events.h"

namespace engine {

struct EngineGlobals;
struct VariableStore;

struct MenuTarget {
  int entry = 0;    // the entry's slot
  int member = -1;  // the radio button of a group, -1 for a field
  int row = 0;
  int column = 0;   // the selectable span's first column
  int width = 0;
  bool selectable = false;
};

// The targets of the form in slot order; a check box's and a radio button's
// span starts one column after its marker.
std::vector<MenuTarget> menuTargets(const MenuForm& form);

// The target the key (8 left, 28 right, 10 down, 31 up) moves to from
// target `from`; -1 when nothing lies in that direction.
int moveFieldSelection(const std::vector<MenuTarget>& targets, int from, uint8_t key);

// Navigation results of the key loop.
enum MenuNavigation : int {
  kNavigationNothing = 0,
  kNavigationLeave = 1,      // a click below the menu with graphics: the menu is left
  kNavigationButton201 = 2,  // a click beside the menu chose the button 201
  kNavigationMoveAgain = 3,
  kNavigationValueSet = 4,
  kNavigationFieldChosen = 5,
  kNavigationBarItem = 6,
  kNavigationPullDown = 7,    // an entry of the window's pull-down menus was chosen
  kNavigationAccelerator = 9, // an entry reached with Ctrl and its letter
};

// Reads keys: movement keys move the selection (from the target `current`,
// which follows); the first other key ends the loop and gives its result:
// 0 for a key other than Enter and "?", 3 on a target that cannot be
// selected, 4 on a check box or radio group (Enter toggles the check box
// between 0 and 1, or takes the radio button's number, into the variable
// cell), 5 on any other field.
// Each move that lands somewhere is handed to `moved` (from, to) as it is
// made, so that the caller can draw it.
using MenuMoveHandler = std::function<void(int from, int to)>;
MenuNavigation navigateMenuByKeys(MenuForm& form, VariableStore* store, const EditorKeyReader& keys, int& current,
                                  uint8_t& key, const MenuMoveHandler& moved = nullptr);

// Display attributes of the menu screen.
inline constexpr uint8_t kPlainAttribute = 128;
inline constexpr uint8_t kPromptLabelAttribute = 129;
inline constexpr uint8_t kInputAreaAttribute = 134;
inline constexpr uint8_t kMessageAttribute = 137;
inline constexpr uint8_t kSubmenuAttribute = 139;
inline constexpr uint8_t kCurrentAttribute = 157;
inline constexpr uint8_t kSelectableAttribute = 158;

// Draws a target as current (on) or resting (off): a selectable field 157
// on and 158 off (a sub-menu 139 off), one that cannot be selected 128. A
// prompt field's label takes 129 on and 128 off, and its input area (row
// `code`, column `fieldColumn`, `width` columns) 157 on and 134 off.
void highlightField(TextScreen& s, const MenuForm& form, const MenuTarget& target, bool on);

// One key of the text window for a menu: a repaint of the graphics window
// refits the view and the read goes on, a click ends it as Enter. A wait
// that ends as the user's cancel gives the cancel key 9 and sets
// `cancelled`.
uint8_t readMenuKey(EngineWindowLayer& layer, bool& cancelled);

struct BarItem;

// What a click at a row and column of the text screen hits: a shown bar item
// of the top row (row 1; one column of slack either side; right-side items
// not) gives 6, or 3 when it is disabled; a field or radio button whose span
// (or a prompt field's input area) holds the column gives 5, or 4 for a
// check box or radio button, or 3 when it cannot be selected. Nothing hit:
// inside the menu's columns (after its offset) and rows nothing happens
// (3); below its last row the menu is left (1) when the workspace has
// graphics; in the columns up to the offset the button 201 is chosen (2)
// when there is one, else 3.
struct MenuHit {
  MenuNavigation result = kNavigationMoveAgain;
  int target = -1;   // the field or radio button hit (or the button 201)
  int barItem = -1;  // the bar item hit
};
MenuHit hitTestMenu(const MenuForm& form, const std::vector<MenuTarget>& targets, const std::vector<BarItem>& items,
                    int row, int column, bool graphics);

// The navigation of a menu worked with the mouse: events (readScreenEvent,
// screen_events.h) in place of keys. Up and down move as keys do and, landing
// on a prompt field, act as Enter on it; Enter or "?" with a click is
// resolved by hitTestMenu (a check box or radio button hit with Enter is set
// as with the keys); a click that leaves the menu or chooses the button 201
// is kept as the pending event for what follows. A chosen pull-down entry
// (event 1002) answers 7, one reached with Ctrl and its letter (1003) 9.
// `direct` tells that the answer chose a field other than the current one.
using MenuEventReader = std::function<ScreenEvent()>;
MenuNavigation navigateMenuByMouse(MenuForm& form, VariableStore* store, EngineWindowLayer& layer,
                                   const MenuEventReader& events, bool graphics, int& current, uint8_t& key,
                                   const MenuMoveHandler& moved, bool& direct);

struct BarItem {
  std::string text;  // at most 10 characters
  bool rightSide = false;
  bool enabled = true;
  bool shown = true;
  int column = 999;  // where it was placed; 999 not shown
};

// The top row of a menu, `width` columns (at most 90): the items from the
// right end leftward (right-side items first, each group from the highest
// number down; item 0 is the first), then the title in the space left
// between the column offset and the leftmost item. False with "UIDROW"
// when that space is one column or less.
bool layoutMenuTitleRow(EngineGlobals& g, const std::string& title, int columnOffset, int lastColumn, int width,
                        std::vector<BarItem>& items, std::string& row);

// The top row: from bar item `from` (an index into items, -1 for the field
// area) the key moves to the nearest shown item left (8) or right (28) of it
// (right-side items not entered); ";" from the field area enters at the
// lowest-numbered shown, enabled item (none enabled: the highest-numbered
// shown one). -1 when the key leaves the top row (down
// or ";" in it) or nothing lies in that direction (the caller keeps the
// selection then; `stay` tells which).
int moveTopRowSelection(const std::vector<BarItem>& items, int from, uint8_t key, bool& stay);

// The rubber band's read-out fields: at most 16; a further one is refused
// (false) and the table is left as it is.
bool addReadoutField(RubberBandState& band, const ReadoutField& field);
void clearReadoutFields(RubberBandState& band);
// DRAGPROMPt: the last field of the current menu, which must be a prompt
// field, shows the quantity its option names (DFROMX 1, DSTANG 2, DENDANG 3,
// DLENGTH 4, DRISE 5, DRUN 6, DCENRISE 7, DCENRUN 8, DCENX 9, DTOX 10,
// DTHRUX 11) while the rubber band runs; "UIDMIS" without such a field or
// option. A 17th read-out is not taken.
void dragPromptCommand(const CommandCall& call);

}  // namespace engine
