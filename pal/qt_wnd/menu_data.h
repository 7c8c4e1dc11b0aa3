#pragma once
// The menu tree behind an HMENU (private to the window framework).
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/menu.h"

namespace pal {

struct MenuData {
  struct Item {
    UINT id = 0;
    UINT flags = 0;  // MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
    std::string text;
    std::unique_ptr<MenuData> popup;
  };
  std::vector<Item> items;
};

// The menu behind a live handle, or null.
MenuData* menuData(HMENU h);
HMENU newMenuHandle(std::unique_ptr<MenuData> data);
// Frees the tree of a top-level handle (popups go with it).
void freeMenuHandle(HMENU h);
// A handle for a popup inside a live tree.
HMENU popupHandle(MenuData* popup);
// A new top-level handle holding a copy of the menu's tree (null for a
// handle that is not live); the caller frees it with freeMenuHandle.
HMENU copyMenuHandle(HMENU source);

}  // namespace pal
