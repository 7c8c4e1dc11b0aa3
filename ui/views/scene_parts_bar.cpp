/*
 * Puts a tree of a 3D view's parts into a docking pane and keeps it matched to the view it is
 * bound to. InstallScenePartsBar hands a maker, a binder and a refresher to the frame, the stage
 * and the 3D document, and the latter two reach the pane through FindScenePartsBar. Fills run
 * through SetView, which Refresh and ShowPane also use; it needs the child window that
 * makeControlWindow builds on demand. The view pointer is borrowed, so OnViewDestroyed has to run
 * before the view is gone.
 */
#include "ui/views/scene_parts_bar.h"

#include <algorithm>

#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/system_colors.h"
#include "ui/app/main_frame.h"
#include "ui/documents/three_d_doc.h"
#include "ui/viewcore/screen.h"
#include "ui/viewcore/stage.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_TABSTOP | TVS_HASBUTTONS |
                             TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS |
                             TVS_INFOTIP;

std::unique_ptr<CTrvxDockablePane> makeScenePartsBar() {
  return std::make_unique<C3DScenePartsBar>();
}

// A view that is not a C3DView casts to null, which unbinds the bar and empties its tree.
void bindScenePartsBar(CCadView* view) {
  if (C3DScenePartsBar* bar = FindScenePartsBar(nullptr)) bar->SetView(dynamic_cast<C3DView*>(view), false);
}
}  // namespace

BEGIN_MESSAGE_MAP(C3DScenePartsCtrlWnd, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

bool C3DScenePartsCtrlWnd::CreateTree(CWnd* bar) {
  CRect area;
  GetClientRect(&area);
  area.DeflateRect(6, 6);
  if (!tree_.Create(kTreeStyle, area, this, kSceneTreeId)) return false;
  if (bar != nullptr) tree_.SetFont(bar->GetFont());
  return true;
}

BOOL C3DScenePartsCtrlWnd::OnEraseBkgnd(CDC* dc) {
  if (dc == nullptr) return TRUE;
  CRect client;
  GetClientRect(&client);
  dc->FillRect(client, pal::CreateSolidBrush(GetSysColor(COLOR_MENUBAR)));
  return TRUE;
}

IMPLEMENT_DYNAMIC(C3DScenePartsBar, CTrvxDockablePane)

BEGIN_MESSAGE_MAP(C3DScenePartsBar, CTrvxDockablePane)
ON_WM_SIZE()
END_MESSAGE_MAP()

C3DScenePartsBar::C3DScenePartsBar() = default;

C3DScenePartsBar::~C3DScenePartsBar() {
  // Runs while the window object still exists: window_ is released after this body ends.
  if (window_ && window_->GetSafeHwnd() != nullptr) window_->DestroyWindow();
}

HICON C3DScenePartsBar::GetCaptionIcon() {
  // Loaded on the first request and kept for later ones.
  if (!icon_) icon_ = pal::LoadIconResource(kScenePartsBarIcon);
  return icon_;
}

bool C3DScenePartsBar::makeControlWindow() {
  if (window_) return true;
  if (GetSafeHwnd() == nullptr) return false;
  // Built in a local and moved to window_ once the tree exists, so a non-null window_ means its
  // tree was created too. A failure leaves window_ null and a later call tries again.
  auto window = std::make_unique<C3DScenePartsCtrlWnd>();
  CRect client;
  GetClientRect(&client);
  if (!window->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, client, this, kSceneCtrlWndId)) return false;
  if (!window->CreateTree(this)) {
    window->DestroyWindow();
    return false;
  }
  window->ShowWindow(SW_SHOW);
  window->SetView(view_);
  window_ = std::move(window);
  // Has to follow the move, as LayoutControls returns at once while window_ is null.
  LayoutControls();
  return true;
}

C3DScenePartsCtrlWnd* C3DScenePartsBar::GetControlWindow() {
  (void)makeControlWindow();
  return window_.get();
}

void C3DScenePartsBar::OnSize(UINT nType, int cx, int cy) {
  CTrvxDockablePane::OnSize(nType, cx, cy);
  AdjustLayout();
}

void C3DScenePartsBar::AdjustLayout() {
  if (GetSafeHwnd() != nullptr) LayoutControls();
}

void C3DScenePartsBar::LayoutControls() {
  if (!window_ || window_->GetSafeHwnd() == nullptr) return;
  CRect area;
  GetClientRect(&area);
  window_->MoveWindow(area);
  C3DScenePartsTreeCtrl& tree = window_->Tree();
  if (tree.GetSafeHwnd() != nullptr) {
    CRect client;
    window_->GetClientRect(&client);
    const double m = 6.0 * GetWindowDpiScale(window_->GetSafeHwnd());
    const int left = static_cast<int>(client.left + m);
    const int top = static_cast<int>(client.top + 4 * m);
    // Clamped so that a pane smaller than its margins gives a zero size and not a negative one. At
    // scale 1.0 a 200 by 300 client gives left 6, top 24, right 194 and bottom 294, so a tree of
    // 188 by 270.
    const int right = std::max(left, static_cast<int>(client.right - m));
    const int bottom = std::max(top, static_cast<int>(client.bottom - m));
    tree.MoveWindow(left, top, right - left, bottom - top);
  }
  window_->Invalidate(TRUE);
}

void C3DScenePartsBar::SetView(C3DView* view, bool force) {
  // Stored before the early returns, so a hidden or unbuilt bar knows which view to fill from when
  // it is shown.
  view_ = view;
  // A forced fill makes the tree it fills.
  if (!window_ && !(force && makeControlWindow())) return;
  window_->SetView(view);
  C3DScenePartsTreeCtrl& tree = window_->Tree();
  if (view == nullptr) {
    if (tree.GetCount() > 0) tree.DeleteAll();
    tree.SetView(nullptr);
    return;
  }
  if (!force && !IsVisible()) return;
  LayoutControls();
  tree.SetRedrawEnabled(false);
  if (tree.GetCount() > 0) {
    // A refill of the same view keeps what was expanded.
    if (tree.GetView() == view) {
      // SaveExpandState leaves a map with entries untouched, so the old state must go first.
      view->SceneExpandStateMap().clear();
      tree.SaveExpandState(&view->SceneExpandStateMap());
    }
    tree.ClearSelection(true);
    tree.DeleteAll();
  }
  tree.FillTree(view);
  // Expansion is looked up by item kind and position, so it can be restored only after the new
  // items exist.
  tree.RestoreExpandState(view->SceneExpandStateMap(), tree.GetRootItem());
  tree.SetRedrawEnabled(true);
  tree.Invalidate(TRUE);
}

void C3DScenePartsBar::Refresh() {
  SetView(view_, false);
}

void C3DScenePartsBar::SyncSelection(int position) {
  if (!window_ || !IsVisible()) return;
  C3DScenePartsTreeCtrl& tree = window_->Tree();
  tree.SetRedrawEnabled(false);
  tree.SyncSelectionFromScene(position);
  tree.SetRedrawEnabled(true);
  tree.Invalidate(TRUE);
}

void C3DScenePartsBar::OnViewDestroyed(C3DView* view) {
  if (view == nullptr || view != view_) return;
  view_ = nullptr;
  if (!window_) return;
  // The window, the items and the tree let go of the view here without a refill.
  window_->SetView(nullptr);
  if (window_->Tree().GetCount() > 0) window_->Tree().DeleteAll();
  window_->Tree().SetView(nullptr);
}

void C3DScenePartsBar::ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) {
  // Read before the base call changes it; a pane that was already visible is not refilled.
  const bool wasVisible = IsVisible() != FALSE;
  if (bShow) (void)makeControlWindow();
  CTrvxDockablePane::ShowPane(bShow, bDelay, bActivate);
  // Forced, so the fill does not depend on IsVisible already reporting the new state.
  if (bShow && !wasVisible) SetView(view_, true);
}

namespace {
// After a 3D document's Save As, with its 3D view active.
void refreshAfterSave(CView* activeView) {
  auto* view = dynamic_cast<C3DView*>(activeView);
  if (view == nullptr) return;
  if (C3DScenePartsBar* bar = FindScenePartsBar(view)) bar->Refresh();
}
}  // namespace

void InstallScenePartsBar() {
  CMainFrame::SetScenePartsBarMaker(&makeScenePartsBar);
  CStage::SetScenePartsBinder(&bindScenePartsBar);
  documents::C3DDoc::SetScenePartsRefresher(&refreshAfterSave);
}

C3DScenePartsBar* FindScenePartsBar(CWnd* window) {
  CMainFrame* frame = window != nullptr ? CQNView::GetMainFrame(window) : nullptr;
  // Also reached when a window was given but no main frame was found for it.
  if (frame == nullptr) frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame != nullptr ? dynamic_cast<C3DScenePartsBar*>(frame->GetScenePartsBar()) : nullptr;
}

}  // namespace views
