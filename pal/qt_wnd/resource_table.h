#pragma once
// The resources the window framework loads by id: strings, menus, accelerator
// tables and toolbar button lists. The resource library fills this table when
// it loads; tests fill it directly. A missing resource fails the load that
// asked for it.
#include <map>
#include <string>
#include <vector>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

struct MenuItemTemplate {
  std::string text;     // "&File", "Open...\tCtrl+O"; empty for a separator
  UINT id = 0;          // 0 for separators and popups
  std::vector<MenuItemTemplate> popup;  // non-empty: a popup
  bool separator = false;
};

struct ResourceTable {
  std::map<UINT, std::string> strings;
  std::map<UINT, std::vector<MenuItemTemplate>> menus;
  std::map<UINT, std::vector<ACCEL>> accelerators;
  std::map<UINT, std::vector<UINT>> toolbars;  // button command ids, ID_SEPARATOR between groups
};

ResourceTable& resourceTable();

// Copies the strings, menus, accelerator tables and toolbar button lists of
// the resource chain (the program's own resources, then the linked resource
// libraries) into the table; an id already in the table keeps its entry.
// The program calls it once the resource library has loaded.
void loadResourceTableFromChain();

// The string resource, or false when it does not exist.
bool LoadStringResource(UINT nID, std::string& text);

}  // namespace pal
