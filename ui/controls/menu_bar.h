#pragma once
// The main frame's menu bar CTrvxMenuBar: a menu can be marked so that the
// next time the bar is given it, the bar builds its copy anew (a forced
// build); after a forced build the bar's copy of the window menu loses the
// framework's window commands (new window, cascade, tile and the window
// list, 57648-57663), which the tabbed document area does not use. On a
// system colour change it refreshes the shared toolbar images once per
// change, as the toolbars do.
#include <vector>

#include "pal/qt_wnd/afx.h"

// The framework's window-menu commands.
inline constexpr UINT kFirstWindowMenuCommand = 57648;
inline constexpr UINT kLastWindowMenuCommand = 57663;

class CTrvxMenuBar : public CMFCMenuBar {
  DECLARE_DYNAMIC(CTrvxMenuBar)
 public:
  // Builds the bar from its current menu again, forced.
  virtual void RebuildMenu();
  // The menu's next build is a forced one (each menu marked once).
  virtual void MarkMenuForRebuild(HMENU menu);
  void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE) override;
  const std::vector<HMENU>& MarkedMenus() const { return marked_; }

 protected:
  void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  // Takes the window commands out of the copy's first drop-down that has one.
  void dropWindowCommands();
  std::vector<HMENU> marked_;
};
