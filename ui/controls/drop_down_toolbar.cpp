/*
 * Opens a small frame of further tools when a toolbar button is held down, and runs the tool on
 * which the mouse is released. A press starts a timer; if it fires first, the same click handler
 * runs again and opens or closes the frame, while an earlier release cancels it. Button and frame
 * point at each other, so closing has to cut both links before the window goes. While open, the
 * frame captures the mouse and decides from each press or release whether to close or to post a
 * command to the toolbar's owner.
 */
#include "ui/controls/drop_down_toolbar.h"

IMPLEMENT_DYNCREATE(CMFCDropDownToolBarOverride, CMFCDropDownToolBar)
BEGIN_MESSAGE_MAP(CMFCDropDownToolBarOverride, CMFCDropDownToolBar)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTrevalnixMFCDropDownFrame, CMFCDropDownFrame)
BEGIN_MESSAGE_MAP(CTrevalnixMFCDropDownFrame, CMFCDropDownFrame)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

CMFCToolBar* parentToolBar(const CMFCToolBarButton& button) { return dynamic_cast<CMFCToolBar*>(button.m_pWndParent); }

// The command text a toolbar label shows: the part after the tool tip's line break.
std::string defaultButtonText(UINT id) {
  std::string text;
  if (!LoadStringResource(id, text)) return {};
  // A text such as "Draw a line\nLine" gives "Line"; a text without a line break is used whole.
  const size_t nl = text.find('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}

}  // namespace

// The timer callback receives a window and a timer id but no button, so the waiting button is kept
// here. There is one slot for all buttons.
CTrevalnixDropDownToolbarButton*& CTrevalnixDropDownToolbarButton::PendingButton() {
  static CTrevalnixDropDownToolbarButton* pending = nullptr;
  return pending;
}

CTrevalnixDropDownToolbarButton::~CTrevalnixDropDownToolbarButton() {
  // A timer left running would call back for a button that no longer exists, so both the timer and
  // the waiting slot are cleared.
  if (m_uiTimer != 0 && m_pWndParent != nullptr && IsWindow(m_pWndParent->m_hWnd)) m_pWndParent->KillTimer(m_uiTimer);
  if (PendingButton() == this) PendingButton() = nullptr;
  closeFrame();
}

void CTrevalnixDropDownToolbarButton::closeFrame() {
  if (m_pPopupMenu == nullptr) return;
  CMFCDropDownFrame* frame = m_pPopupMenu;
  // Both links are cut before the window is destroyed, so nothing run during the destruction can
  // follow them back to the button or to a dying frame.
  m_pPopupMenu = nullptr;
  frame->m_pParentBtn = nullptr;
  if (IsWindow(frame->m_hWnd))
    frame->DestroyWindow();  // the frame deletes itself
  else
    delete frame;
}

BOOL CTrevalnixDropDownToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay) {
  (void)bDelay;
  // A running timer marks the second pass. The press finds m_uiTimer at 0, starts the timer and
  // returns; the timer callback then calls this again and falls through to the toggle below.
  if (m_uiTimer == 0) {
    if (m_pWndParent != nullptr) {
      m_uiTimer = m_pWndParent->SetTimer(kShowTimerId, kShowBarDelay, &DropDownShowTimerProc);
      PendingButton() = this;
    }
    return FALSE;
  }
  if (m_pWndParent != nullptr) m_pWndParent->KillTimer(m_uiTimer);
  m_uiTimer = 0;
  PendingButton() = nullptr;

  if (m_pPopupMenu != nullptr)
    closeFrame();
  else
    openFrame(pWnd);
  if (m_pWndParent != nullptr) {
    const CRect rect = Rect();
    m_pWndParent->InvalidateRect(&rect, TRUE);
  }
  return FALSE;
}

void CTrevalnixDropDownToolbarButton::openFrame(CWnd* pWnd) {
  CWnd* showFrom = pWnd != nullptr ? pWnd : m_pWndParent;
  // A drop-down made on first use is made now, by the button's own bar.
  if (auto* owner = dynamic_cast<CTrevalnixToolBar*>(m_pWndParent); m_pToolBar == nullptr && owner != nullptr)
    m_pToolBar = owner->DropDownFor(m_nID);
  if (m_pToolBar == nullptr || showFrom == nullptr) return;
  const CRect rect = Rect();
  CMFCToolBar* bar = parentToolBar(*this);
  // The frame drops below a horizontal bar and opens to the right of a vertical one. For a button
  // from (40, 0) to (63, 22) that is (39, 22) or (64, 0), turned into screen coordinates next.
  CPoint at = bar == nullptr || bar->IsHorizontal() ? CPoint(rect.left - 1, rect.bottom) : CPoint(rect.right + 1, rect.top);
  if (m_pWndParent != nullptr) m_pWndParent->ClientToScreen(&at);
  auto* frame = new CTrevalnixMFCDropDownFrame;
  frame->m_pParentBtn = this;
  m_pPopupMenu = frame;
  if (!frame->Create(showFrom, at.x, at.y, m_pToolBar)) {
    // A frame whose window failed is no frame: nothing stays open.
    if (m_pPopupMenu == frame) m_pPopupMenu = nullptr;
    frame->m_pParentBtn = nullptr;
    if (!IsWindow(frame->m_hWnd)) delete frame;
    return;
  }
  // The frame has the mouse now: the button's own release never comes.
  if (bar != nullptr)
    for (int i = 0; i < bar->GetCount(); ++i)
      if (bar->GetButton(i) == this) bar->ShowButtonReleased(i);
}

void CTrevalnixDropDownToolbarButton::ShowChoices() {
  if (m_pPopupMenu == nullptr) openFrame(nullptr);
}

void CTrevalnixDropDownToolbarButton::CloseChoices() {
  closeFrame();
  (void)ReleaseCapture();
}

void DropDownShowTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
  if (CTrevalnixDropDownToolbarButton* pending = CTrevalnixDropDownToolbarButton::PendingButton())
    (void)pending->OnClick(CWnd::FromHandle(hWnd), FALSE);
}

BOOL CTrevalnixDropDownToolbarButton::OnClickUp() {
  // The release came before the timer fired, so this was a short click and no frame opens.
  if (m_uiTimer != 0) {
    if (m_pWndParent != nullptr) m_pWndParent->KillTimer(m_uiTimer);
    m_uiTimer = 0;
    PendingButton() = nullptr;
    return FALSE;
  }
  if (m_pPopupMenu == nullptr) return TRUE;
  closeFrame();
  return TRUE;
}

void CTrevalnixDropDownToolbarButton::OnDraw() {
  const std::string before = m_strText;
  auto* bar = dynamic_cast<CTrevalnixToolBar*>(m_pWndParent);
  if (bar == nullptr || !bar->ShowsTextLabels()) return;
  m_strText = defaultButtonText(m_nID);
  // Relayout is asked for only when the label has changed; otherwise every drawing could cause
  // another. It is posted so that the layout does not run in the middle of drawing.
  if (m_strText != before) (void)bar->PostMessage(WM_TOOLBAR_RELAYOUT, 0, 0);
}

int CTrevalnixMFCDropDownFrame::OnCreate(CREATESTRUCT*) {
  CMFCToolBar* parentBar = m_pParentBtn != nullptr ? parentToolBar(*m_pParentBtn) : nullptr;
  // The frame's buttons run across the direction of the parent bar: a column under a horizontal
  // bar, a row beside a vertical one.
  const DWORD orientation = parentBar == nullptr || parentBar->IsHorizontal() ? CBRS_ORIENT_VERT : CBRS_ORIENT_HORZ;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | orientation, CRect(1, 1, 1, 1), kToolBarId))
    return -1;
  if (m_pWndOriginToolbar != nullptr) (void)m_wndToolBar.LoadToolBar(m_pWndOriginToolbar->resourceId());
  m_wndToolBar.SetPaneStyle(m_wndToolBar.GetPaneStyle() & ~CBRS_GRIPPER);
  RecalcLayout();
  (void)ReleaseCapture();
  (void)SetCapture();
  return 0;
}

int CTrevalnixMFCDropDownFrame::ButtonAt(CPoint point) {
  for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
    const UINT id = m_wndToolBar.GetItemID(i);
    if (id == 0 || id == ID_SEPARATOR) continue;
    CRect place;
    m_wndToolBar.GetItemRect(i, &place);
    if (place.PtInRect(point)) return i;
  }
  return -1;
}

void CTrevalnixMFCDropDownFrame::close() {
  if (auto* opener = dynamic_cast<CTrevalnixDropDownToolbarButton*>(m_pParentBtn)) {
    // After this call the frame may already be deleted, so callers must not touch its members once
    // close() returns.
    opener->CloseChoices();  // the frame goes with it
  } else {
    (void)ReleaseCapture();
    DestroyWindow();
  }
}

void CTrevalnixMFCDropDownFrame::OnLButtonDown(UINT, CPoint point) {
  // The frame has the mouse: a press outside it closes it.
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) close();
}

void CTrevalnixMFCDropDownFrame::OnLButtonUp(UINT, CPoint point) {
  // A release on one of the buttons runs its command; a release outside
  // the frame (the opener's press held until it dropped down) closes it.
  const int button = ButtonAt(point);
  CRect client;
  GetClientRect(&client);
  if (button < 0) {
    // A release inside the frame but on no button, such as on a separator, leaves it open.
    if (!client.PtInRect(point)) close();
    return;
  }
  // The id and the target are read before close(), because the toolbar and the origin pointer go
  // with the frame. A disabled button returns early and keeps the frame open.
  const UINT id = m_wndToolBar.GetItemID(button);
  if (m_wndToolBar.GetButtonStyle(button) & TBBS_DISABLED) return;
  CWnd* target = m_pWndOriginToolbar != nullptr ? m_pWndOriginToolbar->GetOwner() : nullptr;
  if (target == nullptr) target = AfxGetMainWnd();
  close();
  if (target != nullptr) target->PostMessage(WM_COMMAND, id, 0);
}
