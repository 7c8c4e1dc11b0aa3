// The input half of the common view: its mouse, key, cursor, focus and timer
// handlers hand the messages to the view's input router (view_input.h),
// which keeps the middle-button and wheel gestures and passes the rest to
// the current tool; the view answers the router's questions about itself
// here (ViewInputHost). The tool commands of the whole tool range and their
// update rule are here too.
#include "engine/context/view.h"
#include "frontend/display_entries.h"
#include "frontend/scene_entries.h"
#include "pal/clock.h"
#include "ui/app/cad_app.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/tool.h"
#include "ui/views/qn_view.h"
#include "ui/views/zoom_wnd.h"

namespace views {

// ---- what the router asks of the view ----

CCadView* CQNView::InputCadView() { return this; }
engine::DeviceArea* CQNView::InputArea() { return GetDrawState(); }
CCoord CQNView::PixelToDesign(const CCoord& pixel) { return DeviceToDesign(pixel); }
CTool* CQNView::InputTool(int ensure) { return GetCurrentTool(ensure); }
bool CQNView::InputActive() { return IsActive(); }
int CQNView::InputFiltered() { return FilterInput(); }
bool CQNView::InputPartsLayout() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace != nullptr && documents::IsPartsLayoutWorkspace(workspace);
}
int CQNView::InputToolId() { return GetCurrentToolId(); }
// The button actions the application read from its "Mouse Setting" group at
// start-up (0 while it has not read them); the built-in choices without an
// application object.
MouseSettings CQNView::InputMouseSettings() {
  const CQNApp* app = GetApplication();
  if (app == nullptr) return MouseSettings{};
  const std::array<int, 11>& options = app->MouseButtonOptions();
  MouseSettings settings;
  settings.upOption = options[0];
  settings.upCtrlOption = options[1];
  settings.upShiftOption = options[2];
  settings.moveOption = options[3];
  settings.move3DOption = options[4];
  settings.scrollOption = options[5];
  return settings;
}
float CQNView::InputViewValue(int id) { return GetViewValue(id); }
DWORD CQNView::InputTicks() { return pal::GetTickCount(); }
bool CQNView::HighGraphics() { return GetPlotContext()->displaySwitches.highGraphics != 0; }
void CQNView::SetHighGraphics(bool on) { (void)engine::engineSetHighGraphics(GetWorkspace(), GetPlotContext(), on); }

void CQNView::RedrawView(bool now) {
  if (m_hWnd == nullptr) return;
  CWnd::Invalidate(TRUE);
  if (now) CWnd::UpdateWindow();
}

void CQNView::UpdateNow() {
  if (m_hWnd != nullptr) CWnd::UpdateWindow();
}

void CQNView::ScrollContents(const CPoint& delta) {
  if (m_hWnd == nullptr || (delta.x == 0 && delta.y == 0)) return;
  if (scrollBars_) {
    CView::SetScrollPos(SB_HORZ, CView::GetScrollPos(SB_HORZ) - delta.x, TRUE);
    CView::SetScrollPos(SB_VERT, CView::GetScrollPos(SB_VERT) - delta.y, TRUE);
  }
  CView::ScrollWindow(delta.x, delta.y);
}

WheelTarget CQNView::WheelTargetAt(const CPoint& screen) {
  const POINT at{screen.x, screen.y};
  if (CZoomWnd* closeUp = CloseUpAtScreen(at))
    return closeUp->IsDynamic() != 0 ? WheelTarget::DynamicCloseUp : WheelTarget::OtherWindow;
  if (m_hWnd == nullptr) return WheelTarget::None;
  CRect window;
  CWnd::GetWindowRect(&window);
  return window.PtInRect(at) ? WheelTarget::View : WheelTarget::OtherWindow;
}

void CQNView::StartHoverTimer() {
  if (hoverTimer_ != 0) CWnd::KillTimer(kHoverTimerId);
  hoverTimer_ = CWnd::SetTimer(kHoverTimerId, kHoverTimerMilliseconds, nullptr);
}

void CQNView::StopHoverTimer() {
  // The id field keeps its value; the timer itself is gone.
  CWnd::KillTimer(kHoverTimerId);
  hoverRunning_ = false;
}

bool CQNView::HoverTimerRunning() { return hoverTimer_ != 0 && hoverRunning_; }
void CQNView::TakeCapture() { CWnd::SetCapture(); }

void CQNView::DropCapture() {
  if (CWnd::GetCapture() == this) pal::ReleaseCapture();
}

bool CQNView::HoldsCapture() { return CWnd::GetCapture() == this; }
bool CQNView::MovesForwarded() { return forwardedMove_ != 0; }
void CQNView::FocusView() { CWnd::SetFocus(); }

// A still middle click is logged once its action has run.
void CQNView::RunStillClick(int action, const CPoint& point) {
  RunStillClickAction(nullptr, point, action, 1.0f, 1);
  LogMouseClick(2, point, middleUpFlags_, 0);
}

// The scroll bars follow the zoom; the close-ups keep their picture (they are
// not repainted for a notch).
void CQNView::AfterWheelNotch() {
  updateScrollBars();
  ClearItems(2);
}

// ---- the message handlers ----

// While the click log records, a press is logged after the tool has had
// it, a release before the tool sees it (with the pane's values first).
void CQNView::OnLButtonDown(UINT nFlags, CPoint point) {
  input_.LButtonDown(nFlags, point);
  LogMouseClick(1, point, nFlags, 1);
}

void CQNView::OnLButtonUp(UINT nFlags, CPoint point) {
  LogPrompts();
  LogMouseClick(1, point, nFlags, 0);
  input_.LButtonUp(nFlags, point);
}

void CQNView::OnLButtonDblClk(UINT nFlags, CPoint point) { input_.LButtonDblClk(nFlags, point); }
void CQNView::OnMouseMove(UINT nFlags, CPoint point) { input_.MouseMove(nFlags, point); }
void CQNView::OnMButtonDown(UINT, CPoint point) { input_.MButtonDown(point); }
void CQNView::OnMButtonUp(UINT nFlags, CPoint point) {
  middleUpFlags_ = nFlags;
  input_.MButtonUp(nFlags, point);
}

BOOL CQNView::OnMouseWheel(UINT, short zDelta, CPoint pt) {
  POINT client{pt.x, pt.y};
  ScreenToClient(&client);
  input_.Wheel(zDelta, CPoint(client.x, client.y), pt);
  return TRUE;
}

void CQNView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!input_.KeyDown(nChar, nRepCnt, nFlags)) return;
  CView::OnKeyDown(nChar, nRepCnt, nFlags);
  if (CTool* tool = GetCurrentTool(1)) tool->OnKeyDown(this, nChar, nRepCnt, nFlags);
}

void CQNView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (input_.TakesCharacters()) CView::OnChar(nChar, nRepCnt, nFlags);
}

BOOL CQNView::OnSetCursor(CWnd*, UINT nHitTest, UINT message) {
  if (!IsActive()) return FALSE;
  if (FilterInput() == 0) {
    CTool* tool = GetCurrentTool(1);
    return tool != nullptr && tool->OnSetCursor(this, nHitTest, message) != 0 ? TRUE : FALSE;
  }
  if (nHitTest != pal::HTCLIENT) return FALSE;
  // The current layer refuses input: the tool's feedback goes and the
  // input-refused cursor shows.
  if (CTool* tool = GetCurrentTool(0)) tool->EraseFeedback();
  (void)ShowAppCursor(kRefusedCursorId);
  return TRUE;
}

void CQNView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  if (CTool* tool = GetCurrentTool(0)) tool->OnSetFocus(pOldWnd);
}

void CQNView::OnTimer(UINT_PTR nIDEvent) {
  CView::OnTimer(nIDEvent);
  input_.Timer(nIDEvent);
}

// ---- tool commands ----

void CQNView::OnToolCommand(UINT id) { SelectTool(static_cast<int>(id), 1); }

namespace {

ToolUpdateState toolUpdateStateOf(CQNView& view) {
  ToolUpdateState state;
  const CSelectionRecord* selection = view.GetSelection();
  state.singleDesignSelected =
      selection && !selection->IsEmpty() && selection->listKind == 1 && selection->single906Section != 0;
  engine::EngineContext* workspace = view.GetWorkspace();
  if (view.Is3DView() && workspace != nullptr) {
    state.is3D = true;
    // The fold commands wait while the scene's model is still to be built.
    state.foldModelPending = engine::engineFoldStateReady(workspace) == 0;
    state.foldableDesigns = engine::engineCountFoldableDesigns(workspace);
    state.foldQuery = engine::engineFoldSelectionKind(workspace, &state.foldKind, &state.foldFirstCount,
                                                      &state.foldSecondCount, nullptr, nullptr);
    state.animationFrames = engine::engineGetAnimationFrameCount(workspace);
    view.CameraHistoryState(&state.viewStackCount, &state.cameraInStack);
  }
  return state;
}

}  // namespace

bool CQNView::IsToolCommandEnabled(int id) { return ToolCommandEnabled(id, toolUpdateStateOf(*this)); }

void CQNView::OnUpdateToolCommand(CCmdUI* pCmdUI) {
  if (updatesSuppressed_ != 0) return;
  const int id = static_cast<int>(pCmdUI->m_nID);
  pCmdUI->SetCheck(id == GetCurrentToolId() ? 1 : 0);
  const ToolUpdateState state = toolUpdateStateOf(*this);
  // A playback tool without frames gives way to the stage's default tool.
  if (id == 25801 && state.animationFrames <= 0 && GetCurrentToolId() == 25801)
    SelectTool(GetStage() != nullptr ? GetStage()->GetDefaultToolId() : kNullToolId, 1);
  pCmdUI->Enable(ToolCommandEnabled(id, state) ? TRUE : FALSE);
}

}  // namespace views
