/*
 * Builds the 3D view's tools from command ids and carries out the ones that only move its camera.
 * A drag starts in beginDrag, which takes the mouse capture; each move then checks that capture,
 * passes the pointer to the engine, clears the final-picture flag and repaints at once. The
 * release gives the capture back, and the sharp picture is drawn from there in edge display mode.
 * The one-shot tools call prepare first, then change the camera or step through its history. Both
 * families work on viewBase_ and test it for null before they use it.
 */
#include "ui/views/three_d_tools.h"

#include <new>

#include "engine/context/device_area.h"
#include "frontend/scene_view_entries.h"
#include "frontend/zoom_entries.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/dimension_tools.h"
#include "ui/tools/pan_zoom_tools.h"
#include "ui/views/animation_playback.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/bend_panel_tool.h"
#include "ui/views/flap_priority_tool.h"
#include "ui/views/fold_angle_tools.h"
#include "ui/views/panel_mate_tool.h"
#include "ui/views/light_tool.h"
#include "ui/views/move_designs_tool.h"
#include "ui/views/camera_depth_tool.h"
#include "ui/views/dimension_3d_tool.h"
#include "ui/views/erect_mate_tools.h"
#include "ui/views/fold_meet_tools.h"
#include "ui/views/mate_area_tools.h"
#include "ui/views/snap_tab_slot_tool.h"
#include "ui/views/three_d_view.h"
#include "ui/views/view_angle_tool.h"

namespace views {
namespace {

constexpr UINT kZoomPrompt = 24799;
constexpr UINT kRollPrompt = 24800;
constexpr UINT kZoomCursor = 7267;
constexpr UINT kClientHitTest = 1;
// The one-degree steps of the arrow keys: left and right.
constexpr int32_t kStepLeft = 1;
constexpr int32_t kStepRight = 2;

// The nothrow form gives null when memory runs out, so a caller sees the same answer as for an id
// without a tool.
template <typename Tool, typename... Args>
CTool* make(Args... args) {
  return new (std::nothrow) Tool(args...);
}

// RDW_UPDATENOW paints before the call returns, so the picture keeps pace with a drag instead of
// waiting for the queue to empty. A view whose window has no handle yet is left alone.
bool redrawWindowNow(CCadView* view) {
  CWnd* window = view ? view->GetView() : nullptr;
  if (!window || window->GetSafeHwnd() == nullptr) return false;
  (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return true;
}

}  // namespace

// ---- the manager ----

CTool* C3DToolMgr::CreateTool(int commandId) {
  switch (commandId) {
    case 25521: return make<CZoomRect>();
    case 25569: return make<CNullTool>();
    case k3DSelectToolId: return make<C3DSelectTool>();
    case 25584: return make<CMakeZoomWindow>();
    case 25613: return make<CAdjustDimAlignTool>();
    case 25614: return make<CChangeDimTextPosTool>();
    case 25670: return make<CRestartCurTool>();
    case k3DZoomInOutToolId: return make<C3DZoomInOutTool>();
    case k3DRollViewToolId: return make<C3DRollViewTool>();
    case k3DLevelViewToolId: return make<C3DLevelViewTool>();
    case k3DOrthogonalViewToolId: return make<C3DOrthogonalViewTool>();
    case k3DRotateRightToolId: return make<C3DRotateRightTool>();
    case k3DRotateDownToolId: return make<C3DRotateDownTool>();
    case 25865: return make<CZoomCenterPoint>();
    case 25866: return make<CPanZoomTool>();
    case k3DViewBackToolId: return make<C3DViewBackTool>();
    case k3DViewNextToolId: return make<C3DViewNextTool>();
    case k3DFoldAngleToolId: return make<C3DFoldAngTool>();
    case k3DFoldAllAnglesToolId: return make<C3DFoldAllAngTool>();
    case k3DBendPanelToolId: return make<C3DBendPanelTool>();
    case k3DPerspectiveToolId: return make<C3DPerspecTool>();
    case k3DLightToolId: return make<C3DLightTool>();
    case k3DMoveDesignsToolId: return make<C3DMoveDesignsTool>(k3DMoveDesignsToolId);
    // One class serves both move commands, and the id given to the constructor is all that tells
    // the two apart here.
    case k3DMoveDesignsXyzToolId: return make<C3DMoveDesignsTool>(k3DMoveDesignsXyzToolId);
    case k3DFlapPriorityToolId: return make<CFlapPriorityTool>();
    case k3DViewAngleToolId: return make<C3DViewAngTool>();
    case k3DPlaybackAnimationToolId: return make<CPlaybackAnimationTool>();
    case k3DErect4PanelToolId: return make<C3DErect4PanelTool>();
    case k3DErectAutobtmToolId: return make<C3DErectAutobtmTool>();
    case k3DErectGussetLongToolId: return make<C3DErectGussetLongTool>();
    case k3DKnockDownAutobtmToolId: return make<C3DKnockDownAutobtmTool>();
    case k3DMateAutobtmToolId: return make<C3DMateAutobtmTool>();
    case k3DChange1FoldToolId: return make<C3DChange1FoldTool>();
    case k3DChange2FoldToolId: return make<C3DChange2FoldTool>();
    case k3DDimensionToolId: return make<C3DDimensionTool>();
    case k3DDimSelectToolId: return make<C3DDimSelectTool>();
    case k3DPanelMateToolId: return make<C3DPanelMateTool>();
    case k3DMateAllToolId: return make<C3DMateAllTool>();
    case k3DSnapTabSlotToolId: return make<C3DSnapTabSlot>();
    case k3DGlueFacesToolId: return make<C3DGlueFacesTool>();
    case k3DUnglueFacesToolId: return make<C3DUnglueFacesTool>();
    case k3DDeleteMateToolId: return make<C3DDeleteMateTool>();
    default: return nullptr;
  }
}

// ---- the view drags ----

C3DViewTool::~C3DViewTool() { setFinalPicture(1); }

C3DView* C3DViewTool::threeDView() const { return dynamic_cast<C3DView*>(viewBase_); }

// Does nothing when the tool has no view or its view is not a C3DView, which also lets the
// destructor call it without a test.
void C3DViewTool::setFinalPicture(int16_t value) {
  if (C3DView* view = threeDView()) view->SetFinalPictureFlag(value);
}

// The height scales the drag in the engine calls; it is 0 while the view has no draw state.
int32_t C3DViewTool::viewHeight() const {
  const engine::DeviceArea* area = viewBase_ ? viewBase_->GetDrawState() : nullptr;
  return area ? area->height : 0;
}

// Goes through screen coordinates, since the two windows share no other origin. With the source's
// client area at screen (100, 50) and the target's at (300, 50), the point (250, 40) becomes
// screen (350, 90) and then (50, 40). The point comes back unchanged when both are the same window
// or one is missing.
CPoint C3DViewTool::toOwnView(CCadView* view, CPoint point) const {
  CWnd* source = view ? view->GetView() : nullptr;
  CWnd* target = viewBase_ ? viewBase_->GetView() : nullptr;
  if (!source || !target || source == target) return point;
  POINT p{point.x, point.y};
  source->ClientToScreen(&p);
  target->ScreenToClient(&p);
  return CPoint(p.x, p.y);
}

// Moves arrive without a pressed button too, and the capture taken in beginDrag is what marks a
// drag as running. The null test on the holder keeps "no capture" from matching a view without a
// window handle.
bool C3DViewTool::keepsCapture() {
  CWnd* captured = CWnd::GetCapture();
  const HWND holder = captured ? captured->GetSafeHwnd() : nullptr;
  if (viewBase_ && holder != nullptr && holder == viewBase_->GetSafeHwnd()) return true;
  ReleaseCapture();
  return false;
}

void C3DViewTool::redrawNow() { (void)redrawWindowNow(viewBase_); }

// The caches must go before the redraw, or the paint could show a picture made during the drag.
void C3DViewTool::showFinalPicture() {
  if (C3DView* view = threeDView()) (void)view->DiscardViewCaches();
  redrawNow();
}

// The capture keeps the moves coming when the pointer leaves the window, and without it
// keepsCapture would refuse each of them. The engine gets the start point in the tool's own view,
// whichever view was pressed.
void C3DViewTool::beginDrag(CCadView* view, CPoint point) {
  if (!viewBase_) return;
  viewBase_->SetCapture();
  const CPoint own = toOwnView(view, point);
  (void)engine::engineBegin3DViewDrag(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), own.x, own.y);
}

void C3DViewTool::OnLButtonDown(CCadView* view, UINT, CPoint point) { beginDrag(view, point); }

// The capture is released before the null test, so it is given up even without a view. Outside
// edge display mode nothing more happens here.
void C3DViewTool::OnLButtonUp(CCadView*, UINT, CPoint) {
  ReleaseCapture();
  if (!viewBase_ || !engine::engineIsEdgeDisplayMode(viewBase_->GetWorkspace())) return;
  setFinalPicture(1);
  showFinalPicture();
}

// ---- zoom in and out ----

void C3DZoomInOutTool::UpdateStatusText() {
  if (viewBase_) viewBase_->SetStatusText(LoadResourceString(kZoomPrompt), 0);
}

// Only the vertical position counts; sideways movement has no effect on the zoom.
void C3DZoomInOutTool::OnMouseMove(CCadView*, UINT, CPoint point) {
  if (!viewBase_) return;
  const int zoomOption = static_cast<int>(viewBase_->GetViewValue(kZoomOptionValue));
  if (!keepsCapture()) return;
  (void)engine::engine3DViewDragZoom(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), viewHeight(),
                                     zoomOption, point.y);
  // Flag and outline are dealt with before redrawNow because the paint happens inside that call.
  setFinalPicture(0);
  engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
  redrawNow();
}

// The two steps are reciprocals: Up multiplies by 1.1 and Down by 0.9090909, so one of each comes
// back to about 1.0. A key press is a finished change, so the final picture is drawn straight
// away.
void C3DZoomInOutTool::OnKeyDown(CCadView*, UINT key, UINT, UINT) {
  if (!viewBase_ || (key != VK_UP && key != VK_DOWN)) return;
  (void)engine::engineZoomSceneView(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), viewBase_->GetDrawState(),
                                    key == VK_UP ? kZoomInStep : kZoomOutStep);
  setFinalPicture(1);
  showFinalPicture();
}

// Answers 1 only over the client area of the tool's own view; 0 says that the cursor was not set
// here.
int C3DZoomInOutTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (hitTest != kClientHitTest || !view || view != viewBase_) return 0;
  (void)ShowAppCursor(kZoomCursor);
  return 1;
}

void C3DZoomInOutTool::Refresh() {
  CDragTool::Refresh();
  // The camera is stored before a drag can change it, so the history holds the view from before
  // the zoom.
  if (C3DView* view = threeDView()) view->PushCameraToHistory();
  if (viewBase_) (void)engine::engineBegin3DViewDrag(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), -1, -1);
}

// ---- roll ----

bool C3DRollViewTool::IsRollMode() { return GetKeyState(static_cast<int>(VK_CONTROL)) >= 0; }

void C3DRollViewTool::UpdateStatusText() {
  if (viewBase_) viewBase_->SetStatusText(LoadResourceString(kRollPrompt), 0);
}

void C3DRollViewTool::OnLButtonDown(CCadView* view, UINT, CPoint point) {
  if (!viewBase_) return;
  beginDrag(view, point);
  // The point is kept unconverted together with its view, because dragTo converts it again on each
  // timer tick.
  lastPoint_ = point;
  lastView_ = view;
  setFinalPicture(0);
  engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
  // The timer repeats the last point every 20 ms, even while the mouse sends no moves. A failed
  // SetTimer returns 0, a value OnTimer rejects.
  timerId_ = viewBase_->SetTimer(static_cast<UINT_PTR>(k3DRollViewToolId), kRollTimerMilliseconds, nullptr);
}

// Shared by moves and ticks. Ctrl is read on each call, so pressing it in the middle of a drag
// switches from roll to turn at once. The step argument is 0 here, as the point drives the
// rotation; the arrow keys do the reverse, with a step and the point (0, 0).
void C3DRollViewTool::dragTo(CCadView* view, CPoint point) {
  const CPoint own = toOwnView(view, point);
  (void)engine::engineRotateSceneView(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), viewHeight(),
                                      IsRollMode() ? 1 : 0, 0, own.x, own.y);
  setFinalPicture(0);
  engine::engineFreeSceneDragOutline(viewBase_->GetWorkspace());
  redrawNow();
}

void C3DRollViewTool::OnMouseMove(CCadView* view, UINT, CPoint point) {
  if (!viewBase_ || !keepsCapture()) return;
  lastPoint_ = point;
  lastView_ = view;
  dragTo(view, point);
}

// Ticks of other timers are ignored, and a tick after the capture is lost must not move the
// camera.
void C3DRollViewTool::OnTimer(UINT_PTR timerId) {
  if (!viewBase_ || timerId_ == 0 || timerId != timerId_) return;
  if (!keepsCapture()) return;
  dragTo(lastView_, lastPoint_);
}

// The timer is stopped first so no further tick clears the flag again. Unlike the base class, this
// sets the flag in every display mode and limits only the redraw to edge display mode.
void C3DRollViewTool::OnLButtonUp(CCadView*, UINT, CPoint) {
  ReleaseCapture();
  if (!viewBase_) return;
  viewBase_->KillTimer(timerId_);
  setFinalPicture(1);
  if (engine::engineIsEdgeDisplayMode(viewBase_->GetWorkspace())) showFinalPicture();
}

// Left passes step 1 and Right step 2; with Ctrl down the same keys turn the view instead of
// rolling it.
void C3DRollViewTool::OnKeyDown(CCadView*, UINT key, UINT, UINT) {
  if (!viewBase_ || (key != VK_LEFT && key != VK_RIGHT)) return;
  (void)engine::engineRotateSceneView(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), viewHeight(),
                                      IsRollMode() ? 1 : 0, key == VK_LEFT ? kStepLeft : kStepRight, 0, 0);
  setFinalPicture(1);
  showFinalPicture();
}

// ---- the one-shot view tools ----

C3DView* C3DOneShotViewTool::threeDView() const { return dynamic_cast<C3DView*>(viewBase_); }

// Must run before the camera changes, since with keepCamera it stores the present one. It returns
// nothing, so callers test viewBase_ again themselves.
void C3DOneShotViewTool::prepare(bool keepCamera) {
  if (!viewBase_) return;
  viewBase_->ClearPendingFlag();
  if (keepCamera)
    if (C3DView* view = threeDView()) view->PushCameraToHistory();
}

void C3DOneShotViewTool::updateAllViews() {
  if (viewBase_) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
}

// Sets the roll angle to zero outright and, passing false, adds no history entry.
void C3DLevelViewTool::Execute() {
  prepare(false);
  if (!viewBase_) return;
  engine::engineSetViewRollAngle(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), 0.0f);
  updateAllViews();
}

void C3DOrthogonalViewTool::Execute() {
  prepare(true);
  if (!viewBase_) return;
  // Without a draw state the engine is given a size of 0 by 0.
  const engine::DeviceArea* area = viewBase_->GetDrawState();
  (void)engine::engineSnap3DViewToAxes(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), area ? area->width : 0,
                                       area ? area->height : 0);
  updateAllViews();
}

void C3DRotateDownTool::Execute() {
  prepare(true);
  if (!viewBase_) return;
  (void)engine::engineRotateSceneDown(viewBase_->GetWorkspace(), viewBase_->GetPlotContext());
  updateAllViews();
}

void C3DRotateRightTool::Execute() {
  prepare(true);
  if (!viewBase_) return;
  (void)engine::engineRotateSceneRight(viewBase_->GetWorkspace(), viewBase_->GetPlotContext());
  updateAllViews();
}

// Passes false because it travels along the history. The present camera has to be in there before
// the step back, so that the next-view tool can return to it.
void C3DViewBackTool::Execute() {
  prepare(false);
  if (C3DView* view = threeDView()) {
    view->EnsureCameraInHistory();
    view->HistoryBack();
  }
}

// Mirrors the previous-view tool, with the same order of calls.
void C3DViewNextTool::Execute() {
  prepare(false);
  if (C3DView* view = threeDView()) {
    view->EnsureCameraInHistory();
    view->HistoryForward();
  }
}

}  // namespace views
