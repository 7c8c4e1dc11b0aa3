// The common view's own view commands: fitting, zooming out, refreshing,
// closing the close-ups, the high-graphics switch, clearing the Stretch
// tool's grips, and the texts and states of the framework's close, save and
// save-as items for a design opened from manufacturing (workspace mode 4).
#include <algorithm>
#include <cctype>

#include "defaults/startup_closeup_defaults.h"
#include "frontend/app_entries.h"
#include "frontend/display_entries.h"
#include "frontend/document_entries.h"
#include "platform/cloud_docs.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/file_dialog.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/tool.h"
#include "ui/views/qn_view.h"
#include "ui/views/view_dialogs.h"

namespace views {

namespace {

// A design opened from manufacturing returns there instead of closing.
constexpr int kManufacturingMode = 4;

// The selection tool of Select All and the box it selects in.
constexpr int kSelectionTool = 25520;
// Half the side of the Select All box, which runs from -1e11 to 1e11 on both axes around the
// origin.
constexpr float kWholeDesign = 1e11f;

}  // namespace

// Swaps the extension for .XRQ and keeps the folder: "jobs/panel.v2.nc" becomes
// "jobs/panel.v2.XRQ", as only the last dot counts. The folder is split off first, so a dot in its
// name is never taken for the extension's. A name without a dot just gets .XRQ appended.
std::string NcFileDocumentPath(const std::string& chosen) {
  const size_t slash = chosen.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : chosen.substr(0, slash + 1);
  std::string title = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  const size_t dot = title.rfind('.');
  if (dot != std::string::npos) title.erase(dot);
  return folder + title + ".XRQ";
}

// Cancelling the prompt leaves before anything is changed or tracked. If the active view is not a
// CQNView on a CDesDoc, the naming steps are skipped, but the event is still tracked.
void OpenNcFile(CView* activeView) {
  documents::FilePrompt prompt;
  prompt.title = LoadResourceString(AFX_IDS_OPENFILE);
  prompt.flags = OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;
  prompt.open = true;
  if (!documents::PromptForFileName(prompt)) return;
  auto* view = dynamic_cast<CQNView*>(activeView);
  auto* doc = view != nullptr ? dynamic_cast<documents::CDesDoc*>(view->GetDocument()) : nullptr;
  if (doc != nullptr) {
    view->ZoomToFit();
    // The design takes the chosen file's name as a native design's.
    const std::string path = NcFileDocumentPath(prompt.path);
    doc->SetPathName(path.c_str(), TRUE);
    // The document and the engine's workspace each get the name, so the two must be set together
    // to stay in step.
    engine::engineSetWorkspaceFileName(view->GetWorkspace(), path);
    doc->SetModifiedFlag(TRUE);
    if (CMainFrame* frame = CQNView::GetMainFrame(view))
      if (CStageBar* bar = frame->GetActiveStageBar()) (void)bar->UpdateSideAndGrainButtons();
  }
  TrackEvent("Help", {{"ec_s@HelpType", "Open NC File"},
                      {"ec_s@DiagType", FirstLine(LoadResourceString(kOpenNcFileCommand))}});
}

namespace {
// The initialiser runs during static initialisation and registers OpenNcFile as the opener; the
// comma expression then yields true for the constant. This lets callers reach the function through
// the hook without naming it.
const bool kNcFileOpenerInstalled = (SetNcFileOpener(&OpenNcFile), true);
}  // namespace

// Gives the lock item's text and enabled state. Only a repository path outside mode 4 enables it;
// in mode 4 even such a path gets the disabled item.
DocumentLockItem GetDocumentLockItem(int workspaceMode, const std::string& path) {
  if (workspaceMode != kManufacturingMode && platform::StartsWithRepoScheme(path)) return {19268, true};
  return {3643, false};
}

// The four grouped ids need a database that is available and connected, while 28109 needs one that
// is available but not yet connected. They are therefore never enabled together, and without an
// available database all five are off. Unknown ids are disabled.
bool DatabaseItemEnabled(int id, bool available, bool connected) {
  switch (id) {
    case 26546:
    case 19451:
    case 19382:
    case 19450: return available && connected;
    case 28109: return available && !connected;
    default: return false;
  }
}

int CloseItemTextId(int workspaceMode) { return workspaceMode == kManufacturingMode ? 23252 : 20261; }
int SaveAsItemTextId(int workspaceMode) { return workspaceMode == kManufacturingMode ? 23253 : 23339; }

// Without a document the mode is 0, which differs from kManufacturingMode, so the menu items take
// their ordinary texts and Save stays enabled.
int CQNView::WorkspaceMode() const {
  const documents::CQNDoc* doc = GetQNDocument();
  return doc ? doc->GetWorkspaceMode() : 0;
}

void CQNView::FitWithBorder() {
  CTool* tool = GetCurrentTool(0);
  // The tool is suspended while the scale changes and resumed after the items are cleared. The
  // pointer is fetched once, so the tool resumed is the one suspended; an early return between the
  // two calls would leave it suspended.
  if (tool) tool->Suspend(1);
  if (Is3DView())
    FitSceneToWindow(defaults::LoadScaleToFitBorder());
  else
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
  // The switch is held per plot context, so without one there is nothing to toggle.
  if (plot == nullptr) return;
  (void)engine::engineSetHighGraphics(GetWorkspace(), plot, plot->displaySwitches.highGraphics == 0);
  // Called directly on this view, so the new setting is taken up here without notifying the
  // document's other views.
  OnUpdate(nullptr, 0, nullptr);
  TrackViewFeatureStart(this, "High Graphics Rendering Mode", kHighGraphicsCommand);
}

void CQNView::OnClearStretchGrips() {
  // The order matters: DrawHintItems gets the hint first, UpdateAllViews then hands it to the
  // views, and only afterwards are its items cleared. The hint is a local, so no view may keep its
  // address.
  CQNPlotHint hint(this);
  (void)DrawHintItems(&hint, 0, 0);
  UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
  ClearItems(2);
  SendToolEvent(this, kClearStretchGripsCommand, GetToolName(kClearStretchGripsCommand), false);
}

void CQNView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CQNView::OnUpdateCloseItem(CCmdUI* pCmdUI) {
  pCmdUI->SetText(FirstLine(LoadResourceString(static_cast<UINT>(CloseItemTextId(WorkspaceMode())))));
}

// Save is greyed in mode 4, whereas Close and Save As only change their text there.
void CQNView::OnUpdateSaveItem(CCmdUI* pCmdUI) { pCmdUI->Enable(WorkspaceMode() != kManufacturingMode ? TRUE : FALSE); }

void CQNView::OnUpdateSaveAsItem(CCmdUI* pCmdUI) {
  pCmdUI->SetText(FirstLine(LoadResourceString(static_cast<UINT>(SaveAsItemTextId(WorkspaceMode())))));
}

void CQNView::OnSelectAll() {
  // The selection tool is made current before the box selection runs, and the counts are updated
  // last, once the selection has its new contents.
  SelectTool(kSelectionTool, 1);
  SelectBoxRequest box;
  box.first = CCoord(-kWholeDesign, -kWholeDesign);
  box.second = CCoord(kWholeDesign, kWholeDesign);
  // Every kind flag is set, so the box does not leave items out by kind.
  box.kinds.fill(1);
  (void)SelectInBox(box);
  GetSelection()->UpdateCounts();
  TrackFeatureStart(this, "Select All", kSelectAllCommand);
}

INT_PTR CQNView::ShowOverlayDialog() {
  CPropertiesOvlDlg dialog(this);
  return dialog.DoModal();
}

// The overlay properties; their Layers button (7268) hands over to the main
// frame's stage bar, which runs the layers dialog while it asks for it.
void CQNView::OnLayers() {
  // Any other dialog result ends the command here; only the Layers result goes on to the stage
  // bar.
  if (ShowOverlayDialog() != kReopenLayersDialog) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
    if (CStageBar* bar = frame->GetActiveStageBar()) (void)bar->RunLayersLoop(kReopenLayersDialog);
}

// Save (27710) or restore (27711) the toolbar layout of the view's stage,
// as its backup, when the view lies in the main frame.
void CQNView::OnStageToolbarLayout(UINT id) {
  // The view's direct parent may be a child frame, so the test is made on the top-level frame. The
  // cast gives null when that is not the main frame, and the command then does nothing.
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame() != nullptr ? GetParentFrame()->GetTopLevelFrame() : nullptr);
  if (frame == nullptr || currentStage_ == nullptr) return;
  // Any id other than the save command restores, so the handler must be mapped to these two ids
  // only.
  if (id == kSaveStageLayoutCommand)
    frame->SaveStageToolbarLayout(currentStage_->GetToolbarSection(), true);
  else
    frame->RestoreStageToolbarLayout(currentStage_->GetToolbarSection(),
                                     static_cast<DWORD>(currentStage_->GetToolbarSetId()), true);
}

// Asks for grain and side only when the workspace lacks one of the two variables. It returns 1
// once the dialog has been shown, even if it was cancelled, and 0 if no question was needed or
// there is no workspace.
int CQNView::AskSideAndGrain() {
  engine::EngineContext* workspace = GetWorkspace();
  if (workspace == nullptr) return 0;
  float value = 0.0f;
  // Only the success of the two reads matters; the number itself is not used.
  if (engine::engineGetNumberVariable(workspace, "GRAIN", value) &&
      engine::engineGetNumberVariable(workspace, "SIDE", value))
    return 0;
  // The dialog counts from 0, the engine does not. Grain 2 goes in as 1 and comes back as 1 + 1 =
  // 2; a negative side goes in as 0 and comes back as -1. Both conversions must change together.
  CImportSideGrainDlg dialog(engine::engineDesignGrain(workspace) == 2 ? 1 : 0,
                             engine::engineDesignSide(workspace) < 0 ? 0 : 1);
  if (dialog.DoModal() == IDOK) {
    (void)RotateForGrain(dialog.m_grain + 1, 0, 0);
    // Inside facing up is the design's back side.
    (void)ReverseSide(dialog.m_side == 0 ? -1 : 1, 0);
  }
  return 1;
}

int CQNView::ApplyGrainAndSide(int rotate, int flip) {
  CMainFrame* frame = GetMainFrame(this);
  CStageBar* bar = frame != nullptr ? frame->GetActiveStageBar() : nullptr;
  // The work is done by the active stage bar, so without a main frame or bar the result is 0 and
  // the design is untouched.
  if (bar == nullptr) return 0;
  int result = 0;
  if (rotate) result = bar->ChangeGrain(1, 0);
  if (flip) result = bar->TogglePrintSideCommand();
  return result;
}

void CQNView::OnDocumentLock() {
  const documents::CQNDoc* doc = GetQNDocument();
  // The same rule that greys the menu item is checked again here, so the command does nothing when
  // it arrives by another route.
  if (doc == nullptr || !GetDocumentLockItem(WorkspaceMode(), doc->GetPathName()).enabled) return;
  const std::string& path = doc->GetPathName();
  const size_t dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  // Upper case makes "dxf" and "DXF" count as one type. The lambda takes unsigned char because
  // toupper is undefined for negative char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  TrackFeatureStart(this, "Unlock", kDocumentLockCommand, {{"ec_s@OpenType", extension}, {"ec_s@SrcType", "Q9"}});
}

void CQNView::OnUpdateDocumentLock(CCmdUI* pCmdUI) {
  const documents::CQNDoc* doc = GetQNDocument();
  const DocumentLockItem item = GetDocumentLockItem(WorkspaceMode(), doc ? doc->GetPathName() : std::string());
  pCmdUI->SetText(FirstLine(LoadResourceString(static_cast<UINT>(item.textId))));
  pCmdUI->Enable(item.enabled ? TRUE : FALSE);
}

void CQNView::OnUpdateDatabaseItem(CCmdUI* pCmdUI) {
  // Both database states are asked for at each update, so the item follows a connection made or
  // lost in between.
  pCmdUI->Enable(DatabaseItemEnabled(static_cast<int>(pCmdUI->m_nID), engine::engineDatabaseAvailable(),
                                     engine::engineDatabaseConnected())
                     ? TRUE
                     : FALSE);
}

// The command ids form a consecutive range, and the offset from its first id is the configuration
// index: the first command gives 0, the third gives 2.
void CQNView::OnGoToConfiguration(UINT id) { GoToConfiguration(static_cast<int>(id) - kFirstConfigurationCommand); }

}  // namespace views
