/*
 * Builds the parts-tree pane on demand and keeps its inner window bound to the pane's canvas view.
 * A view attached before the window exists is just remembered, and the window is filled from it
 * once made, so attaching and showing may come in either order. A fill lays the window out,
 * rebuilds the tree with redraw off and then refreshes the information area from the selected
 * node; a change of selection leads to the same refresh. The pane, the window and the tree each
 * hold the view as a plain pointer, so all three must be cleared when it goes away.
 */
#include "ui/views/canvas_control_bar.h"

#include <algorithm>

#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/paint_dc.h"
#include "ui/app/main_frame.h"
#include "ui/viewcore/screen.h"
#include "ui/views/canvas_view.h"

namespace views {

namespace {
constexpr int kMarginUnits = 6;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_TABSTOP | TVS_SHOWSELALWAYS |
                             TVS_EDITLABELS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;

std::unique_ptr<CTrvxDockablePane> makeCanvasControlBar() { return std::make_unique<CCanvasControlBar>(); }
}  // namespace

BEGIN_MESSAGE_MAP(CCanvasControlWnd, CWnd)
  ON_NOTIFY(TVN_SELCHANGED, kPartsTreeId, &CCanvasControlWnd::OnTreeSelChanged)
  ON_NOTIFY(NM_DBLCLK, kPartsTreeId, &CCanvasControlWnd::OnTreeDoubleClick)
  ON_CBN_SELCHANGE(kPartTypeId, &CCanvasControlWnd::OnPartTypeChange)
  ON_EN_KILLFOCUS(kCopiesId, &CCanvasControlWnd::OnCopiesKillFocus)
  ON_EN_KILLFOCUS(kSheetsId, &CCanvasControlWnd::OnSheetsKillFocus)
  ON_EN_KILLFOCUS(kPartBoardCodeId, &CCanvasControlWnd::OnDescriptionKillFocus)
  ON_MESSAGE(kMakePartCurrentMessage, &CCanvasControlWnd::OnMakePartCurrent)
  ON_MESSAGE(kEditReturnMessage, &CCanvasControlWnd::OnEditReturn)
  ON_MESSAGE(kEditSpaceMessage, &CCanvasControlWnd::OnEditSpace)
  ON_BN_CLICKED(kCalculatorId, &CCanvasControlWnd::RunKeypad)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

int CCanvasControlWnd::margin() const {
  // Before the window has a handle the scale counts as 1, and a smaller scale is raised to 1, so
  // the margin is at least 6; a scale of 1.5 gives 9.
  const double scale = GetSafeHwnd() != nullptr ? GetWindowDpiScale(GetSafeHwnd()) : 1.0;
  return static_cast<int>(kMarginUnits * std::max(1.0, scale));
}

bool CCanvasControlWnd::CreateControls() {
  CRect client;
  GetClientRect(&client);
  const int m = margin();
  client.DeflateRect(m, m);
  if (!tree_.Create(kTreeStyle, client, this, kPartsTreeId)) return false;
  // The tree's own expansion is off because OnTreeDoubleClick passes the click to OnDoubleClick;
  // with both active one click would be handled twice.
  tree_.SetExpandOnDoubleClick(FALSE);
  if (!createInformationControls()) return false;
  tree_.SetFont(GetFont());
  return true;
}

void CCanvasControlWnd::LayoutControlWindow(CWnd* pane) {
  if (pane != nullptr) {
    CRect area;
    pane->GetClientRect(&area);
    MoveWindow(area);
  }
  if (tree_.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  layoutInformation(client);
  Invalidate(TRUE);
}

void CCanvasControlWnd::FillControlWindow(CCanvasView* view) {
  LayoutControlWindow(GetParent());
  view_ = view;
  // Redraw stays off while items are removed and added, so no return may be put between here and
  // the call that turns it on again.
  tree_.EnableRedraw(FALSE);
  tree_.ClearTree();
  tree_.SetView(view);
  if (view != nullptr) {
    tree_.BuildTree(view);
    // The expansion can be restored only once BuildTree has made the items.
    tree_.RestoreExpansion(view->SavedExpansion());
    RefreshControlWindow();
  } else if (partType_.GetSafeHwnd() != nullptr) {
    // RefreshControlWindow returns at once without a view, so the last part's values are cleared
    // here by hand.
    boardCode_.SetWindowText("");
    boardDescription_.SetWindowText("");
    (void)partType_.SetCurSel(-1);
    copies_.SetWindowText("");
  }
  tree_.EnableRedraw(TRUE);
  tree_.Invalidate(TRUE);
}

void CCanvasControlWnd::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
  tree_.OnDoubleClick(tree_.GetSelectedItem());
  // A nonzero result tells the tree control to skip its default handling of the double click.
  if (result != nullptr) *result = 1;
}

BOOL CCanvasControlWnd::OnEraseBkgnd(CDC* dc) {
  if (dc == nullptr) return TRUE;
  CRect client;
  GetClientRect(&client);
  dc->FillRect(client, pal::CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
  return TRUE;
}

void CCanvasControlWnd::OnPaint() { pal::CPaintDC dc(this); }

void CCanvasControlWnd::OnTreeSelChanged(NMHDR*, LRESULT* result) {
  tree_.OnSelectionChanged();
  RefreshControlWindow();
  if (result != nullptr) *result = 0;
}

IMPLEMENT_DYNAMIC(CCanvasControlBar, CTrvxDockablePane)

BEGIN_MESSAGE_MAP(CCanvasControlBar, CTrvxDockablePane)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CCanvasControlBar::CCanvasControlBar() = default;

CCanvasControlBar::~CCanvasControlBar() {
  // The window handle is destroyed here while its C++ object still exists; window_ itself is
  // released after this body.
  if (window_ && window_->GetSafeHwnd() != nullptr) window_->DestroyWindow();
}

HICON CCanvasControlBar::GetCaptionIcon() {
  if (!icon_) icon_ = pal::LoadIconResource(kCanvasControlBarIcon);
  return icon_;
}

int CCanvasControlBar::OnCreate(CREATESTRUCT* cs) {
  if (CTrvxDockablePane::OnCreate(cs) == -1) return -1;
  SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  return 0;
}

bool CCanvasControlBar::makeControlWindow() {
  if (window_) return true;
  if (GetSafeHwnd() == nullptr) return false;
  auto window = std::make_unique<CCanvasControlWnd>();
  CRect client;
  GetClientRect(&client);
  if (!window->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, client, this, kCanvasControlWndId))
    return false;
  if (!window->CreateControls()) {
    // window_ is set only for a window with all its controls, so after a failure it stays empty
    // and the next call tries again.
    window->DestroyWindow();
    return false;
  }
  window->ShowWindow(SW_SHOW);
  window_ = std::move(window);
  if (view_ != nullptr) {
    window_->FillControlWindow(view_);
  } else {
    window_->LayoutControlWindow(this);
  }
  return true;
}

CCanvasControlWnd* CCanvasControlBar::GetControlWindow() {
  (void)makeControlWindow();
  return window_.get();
}

void CCanvasControlBar::ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) {
  // The window is made before the base class shows the pane, so its contents are there when the
  // pane appears.
  if (bShow) (void)makeControlWindow();
  CTrvxDockablePane::ShowPane(bShow, bDelay, bActivate);
}

void CCanvasControlBar::OnSize(UINT nType, int cx, int cy) {
  CTrvxDockablePane::OnSize(nType, cx, cy);
  AdjustLayout();
}

void CCanvasControlBar::AdjustLayout() {
  if (window_ && window_->GetSafeHwnd() != nullptr) window_->LayoutControlWindow(this);
}

void CCanvasControlBar::AttachView(CCanvasView* view) {
  view_ = view;
  if (!window_) return;
  if (view != nullptr) {
    window_->FillControlWindow(view);
  } else if (window_->Tree().GetCount() > 0) {
    window_->SetView(nullptr);
    window_->Tree().ClearTree();
    window_->Tree().SetView(nullptr);
  }
}

void CCanvasControlBar::DetachView(CCanvasView* view) {
  // A view that is no longer the bound one is ignored; otherwise closing an old view would empty
  // the tree of the view that replaced it.
  if (view == nullptr || view != view_) return;
  view_ = nullptr;
  if (!window_) return;
  window_->SetView(nullptr);
  window_->Tree().ClearTree();
  window_->Tree().SetView(nullptr);
}

void CCanvasControlBar::RefreshTree() {
  if (window_ && view_ != nullptr && window_->Tree().GetView() == view_) window_->Tree().RefreshTree();
}

void CCanvasControlBar::SelectPart(int ordinal) {
  if (window_ && view_ != nullptr) window_->SelectPart(ordinal);
}

void InstallCanvasControlBar() { CMainFrame::SetCanvasControlBarMaker(&makeCanvasControlBar); }

CCanvasControlBar* FindCanvasControlBar(CWnd* window) {
  CMainFrame* frame = window != nullptr ? CQNView::GetMainFrame(window) : nullptr;
  // The cast gives null when the main window is of another type, and the last line then returns
  // null as well.
  if (frame == nullptr) frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame != nullptr ? dynamic_cast<CCanvasControlBar*>(frame->GetCanvasControlBar()) : nullptr;
}

}  // namespace views
