/*
 * Turns mouse presses, moves and releases in the 3D view into a crease selection held by the
 * engine, then turns that selection to one angle through the slider. A press stores its point, its
 * window and the view; moves draw a rubber band; the release decides between a click and a
 * crossing line and asks the engine for the limits the slider then gets. Angles come from the
 * slider, a double-click or another crease. Thumb drags go to the engine as previews, while
 * settled values pass through foldTo, which also tells the document. Since the selection belongs
 * to the engine, the code asks for it again after each change and repaints the views.
 */
#include "ui/views/fold_angle_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/context/camera.h"
#include "frontend/bend_tool_entries.h"
#include "frontend/fold_tool_entries.h"
#include "frontend/scene_entries.h"
#include "frontend/window_point_entries.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/flap_priority_tool.h"
#include "ui/views/three_d_view.h"
#include "ui/views/zoom_wnd.h"

namespace views {

namespace {

// Prompts and messages.
constexpr UINT kPromptSelectCreases = 21680;
constexpr UINT kPromptSelectForAll = 22054;
constexpr UINT kPromptChangeAngle = 21679;
constexpr UINT kNotCloseToLine = 21625;
constexpr UINT kNotCloseToCrease = 21628;
// The cursor over the tool's view.
constexpr UINT kFoldCursor = 147;
constexpr UINT kCursorHitClient = 1;
// The snap tolerance when the view gives none.
constexpr float kDefaultTolerance = 5.0f;
// 1e-5 radians in degrees: two fold angles closer than this are the same.
constexpr float kSameAngleDegrees = 0.000573f;
// The note of a closure style whose board is too thick.
constexpr int32_t kNoteTooThick = 19;
constexpr int kOperationTooThick = 6;

// Names of the folding operations and their styles.
constexpr UINT kOperationNames[] = {18597, 29786, 29794, 29787, 29788};
// Serves twice: as the name of operations outside 1 to 5, and as the text for operation 6, where a
// "%s" in it takes the style.
constexpr UINT kOperationOther = 20675;
constexpr UINT kStyleNone = 21952;
constexpr UINT kStyleGusset = 29790;

UINT styleString(int style) {
  return ClosureKindNameId(style);
}

// The text with its first "%s" replaced by the argument.
std::string withArgument(std::string text, const std::string& argument) {
  // A text without "%s" comes back unchanged, so the argument is then dropped.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

// The format must take exactly one double. Output longer than 63 characters is cut by snprintf,
// which still ends it with a null.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The style text is settled first, as both result forms use it. Operation 3 ignores the given
// style and shows the gusset text; operation 4 keeps styles 1 and 12 and shows the "none" text for
// others, so style 5 gives "name: none text".
std::string FoldOperationName(int operation, int style) {
  UINT styleId = styleString(style);
  if (operation == 3) styleId = kStyleGusset;
  if (operation == 4 && style != 1 && style != 12) styleId = kStyleNone;
  const std::string styleText = LoadResourceString(styleId);
  if (operation == kOperationTooThick) return withArgument(LoadResourceString(kOperationOther), styleText);
  // Operations count from 1 and the table from 0: operation 1 reads entry 0 and operation 5 entry
  // 4. The range test keeps 0, negative or larger numbers from reading outside the table.
  const UINT nameId = operation >= 1 && operation <= 5 ? kOperationNames[operation - 1] : kOperationOther;
  return LoadResourceString(nameId) + ": " + styleText;
}

// Kinds 16 and 17 give an empty note for a value of zero or less. The inches flag matters for kind
// 17 alone, as kind 16 is an angle and kind 18 shows no number.
std::string FoldSelectionNoteText(int kind, float value, bool inches) {
  switch (kind) {
    case 16: {
      if (value <= 0.0f) return std::string();
      std::string text = LoadResourceString(20674);
      const std::string number = formatted("%4.2f", value);
      // The resource text may mark its number with "%1" or with "%s"; "%1" is tried first.
      const size_t at = text.find("%1");
      if (at != std::string::npos)
        text.replace(at, 2, number);
      else
        text = withArgument(text, number);
      return text;
    }
    case 17:
      if (value <= 0.0f) return std::string();
      // Values arrive in millimetres: 50.8 becomes " 2.000" followed by the inch unit text, where
      // the metric branch would give " 50.80".
      if (inches)
        return LoadResourceString(20673) + formatted(" %5.3f", value / 25.4) + " " +
               LoadResourceString(22142);
      return LoadResourceString(20673) + formatted(" %4.2f", value) + " " + LoadResourceString(22143);
    case 18:
      return LoadResourceString(20672);
    default:
      return std::string();
  }
}

// The slider keeps a link back to this tool, through which its values reach OnSliderTracking and
// OnSliderChanged.
C3DFoldAngTool::C3DFoldAngTool() {
  slider_.SetOwner(this);
  AddSlider(&slider_);
  sliderEnabled_ = true;
}

// Null when there is no view or the view is not a 3D one, so callers test the result before use.
C3DView* C3DFoldAngTool::threeDView() const {
  return dynamic_cast<C3DView*>(viewBase_);
}

// No view counts as an empty selection, which lets callers treat both cases alike.
bool C3DFoldAngTool::selectionEmpty() const {
  return !viewBase_ || engine::engineIsFoldSelectionEmpty(viewBase_->GetWorkspace());
}

// When the hardware flag is set but the engine has no hardware state to give, the angle of the
// selected folds is used instead.
float C3DFoldAngTool::selectedAngle() const {
  if (!viewBase_) return 0.0f;
  if (hardwareSelected_) {
    engine::HardwareBendState hardware;
    if (engine::engineGetHardwareBendState(viewBase_->GetWorkspace(), &hardware)) return hardware.angle;
  }
  return engine::engineGetSelectedFoldAngle(viewBase_->GetWorkspace());
}

void C3DFoldAngTool::updateViews() {
  if (!viewBase_) return;
  viewBase_->UpdateAllViews(nullptr, 0, nullptr);
  // The picture of the scene as it was is cached: drop it and paint now.
  if (C3DView* view = threeDView()) {
    (void)view->DiscardViewCaches();
    if (view->GetSafeHwnd() != nullptr)
      (void)view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

int C3DFoldAngTool::Start(CCadView* view) {
  tracking_ = false;
  return CDragTool::Start(view);
}

// An existing slider window is kept, so a repeated call creates no second one. The result is 0
// only when creating the window fails.
int C3DFoldAngTool::PrepareDrag() {
  if (slider_.GetSafeHwnd() != nullptr) return 1;
  CWnd* bar = viewBase_ ? static_cast<CWnd*>(viewBase_->GetFrameObject()) : nullptr;
  // Without a tool bar (a view outside the main frame) the slider keeps
  // its values without windows.
  if (bar == nullptr) return 1;
  CPoint at(0, 0);
  return slider_.Create(at, this, bar) ? 1 : 0;
}

void C3DFoldAngTool::End() {
  CDragTool::End();
  // OnSliderTracking lowers this flag for the preview; raising it here keeps a drag cut short by
  // the tool's end from leaving the view in preview state.
  if (C3DView* view = threeDView()) view->SetFinalPictureFlag(1);
}

// Puts the tool back to its start: the engine's selection is freed first, so that the slider state
// and the prompt worked out below are those of an empty selection.
void C3DFoldAngTool::Refresh() {
  CTool::Refresh();
  if (viewBase_) {
    engine::engineFreeFoldSelection(viewBase_->GetWorkspace());
    viewBase_->ResetSelection(1);
    updateViews();
  }
  slider_.Show(true);
  storedAngle_ = 0.0f;
  slider_.SetLimits(-180.0f, 180.0f, kFoldLimitFree, 0, false);
  slider_.SetValue(0.0f);
  sliderEnabled_ = !selectionEmpty();
  slider_.Enable(sliderEnabled_);
  tracking_ = false;
  // Ends a press still under way, with its band and capture, and sets the prompt again through
  // UpdateStatusText.
  SetPressed(false);
}

void C3DFoldAngTool::SetView(CCadView* view) {
  // Only a press that moves on into a different view needs carrying over; it is done before the
  // base class takes the new view, while viewBase_ still gives the window to repaint.
  if (pressed_ && pressView_ != nullptr && viewBase_ != nullptr && view != nullptr && view != pressView_) {
    clearRubberBand();
    if (CWnd* current = viewBase_->GetView(); current != nullptr && current->GetSafeHwnd() != nullptr)
      (void)current->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CWnd* from = pressView_->GetView();
    CWnd* to = view->GetView();
    if (from != nullptr && to != nullptr) {
      // The point travels through screen pixels. With client origins at screen (100,100) and
      // (300,100), a press at (10,20) is (110,120) on the screen and (-190,20) in the new view.
      // pickPress_ is left alone: it still names the window the press fell in.
      POINT p{pressPoint_.x, pressPoint_.y};
      from->ClientToScreen(&p);
      to->ScreenToClient(&p);
      pressPoint_ = CPoint(p.x, p.y);
    }
    // The design point is worked out again from the moved pixels, since each view has its own
    // mapping from pixels to the design.
    pressDesignPoint_ = view->DeviceToDesign(CCoord(pressPoint_.x, pressPoint_.y));
    pressView_ = view;
  }
  CDragTool::SetView(view);
}

void C3DFoldAngTool::Suspend(int flag) {
  CDragTool::Suspend(flag);
  if (flag != 0 || !viewBase_) return;
  // The working tool again after a temporary one.
  if (selectionEmpty() || !sliderEnabled_) {
    slider_.Enable(false);
    return;
  }
  // The angle is read from the engine again, so the slider shows what the selection has now and
  // not the value from before the suspension.
  slider_.SetValue(selectedAngle());
  slider_.Enable(true);
  (void)slider_.FocusValueBox();
  engine::engineEndFoldDrag(viewBase_->GetWorkspace(), viewBase_->GetPlotContext());
}

// A result of 1 says the cursor is set; 0, for another view or a place outside the client area,
// leaves it to the caller.
int C3DFoldAngTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (hitTest != kCursorHitClient || view == nullptr || view != viewBase_) return 0;
  (void)ShowAppCursor(kFoldCursor);
  return 1;
}

void C3DFoldAngTool::SetPressed(bool pressed) {
  // Feedback, band and capture are dropped only on the change from pressed to not pressed. The
  // prompt below is refreshed on each call, changed or not.
  if (pressed_ && !pressed) {
    EraseFeedback();
    clearRubberBand();
    ReleaseCapture();
  }
  pressed_ = pressed;
  UpdateStatusText();
}

// Runs at the start of each move and release, so a press that lost the capture is ended before its
// points are used and that release picks nothing. A view without a window is not tested, and its
// press stands.
void C3DFoldAngTool::CheckCapture() {
  if (!pressed_ || !viewBase_) return;
  CWnd* window = viewBase_->GetView();
  if (window != nullptr && window->GetSafeHwnd() != nullptr && CWnd::GetCapture() != window)
    SetPressed(false);
}

void C3DFoldAngTool::UpdateStatusText() {
  if (!viewBase_) return;
  // While the view takes the keys for a value, no prompt.
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  UINT prompt = kPromptChangeAngle;
  // The same-as mode comes before the selection test, since its next click copies an angle
  // whatever is selected.
  if (slider_.sameAsPicked != 0)
    prompt = kSliderCopyAnglePrompt;
  else if (selectionEmpty())
    prompt = IsAllFolds() ? kPromptSelectForAll : kPromptSelectCreases;
  viewBase_->SetStatusText(LoadResourceString(prompt), 0);
}

void C3DFoldAngTool::OnLButtonDown(CCadView* view, UINT flags, CPoint point) {
  toggledOff_ = false;
  // A press still marked as down, whose release never came, is ended before the new one starts.
  if (pressed_) SetPressed(false);
  // A plain press empties the selection at once, before it is known what the release will pick. In
  // same-as mode the selection stays, because it is what receives the copied angle.
  if ((flags & (MK_SHIFT | MK_CONTROL)) == 0 && slider_.sameAsPicked == 0 && viewBase_) {
    engine::engineFreeFoldSelection(viewBase_->GetWorkspace());
    updateViews();
  }
  // The base class takes the position here too, so its stored cursor is up to date even when no
  // mouse move came before the press.
  CDragTool::OnMouseMove(view, flags, point);
  pressPoint_ = point;
  pressView_ = view;
  pickPress_ = pickPlaceOf(view, point);
  if (view != nullptr) pressDesignPoint_ = view->DeviceToDesign(CCoord(point.x, point.y));
  SetPressed(true);
  // With the capture held, moves and the release still arrive when the mouse leaves the window.
  if (viewBase_) viewBase_->SetCapture();
}

void C3DFoldAngTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  CheckCapture();
  CDragTool::OnMouseMove(view, flags, point);
  // A same-as pick uses a single point, so it shows no band.
  if (pressed_ && slider_.sameAsPicked == 0) trackRubberBand(view, point);
}

// bandWindow_ may point to a close-up that has since been closed. It is therefore only compared
// with the press view and the close-ups now open, and null comes back when none matches.
CWnd* C3DFoldAngTool::bandWindow() const {
  if (bandWindow_ == nullptr || pressView_ == nullptr) return nullptr;
  if (bandWindow_ == static_cast<CGWnd*>(pressView_)) return pressView_->GetView();
  // A close-up of the view, while it is still open.
  auto* qnView = dynamic_cast<CQNView*>(pressView_);
  if (qnView == nullptr) return nullptr;
  for (CZoomWnd* closeUp : qnView->GetCloseUps())
    if (static_cast<CGWnd*>(closeUp) == bandWindow_) return closeUp;
  return nullptr;
}

void C3DFoldAngTool::trackRubberBand(CCadView* view, CPoint point) {
  // The band shows in the window under the pointer, from the press carried
  // into that window's pixels (through the scene point under it when the
  // press fell in another window); else in the press view.
  CGWnd* window = pressView_;
  CPoint start = pressPoint_, end = point;
  const PickPlace at = pickPlaceOf(view, point);
  // Three cases: one window with a camera uses both picked points as they are; two windows with at
  // least one camera need the press converted; anything else keeps the press view and its own
  // pixels.
  if (at.window == pickPress_.window && at.hasCamera) {
    window = at.window;
    start = pickPress_.point;
    end = at.point;
  } else if (at.window != pickPress_.window && (at.hasCamera || pickPress_.hasCamera) && viewBase_) {
    int32_t x = 0, y = 0;
    if (engine::engineConvertPickPoint(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                       cameraOf(pickPress_), pickPress_.point.x, pickPress_.point.y,
                                       cameraOf(at), 5.0f, &x, &y)) {
      window = at.window;
      start = CPoint(x, y);
      end = at.point;
    }
  }
  // Must come before the band fields are set: clearRubberBand switches the band off and repaints
  // the window still held in bandWindow_, which wipes the line left there.
  if (window != bandWindow_) clearRubberBand();
  bandOn_ = true;
  bandWindow_ = window;
  bandStart_ = start;
  bandEnd_ = end;
  CWnd* shown = bandWindow();
  if (shown != nullptr && shown->GetSafeHwnd() != nullptr)
    (void)shown->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// bandOn_ goes down first so that the coming repaint draws no line, and the window is looked up
// before bandWindow_ is emptied, since bandWindow() depends on it.
void C3DFoldAngTool::clearRubberBand() {
  if (!bandOn_) return;
  bandOn_ = false;
  CWnd* window = bandWindow();
  bandWindow_ = nullptr;
  if (window != nullptr && window->GetSafeHwnd() != nullptr) window->Invalidate(TRUE);
}

// Called for each painted window, but the line's ends are pixels of one window, so others are
// passed over.
void C3DFoldAngTool::OnViewPaint(CGWnd* window, CDC* dc) {
  CDragTool::OnViewPaint(window, dc);
  if (!bandOn_ || dc == nullptr || window == nullptr || window != bandWindow_) return;
  const HGDIOBJ previous = dc->SelectObject(pal::CreatePen(PS_SOLID, 1, kFeedbackColour));
  (void)dc->MoveToEx(bandStart_.x, bandStart_.y, nullptr);
  (void)dc->LineTo(bandEnd_.x, bandEnd_.y);
  (void)dc->SelectObject(previous);
}

void C3DFoldAngTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  CheckCapture();
  if (pressed_) {
    CDragTool::OnMouseMove(view, flags, point);
    if (slider_.sameAsPicked != 0)
      CopyAngleFromPick(view, point);
    else
      PickFoldsAt(view, point);
    SetPressed(false);
  }
  // A same-as pick that found a crease has reset sameAsPicked, and the note on the selection
  // follows. After a miss the mode is still on, and returning here keeps the "not close" message.
  if (slider_.sameAsPicked != 0 || !viewBase_) return;
  if (selectionEmpty())
    viewBase_->SetStatusText(LoadResourceString(kNotCloseToLine), 1);
  else
    viewBase_->SetStatusText(GetSelectionNote(), 1);
}

// Runs at the release and again from a double-click that must put a crease back. It picks,
// repaints, then rebuilds note, limits and slider state from what the engine now has selected.
void C3DFoldAngTool::PickFoldsAt(CCadView* view, CPoint point) {
  toggledOff_ = false;
  clearRubberBand();
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* plot = viewBase_->GetPlotContext();
  float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  if (tolerance <= 0.0f) tolerance = kDefaultTolerance;
  const float dx = static_cast<float>(point.x - pressPoint_.x);
  const float dy = static_cast<float>(point.y - pressPoint_.y);
  // The pick measures in the pixels of the window of the release (a 3D
  // close-up with its camera, or the view): a press in another window is
  // carried into them through the scene point under it.
  const PickPlace release = pickPlaceOf(view, point);
  const bool sameWindow = release.window == pickPress_.window;
  // "measured" means that both ends are pixels of the release window, so its camera can go with
  // them. Otherwise the plain view points are used and no camera is passed.
  bool measured = release.hasCamera && sameWindow;
  CPoint from = measured ? pickPress_.point : pressPoint_;
  if (!sameWindow && (release.hasCamera || pickPress_.hasCamera)) {
    int32_t x = 0, y = 0;
    if (engine::engineConvertPickPoint(workspace, plot, cameraOf(pickPress_), pickPress_.point.x,
                                       pickPress_.point.y, cameraOf(release), tolerance, &x, &y)) {
      from = CPoint(x, y);
      measured = true;
    }
  }
  const CPoint to = measured ? release.point : point;
  const engine::Camera* camera = measured ? cameraOf(release) : nullptr;
  const float cx = static_cast<float>(to.x - from.x);
  const float cy = static_cast<float>(to.y - from.y);
  // The comparison is strict and squared: with a tolerance of 5, a move of (3,3) gives 18 < 25 and
  // is a click, while (3,4) gives 25 and is a line. Ends in two different windows make a line
  // however close they lie.
  const bool click = measured ? sameWindow && cx * cx + cy * cy < tolerance * tolerance
                              : view == pressView_ && dx * dx + dy * dy < tolerance * tolerance;
  if (click) {
    const int32_t answer =
        engine::engineSelectFoldAt(workspace, plot, from.x, from.y, tolerance, IsAllFolds(), camera);
    // Answer 2 is remembered as "this click took the crease out", which OnLButtonDblClk uses.
    toggledOff_ = answer == 2;
  } else {
    (void)engine::engineSelectFoldsAcross(workspace, plot, from.x, from.y, to.x, to.y, IsAllFolds(), camera);
  }
  updateViews();
  // The note is cleared before the empty-selection return, so a pick that leaves nothing selected
  // does not keep the previous note.
  noteKind_ = 0;
  noteValue_ = 0.0f;
  noteStyle_ = 0;
  constraintMark_ = 0;
  if (selectionEmpty()) {
    slider_.SetLimits(-180.0f, 180.0f, kFoldLimitFree, 0, false);
    slider_.SetValue(0.0f);
    slider_.Enable(false);
    sliderEnabled_ = false;
    return;
  }
  slider_.Enable(true);
  sliderEnabled_ = true;
  const engine::FoldSelectionLimits limits =
      engine::engineGetFoldSelectionLimits(workspace, GetCommandId() == k3DFoldAllAnglesToolId);
  noteKind_ = limits.noteKind;
  noteValue_ = limits.noteValue;
  noteStyle_ = limits.noteStyle;
  constraintMark_ = limits.constraintMark;
  if (limits.kind == kFoldLimitFree) {
    slider_.SetLimits(-180.0f, 180.0f, kFoldLimitFree, constraintMark_, false);
  } else if (limits.kind == kFoldLimitFixed) {
    // A fixed selection still shows its angle, but the slider is disabled and the value box gets
    // no focus.
    slider_.SetLimits(limits.min, limits.max, kFoldLimitFixed, constraintMark_, false);
    slider_.SetValue(engine::engineGetSelectedFoldAngle(workspace));
    slider_.Enable(false);
    sliderEnabled_ = false;
    return;
  } else {
    slider_.SetLimits(limits.min, limits.max, limits.kind, constraintMark_, false);
  }
  slider_.SetValue(engine::engineGetSelectedFoldAngle(workspace));
  (void)slider_.FocusValueBox();
  engine::engineEndFoldDrag(workspace, plot);
}

// The too-thick note is worded by FoldOperationName from the style; the other kinds use the value.
// A unit factor above 1 is taken to mean inches.
std::string C3DFoldAngTool::GetSelectionNote() {
  if (noteKind_ == kNoteTooThick) return FoldOperationName(kOperationTooThick, noteStyle_);
  const bool inches = viewBase_ != nullptr && viewBase_->GetUnitFactor() > 1.0f;
  return FoldSelectionNoteText(noteKind_, noteValue_, inches);
}

// The picked angle is handled like a settled slider value: OnSliderChanged folds the selection,
// then the slider shows it. A miss leaves same-as mode on, so the user can click again.
void C3DFoldAngTool::CopyAngleFromPick(CCadView* view, CPoint point) {
  if (!viewBase_) return;
  float tolerance = viewBase_->GetViewValue(kSnapToleranceValue);
  if (tolerance <= 0.0f) tolerance = kDefaultTolerance;
  // The mouse position the drag base last took, in whole pixels.
  const CPoint at = view != nullptr && std::isfinite(deviceCursor_.x) && std::isfinite(deviceCursor_.y)
                        ? CPoint(static_cast<int>(deviceCursor_.x), static_cast<int>(deviceCursor_.y))
                        : point;
  float angle = 0.0f;
  const PickPlace place = pickPlaceOf(view, at);
  if (engine::enginePickFoldAngle(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), place.point.x,
                                  place.point.y, tolerance, &angle, cameraOf(place)) == 0) {
    viewBase_->SetStatusText(LoadResourceString(kNotCloseToCrease), 1);
    return;
  }
  OnSliderChanged(&slider_, angle);
  slider_.SetValue(angle);
  slider_.sameAsPicked = 0;
}

void C3DFoldAngTool::OnLButtonDblClk(CCadView* view, UINT flags, CPoint point) {
  if (slider_.sameAsPicked != 0 || !viewBase_) return;
  // The first click of the pair may have taken the crease out of the selection, as a Ctrl or Shift
  // click on a selected crease does. Picking again brings it back before the angle is set.
  if (toggledOff_) PickFoldsAt(view, point);
  if (selectionEmpty()) return;
  float angle = (flags & MK_CONTROL) != 0 ? -90.0f : 90.0f;
  // Already there (within the angle tolerance, 1e-5 radians): lay it flat.
  if (std::fabs(engine::engineGetSelectedFoldAngle(viewBase_->GetWorkspace()) - angle) <= kSameAngleDegrees)
    angle = 180.0f;
  // The target is held within the slider's limits: with a range of -90 to 120, a crease already at
  // 90 aims for 180 and ends at 120.
  if (static_cast<float>(slider_.GetMin()) > angle)
    angle = static_cast<float>(slider_.GetMin());
  else
    angle = std::min(angle, static_cast<float>(slider_.GetMax()));
  foldTo(angle);
  slider_.SetValue(angle);
}

// Asked again after each preview and each settled angle, so the icon matches the folds as they now
// stand. viewBase_ is not tested here; callers do that first.
void C3DFoldAngTool::refreshConstraintMark() {
  constraintMark_ = engine::getSelectedFoldsConstraintKind(viewBase_->GetWorkspace());
  slider_.SetConstraintIcon(constraintMark_);
}

// The shared end of slider changes, same-as picks and double-clicks. The final flag and the
// dropped edge caches come before the document is told, so that the repaints it causes do not use
// preview edges. Callers make sure that viewBase_ is set.
void C3DFoldAngTool::foldTo(float degrees) {
  (void)engine::engineSetSelectedFoldAngle(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), degrees,
                                           engine::kFoldFinal);
  refreshConstraintMark();
  if (C3DView* view = threeDView()) {
    view->SetFinalPictureFlag(1);
    view->DiscardEdgeCaches();
  }
  // The document is changed: all its views are updated and it is marked modified.
  (void)viewBase_->NotifyDocument(viewBase_, nullptr);
  updateViews();
}

// Previews the angle while the thumb moves. The views are repainted, but the document is not told
// until OnSliderChanged settles the value.
void C3DFoldAngTool::OnSliderTracking(CSlider*, float value) {
  if (!viewBase_) return;
  tracking_ = true;
  (void)engine::engineSetSelectedFoldAngle(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), value,
                                           engine::kFoldPreview);
  refreshConstraintMark();
  if (C3DView* view = threeDView()) view->SetFinalPictureFlag(0);
  updateViews();
}

void C3DFoldAngTool::OnSliderChanged(CSlider*, float value) {
  if (!viewBase_) return;
  tracking_ = false;
  foldTo(value);
}

}  // namespace views
