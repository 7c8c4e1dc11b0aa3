// Popup menus shown at a point (context menus): the menu tree becomes a Qt
// menu for as long as the user looks at it; the chosen item's command is
// the answer.
#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QString>

#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/menu_data.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

namespace {

// A popup item recurses into a submenu that Qt parents to its target, so the whole tree goes when
// the outermost menu does. Separators are tested first, so their text and id are not read.
void fillPopup(QMenu* target, const MenuData& menu) {
  for (const MenuData::Item& item : menu.items) {
    if ((item.flags & MF_SEPARATOR) != 0) {
      target->addSeparator();
      continue;
    }
    const QString text = QString::fromStdString(item.text);
    if (item.popup) {
      QMenu* sub = target->addMenu(text);
      sub->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
      fillPopup(sub, *item.popup);
      continue;
    }
    QAction* action = target->addAction(text);
    // The id travels in the action's data, where runPlatformPopupMenu reads it back.
    action->setData(static_cast<uint>(item.id));
    action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    action->setCheckable((item.flags & MF_CHECKED) != 0);
    action->setChecked((item.flags & MF_CHECKED) != 0);
  }
}

}  // namespace

INT_PTR runPlatformPopupMenu(HMENU handle, POINT point) {
  const MenuData* menu = menuData(handle);
  if (menu == nullptr) return 0;
  ensureGuiApplication();
  QMenu popup;
  fillPopup(&popup, *menu);
  // exec blocks until the user chooses or dismisses the menu and takes screen coordinates.
  // Dismissal gives null, which becomes 0, the same answer as an item whose id is 0.
  const QAction* chosen = popup.exec(QPoint(point.x, point.y));
  return chosen != nullptr ? static_cast<INT_PTR>(chosen->data().toUInt()) : 0;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd) {
  if (menuData(m_hMenu) == nullptr) return FALSE;
  ModalRequest request;
  request.kind = ModalKind::PopupMenu;
  request.menu = m_hMenu;
  request.point = POINT{x, y};
  const UINT command = static_cast<UINT>(runModal(request));
  if ((nFlags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(command);
  // The window may have been destroyed while the menu was up, so its handle is checked again
  // before the command is sent.
  if (command != 0 && pWnd != nullptr && IsWindow(pWnd->m_hWnd)) pWnd->SendMessage(WM_COMMAND, command, 0);
  return TRUE;
}

}  // namespace pal
