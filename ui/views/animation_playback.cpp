/*
 * Lets the user step through and play a scene's animation from a control pane, with a worker
 * thread doing the drawing. OnPlay fills request_, then RunPlayback advances and draws in turn,
 * and each picture reaches the view through OnPlaybackFrame until OnPlaybackEnded joins the worker
 * and settles on a whole frame. Outside a playback the bar and buttons go through the tool's
 * GoToFrame, which applies a frame and refreshes the duration and fit state. eventOpen marks the
 * request as in use until the end is handled, and settingDuration_ separates the pane's own writes
 * to the duration box from the user's typing.
 */
#include "ui/views/animation_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/context/workspace.h"
#include "frontend/animation_playback_entries.h"
#include "frontend/command_runner.h"
#include "frontend/device_entries.h"
#include "frontend/edge_rendering_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/frame_property_dlg.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kPlayTip = 24852;
constexpr UINT kStopTip = 24857;
constexpr UINT kFitTip = 25000;
constexpr UINT kPositionText = 23804;
constexpr UINT kDurationText = 20055;
constexpr UINT kSecondsText = 20056;
constexpr UINT kEdgeFailureText = 29519;
constexpr UINT kErrorCaption = 21668;
// Bounds both typed and spun durations, in seconds. The spin's upper limit is written as a
// separate 60 in CreateControls and ShowDuration, so the three must change together.
constexpr float kLongestDuration = 60.0f;
constexpr float kEndTolerance = 0.0001f;

// %g drops trailing zeros, so 2.5 gives "2.5" and 60 gives "60", where DurationText would give
// "2.50" and "60.00".
std::string shortFloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Takes the text only if all of it is one number, with blanks allowed around it: "1.5 " gives 1.5,
// while "" and "1.5s" fail. On failure *value is left untouched, which OnDurationSpin relies on
// for its fallback.
bool parseFloat(const std::string& text, float* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double read = std::strtod(begin, &end);
  // strtod leaves end at begin when it finds no number. The finite test turns away "inf", "nan"
  // and numbers too large for a double, such as 1e999.
  if (end == begin || !std::isfinite(read)) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  *value = static_cast<float>(read);
  return true;
}

int textWidth(UINT id) {
  return MeasureResultText(LoadResourceString(id)).cx;
}

// Null when there is no view or when its window is not a CView, so callers must test the result.
CDocument* documentOf(CCadView* view) {
  auto* window = view ? dynamic_cast<CView*>(view->GetView()) : nullptr;
  return window ? window->GetDocument() : nullptr;
}

}  // namespace

// ---- texts and layout ----

std::string FrameCounterText(int position, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", position, count);
  return text;
}

std::string DurationText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(seconds));
  return text;
}

int PositionPageStep(int first, int last) {
  // Dividing as double keeps the fraction for ceil. Frames 1..31 give 30/15 = 2, frames 1..32 give
  // 31/15 rounded up to 3, and a single frame gives 0, raised to 1 so that paging still moves.
  return std::max(1, static_cast<int>(std::ceil(static_cast<double>(last - first) / 15.0)));
}

int PositionForRequest(UINT code, int current, int thumb, int first, int last) {
  const int page = PositionPageStep(first, last);
  int next = current;
  switch (code) {
    case SB_LINELEFT:
      next = current - 1;
      break;
    case SB_LINERIGHT:
      next = current + 1;
      break;
    case SB_PAGELEFT:
      next = current - page;
      break;
    case SB_PAGERIGHT:
      next = current + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = thumb;
      break;
    case SB_LEFT:
      next = first;
      break;
    case SB_RIGHT:
      next = last;
      break;
    default:
      break;
  }
  // An unknown code leaves next at current, which OnHScroll takes as nothing to do. The inner max
  // keeps the bounds in order, as std::clamp requires: with first 1 and last 0 the answer is 1. A
  // page right from 30 in 1..31 asks for 32 and gets 31.
  return std::clamp(next, first, std::max(first, last));
}

AnimationPaneLayout LayoutAnimationPane(int positionLabel, int counter, int durationLabel, int secondsLabel) {
  struct Plan {
    int gap, width, top, bottom;
  };
  // One row per AnimationPaneSlot, in the enum's order, since the rectangles are looked up by
  // slot. The gap counts from the previous right edge: play spans 10..37 and stop 47..74. Gaps of
  // 0 join the bar to its two end buttons. The fixed gaps and widths come to 687, so the pane is
  // 691 wide plus the four measured texts.
  const Plan plan[kAnimationPaneSlots] = {
      {10, 27, 2, 24}, {10, 27, 2, 24}, {10, positionLabel, 4, 20}, {10, 16, 4, 22},
      {0, 400, 4, 22}, {0, 16, 4, 22},  {10, counter, 4, 20},       {10, durationLabel, 4, 20},
      {10, 36, 4, 22}, {1, 10, 3, 25},  {10, secondsLabel, 4, 20},  {10, 27, 2, 24},
      {10, 27, 2, 24}};
  AnimationPaneLayout layout;
  int right = 0;
  for (int i = 0; i < kAnimationPaneSlots; ++i) {
    const int left = right + plan[i].gap;
    right = left + plan[i].width;
    layout.rects[static_cast<size_t>(i)] = CRect(left, plan[i].top, right, plan[i].bottom);
  }
  layout.width = right + 4;
  return layout;
}

// ---- the worker ----

namespace {

// The scene as it stands drawn into a picture of the worker's own, handed
// to the pane with a frame message.
void drawPlaybackPicture(PlaybackRequest* request) {
  engine::EngineContext* workspace = request->workspace;
  if (workspace != nullptr && workspace->currentSection.section != nullptr) {
    // A view without extent still gets a picture of at least 1 by 1.
    auto picture = std::make_unique<pal::RasterDc>(std::max(request->area.width, 1),
                                                   std::max(request->area.height, 1), request->background);
    // Works on a copy, so the picture's pointer never enters the shared request, whose area serves
    // every frame of the playback.
    engine::DeviceArea area = request->area;
    area.cachedItems = nullptr;
    area.dc = picture.get();
    // The draw of a folded scene answers 0 (it is not a 2D plot): the
    // picture counts as drawn unless the entry refused the area.
    engine::clearEngineLastError();
    // The error code is consulted only when the draw did not answer 1, and a blank first character
    // counts as no error. It is cleared just before so that an error left by an earlier call is
    // not taken for a refusal of this draw.
    const bool drawn = engine::enginePlotToDevice(workspace, request->engineView, &area, 0, nullptr, nullptr,
                                                  0, 1, 0) == 1 ||
                       engine::engineLastErrorCode()[0] == ' ';
    area.dc = engine::DeviceArea::outsideDraw();
    if (engine::engineTakeEdgeRenderingFailure(workspace)) request->edgeFailure.store(1);
    std::lock_guard<std::mutex> hold(request->pictureLock);
    // Replaces a picture the pane has not fetched yet, so a slow user-interface thread skips
    // frames and no backlog builds up. A refused draw leaves no picture, and the pane then updates
    // only its controls.
    request->picture = drawn ? std::move(picture) : nullptr;
  }
  int32_t current = 0;
  (void)engine::engineGetAnimationFrameCount(workspace, &current);
  // Read here on the worker, along with the step's duration, so that OnPlaybackFrame can show both
  // from the request alone.
  request->fitOn.store(engine::engineGetFrameFitFlag(workspace, current) == 1 ? 1 : 0);
  request->stepDuration.store(engine::engineGetPlayingStepDuration(workspace));
  (void)pal::PostMessage(request->pane, kPlaybackFrameMessage, 0, 0);
}

}  // namespace

void RunPlayback(PlaybackRequest* request) {
  if (request == nullptr || !request->eventOpen) return;
  engine::EngineContext* workspace = request->workspace;
  engine::EngineView* view = request->engineView;
  const int32_t count = request->frameCount;
  if (count > 1) {
    (void)engine::engineStartAnimationPlayback(workspace, view,
                                               static_cast<int32_t>(request->position.load()), count);
    // The first draw of a playback makes the renderer's context and the
    // scene's drawing data afresh on this thread, and is by far the slowest:
    // timed with the rest it would take a short first step, whose frames
    // would then not be drawn at all. The start frame is drawn first and the
    // clock runs from there.
    if (request->stopFlag.load() == 0) {
      drawPlaybackPicture(request);
      engine::engineRestartAnimationClock(workspace);
    }
    // The flag is looked at between frames, so a stop set during a draw takes effect when that
    // draw is over, and a join may have to wait that long.
    while (request->stopFlag.load() == 0) {
      const float position = engine::engineAdvanceAnimation(workspace, view);
      request->position.store(position);
      drawPlaybackPicture(request);
      // Tested after the draw, so the final state is shown before the loop ends. The position is a
      // float between frames: with 5 frames, 4.99995 ends the playback and 4.9 goes on.
      if (std::fabs(position - static_cast<float>(count)) <= kEndTolerance) break;
    }
  }
  request->eventSignalled.store(1);
  // The same test as at the start, so that the engine's end call is made only for a playback that
  // was begun here.
  if (count > 1) {
    engine::engineSetAnimationStepping(workspace, 1);
    engine::engineEndAnimationPlayback(workspace);
  }
  (void)pal::PostMessage(request->pane, kPlaybackEndedMessage, 0, 0);
}

// ---- buttons ----

IMPLEMENT_DYNAMIC(CTemplateButton, CToolTipBitmapButton)
IMPLEMENT_DYNAMIC(CCtlBitmapButton, CBitmapButton)
IMPLEMENT_DYNAMIC(CCtlButton, CButton)
IMPLEMENT_DYNAMIC(CCtlStatic, CStatic)

// ---- the pane ----

IMPLEMENT_DYNAMIC(CAnimationControls, CControlsWindow)

BEGIN_MESSAGE_MAP(CAnimationControls, CControlsWindow)
ON_COMMAND(CAnimationControls::kPlayButton, &CAnimationControls::OnPlay)
ON_COMMAND(CAnimationControls::kStopButton, &CAnimationControls::OnStop)
ON_COMMAND(CAnimationControls::kFirstButton, &CAnimationControls::OnFirstFrame)
ON_COMMAND(CAnimationControls::kLastButton, &CAnimationControls::OnLastFrame)
ON_COMMAND(CAnimationControls::kFitButton, &CAnimationControls::OnFitToScreen)
ON_COMMAND(CAnimationControls::kPropertiesButton, &CAnimationControls::OnFrameProperties)
ON_EN_CHANGE(CAnimationControls::kDurationBox, &CAnimationControls::OnDurationChange)
ON_NOTIFY(UDN_DELTAPOS, CAnimationControls::kDurationSpin, &CAnimationControls::OnDurationSpin)
ON_WM_HSCROLL()
ON_WM_LBUTTONUP()
ON_MESSAGE(kPlaybackEndedMessage, &CAnimationControls::OnPlaybackEnded)
ON_MESSAGE(kPlaybackFrameMessage, &CAnimationControls::OnPlaybackFrame)
END_MESSAGE_MAP()

CAnimationControls::~CAnimationControls() {
  // The worker must be joined first: it posts to this window, and destroying a std::thread that is
  // still joinable would terminate the program.
  Shutdown();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

engine::EngineContext* CAnimationControls::workspace() {
  return view_ ? view_->GetWorkspace() : nullptr;
}
engine::EngineView* CAnimationControls::engineView() {
  return view_ ? view_->GetPlotContext() : nullptr;
}

// The engine entry returns the frame count and hands back the current frame through its second
// argument, so the return value is dropped here.
int CAnimationControls::currentFrame() {
  int32_t current = 0;
  (void)engine::engineGetAnimationFrameCount(workspace(), &current);
  return current;
}

// Finds a pane control by its id among those whose window exists; null for an unknown id or before
// the controls are created.
CWnd* CAnimationControls::ControlOf(UINT id) {
  CWnd* controls[] = {&playButton_,  &stopButton_,  &fitButton_,   &propertiesButton_, &positionLabel_,
                      &bar_,         &firstButton_, &lastButton_,  &counter_,          &durationLabel_,
                      &durationBox_, &spin_,        &secondsLabel_};
  for (CWnd* control : controls)
    if (control->GetSafeHwnd() != nullptr && control->GetDlgCtrlID() == id) return control;
  return nullptr;
}

// Answers the pane's width, or 0 as soon as one control cannot be created. The text widths are
// measured first because each slot's place depends on those before it.
int CAnimationControls::CreateControls() {
  const AnimationPaneLayout layout =
      LayoutAnimationPane(textWidth(kPositionText), MeasureResultText("999/999").cx, textWidth(kDurationText),
                          textWidth(kSecondsText));
  auto at = [&](AnimationPaneSlot slot) { return layout.rects[static_cast<size_t>(slot)]; };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // CBitmapButton paints itself through owner drawing, so its style needs BS_OWNERDRAW.
  const DWORD bitmapButton = child | BS_OWNERDRAW | BS_PUSHBUTTON;
  auto bitmaps = [](CBitmapButton& button, UINT up, UINT down, UINT focus, UINT disabled) {
    (void)button.LoadBitmaps(up, down, focus, disabled);
    // Fits the button to its bitmap, so the size from the layout is only a starting value.
    button.SizeToContent();
  };
  if (!playButton_.Create("", bitmapButton, at(kSlotPlay), this, kPlayButton)) return 0;
  bitmaps(playButton_, 12180, 12179, 0, 0);
  playButton_.SetToolTip(LoadResourceString(kPlayTip));
  if (!stopButton_.Create("", bitmapButton, at(kSlotStop), this, kStopButton)) return 0;
  bitmaps(stopButton_, 12190, 12189, 0, 0);
  stopButton_.SetToolTip(LoadResourceString(kStopTip));
  if (!positionLabel_.Create(LoadResourceString(kPositionText), child, at(kSlotPositionLabel), this,
                             kPositionLabel))
    return 0;
  if (!firstButton_.Create("", bitmapButton, at(kSlotFirst), this, kFirstButton)) return 0;
  bitmaps(firstButton_, 26580, 26582, 26580, 26584);
  if (!bar_.Create(child | SBS_HORZ, at(kSlotBar), this, kPositionBar)) return 0;
  if (!lastButton_.Create("", bitmapButton, at(kSlotLast), this, kLastButton)) return 0;
  bitmaps(lastButton_, 26581, 26583, 26581, 26585);
  if (!counter_.Create("", child, at(kSlotCounter), this, kCounter)) return 0;
  if (!durationLabel_.Create(LoadResourceString(kDurationText), child, at(kSlotDurationLabel), this,
                             kDurationLabel))
    return 0;
  if (!durationBox_.Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, at(kSlotDurationBox), this,
                           kDurationBox))
    return 0;
  if (!spin_.Create(child, at(kSlotSpin), this, kDurationSpin)) return 0;
  // A starting range only: ShowDuration sets it again for the frame shown.
  spin_.SetRange(1, 60);
  if (!secondsLabel_.Create(LoadResourceString(kSecondsText), child, at(kSlotSecondsLabel), this,
                            kSecondsLabel))
    return 0;
  if (!fitButton_.Create("", bitmapButton, at(kSlotFit), this, kFitButton)) return 0;
  bitmaps(fitButton_, 12235, 12234, 0, 0);
  fitButton_.SetToolTip(LoadResourceString(kFitTip));
  if (!propertiesButton_.Create("...", child | BS_PUSHBUTTON, at(kSlotProperties), this, kPropertiesButton))
    return 0;
  return layout.width;
}

// Moves only the thumb and the counter's text; the scene stays where it is. Callers that want the
// frame shown must also call the tool's GoToFrame.
void CAnimationControls::SetPosition(int position, int frameCount) {
  if (bar_.GetSafeHwnd() != nullptr) bar_.SetScrollPos(position, TRUE);
  if (counter_.GetSafeHwnd() != nullptr) counter_.SetWindowText(FrameCounterText(position, frameCount));
}

void CAnimationControls::SetRange(int first, int frameCount, int position) {
  if (bar_.GetSafeHwnd() != nullptr) {
    // No page: the thumb reaches the last frame.
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = first;
    // Keeps the range valid for a scene without frames: first 1 and count 0 give 1..1.
    info.nMax = std::max(first, frameCount);
    info.nPage = 0;
    (void)bar_.SetScrollInfo(&info, FALSE);
  }
  SetPosition(position, frameCount);
}

void CAnimationControls::EnableControls(bool on) {
  const BOOL enable = on ? TRUE : FALSE;
  CWnd* controls[] = {&positionLabel_, &bar_,           &firstButton_, &lastButton_,
                      &counter_,       &durationLabel_, &durationBox_, &secondsLabel_,
                      &playButton_,    &stopButton_,    &fitButton_};
  for (CWnd* control : controls)
    if (control->GetSafeHwnd() != nullptr) control->EnableWindow(enable);
}

void CAnimationControls::ShowDuration(float seconds) {
  if (spin_.GetSafeHwnd() != nullptr) spin_.SetRange(currentFrame() == 1 ? 0 : 1, 60);
  duration_ = seconds;
  // Setting the box's text raises a change notification. Without this mark OnDurationChange would
  // read the rounded text back and store it: a duration of 1.234 would become 1.23 merely by being
  // shown.
  settingDuration_ = true;
  // The spin holds whole seconds, so 2.75 puts it at 2; the exact value stays in duration_.
  if (spin_.GetSafeHwnd() != nullptr) spin_.SetPos(static_cast<int>(seconds));
  if (durationBox_.GetSafeHwnd() != nullptr) durationBox_.SetWindowText(DurationText(seconds));
  settingDuration_ = false;
}

void CAnimationControls::ShowFitState() {
  if (fitButton_.GetSafeHwnd() == nullptr) return;
  const bool on = engine::engineGetFrameFitFlag(workspace(), currentFrame()) == 1;
  fitButton_.SetState(on ? TRUE : FALSE);
}

void CAnimationControls::refreshScenePartsBar() {
  if (C3DScenePartsBar* bar = FindScenePartsBar(view_ ? view_->GetView() : nullptr)) bar->Refresh();
}

// The common end of typing and spinning: bounds the value, brings the spin into line and stores
// the duration in the engine. OnDurationSpin passes false for showBound because it has already
// written the box.
void CAnimationControls::applyDuration(float value, bool showBound) {
  const float bounded = std::clamp(value, 0.0f, kLongestDuration);
  duration_ = bounded;
  settingDuration_ = true;
  // The box is rewritten only when the bound changed the value: 75 becomes "60". Any other text is
  // left alone, so that typing "2." on the way to "2.5" is not disturbed.
  if (showBound && bounded != value && durationBox_.GetSafeHwnd() != nullptr)
    durationBox_.SetWindowText(shortFloatText(bounded));
  if (spin_.GetSafeHwnd() != nullptr) spin_.SetPos(static_cast<int>(bounded));
  settingDuration_ = false;
  engine::engineSetFrameDuration(workspace(), bounded);
}

void CAnimationControls::OnDurationChange() {
  // The handler runs on each change of the text. It must ignore the pane's own writes, and during
  // a playback the box follows the step being played.
  if (playing_ || settingDuration_ || durationBox_.GetSafeHwnd() == nullptr) return;
  float value = 0.0f;
  // Half-typed text such as "" or "-" is no number yet; the stored duration stays until the text
  // can be read.
  if (!parseFloat(durationBox_.GetWindowText(), &value)) return;
  applyDuration(value, true);
}

void CAnimationControls::OnDurationSpin(NMHDR* header, LRESULT* result) {
  *result = 1;  // the box and the spin are set here
  if (playing_ || header == nullptr) return;
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  float value = duration_;
  // Starts from the box, since the spin knows only whole seconds: 2.5 with a step of 1 gives 3.5.
  // If the text is no number, value keeps duration_.
  if (durationBox_.GetSafeHwnd() != nullptr) (void)parseFloat(durationBox_.GetWindowText(), &value);
  const float next = value + static_cast<float>(change->iDelta);
  // A step past either end is refused outright, not cut to the bound: 59.5 plus 1 leaves 59.5 in
  // place.
  if (next < 0.0f || next > kLongestDuration) return;
  // applyDuration is called just below, so the box's change notification must not store the value
  // a first time.
  settingDuration_ = true;
  if (durationBox_.GetSafeHwnd() != nullptr) durationBox_.SetWindowText(shortFloatText(next));
  settingDuration_ = false;
  applyDuration(next, false);
}

void CAnimationControls::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (bar == nullptr || bar_.GetSafeHwnd() == nullptr || bar->GetSafeHwnd() != bar_.GetSafeHwnd() || !tool_)
    return;
  int first = 1, last = 1;
  bar_.GetScrollRange(&first, &last);
  const int current = bar_.GetScrollPos();
  // Handled before the comparison with the current position: the drag has already moved the thumb
  // through SetPosition, so next would equal current and the frame would never be applied.
  if (code == SB_THUMBPOSITION) {
    tool_->GoToFrame(static_cast<int>(position), false);
    refreshScenePartsBar();
    return;
  }
  const int next = PositionForRequest(code, current, static_cast<int>(position), first, last);
  if (next == current) return;
  // The bar's upper end doubles as the frame count, since SetRange sets it from the count.
  SetPosition(next, last);
  // While the thumb is dragged only the pane's controls follow; the scene moves to the frame when
  // the thumb is released.
  if (code == SB_THUMBTRACK) {
    tool_->ClearBackgroundOnce();
    ShowDuration(engine::engineGetFrameDuration(workspace()));
    ShowFitState();
    return;
  }
  tool_->GoToFrame(next, false);
  refreshScenePartsBar();
}

void CAnimationControls::OnFirstFrame() {
  if (!tool_ || bar_.GetSafeHwnd() == nullptr) return;
  int first = 1, last = 1;
  bar_.GetScrollRange(&first, &last);
  if (bar_.GetScrollPos() == first) return;
  tool_->GoToFrame(first, false);
  // GoToFrame touches neither the bar nor the counter, so they are set here.
  SetPosition(first, last);
  refreshScenePartsBar();
}

void CAnimationControls::OnLastFrame() {
  if (!tool_ || bar_.GetSafeHwnd() == nullptr) return;
  int first = 1, last = 1;
  bar_.GetScrollRange(&first, &last);
  if (bar_.GetScrollPos() == last) return;
  tool_->GoToFrame(last, false);
  SetPosition(last, last);
  refreshScenePartsBar();
}

void CAnimationControls::OnFitToScreen() {
  if (playing_ || fitButton_.GetSafeHwnd() == nullptr) return;
  CWnd* focus = CWnd::GetFocus();
  // The toggle acts only while the button itself has the focus; a command arriving in any other
  // state is ignored.
  if (focus == nullptr || focus->GetSafeHwnd() != fitButton_.GetSafeHwnd()) return;
  const int frame = currentFrame();
  // The new state comes from the engine's flag, not from how the button looks, so the two cannot
  // drift apart.
  const bool on = engine::engineGetFrameFitFlag(workspace(), frame) != 1;
  engine::engineSetFrameFitFlag(workspace(), engineView(), frame, on ? 1 : 0);
  fitButton_.SetState(on ? TRUE : FALSE);
  if (view_) {
    (void)view_->DiscardRenderCaches();
    if (CWnd* window = view_->GetView(); window && window->GetSafeHwnd() != nullptr)
      (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CAnimationControls::OnFrameProperties() {
  if (!view_) return;
  C3DFrameProperty dialog(view_, view_->GetView());
  if (dialog.DoModal() != IDOK) return;
  // The dialog may have changed the frame, so the pane reads its duration and fit flag again after
  // OK.
  ShowDuration(engine::engineGetFrameDuration(workspace()));
  ShowFitState();
}

void CAnimationControls::OnPlay() {
  // One playback at a time. OnPlaybackEnded and Shutdown join the worker before clearing
  // eventOpen, so worker_ is not joinable when a new thread is assigned to it; assigning over a
  // joinable thread would terminate the program.
  if (request_.eventOpen || !tool_ || !view_) return;
  engine::EngineContext* ws = workspace();
  engine::EngineView* ev = engineView();
  engine::engineFreeSceneDragElements(ws);
  int32_t current = 0;
  const int32_t count = engine::engineGetAnimationFrameCount(ws, &current);
  // Play on the last frame starts over from frame 1. The count test keeps an animation without
  // frames, where both numbers are 0, from asking for frame 1.
  if (current == count && count > 0) {
    tool_->GoToFrame(1, true);
    SetPosition(1, count);
    current = 1;
  }
  engine::engineBeginAnimationPlayback(ws);
  playing_ = 1;
  // Must be matched by one ReleaseIdleUpdates, which OnPlaybackEnded or the windowless branch of
  // Shutdown makes.
  CWinApp::HoldIdleUpdates();
  CWnd* window = view_->GetView();
  request_.viewWindow = window ? window->GetSafeHwnd() : nullptr;
  request_.pane = GetSafeHwnd();
  request_.stopFlag.store(0);
  request_.frameCount = count;
  request_.position.store(static_cast<float>(current));
  request_.workspace = ws;
  request_.engineView = ev;
  if (engine::DeviceArea* area = view_->GetDrawState()) request_.area = *area;
  request_.area.cachedItems = nullptr;
  request_.background = view_->GetBackgroundColour();
  request_.edgeFailure.store(0);
  request_.stepDuration.store(duration_);
  request_.fitOn.store(0);
  request_.eventSignalled.store(0);
  // Set before the worker starts, since RunPlayback returns at once without it. Starting the
  // thread also makes the plain fields filled above visible to the worker, so they need no lock.
  request_.eventOpen = true;
  if (request_.viewWindow != nullptr) {
    if (inlineWorker_)
      RunPlayback(&request_);
    else
      worker_ = std::thread(RunPlayback, &request_);
  }
  // With the capture, mouse releases come to the pane and not to the button under the pointer,
  // which is why OnLButtonUp handles the stop.
  if (GetSafeHwnd() != nullptr) (void)SetCapture();
}

// Only asks: the playback counts as running until the worker's end message has been handled.
void CAnimationControls::OnStop() {
  if (request_.eventOpen) request_.stopFlag.store(1);
}

void CAnimationControls::OnLButtonUp(UINT, CPoint point) {
  if (!request_.eventOpen) return;
  CRect client;
  GetClientRect(&client);
  // Any release inside the pane stops the playback, whichever control lies there.
  if (client.PtInRect(point)) request_.stopFlag.store(1);
}

void CAnimationControls::RequestStop() {
  OnStop();
}

// Waits without asking for a stop, so unless the flag is set or the worker is finishing it blocks
// for the rest of the animation. After an inline run there is no thread to join and it returns at
// once.
void CAnimationControls::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

LRESULT CAnimationControls::OnPlaybackFrame(WPARAM, LPARAM) {
  // A frame message still queued when Shutdown ended the playback lands here and is dropped.
  if (!playing_ || !view_) return 0;
  std::unique_ptr<pal::RasterDc> picture;
  {
    // The lock covers only taking the pointer, so the worker is not held up while the picture is
    // copied to the window.
    std::lock_guard<std::mutex> hold(request_.pictureLock);
    picture = std::move(request_.picture);
  }
  CWnd* window = view_->GetView();
  if (picture && window && window->GetSafeHwnd() != nullptr) {
    if (CDC* dc = window->GetClientDc()) {
      (void)dc->BitBlt(0, 0, request_.area.width, request_.area.height, *picture, 0, 0, SRCCOPY);
      // Shown at once: while the worker plays, the queue stays busy with its
      // frames and a paint left for later comes only after the last one.
      window->UpdateWindow();
    }
  }
  // The mark is taken and cleared before the box opens, so frame messages handled while it is up
  // do not report the same failure again.
  if (request_.edgeFailure.exchange(0) != 0)
    (void)AppMessageBoxIds(kEdgeFailureText, kErrorCaption, MB_OK | MB_ICONERROR, AfxGetMainWnd());
  // The whole part is shown: position 3.7 counts as frame 3.
  SetPosition(static_cast<int>(request_.position.load()), request_.frameCount);
  const float seconds = request_.stepDuration.load();
  duration_ = seconds;
  settingDuration_ = true;
  if (spin_.GetSafeHwnd() != nullptr) spin_.SetPos(static_cast<int>(seconds));
  if (durationBox_.GetSafeHwnd() != nullptr) durationBox_.SetWindowText(DurationText(seconds));
  settingDuration_ = false;
  if (fitButton_.GetSafeHwnd() != nullptr) fitButton_.SetState(request_.fitOn.load() != 0 ? TRUE : FALSE);
  return 0;
}

LRESULT CAnimationControls::OnPlaybackEnded(WPARAM, LPARAM) {
  if (!request_.eventOpen) return 0;
  JoinWorker();
  const int32_t count = request_.frameCount;
  // A stop between frames goes on to the next whole frame: 3.4 of 10 ends on 4. At the end, 10 of
  // 10 would give 11, which the minimum holds at 10.
  const int frame = std::min<int>(count, static_cast<int>(request_.position.load()) + 1);
  engine::EngineContext* ws = workspace();
  if (count > 0) (void)engine::engineApplyAnimationFrame(ws, engineView(), frame);
  if (auto* view3d = dynamic_cast<C3DView*>(view_)) (void)view3d->DiscardViewCaches();
  if (view_) view_->UpdateAllViews(nullptr, 0, nullptr);
  SetPosition(frame, count);
  playing_ = 0;
  CWinApp::ReleaseIdleUpdates();
  ShowDuration(engine::engineGetFrameDuration(ws));
  ShowFitState();
  {
    std::lock_guard<std::mutex> hold(request_.pictureLock);
    // Drops a picture that was drawn but not fetched; the final frame has been applied to the
    // scene and the views told to update.
    request_.picture.reset();
  }
  request_.eventOpen = false;
  request_.viewWindow = nullptr;
  request_.pane = nullptr;
  request_.stopFlag.store(0);
  // Released only if the pane still holds it, since another window may have taken the capture
  // meanwhile.
  if (GetSafeHwnd() != nullptr && CWnd::GetCapture() == this) (void)ReleaseCapture();
  refreshScenePartsBar();
  return 0;
}

void CAnimationControls::Shutdown() {
  // Makes repeated calls harmless: the tool's destructor and then the pane's both come here.
  if (!request_.eventOpen) return;
  request_.stopFlag.store(1);
  JoinWorker();
  // The end message may still be queued: the playback ends here instead, and
  // the message then finds nothing running.
  if (view_ != nullptr && view_->GetView() != nullptr && view_->GetView()->GetSafeHwnd() != nullptr) {
    OnPlaybackEnded(0, 0);
  } else {
    // Without a view window there is no final frame to show, so only the running marks and the
    // hold on idle updates are undone.
    request_.eventOpen = false;
    playing_ = 0;
    CWinApp::ReleaseIdleUpdates();
  }
}

// ---- the playback warning ----

IMPLEMENT_DYNAMIC(CPlaybackWarning, CDialog)

void CPlaybackWarning::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // choice becomes the index of the selected button in the group that starts at kInsertRadio, or
  // -1 if none is selected; Refresh treats every value but 1 and 2 as insert.
  DDX_Radio(pDX, kInsertRadio, choice);
}

// ---- the warning on animated scenes ----

namespace {
bool g_animationWarningsOff = false;
}  // namespace

bool AnimationWarningsOff() {
  return g_animationWarningsOff;
}
void SetAnimationWarningsOff(bool off) {
  g_animationWarningsOff = off;
}

bool AnimationWarningDue(engine::EngineContext* workspace) {
  // Only the count is wanted, so no place for the current frame is passed.
  return !g_animationWarningsOff && engine::engineGetAnimationFrameCount(workspace, nullptr) > 1;
}

IMPLEMENT_DYNAMIC(CWarnIfAnimationDlg, CDialog)

void CWarnIfAnimationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kDontWarnCheck, dontWarn);
}

BOOL CWarnIfAnimationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (contextCommand == kMateAllCommand) {
    // 0xFFFF is the id that static texts share in a dialog template. Commands other than
    // kMateAllCommand keep the template's own text.
    if (CWnd* text = GetDlgItem(0xFFFF)) text->SetWindowText(LoadResourceString(kMateAllText));
  }
  return TRUE;
}

void CWarnIfAnimationDlg::OnOK() {
  // Transfers the check box into dontWarn, so it has to come before the test. The session flag is
  // only ever switched on here, never off.
  if (!UpdateData(TRUE)) return;
  if (dontWarn != 0) g_animationWarningsOff = true;
  EndDialog(IDOK);
}

// ---- the tool ----

CPlaybackAnimationTool::CPlaybackAnimationTool() {
  controls_.SetTool(this);
}

CPlaybackAnimationTool::~CPlaybackAnimationTool() {
  // Ends a running playback while the tool's view pointer is still there; the pane itself is
  // destroyed after this body.
  controls_.Shutdown();
  if (viewBase_) engine::engineSetAnimationStepping(viewBase_->GetWorkspace(), 1);
}

// Answers 1 when the pane exists or could be created, else 0. The window is made once and kept,
// while the tool and view pointers are set each time so that the same pane serves the view in use.
int CPlaybackAnimationTool::PrepareDrag() {
  if (!viewBase_) return 0;
  controls_.SetTool(this);
  controls_.SetView(viewBase_);
  if (controls_.GetSafeHwnd() != nullptr) return 1;
  return controls_.CreatePane(static_cast<CWnd*>(viewBase_->GetFrameObject()), 0) != 0 ? 1 : 0;
}

int CPlaybackAnimationTool::Start(CCadView* view) {
  // Clears the mark that a cancelled warning in Refresh may have left from an earlier run.
  finished_ = 0;
  return CDragTool::Start(view);
}

void CPlaybackAnimationTool::UpdateStatusText() {
  if (viewBase_) (void)viewBase_->SetStatusText(std::string(), 0);
}

void CPlaybackAnimationTool::ShowControls(int show) {
  if (controls_.GetSafeHwnd() != nullptr) controls_.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPlaybackAnimationTool::Refresh() {
  finished_ = 0;
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::EngineView* view = viewBase_->GetPlotContext();
  // Asked before anything else, because the GoToFrame call below applies the stored frame over the
  // changes.
  if (engine::engineAnimationFrameModified(workspace, view)) {
    ShowControls(0);
    CPlaybackWarning warning(viewBase_->GetView());
    if (warning.DoModal() != IDOK) {
      // Cancelling makes IsFinished report the tool as done, and the controls stay hidden.
      finished_ = 1;
      return;
    }
    switch (warning.choice) {
      case 1:
        (void)engine::engineUpdateAnimationFrame(workspace, view);
        break;
      // Discarding needs no call of its own: GoToFrame below restores the frame as recorded.
      case 2:
        break;
      default:
        (void)engine::engineInsertAnimationFrame(workspace, view);
        break;
    }
  }
  ShowControls(1);
  controls_.SetView(viewBase_);
  int32_t current = 0;
  // Read after the choice above, so an inserted frame is already counted.
  const int32_t count = engine::engineGetAnimationFrameCount(workspace, &current);
  controls_.SetRange(1, count, current);
  GoToFrame(current, false);
  CDragTool::Refresh();
  clearBackground_ = 1;
}

void CPlaybackAnimationTool::Suspend(int flag) {
  if (flag) {
    // Only requests the stop; the end message completes it later.
    controls_.RequestStop();
  } else if (viewBase_) {
    int32_t current = 0;
    const int32_t count = engine::engineGetAnimationFrameCount(viewBase_->GetWorkspace(), &current);
    // Frames may have been added or removed while the tool was covered, so the bar and the counter
    // are set afresh.
    controls_.SetRange(1, count, current);
  }
  CDragTool::Suspend(flag);
}

void CPlaybackAnimationTool::End() {
  controls_.RequestStop();
  // GoToFrame switches stepping to 0, and leaving the tool sets it back to 1.
  if (viewBase_) engine::engineSetAnimationStepping(viewBase_->GetWorkspace(), 1);
  CDragTool::End();
}

void CPlaybackAnimationTool::OnViewClosing(CCadView* view) {
  // Here a request to stop is not enough: the worker draws with this view's engine view, so it
  // must be joined before the view goes on closing.
  if (view == viewBase_) controls_.Shutdown();
  CDragTool::OnViewClosing(view);
}

void CPlaybackAnimationTool::GoToFrame(int frame, bool fullRedraw) {
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::engineSetAnimationStepping(workspace, 0);
  // The document is marked as changed and the views are redrawn only when the engine answers
  // non-zero. The duration and fit state below are refreshed in either case.
  if (engine::engineApplyAnimationFrame(workspace, viewBase_->GetPlotContext(), frame) != 0) {
    if (CDocument* document = documentOf(viewBase_)) document->SetModifiedFlag(TRUE);
    if (fullRedraw) {
      (void)viewBase_->DiscardRenderCaches();
      if (CWnd* window = viewBase_->GetView(); window && window->GetSafeHwnd() != nullptr)
        (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else {
      if (auto* view3d = dynamic_cast<C3DView*>(viewBase_)) (void)view3d->DiscardViewCaches();
      viewBase_->UpdateAllViews(nullptr, 0, nullptr);
    }
  }
  controls_.ShowDuration(engine::engineGetFrameDuration(workspace));
  controls_.ShowFitState();
  // Arms ClearBackgroundOnce, so the next drag of the thumb clears the view once.
  clearBackground_ = 1;
}

void CPlaybackAnimationTool::ClearBackgroundOnce() {
  // A drag sends many track requests; after the first fill the flag is 0 and the rest return here
  // until another frame has been applied. With no window or device context the flag stays set for
  // a later try.
  if (!clearBackground_ || !viewBase_) return;
  CWnd* window = viewBase_->GetView();
  if (!window || window->GetSafeHwnd() == nullptr) return;
  CDC* dc = window->GetClientDc();
  if (!dc) return;
  CRect client;
  window->GetClientRect(&client);
  // A background of -1 is taken as no colour of the view's own, and the system's window colour is
  // used.
  const COLORREF background = viewBase_->GetBackgroundColour();
  (void)dc->FillRect(client,
                     pal::CreateSolidBrush(background == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW)
                                                                                   : background));
  clearBackground_ = 0;
}

}  // namespace views
