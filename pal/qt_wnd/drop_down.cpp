/*
 * Opens a toolbar in a captionless window of its own and shows it without taking the activation.
 * The window is created first, 1 by 1 pixel, and gets its real size only after the toolbar in it
 * has been laid out and measured. The frame must be allocated with new, since it deletes itself
 * when its window goes.
 */
#include "pal/qt_wnd/drop_down.h"

#include <algorithm>

#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(CMFCDropDownToolBar, CMFCToolBar)
IMPLEMENT_DYNAMIC(CMFCDropDownFrame, CWnd)

CMFCDropDownFrame::~CMFCDropDownFrame() {
  // The button may name another frame by now, so its link is cleared only while it still points
  // here.
  if (m_pParentBtn != nullptr && m_pParentBtn->m_pPopupMenu == this) m_pParentBtn->m_pPopupMenu = nullptr;
}

void CMFCDropDownFrame::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  (void)parent;
  // A window of its own over everything, without a caption.
  auto* w = new Forwarding<QWidget>(this, nullptr);
  w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  m_impl->widget = w;
  m_impl->client = w;
}

BOOL CMFCDropDownFrame::Create(CWnd* pWndParent, int x, int y, CMFCDropDownToolBar* pWndOriginToolbar) {
  m_pWndOriginToolbar = pWndOriginToolbar;
  if (!CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(x, y, x + 1, y + 1), pWndParent, 0)) return FALSE;
  RecalcLayout();
  // A measured width or height of 0 becomes 1.
  MoveWindow(x, y, std::max<LONG>(1, m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cx),
             std::max<LONG>(1, m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy));
  ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

void CMFCDropDownFrame::RecalcLayout() {
  if (m_wndToolBar.GetSafeHwnd() == nullptr) return;
  m_wndToolBar.AdjustLayout();
  const CSize size = m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
  m_wndToolBar.MoveWindow(0, 0, size.cx, size.cy);
}

void CMFCDropDownFrame::PostNcDestroy() { delete this; }

}  // namespace pal
