// The navigation tools: pan/zoom, zoom rectangle, centre-point zoom and the
// close-up maker. The 3D branches go through the camera entries of the
// front end, which change nothing while a design has no 3D scene.
#include "ui/tools/pan_zoom_tools.h"

#include <algorithm>
#include <cmath>

#include "engine/context/view.h"
#include "frontend/extend_entries.h"
#include "frontend/view_entries.h"
#include "frontend/zoom_entries.h"
#include "pal/qt_wnd/cursor_pos.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"

namespace {

// Hit-test code of a window's client area.
constexpr UINT kClientArea = 1;
// View values read here.
constexpr int kSnapToleranceValue = 22039;
// The factor that ApplyZoom passes on when a press and release count as a click.
constexpr int kClickZoomValue = 22882;
// Non-zero lets a zoom-in drag pull the pressed point towards the window centre; DragZoom reads it
// through OnMouseMove at each step.
constexpr int kZoomMovesCentreValue = 27884;
// Snap mode of the zoom rectangle: free coordinates.
constexpr int kCoordinateSnapMode = 0x101;
// Full window height of upward drag zooms in by e to this power.
constexpr float kDragZoomExponent = 4.0f;
// Key zoom and pan steps of a 3D view.
constexpr float kKeyZoomIn = 1.1f;
// The reciprocal of kKeyZoomIn (1 / 1.1), so one step in followed by one step out ends at the
// starting scale, apart from rounding.
constexpr float kKeyZoomOut = 0.9090909f;
constexpr int kKeyPanPixels = 8;

// Cursor resources.
constexpr int kGrabCursor = 1043;
constexpr int kOpenHandCursor = 1044;
constexpr int kMagnifierCursor = 7267;
constexpr int kZoomRectCursor = 196;
constexpr int kCentreZoomCursor = 1045;

// Prompts.
constexpr UINT kPanPrompt2D = 24654;
constexpr UINT kPanPrompt3D = 24801;
constexpr UINT kPanningPrompt = 24655;
constexpr UINT kZoomPrompt2D = 24861;
constexpr UINT kZoomPrompt3D = 24860;
constexpr UINT kFirstCornerPrompt = 21720;
constexpr UINT kSecondCornerPrompt = 21642;
constexpr UINT kCentrePrompt = 20064;
constexpr UINT kCornerPrompt = 20065;
constexpr UINT kCloseUpPrompt = 21528;
constexpr UINT kExtendPrompt = 21999;

// Snap modes of the extend tool: lines, arcs, construction items, curves,
// texts, dimensions, arrows, images, strokes, fills, points and groups; with
// Ctrl the same without groups.
constexpr int kExtendSnapMode = 0x2C8FE;
// Differs from kExtendSnapMode in one bit only, 0x2, which is the one for groups.
constexpr int kExtendSnapModeNoGroups = 0x2C8FC;

// Outline of the zoom rectangle.
constexpr COLORREF kRectangleColour = 0xFF80FF;

// Compares window handles and not CWnd pointers, because GetCapture can answer a temporary wrapper
// object for the same window.
bool HoldsCapture(CCadView* view) {
  CWnd* captured = CWnd::GetCapture();
  const HWND holder = captured ? captured->GetSafeHwnd() : nullptr;
  return view && holder == view->GetSafeHwnd();
}

// Redraws the view's window at once (invalidate, erase, update now).
void RedrawCompletely(CCadView* view) {
  // RDW_UPDATENOW makes the paint run before this call returns, so a tool's paint and feedback
  // handlers can be entered from inside it. Callers must have their state ready first. A view
  // without a window object takes the invalidate and update calls of the view itself.
  if (!view) return;
  if (CWnd* window = view->GetView()) {
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return;
  }
  view->InvalidateAll(1);
  view->UpdateWindow();
}

// Maps a client point of one view's window into another's.
CPoint MapBetweenViews(CCadView* from, CCadView* to, CPoint point) {
  // Goes through screen coordinates, the one system both windows share. The point comes back
  // unchanged when either view has no window or both use the same one.
  CWnd* source = from ? from->GetView() : nullptr;
  CWnd* target = to ? to->GetView() : nullptr;
  if (!source || !target || source == target) return point;
  POINT p{point.x, point.y};
  source->ClientToScreen(&p);
  target->ScreenToClient(&p);
  return CPoint(p.x, p.y);
}

CCoord PixelOf(CPoint point) { return CCoord(point.x, point.y); }

// A design point taken to the nearest window pixel.
POINT NearestPixel(CCadView* view, const CCoord& design) {
  POINT p{0, 0};
  view->DesignToDevice(design).ToPoint(p);
  return p;
}

// Does nothing without an application object; CExtendTool::Refresh has its own fallback mode for
// that case.
void SetPickMode(int mode) {
  if (CCadApp* app = GetCadApp()) app->SetPickTargets(mode);
}

}  // namespace

// ---- the pan/zoom control pane ----

IMPLEMENT_DYNAMIC(CPanZoomToolControls, CControlsWindow)

BEGIN_MESSAGE_MAP(CPanZoomToolControls, CControlsWindow)
  ON_COMMAND(CPanZoomToolControls::kPanButtonId, &CPanZoomToolControls::OnPanButton)
  ON_COMMAND(CPanZoomToolControls::kZoomButtonId, &CPanZoomToolControls::OnZoomButton)
END_MESSAGE_MAP()

CPanZoomToolControls::~CPanZoomToolControls() { Destroy(); }

// The answer 1 stands for success without a window: PrepareDrag treats only 0 as a failure, so the
// tool also starts in a view that has no frame.
int CPanZoomToolControls::CreatePane(void* frameObject, int xOffset) {
  // Without a frame there is no bar to put the pane in, and the buttons are
  // kept as state only.
  if (!frameObject) return 1;
  return CControlsWindow::CreatePane(static_cast<CWnd*>(frameObject), xOffset);
}

// Answers a button only once its window exists. The setters below store their flag first and then
// ask here, which lets them be called before the pane is created or after it is destroyed.
CButton* CPanZoomToolControls::Button(int id) {
  CButton* button = id == kPanButtonId ? &panButton_ : id == kZoomButtonId ? &zoomButton_ : nullptr;
  return button != nullptr && button->GetSafeHwnd() != nullptr ? button : nullptr;
}

// Answers the width the pane needs. With captions 30 and 40 pixels wide, the first button spans 5
// to 55, the second starts at 5 + 30 + 25 = 60 and ends at 120, and the answer is 124, which
// leaves a margin of 4.
int CPanZoomToolControls::CreateControls() {
  if (created_) return 0;
  // Two buttons side by side from (5, 5), each as wide as its caption + 20
  // and as high as its caption, with 25 pixels after the first caption.
  const std::string panCaption = LoadResourceString(18396);
  const std::string zoomCaption = LoadResourceString(18397);
  const SIZE pan = MeasureResultText(panCaption);
  const SIZE zoom = MeasureResultText(zoomCaption);
  const int secondLeft = 5 + pan.cx + 25;
  const int zoomWidth = zoom.cx;
  // Without a pane window the layout is only measured and marked as created.
  if (GetSafeHwnd() != nullptr) {
    // Only the first button gets WS_GROUP, so both belong to one radio group and Windows unchecks
    // one when the user checks the other.
    const DWORD style = WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON;
    if (!panButton_.Create(panCaption, style | WS_GROUP, CRect(5, 5, 5 + pan.cx + 20, 5 + pan.cy), this,
                           kPanButtonId) ||
        !zoomButton_.Create(zoomCaption, style, CRect(secondLeft, 5, secondLeft + zoom.cx + 20, 5 + zoom.cy), this,
                            kZoomButtonId))
      return 0;
    // The index and flags may have been set while there were no button windows, so the stored
    // values are applied to the new ones here.
    SetRadioIndex(radioIndex_);
    ShowControlButtons(buttonsShown_ ? 1 : 0);
    EnableControls(enabled_ ? 1 : 0);
  }
  created_ = true;
  return secondLeft + zoomWidth + 20 + 4;
}

void CPanZoomToolControls::EnableControls(int flag) {
  enabled_ = flag != 0;
  for (int id : {kPanButtonId, kZoomButtonId})
    if (CButton* button = Button(id)) button->EnableWindow(enabled_ ? TRUE : FALSE);
}

void CPanZoomToolControls::ShowControlButtons(int flag) {
  buttonsShown_ = flag != 0;
  for (int id : {kPanButtonId, kZoomButtonId})
    if (CButton* button = Button(id)) button->ShowWindow(buttonsShown_ ? SW_SHOW : SW_HIDE);
}

void CPanZoomToolControls::ShowPane(int flag) {
  paneShown_ = flag != 0;
  if (GetSafeHwnd() != nullptr) ShowWindow(paneShown_ ? SW_SHOW : SW_HIDE);
}

// Any index other than 1 becomes 0, so one of the two buttons is always the chosen one. Both
// checks are set explicitly because SetCheck on one radio button leaves the other alone; it also
// sends no click command, so this does not lead back into OnModeCommand.
void CPanZoomToolControls::SetRadioIndex(int index) {
  radioIndex_ = index == 1 ? 1 : 0;
  if (CButton* pan = Button(kPanButtonId)) pan->SetCheck(radioIndex_ == 0 ? BST_CHECKED : BST_UNCHECKED);
  if (CButton* zoom = Button(kZoomButtonId)) zoom->SetCheck(radioIndex_ == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Can be called repeatedly: a second call finds no window and only clears the flags again. The
// tool's destructor relies on this, since deleting the pane calls it once more. The radio index
// survives, so a pane created again shows the same choice.
void CPanZoomToolControls::Destroy() {
  created_ = false;
  enabled_ = false;
  buttonsShown_ = false;
  paneShown_ = false;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Copies the number only. Writing to the tool's mode does not change its state; that takes a call
// of ApplyMode afterwards.
void CPanZoomToolControls::ExchangeMode(bool toTool) {
  if (!tool_) return;
  if (toTool)
    tool_->mode = radioIndex_;
  else
    SetRadioIndex(tool_->mode);
}

void CPanZoomToolControls::OnModeCommand(int commandId) {
  if (commandId != kPanButtonId && commandId != kZoomButtonId) return;
  SetRadioIndex(commandId == kZoomButtonId ? 1 : 0);
  // Must come before ApplyMode, which first copies the tool's mode back into the buttons and would
  // otherwise undo the click.
  ExchangeMode(true);
  if (tool_) tool_->ApplyMode();
  // The click gave the button the keyboard focus; the view takes it back so that further keys go
  // to the view.
  if (view_) view_->SetFocus();
}

// ---- the pan/zoom tool ----

POINT CPanZoomTool::zoomPressPoint{0, 0};

// The tool owns the pane, and the pane keeps a plain pointer back to the tool. The destructor
// therefore deletes the pane while the tool still exists.
CPanZoomTool::CPanZoomTool() : controls(new CPanZoomToolControls()) { controls->SetTool(this); }

CPanZoomTool::~CPanZoomTool() {
  controls->EnableControls(0);
  controls->ShowPane(0);
  controls->Destroy();
  delete controls;
  controls = nullptr;
}

// AttachView comes first because PrepareDrag answers 0 while there is no base view. That 0 is
// handed to the caller, and the rest of the start is skipped.
int CPanZoomTool::Start(CCadView* view) {
  AttachView(view);
  const int prepared = PrepareDrag();
  if (!prepared) return prepared;
  SetView(view);
  // A release puts the detailed-drawing flag back from its press; one that
  // comes without a press (the button was down when the tool started) keeps
  // the view's flag as it is.
  savedDetailFlag = GetDetailFlag();
  return 1;
}

int CPanZoomTool::PrepareDrag() {
  if (!viewBase_) return 0;
  if (!controls->CreatePane(viewBase_->GetFrameObject(), 0)) return 0;
  controls->SetView(viewBase_);
  controls->EnableControls(1);
  controls->SetTool(this);
  return 1;
}

void CPanZoomTool::Refresh() {
  if (!viewBase_) return;
  viewBase_->ClearPendingFlag();
  if (viewBase_->Is3DView()) viewBase_->RecordCameraHistory();
  // Setting the state to itself is deliberate: from kPanZoomInitial it moves on to the ready state
  // of the current mode, and from a ready state it leaves the saved drawing mode alone.
  SetState(state);
  if (!controls->IsPaneVisible()) controls->ShowPane(1);
  UpdateStatusText();
  UpdateCursor();
}

void CPanZoomTool::Suspend(int flag) {
  CDragTool::Suspend(flag);
  controls->EnableControls(flag ? 0 : 1);
  controls->ShowControlButtons(flag ? 0 : 1);
  // On resuming, the state is entered again to bring back the prompt, and the view gets the focus.
  if (!flag) {
    SetState(state);
    if (viewBase_) viewBase_->SetFocus();
  }
}

void CPanZoomTool::ShowControls(int show) {
  controls->ShowControlButtons(show);
  controls->ShowPane(show);
}

// All state changes pass through here. kPanZoomInitial is never stored: it is replaced by the
// ready state that matches the mode, after the pane has been given that mode and enabled.
void CPanZoomTool::SetState(int newState) {
  if (newState == kPanZoomInitial) {
    controls->ExchangeMode(false);
    if (viewBase_) viewBase_->SetFocus();
    controls->EnableControls(1);
    controls->ShowControlButtons(1);
    newState = mode == 1 ? kZoomReady : kPanReady;
  }
  // A 3D view's motion drawing mode is saved on entering a ready state and
  // put back when its drag ends; a 2D view has none to keep.
  if ((newState == kPanReady || newState == kZoomReady) && viewBase_ && viewBase_->Is3DView()) {
    // Compares the old state with the drag that belongs to the new ready state. From kPanning to
    // kPanReady the saved mode is put back; from kPanReady to kZoomReady the current mode is
    // saved; entering the same ready state again does neither.
    const int drag = newState == kPanReady ? kPanning : kZooming;
    if (state == drag) {
      viewBase_->SetMotionDrawMode(savedDrawMode);
    } else if (state != newState) {
      savedDrawMode = viewBase_->GetMotionDrawMode();
    }
  }
  // Assigned only now because the comparisons above need the old state, while UpdateStatusText
  // below needs the new one.
  state = newState;
  UpdateStatusText();
}

// The tool's own mode is the source here: it goes to the radio buttons and is read back as 0 or 1.
// A mode of 5, for example, comes back as 0 and gives kPanReady.
void CPanZoomTool::ApplyMode() {
  controls->ExchangeMode(false);
  mode = controls->GetRadioIndex();
  EraseFeedback();
  SetState(mode == 1 ? kZoomReady : kPanReady);
  Refresh();
}

// Answers 1 while the base view still has the mouse capture. Otherwise OnMouseMove drops the move,
// so a drag does not go on after another window has taken the mouse.
int CPanZoomTool::CheckCapture() {
  if (HoldsCapture(viewBase_)) return 1;
  ReleaseCapture();
  return 0;
}

void CPanZoomTool::UpdateCursor() {
  cursorId_ = state == kPanning ? kGrabCursor : state == kPanReady ? kOpenHandCursor : kMagnifierCursor;
  (void)ShowAppCursor(static_cast<UINT>(cursorId_));
}

int CPanZoomTool::OnSetCursor(CCadView* view, UINT hitTest, UINT /*message*/) {
  if (hitTest != kClientArea || !view || view != viewBase_) return 0;
  UpdateCursor();
  return 1;
}

void CPanZoomTool::UpdateStatusText() {
  if (!viewBase_) return;
  const bool is3D = viewBase_->Is3DView();
  UINT id = 0;
  // A 3D view has its own prompts for the ready states only; during a drag both kinds of view show
  // the same text. The initial and finished states keep id 0.
  switch (state) {
    case kPanReady: id = is3D ? kPanPrompt3D : kPanPrompt2D; break;
    case kPanning: id = kPanningPrompt; break;
    case kZoomReady: id = is3D ? kZoomPrompt3D : kZoomPrompt2D; break;
    case kZooming: id = kZoomPrompt2D; break;
    default: break;
  }
  viewBase_->SetStatusText(LoadResourceString(id), 0);
}

void CPanZoomTool::SaveTransform(engine::DeviceArea* area) {
  if (!area) return;
  // The order of these six values must match the indexes in RestoreTransform and the initial
  // values of savedTransform.
  const float values[6] = {area->tx, area->ty, area->m11, area->m12, area->m21, area->m22};
  std::copy(values, values + 6, savedTransform);
}

void CPanZoomTool::RestoreTransform(engine::DeviceArea* area) const {
  if (!area) return;
  area->tx = savedTransform[0];
  area->ty = savedTransform[1];
  area->m11 = savedTransform[2];
  area->m12 = savedTransform[3];
  area->m21 = savedTransform[4];
  area->m22 = savedTransform[5];
}

uint8_t CPanZoomTool::GetDetailFlag() const {
  engine::EngineView* output = viewBase_ ? viewBase_->GetPlotContext() : nullptr;
  return output ? output->detailedDrawing : 0;
}

void CPanZoomTool::SetDetailFlag(uint8_t value) {
  if (engine::EngineView* output = viewBase_ ? viewBase_->GetPlotContext() : nullptr)
    output->detailedDrawing = value;
}

// A press counts only in a ready state. In each branch the press is recorded before the state
// changes to dragging, because the first drag step already relies on the anchor and the transform
// saved by the press.
void CPanZoomTool::OnLButtonDown(CCadView* view, UINT flags, CPoint point) {
  if (!viewBase_ || !view) return;
  viewBase_->SetCapture();
  if (state == kPanReady) {
    cursorId_ = kGrabCursor;
    (void)ShowAppCursor(kGrabCursor);
    CDragTool::OnMouseMove(view, flags, point);
    PressPan(view, point);
    SetState(kPanning);
  } else if (state == kZoomReady) {
    PressZoom(view, point);
    SetState(kZooming);
  }
}

// Records what PanStep needs. In 3D the engine keeps the start of the drag. In 2D the tool keeps
// the design point under the cursor, the transform and the pixel of the last step.
void CPanZoomTool::PressPan(CCadView* view, CPoint point) {
  const CPoint inTool = MapBetweenViews(view, viewBase_, point);
  if (viewBase_->Is3DView()) {
    (void)engine::engineBegin3DViewDrag(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), inTool.x, inTool.y);
    // The mode to return to was saved when the ready state was entered, so it can be overwritten
    // here; SetState puts it back at the end of the drag.
    viewBase_->SetMotionDrawMode(0);
    engine::discardSceneRenderCache(viewBase_->GetWorkspace());
    return;
  }
  // Saved before it is cleared, because OnLButtonUp restores it and uses it to decide whether a
  // full redraw is due.
  savedDetailFlag = GetDetailFlag();
  SetDetailFlag(0);
  const CPoint p = view->IsEmbedded() ? inTool : point;
  // Converted with the same transform that is saved just below. PanStep restores that transform
  // before it converts the cursor, so the two design points can be compared.
  anchor = viewBase_->DeviceToDesign(PixelOf(p));
  panView = viewBase_;
  SaveTransform(viewBase_->GetDrawState());
  lastPoint = PixelOf(p);
  currentPixel_ = lastPoint;
}

void CPanZoomTool::PressZoom(CCadView* view, CPoint point) {
  if (viewBase_->Is3DView()) {
    const CPoint inTool = MapBetweenViews(view, viewBase_, point);
    (void)engine::engineBegin3DViewDrag(view->GetWorkspace(), view->GetPlotContext(), inTool.x, inTool.y);
    return;
  }
  engine::DeviceArea* area = viewBase_->GetDrawState();
  anchor = viewBase_->DeviceToDesign(PixelOf(point));
  // The design point at the middle of the window. DragZoom blends it with the anchor to find the
  // point to zoom about.
  pressCentre = viewBase_->DeviceToDesign(CCoord(area->width * 0.5f, area->height * 0.5f));
  SaveTransform(area);
  zoomPressPoint = POINT{point.x, point.y};
  savedDetailFlag = GetDetailFlag();
  SetDetailFlag(0);
  // Pending paints are finished first; then the whole window is drawn with detailed drawing off,
  // so the drag starts from the same kind of picture as its later steps.
  viewBase_->UpdateWindow();
  RedrawCompletely(viewBase_);
}

void CPanZoomTool::OnMouseMove(CCadView* view, UINT /*flags*/, CPoint point) {
  if (!viewBase_ || !view) return;
  const int recentre = static_cast<int>(viewBase_->GetViewValue(kZoomMovesCentreValue));
  if (state == kPanning) {
    if (!CheckCapture()) return;
    currentPixel_ = PixelOf(point);
    deviceSnapPoint_ = currentPixel_;
    UpdateStatusText();
    PanStep();
  } else if (state == kZooming) {
    if (!CheckCapture()) return;
    if (viewBase_->Is3DView()) {
      engine::DeviceArea* area = viewBase_->GetDrawState();
      viewBase_->SetMotionDrawMode(0);
      // The scene is drawn at a new zoom at each step, so the cached rendering is dropped before
      // the camera moves.
      engine::discardSceneRenderCache(viewBase_->GetWorkspace());
      (void)engine::engine3DViewDragZoom(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), area->height,
                                         recentre, point.y);
      RedrawCompletely(viewBase_);
      return;
    }
    DragZoom(view, point, recentre);
  }
}

// Works from the total distance since the press, not from the last move. In a window 800 pixels
// high, 200 pixels upwards give a ratio of 0.25 and a factor of e, about 2.72; the same distance
// downwards gives about 0.37. The height is raised to at least 1 to avoid a division by zero.
void CPanZoomTool::DragZoom(CCadView* view, CPoint point, int recentre) {
  engine::DeviceArea* area = viewBase_->GetDrawState();
  const float ratio = static_cast<float>(zoomPressPoint.y - point.y) / static_cast<float>(std::max(area->height, 1));
  const float factor = std::exp(ratio * kDragZoomExponent);
  // Take a factor of 2 and an anchor 100 pixels from the centre. The weight 0.5 makes the midpoint
  // the new centre, so the anchor is 50 old pixels away, which is 100 at the new scale. Squared to
  // 0.25, it leaves 25 old pixels, or 50 new ones, so the anchor has moved halfway to the centre.
  float weight = 1.0f / factor;
  if (factor > 1.0f && recentre) weight *= weight;
  // With the plain weight the pressed design point keeps its pixel; with the
  // squared one it drifts towards the window centre while zooming in.
  const engine::Point2D fixed{anchor.x * (1.0f - weight) + pressCentre.x * weight,
                              anchor.y * (1.0f - weight) + pressCentre.y * weight};
  if (!(std::fabs(factor - 1.0f) > static_cast<float>(kZoomSkip))) return;
  // The factor counts from the press, so it must be applied to the transform of the press. Without
  // this line two moves that each give a factor of 2 would zoom by 4.
  RestoreTransform(area);
  (void)engine::engineZoomViewAboutPoint(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), area, factor,
                                         &fixed);
  RedrawCompletely(view);
}

void CPanZoomTool::OnViewPaint(CGWnd* window, CDC* dc) {
  painting_ = true;
  CDragTool::OnViewPaint(window, dc);
  painting_ = false;
}

void CPanZoomTool::DrawToolFeedback(CDC* /*dc*/) {
  if (state == kPanning && !painting_) PanStep();
}

// Moves the view so that the anchor lies under currentPixel_. OnMouseMove sets that pixel before
// it calls this; DrawToolFeedback calls it with the pixel last stored.
void CPanZoomTool::PanStep() {
  if (!viewBase_) return;
  if (viewBase_->Is3DView()) {
    CCadView* drawing = dragView_ ? dragView_ : viewBase_;
    (void)engine::engine3DViewPan(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                  drawing->GetDrawState()->height, static_cast<int>(currentPixel_.x),
                                  static_cast<int>(currentPixel_.y));
    RedrawCompletely(viewBase_);
    return;
  }
  CCadView* view = panView ? panView : viewBase_;
  engine::DeviceArea* area = view->GetDrawState();
  // Must come before the conversion of the cursor below: the anchor was taken with this transform,
  // and the current one already contains the earlier steps.
  RestoreTransform(area);
  // The anchor moves to the cursor: shift the translation by the design
  // distance between them, in plot units of the restored scale.
  const CCoord at = view->DeviceToDesign(currentPixel_);
  // The root of the determinant gives the scale whatever the rotation: m11 = m22 = 2 gives 2, and
  // so does a quarter turn with m12 = 2 and m21 = -2. The absolute value covers mirrored axes. At
  // scale 2, a cursor 3 design units from the anchor shifts the translation by 6.
  const float scale = std::sqrt(std::fabs(area->m11 * area->m22 - area->m12 * area->m21));
  area->tx += (at.x - anchor.x) * scale;
  area->ty += (at.y - anchor.y) * scale;
  // The transform is rebuilt from the press, but the picture on screen already holds the earlier
  // steps, so it is scrolled only by the difference. With a press at x = 100 and moves to 110 and
  // 125, the window scrolls by 10 and then 15, while the translation follows the full 25.
  const float dx = currentPixel_.x - lastPoint.x, dy = currentPixel_.y - lastPoint.y;
  lastPoint = currentPixel_;
  if (CWnd* window = view->GetView()) {
    window->SetScrollPos(SB_HORZ, window->GetScrollPos(SB_HORZ) - static_cast<int>(dx), TRUE);
    window->SetScrollPos(SB_VERT, window->GetScrollPos(SB_VERT) - static_cast<int>(dy), TRUE);
    // Moves the pixels already drawn and invalidates the uncovered strips, so only those need
    // painting.
    window->ScrollWindow(static_cast<int>(dx), static_cast<int>(dy));
  }
  // Detailed drawing is off just for the paint that UpdateWindow runs at once. Painting the strips
  // now means that the next scroll moves finished pixels.
  const uint8_t detail = GetDetailFlag();
  SetDetailFlag(0);
  view->UpdateWindow();
  SetDetailFlag(detail);
}

// Ends either drag. The flags are put back before the state changes, and a redraw follows only
// where the drag had been drawn in a reduced form.
void CPanZoomTool::OnLButtonUp(CCadView* /*view*/, UINT /*flags*/, CPoint /*point*/) {
  if (!viewBase_) return;
  if (savedDrawMode == 1 && viewBase_->Is3DView()) {
    viewBase_->SetMotionDrawMode(1);
    // The result decides about the redraw: when DiscardRenderCaches answers 0, the picture on
    // screen stays.
    if (viewBase_->DiscardRenderCaches()) RedrawCompletely(viewBase_);
  }
  SetDetailFlag(savedDetailFlag);
  // With the flag at 1 before the press, the drag was painted without detail, so the window is
  // drawn once more in full. With any other value the picture is left as it is.
  if (savedDetailFlag == 1) RedrawCompletely(viewBase_);
  if (state == kPanning)
    SetState(kPanReady);
  else if (state == kZooming)
    SetState(kZoomReady);
  ReleaseCapture();
}

void CPanZoomTool::OnKeyDown(CCadView* view, UINT key, UINT /*repeat*/, UINT /*flags*/) {
  if (!view) return;
  // A 3D view zooms and pans its camera by key, drawn in full each step:
  // the motion drawing mode is off for the step and put back after it.
  if (view->Is3DView() && state == kZoomReady && (key == VK_UP || key == VK_DOWN)) {
    view->SetMotionDrawMode(0);
    (void)engine::engineZoomViewByFactor(view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState(),
                                         key == VK_UP ? kKeyZoomIn : kKeyZoomOut);
    (void)view->DiscardRenderCaches();
    view->SetMotionDrawMode(savedDrawMode);
    RedrawCompletely(view);
  } else if (view->Is3DView() && state == kPanReady && key >= VK_LEFT && key <= VK_DOWN) {
    const int dx = key == VK_LEFT ? -kKeyPanPixels : key == VK_RIGHT ? kKeyPanPixels : 0;
    const int dy = key == VK_UP ? -kKeyPanPixels : key == VK_DOWN ? kKeyPanPixels : 0;
    // Each key press is a complete small drag. It starts at pixel (0, 0), so the position given to
    // the pan is the whole offset: the right arrow pans to (8, 0) and the up arrow to (0, -8).
    view->SetMotionDrawMode(0);
    (void)engine::engineBegin3DViewDrag(view->GetWorkspace(), view->GetPlotContext(), 0, 0);
    (void)engine::engine3DViewPan(view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState()->height, dx,
                                  dy);
    view->SetMotionDrawMode(savedDrawMode);
    (void)view->DiscardRenderCaches();
    RedrawCompletely(view);
  }
  if (key == VK_TAB) {
    // Tab switches between pan and zoom; ApplyMode then enters the ready state of the new mode.
    mode = mode == 1 ? 0 : 1;
    controls->ExchangeMode(false);
    ApplyMode();
  } else if (key == VK_ESCAPE) {
    // Only marks the tool as finished; IsFinished reports it from then on.
    Finish();
  }
}

// ---- the zoom rectangle and the centre-point zoom ----

CZoomRect::~CZoomRect() {
  state = 2;
  ReleaseCapture();
  if (viewBase_) viewBase_->SetStatusText(std::string(), 0);
}

void CZoomRect::End() {
  // In 3D the rectangle is part of the engine's scene, so it has to be switched off there and the
  // view drawn again. In 2D it is ordinary feedback that the base class erases.
  if (viewBase_ && viewBase_->Is3DView()) {
    if (!dragView_) dragView_ = viewBase_;
    hideZoomBox(dragView_);
    RedrawCompletely(dragView_);
  } else {
    EraseFeedback();
  }
  SetState(2);
  pressView = nullptr;
}

void CZoomRect::Refresh() {
  if (!viewBase_) return;
  viewBase_->ClearPendingFlag();
  if (viewBase_->Is3DView()) viewBase_->RecordCameraHistory();
  SetState(0);
  SetPickMode(kCoordinateSnapMode);
  UpdateStatusText();
}

void CZoomRect::hideZoomBox(CCadView* view) {
  (void)engine::engineSet3DZoomBox(view->GetWorkspace(), 0, 0, 0, 0, 0);
  // Makes the next DrawToolFeedback treat the box as moved even if its corners are the same as
  // before.
  boxShown_ = false;
}

void CZoomRect::ClearToolFlag() {
  if (viewBase_ && !viewBase_->Is3DView()) CTool::ClearToolFlag();
}

void CZoomRect::SetView(CCadView* view) {
  // A drag that passes from the pressed 3D view into another takes its first corner along. The
  // press pixel is mapped through the screen, and the corner is worked out again with the new
  // view's transform; the later corner and distance calculations then use one view's coordinates.
  if (view && view->Is3DView() && pressView && pressView != view) {
    if (!dragView_) dragView_ = viewBase_;
    hideZoomBox(view);
    RedrawCompletely(dragView_);
    const CPoint moved = MapBetweenViews(pressView, view, CPoint(pressPoint.x, pressPoint.y));
    pressPoint = POINT{moved.x, moved.y};
    firstCorner = view->DeviceToDesign(PixelOf(moved));
    pressView = view;
  }
  CDragTool::SetView(view);
}

// Entering either state 1 or state 2 releases the mouse capture, so a caller that wants to drag
// must set the capture after this call.
void CZoomRect::SetState(int newState) {
  state = newState;
  if (newState == 1) {
    EraseFeedback();
    ReleaseCapture();
    UpdateStatusText();
  } else if (newState == 2) {
    ReleaseCapture();
    if (viewBase_) viewBase_->SetStatusText(std::string(), 0);
  }
}

void CZoomRect::CheckCapture() {
  // A drag whose capture was lost is finished without zooming, unlike in the pan/zoom tool, where
  // the move is just ignored.
  if (state == 1 && !HoldsCapture(viewBase_)) SetState(2);
}

// The point is changed only when a different view is found under it; otherwise the caller goes on
// with its own view and point.
CCadView* CZoomRect::MapToCloseUp(CCadView* view, CPoint& point) {
  CGWnd* window = nullptr;
  POINT p{point.x, point.y};
  if (!view->IsScreenPointInView(&window, &p) || !window) return view;
  CCadView* closeUp = window->GetCadView();
  if (!closeUp || closeUp == view) return view;
  point = CPoint(p.x, p.y);
  return closeUp;
}

void CZoomRect::OnLButtonDown(CCadView* view, UINT flags, CPoint point) {
  if (!view || !viewBase_) return;
  // A press in any other state starts over with a new first corner.
  if (state != 0) SetState(0);
  CDragTool::OnMouseMove(view, flags, point);
  pressPoint = POINT{point.x, point.y};
  firstCorner = view->DeviceToDesign(PixelOf(point));
  pressView = view;
  SetState(1);
  // Has to follow SetState(1), which releases the capture. In the opposite order the next move
  // would find the capture gone and finish the tool.
  viewBase_->SetCapture();
}

void CZoomRect::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  if (!view) return;
  CheckCapture();
  // Tested after CheckCapture, which may just have ended the drag.
  if (state == 1) view = MapToCloseUp(view, point);
  CDragTool::OnMouseMove(view, flags, point);
}

void CZoomRect::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  if (!view) return;
  CheckCapture();
  // Covers a release without a press as well as a drag whose capture was lost; neither zooms.
  if (state != 1) return;
  view = MapToCloseUp(view, point);
  CDragTool::OnMouseMove(view, flags, point);
  ApplyZoom(point, view, flags);
  SetState(2);
}

void CZoomRect::DrawToolFeedback(CDC* dc) {
  if (state != 1) return;
  if (!dragView_) dragView_ = viewBase_;
  CCadView* drawing = dragView_;
  if (!drawing) return;
  POINT a = NearestPixel(drawing, firstCorner);
  const POINT b = NearestPixel(drawing, GetLastCursorPoint());
  // Mirrors the release corner through the first point: a centre of (100, 100) and a corner of
  // (130, 120) give (70, 80) as the opposite corner.
  if (FromCentre()) a = POINT{2 * a.x - b.x, 2 * a.y - b.y};
  engine::EngineContext* workspace = drawing->GetWorkspace();
  if (drawing->Is3DView() && engine::workspace3DMode(workspace) != 2) {
    // The redraw below paints at once, and that paint asks for the feedback again. Unchanged
    // corners stop the chain there.
    const bool moved = !boxShown_ || a.x != boxCorners_[0].x || a.y != boxCorners_[0].y ||
                       b.x != boxCorners_[1].x || b.y != boxCorners_[1].y;
    if (!moved) {
      subclassFeedback_ = 1;
    } else if (engine::engineSet3DZoomBox(workspace, 1, a.x, a.y, b.x, b.y)) {
      // The flag and the corners must be stored before RedrawCompletely. Otherwise the feedback
      // call from within that paint would see a moved box and start another redraw.
      boxShown_ = true;
      boxCorners_[0] = a;
      boxCorners_[1] = b;
      RedrawCompletely(drawing);
      subclassFeedback_ = 1;
    }
    return;
  }
  if (!dc) return;
  // The corners are whole pixels already: drawn as they are.
  const POINT outline[5] = {a, POINT{a.x, b.y}, b, POINT{b.x, a.y}, a};
  SelectFeedbackPen(dc, 0, kRectangleColour, 0);
  dc->Polyline(outline, 5);
  ReleaseFeedbackPen(dc);
}

// Expects the point in the pixels of the given view, which may be a close-up and not the view that
// was pressed. The 3D branch works in pixels through the engine; the 2D branch changes the device
// area directly.
void CZoomRect::ApplyZoom(CPoint point, CCadView* view, UINT /*flags*/) {
  if (!view || !viewBase_) return;
  const bool centre = FromCentre();
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  engine::DeviceArea* area = view->GetDrawState();
  if (viewBase_->GetView() && viewBase_->Is3DView()) {
    hideZoomBox(view);
    const POINT from = centre ? POINT{2 * pressPoint.x - point.x, 2 * pressPoint.y - point.y} : pressPoint;
    (void)engine::engineZoomViewToPixelRect(workspace, output, area, from.x, from.y, point.x, point.y);
    // In 3D only a release on the very pixel of the press is a click; no tolerance applies.
    if (point.x == pressPoint.x && point.y == pressPoint.y)
      (void)engine::engineZoomViewByFactor(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                           viewBase_->GetDrawState(), viewBase_->GetViewValue(kClickZoomValue));
    (void)viewBase_->DiscardRenderCaches();
    viewBase_->UpdateAllViews(nullptr, 0, nullptr);
    return;
  }
  const float tolerance = view->GetViewValue(kSnapToleranceValue);
  const int dx = point.x - pressPoint.x, dy = point.y - pressPoint.y;
  // Compares squares to avoid a root. With a tolerance of 5, an offset of (3, 3) gives 18 < 25 and
  // is a click, while (3, 4) gives exactly 25 and is a rectangle. Pixels of two different views
  // cannot be compared, so a release in another view always makes a rectangle.
  if (view == pressView && tolerance * tolerance > static_cast<float>(dx * dx + dy * dy)) {
    // A click: the first point goes to the window centre.
    const engine::Point2D first{firstCorner.x, firstCorner.y};
    (void)engine::engineZoomViewAboutPoint(workspace, output, area, view->GetViewValue(kClickZoomValue), &first);
  } else {
    // The corners meet in design coordinates, which stay valid when the press and the release were
    // in different views.
    const CCoord b = view->DeviceToDesign(PixelOf(point));
    const CCoord a = centre ? CCoord(2 * firstCorner.x - b.x, 2 * firstCorner.y - b.y) : firstCorner;
    // Sorting the corners lets the user drag in any direction.
    engine::fillViewWithBox(area, engine::BoundingBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                                                      std::max(a.y, b.y)});
  }
  // The new transform shows only once the window is painted again.
  view->InvalidateAll(1);
  viewBase_->RefreshCloseUps();
}

int CZoomRect::OnSetCursor(CCadView* view, UINT hitTest, UINT /*message*/) {
  if (hitTest != kClientArea || !view || view != viewBase_) return 0;
  cursorId_ = FromCentre() ? kCentreZoomCursor : kZoomRectCursor;
  (void)ShowAppCursor(static_cast<UINT>(cursorId_));
  return 1;
}

void CZoomRect::UpdateStatusText() {
  if (!viewBase_) return;
  const bool centre = FromCentre();
  UINT id = 0;
  // While tool input is blocked, and also once the tool is done, the id stays 0.
  if (!viewBase_->IsToolInputBlocked()) {
    if (state == 0) id = centre ? kCentrePrompt : kFirstCornerPrompt;
    if (state == 1) id = centre ? kCornerPrompt : kSecondCornerPrompt;
  }
  viewBase_->SetStatusText(LoadResourceString(id), 0);
}

// ---- the close-up maker ----

int CMakeZoomWindow::Start(CCadView* view) {
  AttachView(view);
  Refresh();
  return 1;
}

void CMakeZoomWindow::OnMouseMove(CCadView* /*view*/, UINT /*flags*/, CPoint /*point*/) {
  if (viewBase_) viewBase_->SetStatusText(LoadResourceString(kCloseUpPrompt), 0);
}

void CMakeZoomWindow::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  // A release without a view still finishes the tool.
  if (view == nullptr) {
    finished = 1;
    return;
  }
  // A release inside one of the view's close-ups ends that close-up's own
  // pan; elsewhere a close-up of the second mode (Ctrl) or the first opens
  // over the point. The tool finishes either way.
  if (CGWnd* closeUp = view->GetInputCloseUp()) {
    view->EndCloseUpPan(closeUp);
  } else {
    (void)view->MakeCloseUp(point, (flags & MK_CONTROL) ? 2 : 1, 1.0f, 1);
  }
  finished = 1;
}

// ---- the extend tool ----

int CExtendTool::Start(CCadView* view) {
  AttachView(view);
  Refresh();
  return 1;
}

// Tries a pick at the present cursor position, without waiting for a click. When an item is found
// there, it is extended and the tool finishes at once; otherwise the tool stays in state 0 and
// waits for a release.
void CExtendTool::Refresh() {
  if (!viewBase_) return;
  SetPickMode(kExtendSnapMode);
  POINT cursor{0, 0};
  RECT client{0, 0, 0, 0};
  viewBase_->GetClientRect(&client);
  if (GetCursorPos(&cursor)) {
    if (CWnd* window = viewBase_->GetView()) window->ScreenToClient(&cursor);
    // The right and bottom edges of a client rectangle lie just outside it, hence the strict
    // comparisons.
    const bool inside = cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top &&
                        cursor.y < client.bottom;
    if (inside) {
      const CCoord at = viewBase_->DeviceToDesign(CCoord(cursor.x, cursor.y));
      // The tolerance is set in pixels and converted to design length, so the catching distance
      // looks the same on screen at every zoom.
      const float tolerance = viewBase_->DeviceLengthToDesign(static_cast<float>(SnapSettingsTolerancePixels()));
      CCadApp* app = GetCadApp();
      // Normally reads back the targets set at the top of this method; the constant serves when
      // there is no application object.
      const int mode = app ? app->GetPickTargets() : kExtendSnapMode;
      ClearSnapResult();
      snapResult_ = engine::engineSnapPoint(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                            viewBase_->GetDrawState(), engine::Point2D{at.x, at.y}, tolerance, mode,
                                            GetSnapFlags(), TrackingOption(), 1);
      if (snapResult_.item && snapResult_.hasItem) {
        ExtendPickedItem();
        state = 1;
      }
    }
  }
  UpdateStatusText();
}

void CExtendTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  // The keys are stored before the base class handles the release, because AfterSnap reads
  // shiftDown_ to decide whether the tool stays active.
  shiftDown_ = (flags & kMouseShiftKey) ? 1 : 0;
  if (flags & kMouseControlKey) {
    controlDown_ = 1;
    SetPickMode(kExtendSnapModeNoGroups);
  } else {
    controlDown_ = 0;
    SetPickMode(kExtendSnapMode);
  }
  CDragTool::OnLButtonUp(view, flags, point);
}

void CExtendTool::AfterSnap() {
  if (state != 0) return;
  ExtendPickedItem();
  // Without Shift the tool finishes after this one attempt, whether or not an item was recorded.
  // With Shift the state stays 0, so the next release is handled in the same way.
  if (!shiftDown_) state = 1;
}

// Answers 0 only when there is no view; 1 does not mean that an item was recorded. The views are
// updated only after a successful record, using the same hint object that was handed to the
// engine.
int CExtendTool::ExtendPickedItem() {
  if (!viewBase_) return 0;
  CQNPlotHint hint(viewBase_);
  const bool recorded =
      snapResult_.item && engine::engineRecordPickedItem(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                                         hint.GetData(), snapResult_.item.get(),
                                                         snapResult_.sectionCursor);
  ResetSnapKind();
  if (recorded) viewBase_->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
  return 1;
}

void CExtendTool::UpdateStatusText() {
  if (!viewBase_) return;
  viewBase_->SetStatusText(viewBase_->IsToolInputBlocked() ? std::string() : LoadResourceString(kExtendPrompt), 0);
}
