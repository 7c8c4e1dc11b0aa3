/*
 * Rebuilds the main frame's menu bar and strips window commands from its private copy. Every build
 * passes through CreateFromMenu, which uses up a pending mark, lets the base class build, and
 * after a forced build edits the copy and refreshes the bar.
 */
#include "ui/controls/menu_bar.h"

#include <algorithm>

#include "ui/controls/toolbar_registry.h"

IMPLEMENT_DYNAMIC(CTrvxMenuBar, CMFCMenuBar)

BEGIN_MESSAGE_MAP(CTrvxMenuBar, CMFCMenuBar)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

void CTrvxMenuBar::OnSysColorChange() { RefreshBarOnSysColorChange(this, nullptr); }

void CTrvxMenuBar::MarkMenuForRebuild(HMENU menu) {
  if (std::find(marked_.begin(), marked_.end(), menu) == marked_.end()) marked_.push_back(menu);
}

void CTrvxMenuBar::RebuildMenu() { CreateFromMenu(GetHMenu(), GetHMenu() == GetDefaultMenu(), TRUE); }

void CTrvxMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate) {
  if (const auto it = std::find(marked_.begin(), marked_.end(), hMenu); it != marked_.end()) {
    // The mark goes before the build, so it forces one build only.
    marked_.erase(it);
    CMFCMenuBar::CreateFromMenu(hMenu, bDefaultMenu, TRUE);
  } else {
    CMFCMenuBar::CreateFromMenu(hMenu, bDefaultMenu, bForceUpdate);
    // An unforced build leaves the copy as it stands.
    if (!bForceUpdate) return;
  }
  dropWindowCommands();
}

void CTrvxMenuBar::dropWindowCommands() {
  CMenu* bar = GetMenuCopy();
  if (bar == nullptr) return;
  const auto windowCommand = [](UINT id) { return id >= kFirstWindowMenuCommand && id <= kLastWindowMenuCommand; };
  for (int button = 0; button < bar->GetMenuItemCount(); ++button) {
    CMenu* dropDown = bar->GetSubMenu(button);
    if (dropDown == nullptr) continue;
    bool found = false;
    for (int i = 0; i < dropDown->GetMenuItemCount() && !found; ++i) found = windowCommand(dropDown->GetMenuItemID(i));
    if (!found) continue;
    // Runs from the end, because removing an item shifts the positions of those after it.
    for (int i = dropDown->GetMenuItemCount() - 1; i >= 0; --i)
      if (windowCommand(dropDown->GetMenuItemID(i))) (void)dropDown->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    RefreshMenuBar();
    return;
  }
}
