/*
 * Turns mouse, wheel, key and timer input into tool calls, pans and zooms of a view, and
 * separately decides which tool commands are enabled and how the fold commands are labelled. The
 * router asks its host for state and effects, while two small gesture objects remember a
 * middle-button press and a run of wheel notches. Both save the transform at their start, and each
 * later step restores it and applies the total movement or factor, so rounding does not build up.
 * A press must come before a drag begins, and a drag must begin before its steps are taken.
 */
#include "ui/views/view_input.h"

#include <cmath>
#include <cstdlib>

#include "frontend/view_gesture_entries.h"

namespace views {

namespace {

// Stands in when the percent setting is zero or not finite, and when a zoom-out step would leave
// no positive factor.
constexpr double kDefaultWheelStep = 0.1;

// Fold selection kinds that leave the fold command of 25946 on its plain label.
bool plainFoldKind(int kind) { return kind == 1 || kind == 9 || kind == 12; }

bool foldQueryReady(const ToolUpdateState& s) { return !s.foldModelPending && s.foldQuery != 0; }

}  // namespace

// Shift wins when both keys are held.
int StillClickAction(const MouseSettings& settings, bool shift, bool ctrl) {
  if (shift) return settings.upShiftOption;
  if (ctrl) return settings.upCtrlOption;
  return settings.upOption;
}

// 25 gives 0.25. The sign is kept, so a negative percentage reverses the wheel direction.
double WheelStep(float percent) {
  if (!std::isfinite(percent) || percent == 0.0f) return kDefaultWheelStep;
  return percent * 0.01;
}

// With step 0.1, a delta of 120 gives 1.1, 240 gives 1.21 and -120 gives 0.9. One notch in and one
// out therefore leave 0.99, not exactly 1.
double NotchFactor(double step, int delta) {
  if (delta == 0) return 1.0;
  double base = 1.0 + (delta > 0 ? step : -step);
  // A step that would give a factor of 0 or less zooms by the default step.
  if (!(base > 0.0)) base = 1.0 + (delta > 0 ? kDefaultWheelStep : -kDefaultWheelStep);
  // The direction is already in the base, so the exponent is the unsigned number of notches; a
  // delta of 60 takes the square root of one notch.
  const double factor = std::pow(base, std::fabs(delta / 120.0));
  // An overflow or underflow of the power becomes "no zoom", so callers can divide by the factor.
  return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

// Dragging up enlarges. In a window 800 high, 200 pixels up give e^1, about 2.72, and 200 down
// give its reciprocal, about 0.37.
double DragZoomFactor(int pressY, int pointerY, int clientHeight) {
  if (clientHeight <= 0) return 1.0;
  return std::exp(4.0 * (pressY - pointerY) / static_cast<double>(clientHeight));
}

// o is the weight of the old centre. With anchor x 100, old centre 0 and factor 2, the new centre
// is 50, which keeps the anchor at its pixel; with moveCenter it is 75, pulling the anchor towards
// the middle. Zooming out never uses the squared weight. The factor must not be 0.
CCoord ZoomCentre(const CCoord& anchor, const CCoord& viewCentre, double factor, bool moveCenter) {
  double o = 1.0 / factor;
  if (factor > 1.0 && moveCenter) o *= o;
  return CCoord(anchor.x * (1.0 - o) + viewCentre.x * o, anchor.y * (1.0 - o) + viewCentre.y * o);
}

CCoord ZoomFixedPoint(const CCoord& viewCentre, const CCoord& newCentre, double factor) {
  // Scaling about q keeps q; the centre point c comes to the window centre
  // when (q - C) + f (c - q) = 0, so q = (C - f c) / (1 - f).
  if (std::fabs(1.0 - factor) < 1e-9) return newCentre;
  // With C = 0, c = 50 and f = 2 this gives 100, the anchor of the plain zoom. Near f = 1 the
  // divisor vanishes, hence the early return above.
  return CCoord((viewCentre.x - factor * newCentre.x) / (1.0 - factor),
                (viewCentre.y - factor * newCentre.y) / (1.0 - factor));
}

bool ZoomWorthDrawing(double factor) { return std::fabs(factor - 1.0) > kZoomSkip; }

// Compared with squared limits, which saves the square root.
long SquaredDistance(const CPoint& a, const CPoint& b) {
  const long dx = static_cast<long>(a.x) - b.x;
  const long dy = static_cast<long>(a.y) - b.y;
  return dx * dx + dy * dy;
}

SavedTransform SavedTransform::Of(const engine::DeviceArea& area) {
  return SavedTransform{area.tx, area.ty, area.m11, area.m12, area.m21, area.m22};
}

// Only the transform is put back; the other fields of the area, such as its width and height, stay
// as they are.
void SavedTransform::RestoreInto(engine::DeviceArea& area) const {
  area.tx = tx;
  area.ty = ty;
  area.m11 = m11;
  area.m12 = m12;
  area.m21 = m21;
  area.m22 = m22;
}

// ---- middle button ----

void MiddleButtonGesture::Press(const CPoint& point, const CCoord& viewCentre) {
  down_ = true;
  dragging_ = false;
  press_ = point;
  pressViewCentre_ = viewCentre;
}

// Movement must exceed the limit, while a still click must stay below it; a distance exactly at
// the limit is neither.
bool MiddleButtonGesture::MoveStartsDrag(const CPoint& pointer) const {
  return down_ && !dragging_ && SquaredDistance(pointer, press_) > kDragStartSquared;
}

void MiddleButtonGesture::BeginDrag(const CCoord& pressDesignPoint, const SavedTransform& transform) {
  dragging_ = true;
  // Starting at the press point makes the first step include the movement that was needed to start
  // the drag.
  previous_ = press_;
  dragDesignPoint_ = pressDesignPoint;
  dragTransform_ = transform;
}

// Returns the movement since the last call, so it must be called once per drawn pan step. From a
// press at x 100, pointers at 104 and 110 give steps of 4 and 6.
CPoint MiddleButtonGesture::StepTo(const CPoint& pointer) {
  const CPoint step(pointer.x - previous_.x, pointer.y - previous_.y);
  previous_ = pointer;
  return step;
}

bool MiddleButtonGesture::IsStillClick(const CPoint& release, DWORD now, DWORD lastWheelTick) const {
  // Unsigned subtraction stays right when the tick counter wraps round to zero between the two
  // readings.
  const DWORD sinceWheel = now - lastWheelTick;
  return SquaredDistance(release, press_) < kDragStartSquared && sinceWheel > kStillClickWheelPause;
}

void MiddleButtonGesture::Release() {
  down_ = false;
  dragging_ = false;
}

// ---- wheel sequence ----

void WheelSequence::Accumulate(int delta, double step) {
  // Notches multiply: two of 1.1 make 1.21 relative to the saved transform. A zero delta resets
  // the product to 1.
  factor_ = delta == 0 ? 1.0 : NotchFactor(step, delta) * factor_;
}

bool WheelSequence::NeedsRestart(const CPoint& pointer) const {
  return !running_ || SquaredDistance(pointer, point_) > kWheelRestartSquared;
}

void WheelSequence::Start(const CPoint& pointer, int delta, double step, const CCoord& anchor,
                          const CCoord& viewCentre, const SavedTransform& transform) {
  running_ = true;
  point_ = pointer;
  // Replaces the product, dropping whatever was accumulated before the restart.
  factor_ = NotchFactor(step, delta);
  anchor_ = anchor;
  viewCentre_ = viewCentre;
  transform_ = transform;
}

CCoord WheelSequence::Centre(bool moveCenter) const { return ZoomCentre(anchor_, viewCentre_, factor_, moveCenter); }

bool WheelSequence::MoveEnds(const CPoint& pointer) const {
  return running_ && SquaredDistance(pointer, point_) > kWheelEndSquared;
}

void WheelSequence::End() {
  running_ = false;
  factor_ = 1.0;
}

// ---- routing ----

bool InputReachesTool(bool active, int filtered, bool partsLayout, int toolId) {
  if (!active) return false;
  // A filtered event still gets through for the one tool that works in the parts layout.
  return filtered == 0 || (partsLayout && toolId == kPartsLayoutToolId);
}

// ---- tool-command update rules ----

bool ToolCommandEnabled(int id, const ToolUpdateState& s) {
  const int f = s.foldMode;
  switch (id) {
    case 25521: return f == 0 || f == 2;
    case 25574: case 25575: case 25828: case 25829: case 25830: case 25831:
    case 25837: case 25838: case 25865: case 25866:
      return f == 0;
    case 25576: return !(s.is3D && s.foldSecondSwitch);
    case 25613: case 25614: return s.singleDesignSelected;
    case 25801: return s.animationFrames > 0;
    case 25799: case 25800: case 25802: case 25839: case 25840: case 25841: case 25917:
      return false;
    case 25867: case 25868:
      // The camera takes up one entry of the stack when it is there, so two entries are then
      // needed for one stored view.
      return s.is3D && f == 0 && s.viewStackCount >= (s.cameraInStack ? 2 : 1);
    case 25921: return s.sceneDesignCount > 0;
    case 25945: return !s.foldModelPending && s.foldableDesigns != 0;
    case 25946:
      // Stricter than the label rule of the other fold commands: the query must be exactly 1 and
      // the kind not 1, 9 or 12.
      return !s.foldModelPending && s.foldQuery == 1 && !plainFoldKind(s.foldKind);
    case 25947: return foldQueryReady(s);
    case 25948: return foldQueryReady(s) && s.foldQuery == 2;
    case 25961: return foldQueryReady(s) && s.foldFirstCount > 0;
    case 25962: return foldQueryReady(s) && s.foldSecondCount > 0;
    // Commands without a rule here stay enabled.
    default: return true;
  }
}

// Returns false for an id that is not a fold command and leaves group and kind untouched.
bool FoldLabelChoice(int id, const ToolUpdateState& s, int& group, int& kind) {
  const bool ran = !s.foldModelPending && s.foldQuery != 0;
  switch (id) {
    case 25946:
      group = 1;
      // Kind 2 is the fallback label, so kinds 1, 9 and 12 show it here, whereas the other fold
      // commands below show their kind as it is.
      kind = ran && s.foldQuery == 1 && !plainFoldKind(s.foldKind) ? s.foldKind : 2;
      return true;
    case 25947: group = 2; break;
    case 25948: group = 5; break;
    case 25961: group = 4; break;
    case 25962: group = 3; break;
    default: return false;
  }
  kind = ran ? s.foldKind : 2;
  return true;
}

}  // namespace views

namespace views {

// ---- the input router ----

namespace {

// The tool's feedback is taken down before the picture moves under it and
// forgets where it was drawn (the hover step brings it back).
void hideFeedback(CTool* tool) {
  if (!tool) return;
  tool->ShowFeedback(1);
  tool->EraseFeedback();
  tool->DetachView();
}

// Key flags of mouse messages.
constexpr UINT kShiftHeld = 0x0004;
constexpr UINT kCtrlHeld = 0x0008;

constexpr int kMoveCenterId = 27884;
constexpr int kWheelPercentId = 27877;

}  // namespace

// The parts-layout exception is asked only of input the filter refuses.
bool ViewInputRouter::reachesTool() {
  if (!host_.InputActive()) return false;
  const int filtered = host_.InputFiltered();
  return filtered == 0 || InputReachesTool(true, filtered, host_.InputPartsLayout(), host_.InputToolId());
}

CCoord ViewInputRouter::windowCentre() {
  const engine::DeviceArea* area = host_.InputArea();
  // Dividing by 2.0 keeps the half pixel of an odd size: a width of 801 gives 400.5.
  return host_.PixelToDesign(CCoord(area->width / 2.0, area->height / 2.0));
}

// The area must hold the transform the factor is counted from, so callers restore the saved one
// first.
void ViewInputRouter::zoomTo(double factor, const CCoord& viewCentre, const CCoord& newCentre) {
  const CCoord fixed = ZoomFixedPoint(viewCentre, newCentre, factor);
  const double point[2] = {fixed.x, fixed.y};
  engine::engineScaleViewAbout(nullptr, host_.InputArea(), factor, point);
}

void ViewInputRouter::LButtonDown(UINT flags, const CPoint& point) {
  // Focus is taken even when the press does not reach the tool.
  host_.FocusView();
  if (reachesTool())
    if (CTool* tool = host_.InputTool(1)) tool->OnLButtonDown(host_.InputCadView(), flags, point);
}

void ViewInputRouter::LButtonUp(UINT flags, const CPoint& point) {
  if (reachesTool())
    if (CTool* tool = host_.InputTool(1)) tool->OnLButtonUp(host_.InputCadView(), flags, point);
}

void ViewInputRouter::LButtonDblClk(UINT flags, const CPoint& point) {
  // Double clicks have no parts-layout exception, unlike single presses and moves.
  if (host_.InputActive() && host_.InputFiltered() == 0)
    if (CTool* tool = host_.InputTool(1)) tool->OnLButtonDblClk(host_.InputCadView(), flags, point);
}

void ViewInputRouter::MouseMove(UINT flags, const CPoint& point) {
  cursorPoint_ = CCoord(point.x, point.y);
  if (!reachesTool()) return;
  if (!middle_.IsDown()) {
    // The feedback hidden at the start of the wheel run returns before the tool sees this move.
    if (wheel_.MoveEnds(point)) {
      if (CTool* tool = host_.InputTool(1)) tool->ShowFeedback(0);
      wheel_.End();
    }
    if (CTool* tool = host_.InputTool(1)) tool->OnMouseMove(host_.InputCadView(), flags, point);
    return;
  }
  host_.StartHoverTimer();
  if (!middle_.IsDragging()) {
    if (middle_.MoveStartsDrag(point)) startDrag();
    return;
  }
  // Without forwarded moves the drag depends on the capture; once that is lost, the picture no
  // longer follows the pointer.
  if (!host_.MovesForwarded() && !host_.HoldsCapture()) {
    host_.DropCapture();
    return;
  }
  cursorPoint_ = CCoord(point.x, point.y);
  dragStep(point);
}

void ViewInputRouter::startDrag() {
  const CPoint press = middle_.PressPoint();
  // Uses the press point, not the present pointer, so the design point first grabbed is the one
  // that is dragged.
  middle_.BeginDrag(host_.PixelToDesign(CCoord(press.x, press.y)), SavedTransform::Of(*host_.InputArea()));
  if (!host_.MovesForwarded()) host_.TakeCapture();
  hideFeedback(host_.InputTool(1));
}

void ViewInputRouter::dragStep(const CPoint& pointer) {
  engine::DeviceArea* area = host_.InputArea();
  const int mode = host_.InputMouseSettings().moveOption;
  if (mode == kDragPan) {
    // The press point follows the pointer: the existing pixels are scrolled
    // by the step and only what comes into view is drawn.
    middle_.DragTransform().RestoreInto(*area);
    // Read after the restore, so that pointer and press point are converted by the same transform.
    const CCoord under = host_.PixelToDesign(CCoord(pointer.x, pointer.y));
    const double scale = engine::engineTransformScale(area);
    // The pixels already hold the earlier steps and move only by the latest one, while the
    // transform is rebuilt from the start of the drag.
    host_.ScrollContents(middle_.StepTo(pointer));
    const bool keep = host_.HighGraphics();
    host_.SetHighGraphics(false);
    // At scale 2, a press on design x 10 with the pointer now over 15 shifts the picture by 10
    // pixels.
    area->tx += static_cast<float>((under.x - middle_.DragDesignPoint().x) * scale);
    area->ty += static_cast<float>((under.y - middle_.DragDesignPoint().y) * scale);
    host_.UpdateNow();
    host_.SetHighGraphics(keep);
  } else if (mode == kDragZoom) {
    const double m = DragZoomFactor(middle_.PressPoint().y, pointer.y, area->height);
    // Returns before the restore, so a skipped step leaves the view as last drawn.
    if (!ZoomWorthDrawing(m)) return;
    middle_.DragTransform().RestoreInto(*area);
    const bool moveCenter = host_.InputViewValue(kMoveCenterId) != 0.0f;
    const CCoord& viewCentre = middle_.PressViewCentre();
    zoomTo(m, viewCentre, ZoomCentre(middle_.DragDesignPoint(), viewCentre, m, moveCenter));
    host_.RedrawView(true);
  }
}

void ViewInputRouter::MButtonDown(const CPoint& point) {
  middle_.Press(point, windowCentre());
  // Kept until the button goes up; drawing during the gesture uses the plain graphics.
  savedHighGraphics_ = host_.HighGraphics();
  host_.SetHighGraphics(false);
}

void ViewInputRouter::MButtonUp(UINT flags, const CPoint& point) {
  // Restored before the redraw, so the final picture is drawn in full quality.
  host_.SetHighGraphics(savedHighGraphics_);
  if (savedHighGraphics_) host_.RedrawView(true);
  if (host_.HoverTimerRunning()) host_.StopHoverTimer();
  HoverStep();
  const bool wasDown = middle_.IsDown();
  if (!host_.InputActive()) {
    middle_.Release();
    return;
  }
  // A release without a press recorded here runs no click action.
  if (wasDown && middle_.IsStillClick(point, host_.InputTicks(), lastWheelTick_)) {
    const bool shift = (flags & kShiftHeld) != 0;
    const bool ctrl = (flags & kCtrlHeld) != 0;
    host_.RunStillClick(StillClickAction(host_.InputMouseSettings(), shift, ctrl), point);
  }
  if (!host_.MovesForwarded()) host_.DropCapture();
  if (CTool* tool = host_.InputTool(0)) tool->ShowFeedback(0);
  middle_.Release();
}

void ViewInputRouter::Wheel(int delta, const CPoint& client, const CPoint& screen) {
  if (host_.InputMouseSettings().scrollOption == 0) return;
  const WheelTarget target = host_.WheelTargetAt(screen);
  if (target == WheelTarget::None) return;
  const bool moveCenter = host_.InputViewValue(kMoveCenterId) != 0.0f;
  host_.StartHoverTimer();
  // Noted even for close-ups and while the middle button is down, so that turning the wheel during
  // a press keeps the release from counting as a still click.
  lastWheelTick_ = host_.InputTicks();
  const double step = WheelStep(host_.InputViewValue(kWheelPercentId));
  if (target == WheelTarget::DynamicCloseUp) {
    host_.ZoomCloseUpAt(screen, delta, step);
    return;
  }
  if (middle_.IsDown() || target != WheelTarget::View) return;
  // Accumulating first is harmless to a new run, because Start overwrites the factor.
  wheel_.Accumulate(delta, step);
  if (wheel_.NeedsRestart(client)) {
    wheel_.Start(client, delta, step, host_.PixelToDesign(CCoord(client.x, client.y)), windowCentre(),
                 SavedTransform::Of(*host_.InputArea()));
    hideFeedback(host_.InputTool(1));
  }
  const double factor = wheel_.Factor();
  if (ZoomWorthDrawing(factor)) {
    const bool keep = host_.HighGraphics();
    host_.SetHighGraphics(false);
    // The factor covers the whole run, so it is applied to the transform saved at its start;
    // applying 1.21 to a view already enlarged by 1.1 would zoom too far.
    wheel_.Transform().RestoreInto(*host_.InputArea());
    zoomTo(factor, wheel_.ViewCentre(), wheel_.Centre(moveCenter));
    host_.RedrawView(true);
    host_.SetHighGraphics(keep);
  }
  // Also called when the zoom was too small to draw; the factor is kept and counts towards the
  // next notch.
  host_.AfterWheelNotch();
}

// Only answers whether the view accepts the key; the key itself plays no part.
bool ViewInputRouter::KeyDown(UINT key, UINT repeat, UINT flags) {
  (void)key, (void)repeat, (void)flags;
  return host_.InputActive() && host_.InputFiltered() == 0;
}

bool ViewInputRouter::TakesCharacters() { return host_.InputActive() && host_.InputFiltered() == 0; }

void ViewInputRouter::Timer(UINT_PTR id) {
  if (host_.InputActive() && host_.InputFiltered() == 0)
    if (CTool* tool = host_.InputTool(1)) tool->OnTimer(id);
  // Runs even when the view is inactive or filtered, so hidden feedback can still return.
  if (id == kHoverTimerId) HoverStep();
}

// Undoes hideFeedback: the tool shows its feedback again and gets its view back after the old
// drawing is erased.
void ViewInputRouter::HoverStep() {
  if (CTool* tool = host_.InputTool(0)) {
    tool->ShowFeedback(0);
    tool->EraseFeedback();
    tool->SetView(host_.InputCadView());
  }
  // During a drag the timer keeps running.
  if (!middle_.IsDragging() && host_.HoverTimerRunning()) host_.StopHoverTimer();
}

}  // namespace views
