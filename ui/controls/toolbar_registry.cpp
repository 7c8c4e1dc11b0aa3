/*
 * Creates, owns, shows and places the application's toolbars. The registry makes each bar as a
 * child of the host's frame, keeps it by id and deletes it at the end, while a bar owns its
 * drop-down toolbars and can put off making them until DropDownFor asks. A bar's document kinds
 * and default-visible bits drive showing, hiding and docking, which go through the host, so the
 * host must be set before bars are attached. Saved classic bar state is turned into the bar's
 * RecentDock record or a floating position, and a flag marks bars restored to a dock.
 */
#include "ui/controls/toolbar_registry.h"

#include "ui/controls/drop_down_toolbar.h"

#include "ui/controls/stage_bar.h"

#include <algorithm>

#include "pal/qt_wnd/resource_table.h"

// ---- CMFCToolBarOverride ----

IMPLEMENT_DYNAMIC(CMFCToolBarOverride, CMFCToolBar)
BEGIN_MESSAGE_MAP(CMFCToolBarOverride, CMFCToolBar)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

void RefreshBarOnSysColorChange(CMFCToolBar* bar, int* ownRefreshes) {
  if (CMFCVisualManager* manager = CMFCVisualManager::GetInstance()) manager->OnUpdateSystemColors();
  // The shared collections are refreshed once per change, by the first docked
  // bar of the main frame that handles it; floating bars leave them alone.
  CWnd* main = AfxGetMainWnd();
  if (main != nullptr && bar->ownerFrame() == main && !bar->IsFloating()) {
    if (auto* frame = dynamic_cast<CToolbarMainFrame*>(main); frame != nullptr && frame->SysColorChangeFlag()) {
      frame->RefreshSharedToolbarImages();
      frame->SysColorChangeFlag() = false;
    }
  }
  if (ownRefreshes != nullptr) ++*ownRefreshes;
  bar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CMFCToolBarOverride::OnSysColorChange() { RefreshBarOnSysColorChange(this, &ownImageRefreshes_); }

// ---- CTrevalnixToolBar ----

IMPLEMENT_DYNAMIC(CTrevalnixToolBar, CMFCToolBarOverride)
BEGIN_MESSAGE_MAP(CTrevalnixToolBar, CMFCToolBarOverride)
  ON_MESSAGE(WM_TOOLBAR_RELAYOUT, &CTrevalnixToolBar::OnRelayout)
END_MESSAGE_MAP()

CTrevalnixToolBar::CTrevalnixToolBar(DWORD documentKinds, bool shown)
    : kinds_(documentKinds), defaultVisible_(shown ? (documentKinds & DOCKIND_DEFAULT_MASK) : 0) {}

void CTrevalnixToolBar::SetVisibleForKinds(DWORD kinds, bool show) {
  // Each listed kind is switched on its own: with the design and 3D bits set in defaultVisible_
  // and kinds holding only 3D, hiding clears 3D and leaves design. Bits outside the list are
  // ignored.
  for (DWORD bit : {DOCKIND_DESIGN, DOCKIND_MANUFACTURING, DOCKIND_OTHER, DOCKIND_3D, DOCKIND_CANVAS}) {
    if ((kinds & bit) == 0) continue;
    defaultVisible_ = show ? (defaultVisible_ | bit) : (defaultVisible_ & ~bit);
  }
}

BOOL CTrevalnixToolBar::LoadState(const char* lpszProfileName, int nIndex, UINT uiID) {
  BOOL found = CMFCToolBarOverride::LoadState(lpszProfileName, nIndex, uiID);
  if (!found) {
    if (auto* frame = dynamic_cast<CToolbarMainFrame*>(AfxGetMainWnd()))
      frame->ToolbarsWithoutSavedState().push_back(GetDlgCtrlID());
  }
  return found;
}

BOOL CTrevalnixToolBar::SaveState(const char* lpszProfileName, int nIndex, UINT uiID) {
  return CMFCToolBarOverride::SaveState(lpszProfileName, nIndex, uiID);
}

LRESULT CTrevalnixToolBar::OnRelayout(WPARAM, LPARAM) {
  AdjustLayout();
  AdjustSizeImmediate(TRUE);
  return 0;
}


// ---- CToolbarRegistry ----

CTrevalnixToolBar::~CTrevalnixToolBar() {
  // The drop-down toolbars go last first.
  while (!dropDowns_.empty()) {
    // A drop-down still waiting for its first use has a null bar, hence the test; the window is
    // destroyed before pop_back deletes its object.
    std::unique_ptr<CMFCDropDownToolBarOverride>& bar = dropDowns_.back().bar;
    if (bar && IsWindow(bar->m_hWnd)) bar->DestroyWindow();
    dropDowns_.pop_back();
  }
}

// Takes ownership of dropDown; the button gets only the raw pointer, which stays valid as long as
// the entry in dropDowns_ owns the toolbar.
void CTrevalnixToolBar::AddDropDown(CMFCDropDownToolBarOverride* dropDown, UINT commandId) {
  if (dropDown == nullptr) return;
  dropDowns_.push_back(DropDown{std::unique_ptr<CMFCDropDownToolBarOverride>(dropDown), commandId});
  (void)ReplaceButton(commandId, std::make_unique<CTrevalnixDropDownToolbarButton>(std::string(), dropDown));
}

void CTrevalnixToolBar::AddDropDownOnFirstUse(CToolbarRegistry* registry, UINT dropDownId, UINT commandId) {
  // Without its resource the drop-down could never be made: no button then,
  // as for a drop-down that failed.
  if (registry == nullptr || pal::resourceTable().toolbars.count(dropDownId) == 0) return;
  // The entry keeps the resource id and registry in place of a toolbar, so the registry must still
  // exist whenever DropDownFor is called. The button starts with a null drop-down.
  dropDowns_.push_back(DropDown{nullptr, commandId, dropDownId, registry});
  (void)ReplaceButton(commandId, std::make_unique<CTrevalnixDropDownToolbarButton>(std::string(), nullptr));
}

CMFCDropDownToolBarOverride* CTrevalnixToolBar::DropDownFor(UINT commandId) {
  for (DropDown& dropDown : dropDowns_) {
    if (dropDown.commandId != commandId) continue;
    // Made on the first request and then reused; when creation fails the bar stays null, so
    // nullptr is returned and the next request tries again.
    if (!dropDown.bar && dropDown.registry != nullptr)
      dropDown.bar.reset(dropDown.registry->CreateDropDownToolBar(dropDown.resourceId));
    return dropDown.bar.get();
  }
  return nullptr;
}

// Replaces each recorded command's button with a fresh drop-down button. An entry not yet made
// passes null, so restoring buttons does not force the toolbar into being.
void CTrevalnixToolBar::RestoreDropDownButtons() {
  for (DropDown& dropDown : dropDowns_)
    (void)ReplaceButton(dropDown.commandId,
                        std::make_unique<CTrevalnixDropDownToolbarButton>(std::string(), dropDown.bar.get()));
}

CMFCDropDownToolBarOverride* CToolbarRegistry::CreateDropDownToolBar(UINT id) {
  auto* bar = new CMFCDropDownToolBarOverride;
  bar->m_bLocked = true;
  const DWORD style = WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_BORDER_3D | CBRS_FLYBY | CBRS_TOOLTIPS |
                      CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC;
  // The caller owns the result. On failure the window may exist already (CreateEx worked,
  // LoadToolBar did not), so it is destroyed before the object is deleted.
  if (host_ == nullptr || !bar->CreateEx(host_->Frame(), TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id) ||
      !bar->LoadToolBar(id)) {
    if (IsWindow(bar->m_hWnd)) bar->DestroyWindow();
    delete bar;
    return nullptr;
  }
  return bar;
}

CToolbarRegistry::~CToolbarRegistry() {
  for (auto& [id, bar] : bars_) {
    if (IsWindow(bar->m_hWnd)) bar->DestroyWindow();
    delete bar;
  }
  bars_.clear();
}

CTrevalnixToolBar* CToolbarRegistry::CreateToolBar(UINT id, DWORD documentKinds, bool shown) {
  return AttachToolBar(new CTrevalnixToolBar(documentKinds, shown), id);
}

// Takes ownership of toolbar whatever the outcome: a failed creation deletes it, so after nullptr
// the caller must not touch the pointer again.
CTrevalnixToolBar* CToolbarRegistry::AttachToolBar(CTrevalnixToolBar* toolbar, UINT id) {
  if (toolbar == nullptr) return nullptr;
  const DWORD style = WS_CHILD | CBRS_GRIPPER | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_FLYBY | CBRS_TOOLTIPS |
                      CBRS_SIZE_DYNAMIC;
  if (!toolbar->CreateEx(host_->Frame(), TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id) || !toolbar->LoadToolBar(id)) {
    if (IsWindow(toolbar->m_hWnd)) toolbar->DestroyWindow();
    delete toolbar;
    return nullptr;
  }
  std::string title;
  LoadStringResource(id, title);
  toolbar->SetWindowText(title);
  toolbar->EnableDocking(CBRS_ALIGN_ANY);
  auto [it, added] = bars_.emplace(id, toolbar);
  if (!added && it->second != toolbar) {
    // A second toolbar under the same id replaces the first, which goes.
    if (IsWindow(it->second->m_hWnd)) it->second->DestroyWindow();
    delete it->second;
    it->second = toolbar;
  }
  return toolbar;
}

CTrevalnixToolBar* CToolbarRegistry::FindToolBar(UINT id) const {
  auto it = bars_.find(id);
  return it == bars_.end() ? nullptr : it->second;
}

// Walks the frame's panes instead of bars_, so the ids come in pane order. A bar must have every
// required bit and none of the excluded ones; required 0 accepts any kind.
std::vector<UINT> CToolbarRegistry::GetToolBarIds(DWORD required, DWORD excluded) const {
  std::vector<UINT> ids;
  for (CBasePane* pane : host_->Frame()->panes()) {
    auto* bar = dynamic_cast<CTrevalnixToolBar*>(pane);
    if (!IsLive(bar)) continue;
    DWORD kinds = bar->DocumentKinds();
    if ((kinds & required) != required) continue;
    if (excluded != 0 && (kinds & excluded) != 0) continue;
    ids.push_back(bar->GetDlgCtrlID());
  }
  return ids;
}

std::vector<UINT> CToolbarRegistry::GetAllToolBarIds() const {
  std::vector<UINT> ids;
  for (CBasePane* pane : host_->Frame()->panes()) {
    auto* bar = dynamic_cast<CTrevalnixToolBar*>(pane);
    if (IsLive(bar)) ids.push_back(bar->GetDlgCtrlID());
  }
  return ids;
}

// Hides bars not meant for the kind before any are shown, and does so even when ids is empty.
void CToolbarRegistry::ShowToolBarsForKind(DWORD kind, const std::vector<UINT>& ids) {
  for (auto& [id, bar] : bars_) {
    if ((bar->DocumentKinds() & kind) == 0 && IsLive(bar) && bar->IsVisible()) host_->ShowPane(bar, FALSE, FALSE, FALSE);
  }
  if (ids.empty()) return;
  std::vector<UINT> ofKind = GetToolBarIds(kind, 0);
  for (UINT id : ids) {
    if (std::find(ofKind.begin(), ofKind.end(), id) == ofKind.end()) continue;
    CTrevalnixToolBar* bar = FindToolBar(id);
    if (bar == nullptr) continue;
    // Being listed is not enough: the bar must belong to the kind, be visible by default for it
    // and be hidden now.
    if (bar->IsDefaultVisibleFor(kind) && !bar->IsVisible()) host_->ShowPane(bar, TRUE, FALSE, FALSE);
  }
}

void CToolbarRegistry::ResetToolBarsForKind(DWORD kind) {
  bool recalc = host_->IsRecalcLayoutEnabled();
  // Layout is held off while bars move, so it can run once at the end instead of for each bar; the
  // earlier setting is put back before that RecalcLayout.
  host_->EnableRecalcLayout(false);
  for (auto& [id, bar] : bars_) {
    if (!IsLive(bar)) continue;
    if (bar->IsDefaultVisibleFor(kind)) {
      // Both remembered rectangles are emptied before docking, leaving no earlier docked position
      // in the record; stage bars go to the top dock and other bars to the left.
      bar->RecentDock().dockedRect = CRect();
      bar->RecentDock().dockedRectInSite = CRect();
      bool stage = bar->IsKindOf(RUNTIME_CLASS(CStageBar));
      host_->DockPane(bar, stage ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT);
      host_->ShowPane(bar, TRUE, FALSE, FALSE);
    } else {
      host_->ShowPane(bar, FALSE, FALSE, FALSE);
    }
  }
  host_->EnableRecalcLayout(recalc);
  host_->RecalcLayout();
}

void CToolbarRegistry::FloatAll(bool includeStageBars) {
  for (auto& [id, bar] : bars_) {
    if (!IsLive(bar)) continue;
    if (!includeStageBars && bar->IsKindOf(RUNTIME_CLASS(CStageBar))) continue;
    bar->FloatPane(CRect(10, 10, 10, 10), FALSE);
  }
}

void CToolbarRegistry::HideAll() {
  for (auto& [id, bar] : bars_) {
    if (!IsLive(bar)) continue;
    host_->ShowPane(bar, FALSE, FALSE, FALSE);
    bar->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
}

void CToolbarRegistry::ClearRestoredFlags() {
  for (auto& [id, bar] : bars_) bar->SetRestoredFromRegistry(FALSE);
}

void CToolbarRegistry::RemoveEmptyDockRows() {
  for (DWORD alignment : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT}) {
    CToolbarDockSite* site = host_->OuterDockSite(alignment);
    if (site == nullptr) continue;
    // Removing a row can shift the indices after it, so each removal restarts the search from row
    // 0; the loop ends when no visible row is empty.
    for (;;) {
      int empty = -1;
      for (int r = 0; r < site->RowCount() && empty < 0; ++r)
        if (site->IsRowVisible(r) && site->IsRowEmpty(r)) empty = r;
      if (empty < 0) break;
      site->RemoveRow(empty);
    }
  }
}

// ---- classic bar state ----

namespace {

DWORD alignmentOfDockBar(UINT holderId) {
  if (holderId == AFX_IDW_DOCKBAR_TOP_CLASSIC) return CBRS_ALIGN_TOP;
  if (holderId == AFX_IDW_DOCKBAR_BOTTOM_CLASSIC) return CBRS_ALIGN_BOTTOM;
  if (holderId == AFX_IDW_DOCKBAR_RIGHT_CLASSIC) return CBRS_ALIGN_RIGHT;
  return CBRS_ALIGN_LEFT;
}

// The rectangle snapped to the row (or column) grid of the docked size.
CRect snapToRow(const CRect& entry, bool horizontal, const CSize& docked, bool extraRow) {
  CRect r = entry;
  if (horizontal) {
    // A height of at least 1 avoids division by zero. With top 30 and height 28, (30 + 14) / 28
    // gives row 1; for a docked height of 26 the result spans 30 to 60, and extraRow would make it
    // 60 to 90.
    int h = std::max<int>(entry.Height(), 1);
    int row = (entry.top + h / 2) / h + (extraRow ? 1 : 0);
    r.top = row * (docked.cy + 4);
    r.bottom = r.top + docked.cy + 4;
    if (r.left < 0) {
      r.right -= r.left;
      r.left = 0;
    }
  } else {
    int w = std::max<int>(entry.Width(), 1);
    int column = (entry.left + w / 2) / w + (extraRow ? 1 : 0);
    r.left = column * (docked.cx + 4);
    r.right = r.left + docked.cx + 4;
    if (r.top < 0) {
      r.bottom -= r.top;
      r.top = 0;
    }
  }
  return r;
}

}  // namespace

void PlaceToolbarFromBarInfo(CTrevalnixToolBar* toolbar, const ClassicBarInfo& info, const ClassicBarInfo& holder,
                             CToolbarDockHost* host, bool topDockedFirst) {
  if (toolbar == nullptr || host == nullptr) return;
  RecentDockInfo& recent = toolbar->RecentDock();
  recent.visible = info.visible;
  if (!info.visible) return;
  // A visible bar that is neither docking nor in a floating holder gets only its visible flag; a
  // floating holder wins over the docking flag.
  if (info.docking && !holder.floating) {
    recent.floating = false;
    recent.width = info.mruWidth;
    recent.rowIndex = 0;
    recent.dockedRect = info.mruDockRect;
    recent.dockedRectInSite = info.mruDockRect;
    DWORD alignment = alignmentOfDockBar(holder.barId);
    if (CToolbarDockSite* site = host->OuterDockSite(alignment)) {
      bool horizontal = site->IsHorizontal();
      CSize docked = toolbar->CalcFixedLayout(FALSE, horizontal ? TRUE : FALSE);
      CRect r = snapToRow(info.mruDockRect, horizontal, docked, topDockedFirst && alignment == CBRS_ALIGN_TOP);
      recent.dockedRect = r;
      recent.dockedRectInSite = r;
      int row = site->FindDockRowAtPoint(r.TopLeft());
      // Rows are added until one covers the target point, at most 20, so a far-off saved position
      // cannot loop forever; if none does, rowIndex stays 0.
      for (int added = 0; row < 0 && added < 20; ++added) {
        site->AddRow(horizontal ? docked.cy : docked.cx);
        row = site->FindDockRowAtPoint(r.TopLeft());
      }
      if (row >= 0) recent.rowIndex = row;
    }
    toolbar->SetRestoredFromRegistry(TRUE);
  } else if (holder.floating) {
    int w = info.mruWidth;
    // Integer division: a width of 200 holds 6 whole steps of 31, giving 200 + 24 = 224.
    int length = w + (w / 31) * 4;
    recent.width = length;
    recent.floating = true;
    CPoint p = info.mruFloatPos;
    toolbar->FloatPane(CRect(p.x, p.y, p.x + 10, p.y + 10), FALSE);
    host->ShowPane(toolbar, TRUE, FALSE, FALSE);
  }
}

// ---- visual manager ----

IMPLEMENT_DYNCREATE(CTrevalnixVisualManager, CMFCVisualManagerWindows7)
