#pragma once
// Menus and accelerator tables. A menu is a tree of items (id, text, state,
// popup) behind an opaque HMENU; the frame's menu bar shows it through Qt and
// asks the command routing for each item's state before a popup opens
// (WM_INITMENUPOPUP). Accelerator tables turn key messages into commands.
#include <string>
#include <vector>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

class CWnd;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
 public:
  HMENU m_hMenu = nullptr;

  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  static CMenu* FromHandle(HMENU h);
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // The menu resource of that id (see resource_table.h); false when there is none.
  BOOL LoadMenu(UINT nIDResource);
  BOOL Attach(HMENU h);
  HMENU Detach();
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const std::string& text = {});
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, const std::string& text = {});
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, const std::string& text = {});
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return RemoveMenu(nPosition, nFlags); }
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;        // (UINT)-1 for a popup, 0 for a separator
  UINT GetMenuState(UINT nID, UINT nFlags) const;  // (UINT)-1 when there is no such item
  int GetMenuString(UINT nIDItem, std::string& text, UINT nFlags) const;
  CMenu* GetSubMenu(int nPos) const;
  // Shows the menu as a popup at the screen point and waits for the user.
  // The chosen command goes to the owner as WM_COMMAND, or with
  // TPM_RETURNCMD is answered instead (0 when the menu closed without one).
  // Runs through runModal, so a test picks the command from its script.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd);

 private:
  bool owned_ = false;
};

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL h);
// The accelerator resource of that id, or null.
HACCEL LoadAccelerators(UINT nIDResource);
// The key of the command in the accelerator resource of that id as the user
// reads it ("Ctrl+Shift+D", "F6", "Alt+Enter"); empty when it has none.
std::string GetAcceleratorText(UINT tableId, UINT commandId);
// When the key message matches an entry, sends WM_COMMAND (the entry's
// command, notification code 1) to the window and answers TRUE.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

// Modifier state of the keyboard as the input translator last saw it.
short GetKeyState(int nVirtKey);

}  // namespace pal
