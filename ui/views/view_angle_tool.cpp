/*
 * Turns the 3D view's camera from mouse drags, arrow keys, sliders and quick views. Each input is
 * passed to the engine, which holds the true camera; showCamera then copies the angles back into
 * the tool and its sliders where the input was not a slider itself. A drag runs from button down,
 * which takes the mouse capture and starts a timer, through moves and timer ticks that both end in
 * dragTo, to button up, which releases the two. The final-picture flag is 0 during movement and 1
 * once the camera settles.
 */
#include "ui/views/view_angle_tool.h"

#include <string>

#include "engine/context/device_area.h"
#include "frontend/scene_pick_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/zoom_entries.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/three_d_view.h"

namespace views {
namespace {

// The arrow keys' one-degree steps.
constexpr int32_t kStepLeft = 1;
// The step values are codes that tell the engine which arrow was pressed, not amounts in degrees.
// The code 0, used by dragTo, means a turn by the pointer.
constexpr int32_t kStepRight = 2;
constexpr int32_t kStepDown = 3;
constexpr int32_t kStepUp = 4;

}  // namespace

// A running timer is stopped through the borrowed view, so the view must still exist when the tool
// is destroyed during a drag.
C3DViewAngTool::~C3DViewAngTool() {
  killTimer();
}

// Null when the tool has no view or its view is of another class; callers test for that.
C3DView* C3DViewAngTool::threeDView() const {
  return dynamic_cast<C3DView*>(viewBase_);
}

void C3DViewAngTool::setFinalPicture(int16_t value) {
  if (C3DView* view = threeDView()) view->SetFinalPictureFlag(value);
}

// Can be called at any time and repeatedly: an id of 0 means that no timer runs, and the id is
// cleared even when there is no view.
void C3DViewAngTool::killTimer() {
  if (timerId_ != 0 && viewBase_ != nullptr) viewBase_->KillTimer(timerId_);
  timerId_ = 0;
}

// The high bit of GetKeyState tells that the key is down; the low bit is only its toggle state, so
// a result of 1 counts as not held.
bool C3DViewAngTool::IsTiltMode() {
  return (GetKeyState(static_cast<int>(VK_CONTROL)) & 0x8000) != 0;
}

void C3DViewAngTool::End() {
  killTimer();
  CSliderTool::End();
  setFinalPicture(1);
}

// Returns 1 when the controls are ready or not needed and 0 when a window could not be created.
// Existing slider windows are kept, so a second call neither creates them again nor adds them
// twice.
int C3DViewAngTool::PrepareDrag() {
  if (angleSlider_.GetSafeHwnd() != nullptr) return 1;
  CWnd* bar = viewBase_ ? static_cast<CWnd*>(viewBase_->GetFrameObject()) : nullptr;
  // Without a tool bar (a view outside the main frame) the sliders keep
  // their values without windows.
  if (bar == nullptr) return 1;
  CPoint at(0, 0);
  if (!quickViews_.Create(at, this, bar) || !angleSlider_.Create(at, this, bar) ||
      !elevationSlider_.Create(at, this, bar) || !rollSlider_.Create(at, this, bar))
    return 0;
  // Only the three sliders are registered with the base tool; the quick-view button is created and
  // shown separately.
  AddSlider(&angleSlider_);
  AddSlider(&elevationSlider_);
  AddSlider(&rollSlider_);
  LayoutControls();
  return 1;
}

void C3DViewAngTool::ShowControls(int show) {
  quickViews_.Show(show != 0);
  angleSlider_.Show(show != 0);
  elevationSlider_.Show(show != 0);
  rollSlider_.Show(show != 0);
}

void C3DViewAngTool::UpdateStatusText() {
  if (viewBase_ == nullptr) return;
  (void)viewBase_->SetStatusText(
      viewBase_->IsToolInputBlocked() ? std::string() : LoadResourceString(kPrompt), 0);
}

// The engine is the source here: the members and sliders take over whatever angles it reports,
// including those a drag or key step has just produced.
void C3DViewAngTool::showCamera() {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* view = viewBase_->GetPlotContext();
  (void)engine::engineGetViewAngles(workspace, view, &angle_, &elevation_);
  roll_ = engine::engineGetViewRollAngle(workspace, view);
  angleSlider_.SetValue(angle_);
  elevationSlider_.SetValue(elevation_);
  rollSlider_.SetValue(roll_);
}

// Recording the focused slider along with the window focus keeps the base tool's idea of the
// current slider in step with the screen.
void C3DViewAngTool::focusAngleBox() {
  (void)angleSlider_.FocusValueBox();
  SetFocusedSlider(&angleSlider_);
}

void C3DViewAngTool::Refresh() {
  if (viewBase_ != nullptr) viewBase_->ClearPendingFlag();
  ShowControls(1);
  CDragTool::Refresh();
  // The camera is stored before the tool can change it, so the history holds the view as it was on
  // entry.
  if (C3DView* view = threeDView()) view->PushCameraToHistory();
  killTimer();
  if (viewBase_ != nullptr && !engine::engineDimensionPickReady(viewBase_->GetWorkspace()))
    viewBase_->ResetSelection(1);
  showCamera();
  focusAngleBox();
}

// A flag of 0 means resuming. The camera may have been turned by the tool that ran in between, so
// the sliders are read afresh.
void C3DViewAngTool::Suspend(int flag) {
  CSliderTool::Suspend(flag);
  if (flag != 0) return;
  showCamera();
  focusAngleBox();
}

// Goes by way of screen pixels when the event came from another view's window. A source origin at
// (300, 0) and an own origin at (100, 0) on the screen turn the point (10, 20) into (210, 20). The
// point is returned unchanged when the windows are the same or one is absent.
CPoint C3DViewAngTool::toOwnView(CCadView* view, CPoint point) const {
  CWnd* source = view ? view->GetView() : nullptr;
  CWnd* target = viewBase_ ? viewBase_->GetView() : nullptr;
  if (!source || !target || source == target) return point;
  POINT p{point.x, point.y};
  source->ClientToScreen(&p);
  target->ScreenToClient(&p);
  return CPoint(p.x, p.y);
}

// Besides answering, this releases the capture when the tool's view does not hold it. OnTimer then
// skips the turn.
bool C3DViewAngTool::keepsCapture() {
  CWnd* captured = CWnd::GetCapture();
  const HWND holder = captured ? captured->GetSafeHwnd() : nullptr;
  if (viewBase_ && holder != nullptr && holder == viewBase_->GetSafeHwnd()) return true;
  ReleaseCapture();
  return false;
}

// RDW_UPDATENOW paints before the call returns, so the picture keeps up with a drag instead of
// waiting for the message queue.
void C3DViewAngTool::redrawNow() {
  CWnd* window = viewBase_ ? viewBase_->GetView() : nullptr;
  if (window != nullptr && window->GetSafeHwnd() != nullptr)
    (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void C3DViewAngTool::notifyChanged() {
  auto* window = viewBase_ != nullptr ? dynamic_cast<CView*>(viewBase_->GetView()) : nullptr;
  auto* document = window != nullptr ? dynamic_cast<documents::CQNDoc*>(window->GetDocument()) : nullptr;
  if (document != nullptr) document->NotifyChanged(nullptr, 0);
}

// Acts only when the engine reports its switches and the third one is set; the other two are
// fetched because the call delivers all three.
void C3DViewAngTool::dropShadowWhenLightsFollow() {
  if (viewBase_ == nullptr) return;
  int16_t dragMode = 0, scrollOff = 0, lightSwitch = 0;
  if (engine::engineGetSceneViewSwitches(viewBase_->GetWorkspace(), &dragMode, &scrollOff, &lightSwitch) &&
      lightSwitch != 0)
    (void)engine::engineFreeSceneShadow(viewBase_->GetWorkspace());
}

// The capture keeps the moves coming when the pointer leaves the window. The engine gets the start
// point in the tool's own view, as it does for each later point.
void C3DViewAngTool::OnLButtonDown(CCadView* view, UINT, CPoint point) {
  if (viewBase_ == nullptr) return;
  viewBase_->SetCapture();
  const CPoint own = toOwnView(view, point);
  setFinalPicture(0);
  engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
  (void)engine::engineBegin3DViewDrag(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), own.x, own.y);
  // The point is kept unconverted together with its view, because dragTo converts it again; a
  // converted point would be shifted twice.
  lastPoint_ = point;
  lastView_ = view;
  timerId_ =
      viewBase_->SetTimer(static_cast<UINT_PTR>(k3DViewAngleToolId), kViewAngleTimerMilliseconds, nullptr);
}

// Needs a view, which both callers check. The flag is lowered before the redraw so that the redraw
// already uses the quick picture.
void C3DViewAngTool::dragTo(CCadView* view, CPoint point) {
  const CPoint own = toOwnView(view, point);
  const engine::DeviceArea* area = viewBase_->GetDrawState();
  (void)engine::engineRotateSceneView(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                      area != nullptr ? area->height : 0, IsTiltMode() ? 1 : 0, 0, own.x,
                                      own.y);
  setFinalPicture(0);
  engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
  redrawNow();
  showCamera();
  viewBase_->SetFocus();
}

void C3DViewAngTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  if (viewBase_ == nullptr) return;
  CWnd* captured = CWnd::GetCapture();
  // Without the capture no drag of this tool is running, so the move goes to the base class as an
  // ordinary one.
  if (captured == nullptr || captured->GetSafeHwnd() != viewBase_->GetSafeHwnd()) {
    if (captured != nullptr) ReleaseCapture();
    CDragTool::OnMouseMove(view, flags, point);
    return;
  }
  lastView_ = view;
  lastPoint_ = point;
  dragTo(view, point);
  notifyChanged();
}

// Repeats the turn for the last pointer position, which keeps the camera moving while the mouse is
// still. Ticks of other timers and ticks arriving after the drag has ended are ignored.
void C3DViewAngTool::OnTimer(UINT_PTR timerId) {
  if (viewBase_ == nullptr || timerId_ == 0 || timerId != timerId_) return;
  if (!keepsCapture()) return;
  dragTo(lastView_ != nullptr ? lastView_ : viewBase_, lastPoint_);
}

// Capture and timer are given up before the view is tested, so the drag ends even without a view.
// The flag returns to 1 before the redraw, which therefore draws the final picture.
void C3DViewAngTool::OnLButtonUp(CCadView*, UINT, CPoint) {
  ReleaseCapture();
  killTimer();
  if (viewBase_ == nullptr) return;
  setFinalPicture(1);
  dropShadowWhenLightsFollow();
  redrawNow();
  showCamera();
  viewBase_->SetFocus();
}

// Tab goes to the slider controls to move the focus. Keys other than the arrows do nothing, and
// Ctrl turns an arrow step into a tilt.
void C3DViewAngTool::OnKeyDown(CCadView*, UINT key, UINT repeat, UINT flags) {
  if (viewBase_ == nullptr) return;
  if (key == VK_TAB) {
    OnControlKeyDown(key, repeat, flags);
    return;
  }
  int32_t step = 0;
  switch (key) {
    case VK_LEFT:
      step = kStepLeft;
      break;
    case VK_RIGHT:
      step = kStepRight;
      break;
    case VK_DOWN:
      step = kStepDown;
      break;
    case VK_UP:
      step = kStepUp;
      break;
    default:
      return;
  }
  const engine::DeviceArea* area = viewBase_->GetDrawState();
  (void)engine::engineRotateSceneView(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                      area != nullptr ? area->height : 0, IsTiltMode() ? 1 : 0, step, 0, 0);
  setFinalPicture(1);
  if (C3DView* view = threeDView()) (void)view->DiscardViewCaches();
  redrawNow();
  showCamera();
  viewBase_->SetFocus();
}

// The engine takes view angle and elevation together, so a change of one is sent with the stored
// value of the other: with an elevation of 30, moving the angle slider to 45 sends (45, 30). Roll
// has a call of its own. The caller makes sure there is a view.
void C3DViewAngTool::sendSliderValue(CSlider* slider, float value) {
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* view = viewBase_->GetPlotContext();
  if (slider == &angleSlider_) {
    angle_ = value;
    (void)engine::engineTurnSceneView(workspace, view, angle_, elevation_);
  } else if (slider == &elevationSlider_) {
    elevation_ = value;
    (void)engine::engineTurnSceneView(workspace, view, angle_, elevation_);
  } else if (slider == &rollSlider_) {
    roll_ = value;
    engine::engineSetViewRollAngle(workspace, view, roll_);
  }
}

// Runs while the slider is still moving, hence the quick picture; OnSliderChanged does the
// settling work.
void C3DViewAngTool::OnSliderTracking(CSlider* slider, float value) {
  if (viewBase_ == nullptr) return;
  sendSliderValue(slider, value);
  setFinalPicture(0);
  engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
  redrawNow();
}

// Once the value has settled, the view's caches belong to the old camera and are dropped, and the
// document is told of the change.
void C3DViewAngTool::OnSliderChanged(CSlider* slider, float value) {
  if (viewBase_ == nullptr) return;
  setFinalPicture(1);
  sendSliderValue(slider, value);
  if (C3DView* view = threeDView()) (void)view->DiscardViewCaches();
  dropShadowWhenLightsFollow();
  notifyChanged();
}

// The angles are set first and read back at the end, so the sliders show what the engine made of
// them rather than what was asked for.
void C3DViewAngTool::ApplyQuickView(float azimuth, float elevation, float roll) {
  if (viewBase_ == nullptr) return;
  angle_ = azimuth;
  elevation_ = elevation;
  roll_ = roll;
  if (C3DView* view = threeDView()) view->RequestPaintWaitCursor();
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* view = viewBase_->GetPlotContext();
  (void)engine::engineTurnSceneView(workspace, view, azimuth, elevation);
  engine::engineSetViewRollAngle(workspace, view, roll);
  if (C3DView* owner = threeDView()) (void)owner->DiscardViewCaches();
  dropShadowWhenLightsFollow();
  notifyChanged();
  showCamera();
  viewBase_->SetFocus();
}

}  // namespace views
