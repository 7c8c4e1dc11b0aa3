/*
 * Runs the canvas view and its stage: commands, command-state queries and mouse presses become
 * engine calls, after which the views and the canvas control bar are brought back in step.
 * showAllLayouts_ mirrors an engine summary and is reread after a deletion or a display
 * preparation. pressTime_ and pressedPart_ last from button down to button up and decide when a
 * held press becomes a part move. The bar may be attached to another view, so GetView() is
 * compared with this view before the bar's tree is touched.
 */
#include "ui/views/canvas_view.h"

#include "defaults/defaults_tree.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_linked_groups.h"
#include "defaults/startup_plotting_style.h"
#include "engine/context/view.h"
#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/part_entries.h"
#include "pal/clock.h"
#include "ui/app/main_frame.h"
#include "ui/viewcore/usage_events.h"
#include "ui/tools/canvas_tool_mgr.h"
#include "ui/views/canvas_control_bar.h"
#include "ui/views/canvas_queries.h"

namespace views {

namespace {
constexpr uint32_t kHoldMilliseconds = 100;
}

// Adding the hold time to both sides keeps a clock reading up to 100 ms before the press from
// wrapping into a huge unsigned number and passing as a long hold. A press at 1000 gives 200 at
// 1100, which fails, and 201 at 1101, which passes. Unsigned subtraction also carries the test
// across the timer's wrap to zero.
bool PressHeldLongEnough(uint32_t pressTime, uint32_t now) {
  return static_cast<uint32_t>(now - pressTime + kHoldMilliseconds) > 2 * kHoldMilliseconds;
}

bool ShowAllLayoutsFromSummary(int summary) { return summary == 0 || summary == 2; }

CCanvasStage::CCanvasStage(CQNView* owner) : CStage(owner), owner_(owner) {}

void CCanvasStage::Activate() {
  CCanvasControlBar* bar = FindCanvasControlBar(owner_);
  if (auto* view = dynamic_cast<CCanvasView*>(owner_); view != nullptr && bar != nullptr &&
                                                       bar->GetSafeHwnd() != nullptr && bar->IsVisible())
    view->ClearSavedExpansion();
  CStage::Activate();
}

void CCanvasStage::UpdateCanvasBar() {
  CCanvasControlBar* bar = FindCanvasControlBar(owner_);
  auto* view = dynamic_cast<CCanvasView*>(owner_);
  if (bar == nullptr || view == nullptr || bar->GetSafeHwnd() == nullptr) {
    CStage::UpdateCanvasBar();
    return;
  }
  if (CMainFrame* frame = CQNView::GetMainFrame(owner_)) frame->ShowCanvasControlBar(TRUE);
  bar->AttachView(view);
}

IMPLEMENT_DYNCREATE(CCanvasView, CDesView)

BEGIN_MESSAGE_MAP(CCanvasView, CDesView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_COMMAND(kFlipKnifeSideAllParts, &CCanvasView::OnFlipKnifeSideAll)
  ON_COMMAND_RANGE(kAllPartsKnifeDown, kAllPartsKnifeUp, &CCanvasView::OnAllPartsKnifeSide)
  ON_COMMAND(kIsolationMode, &CCanvasView::OnIsolationMode)
  ON_COMMAND(kShowAllLayouts, &CCanvasView::OnShowAllLayouts)
  ON_COMMAND(kDeleteLayoutPart, &CCanvasView::OnDeleteLayoutPart)
  ON_COMMAND(kPartFrames, &CCanvasView::OnPartFrames)
  ON_COMMAND(kConvertToManufacturing, &CCanvasView::OnConvertToManufacturing)
  ON_COMMAND(kPartsList, &CCanvasView::OnPartsList)
  ON_UPDATE_COMMAND_UI(kPartsList, &CCanvasView::OnUpdatePartsList)
  ON_UPDATE_COMMAND_UI(kConvertToManufacturing, &CCanvasView::OnUpdateConvertToManufacturing)
  ON_UPDATE_COMMAND_UI(kBoardInformation, &CCanvasView::OnUpdateCurrentPartNotSpecial)
  ON_UPDATE_COMMAND_UI(kGeometryInformation, &CCanvasView::OnUpdateGeometryInformation)
  ON_UPDATE_COMMAND_UI(kIsolationMode, &CCanvasView::OnUpdateIsolationMode)
  ON_UPDATE_COMMAND_UI(kShowAllLayouts, &CCanvasView::OnUpdateShowAllLayouts)
  ON_UPDATE_COMMAND_UI(kPartFrames, &CCanvasView::OnUpdatePartFrames)
  ON_UPDATE_COMMAND_UI(kTransformCommand, &CCanvasView::OnUpdateNever)
  ON_UPDATE_COMMAND_UI(kDeleteLayoutPart, &CCanvasView::OnUpdateNever)
END_MESSAGE_MAP()

CCanvasView::CCanvasView() { ReplaceToolManager(std::make_unique<CCanvasToolMgr>(this)); }

CCanvasView::~CCanvasView() {
  ClearSavedExpansion();
  // OnDestroy detaches too; doing it here covers a view object deleted without a WM_DESTROY, so
  // the bar does not keep a pointer to a dead view.
  if (CCanvasControlBar* bar = FindCanvasControlBar(nullptr)) bar->DetachView(this);
}

// The pointers are borrowed: savedExpansion_ keeps owning the records, so the list must not
// outlive them.
std::vector<const PartsTreeItemData*> CCanvasView::SavedExpansion() const {
  std::vector<const PartsTreeItemData*> list;
  for (const auto& record : savedExpansion_) list.push_back(record.get());
  return list;
}

// Gives the bar only if its window exists, is visible and is attached to this view. RefreshParts
// and SelectPartInControlBar leave out the visibility test, so they also reach a hidden bar
// attached to this view.
CCanvasControlBar* CCanvasView::shownBar() {
  CCanvasControlBar* bar = FindCanvasControlBar(this);
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->IsVisible() || bar->GetView() != this) return nullptr;
  return bar;
}

void CCanvasView::RefreshCanvasControlBar() {
  if (CCanvasControlBar* bar = shownBar()) bar->RefreshTree();
}

bool CCanvasView::IsIsolated() { return engine::engineIsolationMode(GetWorkspace()); }

void CCanvasView::OnSize(UINT nType, int cx, int cy) {
  CDesView::OnSize(nType, cx, cy);
  if (CCanvasControlBar* bar = shownBar()) bar->AdjustLayout();
}

void CCanvasView::OnDestroy() {
  if (CCanvasControlBar* bar = FindCanvasControlBar(this)) bar->DetachView(this);
  CDesView::OnDestroy();
}

CStage* CCanvasView::CreateStage() { return new CCanvasStage(this); }

void CCanvasView::ReselectTool() { SelectTool(GetCurrentToolId(), 1); }

// The result is that of the base class; a missing plot context or a failed load of the defaults
// does not change it.
bool CCanvasView::PrepareDisplay() {
  const bool prepared = CDesView::PrepareDisplay();
  engine::EngineView* view = GetPlotContext();
  if (view == nullptr) return prepared;
  defaults::CStartupDefaultPlottingStyle style(nullptr);
  const bool styleLoaded = defaults::LoadStartupPlottingStyle(style);
  // A style that fails to load counts as frames on, and the layout options below treat the part
  // labels the same way. This overwrites what OnPartFrames toggled.
  engine::engineSetViewShowsPartFrames(view, !styleLoaded || style.Switch(defaults::kPsPartFrames));
  defaults::CCanvasLayoutOptions layout(nullptr, defaults::WText());
  const bool layoutLoaded = layout.Load(defaults::kOriginSharedThenUser, 0) == defaults::kLoadDone;
  view->display1.partFrameLabel =
      !layoutLoaded || defaults::BoolAt(layout, defaults::CCanvasLayoutOptions::kShowPartNamesinLayout) ? 1 : 0;
  RefreshLayoutVisibility();
  RefreshParts();
  return prepared;
}

void CCanvasView::RefreshLayoutVisibility() {
  showAllLayouts_ = ShowAllLayoutsFromSummary(engine::engineLayoutSummary(GetWorkspace()));
}

void CCanvasView::RefreshParts() {
  (void)engine::engineShowAllLayouts(GetWorkspace(), GetPlotContext());
  if (CDocument* document = GetDocument()) document->UpdateAllViews(nullptr, 0, nullptr);
  if (CCanvasControlBar* bar = FindCanvasControlBar(this); bar != nullptr && bar->GetView() == this) bar->RefreshTree();
}

void CCanvasView::DeleteLayoutPart(int ordinal) {
  if (ordinal <= 0) return;
  BeginWaitCursor();
  ResetSelection(0);
  // Nonzero is taken as a completed deletion. On zero the document stays unmodified and nothing is
  // refreshed, but the wait cursor still ends and the usage event is still sent.
  if (engine::engineDeletePart(GetWorkspace(), GetPlotContext(), ordinal) != 0) {
    if (CDocument* document = GetDocument()) {
      document->SetModifiedFlag(TRUE);
      document->UpdateAllViews(nullptr, 0, nullptr);
    }
    RefreshLayoutVisibility();
    RefreshCanvasControlBar();
  }
  EndWaitCursor();
  TrackFeatureStart(this, "Delete Layout Part", kDeleteLayoutPart);
}

void CCanvasView::SelectPartInControlBar(int ordinal) {
  // The canvas's part list follows the current part; the views show it.
  if (ordinal < 0) return;
  if (CCanvasControlBar* bar = FindCanvasControlBar(this); bar != nullptr && bar->GetView() == this)
    bar->SelectPart(ordinal);
  if (CDocument* document = GetDocument()) document->UpdateAllViews(nullptr, 0, nullptr);
}

void CCanvasView::afterSideChange(int commandId) {
  if (CDocument* document = GetDocument()) document->UpdateAllViews(nullptr, 0, nullptr);
  UpdateDieSideButton();
  TrackFeatureStart(this, "Change Die Side All Parts", commandId);
}

void CCanvasView::OnFlipKnifeSideAll() {
  engine::engineFlipBladeSideAllParts(GetWorkspace());
  afterSideChange(kFlipKnifeSideAllParts);
}

// Down is sent as 1 and up as 0, with 0 as the part argument instead of one part's ordinal. In
// other modes the engine call is skipped, but the refresh and the usage event still run.
void CCanvasView::OnAllPartsKnifeSide(UINT id) {
  // Only a design or canvas workspace (mode 1) has part sides to set.
  if (WorkspaceMode() == documents::kDesignWorkspaceMode)
    engine::engineSetPartBoardSide(GetWorkspace(), 0, id == kAllPartsKnifeDown ? 1 : 0);
  afterSideChange(static_cast<int>(id));
}

void CCanvasView::zoomToExtents() { OnZoomToFit(); }

void CCanvasView::OnIsolationMode() {
  engine::EngineContext* workspace = GetWorkspace();
  if (workspace == nullptr) return;
  int current = 0;
  (void)engine::engineCountLiveParts(workspace, &current);
  const int active = engine::engineActivePartOrdinal(workspace);
  // The active part may differ from the current one. With part 1 current and part 3 selected, part
  // 3 is made current before the mode changes.
  if (active != current) (void)SetViewCurrentPart(this, active, true);
  // Read once before the switch, because the tool change and the new mode both depend on the old
  // value. Entering isolation returns to the stage's default tool; leaving it keeps the tool in
  // use.
  const bool isolated = engine::engineIsolationMode(workspace);
  if (!isolated) {
    if (CStage* stage = GetOrCreateStage()) SelectTool(stage->GetDefaultToolId(), 1);
  }
  engine::engineSetIsolationMode(workspace, !isolated);
  zoomToExtents();
  OnUpdate(nullptr, 0, nullptr);
  if (CCanvasControlBar* bar = shownBar()) {
    bar->RefreshTree();
    if (CCanvasControlWnd* window = bar->GetControlWindow()) window->Tree().SetFocus();
  }
  TrackFeatureStart(this, "Isolation Mode", kIsolationMode);
}

void CCanvasView::OnShowAllLayouts() {
  showAllLayouts_ = !showAllLayouts_;
  BeginWaitCursor();
  (void)engine::engineShowLayouts(GetWorkspace(), GetPlotContext(), showAllLayouts_);
  EndWaitCursor();
  zoomToExtents();
  // Once layouts are no longer all shown, the edit tool gives way to the stage's default tool, or
  // to kNullTool without a stage. The select tool is left alone, and another tool is selected
  // afresh after the selection mode is set to 1.
  if (!showAllLayouts_) {
    const int tool = GetCurrentToolId();
    if (tool == kEditLayoutTool) {
      CStage* stage = GetOrCreateStage();
      SelectTool(stage ? stage->GetDefaultToolId() : kNullTool, 1);
    } else if (tool != kSelectTool) {
      SetSelectionMode(1);
      ReselectTool();
    }
  }
  if (IsIsolated()) zoomToExtents();
  if (CDocument* document = GetDocument()) {
    document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(nullptr, 0, nullptr);
  }
  RefreshCanvasControlBar();
  TrackFeatureStart(this, "Show All Layout Parts", kShowAllLayouts);
}

void CCanvasView::OnDeleteLayoutPart() {
  int current = 0;
  (void)engine::engineCountLiveParts(GetWorkspace(), &current);
  if (current > 0) DeleteLayoutPart(current);
}

void CCanvasView::OnPartFrames() {
  engine::EngineView* view = GetPlotContext();
  if (view == nullptr) return;
  engine::engineSetViewShowsPartFrames(view, !engine::engineViewShowsPartFrames(view));
  if (CDocument* document = GetDocument()) document->UpdateAllViews(nullptr, 0, nullptr);
}

void CCanvasView::OnPartsList() {
  CMainFrame* frame = CQNView::GetMainFrame(this);
  CCanvasControlBar* bar = FindCanvasControlBar(this);
  if (frame == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
  frame->ShowCanvasControlBar(bar->IsVisible() ? FALSE : TRUE);
}

void CCanvasView::OnUpdatePartsList(CCmdUI* pCmdUI) {
  CCanvasControlBar* bar = FindCanvasControlBar(this);
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->IsVisible() ? 1 : 0);
}

void CCanvasView::OnUpdateConvertToManufacturing(CCmdUI* pCmdUI) {
  engine::EngineContext* workspace = GetWorkspace();
  const int current = engine::engineCurrentPartOrdinal(workspace);
  // A current part qualifies only with type 1 or 4 and no layer content: part 2 of type 5 disables
  // the command even when empty. With no current part, ordinal 0 asks about the canvas itself and
  // no type is considered.
  if (current > 0) {
    const int type = GetCanvasPartType(workspace, current);
    pCmdUI->Enable((type == 1 || type == 4) && !engine::enginePartHasLayerContent(workspace, current));
  } else {
    pCmdUI->Enable(!engine::enginePartHasLayerContent(workspace, 0));
  }
}

void CCanvasView::OnUpdateCurrentPartNotSpecial(CCmdUI* pCmdUI) {
  // With no current part the type comes back as 0, so the command stays enabled; only types 5 and
  // 7 disable it.
  const int type = GetCanvasPartType(GetWorkspace(), engine::engineCurrentPartOrdinal(GetWorkspace()));
  pCmdUI->Enable(type != 5 && type != 7);
}

void CCanvasView::OnUpdateGeometryInformation(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetCanvasPartType(GetWorkspace(), engine::engineCurrentPartOrdinal(GetWorkspace())) != 4);
}

void CCanvasView::OnUpdateIsolationMode(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(IsIsolated() ? 1 : 0);
}

void CCanvasView::OnUpdateShowAllLayouts(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(showAllLayouts_ ? 1 : 0);
}

void CCanvasView::OnUpdatePartFrames(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(engine::engineViewShowsPartFrames(GetPlotContext()) ? 1 : 0);
}

void CCanvasView::OnUpdateNever(CCmdUI* pCmdUI) {
  pCmdUI->Enable(FALSE);
  pCmdUI->SetCheck(0);
}

void CCanvasView::clearPress() {
  pressTime_ = 0;
  pressedPart_ = 0;
}

void CCanvasView::OnLButtonDown(UINT nFlags, CPoint point) {
  // Cleared first, so a press off the parts or with another tool leaves no earlier press behind
  // for OnMouseMove.
  clearPress();
  if (GetCurrentToolId() == kSelectTool) {
    const CCoord at = DeviceToDesign(CCoord(point.x, point.y));
    const int part = engine::enginePartOrdinalAtPoint(
        GetWorkspace(), engine::Point2D{static_cast<float>(at.x), static_cast<float>(at.y)}, nullptr, nullptr);
    if (part >= 1) {
      pressTime_ = pal::timeGetTime();
      pressedPart_ = part;
    }
  }
  CDesView::OnLButtonDown(nFlags, point);
}

void CCanvasView::OnLButtonUp(UINT nFlags, CPoint point) {
  clearPress();
  CDesView::OnLButtonUp(nFlags, point);
}

void CCanvasView::OnMouseMove(UINT nFlags, CPoint point) {
  // While a part is held with the select tool outside isolation, moves are kept from the base
  // class. After a press on part 2 at 1000 ms, a move at 1080 is swallowed, and one at 1120 still
  // over part 2 switches to the move tool. Leaving the part does not cancel the press: coming back
  // after the hold can still start the move.
  if (pressedPart_ > 0 && GetCurrentToolId() == kSelectTool && !IsIsolated()) {
    const CCoord at = DeviceToDesign(CCoord(point.x, point.y));
    const int part = engine::enginePartOrdinalAtPoint(
        GetWorkspace(), engine::Point2D{static_cast<float>(at.x), static_cast<float>(at.y)}, nullptr, nullptr);
    // A move off the pressed part, or before the hold is long enough, is
    // swallowed.
    if (part != pressedPart_ || !PressHeldLongEnough(pressTime_, pal::timeGetTime())) return;
    if (GetCurrentToolId() != kMovePartTool) {
      // Mouse capture is given up before the tool changes, so the move tool does not start under a
      // capture taken for the press. The move that triggers the switch is consumed as well.
      ReleaseCapture();
      SelectTool(kMovePartTool, 1);
    }
    return;
  }
  CDesView::OnMouseMove(nFlags, point);
}

}  // namespace views
