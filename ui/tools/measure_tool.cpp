/*
 * Runs an interactive measuring tool with a small button pane, a result box that follows the mouse
 * and result dialogs opened by clicks. Each mouse move snaps to the drawing, GetHoverKind
 * classifies the hit, and a box of measurements or attributes is drawn, followed by the rubber
 * band. AfterSnap handles a click: it opens a dialog for an item, or keeps a first point and waits
 * for a second. state_ tells these two phases apart, and shownMode_ mirrors the mode held by the
 * pane. The order of erasing and drawing matters throughout, because the band is cut around the
 * box.
 */
#include "ui/tools/measure_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "defaults/defaults_services.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "frontend/measure_entries.h"
#include "frontend/snap_entries.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"

namespace {

// Prompts of the status pane.
constexpr UINT kPromptFirstPick = 21956;
constexpr UINT kPromptSecondPoint = 21948;
constexpr UINT kPromptPixelSnap = 24503;
// Captions of the pane's buttons.
constexpr UINT kCaptionMeasure = 23418;
constexpr UINT kCaptionAttributes = 23419;
constexpr UINT kCaptionDelete = 23438;
constexpr UINT kCaptionExit = 23482;

// Snap modes the tool sets for the next move.
constexpr int kMeasureSnapMode = 0x10F600;  // lines, arcs, construction items, points
constexpr int kPointSnapMode = 0x600;
constexpr int kControlSnapMode = 0x700;     // points and coordinates
constexpr int kAttributeSnapMode = 0x10C000;  // lines and arcs

// The pixel tolerance is converted to design units through the view under the mouse, so its reach
// in the drawing depends on that view. Without a view the fixed tolerance below is used instead.
constexpr int kPickTolerancePixels = 3;
constexpr float kNoViewTolerance = 5.0f;
constexpr COLORREF kRubberBandColour = RGB(255, 128, 255);

constexpr UINT kKeyTab = 9;
constexpr UINT kKeyLeft = 37;
constexpr UINT kKeyRight = 39;
constexpr UINT kHitClient = 1;

POINT roundedPixel(const CCoord& pixel) {
  POINT p{};
  pixel.ToPoint(p);
  return p;
}

// A negative radius marks the segment as straight, the same test GetHoverKind uses to tell lines
// from arcs. The length is filled in so that the intersection routine receives a complete
// geometry.
engine::SegmentGeom straightSegment(const POINT& a, const POINT& b) {
  engine::SegmentGeom s;
  s.radius = -1.0f;
  s.start = {float(a.x), float(a.y)};
  s.end = {float(b.x), float(b.y)};
  s.length = engine::hypotLength(s.end - s.start);
  return s;
}

// The squared distance is enough here because the results are only compared with each other, which
// saves a square root.
double distance2(const POINT& p, const engine::Point2D& q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  return dx * dx + dy * dy;
}

// The crossings of the line a-b with the box's edges, top, right, bottom
// and left in turn.
std::vector<engine::Point2D> boxCrossings(const POINT& a, const POINT& b, const RECT& box) {
  const POINT corners[] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  const engine::SegmentGeom line = straightSegment(a, b);
  std::vector<engine::Point2D> crossings;
  // The corner index wraps, so the fourth edge runs from the bottom left corner back to the top
  // left. One hit per edge is kept, which limits the result to four points.
  for (int i = 0; i < 4; ++i) {
    engine::Point2D hits[2];
    if (engine::engineIntersectSegments(straightSegment(corners[i], corners[(i + 1) % 4]), line, hits) > 0)
      crossings.push_back(hits[0]);
  }
  return crossings;
}

}  // namespace

// ---- pane buttons ----

BEGIN_MESSAGE_MAP(CPaneButton, CWnd)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CPaneButton::CreateButton(const std::string& caption, const RECT& rect, CWnd* parent, UINT id) {
  return Create(nullptr, caption.c_str(), WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CPaneButton::OnLButtonUp(UINT, CPoint) {
  if (!IsWindowEnabled()) return;
  // The click reaches the pane as WM_COMMAND with the button's id in the low word, which OnCommand
  // switches on. SendMessage returns after the pane has handled it.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), 0), 0);
}

void CPaneButton::paintWindow() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillRect(client, CreateSolidBrush(checked_ ? kButtonShadowColour : kButtonFaceColour));
  const HGDIOBJ old = dc.SelectObject(CreateResultFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(IsWindowEnabled() ? kWindowTextColour : kButtonShadowColour);
  // The caption is held as UTF-8 and converted to UTF-16 first, so the length passed to TextOutW
  // counts UTF-16 units, not bytes.
  const std::u16string text = platform::utf8StringToWide(GetWindowText());
  dc.TextOutW(2, 2, text.c_str(), static_cast<int>(text.size()));
  if (old) dc.SelectObject(old);
}

// ---- the control pane ----

bool CMeasureToolControls::CreatePane(CWnd* frame, int x) {
  if (frame == nullptr || !IsWindow(frame->GetSafeHwnd())) return false;
  // The pane starts one pixel wide because its final width depends on the captions. CreateControls
  // measures them and returns that width, or 0 when a button could not be made, which fails the
  // whole pane.
  if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(x, 0, x + 1, 30), frame, kTemplateId)) return false;
  const int width = CreateControls();
  if (width == 0) return false;
  MoveWindow(x, 0, width, 30, FALSE);
  return true;
}

int CMeasureToolControls::CreateControls() {
  struct Spec {
    UINT id;
    UINT caption;
    bool fixedHeight;
  } specs[] = {{kMeasureModeButton, kCaptionMeasure, false},
               {kAttributesModeButton, kCaptionAttributes, false},
               {kDeleteMeasurementsButton, kCaptionDelete, true},
               {kExitMeasureButton, kCaptionExit, true}};
  int x = 5, right = 0;
  const int y = 5;
  // Buttons are laid out left to right with a gap of 5. A caption 60 wide at x = 5 gives a button
  // from 5 to 85, and the next one starts at 90. If that first button were the last, the returned
  // pane width would be 89.
  for (const Spec& spec : specs) {
    const std::string caption = LoadResourceString(spec.caption);
    const SIZE size = MeasureResultText(caption);
    const RECT rect{x, y, x + size.cx + 20, y + (spec.fixedHeight ? 20 : size.cy)};
    auto button = std::make_unique<CPaneButton>();
    if (!button->CreateButton(caption, rect, this, spec.id)) return 0;
    buttons_.push_back(std::move(button));
    right = rect.right;
    x += size.cx + 25;
  }
  return right + 4;
}

// Returns null for an id whose button was not created, so callers test the result before using it.
CPaneButton* CMeasureToolControls::Button(UINT id) {
  for (auto& button : buttons_)
    if (button->GetDlgCtrlID() == id) return button.get();
  return nullptr;
}

void CMeasureToolControls::DoDataExchange(bool fromControls) {
  CPaneButton* measure = Button(kMeasureModeButton);
  CPaneButton* attributes = Button(kAttributesModeButton);
  if (measure == nullptr || attributes == nullptr) return;
  // Reading back looks at the attributes button alone: if it is not checked, the mode is 0. When
  // either button is missing, the function has already returned and mode keeps its value.
  if (fromControls) {
    mode = attributes->GetCheck() ? 1 : 0;
    return;
  }
  measure->SetCheck(mode == 0);
  attributes->SetCheck(mode == 1);
  measure->Invalidate();
  attributes->Invalidate();
}

void CMeasureToolControls::EnableModeButtons(bool enable) {
  for (UINT id : {kMeasureModeButton, kAttributesModeButton})
    if (CPaneButton* button = Button(id)) button->EnableWindow(enable);
}

void CMeasureToolControls::OnModeChanged(UINT id) {
  // An auto radio button checks itself and clears its group.
  if (CPaneButton* measure = Button(kMeasureModeButton)) measure->SetCheck(id == kMeasureModeButton);
  if (CPaneButton* attributes = Button(kAttributesModeButton)) attributes->SetCheck(id == kAttributesModeButton);
  // The checks must be set before this call, which derives mode from them, and mode must be set
  // before ApplyModeChange, which copies it into the tool. The repaint follows from there, as
  // SetState writes the mode back and invalidates both buttons.
  DoDataExchange(true);
  if (tool) tool->ApplyModeChange();
  // Focus goes back to the view so that the next key press reaches it and not the pane.
  if (view) view->SetFocus();
}

void CMeasureToolControls::OnDeleteMeasurements() {
  if (view == nullptr) return;
  if (CResultDialogs* dialogs = view->GetResultDialogs()) dialogs->CloseAll();
  view->SetFocus();
}

void CMeasureToolControls::OnExitTool() {
  if (!tool) return;
  tool->SetExitFlag();
  // The message is posted, not sent, so the click handler of this pane returns before the end of
  // the tool is processed. The tool owns the pane, so ending it from inside the handler could
  // destroy the object whose code is still running.
  if (CWnd* window = view ? view->GetView() : nullptr) (void)window->PostMessage(kToolFinishedMessage, 0, 0);
}

BOOL CMeasureToolControls::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kMeasureModeButton:
    case kAttributesModeButton:
      OnModeChanged(LOWORD(wParam));
      return TRUE;
    case kDeleteMeasurementsButton:
      OnDeleteMeasurements();
      return TRUE;
    case kExitMeasureButton:
      OnExitTool();
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

// ---- the tool's life ----

CMeasureTool::CMeasureTool()
    : sharedCatalog_(std::make_unique<CSubtypeCatalog>(nullptr, u"")),
      userCatalog_(std::make_unique<CSubtypeCatalog>(nullptr, u"")) {}

// The saved pixels are dropped without being put back on the screen. The pane holds a plain
// pointer to this tool, so it is destroyed here, while the tool still exists.
CMeasureTool::~CMeasureTool() {
  pal::DeleteObject(boxBackground_);
  controls_.reset();
}

int CMeasureTool::Start(CCadView* view) {
  // The view is attached first because PrepareDrag creates the pane in its frame and LoadCatalogs
  // reports errors through it. A missing pane stops the start with 0, whereas a catalog that fails
  // to load does not.
  AttachView(view);
  if (PrepareDrag() == 0) return 0;
  LoadCatalogs();
  SetView(view);
  Refresh();
  return 1;
}

void CMeasureTool::LoadCatalogs() {
  // The status of the user catalog is ignored, so its absence raises no message. A failure of the
  // shared catalog, in contrast, is reported below.
  userCatalog_->Load(defaults::kOriginUser, 0);
  const std::int32_t sharedKind = defaults::sharedDefaultsOrigin();
  const std::int32_t status = sharedCatalog_->Load(sharedKind, 0);
  if (status == defaults::kLoadDone) return;
  // A file that cannot be located leaves no error text of its own: the
  // lookup's message says why.
  const std::string text = platform::wstringToUtf8(status == defaults::kLoadNoFile
                                                       ? defaults::defaultsFileFaultText(sharedKind)
                                                       : defaults::lastDefaultsErrorText());
  CMessageHandler* handler = viewBase_ ? viewBase_->GetMessageHandler(1) : nullptr;
  if (handler) handler->ShowMessage(text, 0, nullptr);
  // LookupSubtypeName accepts a null catalog, so a subtype then shows the name from the user
  // catalog, or its bare number.
  sharedCatalog_.reset();
}

void CMeasureTool::Refresh() {
  pal::DeleteObject(boxBackground_);  // dropped without restoring the pixels
  if (controls_ && IsWindow(controls_->GetSafeHwnd()) && !controls_->IsWindowVisible()) ShowControls(1);
  CDragTool::Refresh();
  SetState(0);
}

int CMeasureTool::GetInitialMode(CCadView*) { return 1; }

void CMeasureTool::SetView(CCadView* view) {
  // The saved pixels are put back before the base class takes over the new view, so the box does
  // not outlive the change of view.
  EraseResultBox();
  CDragTool::SetView(view);
}

void CMeasureTool::Suspend(int flag) {
  // The rubber band is cut around the box: it is erased while the box still
  // stands, so that drawing it again removes exactly what was drawn.
  if (flag) {
    EraseFeedback();
    EraseResultBox();
  }
  CDragTool::Suspend(flag);
}

int CMeasureTool::PrepareDrag() {
  if (viewBase_ == nullptr) return 0;
  auto controls = std::make_unique<CMeasureToolControls>();
  // The pane is held by a local owner until it is complete, so a failed creation frees it and
  // leaves controls_ unchanged.
  if (!controls->CreatePane(static_cast<CWnd*>(viewBase_->GetFrameObject()), 0)) return 0;
  controls->view = viewBase_;
  controls->tool = this;
  // The mode buttons stay disabled until SetState(0) enables them, once the rest of the start has
  // been done.
  controls->EnableModeButtons(false);
  controls_ = std::move(controls);
  return 1;
}

void CMeasureTool::ShowControls(int show) {
  if (!controls_ || !IsWindow(controls_->GetSafeHwnd())) return;
  // Showing is refused while the view blocks tool input, but hiding still goes through.
  if (show && viewBase_ && viewBase_->IsToolInputBlocked()) return;
  controls_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// State 0 waits for a first pick and state 1 for the second point of a vector. In state 0 the
// pane's mode is overwritten from shownMode_, so a caller that changes the mode must update
// shownMode_ first or the change is lost. A held control key takes precedence over the snap mode
// of either state.
void CMeasureTool::SetState(int state) {
  state_ = state;
  const int control = controlDown_ ? kControlSnapMode : 0;
  if (state == 0) {
    if (controls_) {
      controls_->mode = shownMode_;
      controls_->DoDataExchange(false);
      controls_->EnableModeButtons(true);
    }
    if (viewBase_) viewBase_->SetFocus();
    SetAppSnapMode(control ? control : kMeasureSnapMode);
  } else if (state == 1) {
    SetAppSnapMode(control ? control : kPointSnapMode);
  }
}

// ---- application words ----

int CMeasureTool::AppSnapMode() const {
  CCadApp* app = GetCadApp();
  return app ? app->GetPickTargets() : 0;
}

int CMeasureTool::AppSnapOptions() const {
  CCadApp* app = GetCadApp();
  return app ? app->GetSnapFlags() : 0;
}

void CMeasureTool::SetAppSnapMode(int mode) {
  if (CCadApp* app = GetCadApp()) app->SetPickTargets(mode);
}

float CMeasureTool::UnitFactor() const {
  const float factor = viewBase_ ? viewBase_->GetUnitFactor() : 1.0f;
  // A factor of zero or below is replaced by 1, so callers can scale by the result without testing
  // it.
  return factor > 0.0f ? factor : 1.0f;
}

int CMeasureTool::GetSnapFlags() { return AppSnapOptions() | (controlDown_ ? engine::kSnapFreeCoord : 0); }

void CMeasureTool::ResetAlignmentLocks() { SetAlignmentLocks(1, 1); }

// ---- prompts and cursor ----

void CMeasureTool::UpdateStatusText() {
  if (!viewBase_) return;
  // While tool input is blocked the status text is cleared, so no prompt invites a click.
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  const UINT prompt = state_ == 0 ? kPromptFirstPick : kPromptSecondPoint;
  viewBase_->SetStatusText(LoadResourceString(prompt) + LoadResourceString(kPromptPixelSnap), 0);
}

int CMeasureTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  // The standard arrow over the client area of the tool's view.
  if (hitTest != kHitClient || view == nullptr || view != viewBase_) return 0;
  pal::SetCursor(nullptr);
  return 1;
}

// ---- hover ----

void CMeasureTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  const int options = AppSnapOptions();
  // This is the snap mode stored by the previous move or by SetState. The mode chosen near the end
  // of this function therefore takes effect on the next move.
  int snapMode = AppSnapMode();
  const double tolerance = view ? view->DeviceLengthToDesignD(kPickTolerancePixels) : kNoViewTolerance;
  subclassFeedback_ = pointLocked_ = alignmentExpressionActive_ = alignmentUsed_ = markerDrawn_ = 0;
  // The old feedback goes first, while the cursor point and the box still have the values it was
  // drawn with. Erasing draws the same shapes again, so changing either beforehand would leave
  // stray lines.
  EraseFeedback();
  ResetAlignmentLocks();
  if (view != nullptr && view != dragView_) {
    AttachView(view);
    SetView(view);
  }
  shiftDown_ = (flags & kMouseShiftKey) ? 1 : 0;
  controlDown_ = (flags & kMouseControlKey) ? 1 : 0;
  mouseFlags_ = static_cast<int32_t>(flags);
  deviceSnapPoint_ = deviceCursor_ = CCoord(point.x, point.y);
  if (dragView_) cursorPoint_ = dragView_->DeviceToDesign(deviceCursor_);
  lastCursor_ = point;
  UpdateStatusText();
  const int mode = controls_ ? controls_->mode : 0;
  shownMode_ = mode;
  // The stored snap mode was chosen under the previous state of the control key. On the one move
  // where the key changes, coordinates are added to it, and the stored mode catches up below.
  if (controlDown_ != lastControl_ && mode == 0) snapMode |= engine::kSnapCoordinates;
  lastControl_ = controlDown_;

  ClearSnapResult();
  SetEngineSnapFlags();
  if (dragView_) {
    snapResult_ = engine::engineSnapPoint(dragView_->GetWorkspace(), dragView_->GetPlotContext(),
                                          dragView_->GetDrawState(), engine::Point2D{cursorPoint_.x, cursorPoint_.y},
                                          static_cast<float>(tolerance), snapMode, options, mode_ & 0xff, 1);
  }

  const int kind = GetHoverKind();
  const POINT screen = ClientToScreenPoint(POINT{point.x, point.y});
  // With nothing under the cursor the old box is removed. Otherwise the box is drawn before the
  // feedback further down, because the rubber band needs the new box rectangle to cut itself
  // around it.
  if (kind < 0) {
    EraseResultBox();
  } else if (mode == 0) {
    ShowHoverMeasure(kind, screen);
  } else if (kind == kMeasureLine || kind == kMeasureArc) {
    ShowItemAttributes(kind, true, POINT{point.x, point.y});
  }

  if (mode == 0) {
    SetAppSnapMode(controlDown_ ? kControlSnapMode : (state_ == 0 ? kMeasureSnapMode : kPointSnapMode));
  } else {
    SetAppSnapMode(kAttributeSnapMode);
  }

  if (!WantsSnapFeedback() || !dragView_) return;
  CDC* dc = FeedbackDc();
  if (!dc) return;
  DrawFeedback(dc);
  DrawSnapFeedback(dc);
  DrawToolFeedback(dc);
  // The alignment lines the snap left are drawn too, as the erase draws
  // them again: the exclusive-or drawing only takes away what it put there.
  DrawAlignmentLines(dc);
  if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
  ReleaseFeedbackPen(dc);
  dc->GdiFlush();
  feedbackVisible_ = 1;
  AfterFeedback();
}

int CMeasureTool::GetHoverKind() {
  const int mode = controls_ ? controls_->mode : 0;
  // A hit that carries an expression wins over the item under it, but only in measure mode. In
  // attribute mode the item decides.
  if (snapResult_.hasExpression && mode == 0) {
    currentPoint_ = CCoord(snapResult_.x, snapResult_.y);
    return kMeasurePoint;
  }
  if (mode == 0 && controlDown_) {
    // The exact point under the cursor; a point expression is evaluated
    // only when it keeps to the reference grammar.
    const std::string& s = snapResult_.expression;
    const float f = UnitFactor();
    // Both error flags start as set, so an empty or rejected expression falls back to the cursor
    // position. One failed coordinate is enough for that, so an evaluated x is not paired with a
    // cursor y. Evaluated values are scaled by the unit factor: with a factor of 2, an x of 3
    // becomes 6.
    int errorX = 1, errorY = 1;
    double x = 0, y = 0;
    if (!s.empty() && engine::isPlainReferenceText(s) && viewBase_) {
      x = viewBase_->EvaluateNumber("xord(" + s + ")", &errorX);
      y = viewBase_->EvaluateNumber("yord(" + s + ")", &errorY);
    }
    currentPoint_ = (errorX || errorY) ? cursorPoint_ : CCoord(x * f, y * f);
    return kMeasurePoint;
  }
  const engine::Item* item = snapResult_.item.get();
  if (item == nullptr) return -1;
  if (const engine::LineItem* line = engine::asLine(item))
    return line->geometry.radius < 0.0f ? kMeasureLine : kMeasureArc;
  if (item->kind == engine::ItemKind::Con)
    return static_cast<const engine::ConItem*>(item)->form > 0 ? kMeasureConstructionCircle
                                                                : kMeasureConstructionLine;
  return -1;
}

void CMeasureTool::ShowHoverMeasure(int kind, POINT screen) {
  const float f = UnitFactor();
  const engine::Item* item = snapResult_.item.get();
  MeasureTexts texts;
  int resultKind = kind;
  switch (kind) {
    case kMeasureLine:
    case kMeasureArc: {
      const engine::LineItem* line = engine::asLine(item);
      if (!line) return;
      texts = kind == kMeasureLine ? MeasureLineSegment(line->geometry, f) : MeasureArcSegment(line->geometry, f);
      break;
    }
    case kMeasureConstructionLine:
    case kMeasureConstructionCircle: {
      if (!item || item->kind != engine::ItemKind::Con) return;
      const auto* con = static_cast<const engine::ConItem*>(item);
      // The box passes kRowAngle for a circle, while the dialog opened by a click passes
      // kRowRadius, so the two calls are not interchangeable.
      texts = kind == kMeasureConstructionLine ? MeasureConstructionLineItem(*con)
                                               : MeasureConstructionCircleItem(*con, f, kRowAngle);
      break;
    }
    default:
      // With a first point already chosen, the hover shows the vector from it to the current
      // point, a preview of what the second click measures. Otherwise it shows the coordinates of
      // the point.
      if (state_ == 1) {
        texts = MeasureVector(firstPoint_, currentPoint_, f);
        resultKind = kMeasureVector;
      } else {
        texts = MeasurePointCoordinates(currentPoint_, f);
        resultKind = kMeasurePoint;
      }
      break;
  }
  DrawResultBox(texts, resultKind, screen);
}

// ---- keys ----

void CMeasureTool::OnKeyDown(CCadView* view, UINT key, UINT, UINT) {
  // The three keys do the same thing: with two modes, moving left or right is the same toggle.
  if (key != kKeyTab && key != kKeyLeft && key != kKeyRight) return;
  if (controls_) {
    controls_->mode = controls_->mode == 0 ? 1 : 0;
    controls_->DoDataExchange(false);
  }
  ApplyModeChange();
  const CCoord device = deviceCursor_;
  // The last mouse move is replayed so that the box for the new mode appears without the mouse
  // being moved. Adding 0.5 before the cast rounds to the nearest pixel: 100.6 becomes 101.1 and
  // is cut to 101.
  OnMouseMove(view ? view : viewBase_, static_cast<UINT>(mouseFlags_),
              CPoint(static_cast<LONG>(device.x + 0.5f), static_cast<LONG>(device.y + 0.5f)));
}

void CMeasureTool::ApplyModeChange() {
  EraseFeedback();
  EraseResultBox();
  // shownMode_ must be copied before SetState(0), which writes it back to the pane. Going to state
  // 0 also abandons a vector whose second point has not been picked.
  shownMode_ = controls_ ? controls_->mode : 0;
  SetState(0);
}

// ---- clicks ----

void CMeasureTool::AfterSnap() {
  const int mode = controls_ ? controls_->mode : 0;
  // In state 1 the click supplies the second point, whatever item lies under it.
  // MeasureLineOrVector reads state_ to choose between line and vector, so the return to state 0
  // has to come after it.
  if (state_ == 1) {
    EraseFeedback();
    EraseResultBox();
    currentPoint_ = GetCurrentPoint();
    if (mode == 0) MeasureLineOrVector();
    SetState(0);
    return;
  }
  EraseResultBox();
  const int k = GetEntryMode();
  // The test relies on the snap kinds from kSnapKindLine to kSnapKindConArc being consecutive. A
  // kind outside that range is taken as a bare point: it starts a vector in measure mode and does
  // nothing in attribute mode.
  if (k < kSnapKindLine || k > kSnapKindConArc) {
    if (mode == 0) {
      firstPoint_ = GetCurrentPoint();
      SetState(1);
    } else {
      SetState(0);
    }
    return;
  }
  if (mode == 0) {
    switch (k) {
      case kSnapKindLine: MeasureLineOrVector(); break;
      case kSnapKindArc: MeasureArc(); break;
      case kSnapKindConLine: MeasureConstructionLine(); break;
      default: MeasureConstructionCircle(); break;
    }
  } else if (k == kSnapKindLine || k == kSnapKindArc) {
    ShowItemAttributes(k == kSnapKindLine ? kMeasureLine : kMeasureArc, false, DeviceAnchor());
  }
  SetState(0);
}

POINT CMeasureTool::DeviceAnchor() {
  CCadView* view = ResultView();
  // The anchor comes from the snapped point, not from the raw mouse position, so a dialog opens at
  // the place that was measured. It is in client pixels, and callers convert it to screen
  // coordinates.
  devicePoint_ = view ? view->DesignToDevice(GetCurrentPoint()) : CCoord();
  return roundedPixel(devicePoint_);
}

void CMeasureTool::OpenMeasureDialog(const MeasureTexts& texts, int kind) {
  CCadView* view = ResultView();
  if (!view) return;
  const POINT screen = ClientToScreenPoint(DeviceAnchor());
  if (CResultDialogs* dialogs = view->GetResultDialogs()) dialogs->OpenMeasureDialog(texts, kind, screen, view->GetView());
}

void CMeasureTool::MeasureLineOrVector() {
  const float f = UnitFactor();
  if (state_ == 0) {
    const engine::LineItem* line = engine::asLine(GetSnappedItem());
    if (!line) return;
    OpenMeasureDialog(MeasureLineSegment(line->geometry, f), kMeasureLine);
    return;
  }
  int kind = kMeasureVector;
  const MeasureTexts texts = MeasureTwoPoints(firstPoint_, currentPoint_, f, kind);
  OpenMeasureDialog(texts, kind);
}

void CMeasureTool::MeasureArc() {
  // Arcs and straight lines share the LineItem type, so asLine serves for both and the radius
  // tells them apart.
  const engine::LineItem* line = engine::asLine(GetSnappedItem());
  if (line) OpenMeasureDialog(MeasureArcSegment(line->geometry, UnitFactor()), kMeasureArc);
}

void CMeasureTool::MeasureConstructionLine() {
  const engine::Item* item = GetSnappedItem();
  // The kind must be checked first, because static_cast does not verify that the item really is a
  // ConItem.
  if (item && item->kind == engine::ItemKind::Con)
    OpenMeasureDialog(MeasureConstructionLineItem(*static_cast<const engine::ConItem*>(item)),
                      kMeasureConstructionLine);
}

void CMeasureTool::MeasureConstructionCircle() {
  const engine::Item* item = GetSnappedItem();
  if (item && item->kind == engine::ItemKind::Con)
    OpenMeasureDialog(
        MeasureConstructionCircleItem(*static_cast<const engine::ConItem*>(item), UnitFactor(), kRowRadius),
        kMeasureConstructionCircle);
}

// ---- attributes ----

void CMeasureTool::ShowItemAttributes(int kind, bool asBox, POINT point) {
  if (kind != kMeasureLine && kind != kMeasureArc) return;
  const engine::LineItem* line = engine::asLine(GetSnappedItem());
  if (!line || !viewBase_) return;
  // The line type is asked of the engine by the item's reference; a
  // reference outside the reference grammar is never spliced into the text.
  int type = line->typeCode;
  const std::string& reference = snapResult_.itemReference;
  if (!reference.empty() && engine::isPlainReferenceText(reference)) {
    // The error flag starts as set, so the type code stored in the line stays in use unless the
    // evaluation succeeds.
    int error = 1;
    const double value = viewBase_->EvaluateNumber("TYPE(" + reference + ")", &error);
    if (!error) type = static_cast<int>(value);
  }
  // The workspace recorded with the snap hit is preferred, so the type name and the crease test
  // refer to the place where the item was found. The view's own workspace is the fallback.
  engine::EngineContext* workspace = snapResult_.hasItem && snapResult_.sectionCursor.workspace
                                         ? snapResult_.sectionCursor.workspace
                                         : viewBase_->GetWorkspace();
  ItemAttributeValues values;
  CCadApp* app = GetCadApp();
  values.typeName = app ? app->GetLineTypeName(workspace, viewBase_, type) : std::to_string(type);
  values.pointage = line->pointage;
  values.subtype = line->subtype;
  values.length = line->geometry.length;
  // The rule's own line type decides whether its end nicks are cutbacks.
  values.creaseRule = engine::engineIsReservedLineType(workspace, line->typeCode);
  values.unitFactor = UnitFactor();
  engine::BridgeLayout layout;
  engine::engineLineBridgeLayout(line, layout);
  const ItemAttributeTexts texts = BuildItemAttributeTexts(values, layout, userCatalog_.get(), sharedCatalog_.get());
  // A hover asks for the box and a click for the dialog. Both take the same texts, so they cannot
  // disagree about an item.
  if (asBox) {
    DrawAttributeBox(texts, kind, ClientToScreenPoint(point));
    return;
  }
  CCadView* view = ResultView();
  if (!view) return;
  if (CResultDialogs* dialogs = view->GetResultDialogs())
    dialogs->OpenAttribsDialog(texts, kind, ClientToScreenPoint(point), view->GetView());
}

// ---- the result box ----

CCadView* CMeasureTool::ResultView() const { return dragView_ ? dragView_ : viewBase_; }

POINT CMeasureTool::ClientToScreenPoint(POINT client) const {
  CCadView* view = ResultView();
  CWnd* window = view ? view->GetView() : nullptr;
  // The point is passed by value and returned unchanged when there is no live window to convert it
  // with.
  if (window && IsWindow(window->GetSafeHwnd())) window->ClientToScreen(&client);
  return client;
}

POINT CMeasureTool::ScreenToClientPoint(POINT screen) const {
  CCadView* view = ResultView();
  CWnd* window = view ? view->GetView() : nullptr;
  if (window && IsWindow(window->GetSafeHwnd())) window->ScreenToClient(&screen);
  return screen;
}

void CMeasureTool::DrawResultBox(const MeasureTexts& texts, int kind, POINT screen) {
  ShowBoxRows(MeasureBoxRows(texts, kind), screen);
}

void CMeasureTool::DrawAttributeBox(const ItemAttributeTexts& texts, int, POINT screen) {
  ShowBoxRows(AttributeBoxRows(texts), screen);
}

void CMeasureTool::ShowBoxRows(const std::vector<ResultBoxRow>& rows, POINT screen) {
  CCadView* view = ResultView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (!dc) return;
  // The same text measuring function is passed here and to the drawing call below, so the rows fit
  // the box that was sized for them.
  const ResultBoxMetrics metrics = MeasureBoxRowsSize(rows, MeasureResultText);
  RECT client{};
  view->GetClientRect(&client);
  const RECT box = PlaceResultBox(ScreenToClientPoint(screen), metrics, client);
  // The old box must be gone before the background is saved, or its pixels would be stored and
  // reappear later. Saving in turn has to come before drawing, so that the new box is not part of
  // its own background.
  EraseResultBox();
  boxBackground_ = SaveScreenRect(dc, box.left, box.top, box.right - box.left, box.bottom - box.top);
  boxRect_ = box;
  DrawResultBoxRows(*dc, box, rows, metrics, MeasureResultText);
}

void CMeasureTool::EraseResultBox() {
  CCadView* view = ResultView();
  if (!view || !boxBackground_) return;
  if (CDC* dc = view->GetClientDC()) {
    RestoreScreenRect(dc, boxBackground_, boxRect_.left, boxRect_.top, boxRect_.right - boxRect_.left,
                      boxRect_.bottom - boxRect_.top);
  }
  const POINT topLeft = ClientToScreenPoint(POINT{boxRect_.left, boxRect_.top});
  const POINT bottomRight = ClientToScreenPoint(POINT{boxRect_.right, boxRect_.bottom});
  // Restoring the pixels may paint over result dialogs lying in the same area, so they are asked
  // to redraw that rectangle. It is converted first because they expect screen coordinates.
  if (CResultDialogs* dialogs = view->GetResultDialogs())
    dialogs->RedrawResultDialogs(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  pal::DeleteObject(boxBackground_);
}

// ---- the rubber band ----

void CMeasureTool::DrawToolFeedback(CDC* dc) {
  if (state_ != 1 || !dc || !dragView_) return;
  SelectFeedbackPen(dc, pal::PS_SOLID, kRubberBandColour, 0);
  const POINT first = roundedPixel(dragView_->DesignToDevice(firstPoint_));
  const POINT cursor = roundedPixel(dragView_->DesignToDevice(cursorPoint_));
  const std::vector<engine::Point2D> crossings =
      boxBackground_ ? boxCrossings(first, cursor, boxRect_) : std::vector<engine::Point2D>{};
  // Two crossings mean the line passes through the box, and it is then drawn as two pieces that
  // stop at the edges. With fewer, for example when the line misses the box, it is drawn whole.
  if (crossings.size() >= 2) {
    const auto nearest = [&](const POINT& p) {
      return distance2(p, crossings[0]) <= distance2(p, crossings[1]) ? crossings[0] : crossings[1];
    };
    // For a box from x = 100 to 200 and a level line from x = 0 to 300, the crossings are 200 and
    // 100. The first point takes 100 and the cursor takes 200, so the pieces run from 0 to 100 and
    // from 300 to 200, leaving the box untouched.
    const engine::Point2D a = nearest(first), b = nearest(cursor);
    dc->MoveToEx(first.x, first.y, nullptr);
    dc->LineTo(static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)));
    dc->MoveToEx(cursor.x, cursor.y, nullptr);
    dc->LineTo(static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)));
  } else {
    dc->MoveToEx(first.x, first.y, nullptr);
    dc->LineTo(cursor.x, cursor.y);
  }
  ReleaseFeedbackPen(dc);
}
