/*
 * Runs the bar that holds the tools' control panes, the panes themselves and a splitter for
 * dialogs. A pane made in the bar first has the bar load its fonts, is created over the remaining
 * width, builds its controls and is then narrowed to the width they ask for. Key presses are
 * sorted before normal dialog handling, so that keys editing a field are kept from the shortcuts
 * held by one shared translator. Mouse moves over a pane or its small controls end in the same
 * status text lookup. The splitter keeps its drag state from press to release and leaves the
 * actual move to its parent.
 */
#include "ui/controls/dialog_bar.h"

#include <algorithm>
#include <cstring>

#include "pal/qt_wnd/cursors.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/resources/resource_chain.h"
#include "ui/viewcore/cad_view.h"

IMPLEMENT_DYNAMIC(CTrvxDialogBar, CDockablePane)
IMPLEMENT_DYNAMIC(CControlsWindowBase, CDialog)
IMPLEMENT_DYNAMIC(CControlsWindow, CControlsWindowBase)

BEGIN_MESSAGE_MAP(CControlsWindow, CControlsWindowBase)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCtlStatic, CStatic)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCtlButton, CButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCtlBitmapButton, CBitmapButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CVerSplitter, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTrvxDialogBar, CDockablePane)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCustVerSplitter, CVerSplitter)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

inline constexpr UINT kVirtualKeyDelete = 0x2E;

// Returns a reference, so SetControlsKeyTranslator assigns straight into the one static slot. It
// is null until a translator is installed, and callers must test for that.
ControlsKeyTranslator& controlsKeyTranslator() {
  static ControlsKeyTranslator installed = nullptr;
  return installed;
}

// Whether the window's class is the keypad host or derives from it.
bool isKeypadHost(const CWnd* window) {
  // Walks from the window's own class up through its bases and compares names, so this code needs
  // no declaration of the keypad class.
  for (const CRuntimeClass* c = window->GetRuntimeClass(); c != nullptr;
       c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
    if (std::strcmp(c->m_lpszClassName, "CButtonWnd") == 0) return true;
  return false;
}

}  // namespace

bool IsFieldEditKey(UINT virtualKey, bool ctrlDown) {
  // Delete is tested before Ctrl, so Ctrl+Delete counts as a field key while Ctrl+C does not.
  // Virtual key codes of letters are the capital letters, whatever the Shift state.
  if (virtualKey == kVirtualKeyDelete) return true;
  if (ctrlDown) return false;
  return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
}

CTrvxDialogBar::~CTrvxDialogBar() {
  // The pane's window may already have gone with the bar's window, hence the IsWindow test.
  if (fontPane_ && IsWindow(fontPane_->m_hWnd)) fontPane_->DestroyWindow();
}

void CTrvxDialogBar::UseMenuBarColour() {
  if (m_hWnd != nullptr) SetBackgroundColor(GetSysColor(COLOR_MENUBAR));
}

void CTrvxDialogBar::InitFonts() {
  if (m_hWnd == nullptr || fontPane_) return;
  UseMenuBarColour();
  // The pane is kept in a local until its window exists. A failed Create therefore leaves
  // fontPane_ empty, and the next call tries again.
  auto pane = std::make_unique<CDialog>(kControlsTemplateId);
  if (!pane->Create(kControlsTemplateId, this)) return;
  pane->MoveWindow(0, 0, 10, 10);
  pane->ShowWindow(SW_HIDE);
  fontPane_ = std::move(pane);
  const HFONT font = fontPane_->GetFont();
  SetFont(font, TRUE);
  if (font) {
    LOGFONTW semibold = font->logFont;
    semibold.lfWeight = FW_SEMIBOLD;
    semibold_ = CreateFontIndirectW(&semibold);
  }
}

BOOL CTrvxDialogBar::CanAcceptPane(const CBasePane* pBar) const {
  return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CDockablePane)) && (IsDocked() || IsFloating()) ? TRUE
                                                                                                        : FALSE;
}

BOOL CTrvxDialogBar::PreTranslateMessage(MSG* pMsg) {
  CWnd* host = nullptr;
  // Only direct children are searched, and the first keypad host ends the search. With a host
  // present, a field key goes straight to PreTranslateInput and skips the docking pane's own
  // translation; other messages take the usual path.
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr && host == nullptr; child = child->GetWindow(GW_HWNDNEXT))
    if (isKeypadHost(child)) host = child;
  if (host != nullptr && pMsg->message == WM_KEYDOWN &&
      IsFieldEditKey(static_cast<UINT>(pMsg->wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0))
    return PreTranslateInput(pMsg);
  return CDockablePane::PreTranslateMessage(pMsg);
}

void CTrvxDialogBar::OnSysColorChange() {
  Default();
  // The background was set from a colour read earlier, so it has to be read again after a system
  // colour change.
  UseMenuBarColour();
}

void SetControlsKeyTranslator(ControlsKeyTranslator translator) { controlsKeyTranslator() = translator; }

BOOL CControlsWindow::PreTranslateMessage(MSG* pMsg) {
  // Keys a field edits stay in it; the view's shortcuts take the others.
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN &&
      IsFieldEditKey(static_cast<UINT>(pMsg->wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0)) {
    // One edit among the direct children is enough, whether or not it has the focus. A pane
    // without an edit lets digits and letters go on to the translator.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      if (child->IsKindOf(RUNTIME_CLASS(CEdit))) return CDialog::PreTranslateMessage(pMsg);
  }
  if (ControlsKeyTranslator translate = controlsKeyTranslator(); translate != nullptr && translate(this, pMsg))
    return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

int CControlsWindow::CreatePane(CWnd* parent, int x) {
  if (parent == nullptr) return 1;
  // A pane in the dialog bar takes the bar's fonts: they are made now if not yet.
  if (auto* bar = dynamic_cast<CTrvxDialogBar*>(parent)) bar->InitFonts();
  CRect rect;
  parent->GetClientRect(&rect);
  rect.left = x;
  if (!Create(kControlsTemplateId, parent)) return 0;
  // The pane has its full size before CreateControls runs, so controls can be laid out against it.
  // With x 40 in a client area 1000 wide, the pane is first 960 wide; an answer of 300 then
  // narrows it to 300, and 0 leaves it at 960.
  MoveWindow(rect, TRUE);
  const int width = CreateControls();
  if (width > 0) MoveWindow(rect.left, rect.top, width, rect.Height(), TRUE);
  return width;
}

void CControlsWindow::AddTipControl(UINT id) {
  if (tipControlCount_ < static_cast<int>(kMostTipControls)) tipControls_[tipControlCount_++] = id;
}

bool CControlsWindow::HitTestControl(UINT id, int x, std::string* text) {
  CWnd* control = GetDlgItem(id);
  if (control == nullptr || !control->IsWindowVisible()) return false;
  CRect rect;
  control->GetWindowRect(&rect);
  ScreenToClient(&rect);
  if (x < rect.left || x > rect.right) return false;
  if (text != nullptr) {
    const std::string* tip = pal::res::findString(id);
    *text = tip != nullptr ? *tip : std::string();
  }
  return true;
}

void CControlsWindow::UpdateStatusText(CPoint point) {
  std::string text;
  // Only x decides, and the first registered control that spans it wins, so the order of
  // AddTipControl matters where controls overlap. Without a hit the text stays empty and clears
  // the old tip.
  for (int i = 0; i < tipControlCount_; ++i)
    if (HitTestControl(tipControls_[i], point.x, &text)) break;
  if (owner_ != nullptr) (void)owner_->SetStatusText(text, 0);
}

void CControlsWindow::OnMouseMove(UINT, CPoint point) {
  UpdateStatusText(point);
  Default();
}

int CControlsWindow::OpenKeypadForFocus() {
  CWnd* focus = CWnd::GetFocus();
  // An answer of 0 means no value was given, so the field's selection is left alone.
  if (focus == nullptr || focus->SendMessage(kOpenFieldKeypad, 0, 0) == 0) return 0;
  focus->SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
  focus->SendMessage(EM_SCROLLCARET, 0, 0);
  return focus->SetFocus() != nullptr ? 1 : 0;
}

void MoveFocusFromControl(CWnd* pane, UINT id, int direction) {
  if (pane == nullptr) return;
  CWnd* next = pane->GetNextDlgTabItem(pane->GetDlgItem(id), direction > 0 ? TRUE : FALSE);
  if (next == nullptr) return;
  next->SetFocus();
  if (next->IsKindOf(RUNTIME_CLASS(CEdit))) {
    next->SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    next->SendMessage(EM_SCROLLCARET, 0, 0);
  }
}

namespace {

// A small control's mouse position to its pane's status tip.
void tellPane(CWnd* control, CPoint point) {
  // The point arrives in the control's client coordinates and goes through screen coordinates into
  // the pane's. Under any other kind of parent nothing is reported.
  auto* pane = dynamic_cast<CControlsWindow*>(control->GetParent());
  if (pane == nullptr) return;
  control->ClientToScreen(&point);
  pane->ScreenToClient(&point);
  pane->UpdateStatusText(point);
}

}  // namespace

void CCtlStatic::OnMouseMove(UINT, CPoint point) {
  tellPane(this, point);
  Default();
}

void CCtlButton::OnMouseMove(UINT, CPoint point) {
  tellPane(this, point);
  Default();
}

void CCtlBitmapButton::OnMouseMove(UINT, CPoint point) {
  tellPane(this, point);
  Default();
}

// ---- the splitter ----

CRect CVerSplitter::limitedRect(int dx) const {
  // The limits apply to the centre, not the edges. A bar from 100 to 106 has its centre at 103;
  // dragged by -90 with a smallest centre of 50 it is held at 50, so the rectangle becomes 47 to
  // 53. The inner max keeps the upper limit from falling below the lower one in a narrow parent,
  // which std::clamp does not allow.
  const int startCentre = start_.left + start_.Width() / 2;
  const int centre = std::clamp(startCentre + dx, smallestCentre_, std::max(smallestCentre_, largestCentre_));
  CRect rect = start_;
  rect.OffsetRect(centre - startCentre, 0);
  return rect;
}

void CVerSplitter::DrawTracker(const CRect& rect) {
  // An inverted frame: the same rectangle drawn again takes it away.
  if (feedbackShown_ && rect == feedback_) {
    feedbackShown_ = false;
  } else {
    feedback_ = rect;
    feedbackShown_ = true;
  }
  if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

void CVerSplitter::OnLButtonDown(UINT, CPoint point) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect client;
  parent->GetClientRect(&client);
  // The limits are fixed at the press from the parent's current width and stay the same for the
  // whole drag.
  smallestCentre_ = smallestCentreSetting_;
  largestCentre_ = client.Width() - rightMargin_;
  GetWindowRect(&start_);
  parent->ScreenToClient(&start_);
  dragStart_ = point;
  dragging_ = true;
  feedbackShown_ = false;
  DrawTracker(limitedRect(0));
  SetCapture();
}

void CVerSplitter::OnMouseMove(UINT, CPoint point) {
  if (!dragging_) return;
  // The first call takes the old frame away and the second draws the new one. Both are needed even
  // if the rectangle has not changed, since the pair then leaves it shown.
  DrawTracker(feedback_);
  DrawTracker(limitedRect(point.x - dragStart_.x));
}

void CVerSplitter::OnLButtonUp(UINT, CPoint point) {
  if (!dragging_) return;
  dragging_ = false;
  // The frame is taken away before the parent is told, because the parent may move the splitter
  // and lay out its controls inside that message.
  DrawTracker(feedback_);
  const CRect final = limitedRect(point.x - dragStart_.x);
  if (CWnd* parent = GetParent())
    parent->SendMessage(kSplitterReleased, static_cast<WPARAM>(final.left + final.Width() / 2), GetDlgCtrlID());
  ReleaseCapture();
}

BOOL CVerSplitter::OnSetCursor(CWnd*, UINT, UINT) {
  (void)SetCursor(LoadStandardCursor(IDC_SIZEWE));
  return TRUE;
}

CCustVerSplitter::CCustVerSplitter() : background_(GetSysColor(COLOR_BTNFACE)) {}

void CCustVerSplitter::OnPaint() {
  pal::CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  (void)dc.FillRect(client, pal::CreateSolidBrush(background_));
}
