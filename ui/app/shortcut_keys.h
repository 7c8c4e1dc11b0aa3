#pragma once
// Keyboard shortcuts of the user's shortcut tables (defaults "Shortcuts"):
// the text of a shortcut ("Ctrl+Alt+Shift+F5") for tool tips and lists, one
// accelerator table per document kind for the windows that translate keys
// themselves (the tools' control panes), and the command-shortcut catalogue
// the application builds from the menus at start-up. The main frame's own
// accelerators are the resource library's.
//
// Kinds: design and canvas (templates 12678 and 152; the design menu 12678
// with the canvas-only commands of menu 152 in a popup "Canvas elements"),
// 3D (12680), manufacturing and counter-plate layout (12681, 12682; menu
// 12681). The accelerator tables are built on the first request and kept to
// the end of the process; callers share them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace defaults {
class CShortcutTable;
}

// The text of a shortcut: empty without a key or without the virtual-key
// flag; else "Ctrl+", "Alt+" and "Shift+" (strings 22197-22199) as the flags
// say, in that order, then the key's name (the cursor block and Delete by
// their own names, not the numeric keypad's).
std::string FormatShortcutKeyText(std::uint16_t flags, std::uint16_t key);
std::string FormatAccelKeyText(const ACCEL& entry);

// One kind's accelerator entries (flags, key, command).
class CAccelTable {
 public:
  explicit CAccelTable(std::vector<ACCEL> entries);
  ~CAccelTable();
  CAccelTable(const CAccelTable&) = delete;
  CAccelTable& operator=(const CAccelTable&) = delete;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<ACCEL>& Entries() const { return entries_; }
  // The table for the platform's translation.
  HACCEL Handle();

 private:
  std::vector<ACCEL> entries_;
  HACCEL handle_ = nullptr;
};

// The kind's table for a template string id; empty for any other id.
std::shared_ptr<CAccelTable> GetAccelTableForTemplate(UINT templateId);
// The text of the command's first entry in the kind's table; empty without one.
std::string GetCommandShortcutText(UINT templateId, UINT commandId);
// Builds the three tables from the kinds' menus and shortcut tables.
void BuildAccelTables();
// A kind's entries: each command of the menu (once) that the shortcut table
// gives a key, with the stored flags and key.
std::vector<ACCEL> AccelEntriesOfMenu(CMenu& menu, const defaults::CShortcutTable& table);

// One entry of a command-shortcut list.
struct CUiShortcutItem {
  std::string menuText;     // ampersands removed, the text after a tab dropped
  std::string displayText;  // the menu text after three blanks per menu level
  std::string prompt;       // the command's string up to its first line break; empty for a popup
  std::string keyText;
  std::uint16_t key = 0;
  std::uint16_t flags = 0;
  std::int32_t popup = 0;      // 1 for a popup entry
  std::int32_t commandId = 0;  // 0 for a popup
};

// Appends the menu's entries to the list: popups (but not the "Send" popup)
// and their contents one level further in, and the commands with the
// shortcuts the table holds for them.
void CollectMenuShortcuts(CMenu& menu, const defaults::CShortcutTable& table, std::vector<CUiShortcutItem>& list);
// Appends to the popup every command of the canvas menu that the design
// menu lacks (same id, exactly the same text) and the popup lacks (same id,
// text compared without ampersands); the popup goes at the end of the
// design menu (titled string 19760) when it is not empty.
void MergeCanvasMenuCommands(CMenu& canvasMenu, CMenu& designMenu, CMenu& popup);
// Whether a command of that id has the text (case-sensitive; with
// ignoreAmpersands, both without their ampersands), popups searched depth first.
bool MenuHasCommand(CMenu& menu, UINT commandId, const std::string& text, bool ignoreAmpersands);
// The kind's menu as the tables and the catalogue see it (12678 with the
// canvas popup for the design kind); false when it cannot be loaded.
bool LoadKindMenu(UINT menuId, CMenu& menu);
