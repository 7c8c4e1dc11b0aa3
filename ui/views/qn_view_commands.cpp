// The common view's own view commands: fitting, zooming out, refreshing,
// closing the close-ups, the high-graphics switch, clearing the Stretch
// tool's grips, and the texts and states of the framework's close, save and
// save-as items for a design opened from manufacturing (workspace mode 4).
#include "engine/frontend/display_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_tracking.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/tool.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

// A design opened from manufacturing returns there instead of closing.
constexpr int kManufacturingMode = 4;

}  // namespace

int CloseItemTextId(int workspaceMode) { return workspaceMode == kManufacturingMode ? 23252 : 20261; }
int SaveAsItemTextId(int workspaceMode) { return workspaceMode == kManufacturingMode ? 23253 : 23339; }

int CQNView::WorkspaceMode() const {
  const documents::CQNDoc* doc = GetQNDocument();
  return doc ? doc->GetWorkspaceMode() : 0;
}

void CQNView::FitWithBorder() {
  CTool* tool = GetCurrentTool(0);
  if (tool) tool->Suspend(1);
  FitToWindow(1);
  ClearItems(2);
  if (tool) tool->Suspend(0);
}

void CQNView::OnZoomToFit() { ZoomToFit(); }
void CQNView::OnFitWithBorder() { FitWithBorder(); }
void CQNView::OnZoomOut() { ZoomOut(); }

// 2D views always fit and zoom.
void CQNView::OnUpdateViewFit(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CQNView::OnRefresh() { InvalidateAll(TRUE); }

void CQNView::OnCloseAllCloseUps() {
  if (!closeUps_.empty()) CloseAllCloseUps();
}

void CQNView::OnHighGraphics() {
  engine::EngineView* plot = GetPlotContext();
  if (plot == nullptr) return;
  (void)engine::engineSetHighGraphics(GetWorkspace(), plot, plot->displaySwitches.highGraphics == 0);
  OnUpdate(nullptr, 0, nullptr);
  TrackViewFeatureStart(this, "High Graphics Rendering Mode", kHighGraphicsCommand);
}

void CQNView::OnClearStretchGrips() {
  CQNPlotHint hint(this);
  (void)DrawHintItems(&hint, 0, 0);
  UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
  ClearItems(2);
  TrackEvent("Start tool", {{"ec_s@ToolName", FirstLine(LoadResourceString(kClearStretchGripsCommand))}});
}

void CQNView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CQNView::OnUpdateCloseItem(CCmdUI* pCmdUI) {
  pCmdUI->SetText(FirstLine(LoadResourceString(static_cast<UINT>(CloseItemTextId(WorkspaceMode())))));
}

void CQNView::OnUpdateSaveItem(CCmdUI* pCmdUI) { pCmdUI->Enable(WorkspaceMode() != kManufacturingMode ? TRUE : FALSE); }

void CQNView::OnUpdateSaveAsItem(CCmdUI* pCmdUI) {
  pCmdUI->SetText(FirstLine(LoadResourceString(static_cast<UINT>(SaveAsItemTextId(WorkspaceMode())))));
}

}  // namespace views
