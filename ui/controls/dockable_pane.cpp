/*
 * Adds a caption drawn on first showing and a minimum docking size to the platform's docking pane.
 * One flag, set by DrawCaption, links creation and showing, so the first showing does not draw a
 * caption that creation has already drawn.
 */
#include "ui/controls/dockable_pane.h"

IMPLEMENT_DYNAMIC(CTrvxDockablePane, CDockablePane)

BOOL CTrvxDockablePane::Create(const std::string& caption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                               UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle) {
  if (!CDockablePane::Create(caption, pParentWnd, rect, bHasGripper, nID, dwStyle, dwTabbedStyle, dwControlBarStyle))
    return FALSE;
  if ((dwStyle & WS_VISIBLE) != 0) DrawCaption();
  return TRUE;
}

void CTrvxDockablePane::DrawCaption() {
  SetCaptionIcon(GetCaptionIcon());
  captionDrawn_ = true;
}

void CTrvxDockablePane::ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) {
  if (bShow && !captionDrawn_ && GetSafeHwnd() != nullptr) DrawCaption();
  CDockablePane::ShowPane(bShow, bDelay, bActivate);
}

BOOL CTrvxDockablePane::DockToFrameWindow(DWORD dwAlignment, const RECT* lpRect, DWORD dwDockFlags,
                                          CBasePane* pRelativeBar, int nRelativeIndex, BOOL bOuterEdge) {
  CRect rect;
  if (lpRect != nullptr) {
    rect = *lpRect;
  } else {
    GetWindowRect(&rect);
  }
  const CSize least = GetMinSize();
  // Only the right and bottom edges move, so the top left corner stays put: with a minimum width
  // of 200, a rectangle from 10 to 160 becomes 10 to 210.
  if (rect.Width() < least.cx) rect.right = rect.left + least.cx;
  if (rect.Height() < least.cy) rect.bottom = rect.top + least.cy;
  if (!CDockablePane::DockToFrameWindow(dwAlignment, &rect, dwDockFlags, pRelativeBar, nRelativeIndex, bOuterEdge))
    return FALSE;
  EnableGripper(TRUE);
  if (CFrameWnd* frame = ownerFrame()) frame->RecalcLayout();
  return TRUE;
}
