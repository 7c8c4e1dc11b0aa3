// CSelectTool: selecting by click, rubber box and polygon, the analysis of
// what is selected, the prompt and the cursor, and the tool's life cycle.
#include "ui/tools/select_tool.h"

#include <cmath>
#include <cstdio>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/dimension_tool_entries.h"
#include "frontend/hint_entries.h"
#include "frontend/item_geometry_entries.h"
#include "frontend/selection_entries.h"
#include "frontend/zoom_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"

namespace {

// Status texts.
constexpr UINT kSelectAreasMessage = 22063;
constexpr UINT kPolygonPointPrompt = 22223;
constexpr UINT kEmptyPolygonMessage = 22224;
constexpr UINT kPlacementPrompt = 21640;
constexpr UINT kSelectPrompt = 23112;
constexpr UINT kResizeHint = 20601;
constexpr UINT kScaleHint = 20602;
constexpr UINT kDuplicatesMessage = 25277;

// Cursors.
constexpr UINT kSizeCursor = 32640;
constexpr UINT kPolygonCursor = 194;
constexpr UINT kPlaceCursor = 613;

// The view value that holds the snap tolerance in pixels.
constexpr int kSnapToleranceValue = 22039;
// The temporary items of a polygon being drawn: kind 14 in this colour.
constexpr int kPolygonItemsKind = 14;
constexpr int kPolygonItemsKey = 0x8000;
// Bit 1 of the view's tool flag asks for a redraw of the hint items.
constexpr int kToolFlagRedraw = 2;

constexpr int kClass906 = 906;

// Gates the option pane: Refresh, PrepareDrag and UpdateControlsShown touch the pane for these
// commands and leave it alone for the rest.
bool isSelectionCommand(int id) {
  return id == kSelectToolId || id == kSelectByExampleId || id == kSelectConLinesId ||
         id == kSelectLayoutsId || id == kSelectOutlinesId;
}

engine::Point2D toPoint(const CCoord& c) {
  return engine::Point2D{c.x, c.y};
}

}  // namespace

// Hands the record back to the engine through its view, so that view must still be alive when the
// record is destroyed. With a null view the engine call is skipped.
CDragInfo::~CDragInfo() {
  if (view) engine::engineInitDragInfo(view->GetWorkspace(), view->GetPlotContext(), this);
}

// ---- construction and destruction ----

CSelectTool::CSelectTool() : controls_(std::make_unique<CSelectToolControls>()) {
  engine::engineNewDragInfo(&dragInfo_);
  noTracking_ = 1;
  showControls_ = 1;
}

// Releases what the tool holds while a view can still be reached: previews, the resize and scale
// records, the nudge series. The duplicate call gets no item and a zero tolerance here. An answer
// above 0 or equal to -2 redraws the views, and only a positive one is also reported as a number
// in the status text.
CSelectTool::~CSelectTool() {
  FreePreviews();
  engine::EngineView* output = WorkView() ? WorkView()->GetPlotContext() : nullptr;
  engine::engineReleaseResizeRecord(output, &resizeRecord_);
  engine::engineReleaseScaleRecord(output, &scaleRecord_);
  polygonPoints_.clear();
  EndNudgeSeries();
  if (CCadView* view = WorkView()) {
    const int n = engine::engineToggleDuplicateAt(view->GetWorkspace(), nullptr, 0.0f);
    if (n > 0 || n == -2) view->UpdateAllViews(nullptr, 0, nullptr);
    if (n > 0) {
      char text[128];
      std::snprintf(text, sizeof text, LoadResourceString(kDuplicatesMessage).c_str(), n);
      view->SetStatusText(text, 1);
    }
  }
  // The pane object points back at the tool, so the link is cut before the pane is destroyed.
  // Otherwise code that runs during its destruction could still reach a half-destroyed tool.
  if (controls_) controls_->tool = nullptr;
  controls_.reset();
}

// ---- small services ----

CCadView* CSelectTool::WorkView() const {
  // The drag view wins over the base view, so during a drag across windows the tolerances,
  // selection and redraws follow the window being worked in. Both may be null, so callers check
  // the answer.
  return dragView_ ? dragView_ : viewBase_;
}

CSelectionRecord* CSelectTool::Selection() const {
  CCadView* view = WorkView();
  return view ? view->GetSelection() : nullptr;
}

double CSelectTool::SnapTolerancePixels() const {
  CCadView* view = WorkView();
  // Measured in screen pixels. Without a view 5 pixels are assumed.
  return view ? view->GetViewValue(kSnapToleranceValue) : 5.0;
}

double CSelectTool::DesignTolerance(CCadView* view) const {
  // Converts the pixel tolerance at the view's present scale, so the same pixel distance can stand
  // for different design lengths. Without a view there is no scale and the answer is 0.
  return view ? view->DeviceLengthToDesignD(SnapTolerancePixels()) : 0.0;
}

// Picks the suffix from the view's unit factor: within 0.005 of 25.4 gives "*#I", everything else
// "*#M". A missing view counts as factor 1 and so gives "*#M".
std::string CSelectTool::UnitSuffix() const {
  CCadView* view = WorkView();
  const float factor = view ? view->GetUnitFactor() : 1.0f;
  return std::fabs(factor - 25.4f) <= 0.005f ? "*#I" : "*#M";
}

// Divides by the unit factor before formatting, then adds the matching suffix. With factor 25.4 a
// design value of 50.8 is formatted as 2 and gets "*#I". A factor of zero or less is replaced by
// 1, which avoids a division by zero.
std::string CSelectTool::DisplayNumber(double designValue) const {
  CCadView* view = WorkView();
  const double factor = view && view->GetUnitFactor() > 0.0f ? view->GetUnitFactor() : 1.0;
  return FormatNumber(designValue / factor, 'D', 4) + UnitSuffix();
}

void CSelectTool::SetAppSnapMode(int mode) {
  if (CCadApp* app = GetCadApp()) app->SetPickTargets(mode);
}

int CSelectTool::AppSnapMode() const {
  CCadApp* app = GetCadApp();
  return app ? app->GetPickTargets() : 0;
}

void CSelectTool::SetPaneStatus(const std::string& text) {
  if (CCadView* view = WorkView()) view->SetStatusText(text, 1);
}

// Tells whether the pane's group, kind and inside settings apply to a selection. For other
// commands, or with the controls turned off, the selecting methods keep their default values. The
// cast is needed because GetCommandId is not const.
bool CSelectTool::UsesPaneOptions() const {
  const int id = const_cast<CSelectTool*>(this)->GetCommandId();
  return (id == kSelectToolId || id == kSelectOutlinesId) && showControls_ == 1;
}

// The controls object exists from construction on, but its window only after PrepareDrag has
// created it. Code that touches buttons or visibility therefore tests the window handle as well as
// the pointer.
bool CSelectTool::PaneExists() const {
  return controls_ && controls_->GetSafeHwnd() != nullptr;
}

// ---- the life cycle ----

int CSelectTool::Start(CCadView* view) {
  if (view) {
    CSelectionRecord* selection = view->GetSelection();
    selection->listKind = 1;
    selection->owner = view;
  }
  // The destructor of the drag record uses this pointer to find the workspace and the output, so
  // it is set before the base class starts the drag.
  dragInfo_.view = view;
  return CDragTool::Start(view);
}

// Pending hint redraws and polygon items are dealt with first, while the working view can still be
// found. In a 3D view the box is drawn by the engine, so it is switched off there and the window
// repainted at once; a flat view uses the ordinary erase.
void CSelectTool::End() {
  FlushToolFlagRedraw();
  ClearPolygonItems();
  CCadView* view = WorkView();
  if (view && view->Is3DView()) {
    engine::engineSet3DZoomBox(view->GetWorkspace(), 0, 0, 0, 0, 0);
    if (CWnd* window = view->GetView())
      window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } else {
    CDragTool::EraseFeedback();
  }
  pressView_ = nullptr;
}

// Brings the tool back to rest with an empty selection. ResetState clears the flags but not mode_,
// which is why EnterMode follows, and the pick targets are set last.
void CSelectTool::Refresh() {
  ResetState();
  holdTimer_ = 0;
  CDragTool::Refresh();
  if (isSelectionCommand(GetCommandId())) {
    if (showControls_ && PaneExists() && !controls_->IsWindowVisible()) ShowControls(1);
    if (PaneExists()) controls_->EnableControls(1);
  }
  if (viewBase_) {
    if (CFrameWnd* frame = viewBase_->GetParentFrame())
      (void)frame->SetFocus();
    else
      viewBase_->SetFocus();
    viewBase_->ResetSelection(1);
  }
  EnterMode(kSelectIdle);
  buttonDown_ = 0;
  SetAppSnapMode(kSelectSnapMode);
}

// Puts the per-press and per-selection state back to its start values without changing mode_. The
// stored lasso command is cleared before UpdateStretchIcon, because the icon depends on it.
// Polygon items are removed from the view together with the point list, so that edges and points
// stay in step.
void CSelectTool::ResetState() {
  lastResult_ = doubleClick_ = anchorIsExpression_ = holdStarted_ = singleDimension_ = moved_ = 0;
  verticalLock_ = single906_ = sectionDropKind_ = 0;
  handleKind_ = scalable_ = 0;
  handleUnderCursor_ = 0;
  EndNudgeSeries();
  savedSnapMode_ = kSelectSnapMode;
  FreePreviews();
  buttonDown_ = 0;
  dimensionAlignment_ = 0;
  selectOnRelease_ = 1;
  dimensionReference_.clear();
  pressView_ = nullptr;
  lassoCommand_.clear();
  UpdateStretchIcon();
  alongLineValid_ = 0;
  ClearPolygonItems();
  polygonPoints_.clear();
  if (UsesPaneOptions() && PaneExists()) controls_->SetPolygonOff();
}

void CSelectTool::ClearToolFlag() {
  // Keeps the redraw bit and drops all others, so that FlushToolFlagRedraw can still honour a
  // pending redraw. A flag of 7 becomes 2.
  if (viewBase_) viewBase_->SetToolFlag(viewBase_->GetToolFlag() & kToolFlagRedraw);
}

// When a 3D drag crosses into another view, the box in the old window is removed and the press
// point carried over, so that the drag goes on from the same screen position. The base class
// switches views last, since WorkView must still name the old window for the erase.
void CSelectTool::SetView(CCadView* view) {
  CCadView* window = WorkView();
  if (window && window->Is3DView() && buttonDown_ && view && view != pressView_ && pressView_) {
    engine::engineSet3DZoomBox(window->GetWorkspace(), 0, 0, 0, 0, 0);
    if (CWnd* drawn = window->GetView())
      drawn->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The press pixel goes from the old window's client area to the screen and on to the new one.
    // If the windows start at screen (100,50) and (500,50), a press at (30,40) lies at (130,90) on
    // the screen and becomes (-370,40). Negative pixels are normal here. The design anchor is
    // recomputed from the result because the two views may show different parts of the drawing.
    POINT p{pressPixel_.x, pressPixel_.y};
    if (CWnd* from = pressView_->GetView()) from->ClientToScreen(&p);
    if (CWnd* to = view->GetView()) to->ScreenToClient(&p);
    pressPixel_ = CPoint(p.x, p.y);
    anchor_ = view->DeviceToDesign(CCoord(p.x, p.y));
    pressView_ = view;
  }
  CDragTool::SetView(view);
}

void CSelectTool::Suspend(int flag) {
  CDragTool::Suspend(flag);
  // A nonzero flag needs only the base class. Zero also restores the prompt, the saved pick
  // targets and the keyboard focus.
  if (flag != 0) return;
  UpdateStatusText();
  SetAppSnapMode(savedSnapMode_);
  if (viewBase_) viewBase_->SetFocus();
}

// Reading clears the flag, so a change is reported once. SelectAtPointOrBox and SelectInPolygon
// set it, and a new press also clears it.
int CSelectTool::ReservedQuery38() {
  const int changed = selectionChanged_;
  selectionChanged_ = 0;
  return changed;
}

void CSelectTool::UpdateControlsShown() {
  if (!isSelectionCommand(GetCommandId()) || !showControls_ || !PaneExists()) return;
  if (!controls_->IsWindowVisible()) controls_->ShowWindow(SW_SHOW);
  controls_->EnableControls(1);
}

void CSelectTool::ShowControls(int show) {
  CSelectionRecord* selection = Selection();
  // An empty selection has no handles, so stale handle state is dropped even when the pane is
  // absent and the rest of the method does nothing.
  if (!selection || selection->IsEmpty()) {
    handleKind_ = scalable_ = 0;
    handleUnderCursor_ = 0;
  }
  if (!showControls_ || !PaneExists()) return;
  // Blocked input stops the pane from being shown, but not from being hidden.
  if (show && viewBase_ && viewBase_->IsToolInputBlocked()) return;
  controls_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Sets which controls the command offers and creates the pane on first use. The options are
// written before CreatePane so that they are in place while the window is built. Only a failed
// creation answers 0; without a frame the drag goes ahead with no pane.
int CSelectTool::PrepareDrag() {
  const int id = GetCommandId();
  if (!isSelectionCommand(id)) return 1;
  controls_->selectionButtons = id == kSelectToolId || id == kSelectOutlinesId ? 1 : 0;
  controls_->stretchAvailable = id == kSelectToolId ? 1 : 0;
  controls_->fixedAvailable = 1;
  controls_->alongLineAvailable = 1;
  if (showControls_ && !PaneExists()) {
    controls_->view = viewBase_;
    CWnd* frame = viewBase_ ? static_cast<CWnd*>(viewBase_->GetFrameObject()) : nullptr;
    if (frame && controls_->CreatePane(frame, 0) == 0) return 0;
    // The back link is set only once creation has not failed, so a pane that could not be made
    // never points at the tool.
    controls_->tool = this;
    if (PaneExists()) controls_->EnableControls(1);
  }
  return 1;
}

int CSelectTool::IsCoordinateAlignmentOn() {
  return mode_ == kSelectMoving ? 1 : CDragTool::IsCoordinateAlignmentOn();
}

void CSelectTool::ResetSelectionListKind() {
  if (CSelectionRecord* selection = Selection()) selection->listKind = 1;
}

// Draws the items that were waiting for a redraw, sends them to all views and then clears the
// whole tool flag, not just the redraw bit. The hint must keep its items until UpdateAllViews has
// returned.
void CSelectTool::FlushToolFlagRedraw() {
  CCadView* view = WorkView();
  if (!view || !(view->GetToolFlag() & kToolFlagRedraw)) return;
  CQNPlotHint hint(view);
  (void)view->DrawHintItems(&hint, 0, 0);
  view->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
  view->SetToolFlag(0);
}

// The usual way to change mode. DrawToolFeedback chooses its drawing by mode_, so the old feedback
// is erased before mode_ changes. Leaving the box or move mode also gives up the mouse capture.
// The prompt is updated last because it depends on the new mode.
void CSelectTool::EnterMode(int mode) {
  EraseFeedback();
  if (mode_ == kSelectRubberBox || mode_ == kSelectMoving) {
    EraseFeedback();
    (void)ReleaseCapture();
  }
  mode_ = mode;
  if (mode == kSelectIdle) ResetSelectionListKind();
  UpdateStatusText();
}

// A rubber box lives only as long as its window holds the mouse capture. If another window has
// taken it, the box is dropped and the tool goes to rest, but buttonDown_ stays set, so the later
// release is still handled as the end of a press.
void CSelectTool::CheckCapture() {
  if (mode_ != kSelectRubberBox) return;
  CCadView* view = WorkView();
  const HWND window = view ? view->GetSafeHwnd() : nullptr;
  if (window == nullptr) return;
  CWnd* capture = CWnd::GetCapture();
  if (capture == nullptr || capture->GetSafeHwnd() != window) EnterMode(kSelectIdle);
}

void CSelectTool::CancelPress() {
  EnterMode(kSelectIdle);
  buttonDown_ = 0;
  // Clearing the lasso first matters: with items still selected, the empty command makes the icon
  // show that stretching is not available.
  lassoCommand_.clear();
  UpdateStretchIcon();
  selectOnRelease_ = 1;
}

// ---- kind flags ----

void CSelectTool::GetKindFlags(SelectionKindFlags& flags) {
  flags.fill(0);
  // A negative override carries the flags in its low bits and bypasses both the pane and the view
  // filter. The bit order differs from the flag order: bit 3 goes to flag 4, bits 4 to 9 to flags
  // 5 to 10, bit 10 to flag 12, bit 11 to flag 3 and bit 12 to flag 11.
  if (kindOverride_ < 0) {
    const auto bit = [this](int n) -> uint8_t { return (kindOverride_ >> n) & 1; };
    flags[0] = bit(0), flags[1] = bit(1), flags[2] = bit(2);
    flags[4] = bit(3);
    for (int i = 5; i <= 10; ++i) flags[static_cast<size_t>(i)] = bit(i - 1);
    flags[12] = bit(10);
    flags[3] = bit(11);
    flags[11] = bit(12);
    return;
  }
  const int kindMode = controls_ ? controls_->kindMode : 0;
  flags = KindFlagsOfMode(kindMode);
  // Only kind modes 0 and 2 are narrowed by the output's filter. The other modes keep their flags
  // as they are.
  if (kindMode != 0 && kindMode != 2) return;
  CCadView* view = WorkView();
  const engine::EngineView* output = view ? view->GetPlotContext() : nullptr;
  if (!output) return;
  const engine::ItemFilter& f = output->filter;
  const uint8_t shown[13] = {f.straightLines, f.arcs,     f.beziers,    f.construction, f.texts,
                             f.dimensions,    f.arrows,   f.fills,      f.strokes,      f.images,
                             f.masks,         f.graphics, f.fileWindows};
  // The filter can only switch kinds off: a flag stays 1 when both the mode and the filter allow
  // it. The order of the shown array must match the flag order.
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = flags[i] && shown[i] ? 1 : 0;
}

// ---- selecting ----

void CSelectTool::SelectAtPointOrBox(CPoint point, CCadView* view, UINT flags) {
  if (!buttonDown_ || !view) return;
  const CCoord release = view->DeviceToDesign(CCoord(point.x, point.y));
  const int kindMode = controls_ ? controls_->kindMode : 0;
  // The press and release corners are kept as a lasso command, even for a plain click. Other kind
  // modes store none, and UpdateStretchIcon then rules out stretching for a selection that is not
  // empty.
  if (kindMode == 0 || kindMode == 2) {
    engine::Item* polygon = engine::engineRectanglePolygon(toPoint(anchor_), toPoint(release));
    BuildLassoCommand(polygon);
    engine::engineFreeItemList(&polygon);
  } else {
    lassoCommand_.clear();
  }
  int groupMode = 0, paneKindMode = 0, insideMode = 0;
  if (UsesPaneOptions()) {
    groupMode = controls_->groupMode;
    paneKindMode = controls_->kindMode;
    insideMode = controls_->insideMode;
  }
  // Kind mode 6 overrides whatever group mode the pane has set.
  if (paneKindMode == 6) groupMode = 4;
  SelectionKindFlags kinds{};
  GetKindFlags(kinds);
  // Shift or Control adds to the present selection by turning off replacing.
  const int replace = (flags & (MK_SHIFT | MK_CONTROL)) ? 0 : 1;
  CSelectionRecord* selection = view->GetSelection();
  const bool wasEmpty = !selection || selection->IsEmpty();
  const double tolerance = SnapTolerancePixels();
  const double dx = point.x - pressPixel_.x, dy = point.y - pressPixel_.y;
  int answer = 0;
  // Squared distances avoid a square root. With a tolerance of 5 pixels a move of (3,3) gives 18,
  // below 25, and counts as a click at the press point; (3,4) gives exactly 25 and counts as a
  // box. A release in another view is a box whatever the distance, because pixels of two windows
  // cannot be compared.
  if (view == pressView_ && dx * dx + dy * dy < tolerance * tolerance) {
    SelectPointRequest request;
    request.point = anchor_;
    request.radius = view->DeviceLengthToDesignD(tolerance);
    request.groupMode = groupMode;
    request.kindMode = paneKindMode;
    request.kinds = kinds;
    request.option = GetSelectOption();
    request.replace = replace;
    answer = view->SelectAtPoint(request);
  } else {
    SelectBoxRequest request;
    request.first = anchor_;
    request.second = release;
    request.groupMode = groupMode;
    request.kindMode = paneKindMode;
    request.insideMode = insideMode;
    request.kinds = kinds;
    request.option = GetSelectOption();
    request.replace = replace;
    answer = view->SelectInBox(request);
  }
  lastResult_ = answer;
  // Selecting nothing is still a change when something was selected before, since the click may
  // have emptied the selection. wasEmpty must therefore be read before the request runs.
  if (answer != 0 || !wasEmpty) selectionChanged_ = 1;
  UpdateStretchIcon();
}

// Does for a closed polygon what SelectAtPointOrBox does for a box. The polygon list stays the
// property of the caller and is not freed here.
void CSelectTool::SelectInPolygon(engine::Item* polygon, CCadView* view, UINT flags) {
  if (!view) return;
  const int kindMode = controls_ ? controls_->kindMode : 0;
  if (kindMode == 0 || kindMode == 2) {
    // BuildLassoCommand works on a copy that is freed straight away, so the edges the view still
    // holds are left alone.
    engine::Item* copy = nullptr;
    engine::engineCopyItemList(polygon, &copy);
    BuildLassoCommand(copy);
    engine::engineFreeItemList(&copy);
  } else {
    lassoCommand_.clear();
  }
  SelectBoxRequest request;
  // The polygon describes the area, so both corners are simply set to the last anchor.
  request.first = request.second = anchor_;
  request.polygon = polygon;
  if (UsesPaneOptions()) {
    request.groupMode = controls_->groupMode;
    request.kindMode = controls_->kindMode;
    request.insideMode = controls_->insideMode;
  }
  GetKindFlags(request.kinds);
  request.option = GetSelectOption();
  request.replace = (flags & (MK_SHIFT | MK_CONTROL)) ? 0 : 1;
  CSelectionRecord* selection = view->GetSelection();
  const bool wasEmpty = !selection || selection->IsEmpty();
  const int answer = view->SelectInBox(request);
  lastResult_ = answer;
  if (answer != 0 || !wasEmpty) selectionChanged_ = 1;
  UpdateStretchIcon();
}

// ---- mouse input ----

void CSelectTool::OnLButtonDown(CCadView* view, UINT flags, CPoint point) {
  // While a polygon is drawn a press does nothing; its points are taken on release, in
  // OnLButtonUp.
  if (mode_ == kSelectPolygon || !view) return;
  if (mode_ != kSelectIdle) EnterMode(kSelectIdle);
  selectionChanged_ = 0;
  moved_ = 0;
  CDragTool::OnMouseMove(view, flags, point);
  buttonDown_ = 1;
  pressPixel_ = point;
  anchor_ = view->DeviceToDesign(CCoord(point.x, point.y));
  // A Shift move locks the axis of the larger displacement from the press;
  // a free-hand press puts the start on its snapped point afterwards.
  axisStart_ = anchor_;
  pressView_ = view;
  if (view->GetCurrentToolId() != kRubberHighlightToolId) {
    // A press on something already selected starts the hold timer and leaves the mode to later
    // events. A press elsewhere opens a rubber box at once.
    if (PressOnSelection(view, flags, point, anchor_) != 0) {
      holdTimer_ =
          view->SetTimer(static_cast<UINT_PTR>(GetCommandId()), static_cast<UINT>(GetHoldDelay()), nullptr);
    } else {
      // The capture is taken after the mode change, since EnterMode may release it. It has to be
      // held before the next mouse move, or CheckCapture would end the box.
      EnterMode(kSelectRubberBox);
      view->SetCapture();
    }
  }
  holdStarted_ = 0;
}

void CSelectTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  EndNudgeSeries();
  CheckCapture();
  // With the capture held, moves keep arriving at the window of the press even when the mouse is
  // over another one. The view and point are swapped for those under the cursor, so that a box can
  // end in a neighbouring view.
  if (mode_ == kSelectRubberBox && view) {
    CGWnd* window = view;
    POINT p{point.x, point.y};
    if (view->IsScreenPointInView(&window, &p) && window && window->GetCadView() &&
        window->GetCadView() != view) {
      view = window->GetCadView();
      point = CPoint(p.x, p.y);
    }
  }
  if (mode_ == kSelectIdle && !buttonDown_) TrackHandle(flags);
  CDragTool::OnMouseMove(view, flags, point);
  // moved_ stays set once the mouse has left the tolerance circle, so coming back to the press
  // point does not undo it. With a tolerance of 5 pixels (3,4) does not yet count as moved, while
  // (4,4), with 32 against 25, does.
  if (moved_ == 0) {
    if (buttonDown_) {
      const double tolerance = SnapTolerancePixels();
      const double dx = point.x - pressPixel_.x, dy = point.y - pressPixel_.y;
      if (dx * dx + dy * dy > tolerance * tolerance) moved_ = 1;
    }
    if (moved_ == 0) return;
  }
  selectOnRelease_ = 1;
}

// Finishes what the press began, according to the mode: a polygon point, a move, a rubber box, or
// a plain selection when no earlier result stands. All but the polygon case then stop the timer,
// return to rest and analyse the new selection.
void CSelectTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  CheckInsideRelease(view, flags, point);
  if (mode_ == kSelectPolygon) {
    PolygonStep();
    return;
  }
  // If the capture was lost, this turns the box mode into rest, and the release then takes the
  // last branch instead of the box branch.
  CheckCapture();
  FlushToolFlagRedraw();
  if (mode_ == kSelectMoving) {
    EndMove(view, flags, point);
  } else if (mode_ == kSelectRubberBox) {
    CGWnd* window = view;
    POINT p{point.x, point.y};
    if (view && view->IsScreenPointInView(&window, &p) && window && window->GetCadView() &&
        window->GetCadView() != view) {
      view = window->GetCadView();
      point = CPoint(p.x, p.y);
    }
    CDragTool::OnMouseMove(view, flags, point);
    if (selectOnRelease_ == 1) SelectAtPointOrBox(point, view, flags);
    CSelectionRecord* selection = view ? view->GetSelection() : nullptr;
    if (selection && selection->IsEmpty()) SetPaneStatus(LoadResourceString(kSelectAreasMessage));
  } else if (lastResult_ == 0) {
    SelectAtPointOrBox(point, view, flags);
  }
  if (holdTimer_ != 0) {
    // Timers belong to a window, so the timer is stopped on the view where the press set it, even
    // if the release came over another view.
    if (CCadView* owner = pressView_ ? pressView_ : view) owner->KillTimer(holdTimer_);
    holdTimer_ = 0;
  }
  EnterMode(kSelectIdle);
  buttonDown_ = 0;
  (void)AnalyseSelection();
  SetAppSnapMode(savedSnapMode_);
  // The double click is acted on here, at the release after it, and only if the last selection
  // found something. The flag is cleared before the view is called, so a nested release does not
  // open the selection twice.
  if (lastResult_ != 0 && doubleClick_ == 1) {
    doubleClick_ = 0;
    if (view) view->OnSelectionDoubleClick();
  } else {
    doubleClick_ = 0;
  }
}

// Only notes the double click; OnLButtonUp carries it out. Windows sends this message in place of
// a second press, so lastResult_ still holds the answer of the first click.
void CSelectTool::OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) {
  doubleClick_ = 1;
  if (!(flags & MK_SHIFT) || !view) return;
  CCadApp* app = GetCadApp();
  const CCoord at = view->DeviceToDesign(CCoord(point.x, point.y));
  engine::SnapResult snap =
      engine::engineSnapPoint(view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState(), toPoint(at),
                              static_cast<float>(DesignTolerance(view)), kSelectSnapMode,
                              app ? app->GetSnapFlags() : 0, mode_ & 0xff, 1);
  CSelectionRecord* selection = view->GetSelection();
  // With Shift, the first click may have taken the item out of the selection. If the item under
  // the cursor is no longer selected, the result is cleared and the following release does not act
  // on the double click.
  if (snap.hasItem && snap.item &&
      !engine::engineItemInItemList(snap.item->number, selection ? selection->items : nullptr))
    lastResult_ = 0;
}

// ---- polygons ----

void CSelectTool::StartPolygon() {
  EraseFeedback();
  if (CCadView* view = WorkView()) view->ClearItems(kPolygonItemsKind);
  polygonPoints_.clear();
  // mode_ is set directly, after the erase, so the old feedback is removed while its own mode
  // still holds.
  mode_ = kSelectPolygon;
  UpdateStatusText();
}

// Adds the clicked point. A point away from the first one adds an edge; a point close to it closes
// the polygon, selects with it and ends the mode. With clicks at (0,0), (10,0), (10,10) and
// (0.1,0) and a tolerance of 0.5, the fourth click closes the shape with its third edge.
void CSelectTool::PolygonStep() {
  EraseFeedback();
  const CCoord point = GetCurrentPoint();
  polygonPoints_.push_back(point);
  CTrvxButton* undo = PaneExists() ? controls_->Button(kUndoPolygonLineButton) : nullptr;
  if (polygonPoints_.size() == 2 && undo) undo->EnableWindow(TRUE);
  if (polygonPoints_.size() < 2) return;
  CCadView* view = WorkView();
  const double tolerance = view ? view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()) : 0.0;
  const CCoord& first = polygonPoints_.front();
  // The distance is tested on each axis separately, so the closing zone is a square around the
  // first point.
  if (std::fabs(point.x - first.x) > tolerance || std::fabs(point.y - first.y) > tolerance) {
    AddPolygonEdge();
    return;
  }
  // A second click on the first point would give a polygon without area. The point is taken back
  // and drawing goes on from the first one.
  if (polygonPoints_.size() == 2) {
    SetPaneStatus(LoadResourceString(kEmptyPolygonMessage));
    polygonPoints_.pop_back();
    if (undo) undo->EnableWindow(FALSE);
    return;
  }
  AddPolygonEdge();
  // Selecting comes before EndPolygon, because EndPolygon frees the edge list that is used here.
  if (view) SelectInPolygon(view->GetItems(kPolygonItemsKind, kPolygonItemsKey), view, mouseFlags_);
  (void)AnalyseSelection();
  EndPolygon();
  if (UsesPaneOptions() && PaneExists()) controls_->SetPolygonOff();
}

void CSelectTool::AddPolygonEdge() {
  CCadView* view = WorkView();
  if (!view || polygonPoints_.size() < 2) return;
  // The head of the list is a local pointer that the new line may change, as for the first edge
  // when the list is empty. It must be stored in the view again with SetItems.
  engine::Item* items = view->GetItems(kPolygonItemsKind, kPolygonItemsKey);
  const CCoord& newest = polygonPoints_.back();
  const CCoord& before = polygonPoints_[polygonPoints_.size() - 2];
  (void)engine::engineMakeLineBetween(toPoint(newest), toPoint(before), &items);
  CQNPlotHint hint(view);
  engine::engineAddItemsToHint(view->GetWorkspace(), view->GetPlotContext(), hint.GetData(), items);
  view->SetItems(kPolygonItemsKind, items, kPolygonItemsKey);
  view->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
}

void CSelectTool::UndoLastPolygonEdge() {
  CCadView* view = WorkView();
  // The first point cannot be undone. With n points there are n - 1 edges, so one point and one
  // edge are removed together.
  if (!view || polygonPoints_.size() < 2) return;
  EraseFeedback();
  polygonPoints_.pop_back();
  if (polygonPoints_.size() == 1 && PaneExists())
    if (CTrvxButton* undo = controls_->Button(kUndoPolygonLineButton)) undo->EnableWindow(FALSE);
  engine::Item* items = view->GetItems(kPolygonItemsKind, kPolygonItemsKey);
  if (!items) return;
  // Cut the last segment off the list.
  engine::Item** link = &items;
  while ((*link)->next) link = &(*link)->next;
  engine::Item* last = *link;
  *link = nullptr;
  CQNPlotHint hint(view);
  engine::engineAddItemsToHint(view->GetWorkspace(), view->GetPlotContext(), hint.GetData(), last);
  view->SetItems(kPolygonItemsKind, items, kPolygonItemsKey);
  // The cut segment goes into the hint first, so the views know what to repaint, and is freed only
  // when the view no longer holds it.
  engine::engineFreeItemList(&last);
  view->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
}

void CSelectTool::EndPolygon() {
  EraseFeedback();
  ClearPolygonItems();
  mode_ = kSelectIdle;
  UpdateStatusText();
  polygonPoints_.clear();
}

// With no stored items nothing happens, so End, ResetState and EndPolygon can all call it. The
// list is detached from the view before it is freed, which keeps the view from holding a dangling
// pointer during the redraw.
void CSelectTool::ClearPolygonItems() {
  CCadView* view = WorkView();
  if (!view) return;
  engine::Item* items = view->GetItems(kPolygonItemsKind, kPolygonItemsKey);
  if (!items) return;
  CQNPlotHint hint(view);
  engine::engineAddItemsToHint(view->GetWorkspace(), view->GetPlotContext(), hint.GetData(), items);
  view->SetItems(kPolygonItemsKind, nullptr, kPolygonItemsKey);
  engine::engineFreeItemList(&items);
  view->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
}

// Draws the loose line from the last fixed point to the snapped cursor. The edges already placed
// are items of the view and are not drawn here.
void CSelectTool::DrawPolygonRubber(CDC* dc) {
  if (polygonPoints_.empty() || !dragView_) return;
  DrawLine(dc, dragView_->DesignToDevice(polygonPoints_.back()), deviceSnapPoint_, 0);
}

// ---- feedback ----

void CSelectTool::DrawToolFeedback(CDC* dc) {
  switch (mode_) {
    case kSelectRubberBox:
      DrawRubberBox(dc);
      break;
    case kSelectMoving:
      DrawMovePreview(dc);
      break;
    case kSelectPolygon:
      DrawPolygonRubber(dc);
      break;
    // At rest only the arrow of along-line nudging shows.
    default:
      DrawNudgeArrow(dc);
      break;
  }
}

void CSelectTool::DrawRubberBox(CDC* dc) {
  CCadView* view = dragView_;
  if (!view) return;
  // No box is drawn while both sides are shorter than 0.005 design units. A purely horizontal or
  // vertical drag is still drawn.
  if (std::fabs(anchor_.x - cursorPoint_.x) < 0.005f && std::fabs(anchor_.y - cursorPoint_.y) < 0.005f)
    return;
  POINT a{};
  view->DesignToDevice(anchor_).ToPoint(a);
  POINT b{};
  deviceSnapPoint_.ToPoint(b);
  // In a 3D view the engine shows the box as part of its own repaint, so the corners are handed
  // over and the window is redrawn at once instead of drawing on the device context.
  if (view->Is3DView()) {
    engine::engineSet3DZoomBox(view->GetWorkspace(), 1, a.x, a.y, b.x, b.y);
    if (CWnd* window = view->GetView())
      window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    subclassFeedback_ = 1;
    return;
  }
  DrawRectangle(dc, CCoord(a.x, a.y), CCoord(b.x, b.y), 0);
}

int CSelectTool::GetRubberAnchor(CCoord* point) {
  // Outside the rubber box mode the answer is 0 and the caller's point is left unchanged.
  if (mode_ != kSelectRubberBox || !point) return 0;
  *point = anchor_;
  return 1;
}

// ---- what is selected ----

int CSelectTool::AnalyseSelection() {
  CCadView* view = WorkView();
  CSelectionRecord* selection = Selection();
  const engine::Item* items = selection ? selection->items : nullptr;
  engine::SelectionCounts counts;
  const bool any = engine::engineSelectionCounts(view ? view->GetWorkspace() : nullptr,
                                                 view ? view->GetPlotContext() : nullptr, items, &counts);
  int entries = 0;
  for (const engine::Item* item = items; item; item = item->next) ++entries;
  // The dimension must be the only entry: one dimension together with one line gives two entries
  // and does not count.
  singleDimension_ = any && counts.dimensions == 1 && entries == 1 ? 1 : 0;
  if (singleDimension_ && counts.lastDimension) {
    const auto* dimension = static_cast<const engine::DimensionItem*>(counts.lastDimension);
    dimensionPoint_ = CCoord(dimension->placement.position.x, dimension->placement.position.y);
  }
  if (!singleDimension_) {
    const int aligned = engine::engineDimensionsAligned(view ? view->GetWorkspace() : nullptr,
                                                        view ? view->GetPlotContext() : nullptr, items);
    // The engine's answer 255 is turned into -1, and anything but 1 and 255 becomes 0. For a
    // single dimension the earlier value is kept.
    dimensionAlignment_ = aligned == 1 ? 1 : aligned == 255 ? -1 : 0;
  }
  if (selection) {
    selection->SetHasDimensions(counts.dimensions > 0);
    selection->textCount = counts.texts;
    selection->SetHasUserTypeRules(counts.userTypeLines > 0);
    selection->SetSingle906Section(counts.sections906 == 1);
  }
  handleKind_ = scalable_ = 0;
  // Resizing and scaling exclude each other, and neither is offered once dimensions, user type
  // lines or 906 sections are selected. One 910 section alone gives handle kind 1 and one file
  // window alone gives kind 2. One of each adds up to 2, so the engine is asked whether the group
  // can be scaled.
  if (any && counts.dimensions == 0 && counts.userTypeLines == 0 && counts.sections906 == 0) {
    if (counts.sections910 + counts.fileWindows9 == 1) {
      handleKind_ = counts.sections910 == 1 ? 1 : 2;
    } else {
      scalable_ = engine::engineSelectionScalable(view ? view->GetWorkspace() : nullptr,
                                                  view ? view->GetPlotContext() : nullptr, items, &groupBox_)
                      ? 1
                      : 0;
    }
  }
  single906_ = counts.sections906 == 1 ? 1 : 0;
  (void)kClass906;
  return single906_;
}

void CSelectTool::UpdateStretchIcon() {
  const int id = GetCommandId();
  if (!PaneExists() || (id != kSelectToolId && id != kSelectOutlinesId)) return;
  CSelectionRecord* selection = Selection();
  // Stretching needs the area that made the selection, so selected items without a lasso command
  // show the other icon. An empty selection shows the stretch icon.
  const bool noStretch = !WorkView() || !selection || (!selection->IsEmpty() && lassoCommand_.empty());
  stretchIconId_ = static_cast<int32_t>(noStretch ? kNoStretchIcon : kStretchIcon);
  if (CTrvxButton* button = controls_->Button(kStretchNudgeButton))
    button->SetIcon(pal::LoadIconResource(static_cast<UINT>(stretchIconId_)));
}

// ---- the prompt and the cursor ----

void CSelectTool::UpdateStatusText() {
  CCadView* view = viewBase_;
  if (!view) return;
  // Blocked input empties the prompt. The prompt goes to status text 0, while SetPaneStatus writes
  // to 1, so a prompt does not overwrite a message.
  if (view->IsToolInputBlocked()) {
    view->SetStatusText(std::string(), 0);
    return;
  }
  std::string text;
  if (mode_ == kSelectPolygon) {
    text = LoadResourceString(kPolygonPointPrompt);
  } else if (mode_ == kSelectMoving && moved_) {
    text = LoadResourceString(kPlacementPrompt);
  } else {
    text = LoadResourceString(kSelectPrompt);
    if (handleKind_ != 0)
      text += LoadResourceString(kResizeHint);
    else if (scalable_)
      text += LoadResourceString(kScaleHint);
  }
  view->SetStatusText(text, 0);
}

int CSelectTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  // 1 is HTCLIENT, the window's client area. Elsewhere, or over a view that is not the tool's own,
  // the answer 0 leaves the cursor to others.
  if (hitTest != 1 || view == nullptr || view != viewBase_) return 0;
  CSelectionRecord* selection = view->GetSelection();
  if (!selection || selection->IsEmpty()) {
    handleKind_ = scalable_ = 0;
    handleUnderCursor_ = 0;
  }
  // A handle under the cursor decides the shape before the mode does. Handles 2 to 5 have their
  // own cursors only while the selection is not scalable: at rest, handle 2 gives 14062, but 14064
  // when the group can be scaled. Handle 1 ignores scalable_.
  if (handleUnderCursor_ != 0 && (mode_ == kSelectIdle || mode_ == kSelectMoving)) {
    const bool idle = mode_ == kSelectIdle;
    UINT cursor = 0;
    if (handleUnderCursor_ == 1)
      cursor = idle ? 14065 : 613;
    else if ((handleUnderCursor_ == 2 || handleUnderCursor_ == 3) && !scalable_)
      cursor = idle ? 14062 : 12781;
    else if ((handleUnderCursor_ == 4 || handleUnderCursor_ == 5) && !scalable_)
      cursor = idle ? 14063 : 12780;
    else
      cursor = idle ? 14064 : 14061;
    (void)ShowAppCursor(cursor);
    return 1;
  }
  if (mode_ == kSelectRubberBox)
    (void)ShowAppCursor(kSizeCursor);
  else if (mode_ == kSelectMoving && moved_)
    (void)ShowAppCursor(kPlaceCursor);
  else if (mode_ == kSelectPolygon)
    (void)ShowAppCursor(kPolygonCursor);
  else
    pal::SetCursor(nullptr);
  return 1;
}
