#pragma once
// The menu an update of a command's user-interface element is for. The
// framework's menu update hands each item's CCmdUI the popup being shown,
// bars hand it themselves: an update handler that changes the items around
// its own (a list of recent files) asks here whether it updates a menu item.
#include "pal/qt_wnd/cmdtarget.h"
#include "pal/qt_wnd/menu.h"

namespace pal {

// The popup the element belongs to; null when it is not a menu item.
CMenu* MenuOfCmdUI(const CCmdUI& ui);

}  // namespace pal
